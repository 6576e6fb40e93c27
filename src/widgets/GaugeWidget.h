#pragma once

#include "widgets/InstrumentAccessibility.h"

#include <QString>
#include <QWidget>

namespace kx {

// What every gauge keeps: a range, a value shown with some decimals and a unit, and a screen
// reader told of each new value. The drawing is each gauge's own.
class GaugeWidget : public QWidget, public InstrumentReading
{
    Q_OBJECT

public:
    explicit GaugeWidget(QWidget* parent = nullptr);

    // A range that is empty or reversed becomes one unit wide from minimum.
    void setRange(double minimum, double maximum);
    void setDecimals(int decimals);
    // What a screen reader says after the number ("V", "Hz").
    void setUnit(const QString& unit);
    void setValue(double value);
    double value() const { return m_value; }
    double minimum() const { return m_min; }
    double maximum() const { return m_max; }

    QString readingText() const override { return readingWithUnit(m_value, m_decimals, m_unit); }
    double readingNumber() const override { return m_value; }
    double readingMinimum() const override { return m_min; }
    double readingMaximum() const override { return m_max; }

protected:
    // Called after the range or the value changed, before the gauge repaints.
    virtual void afterRangeChange() {}
    virtual void afterValueChange() {}

    double m_min = 0.0;
    double m_max = 100.0;
    double m_value = 0.0;
    int m_decimals = 0;
    QString m_unit;
};

} // namespace kx
