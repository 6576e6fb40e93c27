#include "cli/CliRun.h"
#include "cli/FleetCommands.h"
#include "cli/TransferCommands.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace kx;

// Fleet backup and restore over two lines at once: a pty and a Modbus TCP gateway, each served by a
// kx300-sim process of its own (the lines run on threads of their own, so the drives must not need
// this thread).
class TestFleet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void stationLists_data();
    void stationLists();
    void backupThenRestoreBothLines();
    void unwritableFolderIsRefusedFirst();
    void resultTableAsJson();

private:
    QString startSimulator(QProcess& sim, const QStringList& arguments);
    QProcess m_ptySim;
    QProcess m_gatewaySim;
    QString m_pty;
    QString m_gateway;
    QTemporaryDir m_dir;
};

QString TestFleet::startSimulator(QProcess& sim, const QStringList& arguments)
{
    sim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    sim.start(QStringLiteral(KX_SIM_BINARY),
              arguments + QStringList{QStringLiteral("--baud"), QStringLiteral("9600")});
    if (!sim.waitForReadyRead(10000))
        return {};
    return QString::fromLocal8Bit(sim.readLine()).trimmed();
}

void TestFleet::initTestCase()
{
    m_pty = startSimulator(m_ptySim, {QStringLiteral("--stations"), QStringLiteral("1,2"),
                                      QStringLiteral("--type"), QStringLiteral("21")});
    m_gateway = startSimulator(m_gatewaySim,
                               {QStringLiteral("--stations"), QStringLiteral("5"), QStringLiteral("--type"),
                                QStringLiteral("3"), QStringLiteral("--firmware"), QStringLiteral("2"),
                                QStringLiteral("--modbus-tcp"), QStringLiteral("127.0.0.1:0")});
    QVERIFY(m_pty.startsWith(QLatin1String("/dev/")));
    QVERIFY(m_gateway.startsWith(QLatin1String("modbus-tcp://")));
}

void TestFleet::cleanupTestCase()
{
    for (QProcess* p : {&m_ptySim, &m_gatewaySim}) {
        p->terminate();
        p->waitForFinished(3000);
    }
}

void TestFleet::stationLists_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("stations");
    QTest::newRow("range") << "1-4" << QList<int>{1, 2, 3, 4};
    QTest::newRow("mixed") << "7,1,3-5,3" << QList<int>{7, 1, 3, 4, 5};
    QTest::newRow("whole network") << "1-31" << [] {
        QList<int> all;
        for (int s = 1; s <= 31; ++s)
            all << s;
        return all;
    }();
    QTest::newRow("station 32") << "30-32" << QList<int>();
    QTest::newRow("backwards") << "5-3" << QList<int>();
    QTest::newRow("zero") << "0" << QList<int>();
    QTest::newRow("words") << "all" << QList<int>();
}

void TestFleet::stationLists()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, stations);
    QList<int> parsed;
    QCOMPARE(parseStationList(text, parsed), !stations.isEmpty());
    if (!stations.isEmpty())
        QCOMPARE(parsed, stations);
}

struct CliRun
{
    int status = -1;
    QStringList lines;
};

