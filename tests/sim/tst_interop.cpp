/*
 * Runs the serial link against real peers on pseudo-terminals: a drive simulator process, the
 * mbpoll command-line tool, the program's own command-line client, and a pymodbus slave joined to
 * the link through a socat pty pair. The simulator prints its device path as the first line of
 * standard output; a Master built from that path puts together settings, scripted prompt, log,
 * parameter table and port the way the program does. Each case opens the link with
 * ApplySerialSettings before its first request and again after any change to the line settings.
 * Child processes end when their holder goes out of scope, so a failed check cannot leave a
 * simulator running.
 */
#include "comm/DriveLink.h"
#include "comm/RegisterMap.h"
#include "comm/SerialSettings.h"
#include "comm/SystemSerialPort.h"
#include "model/ProgramMemory.h"
#include "services/EventLog.h"
#include "services/ScriptedPrompt.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace kx;

namespace {

// A child process that is ended when the test is done with it.
struct Child
{
    QProcess process;
    ~Child()
    {
        // The process is asked to terminate first and killed only if it has not finished after two
        // seconds.
        if (process.state() != QProcess::NotRunning) {
            process.terminate();
            if (!process.waitForFinished(2000))
                process.kill();
            process.waitForFinished(2000);
        }
    }
    // First line of standard output, waiting for it.
    QString firstLine()
    {
        if (!process.waitForStarted(5000))
            return QString();
        // Each wait lasts up to five seconds; a timeout gives an empty string, which the callers'
        // "/dev/" checks then reject.
        while (!process.canReadLine()) {
            if (!process.waitForReadyRead(5000))
                return QString();
        }
        return QString::fromLocal8Bit(process.readLine()).trimmed();
    }
};

// Our link over a real serial device, as the program assembles it.
struct Master
{
    SerialSettings settings;
    ScriptedPrompt prompt;
    EventLog log;
    ProgramMemory memory;
    SystemSerialPort port;
    // Members are built in the order they are declared, so the settings, prompt and log exist
    // before the link takes them.
    DriveLink link{settings, prompt, log};

    Master(const QString& device, bool echo = false)
    {
        settings.baudIndex = 3; // 9600
        settings.parityIndex = 0;
        settings.stopBits = 2;
        settings.dataBits = 8;
        settings.portIndex = 0;
        // The override points the port at the pty path instead of a numbered system port.
        port.setDeviceOverride(device);
        link.setPort(&port);
        link.setParameterTable(&memory.table);
        link.setEchoMode(echo);
    }
    bool open() { return link.ApplySerialSettings(); }
};

QString tool(const char* name)
{
    return QStandardPaths::findExecutable(QLatin1String(name));
}

QStringList mbpollArgs(const QString& device, int station, int reg)
{
    // These line settings match the Master's: 9600 baud, no parity, 8 data bits and 2 stop bits,
    // so both clients speak to the same simulator.
    return {"-m",  "rtu",  "-a", QString::number(station),
            "-b",  "9600", "-P", "none",
            "-d",  "8",    "-s", "2",
            "-t",  "4",    "-0", "-1",
            "-o",  "1",    "-r", QString::number(reg),
            device};
}

} // namespace

class TestInterop : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ourLinkAgainstSimulatorOnPty();
    void echoedLineOnPty();
    void wrongLineSettingsAreNotUnderstood();
    void consoleRaisesAFault();
    void mbpollAgainstSimulator();
    void commandLineAgainstSimulator();
    void ourLinkAgainstPymodbusSlave();
};

