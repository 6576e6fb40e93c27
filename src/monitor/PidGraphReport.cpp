/*
 * Paints the one-page PID graph print-out. It draws the page frame, then a heading row with the
 * time span on the right, then one row per channel with its colour swatch. Last comes the chart
 * picture, fitted into chartBox and framed.
 */
#include "monitor/PidGraphReport.h"

#include <QPainter>

namespace kx {

QRectF PidGraphReport::chartBox()
{
    const QRectF band = ReportPainting::pageBand();
    // The box reserves 22 for the heading row, 20 for each of the two channel rows and 14 of gap,
    // so the chart box starts 76 below the band's top.
    const double top = band.top() + 22 + 2 * 20 + 14; // under the heading and the two channels
    return QRectF(band.left(), top, band.width(), band.bottom() - top);
}

void PidGraphReport::paintPage(QPainter& p, int) const
{
    const PidGraphContent& c = m_content;
    const QRectF band = ReportPainting::pageFrame(p, c.title, c.footTitle, c.date, c.time);
    const QFont heading = ReportPainting::arial(10, true);
    const QFont body = ReportPainting::arial(9);
    double y = band.top();
    ReportPainting::text(p, heading, band.left(), y, 20, QStringLiteral("Signals:"), 200);
    ReportPainting::alignedText(p, body, band.right(), y, 20, c.timeSpan, Qt::AlignRight);
    y += 22;
    for (std::size_t k = 0; k < c.channels.size(); ++k) {
        // Rows step by 20 from just under the heading, the same spacing that chartBox reserves.
        const double top = y + double(k) * 20;
        ReportPainting::colourSwatch(p, QRectF(band.left() + 4, top + 4, 24, 12), c.colours[k]);
        ReportPainting::text(p, body, band.left() + 38, top, 20, c.channels[k], band.width() - 40);
    }
    // The chart at its own proportions, as large as its box allows.
    if (!c.picture.isNull()) {
        const QRectF target = ReportPainting::fittedImage(p, chartBox(), c.picture);
        p.setPen(QPen(Qt::black, 1.0));
        p.drawRect(target);
    }
}

} // namespace kx
