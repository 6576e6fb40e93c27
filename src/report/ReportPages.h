#pragma once

#include <QFont>
#include <QRectF>
#include <QString>
#include <QStringList>

class QColor;
class QImage;
class QPainter;

namespace kx {

// Anything that paints itself page by page on US Letter portrait with 12.7 mm margins, in units of
// 1/96 inch. The paged targets (printer, preview, PDF, BMP, GIF, JPEG, WMF, EMF) take one of these,
// so a print-out with a layout of its own (a chart page, a four-box page) gets every target too.
class ReportPages
{
public:
    static constexpr int kPageWidth = 816;                        // 8.5 in
    static constexpr int kPageHeight = 1056;                      // 11 in
    static constexpr int kMargin = 48;                            // 12.7 mm
    static constexpr int kBandWidth = kPageWidth - 2 * kMargin;   // 720
    static constexpr int kBandHeight = kPageHeight - 2 * kMargin; // 960

    virtual ~ReportPages() = default;
    virtual int pageCount() const = 0;
    // Paints page `index` (from 0) with the painter's unit at 1/96 inch and its origin at the page's
    // top-left corner.
    virtual void paintPage(QPainter& painter, int index) const = 0;
    // Document title for the formats that carry one (PDF).
    virtual QString title() const { return QString(); }
};

// Small painting helpers shared by the report layouts, in report units.
namespace ReportPainting {

// Arial at a point size, sized in units so a scaled painter draws it at that size.
QFont arial(double points, bool bold = false);
// Text with its baseline centred in a line of `height`, cut with an ellipsis to `width`.
void text(QPainter& painter, const QFont& font, double x, double top, double height, const QString& text,
          double width);
// Text centred on or ending at `x`.
void alignedText(QPainter& painter, const QFont& font, double x, double top, double height,
                 const QString& text, Qt::Alignment align);
// A full-width horizontal rule.
void rule(QPainter& painter, double y, double width = ReportPages::kBandWidth);
// A framed box with a bold title over it and lines of text inside (the templates' memos).
void framedMemo(QPainter& painter, const QRectF& box, const QString& title, const QStringList& lines);
// A signal's colour key: its colour (white when it has none) in a thin black frame.
void colourSwatch(QPainter& painter, const QRectF& box, const QColor& colour);
// A picture at its own proportions, as large as box allows, centred across the box's top; gives
// where it went.
QRectF fittedImage(QPainter& painter, const QRectF& box, const QImage& image);

} // namespace ReportPainting

} // namespace kx
