#include "cli/CliRun.h"
#include "cli/TransferCommands.h"

#include "comm/RegisterMap.h"
#include "model/ProgramMemory.h"
#include "sim/DriveBus.h"
#include "sim/PtyServer.h"
#include "sim/SimulatedDrive.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

using namespace kx;

// write --dry-run and the terminal's confirmation, against a simulated drive behind a pty; the
// drive's registers are judged on the simulator itself.
class TestWritePreview : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void dryRunListsExactlyWhatTheWriteChanges();
    void terminalAsksAfterTheList_data();
    void terminalAsksAfterTheList();

private:
    QMap<QString, quint16> driveWords();
    void putWord(const char* code, quint16 value);
    DriveBus m_bus;
    PtyServer m_pty{m_bus};
    ProgramMemory m_reference;
    QTemporaryDir m_dir;
    QString m_file;
};

void TestWritePreview::initTestCase()
{
    m_bus.setLine({9600, 0, 8, 2});
    m_bus.setLatencyMs(0);
    QVERIFY(m_bus.addStation(1, 21, 4));
    QVERIFY(m_reference.changeSelection(4, 21));
    if (!m_pty.start())
        QSKIP(qPrintable(QStringLiteral("no pseudo-terminal: ") + m_pty.errorText()));
    m_file = m_dir.filePath(QStringLiteral("drive.KX3"));
    const CliResult r = runOnLine(runReadCommand, {QStringLiteral("--out"), m_file}, m_pty.devicePath());
    QVERIFY2(r.status == 0, qPrintable(r.err));
}

// Every parameter register of the drive, by code.
QMap<QString, quint16> TestWritePreview::driveWords()
{
    QMap<QString, quint16> words;
    for (int i = 0; i < m_reference.table.count(); ++i) {
        const ParameterRecord& r = m_reference.table.at(i);
        quint16 w = 0;
        if (m_reference.isActive(r) && m_bus.station(1)->readRegister(r.Register, w) == 0)
            words.insert(m_reference.table.ParameterCode(r.ListNo), w);
    }
    return words;
}

void TestWritePreview::putWord(const char* code, quint16 value)
{
    SimulatedDrive& drive = *m_bus.station(1);
    QCOMPARE(drive.writeRegister(DriveRegister::Command, CommandWord::ProgramMode), quint8(0));
    QCOMPARE(drive.writeRegister(m_reference.table.findCode(QLatin1String(code))->Register, value),
             quint8(0));
}

void TestWritePreview::dryRunListsExactlyWhatTheWriteChanges()
{
    // Changed on the drive since the file was read: two ordinary parameters and a V/F row, which a
    // write leaves out while the file's Sn-02 is not 15.
    const quint16 fileCn03 = driveWords().value(QStringLiteral("Cn-03"));
    putWord("Bn-01", 250);
    putWord("Sn-04", 2);
    putWord("Cn-03", 4000);
    const QMap<QString, quint16> before = driveWords();
    CliResult r = runOnLine(runWriteCommand, {m_file, QStringLiteral("--dry-run")}, m_pty.devicePath());
    QCOMPARE(r.status, 4);
    QCOMPARE(r.out, QStringLiteral(
                        "Bn-01\t25.0\t10.0\nSn-04\t02-RS-485 Communication\t00-Operator\ndifferences\t2\n"));
    QCOMPARE(driveWords(), before);

    r = runOnLine(runWriteCommand, {m_file, QStringLiteral("--yes")}, m_pty.devicePath());
    QVERIFY2(r.status == 0 || r.status == 3, qPrintable(r.err));
    const QMap<QString, quint16> after = driveWords();
    QStringList changed;
    for (auto it = after.begin(); it != after.end(); ++it)
        if (before.value(it.key()) != it.value())
            changed << it.key();
    QCOMPARE(changed, (QStringList{QStringLiteral("Bn-01"), QStringLiteral("Sn-04")}));

    r = runOnLine(runWriteCommand, {m_file, QStringLiteral("--dry-run")}, m_pty.devicePath());
    QCOMPARE(r.status, 0);
    QCOMPARE(r.out, QStringLiteral("differences\t0\n"));
    putWord("Cn-03", fileCn03);
}

void TestWritePreview::terminalAsksAfterTheList_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("written");
    QTest::newRow("no") << QByteArray("n\n") << 1 << false;
    QTest::newRow("just Enter") << QByteArray("\n") << 1 << false;
    QTest::newRow("yes") << QByteArray("y\n") << 0 << true;
}

// The command as a person runs it: stdin and stderr on a terminal, no --yes.
void TestWritePreview::terminalAsksAfterTheList()
{
    QFETCH(QByteArray, answer);
    QFETCH(int, status);
    QFETCH(bool, written);
    putWord("Bn-02", 330);
    int master = -1;
    int slave = -1;
    QVERIFY(openpty(&master, &slave, nullptr, nullptr, nullptr) == 0);
    QProcess cli;
    cli.setChildProcessModifier([slave] {
        dup2(slave, STDIN_FILENO);
        dup2(slave, STDERR_FILENO);
    });
    // The drive is served by this process's event loop, which a loaded machine may not schedule
    // within a short reply window (a drive on a real line always answers in time): a wider window
    // keeps it from being taken for an absent one.
    cli.start(QStringLiteral(KX_CLI_BINARY),
              {QStringLiteral("write"), m_file, QStringLiteral("--port"), m_pty.devicePath(),
               QStringLiteral("--baud"), QStringLiteral("9600"), QStringLiteral("--response-delay"),
               QStringLiteral("25")});
    ::close(slave);
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    QByteArray screen;
    const auto readScreen = [&] {
        char buffer[4096];
        ssize_t n = 0;
        while ((n = ::read(master, buffer, sizeof buffer)) > 0)
            screen.append(buffer, n);
        return screen;
    };
    // The list comes first, then the question; the drive was only read so far.
    QTRY_VERIFY2_WITH_TIMEOUT(readScreen().contains("1 setting differs; write it? [y/N] "),
                              screen.constData(), 60000);
    QVERIFY(screen.contains("Bn-02\t33.0\t10.0\r\ndifferences\t1\r\n"));
    quint16 word = 0;
    m_bus.station(1)->readRegister(m_reference.table.findCode(QStringLiteral("Bn-02"))->Register, word);
    QCOMPARE(word, quint16(330));
    QCOMPARE(::write(master, answer.constData(), size_t(answer.size())), ssize_t(answer.size()));
    // Kept read while it writes: its progress line must not fill the terminal's buffer.
    QTRY_VERIFY_WITH_TIMEOUT((readScreen(), cli.state() == QProcess::NotRunning), 60000);
    ::close(master);
    QCOMPARE(cli.exitCode(), status);
    m_bus.station(1)->readRegister(m_reference.table.findCode(QStringLiteral("Bn-02"))->Register, word);
    QCOMPARE(word, quint16(written ? 100 : 330));
    if (!written)
        QVERIFY(screen.contains("Nothing was written."));
}

QTEST_GUILESS_MAIN(TestWritePreview)
#include "tst_writepreview.moc"
