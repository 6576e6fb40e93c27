/*
 * Paints the motor button as vector shapes in a 150 x 110 design box scaled to the widget, so the
 * drawing keeps its proportions at any size up to the maximum set in the constructor. Clicks,
 * focus and keyboard activation come from QAbstractButton, and a focus frame is added over the
 * picture.
 */
#include "editing/ui/MotorPicture.h"

#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace kx {

MotorPicture::MotorPicture(QWidget* parent) : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("MOTOR1S"));
    setAccessibleName(QStringLiteral("Motor"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Caps growth at a size close to the design box's proportions.
    setMaximumSize(360, 265);
}

void MotorPicture::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Drawn in a 150 x 110 design box scaled to the widget, so it is sharp at any size.
    const qreal s = qMin(width() / 150.0, height() / 110.0);
    p.translate((width() - 150 * s) / 2, (height() - 110 * s) / 2);
    p.scale(s, s);

    const QColor body(52, 101, 164);
    const QColor dark(32, 64, 110);
    p.setPen(QPen(dark, 1.5));
    // Feet and base.
    p.setBrush(QColor(90, 90, 90));
    p.drawRect(QRectF(25, 92, 90, 8));
    // Frame with cooling fins.
    QLinearGradient g(0, 25, 0, 90);
    g.setColorAt(0, body.lighter(135));
    g.setColorAt(0.5, body);
    g.setColorAt(1, dark);
    p.setBrush(g);
    p.drawRoundedRect(QRectF(20, 25, 100, 68), 10, 10);
    p.setPen(QPen(dark.darker(120), 1.2));
    // Seven fin lines, at y = 35, 43 and so on up to 83.
    for (int y = 35; y <= 83; y += 8)
        p.drawLine(QPointF(26, y), QPointF(114, y));
    // Terminal box on top.
    p.setPen(QPen(dark, 1.5));
    p.setBrush(body.lighter(115));
    p.drawRoundedRect(QRectF(52, 10, 36, 17), 3, 3);
    // End shield and shaft.
    p.setBrush(QColor(170, 170, 175));
    p.drawRoundedRect(QRectF(117, 38, 10, 42), 3, 3);
    p.setBrush(QColor(200, 200, 205));
    p.drawRect(QRectF(127, 53, 18, 12));

    if (hasFocus()) {
        // The transform is reset so the focus frame follows the widget's own rectangle, not the
        // scaled design box.
        p.resetTransform();
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

} // namespace kx
