/*
 * Builds the contents of the four-box diagnostics print-out from a StatusDisplay. A lambda for
 * each kind of line replaces the value with "-" when nothing has been read. The boxes are filled
 * in order: status lamps with the fault and alarm lines, the five drive signals, the eight inputs
 * then the four outputs, and the analog values.
 */
#include "monitor/StatusReport.h"

#include "monitor/MonitorReport.h"
#include "monitor/StatusReadout.h"

namespace kx {

FourBoxContent statusReport(const StatusDisplay& d, bool read, const QStringList& information,
                            const QString& network, const QDateTime& when)
{
    const QString none = QStringLiteral("-");
    auto value = [&](const QString& label, const QString& v, const QString& unit) {
        // E.g. "Output frequency: 60.00 Hz" when read, and "Output frequency: -" when not.
        return label + QLatin1Char(' ') + (read ? v + QLatin1Char(' ') + unit : none);
    };
    // No fault shows as "-" alone, not as an empty code and text.
    auto fault = [&](const QString& label, const FaultText& f) {
        // The code is compared after trimming, so padding around "-" still counts as no fault.
        const bool clear = f.code.trimmed() == QLatin1String("-");
        return label + QLatin1Char(' ') +
               (read && !clear ? f.code.trimmed() + QLatin1Char(' ') + f.text : none);
    };
    auto terminal = [&](const QString& name, bool on) {
        return QLatin1Char('[') + name + QStringLiteral("] ") +
               (read ? (on ? QStringLiteral("ON") : QStringLiteral("OFF")) : none);
    };

    FourBoxContent c;
    c.title = QStringLiteral("Status and Fault Diagnostics Report");
    c.boxTitles = {QStringLiteral("Drive Status"), QStringLiteral("Drive Signals"),
                   QStringLiteral("Digital Inputs and Outputs"), QStringLiteral("Analog Inputs and Outputs")};

    QStringList& status = c.boxLines[0];
    if (read) {
        // Only lit lamps are listed, in this order; with none lit, the box starts with the blank
        // line.
        const std::pair<bool, const char*> lamps[] = {{d.ready, "- READY"},
                                                      {d.stop, "- STOPPED"},
                                                      {d.runForward, "- RUNNING FORWARD"},
                                                      {d.runReverse, "- RUNNING REVERSE"},
                                                      {d.fault, "- FAULT"}};
        for (const auto& [lit, text] : lamps)
            if (lit)
                status << QString::fromLatin1(text);
    } else {
        status << none;
    }
    status << QString() << fault(QStringLiteral("Active fault:"), d.activeFault)
           << fault(QStringLiteral("Active alarm:"), d.activeAlarm);

    c.boxLines[1] = QStringList{value(QStringLiteral("Frequency reference:"), d.U01, QStringLiteral("Hz")),
                                value(QStringLiteral("Output frequency:"), d.U02, QStringLiteral("Hz")),
                                value(QStringLiteral("PG speed feedback:"), d.U03, QStringLiteral("%")),
                                value(QStringLiteral("Output current:"), d.U04, QStringLiteral("A.")),
                                value(QStringLiteral("DC bus voltage:"), d.U05, QStringLiteral("V."))};

    QStringList& terminals = c.boxLines[2];
    for (int i = 0; i < 8; ++i)
        terminals << terminal(QStringLiteral("S%1").arg(i + 1), d.inputs[std::size_t(i)]);
    // A blank line separates the inputs from the outputs, as it does in the analog box.
    terminals << QString() << terminal(QStringLiteral("R1A"), d.R1A) << terminal(QStringLiteral("R1B"), d.R1B)
              << terminal(QStringLiteral("DO1"), d.DO1) << terminal(QStringLiteral("DO2"), d.DO2);

    // E.g. "Analog input VIN: 100.0 %, 10.0 V", or "Analog input VIN: -" before any readout.
    auto analog = [&](const QString& label, const QString& pct, const QString& v, const QString& unit) {
        return label + QLatin1Char(' ') +
               (read ? pct + QStringLiteral(" %, ") + v + QLatin1Char(' ') + unit : none);
    };
    c.boxLines[3] =
        QStringList{analog(QStringLiteral("Analog input VIN:"), d.VIN_PCT, d.VIN, QStringLiteral("V")),
                    analog(QStringLiteral("Analog input AIN:"), d.AIN_PCT, d.AIN, QStringLiteral("mA")),
                    analog(QStringLiteral("Analog input AUX:"), d.AUX_PCT, d.AUX, QStringLiteral("V")),
                    QString(),
                    analog(QStringLiteral("Analog output AO1:"), d.AO1_PCT, d.AO1, QStringLiteral("V")),
                    analog(QStringLiteral("Analog output AO2:"), d.AO2_PCT, d.AO2, QStringLiteral("V"))};

    c.paperInfo = information;
    // An empty network name leaves the content's own default in place.
    if (!network.isEmpty())
        c.network = network;
    // Date and time come from the caller's timestamp, so the print-out shows when the report was
    // made.
    c.date = reportDate(when);
    c.time = reportTime(when);
    return c;
}

} // namespace kx
