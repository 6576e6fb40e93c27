#pragma once

#include "ShellFixture.h"

#include "app/DriveWiring.h"
#include "app/LinkWiring.h"
#include "app/TrendWiring.h"
#include "comm/DriveLink.h"
#include "sim/SimOptions.h"

#include <memory>

namespace kx::test {

// The shell with the link on a simulated drive and the trend recorder wired in.
struct TrendShell : ShellFixture
{
    std::unique_ptr<LinkWiring> link;
    std::unique_ptr<DriveWiring> drives;
    std::unique_ptr<TrendWiring> trend;

    // stations: the simulated drives on the line (more than one for a network).
    explicit TrendShell(QList<int> stations = {1})
    {
        build();
        SimOptions options;
        options.stations = stations;
        options.pacing = false;
        options.latencyMs = 0;
        link = std::make_unique<LinkWiring>(*main, context, &options);
        link->link().clock().setTestPeriods(2, 1);
        drives = std::make_unique<DriveWiring>(*main, context, *link);
        trend = std::make_unique<TrendWiring>(*main, context, *link, *drives);
    }
    ~TrendShell()
    {
        trend.reset();
        drives.reset();
        link.reset();
    }
};

} // namespace kx::test
