#pragma once

#include "widgets/InstrumentAccessibility.h"

#include <QColor>
#include <QWidget>

namespace kx {

// A numeric counter drawn as seven-segment digits (leading digits dark).
class SevenSegmentDisplay : public QWidget, public InstrumentReading
{
    Q_OBJECT

public:
    explicit SevenSegmentDisplay(int digits = 5, QWidget* parent = nullptr);

    int value() const { return m_value; }
    // Shown modulo 10^digits; negative values show a minus in the first digit.
    void setValue(int value);
    // A fixed-point value: the digits of value x 10^decimals with a lit decimal point.
    void setFixed(double value, int decimals);
    int decimals() const { return m_decimals; }
    int digits() const { return m_digits; }
    void setSegmentColour(const QColor& colour);
    // What a screen reader says after the number ("Hz", "s").
    void setUnit(const QString& unit);

    // The number as shown: the value with its decimal point (the digits the display drops included).
    double shownNumber() const;
    QString readingText() const override { return readingWithUnit(shownNumber(), m_decimals, m_unit); }
    double readingNumber() const override { return shownNumber(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void drawDigit(QPainter& p, const QRectF& cell, int segments);

    int m_digits;
    int m_value = 0;
    int m_decimals = 0;
    QString m_unit;
    QColor m_on{0, 230, 60};
};

} // namespace kx
