#pragma once

#include "widgets/InstrumentAccessibility.h"

#include <QAbstractSlider>

#include <functional>

namespace kx {

// A rotary knob over a 270-degree arc; drag up or right, or use the wheel and the arrow keys.
class Knob : public QAbstractSlider, public InstrumentReading
{
    Q_OBJECT

public:
    explicit Knob(QWidget* parent = nullptr);
    QSize sizeHint() const override;

    // What a screen reader says for a position ("10 s", "0.50"); the position itself without one.
    void setReadingFormat(std::function<QString(int)> format);
    Kind readingKind() const override { return Kind::Control; }
    QString readingText() const override;
    double readingNumber() const override { return value(); }
    double readingMinimum() const override { return minimum(); }
    double readingMaximum() const override { return maximum(); }

protected:
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int valueAt(const QPointF& pos) const;

    std::function<QString(int)> m_format;
};

} // namespace kx
