// Network scan at 9600 baud 8N2 against the paced in-process simulator: stations 1..31 probed,
// one drive present (station 5). Prints the time and its ratio to the budget an absent station
// may cost (two quick attempts at register 257 and five quiet attempts at register 32, each a
// whole reply window, plus the 125 ms pause after the type probe) plus what the present drive's
// two exchanges take on the wire. Goal: at most 1.05.
//
// usage: bench_scan [--drive STATION] [--response-delay MS]

#include "comm/DriveLink.h"
#include "comm/DrivePreferences.h"
#include "comm/DriveRecognition.h"
#include "comm/LinkClock.h"
#include "comm/ModbusFrames.h"
#include "comm/NetworkScan.h"
#include "comm/NodeTable.h"
#include "comm/SerialSettings.h"
#include "model/ProgramMemory.h"
#include "services/EventLog.h"
#include "services/ScriptedPrompt.h"
#include "sim/DriveBus.h"
#include "sim/SimulatedPort.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

using namespace kx;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    auto option = [&](const char* name, int fallback) {
        const int i = int(args.indexOf(QLatin1String(name)));
        return i >= 0 && i + 1 < args.size() ? args[i + 1].toInt() : fallback;
    };
    const int present = option("--drive", 5);

    SerialSettings settings;
    settings.baudIndex = 3;
    settings.transmissionDelay = 0;
    settings.portIndex = 0;
    settings.responseDelay = option("--response-delay", settings.responseDelay);
    ScriptedPrompt prompt;
    EventLog log;
    ProgramMemory memory;
    DrivePreferences preferences;
    preferences.NodesToScan = 31;
    preferences.ShowScanInformation = false;
    DriveBus bus;
    bus.addStation(present, 21, 4);
    SimulatedPort port(bus, 1);
    DriveLink link(settings, prompt, log);
    link.setPort(&port);
    link.setParameterTable(&memory.table);
    link.ApplySerialSettings();
    DriveRecognition recognition(link, memory, prompt, preferences);
    NodeTable nodes;
    NetworkScan network(link, recognition, nodes, prompt, log, preferences);

    QElapsedTimer t;
    t.start();
    network.ScanNetwork();
    const double ms = double(t.nsecsElapsed()) / 1e6;

    const double windowMs = double(LinkClock::kReplyTicks) * settings.responseDelay;
    const double pauseMs = 5.0 * LinkClock::kDelayPeriodMs;
    const double exchangeMs = double(bus.wireTimeUs(kRequestLength, 7)) / 1000.0;
    const double budget = 30 * (7 * windowMs + pauseMs) + 2 * exchangeMs + pauseMs;
    QTextStream(stdout) << QStringLiteral(
                               "scan of 31 stations, one drive at %1: %2 ms, budget %3 ms, ratio %4 "
                               "(goal at most 1.05); %5 exchanges, drive found: %6\n")
                               .arg(present)
                               .arg(ms, 0, 'f', 0)
                               .arg(budget, 0, 'f', 0)
                               .arg(ms / budget, 0, 'f', 3)
                               .arg(link.statistics().exchanges)
                               .arg(nodes.presentAddresses().contains(present) ? "yes" : "no");
    return 0;
}
