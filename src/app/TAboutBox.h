#pragma once

#include <QDialog>

namespace kx {

// "About Norvik KX300 Link Software".
class TAboutBox : public QDialog
{
    Q_OBJECT

public:
    explicit TAboutBox(const QString& homePage, QWidget* parent = nullptr);
};

} // namespace kx
