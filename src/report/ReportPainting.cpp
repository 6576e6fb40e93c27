/*
 * Drawing helpers for the report layouts: fonts sized in 1/96-inch units, single-line text placed
 * by its baseline and elided to a width, rules, colour swatches, fitted pictures and framed memos.
 * Several helpers set a font or pen on the painter and leave it set, so a caller that relies on
 * painter state must set it again afterwards.
 */
#include "report/ReportPages.h"

#include <QFontMetricsF>
#include <QPainter>

namespace kx::ReportPainting {

QFont arial(double points, bool bold)
{
    // Pixels of the 96-unit inch, so a scaled painter draws the font at its point size.
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    // The size is rounded to whole pixels. For example, 10 pt gives 13.33 + 0.5, so 13; 12 pt
    // gives 16; 9 pt gives 12.
    font.setPixelSize(int(points * 96.0 / 72.0 + 0.5));
    font.setBold(bold);
    return font;
}

void text(QPainter& p, const QFont& font, double x, double top, double height, const QString& text,
          double width)
{
    // Empty text draws nothing and leaves the painter's font as it was.
    if (text.isEmpty())
        return;
    p.setFont(font);
    const QFontMetricsF metrics(font);
    // This puts the middle of the ascent-to-descent span at the middle of the line: baseline = top
    // + height/2 + (ascent − descent)/2.
    const double baseline = top + (height + metrics.ascent() - metrics.descent()) / 2.0;
    p.drawText(QPointF(x, baseline), metrics.elidedText(text, Qt::ElideRight, width));
}

void alignedText(QPainter& p, const QFont& font, double x, double top, double height, const QString& s,
                 Qt::Alignment align)
{
    const double advance = QFontMetricsF(font).horizontalAdvance(s);
    if (align & Qt::AlignHCenter)
        x -= advance / 2.0;
    else if (align & Qt::AlignRight)
        x -= advance;
    // The extra unit keeps elidedText from cutting a string that is exactly as wide as its own
    // advance.
    text(p, font, x, top, height, s, advance + 1.0);
}

void rule(QPainter& p, double y, double width)
{
    p.setPen(QPen(Qt::black, 1.0));
    p.drawLine(QPointF(0, y), QPointF(width, y));
}

void colourSwatch(QPainter& p, const QRectF& box, const QColor& colour)
{
    // An invalid colour, meaning the signal has none, is filled white.
    p.fillRect(box, colour.isValid() ? colour : QColor(Qt::white));
    p.setPen(QPen(Qt::black, 1.0));
    p.drawRect(box);
}

QRectF fittedImage(QPainter& p, const QRectF& box, const QImage& image)
{
    // KeepAspectRatio scales up as well as down, to the largest size that fits the box.
    const QSizeF size = QSizeF(image.size()).scaled(box.size(), Qt::KeepAspectRatio);
    const QRectF target(box.left() + (box.width() - size.width()) / 2, box.top(), size.width(),
                        size.height());
    p.drawImage(target, image);
    return target;
}

void framedMemo(QPainter& p, const QRectF& box, const QString& title, const QStringList& lines)
{
    const QFont heading = arial(10, true);
    const QFont body = arial(9);
    text(p, heading, box.left(), box.top() - 18, 18, title, box.width());
    p.setPen(QPen(Qt::black, 1.0));
    // Four lines rather than a rectangle: the metafile writers record lines and text only.
    const QPointF corners[] = {box.topLeft(), box.topRight(), box.bottomRight(), box.bottomLeft(),
                               box.topLeft()};
    for (int i = 0; i < 4; ++i)
        p.drawLine(corners[i], corners[i + 1]);
    double y = box.top() + 4;
    for (const QString& line : lines) {
        // A line is drawn only if its whole 14-unit height fits inside the box. The lines after it
        // are dropped.
        if (y + 14 > box.bottom())
            break;
        text(p, body, box.left() + 6, y, 14, line, box.width() - 12);
        y += 14;
    }
}

} // namespace kx::ReportPainting
