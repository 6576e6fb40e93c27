#pragma once

#include "report/FourBoxReport.h"

#include <QDateTime>

#include <array>

namespace kx {

// One monitor as the "Monitor Readout Report" shows it.
struct MonitorReadout
{
    QString signal;
    QString node;     // the node list's text ("No Network" for a single drive)
    QString value;    // with its unit; empty while nothing was read
    QDateTime readAt; // when the value was read
};

// The four-box "Monitor Readout Report": a box per monitor with its signal, network node, current
// value and the date it was read; the user's information lines; the nodes read on the network line.
FourBoxContent monitorReadoutReport(const std::array<MonitorReadout, 4>& monitors,
                                    const QStringList& information, const QDateTime& when);

// The footer's date ("mm/dd/yyyy") and time (the system's format) of the one-page print-outs.
QString reportDate(const QDateTime& when);
QString reportTime(const QDateTime& when);

} // namespace kx
