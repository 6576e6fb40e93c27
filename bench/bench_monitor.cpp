// Live monitoring's two costs: polling at 9600 baud 8N2 against the paced in-process simulator
// (the monitor panel's passes and the keypad's polls, exchanges per second against what one plain
// exchange after another achieves on the same wire), and the UI thread's time to repaint four
// meters (angular gauge, linear gauge, sliding scale, digital display with LED bar).
//
// usage: bench_monitor [--seconds S]   (QT_QPA_PLATFORM=offscreen on a machine without a display)

#include "comm/DriveLink.h"
#include "comm/PollOwner.h"
#include "comm/RegisterMap.h"
#include "comm/SerialSettings.h"
#include "model/ProgramMemory.h"
#include "monitor/KeypadController.h"
#include "monitor/MonitorPoller.h"
#include "services/EventLog.h"
#include "services/ScriptedPrompt.h"
#include "sim/DriveBus.h"
#include "sim/SimulatedDrive.h"
#include "sim/SimulatedPort.h"
#include "widgets/AngularGauge.h"
#include "widgets/LedBar.h"
#include "widgets/LinearGauge.h"
#include "widgets/SevenSegmentDisplay.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QPixmap>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <vector>

using namespace kx;

namespace {

// One drive on the in-process bus with the link on top, set up for the monitor benches. Members
// are built in declaration order, so bus must stay above port, and settings, prompt and log must
// stay above link, because their initializers take them.
struct PacedDrive
{
    SerialSettings settings;
    ScriptedPrompt prompt;
    EventLog log;
    ProgramMemory memory;
    DriveBus bus;
    SimulatedPort port{bus, 1};
    DriveLink link{settings, prompt, log};
    PollOwner owner;

