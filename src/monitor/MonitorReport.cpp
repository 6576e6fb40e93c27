/*
 * Builds the four-box monitor readout report and the date and time strings for one-page print-out
 * footers; monitorReadoutReport fills one box per monitor and takes its footer from reportDate and
 * reportTime.
 */
#include "monitor/MonitorReport.h"

#include <QLocale>

namespace kx {

QString reportDate(const QDateTime& when)
{
    return when.toString(QStringLiteral("MM/dd/yyyy"));
}

QString reportTime(const QDateTime& when)
{
    // The time follows the system locale's short format, unlike the fixed date format above.
    return QLocale::system().toString(when.time(), QLocale::ShortFormat);
}

FourBoxContent monitorReadoutReport(const std::array<MonitorReadout, 4>& monitors,
                                    const QStringList& information, const QDateTime& when)
{
    FourBoxContent c;
    c.title = QStringLiteral("Monitor Readout Report");
    QStringList nodes;
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        const MonitorReadout& m = monitors[i];
        // An empty value means the monitor was never read, so both value and date show "-"; the
        // date also shows "-" when readAt is invalid.
        const bool read = !m.value.isEmpty();
        c.boxTitles[i] = QStringLiteral("Monitor %1").arg(i + 1);
        c.boxLines[i] = QStringList{
            QStringLiteral("Signal: ") + m.signal, QStringLiteral("Network node: ") + m.node,
            QStringLiteral("Value: ") + (read ? m.value : QStringLiteral("-")),
            QStringLiteral("Date: ") + (read && m.readAt.isValid()
                                            ? m.readAt.toString(QStringLiteral("MM/dd/yyyy hh:mm:ss"))
                                            : QStringLiteral("-"))};
        // Non-empty nodes are collected once each in first-seen order, and the network line is set
        // only if any exist, e.g. nodes "1", "2", "1" give "1, 2".
        if (!m.node.isEmpty() && !nodes.contains(m.node))
            nodes << m.node;
    }
    c.paperInfo = information;
    if (!nodes.isEmpty())
        c.network = nodes.join(QStringLiteral(", "));
    c.date = reportDate(when);
    c.time = reportTime(when);
    return c;
}

} // namespace kx
