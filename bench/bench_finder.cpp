// Line-settings finder, worst case: one port, no drive answering at any setting, so every probe of
// every setting waits its whole time-out. Prints the time and its ratio to the sum of the
// time-outs the search must wait (LineFinder::budgetUs). Goal: at most 1.1.
//
// usage: bench_finder [--stations N] [--response-delay MS] [--pty]
//   --pty: through a pseudo-terminal and the system serial port (only speed and stop bits travel,
//   so the parity settings are refused and left out of the budget); else the in-process bus.

#include "comm/LineFinder.h"
#include "comm/SystemSerialPort.h"
#include "sim/DriveBus.h"
#include "sim/PtyServer.h"
#include "sim/SimulatedPort.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <memory>

using namespace kx;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    auto option = [&](const char* name, int fallback) {
        const int i = int(args.indexOf(QLatin1String(name)));
        return i >= 0 && i + 1 < args.size() ? args[i + 1].toInt() : fallback;
    };
    const int stationCount = option("--stations", 31);
    const int delay = option("--response-delay", 10);
    QList<int> stations;
    for (int s = 1; s <= stationCount; ++s)
        stations << s;

    DriveBus bus; // no stations: nobody answers
    std::unique_ptr<PtyServer> pty;
    std::unique_ptr<SerialPort> port;
    if (args.contains(QLatin1String("--pty"))) {
        pty = std::make_unique<PtyServer>(bus);
        if (!pty->start()) {
            QTextStream(stderr) << "no pseudo-terminal: " << pty->errorText() << '\n';
            return 1;
        }
        auto system = std::make_unique<SystemSerialPort>();
        system->setDeviceOverride(pty->devicePath());
        port = std::move(system);
    } else {
        port = std::make_unique<SimulatedPort>(bus, 1);
    }
    LineFinder finder(*port);
    QElapsedTimer clock;
    clock.start();
    finder.run(1, stations, delay);
    const qint64 elapsedUs = clock.nsecsElapsed() / 1000;
    qint64 budgetUs = 0;
    for (const LineSettings& line : LineFinder::candidateSettings())
        if (!finder.refusedSettings().contains(LineFinder::settingText(line)))
            budgetUs += stationCount * LineFinder::probeTimeoutUs(line, delay);
    QTextStream(stdout) << "finder worst case: " << finder.probesDone() << " probes, "
                        << LineFinder::candidateSettings().size() - finder.refusedSettings().size()
                        << " settings, " << QString::number(elapsedUs / 1e6, 'f', 2) << " s; time-outs "
                        << QString::number(budgetUs / 1e6, 'f', 2) << " s; ratio "
                        << QString::number(double(elapsedUs) / double(budgetUs), 'f', 3) << '\n';
    return 0;
}
