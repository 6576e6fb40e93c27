/*
 * Paints 20 segments lit up to the stored percent; each setter stores its value and schedules a
 * repaint.
 */
#include "widgets/LedBar.h"

#include <QPainter>

namespace kx {

LedBar::LedBar(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    installInstrumentAccessibility();
}

void LedBar::setPercent(double percent)
{
    if (percent == m_percent)
        return;
    m_percent = percent;
    announceReading(this, percent);
    update();
}

void LedBar::setColour(const QColor& colour)
{
    m_colour = colour;
    update();
}

void LedBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    const int segments = 20;
    const double w = (width() - 4.0) / segments;
    for (int i = 0; i < segments; ++i) {
        // Segment i lights from its midpoint, (i + 0.5) x 5 %: at 12 % the thresholds 2.5 and 7.5
        // are met and 12.5 is not, so two segments light.
        const bool lit = m_percent >= (i + 0.5) * 100.0 / segments;
        p.fillRect(QRectF(2 + i * w + 1, 2, w - 2, height() - 4.0), lit ? m_colour : m_colour.darker(500));
    }
}

} // namespace kx