static CliRun run(int (*command)(const QStringList&, QTextStream&, QTextStream&), const QStringList& args)
{
    QString o, e;
    QTextStream out(&o), err(&e);
    CliRun r;
    // The simulated drives are processes of their own: on a loaded machine one may not be scheduled
    // within a short reply window, which a drive on a real line always is. A wider window keeps a
    // present drive from being taken for an absent one; absent ones cost a little more time.
    r.status = command(args + QStringList{QStringLiteral("--baud"), QStringLiteral("9600"),
                                          QStringLiteral("--response-delay"), QStringLiteral("25")},
                       out, err);
    out.flush();
    err.flush();
    for (const QString& line : (o + e).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (!line.startsWith(QLatin1String("LOG: ")))
            r.lines << line;
    return r;
}

void TestFleet::backupThenRestoreBothLines()
{
    const QString dir = m_dir.filePath(QStringLiteral("cabinet"));
    const CliRun backup = run(runBackupCommand, {QStringLiteral("--network"), QStringLiteral("1-6"),
                                                 QStringLiteral("--out-dir"), dir, QStringLiteral("--port"),
                                                 m_pty, QStringLiteral("--port"), m_gateway});
    // Done with warnings: the table lists every station of the list, and says where none answered.
    QVERIFY2(backup.status == 3, qPrintable(backup.lines.join(QLatin1Char('\n'))));
    const QStringList table = backup.lines.mid(
        backup.lines.indexOf(QStringLiteral("station\tport\tmodel\tfirmware\tparameters\tresult")));
    QStringList expected{QStringLiteral("station\tport\tmodel\tfirmware\tparameters\tresult")};
    for (int station = 1; station <= 6; ++station)
        expected << (station <= 2 ? QStringLiteral("%1\t%2\t4001\t4\t190\tok")
                                  : QStringLiteral("%1\t%2\t-\t-\t0\tabsent"))
                        .arg(station, 3, 10, QLatin1Char('0'))
                        .arg(m_pty);
    for (int station = 1; station <= 6; ++station)
        expected << (station == 5 ? QStringLiteral("%1\t%2\t2003\t2\t178\tok")
                                  : QStringLiteral("%1\t%2\t-\t-\t0\tabsent"))
                        .arg(station, 3, 10, QLatin1Char('0'))
                        .arg(m_gateway);
    expected << QStringLiteral("drives\t3");
    QCOMPARE(table, expected);
    // One folder per line, in the order of --port: both lines may have a drive at station 1.
    QCOMPARE(QDir(dir + QStringLiteral("/line-1")).entryList(QDir::Files),
             (QStringList{"station-001-4001.KXB", "station-002-4001.KXB"}));
    QCOMPARE(QDir(dir + QStringLiteral("/line-2")).entryList(QDir::Files),
             QStringList{"station-005-2003.KXB"});

    // Back again, read back and compared; a station without a backup fails the run.
    QVERIFY(QFile::remove(dir + QStringLiteral("/line-1/station-002-4001.KXB")));
    const CliRun restore =
        run(runWriteCommand,
            {QStringLiteral("--network"), QStringLiteral("1-6"), QStringLiteral("--dir"), dir,
             QStringLiteral("--yes"), QStringLiteral("--port"), m_pty, QStringLiteral("--port"), m_gateway});
    QCOMPARE(restore.status, 1);
    QVERIFY2(restore.lines.contains(QStringLiteral("002\t%1\t-\t-\t0\tfailed: no backup file").arg(m_pty)),
             qPrintable(restore.lines.join(QLatin1Char('\n'))));
    const QStringList verified = restore.lines.filter(QStringLiteral("ok, verified"));
    QCOMPARE(verified.size(), 2);
    QVERIFY(verified.first().startsWith(QLatin1String("001\t")));
    QVERIFY(verified.last().startsWith(QLatin1String("005\t")));

    // Two backups of one station (one line: its folder is --dir itself): neither is guessed at,
    // and nothing goes to that drive.
    QVERIFY(QFile::copy(dir + QStringLiteral("/line-1/station-001-4001.KXB"),
                        dir + QStringLiteral("/line-1/station-001-4002.KXB")));
    const CliRun twice = run(runWriteCommand, {QStringLiteral("--network"), QStringLiteral("1"),
                                               QStringLiteral("--dir"), dir + QStringLiteral("/line-1"),
                                               QStringLiteral("--yes"), QStringLiteral("--port"), m_pty});
    QCOMPARE(twice.status, 1);
    QVERIFY2(twice.lines.contains(
                 QStringLiteral("001\t%1\t-\t-\t0\tfailed: more than one backup file").arg(m_pty)),
             qPrintable(twice.lines.join(QLatin1Char('\n'))));
    QVERIFY(twice.lines.filter(QStringLiteral("\tok")).isEmpty());

    // Without --yes nothing is written.
    QCOMPARE(run(runWriteCommand, {QStringLiteral("--network"), QStringLiteral("1"), QStringLiteral("--dir"),
                                   dir, QStringLiteral("--port"), m_pty})
                 .status,
             2);

    // Only stations that answer: done, without warnings.
    const CliRun found = run(runBackupCommand,
                             {QStringLiteral("--network"), QStringLiteral("1,2"), QStringLiteral("--out-dir"),
                              m_dir.filePath(QStringLiteral("line")), QStringLiteral("--port"), m_pty});
    QCOMPARE(found.status, 0);
    QVERIFY(found.lines.contains(QStringLiteral("drives\t2")));
}

// The output folder must take files before any drive is read; the message names it.
void TestFleet::unwritableFolderIsRefusedFirst()
{
    const QString blocked = m_dir.filePath(QStringLiteral("a-file"));
    QFile file(blocked);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const CliRun r = run(runBackupCommand,
                         {QStringLiteral("--network"), QStringLiteral("1-2"), QStringLiteral("--out-dir"),
                          blocked + QStringLiteral("/cabinet"), QStringLiteral("--port"), m_pty});
    QCOMPARE(r.status, 1);
    QCOMPARE(r.lines,
             QStringList{QStringLiteral("ERROR: %1/cabinet: the folder cannot be made").arg(blocked)});
}

// --json: the result table as one document, a row per listed station, the exit status unchanged.
void TestFleet::resultTableAsJson()
{
    const CliResult r = runCli(
        runBackupCommand, {QStringLiteral("--network"), QStringLiteral("1-3"), QStringLiteral("--out-dir"),
                           m_dir.filePath(QStringLiteral("json")), QStringLiteral("--port"), m_pty,
                           QStringLiteral("--baud"), QStringLiteral("9600"), QStringLiteral("--json")});
    QCOMPARE(r.status, 3); // station 3 is absent
    QJsonParseError error;
    const QJsonObject d = QJsonDocument::fromJson(r.out.toUtf8(), &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(d.value(QStringLiteral("drives")).toInt(), 2);
    const QJsonArray rows = d.value(QStringLiteral("stations")).toArray();
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[0].toObject().value(QStringLiteral("model")).toString(), QStringLiteral("4001"));
    QCOMPARE(rows[0].toObject().value(QStringLiteral("parameters")).toInt(), 190);
    QCOMPARE(rows[0].toObject().value(QStringLiteral("result")).toString(), QStringLiteral("ok"));
    QCOMPARE(rows[2].toObject().value(QStringLiteral("station")).toInt(), 3);
    QCOMPARE(rows[2].toObject().value(QStringLiteral("result")).toString(), QStringLiteral("absent"));
}

QTEST_GUILESS_MAIN(TestFleet)
#include "tst_fleet.moc"