void TestInterop::ourLinkAgainstSimulatorOnPty()
{
    Child sim;
    // Stations 1 and 3 answer; station 2 is left out so that the silence case below has a station
    // with no reply.
    sim.process.start(QStringLiteral(KX300_SIM),
                      {"--stations", "1,3", "--type", "21", "--firmware", "2", "--baud", "9600"});
    const QString device = sim.firstLine();
    QVERIFY2(device.startsWith(QLatin1String("/dev/")), qPrintable(device));

    Master m(device);
    QVERIFY(m.open());
    QVERIFY(m.link.Online());
    quint16 value = 0;
    QVERIFY(m.link.ReadRegister(3, DriveRegister::DriveType, value));
    QCOMPARE(value, quint16(21));
    // Firmware generation 2: the first probe answers, the second does not.
    QVERIFY(m.link.ReadRegisterQuiet(1, DriveRegister::FirmwareProbe1, value));
    QVERIFY(!m.link.ReadRegisterQuick(1, DriveRegister::FirmwareProbe2, value));

    const quint16 an01 = m.memory.table.findCode(QStringLiteral("An-01"))->Register;
    QVERIFY(m.link.WriteRegister(1, an01, 4500));
    QVERIFY(m.link.ReadRegister(1, an01, value));
    QCOMPARE(value, quint16(4500));
    // 60000 is outside An-01's range; the error prompt that follows takes the queued Abort, and
    // exactly one such text is shown.
    m.prompt.queueAnswer(PromptAnswer::Abort);
    QVERIFY(!m.link.WriteRegister(1, an01, 60000));
    QCOMPARE(m.prompt.texts().size(), 1);
    QVERIFY(m.prompt.texts().first().startsWith(QStringLiteral("An-01 ")));
    QVERIFY(m.prompt.texts().first().endsWith(QStringLiteral(" Write-in Upper/lower Limit Error")));

    // Station 2 is not simulated, so nothing answers and the link's failure text records the
    // silence.
    QVERIFY(!m.link.ReadRegisterQuick(2, DriveRegister::Status, value));
    QCOMPARE(m.link.lastFailureText(), QStringLiteral("No message received!"));
    m.link.GoOffline();
}

void TestInterop::echoedLineOnPty()
{
    Child sim;
    sim.process.start(QStringLiteral(KX300_SIM), {"--baud", "9600", "--echo", "--type", "3"});
    const QString device = sim.firstLine();
    QVERIFY(device.startsWith(QLatin1String("/dev/")));
    // The simulator echoes each frame back, and the Master is set to expect that echo before
    // reading the reply.
    Master m(device, true);
    QVERIFY(m.open());
    quint16 value = 0;
    QVERIFY(m.link.ReadRegister(1, DriveRegister::DriveType, value));
    QCOMPARE(value, quint16(3));
    QVERIFY(m.link.WriteRegister(1, DriveRegister::Reference, 15000));
    QVERIFY(m.link.ReadRegister(1, DriveRegister::MonitorFirst, value));
    QCOMPARE(value, quint16(15000));

    // The converter handshake on a line without CTS: each wait runs out, the frame still goes.
    m.settings.converter = true;
    QVERIFY(m.link.ReadRegister(1, DriveRegister::DriveType, value));
    QCOMPARE(value, quint16(3));
}

void TestInterop::wrongLineSettingsAreNotUnderstood()
{
    Child sim;
    sim.process.start(QStringLiteral(KX300_SIM), {"--baud", "2400"});
    const QString device = sim.firstLine();
    QVERIFY(device.startsWith(QLatin1String("/dev/")));
    // The simulator runs at 2400 baud while the Master runs at 9600, so the probe cannot be
    // understood.
    Master m(device); // 9600 baud
    QVERIFY(m.open());
    quint16 value = 0;
    QVERIFY(!m.link.ReadRegisterQuick(1, DriveRegister::PresenceProbe, value));
    // The simulator reports on standard error that it has received frames it cannot decode.
    QVERIFY(QTest::qWaitFor(
        [&] { return sim.process.readAllStandardError().contains("they hear only noise"); }, 5000));
    m.settings.baudIndex = 1; // 2400, as the drive
    // The new baud rate takes effect only once the link is opened again.
    QVERIFY(m.open());
    QVERIFY(m.link.ReadRegisterQuick(1, DriveRegister::PresenceProbe, value));
}

