#include "widgets/LinearGauge.h"

#include <QFontMetrics>
#include <QPainter>

#include <cmath>

namespace kx {

LinearGauge::LinearGauge(Style style, QWidget* parent) : QWidget(parent), m_style(style)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void LinearGauge::setRange(double minimum, double maximum)
{
    m_min = minimum;
    m_max = maximum > minimum ? maximum : minimum + 1.0;
    update();
}

void LinearGauge::setSpan(double span)
{
    m_span = span > 0 ? span : 1.0;
    update();
}

void LinearGauge::setDecimals(int decimals)
{
    m_decimals = decimals;
    update();
}

void LinearGauge::setValue(double value)
{
    m_value = value;
    setAccessibleDescription(QString::number(value, 'f', m_decimals));
    update();
}

void LinearGauge::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Room at both ends for half a tick label.
    const QRectF area = QRectF(rect()).adjusted(28, 6, -28, -6);
    const double barH = area.height() * 0.35;
    const QRectF track(area.left(), area.top(), area.width(), barH);
    p.setPen(QPen(palette().color(QPalette::Mid), 1));
    p.setBrush(palette().color(QPalette::Base));
    p.drawRect(track);
    QFont f = font();
    f.setPixelSize(std::clamp(int(area.height() * 0.16), 8, 13));
    p.setFont(f);
    const QColor text = palette().color(QPalette::Text);

    // Scale from `low` to `low + width` across the track.
    double low = m_min;
    double width = m_max - m_min;
    if (m_style == Style::SlidingScale) {
        width = m_span;
        low = m_value - m_span / 2;
    }
    auto xOf = [&](double v) { return track.left() + (v - low) / width * track.width(); };
    if (m_style == Style::Bar) {
        const double x = std::clamp(xOf(m_value), track.left(), track.right());
        p.fillRect(QRectF(track.left(), track.top() + 1, x - track.left(), track.height() - 2), QColor(40, 120, 220));
    }
    // As many labelled ticks as fit without their texts touching.
    const int labelWidth = QFontMetrics(f).horizontalAdvance(QString::number(-std::max(std::abs(low), std::abs(low + width)), 'f', m_decimals)) + 12;
    const int ticks = std::clamp(int(track.width() / labelWidth), 2, 10);
    const double step = width / ticks;
    const double first = m_style == Style::SlidingScale ? std::ceil(low / step) * step : low;
    p.setPen(text);
    for (double v = first; v <= low + width + step * 1e-6; v += step) {
        const double x = xOf(v);
        p.drawLine(QPointF(x, track.bottom()), QPointF(x, track.bottom() + barH * 0.35));
        p.drawText(QRectF(x - labelWidth / 2.0, track.bottom() + barH * 0.4, labelWidth, area.height() * 0.3),
                   Qt::AlignHCenter | Qt::AlignTop,
                   QString::number(v, 'f', m_decimals));
    }
    if (m_style == Style::SlidingScale) {
        const double x = track.center().x();
        p.setPen(QPen(Qt::red, 2));
        p.drawLine(QPointF(x, track.top() - 2), QPointF(x, track.bottom() + 2));
        p.setPen(text);
        QFont big = f;
        big.setBold(true);
        p.setFont(big);
        p.drawText(track.adjusted(0, 0, -track.width() / 2 - 6, 0), Qt::AlignRight | Qt::AlignVCenter,
                   QString::number(m_value, 'f', m_decimals));
    }
}

} // namespace kx
