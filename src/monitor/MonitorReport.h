#pragma once

#include "report/ReportDocument.h"

#include <QDateTime>

#include <array>

namespace kx {

// One monitor as the "Monitor Readout Report" lists it.
struct MonitorReadout
{
    QString signal;
    QString node;
    QString value; // with its unit; empty while nothing was read
};

ReportDocument monitorReadoutReport(const std::array<MonitorReadout, 4>& monitors, const QDateTime& when);

} // namespace kx
