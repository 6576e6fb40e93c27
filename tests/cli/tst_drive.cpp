#include "CliRun.h"
#include "DiskFaults.h"
#include "cli/ProjectCommand.h"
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

using Result = CliResult;
using Runner = CliCommand;

Result run(Runner command, const QStringList& arguments, const QString& port)
{
    return runOnLine(command, arguments, port);
}

// Puts another value into a parameter line of a project file, as a user's editor would.
bool setValueInFile(const QString& path, const QByteArray& code, const QByteArray& value)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray text = file.readAll();
    file.close();
    const qsizetype at = text.indexOf(code);
    if (at < 0)
        return false;
    text.replace(at + code.size(), text.indexOf(';', at) - at - code.size(), value);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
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
    void leftOutRowsWarnOnlyWhenTheyDiffer();
    void fileErrorsNameTheFileBeforeReading_data();
    void fileErrorsNameTheFileBeforeReading();
    void fullDiskSaysTheWriteFailed_data();
    void fullDiskSaysTheWriteFailed();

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
    // stdout carries only what a script parses; the log lines are on stderr.
    QCOMPARE(r.out, QStringLiteral("wrote\t%1\n").arg(project));
    QVERIFY(r.err.contains(QLatin1String("LOG: ")) &&
            r.err.contains(QLatin1String("Read settings from drive, address: 1")));
    QVERIFY(QFileInfo::exists(project));

    // The same file written straight back: an unchanged round trip is done, without warnings, although
    // Cn-02..Cn-08 are left out while the drive's Sn-02 is not 15 (the drive already holds them).
    r = run(runWriteCommand, {project, QStringLiteral("--yes")}, m_pty.devicePath());
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QVERIFY(!r.err.contains(QLatin1String("NOTE:")));
    QVERIFY(r.out.isEmpty());

    // The drive changes after the read: compare names the parameter, with its own exit status.
    SimulatedDrive& drive = *m_bus.station(1);
    ProgramMemory reference;
    QVERIFY(reference.changeSelection(4, 21));
    const ParameterRecord& bn01 = *reference.table.findCode(QStringLiteral("Bn-01"));
    quint16 original = 0;
    drive.readRegister(bn01.Register, original);
    QCOMPARE(drive.writeRegister(DriveRegister::Command, CommandWord::ProgramMode), quint8(0));
    QCOMPARE(drive.writeRegister(bn01.Register, quint16(original + 5)), quint8(0));
    r = run(runCompareCommand, {project}, m_pty.devicePath());
    QCOMPARE(r.status, 4);
    QCOMPARE(r.out, QStringLiteral("Bn-01\t%1\t%2\ndifferences\t1\n")
                        .arg(numberText(registerToValue(bn01, original), bn01.Scale),
                             numberText(registerToValue(bn01, quint16(original + 5)), bn01.Scale)));

    // Without --yes the cautious answer writes nothing.
    r = run(runWriteCommand, {project}, m_pty.devicePath());
    QCOMPARE(r.status, 1);
    QVERIFY(r.err.contains(QLatin1String("CONFIRMATION: Overwrite drive settings!\n")));
    quint16 word = 0;
    drive.readRegister(bn01.Register, word);
    QCOMPARE(word, quint16(original + 5));
    r = run(runWriteCommand, {project, QStringLiteral("--yes"), QStringLiteral("--stats")},
            m_pty.devicePath());
    QCOMPARE(r.status, 0);
    drive.readRegister(bn01.Register, word);
    QCOMPARE(word, original);
    QVERIFY(r.err.contains(QLatin1String("Write settings to drive, address: 1")));
    // Verified by default: every written register was read back.
    const QString stats = r.err.split(QLatin1Char('\n')).filter(QStringLiteral("STATS ")).value(0);
    QVERIFY2(stats.startsWith(QLatin1String("STATS exchanges ")), qPrintable(r.err));
    const int exchanges = stats.section(QLatin1Char(' '), 2, 2).chopped(1).toInt();
    r = run(runWriteCommand,
            {project, QStringLiteral("--yes"), QStringLiteral("--stats"), QStringLiteral("--no-verify")},
            m_pty.devicePath());
    QCOMPARE(r.status, 0);
    const QString unverified = r.err.split(QLatin1Char('\n')).filter(QStringLiteral("STATS ")).value(0);
    QVERIFY2(exchanges > unverified.section(QLatin1Char(' '), 2, 2).chopped(1).toInt() + 100,
             qPrintable(stats));

    // The name given is the name written, whatever its extension; an existing file is refused
    // before the drive is read, unless --yes.
    const QString backup = m_dir.filePath(QStringLiteral("st3.KX3"));
    r = run(runBackupCommand,
            {QStringLiteral("--out"), backup, QStringLiteral("--station"), QStringLiteral("3")},
            m_pty.devicePath());
    QCOMPARE(r.status, 0);
    QCOMPARE(r.out, QStringLiteral("wrote\t%1\n").arg(backup));
    QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("st3*")}, QDir::Files),
             QStringList{QStringLiteral("st3.KX3")});
    const int frames = m_bus.stats().frames;
    r = run(runBackupCommand,
            {QStringLiteral("--out"), backup, QStringLiteral("--station"), QStringLiteral("3")},
            m_pty.devicePath());
    QCOMPARE(r.status, 1);
    QCOMPARE(r.err, QStringLiteral("ERROR: %1: the file exists; --yes replaces it\n").arg(backup));
    QCOMPARE(m_bus.stats().frames, frames);
    r = run(runBackupCommand,
            {QStringLiteral("--out"), backup, QStringLiteral("--station"), QStringLiteral("3"),
             QStringLiteral("--yes")},
            m_pty.devicePath());
    QCOMPARE(r.status, 0);
}

