#pragma once

#include "report/FourBoxReport.h"

#include <QDateTime>

namespace kx {

struct StatusDisplay;

// The four-box "Status and Fault Diagnostics Report" of the last complete readout: the lit status
// lamps with the active fault and alarm, the drive signals with their labels and units, the digital
// terminals and the analog values. Without a readout (`read` false) every value reads "-".
FourBoxContent statusReport(const StatusDisplay& display, bool read, const QStringList& information,
                            const QString& network, const QDateTime& when);

} // namespace kx
