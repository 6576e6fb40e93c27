/*
 * Tests the trend command's check and csv subcommands in-process on recording files written into a
 * temporary directory. initTestCase writes every fixture once through write(), which renders the
 * text with recording(), so it must run before any test that names a file in m_dir. runTrend calls
 * runTrendCommand with string-backed streams and returns the exit status and the non-empty stdout
 * lines. The csv test reuses check_data's rows, so both subcommands are held to the same exit
 * status on the same files, and one CSV is read back by a separate Python process.
 */
#include "cli/TrendCommand.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace kx;

// kxlink-cli trend check and trend csv on recordings written as the recorder writes them.
class TestTrendFileCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void check_data();
    void check();
    void csvReadsBackWithAnIndependentReader();
    void csvGivesTheVerdictOfCheck_data();
    void csvGivesTheVerdictOfCheck();
    void checkAsJson();

private:
    // Renders a recording into m_dir under name and returns its full path; the default drive type
    // is the one every fixture except unknown.KXO uses.
    QString write(const QString& name, const QByteArray& minima, const QByteArray& active, int lines,
                  const QByteArray& driveType = "2005");
    // Holds every fixture and every CSV output for the whole test case, and is removed with the
    // test object.
    QTemporaryDir m_dir;
};

// Builds the recording text: fixed header sections around the given drive type, minima line and
// scale-active line, then one data row per line. Row i has S1 = 60 - i, S3 = 3.5 and zeros
// elsewhere, each right-justified to 8 characters, and TM = 12:00:i with i*10 ms. For i = 1 this
// gives "S1=   59.00;" and "TM=12:00:01:010;".
static QByteArray recording(const QByteArray& driveType, const QByteArray& minima, const QByteArray& active,
                            int lines)
{
    // clang-format off
    QList<QByteArray> l{"[FILE INFO]", "", "FILE TYPE  : Norvik KX300 FILE 2.10.00", "", "[DRIVE TYPE]", "", driveType, "",
                        "[FLASH NO.]", "", "1", "", "", "[TREND RECORDER SIGNALS KX300]", "",
                        "S1= 2;S2= 0;S3= 3;S4= 0;S5= 0;S6= 0;", "", "[TREND RECORDER MIN VALUES]", "", minima, "",
                        "[TREND RECORDER MAX VALUES]", "", "A1=60.00;A2=100.00;A3=50.00;A4=100.00;A5=100.00;A6=100.00;",
                        "", "[TREND RECORDER UNITS]", "", "U1=Hz;U2=;U3=;U4=;U5=;U6=;", "",
                        "[TREND RECORDER SCALE ACTIVE]", "", active, "", "[TREND RECORDER DATA]"};
    // clang-format on
    for (int i = 0; i < lines; ++i) {
        QByteArray line;
        const double values[6] = {60.0 - i, 0, 3.5, 0, 0, 0};
        for (int k = 0; k < 6; ++k)
            line += "S" + QByteArray::number(k + 1) + "=" +
                    QByteArray::number(values[k], 'f', 2).rightJustified(8, ' ') + ";";
        // QTime takes seconds below 60 only, so lines must stay under 60; the fixtures use at most
        // 5.
        line += "TM=" + QTime(12, 0, i, i * 10).toString("hh:mm:ss:zzz").toLatin1() + ";";
        l << line;
    }
    return l.join("\r\n") + "\r\n";
}

