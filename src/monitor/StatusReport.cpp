#include "monitor/StatusReport.h"

#include "monitor/StatusReadout.h"

namespace kx {

namespace {

ReportRow header(const QString& text)
{
    ReportRow r;
    r.description = text;
    r.kind = ReportRow::GroupHeader;
    return r;
}

ReportRow line(const QString& description, const QString& value, const QString& unit = QString())
{
    ReportRow r;
    r.description = description;
    r.value = ReportValue::plain(unit.isEmpty() ? value : value + QLatin1Char(' ') + unit);
    r.kind = ReportRow::Parameter;
    return r;
}

QString onOff(bool on)
{
    return on ? QStringLiteral("ON") : QStringLiteral("OFF");
}

} // namespace

ReportDocument statusReport(const StatusDisplay& d, const QDateTime& when)
{
    ReportDocument doc;
    doc.title = QStringLiteral("Status and Fault Diagnostics Report");
    doc.descriptionCaption = QStringLiteral("Description");
    doc.valueCaption = QStringLiteral("Value");
    doc.date = when.toString(QStringLiteral("MM/dd/yyyy"));
    doc.time = when.toString(QStringLiteral("hh:mm:ss"));
    doc.rows << header(QStringLiteral("Drive status"));
    const std::pair<bool, const char*> lamps[] = {{d.ready, "- READY"},
                                                  {d.stop, "- STOPPED"},
                                                  {d.runForward, "- RUNNING FORWARD"},
                                                  {d.runReverse, "- RUNNING REVERSE"},
                                                  {d.fault, "- FAULT"}};
    for (const auto& [lit, text] : lamps)
        if (lit)
            doc.rows << line(QString::fromLatin1(text), QString());
    doc.rows << header(QStringLiteral("Drive signals")) << line(QStringLiteral("Frequency reference:"), d.U01, QStringLiteral("Hz"))
             << line(QStringLiteral("Output frequency:"), d.U02, QStringLiteral("Hz"))
             << line(QStringLiteral("PG speed feedback:"), d.U03, QStringLiteral("%"))
             << line(QStringLiteral("Output current:"), d.U04, QStringLiteral("A."))
             << line(QStringLiteral("DC bus voltage:"), d.U05, QStringLiteral("V."))
             << line(QStringLiteral("Active fault:"), d.activeFault.code.trimmed() + QStringLiteral("  ") + d.activeFault.text)
             << line(QStringLiteral("Active alarm:"), d.activeAlarm.code.trimmed() + QStringLiteral("  ") + d.activeAlarm.text);
    doc.rows << header(QStringLiteral("Analog inputs and outputs"))
             << line(QStringLiteral("Analog input VIN:"), d.VIN_PCT + QStringLiteral(" %  ") + d.VIN, QStringLiteral("V"))
             << line(QStringLiteral("Analog input AIN:"), d.AIN_PCT + QStringLiteral(" %  ") + d.AIN, QStringLiteral("mA"))
             << line(QStringLiteral("Analog input AUX:"), d.AUX_PCT + QStringLiteral(" %  ") + d.AUX, QStringLiteral("V"))
             << line(QStringLiteral("Analog output AO1:"), d.AO1_PCT + QStringLiteral(" %  ") + d.AO1, QStringLiteral("V"))
             << line(QStringLiteral("Analog output AO2:"), d.AO2_PCT + QStringLiteral(" %  ") + d.AO2, QStringLiteral("V"));
    doc.rows << header(QStringLiteral("Input/output terminals"));
    for (int i = 0; i < 8; ++i)
        doc.rows << line(QStringLiteral("[S%1]").arg(i + 1), onOff(d.inputs[std::size_t(i)]));
    doc.rows << line(QStringLiteral("[R1A]"), onOff(d.R1A)) << line(QStringLiteral("[R1B]"), onOff(d.R1B))
             << line(QStringLiteral("[DO1]"), onOff(d.DO1)) << line(QStringLiteral("[DO2]"), onOff(d.DO2));
    return doc;
}

} // namespace kx
