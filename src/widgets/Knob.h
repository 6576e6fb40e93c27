#pragma once

#include <QAbstractSlider>

namespace kx {

// A rotary knob over a 270-degree arc; drag up or right, or use the wheel and the arrow keys.
class Knob : public QAbstractSlider
{
    Q_OBJECT

public:
    explicit Knob(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int valueAt(const QPointF& pos) const;
};

} // namespace kx