void TestInterop::consoleRaisesAFault()
{
    Child sim;
    sim.process.start(QStringLiteral(KX300_SIM), {"--baud", "9600", "--stations", "4"});
    const QString device = sim.firstLine();
    QVERIFY(device.startsWith(QLatin1String("/dev/")));
    // A command on the simulator's standard input sets a fault on station 4; waiting for its "ok"
    // makes sure the fault is in place before the link reads it.
    sim.process.write("fault 4 0x0010\n");
    QVERIFY(QTest::qWaitFor([&] { return sim.process.readAllStandardError().contains("ok"); }, 5000));
    Master m(device);
    QVERIFY(m.open());
    quint16 value = 0;
    QVERIFY(m.link.ReadRegister(4, DriveRegister::Fault1, value));
    QCOMPARE(value, quint16(0x0010));
    QVERIFY(m.link.ReadRegister(4, DriveRegister::Status, value));
    // The raised fault also shows in the status register's fault bit.
    QVERIFY(value & StatusBit::Fault);
}

void TestInterop::mbpollAgainstSimulator()
{
    const QString mbpoll = tool("mbpoll");
    if (mbpoll.isEmpty())
        QSKIP("mbpoll is not installed (./kx deps installs it)");
    Child sim;
    sim.process.start(QStringLiteral(KX300_SIM), {"--stations", "1,3", "--type", "21", "--baud", "9600"});
    const QString device = sim.firstLine();
    QVERIFY(device.startsWith(QLatin1String("/dev/")));

    // A crashed mbpoll gives -1, so it can never pass as exit code 0.
    auto run = [&](const QStringList& args, QString& output) {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(mbpoll, args);
        p.waitForFinished(10000);
        output = QString::fromLocal8Bit(p.readAll());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    };
    QString output;
    QCOMPARE(run(mbpollArgs(device, 3, DriveRegister::DriveType), output), 0);
    // mbpoll prints the register number in brackets: 257 here, with the value 21 that was set by
    // --type.
    QVERIFY2(output.contains(QStringLiteral("[257]: \t21")), qPrintable(output));

    const quint16 an02 = ProgramMemory().table.findCode(QStringLiteral("An-02"))->Register;
    QCOMPARE(run(mbpollArgs(device, 1, an02) << QStringLiteral("777"), output), 0);
    QVERIFY2(output.contains(QStringLiteral("Written 1 references")), qPrintable(output));
    // A refused write comes back as a standard exception that mbpoll understands.
    QVERIFY(run(mbpollArgs(device, 1, an02) << QStringLiteral("65000"), output) != 0);
    QVERIFY2(output.contains(QStringLiteral("Illegal data value")), qPrintable(output));
    QVERIFY(run(mbpollArgs(device, 1, 3000), output) != 0);
    QVERIFY2(output.contains(QStringLiteral("Illegal data address")), qPrintable(output));

    // What mbpoll wrote, our link reads back.
    Master m(device);
    QVERIFY(m.open());
    quint16 value = 0;
    QVERIFY(m.link.ReadRegister(1, an02, value));
    QCOMPARE(value, quint16(777));
}