QString TestTrendFileCommands::write(const QString& name, const QByteArray& minima, const QByteArray& active,
                                     int lines, const QByteArray& driveType)
{
    const QString path = m_dir.filePath(name);
    QFile f(path);
    // qFatal ends the whole run, because no test can go on without its fixtures; write() returns
    // -1 on failure.
    if (!f.open(QIODevice::WriteOnly) || f.write(recording(driveType, minima, active, lines)) < 0)
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

struct CliRun
{
    int status = -1;
    QStringList lines;
};

// err is captured but not returned, so a test sees only what the command writes to out.
static CliRun runTrend(const QStringList& args)
{
    QString o, e;
    QTextStream out(&o), err(&e);
    CliRun r;
    r.status = runTrendCommand(args, out, err);
    // Flushed so that o holds all the text before it is split.
    out.flush();
    // SkipEmptyParts drops the empty entry after the final newline as well as any blank lines.
    r.lines = o.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return r;
}

void TestTrendFileCommands::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QByteArray zeroMinima = "M1=0.00;M2=0.00;M3=0.00;M4=0.00;M5=0.00;M6=0.00;";
    write("plain.KXO", zeroMinima, "C1=0;C2=0;C3=0;C4=0;C5=0;C6=0;", 5);
    // M1=1 and M3=-5 with C1=1: check is expected to ask the special-scaling question before its
    // facts.
    write("special.KXO", "M1=1.00;M2=0.00;M3=-5.00;M4=0.00;M5=0.00;M6=0.00;",
          "C1=1;C2=0;C3=0;C4=0;C5=0;C6=0;", 3);
    // M1=70 lies above A1=60: check falls back to minima 0 and maxima 100 for every signal and
    // reports scaling=unchanged.
    write("crossed.KXO", "M1=70.00;M2=0.00;M3=0.00;M4=0.00;M5=0.00;M6=0.00;",
          "C1=0;C2=0;C3=0;C4=0;C5=0;C6=0;", 2);
    write("empty.KXO", zeroMinima, "C1=0;C2=0;C3=0;C4=0;C5=0;C6=0;", 0);
    // C2=1 with zero rows: the scaling question followed by the no-data message.
    write("special-empty.KXO", zeroMinima, "C1=0;C2=1;C3=0;C4=0;C5=0;C6=0;", 0);
    // A drive type other than 2005 is rejected with the DRIVE TYPE error.
    write("unknown.KXO", zeroMinima, "C1=0;C2=0;C3=0;C4=0;C5=0;C6=0;", 2, "2076");
    // Values that are no number a drive gives: the line is malformed.
    const QString notFinite = write("nan.KXO", zeroMinima, "C1=0;C2=0;C3=0;C4=0;C5=0;C6=0;", 2);
    QFile f(notFinite);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QByteArray text = f.readAll();
    // The replacement matches row i=1 only, and each field keeps its 12 characters ("S1=   59.00;"
    // becomes "S1=     nan;"), so the file keeps its size.
    text.replace("S1=   59.00;S2=    0.00;S3=    3.50;S4=    0.00;",
                 "S1=     nan;S2=    0.00;S3=    3.50;S4=    -inf;");
    // Since the length is unchanged, writing from offset 0 overwrites the whole text and leaves no
    // stale tail behind.
    QVERIFY(f.seek(0) && f.write(text) == text.size());
}

void TestTrendFileCommands::check_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("expected");
    // Facts are one key=value per line; even with every C flag at zero, check reports
    // scaling=applied.
    QTest::newRow("plain") << "plain.KXO" << 0
                           << QStringList{"lines=5",
                                          "milliseconds=yes",
                                          "signals=2,0,3,0,0,0",
                                          "minima=0.00,0.00,0.00,0.00,0.00,0.00",
                                          "maxima=60.00,100.00,50.00,100.00,100.00,100.00",
                                          "scaling=applied",
                                          "drive=2005 flash=1"};
    QTest::newRow("special scaling asks")
        << "special.KXO" << 0
        << QStringList{"CONFIRMATION: This trend file contains special scaling, would "
                       "you like to activate the special scaling?",
                       "lines=3",
                       "milliseconds=yes",
                       "signals=2,0,3,0,0,0",
                       "minima=1.00,0.00,-5.00,0.00,0.00,0.00",
                       "maxima=60.00,100.00,50.00,100.00,100.00,100.00",
                       "scaling=applied",
                       "drive=2005 flash=1"};
    // All six maxima become 100, including A3, which the file gives as 50.
    QTest::newRow("minimum above maximum keeps the window's")
        << "crossed.KXO" << 0
        << QStringList{"lines=2",
                       "milliseconds=yes",
                       "signals=2,0,3,0,0,0",
                       "minima=0.00,0.00,0.00,0.00,0.00,0.00",
                       "maxima=100.00,100.00,100.00,100.00,100.00,100.00",
                       "scaling=unchanged",
                       "drive=2005 flash=1"};
    QTest::newRow("no data") << "empty.KXO" << 1 << QStringList{"INFORMATION: File contains no data!"};
    // The question ends the scan, as in the window: it comes before anything the open says after.
    QTest::newRow("special scaling, no data")
        << "special-empty.KXO" << 1
        << QStringList{
               "CONFIRMATION: This trend file contains special scaling, would you like to activate the "
               "special scaling?",
               "INFORMATION: File contains no data!"};
    QTest::newRow("unknown drive") << "unknown.KXO" << 1
                                   << QStringList{"ERROR: DRIVE TYPE line Error, file transfer aborted!"};
    QTest::newRow("nan and -inf") << "nan.KXO" << 1
                                  << QStringList{"CONFIRMATION: Error Trend Recorder data , line : 36!"};
}

void TestTrendFileCommands::check()
{
    QFETCH(QString, file);
    QFETCH(int, status);
    QFETCH(QStringList, expected);
    // Status is compared after the lines, so a mismatch shows the output first.
    const CliRun r = runTrend({QStringLiteral("check"), m_dir.filePath(file)});
    QCOMPARE(r.lines, expected);
    QCOMPARE(r.status, status);
}

