// Reads every active parameter register of a simulated drive (type 21, newest firmware) at
// 9600 baud 8N2 with byte pacing through kx300-sim three ways in one run: on a pty, as a serial
// device server on TCP (raw RTU) and as a Modbus TCP gateway, and prints each network time as a
// ratio to the pty's. Goal: raw TCP within 1.05 of the pty.
//
// usage: bench_network [--sim PATH] [--rounds N]

#include "BenchLink.h"

#include "comm/NetworkPort.h"
#include "comm/SystemSerialPort.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTextStream>

using namespace kx;

namespace {

// Starts kx300-sim with the given serving options and returns where to connect (first line).
QString startSimulator(QProcess& sim, const QString& path, const QStringList& serving)
{
    sim.start(path, QStringList{"--type", "21", "--firmware", "4", "--baud", "9600", "--stop-bits", "2",
                                "--latency-ms", "2"} +
                        serving);
    if (!sim.waitForStarted(5000) || !sim.waitForReadyRead(5000))
        return {};
    return QString::fromLocal8Bit(sim.readLine()).trimmed();
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments().mid(1);
    QString simPath = QCoreApplication::applicationDirPath() + QStringLiteral("/../src/sim/kx300-sim");
    int rounds = 3;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--sim") && i + 1 < args.size())
            simPath = args[++i];
        else if (args[i] == QLatin1String("--rounds") && i + 1 < args.size())
            rounds = qMax(1, args[++i].toInt());
    }
    const std::vector<quint16> registers = bench::parameterRegisters();
    out << "registers: " << registers.size() << ", 9600 baud 8N2, paced, drive latency 2 ms, best of "
        << rounds << " rounds\n\n";

    struct Way
    {
        const char* name;
        QStringList serving;
        double bestMs = 1e18;
        int failures = 0;
    } ways[] = {{"pty", {}},
                {"raw RTU over TCP", {"--tcp", "127.0.0.1:0"}},
                {"Modbus TCP gateway", {"--modbus-tcp", "127.0.0.1:0"}}};
    // Rounds interleave the three ways so that a busy moment of the machine does not favour one.
    for (int round = 0; round < rounds; ++round) {
        for (Way& way : ways) {
            QProcess sim;
            const QString where = startSimulator(sim, simPath, way.serving);
            if (where.isEmpty()) {
                out << "kx300-sim did not start (" << simPath << ")\n";
                return 1;
            }
            bench::Run run;
            if (NetworkPort::isNetworkAddress(where)) {
                NetworkPort port;
                port.setAddress(*NetworkPort::parseAddress(where));
                run = bench::readAll(port, registers, 1);
            } else {
                SystemSerialPort port;
                port.setDeviceOverride(where);
                run = bench::readAll(port, registers, 1);
            }
            way.bestMs = qMin(way.bestMs, run.ms);
            way.failures += run.failures;
            sim.terminate();
            sim.waitForFinished(2000);
        }
    }
    for (const Way& way : ways) {
        out << qSetFieldWidth(22) << Qt::left << way.name << qSetFieldWidth(0)
            << QString::number(way.bestMs, 'f', 1) << " ms  ratio to pty "
            << QString::number(way.bestMs / ways[0].bestMs, 'f', 3) << "  failures " << way.failures << '\n';
    }
    return 0;
}
