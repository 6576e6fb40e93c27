/*
 * Tests the trend command against simulated drives reached through a pseudo-terminal. A shared
 * DriveBus holding two stations is served by a PtyServer, and its device path is passed as --port.
 * The record helper prepends the record subcommand and a response delay, runs runTrendCommand
 * in-process and captures its status, stdout and stderr. The recording tests read the .KXO file
 * back and keep only the data lines, those containing ";TM=". Bad arguments must leave no file, a
 * full disk must be named as the cause with the previous file kept, and a drive that stops
 * answering ends the recording with status 1.
 */
#include "DiskFaults.h"

#include "cli/TrendCommand.h"

#include "comm/RegisterMap.h"
#include "sim/DriveBus.h"
#include "sim/PtyServer.h"
#include "sim/SimulatedDrive.h"
#include "trend/TrendFileWriter.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace kx;

namespace {
struct Result
{
    int status = 0;
    QString out;
    QString err;
};

// arguments is taken by value, so the caller's list is unchanged; the port and "--response-delay
// 5" go after the caller's options.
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

// The file is read as Latin-1 and split on CRLF. A missing or unreadable file yields an empty
// list, just like a file with no data lines.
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
    void traceAndStatsOfTheLink();
    void fullDiskIsNamedAsTheCause_data();
    void fullDiskIsNamedAsTheCause();
    void driveGoneEndsTheRecording_data();
    void driveGoneEndsTheRecording();

private:
    // Declared before m_pty, which is built from it, so the bus is constructed first and destroyed
    // last.
    DriveBus m_bus;
    PtyServer m_pty{m_bus};
    // All output files of the tests that share the bus go here and are removed along with the test
    // object.
    QTemporaryDir m_dir;
};

void TestTrendCommand::initTestCase()
{
    // Pacing and latency are turned off so the simulated drives answer at once.
    m_bus.setPacing(false);
    m_bus.setLatencyMs(0);
    // Adds two stations, 1 and 3; networkNodesPerChannel polls both of them.
    QVERIFY(m_bus.addStation(1, 21, 4));
    QVERIFY(m_bus.addStation(3, 5, 3));
    // Without a pseudo-terminal no test can run, so the whole case is skipped and the reason is
    // given.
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
    QVERIFY2(!r.out.contains(QStringLiteral("LOG:")), qPrintable(r.out)); // stdout is for the figures
    const QStringList out = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // mid(6) drops "lines=" and mid(7) drops "cycles=", leaving the counts; first() assumes both
    // keys were printed.
    const int lines = out.filter(QStringLiteral("lines=")).first().mid(6).toInt();
    const int cycles = out.filter(QStringLiteral("cycles=")).first().mid(7).toInt();
    // At least four cycles means lines is at least 2, so the ratio check below cannot pass on a
    // nearly empty recording.
    QVERIFY2(cycles >= 4, qPrintable(r.out));
    // With --rate 2 only every second cycle is written, counted by integer division: 7 cycles give
    // 3 lines.
    QCOMPARE(lines, cycles / 2);
    const QStringList data = dataLines(path);
    QCOMPARE(data.size(), lines);
    QVERIFY(data.first().startsWith(QStringLiteral("S1=  622.00;S2=    0.00;S3=    0.00;")));
    // Every data line has a fixed width of 88 characters.
    QCOMPARE(data.first().size(), 88);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    QVERIFY(text.contains("[DRIVE TYPE]\r\n\r\n4001\r\n"));
    // The header records the chosen signal for each of the six channels, with unused channels at
    // 0.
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
    // With the trigger on channel 1 at level 30, no line is written in this run. The run still
    // succeeds and still creates the file.
    QVERIFY(r.out.contains(QStringLiteral("lines=0\n")));
    QVERIFY(dataLines(path).isEmpty());
    QVERIFY(QFile::exists(path));
}

