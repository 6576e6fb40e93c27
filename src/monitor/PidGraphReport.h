#pragma once

#include "report/FourBoxReport.h"

#include <QColor>
#include <QImage>

#include <array>

namespace kx {

// What the PID graph print-out shows: the chart picture under the two channel names with their
// trace colours, and the footer.
struct PidGraphContent
{
    QString title = QStringLiteral("PID Graph");
    std::array<QString, 2> channels; // frequency reference, output frequency
    std::array<QColor, 2> colours;
    QString timeSpan; // "Time Span: " and the chart's span
    QImage picture;
    QString footTitle = kReportProductLine;
    QString date; // "mm/dd/yyyy"
    QString time;
};

// The one-page print-out of the monitor panel's PID chart, on the page frame of the other
// one-page print-outs.
class PidGraphReport : public ReportPages
{
public:
    explicit PidGraphReport(PidGraphContent content) : m_content(std::move(content)) {}

    const PidGraphContent& content() const { return m_content; }
    int pageCount() const override { return 1; }
    void paintPage(QPainter& painter, int index) const override;
    QString title() const override { return m_content.title; }
    // Where the chart goes: the band below the signal list, to the footer. A picture of this
    // size fills it.
    static QRectF chartBox();

private:
    PidGraphContent m_content;
};

} // namespace kx
