#pragma once

#include <QDialog>

namespace kx {

// "About Norvik KX300 Link Software".
class AboutWindow : public QDialog
{
    Q_OBJECT

public:
    explicit AboutWindow(const QString& homePage, QWidget* parent = nullptr);
};

} // namespace kx
