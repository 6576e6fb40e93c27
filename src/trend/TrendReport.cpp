/*
 * Lays out the single trend page: the page frame from ReportPainting, a two-column list of six
 * signals with their colour swatches, the chart picture in the band chartBox computes, and the
 * framed description at the bottom. chartBox and paintPage use the same height constants, so a
 * picture sized from chartBox lands exactly in the gap between list and description.
 */
#include "trend/TrendReport.h"

#include <QPainter>

namespace kx {

QString TrendReport::signalText(const QString& signal, const QString& node, bool withNode)
{
    return withNode ? signal + QStringLiteral(", ") + node : signal;
}

namespace {
// 22 + 60 + 12 gives 94 units from the band's top to the chart box.
constexpr double kSignalsHeight = 22 + 3 * 20 + 12; // heading, three rows of two entries, a gap
constexpr double kDescriptionHeight = 150;          // ten lines
constexpr double kDescriptionGap = 30;              // the box's title sits above it
} // namespace

QRectF TrendReport::chartBox()
{
    const QRectF band = ReportPainting::pageBand();
    const double top = band.top() + kSignalsHeight;
    // E.g. a band from 0 to 1000 gives a box from 94 with height 1000 - 150 - 30 - 94 = 726.
    return QRectF(band.left(), top, band.width(), band.bottom() - kDescriptionHeight - kDescriptionGap - top);
}

void TrendReport::paintPage(QPainter& p, int) const
{
    const TrendReportContent& c = m_content;
    const QRectF band = ReportPainting::pageFrame(p, c.title, c.footTitle, c.date, c.time);
    const QFont heading = ReportPainting::arial(10, true);
    const QFont body = ReportPainting::arial(9);
    double y = band.top();
    ReportPainting::text(p, heading, band.left(), y, 20, QStringLiteral("Signals:"), 200);
    y += 22;
    const double column = band.width() / 2;
    // Entries 1 to 3 fill the left column and 4 to 6 the right; k = 4 (entry 5) sits in column 1,
    // row 1.
    for (int k = 0; k < 6; ++k) {
        const double x = band.left() + (k / 3) * column;
        const double top = y + (k % 3) * 20;
        ReportPainting::text(p, body, x, top, 20, QStringLiteral("%1:").arg(k + 1), 20);
        ReportPainting::colourSwatch(p, QRectF(x + 22, top + 4, 24, 12), c.colours[std::size_t(k)]);
        ReportPainting::text(p, body, x + 54, top, 20, c.signalTexts[std::size_t(k)], column - 60);
    }
    // The chart picture at its own proportions, as large as its box allows.
    if (!c.picture.isNull())
        ReportPainting::fittedImage(p, chartBox(), c.picture);
    const QRectF memo(band.left(), band.bottom() - kDescriptionHeight, band.width(), kDescriptionHeight);
    ReportPainting::framedMemo(p, memo, QStringLiteral("Description:"), c.description);
}

} // namespace kx
