/*
 * Paints a shaded round lamp, dark when off, with an optional caption to its right, and sizes
 * itself to fit both; setOn passes each real change to announceLamp before repainting.
 */
#include "widgets/LedIndicator.h"

#include <QPainter>
#include <QRadialGradient>

namespace kx {

namespace {
// Lamp diameter; paintEvent places the lamp 2 px from the left edge.
constexpr int kLamp = 14; // px at 96 dpi
}

LedIndicator::LedIndicator(const QString& caption, QWidget* parent) : QWidget(parent), m_caption(caption)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    installInstrumentAccessibility();
}

QString LedIndicator::readingText() const
{
    return m_on ? QStringLiteral("on") : QStringLiteral("off");
}

void LedIndicator::setOn(bool on)
{
    if (on == m_on)
        return;
    m_on = on;
    announceLamp(this);
    update();
}

void LedIndicator::setColour(const QColor& colour)
{
    m_colour = colour;
    update();
}

QSize LedIndicator::sizeHint() const
{
    // A caption adds its text width plus the 6 px gap that paintEvent leaves after the lamp; an
    // empty caption adds nothing.
    const int text = m_caption.isEmpty() ? 0 : fontMetrics().horizontalAdvance(m_caption) + 6;
    return {kLamp + 4 + text, qMax(kLamp + 4, fontMetrics().height())};
}

void LedIndicator::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF lamp(2, (height() - kLamp) / 2.0, kLamp, kLamp);
    const QColor body = m_on ? m_colour : m_colour.darker(350);
    // The gradient's centre sits kLamp/5 (2.8 px) up and to the left of the lamp's centre, which
    // gives a highlight that is stronger when lit.
    QRadialGradient g(lamp.center() - QPointF(kLamp / 5.0, kLamp / 5.0), kLamp * 0.7);
    g.setColorAt(0, m_on ? body.lighter(170) : body.lighter(130));
    g.setColorAt(1, body);
    p.setBrush(g);
    p.setPen(QPen(palette().color(QPalette::Dark), 1));
    p.drawEllipse(lamp);
    if (!m_caption.isEmpty()) {
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(QRectF(lamp.right() + 6, 0, width() - lamp.right() - 6, height()),
                   Qt::AlignVCenter | Qt::AlignLeft, m_caption);
    }
}

} // namespace kx