// A V/F row the rules leave out is a warning only when the file's value is not what the drive
// holds; the note names the parameter the rule looked at, not its register.
void TestDriveCommands::leftOutRowsWarnOnlyWhenTheyDiffer()
{
    const QString project = m_dir.filePath(QStringLiteral("vf.KX3"));
    Result r = run(runReadCommand, {QStringLiteral("--out"), project}, m_pty.devicePath());
    QCOMPARE(r.status, 0);
    QVERIFY(setValueInFile(project, "Cn-03=", "1.0"));

    r = run(runWriteCommand, {project, QStringLiteral("--yes")}, m_pty.devicePath());
    QCOMPARE(r.status, 3);
    const QStringList notes = r.err.split(QLatin1Char('\n')).filter(QStringLiteral("NOTE: "));
    QCOMPARE(notes.size(), 1);
    QVERIFY2(notes.first().startsWith(QLatin1String("NOTE: Cn-03 ")), qPrintable(notes.first()));
    QVERIFY2(notes.first().endsWith(QLatin1String(": not written, the drive's Sn-02 is not 15")),
             qPrintable(notes.first()));
}

// Before any drive is read, the command makes sure the file it will write can be written, and every
// file error names the file and the cause, once.
void TestDriveCommands::fileErrorsNameTheFileBeforeReading_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("said"); // the whole of stderr; PATH stands for the path
    QTest::newRow("read into a missing folder") << "read"
                                                << "/nonexistent-kx/plant.KX3"
                                                << "ERROR: PATH: the folder /nonexistent-kx does not exist\n";
    QTest::newRow("backup onto a folder") << "backup"
                                          << "DIR"
                                          << "ERROR: PATH: is a folder, not a file\n";
    QTest::newRow("write of a missing file") << "write"
                                             << "DIR/missing.KX3"
                                             << "WARNING: FILE ERROR!\\rPATH: No such file or directory\n";
}

void TestDriveCommands::fileErrorsNameTheFileBeforeReading()
{
    QFETCH(QString, command);
    QFETCH(QString, path);
    QFETCH(QString, said);
    path.replace(QStringLiteral("DIR"), m_dir.path());
    const int frames = m_bus.stats().frames;
    const Result r = command == QLatin1String("write")
                         ? run(runWriteCommand, {path, QStringLiteral("--yes")}, m_pty.devicePath())
                         : run(command == QLatin1String("read") ? runReadCommand : runBackupCommand,
                               {QStringLiteral("--out"), path}, m_pty.devicePath());
    QCOMPARE(r.status, 1);
    QCOMPARE(r.err, said.replace(QStringLiteral("PATH"), path));
    QVERIFY(r.out.isEmpty());
    QCOMPARE(m_bus.stats().frames, frames); // not one exchange with the drive
}

void TestDriveCommands::linkOptions_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("echoingLine");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("said"); // in stdout + stderr
    QTest::newRow("matching") << QStringList{} << false << 0 << QStringLiteral("21\n");
    QTest::newRow("echo on both sides")
        << QStringList{QStringLiteral("--echo")} << true << 0 << QStringLiteral("21\n");
    QTest::newRow("echoing line, echo off")
        << QStringList{} << true << 1 << QStringLiteral("(the line hands back our own requests: it echoes)");
    QTest::newRow("echo on, line does not echo")
        << QStringList{QStringLiteral("--echo")} << false << 1 << QStringLiteral("Not enough data received");
    QTest::newRow("other speed") << QStringList{QStringLiteral("--baud"), QStringLiteral("4800")} << false
                                 << 1 << QStringLiteral("likely cause: no reply at all");
    QTest::newRow("other stop bits") << QStringList{QStringLiteral("--stop-bits"), QStringLiteral("1")}
                                     << false << 1 << QStringLiteral("likely cause: no reply at all");
    QTest::newRow("odd parity") << QStringList{QStringLiteral("--parity"), QStringLiteral("odd")} << false
                                << -1 << QStringLiteral("odd parity");
}

