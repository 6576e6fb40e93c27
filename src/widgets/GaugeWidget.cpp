/*
 * Holds the shared range and value state for gauges; each setter stores its value, runs the
 * matching hook and repaints.
 */
#include "widgets/GaugeWidget.h"

namespace kx {

GaugeWidget::GaugeWidget(QWidget* parent) : QWidget(parent)
{
    installInstrumentAccessibility();
}

void GaugeWidget::setRange(double minimum, double maximum)
{
    m_min = minimum;
    // setRange(5, 5) becomes 5..6 and setRange(10, 0) becomes 10..11, so subclasses can divide by
    // the width.
    m_max = maximum > minimum ? maximum : minimum + 1.0;
    afterRangeChange();
    update();
}

void GaugeWidget::setDecimals(int decimals)
{
    m_decimals = decimals;
    update();
}

void GaugeWidget::setUnit(const QString& unit)
{
    m_unit = unit;
}

void GaugeWidget::setValue(double value)
{
    m_value = value;
    // The hook runs before the announcement and the repaint, so both see its effects, such as a
    // raised peak.
    afterValueChange();
    announceReading(this, value);
    update();
}

} // namespace kx
