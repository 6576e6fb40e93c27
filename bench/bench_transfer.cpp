// Read all and write all of a full parameter set (type 21, newest firmware) at 9600 baud 8N2
// against the paced in-process simulator, each as a ratio to the wire-time bound plus the waits
// the engine must make (one Delay tick after every write, the closing ticks of each sequence).
//
// usage: bench_transfer

#include "comm/DriveLink.h"
#include "comm/DrivePreferences.h"
#include "comm/DriveRecognition.h"
#include "comm/SerialSettings.h"
#include "model/ProgramMemory.h"
#include "services/EventLog.h"
#include "services/ScriptedPrompt.h"
#include "sim/DriveBus.h"
#include "sim/SimulatedPort.h"
#include "transfer/TransferEngine.h"
#include "transfer/TransferProgress.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

using namespace kx;

namespace {

constexpr int kLatencyMs = 2;
constexpr double kDelayTickMs = 25.0;
constexpr int kClosingTicks = 11; // one before and ten after the closing write of each sequence

class CountingProgress : public TransferProgress
{
public:
    int steps = 0;
    void ShowTransferWindow() override {}
    void HideTransferWindow() override {}
    void SetTransferMax(int) override {}
    void SetTransferInfo(const QString&) override {}
    void SetTransferStep(int i, const QString&, const QString&) override { steps += i > 0; }
};

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);

    DriveBus bus;
    bus.setLine({9600, 0, 8, 2});
    bus.setLatencyMs(kLatencyMs);
    bus.addStation(1, 21, 4);
    SimulatedPort port(bus, 1);
    SerialSettings settings;
    settings.baudIndex = 3;
    settings.stopBits = 2;
    settings.dataBits = 8;
    settings.portIndex = 0;
    settings.transmissionDelay = 1;
    settings.echoBack = false;
    ScriptedPrompt prompt;
    EventLog log;
    ProgramMemory memory;
    memory.changeSelection(4, 21);
    DrivePreferences preferences;
    DriveLink link(settings, prompt, log);
    link.setPort(&port);
    link.setParameterTable(&memory.table);
    if (!link.ApplySerialSettings()) {
        out << "link did not open\n";
        return 1;
    }
    DriveRecognition recognition(link, memory, prompt, preferences);
    TransferEngine engine(link, memory, prompt, log, preferences, recognition);
    CountingProgress progress;
    engine.setProgress(&progress);

    const double readUs = bus.wireTimeUs(8, 7) / 1000.0;
    const double writeUs = bus.wireTimeUs(8, 8) / 1000.0;
    auto report = [&](const char* what, double ms, double bound, int frames) {
        out << qSetFieldWidth(10) << Qt::left << what << qSetFieldWidth(0) << QString::number(ms, 'f', 1)
            << " ms, bound " << QString::number(bound, 'f', 1) << " ms, ratio "
            << QString::number(ms / bound, 'f', 3) << " (" << frames << " exchanges)\n";
        out.flush();
    };

    {
        const int before = bus.stats().frames;
        QElapsedTimer t;
        t.start();
        const bool ok = engine.ReadAll(0);
        const double ms = t.nsecsElapsed() / 1e6;
        const int frames = bus.stats().frames - before;
        if (!ok)
            out << "read all failed\n";
        report("read all", ms, frames * readUs + kDelayTickMs, frames);
    }
    {
        const int before = bus.stats().frames;
        progress.steps = 0;
        QElapsedTimer t;
        t.start();
        const bool ok = engine.WriteAll(0, kWriteAllParameters);
        const double ms = t.nsecsElapsed() / 1e6;
        const int frames = bus.stats().frames - before;
        if (!ok)
            out << "write all failed\n";
        // Writes: the parameters, program mode (three times) and the two closing writes.
        const int writes = progress.steps + 3 + 2;
        const int reads = frames - writes;
        const double bound = reads * readUs + writes * writeUs + (writes + 2 * kClosingTicks) * kDelayTickMs;
        report("write all", ms, bound, frames);
    }
    return 0;
}