void TestTrendCommand::networkNodesPerChannel()
{
    const QString path = m_dir.filePath(QStringLiteral("net.KXO"));
    // "--nodes 1,3" gives channel 1 to station 1 and channel 2 to station 3, with both channels
    // reading signal 4.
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
    // Each row names x.KXO, and that placeholder is replaced by a path in the temporary folder so
    // the existence check looks in the right place.
    arguments.replaceInStrings(QStringLiteral("x.KXO"), out);
    const Result r = record(arguments, m_pty.devicePath());
    QCOMPARE(r.status, status);
    QVERIFY(!QFile::exists(out));
    // Status 2 marks an argument error; only status 1, from the "nothing selected" row with every
    // signal at 0, comes with this message.
    if (status == 1)
        QVERIFY(r.err.contains(QStringLiteral("No signal(s) selected!")));
}

void TestTrendCommand::traceAndStatsOfTheLink()
{
    const QString path = m_dir.filePath(QStringLiteral("traced.KXO"));
    const Result r = record({QStringLiteral("--signals"), QStringLiteral("4"), QStringLiteral("--seconds"),
                             QStringLiteral("0.3"), QStringLiteral("--out"), path, QStringLiteral("--trace"),
                             QStringLiteral("--stats")},
                            m_pty.devicePath());
    QCOMPARE(r.status, 0);
    QVERIFY2(r.err.contains(QStringLiteral("TRACE ")), qPrintable(r.err));
    // STATS must start a line of stderr, either after a newline or at the very beginning.
    QVERIFY2(r.err.contains(QStringLiteral("\nSTATS ")) || r.err.startsWith(QStringLiteral("STATS ")),
             qPrintable(r.err.right(400)));
    // Trace output goes to stderr only, which keeps stdout for the figures.
    QVERIFY(!r.out.contains(QStringLiteral("TRACE ")));
}

void TestTrendCommand::fullDiskIsNamedAsTheCause_data()
{
    QTest::addColumn<bool>("csv");
    QTest::addColumn<int>("free");
    QTest::addColumn<double>("seconds");
    // A recording of a few lines meets a disk with nothing free; the CSV of 600 lines, larger than
    // Qt's write buffer, meets one page free and is cut short (the system's reason was lost there).
    QTest::newRow("trend record, disk full") << false << 0 << 0.3;
    QTest::newRow("trend csv, one page free") << true << 4096 << 0.0;
}

void TestTrendCommand::fullDiskIsNamedAsTheCause()
{
    QFETCH(bool, csv);
    QFETCH(int, free);
    QFETCH(double, seconds);
    test::SmallDisk disk;
    if (!disk.mounted())
        QSKIP(disk.reason());
    // The target exists beforehand and holds "previous", which must still be there after the
    // failed run.
    const QString target = disk.path(csv ? QStringLiteral("run.csv") : QStringLiteral("run.KXO"));
    {
        QFile previous(target);
        QVERIFY(previous.open(QIODevice::WriteOnly));
        previous.write("previous");
    }
    // Leaves the given number of bytes free: none for the record run and 4096 for the CSV run.
    disk.leaveFree(free);
    Result r;
    if (csv) {
        // A recording of 600 lines, written as the recorder writes them: a CSV larger than Qt's buffer.
        TrendFileHeader h;
        h.date = QDate(2026, 12, 14);
        h.signalIndexes = {2, 4, 0, 0, 0, 0};
        h.driveType = QStringLiteral("4001");
        h.flashNumber = 3;
        h.minimumTexts.fill(QStringLiteral("0.00"));
        h.maximumTexts.fill(QStringLiteral("100.00"));
        QByteArray text = TrendFileWriter::headerText(h).toLatin1();
        for (int i = 0; i < 600; ++i)
            text += TrendFileWriter::dataLine({50.0, 622.0, 0, 0, 0, 0}, QTime(9, 0).addMSecs(i * 50))
                        .toLatin1() +
                    "\r\n";
        const QString recording = m_dir.filePath(QStringLiteral("forcsv.KXO"));
        QFile f(recording);
        // write must take every byte, or the source recording would be incomplete, so the test
        // stops here.
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(text) == text.size());
        f.close();
        QTextStream out(&r.out), err(&r.err);
        // The csv subcommand converts the recording into target and takes none of the port options
        // that record() adds.
        r.status =
            runTrendCommand({QStringLiteral("csv"), recording, QStringLiteral("--out"), target}, out, err);
        out.flush();
        err.flush();
    } else {
        r = record({QStringLiteral("--signals"), QStringLiteral("1,2,3,4,5,6"), QStringLiteral("--seconds"),
                    QString::number(seconds), QStringLiteral("--out"), target},
                   m_pty.devicePath());
    }
    QCOMPARE(r.status, 1);
    // For both the recorder and the CSV export, the system's reason must follow the target path.
    QVERIFY2(r.err.contains(target + QStringLiteral(": No space left on device")), qPrintable(r.err + r.out));
    QFile kept(target);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("previous"));
    // Only the target and the filler file may remain, so the failed write left no temporary file.
    QCOMPARE(test::strayFiles(disk.folder(), {QFileInfo(target).fileName(), QStringLiteral("filler")}),
             QStringList());
}

