#pragma once

#include <QAbstractButton>

namespace kx {

// The motor on the visual programming screen: a picture drawn to any size that acts as a button.
class MotorPicture : public QAbstractButton
{
    Q_OBJECT

public:
    explicit MotorPicture(QWidget* parent = nullptr);
    QSize sizeHint() const override { return QSize(150, 110); }

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace kx
