// Reads every active parameter register of a simulated drive (type 21, newest firmware) at
// 9600 baud 8N2 with byte pacing, once through our link and once with mbpoll, and compares
// the time with what the wire needs.
//
// usage: bench_read_registers [--sim PATH] [--transmission-delay MS] [--in-process]

#include "BenchLink.h"

#include "comm/DriveLink.h"
#include "comm/SerialSettings.h"
#include "comm/SystemSerialPort.h"
#include "model/ProgramMemory.h"
#include "services/EventLog.h"
#include "services/ScriptedPrompt.h"
#include "sim/DriveBus.h"
#include "sim/SimulatedPort.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>

#include <vector>

using namespace kx;

namespace {

// One drive latency shared by the in-process bus, kx300-sim's --latency-ms and the wire-time
// bound, so all three agree.
constexpr int kLatencyMs = 2;

// Request and reply characters, two 3.5-character gaps and the drive's latency.
double boundMs(int transactions)
{
    DriveBus reference;
    reference.setLine({9600, 0, 8, 2});
    reference.setLatencyMs(kLatencyMs);
    // A reference bus with no stations, used only for its arithmetic. 8 and 7 match a Modbus RTU
    // read of one holding register: an 8-byte request and a 7-byte reply. The per-transaction time
    // is multiplied by the count.
    return transactions * reference.wireTimeUs(8, 7) / 1000.0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QStringList args = app.arguments().mid(1);
    QString simPath = QCoreApplication::applicationDirPath() + QStringLiteral("/../src/sim/kx300-sim");
    int transmissionDelay = 1;
    // Unknown arguments are skipped, and an option given last without a value is ignored.
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--sim") && i + 1 < args.size())
            simPath = args[++i];
        else if (args[i] == QLatin1String("--transmission-delay") && i + 1 < args.size())
            transmissionDelay = args[++i].toInt();
    }

    const std::vector<quint16> registers = bench::parameterRegisters();
    const int n = int(registers.size());
    const double bound = boundMs(n);
    out << "registers: " << n << ", 9600 baud 8N2, paced, drive latency " << kLatencyMs
        << " ms, transmission delay " << transmissionDelay << " ms\n";
    // The simulator, like a drive, needs only the gap that ends the request; the master may
    // send its next request as soon as the reply is in.
    DriveBus line;
    line.setLine({9600, 0, 8, 2});
    // Takes one 3.5-character gap (seven character times, halved) off each transaction. If a
    // character takes about 1146 µs (11 bits at 9600 baud), that is about 4.0 ms less per
    // register.
    const double oneGap = bound - n * (line.charTimeUs() * 7 + 1) / 2 / 1000.0;
    out << "wire-time bound: " << QString::number(bound, 'f', 1) << " ms ("
        << QString::number(bound / n, 'f', 2) << " ms per register; " << QString::number(oneGap / n, 'f', 2)
        << " ms without the gap after the reply)\n\n";
    // Each run is shown as a ratio to both bounds; flushing lets each line appear before the next,
    // slower run starts.
    auto report = [&](const char* what, const bench::Run& r) {
        out << qSetFieldWidth(34) << Qt::left << what << qSetFieldWidth(0) << QString::number(r.ms, 'f', 1)
            << " ms  ratio " << QString::number(r.ms / bound, 'f', 3)
            << " (one gap: " << QString::number(r.ms / oneGap, 'f', 3) << ")  failures " << r.failures
            << '\n';
        out.flush();
    };

    {
        // Scoped so the in-process bus and port are gone before the external simulator's run.
        DriveBus bus;
        bus.addStation(1, 21, 4);
        bus.setLatencyMs(kLatencyMs);
        SimulatedPort port(bus, 1);
        report("our link, in-process simulator", bench::readAll(port, registers, transmissionDelay));
    }

    QProcess sim;
    sim.start(simPath, {"--type", "21", "--firmware", "4", "--baud", "9600", "--stop-bits", "2",
                        "--latency-ms", QString::number(kLatencyMs)});
    // The simulator's first output line is the device to open; no output within 5 s ends the bench
    // with exit code 1.
    if (!sim.waitForStarted(5000) || !sim.waitForReadyRead(5000)) {
        out << "kx300-sim did not start (" << simPath << ")\n";
        return 1;
    }
    const QString device = QString::fromLocal8Bit(sim.readLine()).trimmed();
    {
        SystemSerialPort port;
        port.setDeviceOverride(device);
        report("our link, kx300-sim on a pty", bench::readAll(port, registers, transmissionDelay));
    }

    // Without mbpoll the comparison is skipped and the bench still exits 0.
    const QString mbpoll = QStandardPaths::findExecutable(QStringLiteral("mbpoll"));
    if (mbpoll.isEmpty()) {
        out << "mbpoll not installed\n";
    } else {
        bench::Run run;
        QElapsedTimer t;
        t.start();
        // One process per register, so the time includes each process start and port open. The
        // options give the same line as our link: RTU, station 1, 9600 baud, no parity, 8 data
        // bits, 2 stop bits, holding registers with zero-based addresses, one quiet poll. A
        // nonzero exit code counts as a failure.
        for (quint16 reg : registers) {
            QProcess p;
            p.start(mbpoll, {"-m",
                             "rtu",
                             "-a",
                             "1",
                             "-b",
                             "9600",
                             "-P",
                             "none",
                             "-d",
                             "8",
                             "-s",
                             "2",
                             "-t",
                             "4",
                             "-0",
                             "-1",
                             "-q",
                             "-r",
                             QString::number(reg),
                             device});
            p.waitForFinished(10000);
            if (p.exitCode() != 0)
                ++run.failures;
        }
        run.ms = t.nsecsElapsed() / 1e6;
        report("mbpoll, one process per register", run);
    }
    // Stops the simulator and allows it 2 s to exit.
    sim.terminate();
    sim.waitForFinished(2000);
    return 0;
}
