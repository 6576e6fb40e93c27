#include "cli/CliRun.h"
#include "cli/FindCommand.h"

#include "sim/DriveBus.h"
#include "sim/PtyServer.h"

#include <QProcess>
#include <QtTest>

#include <csignal>

using namespace kx;

// kxlink-cli find against a simulated drive behind a pseudo-terminal set to 4800 baud and 1 stop
// bit: the pty carries the speed and the stop bits the finder sets, and the drive hears only its own.
class TestFindCommand : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void findsTheSimulatorsSettings();
    void badOptions();
    void ctrlCStopsCleanly();
};

void TestFindCommand::findsTheSimulatorsSettings()
{
    DriveBus bus;
    bus.setLine({4800, 0, 8, 1});
    bus.setLatencyMs(0);
    QVERIFY(bus.addStation(4, 21, 4));
    PtyServer pty(bus);
    if (!pty.start())
        QSKIP(qPrintable(QStringLiteral("no pseudo-terminal: ") + pty.errorText()));
    const CliResult r = runCli(runFindCommand, {QStringLiteral("--port"), pty.devicePath(),
                                                QStringLiteral("--stations"), QStringLiteral("3-5"),
                                                QStringLiteral("--response-delay"), QStringLiteral("5")});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QCOMPARE(r.out, QStringLiteral("4\t4800\tnone\t8\t1\n"));
    // The budget comes before the search.
    QVERIFY2(r.err.startsWith(QLatin1String("find: 24 settings x 3 station(s), at most ")),
             qPrintable(r.err));
}

void TestFindCommand::badOptions()
{
    CliResult r = runCli(runFindCommand, {QStringLiteral("--port"), QStringLiteral("/dev/null"),
                                          QStringLiteral("--stations"), QStringLiteral("0-40")});
    QCOMPARE(r.status, 2);
    r = runCli(runFindCommand, {QStringLiteral("--port"), QStringLiteral("/dev/null"),
                                QStringLiteral("--baud"), QStringLiteral("9600")});
    QCOMPARE(r.status, 2);
    QCOMPARE(r.err, QStringLiteral("ERROR: find tries every setting itself; --baud is not taken\n"));
}

// Ctrl+C during the search: the run ends at once with what it found so far, not half a probe later
// with a port left open.
void TestFindCommand::ctrlCStopsCleanly()
{
    DriveBus bus; // nobody answers: the search would take its whole budget
    PtyServer pty(bus);
    if (!pty.start())
        QSKIP(qPrintable(QStringLiteral("no pseudo-terminal: ") + pty.errorText()));
    QProcess cli;
    cli.start(QStringLiteral(KX_CLI_BINARY),
              {QStringLiteral("find"), QStringLiteral("--port"), pty.devicePath()});
    QString err;
    QTRY_VERIFY_WITH_TIMEOUT(
        (err += QString::fromLocal8Bit(cli.readAllStandardError())).contains(QLatin1String("trying ")),
        30000);
    QVERIFY(err.startsWith(QLatin1String("find: 24 settings x 31 station(s), at most ")));
    ::kill(pid_t(cli.processId()), SIGINT);
    QTRY_VERIFY_WITH_TIMEOUT(cli.state() == QProcess::NotRunning, 30000);
    err += QString::fromLocal8Bit(cli.readAllStandardError());
    QCOMPARE(cli.exitStatus(), QProcess::NormalExit);
    QCOMPARE(cli.exitCode(), 1);
    QVERIFY2(err.contains(QLatin1String("ERROR: stopped after ")), qPrintable(err));
    QVERIFY(cli.readAllStandardOutput().isEmpty());
}

QTEST_GUILESS_MAIN(TestFindCommand)
#include "tst_find.moc"
