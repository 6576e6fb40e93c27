/*
 * Draws a round gauge whose values map onto a 270-degree arc running clockwise from lower left to
 * lower right, with the open bottom quarter holding the number. GaugeWidget supplies the range,
 * value and decimals and calls the two hooks here, which keep the red maximum pointer m_peak at
 * the running maximum and never below the minimum. face() derives all geometry from the current
 * size on every call. It places the labels first, then works inward to the tick ring, the bands
 * and the needle length, so paintEvent and the public geometry queries match the drawn face.
 */
#include "widgets/AngularGauge.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace kx {

namespace {
constexpr double kStart = 225.0; // degrees, counter-clockwise from 3 o'clock
constexpr double kSweep = 270.0;
} // namespace

AngularGauge::AngularGauge(QWidget* parent) : GaugeWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void AngularGauge::afterRangeChange()
{
    // The peak is raised to at least the new minimum but is not lowered when the range moves down.
    m_peak = std::max(m_peak, m_min);
}

void AngularGauge::setBands(const std::vector<Band>& bands)
{
    m_bands = bands;
    update();
}

void AngularGauge::afterValueChange()
{
    m_peak = std::max(m_peak, m_value);
}

void AngularGauge::resetMaxPointer()
{
    m_peak = m_min;
    update();
}

double AngularGauge::angleOf(double v) const
{
    // The fraction along the scale is clamped to 0..1, then turned clockwise from 225 degrees: on
    // 0..100, a value of 50 gives 225-135 = 90 degrees (straight up) and 100 gives -45;
    // GaugeWidget::setRange keeps m_max above m_min, so the division is safe.
    const double f = std::clamp((v - m_min) / (m_max - m_min), 0.0, 1.0);
    return kStart - f * kSweep;
}

AngularGauge::Face AngularGauge::face() const
{
    Face f;
    // A 200x200 widget gives side 196, r 98 and a 12 px label font (0.13r = 12.74, within 8..15).
    const double side = std::min(width(), height()) - 4.0;
    f.radius = side / 2;
    f.centre = QRectF(rect()).center();
    const double r = f.radius;
    f.labelFont = font();
    f.labelFont.setPixelSize(std::clamp(int(r * 0.13), 8, 15));
    // The most labels that fit round the arc without touching, each at its round value and as
    // far out as the face allows, so the needles never reach them.
    f.labels =
        fitTickLabels(m_min, m_max, m_decimals, QFontMetricsF(f.labelFont), 2.0, [&](double v, QSizeF size) {
            const double a = qDegreesToRadians(angleOf(v));
            const QPointF dir(std::cos(a), -std::sin(a));
            // How far the box reaches along its direction from its centre.
            const double reach = std::abs(dir.x()) * size.width() / 2 + std::abs(dir.y()) * size.height() / 2;
            // The box centre is pulled in by reach, so the box's outermost point sits 2 px inside
            // the rim.
            const QPointF at = f.centre + dir * (r - 2 - reach);
            return QRectF(at.x() - size.width() / 2, at.y() - size.height() / 2, size.width(), size.height());
        });
    // The tick ring ends short of the nearest label corner.
    double inner = r;
    for (const TickLabel& l : f.labels) {
        for (const QPointF& corner :
             {l.rect.topLeft(), l.rect.topRight(), l.rect.bottomLeft(), l.rect.bottomRight()})
            inner = std::min(inner, std::hypot(corner.x() - f.centre.x(), corner.y() - f.centre.y()));
    }
    // Ticks stop 3 px short of the nearest label corner but never shrink below 0.3r. The band's
    // outer edge then meets the tick ring's inner end, and the value needle stops 1 px inside the
    // band; with r 98 the ticks are 5.88 px long and the band 6.86 px wide.
    f.tickOuter = std::max(r * 0.3, inner - 3);
    f.tickInner = f.tickOuter - std::max(3.0, r * 0.06);
    f.bandWidth = std::max(3.0, r * 0.07);
    f.bandRadius = f.tickInner - f.bandWidth / 2;
    f.needle = f.bandRadius - f.bandWidth / 2 - 1;
    return f;
}

std::vector<TickLabel> AngularGauge::tickLabels() const
{
    return face().labels;
}

QPointF AngularGauge::faceCentre() const
{
    return QRectF(rect()).center();
}

double AngularGauge::needleReach() const
{
    return face().tickOuter;
}

void AngularGauge::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Face f = face();
    const QPointF c = f.centre;
    const double r = f.radius;
    p.setPen(QPen(palette().color(QPalette::Mid), 1.5));
    p.setBrush(palette().color(QPalette::Base));
    p.drawEllipse(c, r, r);

    const QRectF bandRect(c.x() - f.bandRadius, c.y() - f.bandRadius, 2 * f.bandRadius, 2 * f.bandRadius);
    for (const Band& b : m_bands) {
        const double a0 = angleOf(b.from);
        const double a1 = angleOf(b.to);
        p.setPen(QPen(b.colour, f.bandWidth, Qt::SolidLine, Qt::FlatCap));
        // Qt arcs use 1/16 degree units with counter-clockwise positive: a band from 0 to 50 on
        // 0..100 starts at 225 degrees and spans -135 (clockwise), passed as 3600 and -2160.
        p.drawArc(bandRect, int(a0 * 16), int((a1 - a0) * 16));
    }
    p.setFont(f.labelFont);
    p.setPen(palette().color(QPalette::Text));
    for (const TickLabel& l : f.labels) {
        const double a = qDegreesToRadians(angleOf(l.value));
        const QPointF dir(std::cos(a), -std::sin(a));
        p.drawLine(c + dir * f.tickInner, c + dir * f.tickOuter);
        p.drawText(l.rect, Qt::AlignCenter, l.text);
    }
    auto needle = [&](double v, const QColor& colour, double length, double width) {
        const double a = qDegreesToRadians(angleOf(v));
        p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(c, c + QPointF(std::cos(a), -std::sin(a)) * length);
    };
    // The peak pointer is drawn first and reaches the tick ring, so the shorter value needle and
    // the hub cover it.
    needle(m_peak, Qt::red, f.tickOuter, std::max(1.5, r * 0.015));
    needle(m_value, palette().color(QPalette::Text), f.needle, std::max(2.0, r * 0.035));
    p.setBrush(palette().color(QPalette::Text));
    p.drawEllipse(c, r * 0.05, r * 0.05);
    // The value sits in the arc's open bottom, where no needle goes (they stop at +-45 degrees).
    QFont value = font();
    value.setBold(true);
    value.setPixelSize(std::max(9, int(r * 0.16)));
    const QRectF box(c.x() - r * 0.36, c.y() + r * 0.4, r * 0.72, r * 0.26);
    const QString text = QString::number(m_value, 'f', m_decimals);
    // Text wider than the box shrinks the font in proportion, to no less than 7 px: a 72 px box
    // with 90 px of text scales a 15 px font to 12 px.
    const double fits = box.width() / std::max(1.0, QFontMetricsF(value).horizontalAdvance(text));
    if (fits < 1.0)
        value.setPixelSize(std::max(7, int(value.pixelSize() * fits)));
    p.setFont(value);
    p.drawText(box, Qt::AlignCenter, text);
}

} // namespace kx