void TestInterop::commandLineAgainstSimulator()
{
    Child sim;
    sim.process.start(QStringLiteral(KX300_SIM), {"--stations", "2", "--type", "23"});
    const QString device = sim.firstLine();
    QVERIFY(device.startsWith(QLatin1String("/dev/")));

    auto cli = [&](const QStringList& args, QString& out, QString& err) {
        QProcess p;
        p.start(QStringLiteral(KXLINK_CLI), args);
        p.waitForFinished(20000);
        out = QString::fromLocal8Bit(p.readAllStandardOutput());
        err = QString::fromLocal8Bit(p.readAllStandardError());
        // The exit codes seen below are 0 for success, 1 when the link fails and 2 for a bad
        // option such as parity "mark".
        return p.exitCode();
    };
    QString out, err;
    // Built-in defaults: 2400 baud, no parity, 8 data bits, 2 stop bits.
    QCOMPARE(cli({"read-register", "--port", device, "--station", "2", "--register", "257"}, out, err), 0);
    QCOMPARE(out, QStringLiteral("23\n"));
    // The register may be given in hex: 0x400 is 1024, and reading 1024 returns the 1200 written
    // here.
    QCOMPARE(
        cli({"write-register", "--port", device, "--station", "2", "--register", "0x400", "--value", "1200"},
            out, err),
        0);
    QCOMPARE(cli({"read-register", "--port", device, "--station", "2", "--register", "1024"}, out, err), 0);
    QCOMPARE(out, QStringLiteral("1200\n"));
    // Station 5 does not exist, so there is no reply at all and the error adds a hint about
    // wiring, address and baud rate.
    QCOMPARE(cli({"read-register", "--port", device, "--station", "5", "--register", "32"}, out, err), 1);
    QCOMPARE(err, QStringLiteral(
                      "ERROR: reading register 32 at station 5: No message received!\n"
                      "  likely cause: no reply at all: check the wiring, the station address (Sn-36) and "
                      "the baud rate (Sn-37)\n"));
    QCOMPARE(cli({"write-register", "--port", device, "--station", "2", "--register", "32", "--value", "1"},
                 out, err),
             1);
    // The drive answered and said why: no line causes to guess at.
    QCOMPARE(err,
             QStringLiteral(
                 "ERROR: writing register 32 at station 2: ?? Write-in Error reported by the KX300 !\n"));
    QCOMPARE(cli({"read-register", "--port", "/dev/kx-no-such-port", "--register", "32"}, out, err), 1);
    QVERIFY2(err.startsWith(QStringLiteral("ERROR: Unable to open the selected Communication port!")),
             qPrintable(err));
    // "mark" parity is rejected before any port is opened.
    QCOMPARE(cli({"read-register", "--port", device, "--parity", "mark", "--register", "32"}, out, err), 2);
}

void TestInterop::ourLinkAgainstPymodbusSlave()
{
    const QString socat = tool("socat");
    if (socat.isEmpty())
        QSKIP("socat is not installed (./kx deps installs it)");
    QProcess probe;
    probe.start(QStringLiteral("/usr/bin/python3"), {"-c", "import pymodbus.server"});
    probe.waitForFinished(20000);
    if (probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
        QSKIP("python3-pymodbus is not usable (./kx deps installs it)");

    QTemporaryDir dir;
    const QString ours = dir.filePath(QStringLiteral("master"));
    const QString theirs = dir.filePath(QStringLiteral("slave"));
    Child pair;
    // socat links each pty end to a fixed path in the temporary folder; the test waits until both
    // links exist.
    pair.process.start(socat, {"pty,raw,echo=0,link=" + ours, "pty,raw,echo=0,link=" + theirs});
    QVERIFY(QTest::qWaitFor([&] { return QFile::exists(ours) && QFile::exists(theirs); }, 5000));

    Child slave;
    slave.process.start(QStringLiteral("/usr/bin/python3"),
                        {QStringLiteral(RTU_SLAVE_PY), theirs, "9600", "7"});
    // The slave script serves station 7 at 9600 baud on its end and prints "ready" once it has
    // started.
    QCOMPARE(slave.firstLine(), QStringLiteral("ready"));

    Master m(ours);
    QVERIFY(m.open());
    quint16 value = 0;
    // The slave opens its end a moment after saying ready.
    QVERIFY(QTest::qWaitFor([&] { return m.link.ReadRegisterQuiet(7, 100, value); }, 10000));
    // 4321 at register 100 is the value preset by the slave script.
    QCOMPARE(value, quint16(4321));
    QVERIFY(m.link.WriteRegister(7, 101, 0xBEEF));
    QVERIFY(m.link.ReadRegister(7, 101, value));
    QCOMPARE(value, quint16(0xBEEF));
    // Its exception reply (illegal address) reads as the drive's register error.
    m.prompt.queueAnswer(PromptAnswer::Abort);
    // Register 5000 is outside what the slave serves; its exception reply raises the prompt, which
    // takes the queued Abort.
    QVERIFY(!m.link.WriteRegister(7, 5000, 1));
    QCOMPARE(m.prompt.texts(), QStringList{QStringLiteral("?? Register No. Error Reported by the KX300 !")});
    // Another station's frames are not for it.
    QVERIFY(!m.link.ReadRegisterQuick(8, 100, value));
}

QTEST_GUILESS_MAIN(TestInterop)
#include "tst_interop.moc"