void TestDriveCommands::linkOptions()
{
    QFETCH(QStringList, options);
    QFETCH(bool, echoingLine);
    QFETCH(int, status);
    QFETCH(QString, said);
    m_bus.setEcho(echoingLine);
    const Result r =
        run(runReadRegisterCommand,
            QStringList{QStringLiteral("--register"), QStringLiteral("257")} + options, m_pty.devicePath());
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
    // The tenth parameter write and everything after it go unanswered, however many exchanges
    // the link makes before.
    int parameterWrites = 0;
    m_bus.setFaultChooser([&](const QByteArray& request) {
        const bool parameterWrite =
            quint8(request.at(1)) == 0x06 && (quint8(request.at(2)) << 8 | quint8(request.at(3))) >= 0x100;
        parameterWrites += parameterWrite;
        return parameterWrites > 9 ? BusFault::NoReply : BusFault::None;
    });
    r = run(runWriteCommand, {project, QStringLiteral("--yes")}, m_pty.devicePath());
    m_bus.setFaultChooser({});
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.contains(
                 QLatin1String("ERROR: the write stopped part-way: 9 parameter(s) were written, the first "
                               "not written is ")),
             qPrintable(r.err));
    QVERIFY(r.err.contains(
        QLatin1String("the drive now holds a mix of old and new settings; at station 1: No message "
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
        QVERIFY(setValueInFile(project, "An-01=", "9999.00"));
    }
    // Without --yes the "out of range!" question gets Cancel: the file did not load.
    const Result r = run(runCompareCommand, {project}, m_pty.devicePath());
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.contains(QLatin1String("out of range!")), qPrintable(r.err));
    QVERIFY(r.out.isEmpty());
    QVERIFY2(!r.err.contains(QLatin1String("ERROR:")), qPrintable(r.err)); // the file's message is the reason
}

// A full disk: the drive was read and the file could not be written, and every command says so
// with the Part's "FILE ERROR!", the file and the cause.
void TestDriveCommands::fullDiskSaysTheWriteFailed_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("said");   // a line of stderr; PATH stands for the file
    QTest::addColumn<QString>("result"); // the fleet table's row for the station, when there is one
    const QString fileError = QStringLiteral("WARNING: FILE ERROR!\\rPATH: No space left on device");
    QTest::newRow("project write") << "project write" << fileError << QString();
    QTest::newRow("read") << "read" << fileError << QString();
    QTest::newRow("backup") << "backup" << fileError << QString();
    QTest::newRow("network backup")
        << "backup --network" << fileError
        << "001\tPORT\t4001\t4\t190\tfailed: read, not written (No space left on device)";
}

void TestDriveCommands::fullDiskSaysTheWriteFailed()
{
    QFETCH(QString, command);
    QFETCH(QString, said);
    QFETCH(QString, result);
    test::SmallDisk disk;
    if (!disk.mounted())
        QSKIP(disk.reason().constData());
    disk.fill();
    QString path = disk.path(QStringLiteral("plant.KX3"));
    Result r;
    if (command == QLatin1String("project write")) {
        QTextStream out(&r.out);
        QTextStream err(&r.err);
        r.status = runProjectCommand({QStringLiteral("write"), path}, out, err);
        out.flush();
        err.flush();
    } else if (command == QLatin1String("backup --network")) {
        path = disk.path(QStringLiteral("station-001-4001.KXB"));
        r = run(
            runBackupCommand,
            {QStringLiteral("--network"), QStringLiteral("1"), QStringLiteral("--out-dir"), disk.folder()},
            m_pty.devicePath());
    } else {
        r = run(command == QLatin1String("read") ? runReadCommand : runBackupCommand,
                {QStringLiteral("--out"), path}, m_pty.devicePath());
    }
    QCOMPARE(r.status, 1);
    const QStringList lines = r.err.split(QLatin1Char('\n'));
    QVERIFY2(lines.contains(said.replace(QStringLiteral("PATH"), path)), qPrintable(r.err));
    QVERIFY2(lines.filter(QRegularExpression(QStringLiteral("^ERROR: "))).isEmpty(),
             qPrintable(r.err)); // told once
    if (!result.isEmpty())
        QVERIFY2(r.out.split(QLatin1Char('\n'))
                     .contains(result.replace(QStringLiteral("PORT"), m_pty.devicePath())),
                 qPrintable(r.out));
    QCOMPARE(test::strayFiles(disk.folder(), {QStringLiteral("filler")}), QStringList());
}

QTEST_GUILESS_MAIN(TestDriveCommands)
#include "tst_drive.moc"