// Converts plain.KXO to CSV, then has Python's csv module print the row count, the first row and
// the third row joined with "|".
void TestTrendFileCommands::csvReadsBackWithAnIndependentReader()
{
    const QString csv = m_dir.filePath(QStringLiteral("plain.csv"));
    const CliRun r = runTrend(
        {QStringLiteral("csv"), m_dir.filePath(QStringLiteral("plain.KXO")), QStringLiteral("--out"), csv});
    QCOMPARE(r.status, 0);
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import csv,sys\nrows=list(csv.reader(open(sys.argv[1],newline='')))\n"
                                 "print(len(rows)); print('|'.join(rows[0])); print('|'.join(rows[2]))"),
                  csv});
    // A finish is required within 10 s; a python3 that never starts fails here.
    QVERIFY(python.waitForFinished(10000));
    const QStringList got =
        QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Six rows: one header row and the five data rows of plain.KXO.
    QCOMPARE(got.value(0), QStringLiteral("6"));
    // Time plus two value columns, for a file whose signals line is 2,0,3,0,0,0.
    QCOMPARE(got.value(1), QStringLiteral("Time|Output Frequency [Hz]|Output Current [A]"));
    // rows[2] is data row 1: S1 = 59.00, S3 = 3.50, time 12:00:01.010. Only the end is compared,
    // so whatever comes before the T is left open.
    QVERIFY2(got.value(2).endsWith(QLatin1String("T12:00:01.010|59.00|3.50")), qPrintable(got.value(2)));
}

void TestTrendFileCommands::csvGivesTheVerdictOfCheck_data()
{
    // Same rows as check; the expected column goes unused here.
    check_data();
}

void TestTrendFileCommands::csvGivesTheVerdictOfCheck()
{
    QFETCH(QString, file);
    QFETCH(int, status);
    const QString csv = m_dir.filePath(file + QStringLiteral(".csv"));
    const CliRun r = runTrend({QStringLiteral("csv"), m_dir.filePath(file), QStringLiteral("--out"), csv});
    QCOMPARE(r.status, status);
    // A CSV exists exactly when the run succeeds, so a failing run leaves no file behind.
    QCOMPARE(QFile::exists(csv), status == 0);
    if (status != 0)
        return;
    QFile f(csv);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Lowercased so that NaN, Inf and -INF spellings are all caught.
    const QByteArray text = f.readAll().toLower();
    QVERIFY(!text.contains("nan") && !text.contains("inf"));
}

// --json: the same facts as check's lines, one document on stdout, the messages on stderr.
void TestTrendFileCommands::checkAsJson()
{
    QString o, e;
    QTextStream out(&o), err(&e);
    QCOMPARE(runTrendCommand({QStringLiteral("check"), m_dir.filePath(QStringLiteral("special.KXO")),
                              QStringLiteral("--json")},
                             out, err),
             0);
    out.flush();
    err.flush();
    QJsonParseError error;
    const QJsonObject d = QJsonDocument::fromJson(o.toUtf8(), &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(d.value(QStringLiteral("lines")).toInt(), 3);
    // Signals come back as integers, and minima and maxima as numbers in file order.
    QCOMPARE(d.value(QStringLiteral("signals")).toArray(), (QJsonArray{2, 0, 3, 0, 0, 0}));
    QCOMPARE(d.value(QStringLiteral("minima")).toArray(), (QJsonArray{1.0, 0.0, -5.0, 0.0, 0.0, 0.0}));
    QCOMPARE(d.value(QStringLiteral("maxima")).toArray().at(0).toDouble(), 60.0);
    QCOMPARE(d.value(QStringLiteral("scaling")).toString(), QStringLiteral("applied"));
    QCOMPARE(d.value(QStringLiteral("drive")).toString(), QStringLiteral("2005"));
    QCOMPARE(d.value(QStringLiteral("flash")).toInt(), 1);
    // In JSON mode the scaling question goes to stderr, which keeps stdout a single JSON document.
    QVERIFY(e.contains(QLatin1String("CONFIRMATION: This trend file contains special scaling")));

    QString o2, e2;
    QTextStream out2(&o2), err2(&e2);
    QCOMPARE(runTrendCommand({QStringLiteral("check"), m_dir.filePath(QStringLiteral("empty.KXO")),
                              QStringLiteral("--json")},
                             out2, err2),
             1);
    out2.flush();
    // A failing JSON run puts nothing on stdout, not even a partial document.
    QVERIFY(o2.isEmpty());
}

// No widgets are needed, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestTrendFileCommands)
#include "tst_trendfiles.moc"
