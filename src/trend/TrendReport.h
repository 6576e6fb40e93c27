#pragma once

#include "report/FourBoxReport.h"

#include <QColor>
#include <QImage>
#include <QStringList>

#include <array>

namespace kx {

// What the trend print-out ("Trend Recorder Report") shows: the signal list with the trace
// colours, the chart picture, the description lines and the footer.
struct TrendReportContent
{
    QString title = QStringLiteral("Trend Recorder Report");
    std::array<QString, 6> signalTexts{QStringLiteral("-"), QStringLiteral("-"),
                                       QStringLiteral("-"), QStringLiteral("-"),
                                       QStringLiteral("-"), QStringLiteral("-")}; // SG1..SG6
    std::array<QColor, 6> colours;                                                // CL1..CL6
    QImage picture;                                                               // OSCPIC
    QStringList description;                                                      // CommentInfo
    QString footTitle = kReportProductLine;
    QString date; // "mm/dd/yyyy"
    QString time;
};

// The one-page trend print-out on US Letter portrait, for the preview, the printer and the exports.
class TrendReport : public ReportPages
{
public:
    explicit TrendReport(TrendReportContent content) : m_content(std::move(content)) {}

    const TrendReportContent& content() const { return m_content; }
    int pageCount() const override { return 1; }
    void paintPage(QPainter& painter, int index) const override;
    QString title() const override { return m_content.title; }

    // The entry of channel k: the signal's text, with ", " and the node's text when a network node
    // was chosen for it (network mode, online and not playback-only).
    static QString signalText(const QString& signal, const QString& node, bool withNode);
    // Where the chart picture goes: the band between the signal list and the description box.
    // A picture of this size fills it.
    static QRectF chartBox();

private:
    TrendReportContent m_content;
};

} // namespace kx