    // Returns false when the line settings are refused or the link cannot go online; each bench
    // then prints one line and skips its report. The settings are filled before
    // ApplySerialSettings reads them, and station 1 (type 21, firmware 4) is on the bus before
    // GoOnline.
    bool open()
    {
        settings.baudIndex = 3; // 9600
        settings.parityIndex = 0;
        settings.stopBits = 2;
        settings.dataBits = 8;
        settings.portIndex = 0;
        settings.transmissionDelay = 0;
        bus.addStation(1, 21, 4);
        bus.setPacing(true);
        bus.setLatencyMs(2);
        link.setPort(&port);
        link.setParameterTable(&memory.table);
        if (!link.ApplySerialSettings() || !link.GoOnline())
            return false;
        // The reference and the run command are written straight into the simulated drive, not
        // through the link, so no exchange is spent on them.
        bus.station(1)->writeRegister(DriveRegister::Reference, kFrequencyFullScale / 2);
        bus.station(1)->writeRegister(DriveRegister::Command, CommandWord::Run);
        return true;
    }
    // Baseline: the mean time of 60 quiet reads of register 37 from station 1, one right after
    // another, with nothing else on the wire. If the 60 reads take 1200 ms, each is 20 ms.
    double plainExchangeMs()
    {
        QElapsedTimer t;
        t.start();
        constexpr int kReads = 60;
        for (int i = 0; i < kReads; ++i) {
            quint16 v = 0;
            link.ReadRegisterQuiet(1, 37, v);
        }
        return t.nsecsElapsed() / 1e6 / kReads;
    }
};

// Compares the measured exchange rate with the rate the plain baseline allows. With plainMs 20 the
// limit is 1000 / 20 = 50 per second; 225 exchanges in 5 s give 45 per second and a ratio of
// 0.900, just at the goal.
void report(QTextStream& out, const QString& what, int exchanges, double seconds, double plainMs)
{
    const double rate = exchanges / seconds;
    const double limit = 1000.0 / plainMs;
    out << QStringLiteral("%1: %2 exchanges in %3 s = %4/s; plain exchanges %5/s; ratio %6 (goal >= 0.90)\n")
               .arg(what)
               .arg(exchanges)
               .arg(seconds, 0, 'f', 2)
               .arg(rate, 0, 'f', 1)
               .arg(limit, 0, 'f', 1)
               .arg(rate / limit, 0, 'f', 3);
}

// Runs the monitor panel's poller for the given seconds and counts the bus frames seen meanwhile.
// Each bench builds its own PacedDrive, so counts and drive state do not carry over.
void benchPanel(double seconds, QTextStream& out)
{
    PacedDrive d;
    if (!d.open()) {
        out << "panel: could not open the simulated port\n";
        return;
    }
    const double plainMs = d.plainExchangeMs();
    MonitorPoller poller(d.link, d.memory, d.prompt, d.owner);
    poller.signal = {2, 1, 3, 6};
    // Taken after plainExchangeMs, so the baseline's 60 reads are not counted.
    const int before = d.bus.stats().frames;
    QElapsedTimer clock;
    clock.start();
    if (!poller.start()) {
        out << "panel: start failed\n";
        return;
    }
    QEventLoop loop;
    // stop is called on the poller once the time is up, but the loop ends only when the poller
    // reports finished, so the measured time includes its wind-down after stop.
    QTimer::singleShot(int(seconds * 1000), &poller, &MonitorPoller::stop);
    QObject::connect(&poller, &MonitorPoller::finished, &loop, &QEventLoop::quit);
    loop.exec();
    report(out, QStringLiteral("monitor panel, 4 meters, 9600 8N2 paced"), d.bus.stats().frames - before,
           clock.nsecsElapsed() / 1e9, plainMs);
}

// Same measure for the keypad: activate once, then poll as fast as the loop allows until the time
// is spent.
void benchKeypad(double seconds, QTextStream& out)
{
    PacedDrive d;
    if (!d.open()) {
        out << "keypad: could not open the simulated port\n";
        return;
    }
    const double plainMs = d.plainExchangeMs();
    KeypadController keypad(d.link, d.memory, d.prompt, d.log, d.owner);
    keypad.activate();
    const int before = d.bus.stats().frames;
    QElapsedTimer clock;
    clock.start();
    // Poll after poll, without the window's 100 ms timer: the cost of the polls themselves.
    while (clock.elapsed() < qint64(seconds * 1000))
        keypad.poll();
    // The last poll may end after the limit, so the rate uses the clock read after the loop, not
    // the nominal seconds.
    report(out, QStringLiteral("keypad polls back to back, 9600 8N2 paced"), d.bus.stats().frames - before,
           clock.nsecsElapsed() / 1e9, plainMs);
}

// Times a value update plus a full paint of the five widgets in one 1200 by 260 window over 200
// steps, and prints the median and the worst. The widgets are children of the window, which
// deletes them.
void benchRepaint(QTextStream& out)
{
    QWidget window;
    auto* row = new QHBoxLayout(&window);
    auto* angular = new AngularGauge(&window);
    auto* linear = new LinearGauge(LinearGauge::Style::Bar, &window);
    auto* sliding = new LinearGauge(LinearGauge::Style::SlidingScale, &window);
    auto* digital = new SevenSegmentDisplay(6, &window);
    auto* bar = new LedBar(&window);
    angular->setRange(0, 60);
    angular->setBands({{0, 15, Qt::green}, {15, 45, Qt::yellow}, {45, 60, Qt::red}});
    angular->setDecimals(2);
    linear->setRange(0, 60);
    linear->setDecimals(2);
    sliding->setSpan(120);
    sliding->setDecimals(2);
    for (QWidget* w :
         {static_cast<QWidget*>(angular), static_cast<QWidget*>(linear), static_cast<QWidget*>(sliding),
          static_cast<QWidget*>(digital), static_cast<QWidget*>(bar)})
        row->addWidget(w);
    window.resize(1200, 260);
    window.show();
    std::vector<double> ms;
    for (int i = 0; i < 200; ++i) {
        // Swings between 10 and 50, inside the 0 to 60 range; at i = 0 it is 30, which the LED bar
        // shows as 50 percent.
        const double v = 30.0 + 20.0 * std::sin(i * 0.1);
        QElapsedTimer t;
        t.start();
        angular->setValue(v);
        linear->setValue(v);
        sliding->setValue(v);
        digital->setFixed(v, 2);
        bar->setPercent(v / 60.0 * 100.0);
        // grab() paints every widget into a pixmap, which an offscreen window's repaint() skips.
        const QPixmap painted = window.grab();
        Q_UNUSED(painted)
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    // After sorting the 200 times, element 100 serves as the median and the last as the worst.
    std::sort(ms.begin(), ms.end());
    out << QStringLiteral(
               "repaint of four meters (1200 x 260): median %1 ms, worst %2 ms (goal: median < 5 ms)\n")
               .arg(ms[ms.size() / 2], 0, 'f', 2)
               .arg(ms.back(), 0, 'f', 2);
}

} // namespace

// Runs the panel, keypad and repaint benches in that order and always exits 0; a bench that cannot
// open its port only prints a line.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    double seconds = 5.0;
    const QStringList args = app.arguments();
    const int at = args.indexOf(QStringLiteral("--seconds"));
    // The index must be above 0 because argument 0 is the program; a value below 0.5, or one that
    // does not parse and so reads as 0, becomes 0.5 s.
    if (at > 0 && at + 1 < args.size())
        seconds = std::max(0.5, args[at + 1].toDouble());
    QTextStream out(stdout);
    benchPanel(seconds, out);
    benchKeypad(seconds, out);
    benchRepaint(out);
    return 0;
}
