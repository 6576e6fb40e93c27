#include "cli/RegisterCommands.h"
#include "cli/TransferCommands.h"

#include "comm/RegisterMap.h"
#include "model/ValueConventions.h"
#include "sim/DriveBus.h"
#include "sim/PtyServer.h"
#include "sim/SimulatedDrive.h"

#include "files/ProjectFileWriter.h"
#include "services/ScriptedPrompt.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace kx;

namespace {

struct Result
{
    int status = 0;
    QString out;
    QString err;
};

using Runner = int (*)(const QStringList&, QTextStream&, QTextStream&);

Result run(Runner command, QStringList arguments, const QString& port)
{
    arguments << QStringLiteral("--port") << port << QStringLiteral("--response-delay") << QStringLiteral("5");
    if (!arguments.contains(QStringLiteral("--baud")))
        arguments << QStringLiteral("--baud") << QStringLiteral("9600");
    Result r;
    QTextStream out(&r.out);
    QTextStream err(&r.err);
    r.status = command(arguments, out, err);
    out.flush();
    err.flush();
    return r;
}

} // namespace

// The drive commands of kxlink-cli against simulated drives behind a pseudo-terminal, through
// the real serial port.
class TestDriveCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void scanNetworkAndDrive();
    void readCompareWriteBackup();
    void linkOptions_data();
    void linkOptions();
    void partialWriteSaysSo();
    void compareStopsWhenTheFileFails();

private:
    DriveBus m_bus;
    PtyServer m_pty{m_bus};
    QTemporaryDir m_dir;
};

void TestDriveCommands::initTestCase()
{
    // Paced at 9600 baud: replies come when a real line could bring them.
    m_bus.setLine({9600, 0, 8, 2});
    m_bus.setLatencyMs(0);
    QVERIFY(m_bus.addStation(1, 21, 4));
    QVERIFY(m_bus.addStation(3, 5, 3));
    if (!m_pty.start())
        QSKIP(qPrintable(QStringLiteral("no pseudo-terminal: ") + m_pty.errorText()));
}

void TestDriveCommands::scanNetworkAndDrive()
{
    Result r = run(runScanCommand, {QStringLiteral("--network"), QStringLiteral("3")}, m_pty.devicePath());
    QCOMPARE(r.status, 0);
    const QStringList nodes = r.out.split(QLatin1Char('\n')).filter(QStringLiteral(" KX300: "));
    QCOMPARE(nodes.size(), 2);
    QVERIFY(nodes[0].startsWith(QLatin1String("001 KX300: 440V")));
    QVERIFY(nodes[1].startsWith(QLatin1String("003 KX300: 220V")));

    r = run(runScanCommand, {QStringLiteral("--station"), QStringLiteral("3")}, m_pty.devicePath());
    QCOMPARE(r.status, 0);
    QVERIFY(r.out.contains(QLatin1String("firmware\t3\t30.16 - 30.18\n")));
    QVERIFY(r.out.contains(QLatin1String("type\t5\t")));

    r = run(runScanCommand, {QStringLiteral("--station"), QStringLiteral("2")}, m_pty.devicePath());
    QCOMPARE(r.status, 1);
    QVERIFY(r.err.contains(QLatin1String("no drive answered at station 2")));
}