void TestTrendCommand::driveGoneEndsTheRecording_data()
{
    QTest::addColumn<bool>("keepPartial");
    QTest::newRow("previous file kept") << false;
    QTest::newRow("--keep-partial") << true;
}

void TestTrendCommand::driveGoneEndsTheRecording()
{
    QFETCH(bool, keepPartial);
    // A line of its own: the drive on it goes silent for good.
    DriveBus bus;
    PtyServer pty(bus);
    bus.setPacing(false);
    bus.setLatencyMs(0);
    QVERIFY(bus.addStation(1, 21, 4));
    if (!pty.start())
        QSKIP(qPrintable(QStringLiteral("no pseudo-terminal: ") + pty.errorText()));
    // The bool goes into the file name, so the two rows write to separate files.
    const QString path = m_dir.filePath(QStringLiteral("gone%1.KXO").arg(keepPartial));
    const QByteArray previous = "a previous recording\r\n";
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(previous) == previous.size());
    }
    // The drive answers the recognition, the base values and a few dozen cycles, then never again.
    QTimer silence;
    silence.setInterval(2);
    // Checks the bus on each 2 ms tick while the recording runs. Once 60 replies have been
    // counted, it injects NoReply and stops the timer, so the fault is injected only once.
    connect(&silence, &QTimer::timeout, &bus, [&] {
        if (bus.stats().replies >= 60) {
            bus.injectFault(BusFault::NoReply, 1000000);
            silence.stop();
        }
    });
    silence.start();
    QStringList arguments{QStringLiteral("--signals"), QStringLiteral("4"),     QStringLiteral("--seconds"),
                          QStringLiteral("60"),        QStringLiteral("--out"), path};
    if (keepPartial)
        arguments << QStringLiteral("--keep-partial");
    const Result r = record(arguments, pty.devicePath());

    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.contains(QStringLiteral("the drive stopped answering at station 1")), qPrintable(r.err));
    // Captures the line count from the closing message, whose time must have the form hh:mm:ss
    // followed by three digits of milliseconds.
    static const QRegularExpression lastCycle(QStringLiteral(
        "recording ended after the last answered cycle at \\d\\d:\\d\\d:\\d\\d\\.\\d{3} with (\\d+) lines"));
    const QRegularExpressionMatch m = lastCycle.match(r.err);
    QVERIFY2(m.hasMatch(), qPrintable(r.err));
    const int lines = m.captured(1).toInt();
    QVERIFY(lines > 0);
    // The same count must also appear on stdout as lines=N.
    QVERIFY(r.out.contains(QStringLiteral("lines=%1\n").arg(lines)));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // With --keep-partial the file holds exactly the reported lines. Without it the previous
    // content is kept byte for byte, and stderr says the file was left as it was.
    if (keepPartial) {
        QCOMPARE(dataLines(path).size(), lines);
    } else {
        QCOMPARE(f.readAll(), previous);
        QVERIFY(r.err.contains(path + QStringLiteral(" is left as it was")));
    }
}

QTEST_GUILESS_MAIN(TestTrendCommand)
#include "tst_trend.moc"
