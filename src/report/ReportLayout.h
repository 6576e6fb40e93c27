#pragma once

#include "report/ReportDocument.h"

#include <QList>

class QPainter;

namespace kx {

// Page geometry and paging of a report: US Letter portrait, 12.7 mm margins, measured in units of
// 1/96 inch so that the band width is the 720 units the column starts refer to. Band heights are
// fixed numbers, not font metrics, so every target pages the report identically.
class ReportLayout
{
public:
    static constexpr int kPageWidth = 816;  // 8.5 in
    static constexpr int kPageHeight = 1056; // 11 in
    static constexpr int kMargin = 48;       // 12.7 mm
    static constexpr int kBandWidth = kPageWidth - 2 * kMargin;   // 720
    static constexpr int kBandHeight = kPageHeight - 2 * kMargin; // 960
    static constexpr int kValueColumn = 336;
    static constexpr int kValue2Column = 496;
    static constexpr int kRowHeight = 15;

    explicit ReportLayout(const ReportDocument& document);

    const ReportDocument& document() const { return m_document; }
    int pageCount() const { return int(m_pages.size()); }
    // Paints page `index` (from 0) with the painter's unit at 1/96 inch and its origin at the
    // page's top-left corner (the margins are added here).
    void paintPage(QPainter& painter, int index) const;

    int titleBandHeight() const;
    static int columnHeaderHeight();
    static int footerHeight();

private:
    struct Page
    {
        int firstRow = 0;
        int rowCount = 0;
    };
    void paintTitle(QPainter& painter, int& y) const;
    void paintColumnHeader(QPainter& painter, int& y) const;
    void paintRow(QPainter& painter, const ReportRow& row, int y) const;
    void paintFooter(QPainter& painter, int pageNumber) const;

    const ReportDocument& m_document;
    QList<Page> m_pages;
};

} // namespace kx
