#include "cli/TrendCommand.h"

#include "comm/RegisterMap.h"
#include "sim/DriveBus.h"
#include "sim/PtyServer.h"
#include "sim/SimulatedDrive.h"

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

Result record(QStringList arguments, const QString& port)
{
    arguments.prepend(QStringLiteral("record"));
    arguments << QStringLiteral("--port") << port << QStringLiteral("--response-delay")
              << QStringLiteral("5");
    Result r;
    QTextStream out(&r.out);
    QTextStream err(&r.err);
    r.status = runTrendCommand(arguments, out, err);
    out.flush();
    err.flush();
    return r;
}

QStringList dataLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n")).filter(QStringLiteral(";TM="));
}
} // namespace

// kxlink-cli trend record against simulated drives behind a pseudo-terminal.
class TestTrendCommand : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void recordsEveryNthCycle();
    void triggerKeepsStoppedMotorOut();
    void networkNodesPerChannel();
    void badArgumentsWriteNothing_data();
    void badArgumentsWriteNothing();

private:
    DriveBus m_bus;
    PtyServer m_pty{m_bus};
    QTemporaryDir m_dir;
};

void TestTrendCommand::initTestCase()
{
    m_bus.setPacing(false);
    m_bus.setLatencyMs(0);
    QVERIFY(m_bus.addStation(1, 21, 4));
    QVERIFY(m_bus.addStation(3, 5, 3));
    if (!m_pty.start())
        QSKIP(qPrintable(QStringLiteral("no pseudo-terminal: ") + m_pty.errorText()));
}

void TestTrendCommand::recordsEveryNthCycle()
{
    const QString path = m_dir.filePath(QStringLiteral("run.KXO"));
    const Result r = record({QStringLiteral("--signals"), QStringLiteral("4,0,2"), QStringLiteral("--rate"),
                             QStringLiteral("2"), QStringLiteral("--seconds"), QStringLiteral("1.5"),
                             QStringLiteral("--out"), path},
                            m_pty.devicePath());
    QCOMPARE(r.status, 0);
    const QStringList out = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const int lines = out.filter(QStringLiteral("lines=")).first().mid(6).toInt();
    const int cycles = out.filter(QStringLiteral("cycles=")).first().mid(7).toInt();
    QVERIFY2(cycles >= 4, qPrintable(r.out));
    QCOMPARE(lines, cycles / 2);
    const QStringList data = dataLines(path);
    QCOMPARE(data.size(), lines);
    QVERIFY(data.first().startsWith(QStringLiteral("S1=  622.00;S2=    0.00;S3=    0.00;")));
    QCOMPARE(data.first().size(), 88);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    QVERIFY(text.contains("[DRIVE TYPE]\r\n\r\n4001\r\n"));
    QVERIFY(text.contains("S1= 4;S2= 0;S3= 2;S4= 0;S5= 0;S6= 0;\r\n"));
}

void TestTrendCommand::triggerKeepsStoppedMotorOut()
{
    const QString path = m_dir.filePath(QStringLiteral("trig.KXO"));
    const Result r =
        record({QStringLiteral("--signals"), QStringLiteral("2,4"), QStringLiteral("--trigger"),
                QStringLiteral("1"), QStringLiteral("--level"), QStringLiteral("30"),
                QStringLiteral("--seconds"), QStringLiteral("0.4"), QStringLiteral("--out"), path},
               m_pty.devicePath());
    QCOMPARE(r.status, 0);
    QVERIFY(r.out.contains(QStringLiteral("lines=0\n")));
    QVERIFY(dataLines(path).isEmpty());
    QVERIFY(QFile::exists(path));
}

void TestTrendCommand::networkNodesPerChannel()
{
    const QString path = m_dir.filePath(QStringLiteral("net.KXO"));
    const Result r = record({QStringLiteral("--signals"), QStringLiteral("4,4"), QStringLiteral("--nodes"),
                             QStringLiteral("1,3"), QStringLiteral("--seconds"), QStringLiteral("0.4"),
                             QStringLiteral("--out"), path},
                            m_pty.devicePath());
    QCOMPARE(r.status, 0);
    const QStringList data = dataLines(path);
    QVERIFY(!data.isEmpty());
    // Station 1 is a 400 V drive, station 3 a 200 V one.
    QVERIFY2(data.last().startsWith(QStringLiteral("S1=  622.00;S2=  311.00;")), qPrintable(data.last()));
}

void TestTrendCommand::badArgumentsWriteNothing_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::newRow("no signals") << QStringList{"--seconds", "1", "--out", "x.KXO"} << 2;
    QTest::newRow("signal out of list")
        << QStringList{"--signals", "22", "--seconds", "1", "--out", "x.KXO"} << 2;
    QTest::newRow("seven signals") << QStringList{"--signals", "1,2,3,4,5,6,7", "--seconds",
                                                  "1",         "--out",         "x.KXO"}
                                   << 2;
    QTest::newRow("nodes mismatch") << QStringList{"--signals", "1,2", "--nodes", "1",
                                                   "--seconds", "1",   "--out",   "x.KXO"}
                                    << 2;
    QTest::newRow("trigger channel") << QStringList{"--signals", "1", "--trigger", "7",
                                                    "--seconds", "1", "--out",     "x.KXO"}
                                     << 2;
    QTest::newRow("nothing selected")
        << QStringList{"--signals", "0,0", "--seconds", "1", "--out", "x.KXO"} << 1;
}

void TestTrendCommand::badArgumentsWriteNothing()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    const QString out = m_dir.filePath(QStringLiteral("x.KXO"));
    arguments.replaceInStrings(QStringLiteral("x.KXO"), out);
    const Result r = record(arguments, m_pty.devicePath());
    QCOMPARE(r.status, status);
    QVERIFY(!QFile::exists(out));
    if (status == 1)
        QVERIFY(r.out.contains(QStringLiteral("No signal(s) selected!")));
}

QTEST_GUILESS_MAIN(TestTrendCommand)
#include "tst_trend.moc"
