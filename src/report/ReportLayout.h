#pragma once

#include "report/ReportDocument.h"
#include "report/ReportPages.h"

#include <QList>

class QPainter;

namespace kx {

// Paging of a banded report: title band on the first page, column header and page footer on every
// page, detail rows between. The band width is the 720 units the column starts refer to. Band
// heights are fixed numbers, not font metrics, so every target pages the report identically.
class ReportLayout : public ReportPages
{
public:
    static constexpr int kValueColumn = 336;
    static constexpr int kValue2Column = 496;
    static constexpr int kRowHeight = 15;

    explicit ReportLayout(const ReportDocument& document);

    const ReportDocument& document() const { return m_document; }
    int pageCount() const override { return int(m_pages.size()); }
    void paintPage(QPainter& painter, int index) const override;
    QString title() const override { return m_document.title; }

    int titleBandHeight() const;
    // Comment lines the title band shows: as many as leave the first page room for a row.
    int shownCommentLines() const;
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
