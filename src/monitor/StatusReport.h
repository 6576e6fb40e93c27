#pragma once

#include "report/ReportDocument.h"

#include <QDateTime>

namespace kx {

struct StatusDisplay;

// "Status and Fault Diagnostics Report": the lit status lamps, the drive signals with their
// labels and units, the fault and alarm, and the terminals, as last read.
ReportDocument statusReport(const StatusDisplay& display, const QDateTime& when);

} // namespace kx