void TestDriveCommands::readCompareWriteBackup()
{
    const QString project = m_dir.filePath(QStringLiteral("plant.KX3"));
    Result r = run(runReadCommand, {QStringLiteral("--out"), project}, m_pty.devicePath());
    QCOMPARE(r.status, 0);
    QVERIFY(r.out.contains(QLatin1String("LOG: ")) && r.out.contains(QLatin1String("Read settings from drive, address: 1")));
    QVERIFY(QFileInfo::exists(project));

    // The drive changes after the read: compare names the parameter.
    SimulatedDrive& drive = *m_bus.station(1);
    ProgramMemory reference;
    QVERIFY(reference.changeSelection(4, 21));
    const ParameterRecord& bn01 = *reference.table.findCode(QStringLiteral("Bn-01"));
    quint16 original = 0;
    drive.readRegister(bn01.Register, original);
    QCOMPARE(drive.writeRegister(DriveRegister::Command, CommandWord::ProgramMode), quint8(0));
    QCOMPARE(drive.writeRegister(bn01.Register, quint16(original + 5)), quint8(0));
    r = run(runCompareCommand, {project}, m_pty.devicePath());
    QCOMPARE(r.status, 0);
    QVERIFY2(r.out.contains(QStringLiteral("Bn-01\t%1\t%2\n")
                                .arg(numberText(registerToValue(bn01, original), bn01.Scale),
                                     numberText(registerToValue(bn01, quint16(original + 5)), bn01.Scale))),
             qPrintable(r.out));
    QVERIFY(r.out.contains(QLatin1String("differences\t1\n")));

    // Without --yes the cautious answer writes nothing.
    r = run(runWriteCommand, {project}, m_pty.devicePath());
    QCOMPARE(r.status, 1);
    QVERIFY(r.out.contains(QLatin1String("CONFIRMATION: Overwrite drive settings!\n")));
    quint16 word = 0;
    drive.readRegister(bn01.Register, word);
    QCOMPARE(word, quint16(original + 5));
    r = run(runWriteCommand, {project, QStringLiteral("--yes"), QStringLiteral("--stats")}, m_pty.devicePath());
    // Done, with warnings: Cn-02..Cn-08 are left out while register 258 is not 15.
    QCOMPARE(r.status, 3);
    drive.readRegister(bn01.Register, word);
    QCOMPARE(word, original);
    QVERIFY(r.out.contains(QLatin1String("Write settings to drive, address: 1")));
    QVERIFY2(r.out.contains(QLatin1String("NOTE: Cn-02 ")), qPrintable(r.out));
    QVERIFY(r.out.contains(QLatin1String("not written, the drive's register 258 is not 15")));
    // Verified by default: every written register was read back.
    const QString stats = r.err.split(QLatin1Char('\n')).filter(QStringLiteral("STATS ")).value(0);
    QVERIFY2(stats.startsWith(QLatin1String("STATS exchanges ")), qPrintable(r.err));
    const int exchanges = stats.section(QLatin1Char(' '), 2, 2).chopped(1).toInt();
    r = run(runWriteCommand, {project, QStringLiteral("--yes"), QStringLiteral("--stats"), QStringLiteral("--no-verify")},
            m_pty.devicePath());
    QCOMPARE(r.status, 3);
    const QString unverified = r.err.split(QLatin1Char('\n')).filter(QStringLiteral("STATS ")).value(0);
    QVERIFY2(exchanges > unverified.section(QLatin1Char(' '), 2, 2).chopped(1).toInt() + 100, qPrintable(stats));

    const QString backup = m_dir.filePath(QStringLiteral("node3"));
    r = run(runBackupCommand, {QStringLiteral("--out"), backup, QStringLiteral("--station"), QStringLiteral("3")},
            m_pty.devicePath());
    QCOMPARE(r.status, 0);
    QVERIFY(QFileInfo::exists(backup + QStringLiteral(".KXB")));
    r = run(runBackupCommand, {QStringLiteral("--out"), backup, QStringLiteral("--station"), QStringLiteral("3")},
            m_pty.devicePath());
    QCOMPARE(r.status, 1);
    QVERIFY(r.out.contains(QLatin1String("WARNING: File Already Exists!, Overwrite\n")));
}

