/*
 * Lays out and paints a horizontal gauge. scale() derives the track rectangle, the value range
 * across it and the fitted tick labels from the widget's size and style, and both paintEvent and
 * tickLabels use that one result, so the drawn ticks and the reported ticks agree. The Bar style
 * fills the track up to the value over the gauge's minimum-to-maximum range. The sliding scale
 * moves the range so the value stays under a red pointer at the track's centre.
 */
#include "widgets/LinearGauge.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace kx {

LinearGauge::LinearGauge(Style style, QWidget* parent) : GaugeWidget(parent), m_style(style)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void LinearGauge::setSpan(double span)
{
    // A zero or negative span becomes 1, so the scale never divides by a zero width.
    m_span = span > 0 ? span : 1.0;
    update();
}

LinearGauge::Scale LinearGauge::scale() const
{
    Scale sc;
    // Room at both ends for half a tick label.
    const QRectF area = QRectF(rect()).adjusted(28, 6, -28, -6);
    const double barH = area.height() * 0.35;
    sc.track = QRectF(area.left(), area.top(), area.width(), barH);
    sc.labelFont = font();
    // Label size follows the height: 16 % of the padded area, kept within 8 to 13 px.
    sc.labelFont.setPixelSize(std::clamp(int(area.height() * 0.16), 8, 13));
    sc.low = m_min;
    sc.width = m_max - m_min;
    if (m_style == Style::SlidingScale) {
        sc.width = m_span;
        // Centres the value on the track: a value of 50 with a span of 200 shows -50 to 150.
        sc.low = m_value - m_span / 2;
    }
    const double top = sc.track.bottom() + barH * 0.4;
    // As many round-valued ticks as fit with their labels apart.
    sc.labels = fitTickLabels(
        sc.low, sc.low + sc.width, m_decimals, QFontMetricsF(sc.labelFont), 3.0, [&](double v, QSizeF size) {
            const double x = sc.track.left() + (v - sc.low) / sc.width * sc.track.width();
            return QRectF(x - size.width() / 2, top, size.width(), size.height());
        });
    return sc;
}

std::vector<TickLabel> LinearGauge::tickLabels() const
{
    return scale().labels;
}

void LinearGauge::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Scale sc = scale();
    const QRectF& track = sc.track;
    p.setPen(QPen(palette().color(QPalette::Mid), 1));
    p.setBrush(palette().color(QPalette::Base));
    p.drawRect(track);
    p.setFont(sc.labelFont);
    const QColor text = palette().color(QPalette::Text);
    auto xOf = [&](double v) { return track.left() + (v - sc.low) / sc.width * track.width(); };
    if (m_style == Style::Bar) {
        // Clamped, so a value outside the range fills either the whole track or none of it.
        const double x = std::clamp(xOf(m_value), track.left(), track.right());
        p.fillRect(QRectF(track.left(), track.top() + 1, x - track.left(), track.height() - 2),
                   QColor(40, 120, 220));
    }
    p.setPen(text);
    for (const TickLabel& l : sc.labels) {
        const double x = xOf(l.value);
        p.drawLine(QPointF(x, track.bottom()), QPointF(x, l.rect.top() - 1));
        p.drawText(l.rect, Qt::AlignHCenter | Qt::AlignTop, l.text);
    }
    if (m_style == Style::SlidingScale) {
        const double x = track.center().x();
        p.setPen(QPen(Qt::red, 2));
        p.drawLine(QPointF(x, track.top() - 2), QPointF(x, track.bottom() + 2));
        p.setPen(text);
        QFont big = sc.labelFont;
        big.setBold(true);
        p.setFont(big);
        // The value is printed in bold in the left half of the track, ending 6 px short of the
        // pointer.
        p.drawText(track.adjusted(0, 0, -track.width() / 2 - 6, 0), Qt::AlignRight | Qt::AlignVCenter,
                   QString::number(m_value, 'f', m_decimals));
    }
}

} // namespace kx
