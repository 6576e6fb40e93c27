/*
 * A rotary slider drawn as a shaded dial with a pointer, mapping the slider's range onto a
 * 270-degree clockwise arc. A left-button press and drag set the value from the pointer's angle
 * through valueAt, and the slider is held down until that button is released. Each value change is
 * announced to screen readers. readingText uses the format function when one is set, otherwise the
 * bare number.
 */
#include "widgets/Knob.h"

#include <QMouseEvent>
#include <QPainter>
#include <QtMath>

namespace kx {

namespace {
constexpr double kStartDeg = 225.0; // minimum at lower left, clockwise to lower right
constexpr double kArcDeg = 270.0;
} // namespace

Knob::Knob(QWidget* parent) : QAbstractSlider(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    installInstrumentAccessibility();
}

void Knob::setReadingFormat(std::function<QString(int)> format)
{
    m_format = std::move(format);
}

QString Knob::readingText() const
{
    return m_format ? m_format(value()) : QString::number(value());
}

void Knob::sliderChange(SliderChange change)
{
    QAbstractSlider::sliderChange(change);
    // Only value changes are announced; range and step changes are not.
    if (change == SliderValueChange)
        announceReading(this, value());
}

QSize Knob::sizeHint() const
{
    return {44, 44};
}

int Knob::valueAt(const QPointF& pos) const
{
    const QPointF c = QRectF(rect()).center();
    // Angle clockwise from the minimum mark.
    double deg = qRadiansToDegrees(std::atan2(c.y() - pos.y(), pos.x() - c.x()));
    double fromStart = kStartDeg - deg;
    while (fromStart < 0)
        fromStart += 360.0;
    while (fromStart >= 360.0)
        fromStart -= 360.0;
    // The 90-degree gap at the bottom splits at 315: points past it snap to the minimum and the
    // rest to the maximum. On range 1..100, straight up gives fromStart 135 and value 1 +
    // qRound(49.5) = 51; straight down gives 315 and the maximum.
    if (fromStart > kArcDeg)
        fromStart = fromStart > kArcDeg + 45.0 ? 0.0 : kArcDeg;
    return minimum() + qRound((maximum() - minimum()) * fromStart / kArcDeg);
}

void Knob::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // The slider is marked down before the value is set, so isSliderDown() is already true
        // when the change arrives.
        setSliderDown(true);
        setValue(valueAt(event->position()));
    }
}

void Knob::mouseMoveEvent(QMouseEvent* event)
{
    if (isSliderDown())
        setValue(valueAt(event->position()));
}

// The release ends the drag: listeners act on sliderReleased, and keys and the wheel, which
// treat a held knob as still dragging, work again.
void Knob::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && isSliderDown()) {
        setValue(valueAt(event->position()));
        setSliderDown(false);
    }
}

void Knob::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double side = qMin(width(), height()) - 4.0;
    const QRectF dial((width() - side) / 2, (height() - side) / 2, side, side);
    p.setPen(QPen(palette().color(QPalette::Dark), 1));
    // The light centre is offset up and left, which gives the dial a raised look.
    QRadialGradient g(dial.center() - QPointF(side / 6, side / 6), side * 0.7);
    g.setColorAt(0, palette().color(QPalette::Light));
    g.setColorAt(1, palette().color(QPalette::Mid));
    p.setBrush(g);
    p.drawEllipse(dial);
    // The fraction of the range, or 0 when the range is empty, drawn at the same angles valueAt
    // reads.
    const double span = maximum() > minimum() ? double(value() - minimum()) / (maximum() - minimum()) : 0.0;
    const double deg = kStartDeg - span * kArcDeg;
    const QPointF c = dial.center();
    const double r = side / 2 - 4;
    const QPointF tip(c.x() + r * std::cos(qDegreesToRadians(deg)),
                      c.y() - r * std::sin(qDegreesToRadians(deg)));
    // The pointer takes the highlight colour while the knob has focus.
    p.setPen(QPen(hasFocus() ? palette().color(QPalette::Highlight) : palette().color(QPalette::WindowText),
                  3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c, tip);
}

} // namespace kx