void TestDriveCommands::linkOptions_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("echoingLine");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("said"); // in stdout + stderr
    QTest::newRow("matching") << QStringList{} << false << 0 << QStringLiteral("21\n");
    QTest::newRow("echo on both sides") << QStringList{QStringLiteral("--echo")} << true << 0 << QStringLiteral("21\n");
    QTest::newRow("echoing line, echo off")
        << QStringList{} << true << 1 << QStringLiteral("(the line hands back our own requests: it echoes)");
    QTest::newRow("echo on, line does not echo")
        << QStringList{QStringLiteral("--echo")} << false << 1 << QStringLiteral("Not enough data received");
    QTest::newRow("other speed") << QStringList{QStringLiteral("--baud"), QStringLiteral("4800")} << false << 1
                                 << QStringLiteral("likely cause: no reply at all");
    QTest::newRow("other stop bits") << QStringList{QStringLiteral("--stop-bits"), QStringLiteral("1")} << false << 1
                                     << QStringLiteral("likely cause: no reply at all");
    QTest::newRow("odd parity") << QStringList{QStringLiteral("--parity"), QStringLiteral("odd")} << false << -1
                                << QStringLiteral("odd parity");
}

void TestDriveCommands::linkOptions()
{
    QFETCH(QStringList, options);
    QFETCH(bool, echoingLine);
    QFETCH(int, status);
    QFETCH(QString, said);
    m_bus.setEcho(echoingLine);
    const Result r = run(runReadRegisterCommand, QStringList{QStringLiteral("--register"), QStringLiteral("257")} + options,
                         m_pty.devicePath());
    m_bus.setEcho(false);
    const QString all = r.out + r.err;
    if (status >= 0) {
        QCOMPARE(r.status, status);
        QVERIFY2(all.contains(said), qPrintable(all));
        return;
    }
    // Parity: a kernel that takes it on a pty shows it in the client's settings; one that
    // refuses it makes the open fail and say so. Never a port with another parity.
    if (r.status == 0)
        QVERIFY2(m_pty.lastClientLine().contains(QLatin1String("8O")), qPrintable(m_pty.lastClientLine()));
    else
        QVERIFY2(r.status == 1 && all.contains(QStringLiteral("cannot set odd parity")), qPrintable(all));
}

void TestDriveCommands::partialWriteSaysSo()
{
    const QString project = m_dir.filePath(QStringLiteral("partial.KX3"));
    Result r = run(runReadCommand, {QStringLiteral("--out"), project}, m_pty.devicePath());
    QVERIFY(r.status == 0 || r.status == 3);
    // The tenth write and every attempt after it go unanswered.
    // Firmware and type probes (4), status, program mode, status, then the group's status,
    // program mode and register 258 (6); nine writes.
    m_bus.injectFault(BusFault::None, 4 + 6 + 9);
    m_bus.injectFault(BusFault::NoReply, 5);
    r = run(runWriteCommand, {project, QStringLiteral("--yes")}, m_pty.devicePath());
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.contains(QLatin1String("ERROR: the write stopped part-way: 9 parameter(s) were written, the first "
                                          "not written is ")),
             qPrintable(r.err));
    QVERIFY(r.err.contains(QLatin1String("the drive now holds a mix of old and new settings; at station 1: No message "
                                         "received !")));
}

void TestDriveCommands::compareStopsWhenTheFileFails()
{
    const QString project = m_dir.filePath(QStringLiteral("range.KX3"));
    {
        ProgramMemory memory;
        QVERIFY(memory.changeSelection(4, 21));
        ScriptedPrompt prompt;
        QVERIFY(ProjectFileWriter(memory, prompt).WriteProjectFile(project, nullptr));
        QFile file(project);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray text = file.readAll();
        file.close();
        const int at = int(text.indexOf("An-01="));
        text.replace(at, text.indexOf(';', at) - at, QByteArray("An-01=9999.00"));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }
    // Without --yes the "out of range!" question gets Cancel: the file did not load.
    const Result r = run(runCompareCommand, {project}, m_pty.devicePath());
    QCOMPARE(r.status, 1);
    QVERIFY2(r.out.contains(QLatin1String("out of range!")), qPrintable(r.out));
    QVERIFY(!r.out.contains(QLatin1String("differences\t")));
    QVERIFY(r.err.startsWith(QLatin1String("ERROR: the comparison did not run")));
}

QTEST_GUILESS_MAIN(TestDriveCommands)
#include "tst_drive.moc"
