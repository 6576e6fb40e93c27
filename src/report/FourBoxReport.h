#pragma once

#include "report/ReportPages.h"

#include <QStringList>

#include <array>

namespace kx {

// The product line in the footer of the one-page print-outs.
inline const QString kReportProductLine = QStringLiteral("Norvik KX300 Link Software");

// The four-box report ("Fault Status Diagnostics Report"): a title, four titled framed memos, an
// information memo, the network node and a footer with date and time. The monitor panel and the
// status window fill it with their own texts.
struct FourBoxContent
{
    QString title = QStringLiteral("Overview");
    std::array<QString, 4> boxTitles;      // Title1..TITLE4
    std::array<QStringList, 4> boxLines;   // MEMO1..MEMO4
    QStringList paperInfo;                 // PAPERINFO
    QString network = QStringLiteral("-"); // NETWN
    QString footTitle = kReportProductLine;
    QString date; // "mm/dd/yyyy"
    QString time;
};

class FourBoxReport : public ReportPages
{
public:
    // The caption of the template's preview.
    static QString caption() { return QStringLiteral("Fault Status Diagnostics Report"); }

    explicit FourBoxReport(FourBoxContent content) : m_content(std::move(content)) {}

    FourBoxContent& content() { return m_content; }
    int pageCount() const override { return 1; }
    void paintPage(QPainter& painter, int index) const override;
    QString title() const override { return m_content.title; }

private:
    FourBoxContent m_content;
};

namespace ReportPainting {
// The shared page frame of the one-page print-outs: the title over a rule at the top, the product
// line, "Date:" and "Time:" under a rule at the bottom; returns the band between them.
QRectF pageFrame(QPainter& painter, const QString& title, const QString& footTitle, const QString& date,
                 const QString& time);
// The band pageFrame leaves, known before painting (a picture can be made to fill a box in it).
QRectF pageBand();
} // namespace ReportPainting

} // namespace kx
