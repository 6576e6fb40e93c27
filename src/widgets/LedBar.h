/*
 * Declares a horizontal LED-segment level meter whose percent is also its accessible reading,
 * given with no decimals and a percent sign against a maximum of 100.
 */
#pragma once

#include "widgets/InstrumentAccessibility.h"

#include <QColor>
#include <QWidget>

namespace kx {

// A row of LED segments lit up to a percentage.
class LedBar : public QWidget, public InstrumentReading
{
    Q_OBJECT

public:
    explicit LedBar(QWidget* parent = nullptr);
    void setPercent(double percent);
    double percent() const { return m_percent; }
    void setColour(const QColor& colour);
    QSize sizeHint() const override { return {200, 16}; }

    QString readingText() const override { return readingWithUnit(m_percent, 0, QStringLiteral("%")); }
    double readingNumber() const override { return m_percent; }
    double readingMaximum() const override { return 100.0; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Not clamped: above 97.5 every segment lights, and below 2.5 none does.
    double m_percent = 0.0;
    QColor m_colour{0, 230, 60};
};

} // namespace kx
