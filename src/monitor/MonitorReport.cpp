#include "monitor/MonitorReport.h"

namespace kx {

ReportDocument monitorReadoutReport(const std::array<MonitorReadout, 4>& monitors, const QDateTime& when)
{
    ReportDocument doc;
    doc.title = QStringLiteral("Monitor Readout Report");
    doc.descriptionCaption = QStringLiteral("Signal");
    doc.valueCaption = QStringLiteral("Value");
    doc.value2Caption = QStringLiteral("Network node");
    doc.date = when.toString(QStringLiteral("MM/dd/yyyy"));
    doc.time = when.toString(QStringLiteral("hh:mm:ss"));
    for (int i = 0; i < 4; ++i) {
        const MonitorReadout& m = monitors[std::size_t(i)];
        ReportRow row;
        row.kind = ReportRow::Parameter;
        row.description = QStringLiteral("Monitor %1: ").arg(i + 1) + m.signal;
        row.value = ReportValue::plain(m.value.isEmpty() ? QStringLiteral("-") : m.value);
        row.value2 = ReportValue::plain(m.node);
        doc.rows << row;
    }
    return doc;
}

} // namespace kx
