/*
 * Splits a ReportDocument's rows into pages and paints each page with a QPainter in report units,
 * through the ReportPages interface. The constructor works out each page's first row and row count
 * from the same fixed band heights that the paint functions add to y, so the rows counted for a
 * page are exactly the rows that fit on it. paintPage then draws the title band on the first page
 * only, then the column header, that page's rows, and the footer pinned to the bottom of the band.
 * The layout holds a reference to the document, so the document must outlive it. Its rows must not
 * shrink after construction, because the page table is not recomputed.
 */
#include "report/ReportLayout.h"

#include <QPainter>

#include <algorithm>

namespace kx {

namespace {

constexpr int kTitleHeight = 36;
constexpr int kHeadingHeight = 22;
constexpr int kCommentHeight = 16;
constexpr int kFooterHeight = 44;

using namespace ReportPainting;

} // namespace

ReportLayout::ReportLayout(const ReportDocument& document) : m_document(document)
{
    const int rows = int(document.rows.size());
    // Later pages hold (960 − 54 − 44) / 15 = 57 rows each.
    const int perPage = (kBandHeight - columnHeaderHeight() - footerHeight()) / kRowHeight;
    // The first page also gives up the title band. With one comment line that band is 86 units,
    // which leaves 776 / 15 = 51 rows. std::max keeps at least one row on the first page when the
    // subtraction would give zero.
    const int firstPage =
        std::max(1, (kBandHeight - titleBandHeight() - columnHeaderHeight() - footerHeight()) / kRowHeight);
    // An empty report still gets one page with no rows, so its title, header and footer are still
    // painted.
    Page page{0, std::min(rows, firstPage)};
    m_pages.append(page);
    // With 100 rows and one comment line this gives two pages, of 51 and 49 rows.
    while (page.firstRow + page.rowCount < rows) {
        page.firstRow += page.rowCount;
        page.rowCount = std::min(rows - page.firstRow, perPage);
        m_pages.append(page);
    }
}

int ReportLayout::titleBandHeight() const
{
    const int comments = std::max(1, shownCommentLines());
    // This must equal what paintTitle adds to y. An empty comment list still reserves one line,
    // and the 12 is the two 6-unit gaps around the rule.
    return kTitleHeight + kHeadingHeight + comments * kCommentHeight + 12;
}

int ReportLayout::shownCommentLines() const
{
    // The title band leaves room for the column header, one row and the footer on the first page.
    const int room =
        kBandHeight - kTitleHeight - kHeadingHeight - 12 - columnHeaderHeight() - kRowHeight - kFooterHeight;
    // Room comes to 777 units, so at most 48 comment lines are shown. Any further lines are left
    // out of the painted band.
    return std::min(int(m_document.commentLines.size()), room / kCommentHeight);
}

int ReportLayout::columnHeaderHeight()
{
    // The project line, the caption line plus 4, and 6 below the rule; this matches what
    // paintColumnHeader adds to y.
    return 2 * kHeadingHeight + 10;
}

int ReportLayout::footerHeight()
{
    return kFooterHeight;
}

void ReportLayout::paintPage(QPainter& painter, int index) const
{
    // An index outside the page table paints nothing.
    if (index < 0 || index >= m_pages.size())
        return;
    painter.save();
    // Everything below is drawn relative to the band's top-left corner. save/restore keeps this
    // translation and the pen from leaking back to the caller.
    painter.translate(kMargin, kMargin);
    painter.setPen(Qt::black);
    int y = 0;
    if (index == 0)
        paintTitle(painter, y);
    paintColumnHeader(painter, y);
    const Page& page = m_pages[index];
    for (int i = 0; i < page.rowCount; ++i, y += kRowHeight)
        paintRow(painter, m_document.rows[page.firstRow + i], y);
    // The footer does not use y and sits at the bottom of the band, so it lands in the same place
    // on every page, however few rows the page has.
    paintFooter(painter, index + 1);
    painter.restore();
}

void ReportLayout::paintTitle(QPainter& p, int& y) const
{
    text(p, arial(20), 0, y, kTitleHeight, m_document.title, kBandWidth);
    y += kTitleHeight;
    text(p, arial(12, true), 0, y, kHeadingHeight, m_document.commentHeading, kBandWidth);
    y += kHeadingHeight;
    const QFont comment = arial(10);
    for (const QString& line : m_document.commentLines.mid(0, shownCommentLines())) {
        text(p, comment, 8, y, kCommentHeight, line, kBandWidth - 8);
        y += kCommentHeight;
    }
    if (m_document.commentLines.isEmpty())
        y += kCommentHeight;
    y += 6;
    rule(p, y);
    y += 6;
}

void ReportLayout::paintColumnHeader(QPainter& p, int& y) const
{
    const QFont bold = arial(12, true);
    text(p, bold, 0, y, kHeadingHeight, m_document.projectLine, kBandWidth);
    y += kHeadingHeight;
    text(p, bold, 0, y, kHeadingHeight, m_document.descriptionCaption, kValueColumn - 4);
    text(p, bold, kValueColumn, y, kHeadingHeight, m_document.valueCaption, kValue2Column - kValueColumn - 4);
    text(p, bold, kValue2Column, y, kHeadingHeight, m_document.value2Caption, kBandWidth - kValue2Column);
    y += kHeadingHeight + 4;
    rule(p, y);
    y += 6;
}

void ReportLayout::paintRow(QPainter& p, const ReportRow& row, int y) const
{
    const QFont font = arial(9, row.kind == ReportRow::GroupHeader);
    // Trailing blanks of the padded description carry no ink; a value cell runs on to the right
    // edge when the cell after it is empty.
    const QString description = row.description.trimmed().isEmpty() ? QString() : row.description;
    const double descriptionWidth =
        row.value.text.isEmpty() && row.value2.text.isEmpty() ? kBandWidth : kValueColumn - 4;
    QString shown = description;
    // Only trailing spaces are chopped, so any leading indentation of the description stays.
    while (shown.endsWith(QLatin1Char(' ')))
        shown.chop(1);
    text(p, font, 0, y, kRowHeight, shown, descriptionWidth);
    const double valueWidth =
        row.value2.text.isEmpty() ? kBandWidth - kValueColumn : kValue2Column - kValueColumn - 4;
    text(p, font, kValueColumn, y, kRowHeight, row.value.text, valueWidth);
    text(p, font, kValue2Column, y, kRowHeight, row.value2.text, kBandWidth - kValue2Column);
}

void ReportLayout::paintFooter(QPainter& p, int pageNumber) const
{
    const double top = kBandHeight - kFooterHeight;
    rule(p, top + 2);
    const QFont font = arial(8);
    alignedText(p, font, kBandWidth / 2.0, top + 6, 18, m_document.footer, Qt::AlignHCenter);
    const double line = top + 24;
    text(p, font, 0, line, 18, QStringLiteral("Page: %1").arg(pageNumber), 200);
    alignedText(p, font, kBandWidth / 2.0, line, 18, QStringLiteral("Date: ") + m_document.date,
                Qt::AlignHCenter);
    alignedText(p, font, kBandWidth, line, 18, QStringLiteral("Time: ") + m_document.time, Qt::AlignRight);
}

} // namespace kx
