#include "widgets/AngularGauge.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace kx {

namespace {
constexpr double kStart = 225.0; // degrees, counter-clockwise from 3 o'clock
constexpr double kSweep = 270.0;
constexpr int kTicks = 10;
} // namespace

AngularGauge::AngularGauge(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void AngularGauge::setRange(double minimum, double maximum)
{
    if (maximum <= minimum)
        maximum = minimum + 1.0;
    m_min = minimum;
    m_max = maximum;
    m_peak = std::max(m_peak, m_min);
    update();
}

void AngularGauge::setBands(const std::vector<Band>& bands)
{
    m_bands = bands;
    update();
}

void AngularGauge::setDecimals(int decimals)
{
    m_decimals = decimals;
    update();
}

void AngularGauge::setValue(double value)
{
    m_value = value;
    m_peak = std::max(m_peak, value);
    setAccessibleDescription(QString::number(value, 'f', m_decimals));
    update();
}

void AngularGauge::resetMaxPointer()
{
    m_peak = m_min;
    update();
}

double AngularGauge::angleOf(double v) const
{
    const double f = std::clamp((v - m_min) / (m_max - m_min), 0.0, 1.0);
    return kStart - f * kSweep;
}

void AngularGauge::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double side = std::min(width(), height()) - 4.0;
    const QRectF face((width() - side) / 2, (height() - side) / 2, side, side);
    const QPointF c = face.center();
    const double r = side / 2;
    p.setPen(QPen(palette().color(QPalette::Mid), 1.5));
    p.setBrush(palette().color(QPalette::Base));
    p.drawEllipse(face);

    const double bandR = r * 0.82;
    const QRectF bandRect(c.x() - bandR, c.y() - bandR, 2 * bandR, 2 * bandR);
    for (const Band& b : m_bands) {
        const double a0 = angleOf(b.from);
        const double a1 = angleOf(b.to);
        p.setPen(QPen(b.colour, std::max(3.0, r * 0.08), Qt::SolidLine, Qt::FlatCap));
        p.drawArc(bandRect, int(a0 * 16), int((a1 - a0) * 16));
    }
    QFont f = font();
    f.setPixelSize(std::max(8, int(r * 0.11)));
    p.setFont(f);
    p.setPen(palette().color(QPalette::Text));
    for (int i = 0; i <= kTicks; ++i) {
        const double v = m_min + (m_max - m_min) * i / kTicks;
        const double a = qDegreesToRadians(angleOf(v));
        const QPointF dir(std::cos(a), -std::sin(a));
        p.drawLine(c + dir * r * 0.70, c + dir * r * 0.76);
        const QPointF at = c + dir * r * 0.56;
        const QString text = QString::number(v, 'f', m_decimals);
        const QRectF box(at.x() - r * 0.3, at.y() - r * 0.08, r * 0.6, r * 0.16);
        p.drawText(box, Qt::AlignCenter, text);
    }
    auto needle = [&](double v, const QColor& colour, double length, double width) {
        const double a = qDegreesToRadians(angleOf(v));
        p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(c, c + QPointF(std::cos(a), -std::sin(a)) * r * length);
    };
    needle(m_peak, Qt::red, 0.80, std::max(1.5, r * 0.015));
    needle(m_value, palette().color(QPalette::Text), 0.74, std::max(2.0, r * 0.035));
    p.setBrush(palette().color(QPalette::Text));
    p.drawEllipse(c, r * 0.05, r * 0.05);
    f.setPixelSize(std::max(9, int(r * 0.16)));
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(c.x() - r * 0.6, c.y() + r * 0.35, r * 1.2, r * 0.3), Qt::AlignCenter,
               QString::number(m_value, 'f', m_decimals));
}

} // namespace kx
