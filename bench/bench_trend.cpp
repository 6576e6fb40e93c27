// The trend recorder's two costs: acquisition with six active channels at 9600 baud 8N2 against
// the paced in-process simulator (complete cycles per second against what the wire allows), and
// the chart (appending one cycle and redrawing with 6 x 50,000 rows held).
//
// usage: bench_trend [--seconds S] [--line-width PX]   (run with QT_QPA_PLATFORM=offscreen on a machine
// without a display)

#include "comm/DriveLink.h"
#include "comm/PollOwner.h"
#include "comm/RegisterMap.h"
#include "comm/SerialSettings.h"
#include "model/ProgramMemory.h"
#include "services/EventLog.h"
#include "services/ScriptedPrompt.h"
#include "sim/DriveBus.h"
#include "sim/SimulatedDrive.h"
#include "sim/SimulatedPort.h"
#include "trend/TrendAcquisition.h"
#include "trend/ui/StripChart.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>
#include <vector>

using namespace kx;

namespace {

// Milliseconds handed to the simulated bus's `setLatencyMs` before acquisition, so both the
// plain-read and the in-loop timings include it.
constexpr int kLatencyMs = 2;

void benchAcquisition(double seconds, QTextStream& out)
{
    SerialSettings settings;
    settings.baudIndex = 3; // 9600
    settings.parityIndex = 0;
    settings.stopBits = 2;
    settings.dataBits = 8;
    settings.portIndex = 0;
    settings.transmissionDelay = 0;
    ScriptedPrompt prompt;
    EventLog log;
    ProgramMemory memory;
    DriveBus bus;
    bus.addStation(1, 21, 4);
    // Pacing makes the simulator spend wall-clock time per frame; the rates printed below are only
    // meaningful with it on.
    bus.setPacing(true);
    bus.setLatencyMs(kLatencyMs);
    SimulatedPort port(bus, 1);
    DriveLink link(settings, prompt, log);
    link.setPort(&port);
    link.setParameterTable(&memory.table);
    // On failure the whole acquisition measurement is skipped, and the chart benchmark still runs
    // afterwards.
    if (!link.ApplySerialSettings()) {
        out << "acquisition: could not open the simulated port\n";
        return;
    }
    // The drive is put into run at full-scale reference before anything is timed, so both the
    // plain reads and the trend cycles see a running station.
    bus.station(1)->writeRegister(DriveRegister::Reference, kFrequencyFullScale);
    bus.station(1)->writeRegister(DriveRegister::Command, CommandWord::Run);
    // The exchange itself, measured on the same link: plain reads one after another.
    QElapsedTimer plain;
    plain.start();
    constexpr int kPlainReads = 60;
    // Sixty back-to-back reads of register 37 are averaged. This gives the exchange cost with the
    // real link and latency, which is the denominator of the rate limit rather than the formula's
    // `wireMs`.
    for (int i = 0; i < kPlainReads; ++i) {
        quint16 value = 0;
        link.ReadRegisterQuiet(1, 37, value);
    }
    const double plainExchangeMs = plain.nsecsElapsed() / 1e6 / kPlainReads;

    PollOwner owner;
    TrendAcquisition acquisition(link, memory, prompt, log, owner);
    // Channels are numbered 1..6, hence `chosen[k - 1]`; each gets its own signal index.
    const int chosen[] = {2, 3, 4, 6, 11, 19};
    for (int k = 1; k <= 6; ++k)
        acquisition.channel(k).signal = chosen[k - 1];
    if (!acquisition.start()) {
        out << "acquisition: start failed\n";
        return;
    }
    const int framesBefore = bus.stats().frames;
    QElapsedTimer clock;
    clock.start();
    // Elapsed time is only checked when a cycle ends, so the run overshoots `seconds` by up to one
    // cycle. `elapsedS` is read after the stop, so the extra time is still counted.
    QObject::connect(&acquisition, &TrendAcquisition::cycleCompleted, [&] {
        if (clock.elapsed() >= qint64(seconds * 1000))
            acquisition.requestStop();
    });
    QEventLoop loop;
    // Connected before `run()` so the `stopped` signal always reaches the loop, and `exec()`
    // returns only once acquisition has really stopped.
    QObject::connect(&acquisition, &TrendAcquisition::stopped, &loop, &QEventLoop::quit);
    acquisition.run();
    loop.exec();
    const double elapsedS = clock.nsecsElapsed() / 1e9;
    // Bus frames counted during the run; `exchangeMs` is therefore the average wall time per frame
    // inside the acquisition loop, overhead between frames included.
    const int exchanges = bus.stats().frames - framesBefore;
    const double cyclesPerS = acquisition.completedCycles() / elapsedS;
    const double exchangeMs = elapsedS * 1000.0 / exchanges;
    const double wireMs = bus.wireTimeUs(8, 7) / 1000.0;
    const double limitCyclesPerS = 1000.0 / (6 * plainExchangeMs);
    out << QStringLiteral("acquisition, 6 channels, 9600 8N2 paced: %1 cycles in %2 s = %3 cycles/s\n")
               .arg(acquisition.completedCycles())
               .arg(elapsedS, 0, 'f', 2)
               .arg(cyclesPerS, 0, 'f', 2);
    out << QStringLiteral("  exchange alone %1 ms (formula bound %2 ms), inside the loop %3 ms\n")
               .arg(plainExchangeMs, 0, 'f', 2)
               .arg(wireMs, 0, 'f', 2)
               .arg(exchangeMs, 0, 'f', 2);
    out << QStringLiteral("  ratio to the wire-limited rate (%1 cycles/s): %2 (goal >= 0.90)\n")
               .arg(limitCyclesPerS, 0, 'f', 2)
               .arg(cyclesPerS / limitCyclesPerS, 0, 'f', 3);
}

// Fills the chart to 200 rows below capacity, then times 100 append-and-redraw steps for each of
// two views and prints the median and worst step.
void benchChart(int lineWidth, QTextStream& out)
{
    StripChart chart;
    chart.resize(1000, 500);
    chart.show();
    for (int k = 1; k <= 6; ++k) {
        chart.setChannel(k, true, QStringLiteral("Signal %1").arg(k));
        // Hues 55, 110 … 330 spread the six channels around the colour wheel.
        chart.setChannelColour(k, QColor::fromHsv(k * 55, 255, 200));
        chart.setChannelWidth(k, lineWidth);
    }
    const double start = QDateTime::currentMSecsSinceEpoch() / 1000.0;
    auto addCycle = [&chart](double key, int i) {
        chart.openRow(key);
        for (int k = 1; k <= 6; ++k) {
            // A slow sine around 50, shifted by k and faster for higher k, so the six lines stay
            // apart and keep changing.
            const double v = 50.0 + 40.0 * std::sin(i * 0.001 * k) + k;
            chart.addValue(k, v, v);
        }
    };
    // Exactly 200 rows are left free because the two views append 100 each, so timing ends with
    // the buffer just full.
    const int held = StripChart::kCapacity - 200;
    for (int i = 0; i < held; ++i)
        addCycle(start + i * 0.05, i);
    // The live view (a 20 s span at the newest rows), then the whole buffer in view, the worst case.
    const struct
    {
        const char* what;
        double span;
    } kViews[] = {{"20 s in view", 20.0}, {"all rows in view", held * 0.05 + 12}};
    int i = held;
    for (const auto& view : kViews) {
        std::vector<double> ms;
        for (int n = 0; n < 100; ++n, ++i) {
            QElapsedTimer t;
            t.start();
            addCycle(start + i * 0.05, i);
            // The window ends 1 s past the newest key, like a live view with a little room on the
            // right.
            chart.setXWindow(start + i * 0.05 - view.span + 1, view.span);
            // QCustomPlot's `rpImmediateRefresh` repaints inside the call, so the timer covers the
            // drawing and not just the scheduling of it.
            chart.replot(QCustomPlot::rpImmediateRefresh);
            ms.push_back(t.nsecsElapsed() / 1e6);
        }
        // After sorting, `ms[50]` of the 100 samples is the median and the last one is the worst.
        std::sort(ms.begin(), ms.end());
        out << QStringLiteral(
                   "chart, 6 x %1 rows held, %2: append one cycle and redraw: median %3 ms, worst %4 ms "
                   "(goal: median < 20 ms)\n")
                   .arg(chart.rowCount())
                   .arg(QLatin1String(view.what))
                   .arg(ms[ms.size() / 2], 0, 'f', 2)
                   .arg(ms.back(), 0, 'f', 2);
        out.flush();
    }
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QTextStream out(stdout);
    double seconds = 5.0;
    const QStringList args = app.arguments();
    // Index 0 is the program name, hence `> 0`. A flag given without a value leaves the default of
    // 5 s.
    const int at = args.indexOf(QStringLiteral("--seconds"));
    if (at > 0 && at + 1 < args.size())
        seconds = args.at(at + 1).toDouble();
    benchAcquisition(seconds, out);
    out.flush();
    const int widthAt = args.indexOf(QStringLiteral("--line-width"));
    const int lineWidth = widthAt > 0 && widthAt + 1 < args.size() ? args.at(widthAt + 1).toInt() : 2;
    out << "line width " << lineWidth << " px\n";
    benchChart(lineWidth, out);
    return 0;
}
