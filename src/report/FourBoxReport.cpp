/*
 * Paints the one-page four-box report and the page frame that the one-page print-outs share.
 * pageFrame draws the title, rules and footer relative to the page margin and returns pageBand.
 * pageBand repeats the same arithmetic so callers know the band before painting, so a change to
 * one layout needs the same change in the other.
 */
#include "report/FourBoxReport.h"

#include <QPainter>

namespace kx {

namespace ReportPainting {

QRectF pageFrame(QPainter& p, const QString& title, const QString& footTitle, const QString& date,
                 const QString& time)
{
    const double left = ReportPages::kMargin;
    const double top = ReportPages::kMargin;
    const double width = ReportPages::kBandWidth;
    const double bottom = ReportPages::kPageHeight - ReportPages::kMargin;
    // The translation is undone by restore, so the caller's coordinates stay page-relative.
    p.save();
    p.translate(left, top);
    alignedText(p, arial(16, true), width / 2, 0, 32, title, Qt::AlignHCenter);
    rule(p, 38);
    const double footer = bottom - top - 22;
    rule(p, footer - 4);
    const QFont small = arial(8);
    text(p, small, 0, footer, 20, footTitle, width * 0.5);
    text(p, small, width * 0.55, footer, 20, QStringLiteral("Date: ") + date, width * 0.2);
    text(p, small, width * 0.78, footer, 20, QStringLiteral("Time: ") + time, width * 0.22);
    p.restore();
    return pageBand();
}

QRectF pageBand()
{
    const double top = ReportPages::kMargin;
    const double footer = ReportPages::kPageHeight - ReportPages::kMargin - top - 22;
    return QRectF(ReportPages::kMargin, top + 48, ReportPages::kBandWidth, footer - 4 - 48 - 6);
}

} // namespace ReportPainting

void FourBoxReport::paintPage(QPainter& p, int) const
{
    const FourBoxContent& c = m_content;
    const QRectF band = ReportPainting::pageFrame(p, c.title, c.footTitle, c.date, c.time);
    const double gap = 16;
    const double boxWidth = (band.width() - gap) / 2;
    const double boxHeight = 290;
    // Boxes go left to right, then down: i % 2 is the column and i / 2 the row, with 34 units
    // between rows and 24 above the first.
    for (int i = 0; i < 4; ++i) {
        const QRectF box(band.left() + (i % 2) * (boxWidth + gap),
                         band.top() + 24 + (i / 2) * (boxHeight + 34), boxWidth, boxHeight);
        ReportPainting::framedMemo(p, box, c.boxTitles[std::size_t(i)], c.boxLines[std::size_t(i)]);
    }
    const double infoTop = band.top() + 24 + 2 * (boxHeight + 34);
    // The information memo takes what remains down to 30 units above the band's bottom, kept for
    // the network line, but never less than 40 units.
    const QRectF info(band.left(), infoTop, band.width(), qMax(40.0, band.bottom() - infoTop - 30));
    ReportPainting::framedMemo(p, info, QString(), c.paperInfo);
    const QFont body = ReportPainting::arial(9, true);
    ReportPainting::text(p, body, band.left(), info.bottom() + 6, 20, QStringLiteral("Network:"), 70);
    ReportPainting::text(p, ReportPainting::arial(9), band.left() + 70, info.bottom() + 6, 20, c.network,
                         band.width() - 70);
}

} // namespace kx
