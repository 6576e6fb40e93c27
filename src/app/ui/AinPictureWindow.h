#pragma once

#include <QDialog>

namespace kx {

// "AIN": one picture of the analog inputs. Created with the other windows; no command shows it.
class AinPictureWindow : public QDialog
{
    Q_OBJECT

public:
    explicit AinPictureWindow(QWidget* parent = nullptr);
};

} // namespace kx
