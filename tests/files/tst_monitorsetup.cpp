/*
 * Tests the monitor setup file's writer, reader, save and load. fileWith takes the writer's output
 * for one fixed setup and date and swaps chosen lines, so each reader case differs from a valid
 * file in a single line. ScriptedPrompt records each text the code under test shows, and every
 * test checks those texts: none on success, exactly the expected ones on failure. readerChecks
 * runs the readerChecks_data table, where an empty message means the read must succeed.
 */
#include "files/MonitorSetupFile.h"
#include "services/ScriptedPrompt.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace kx;

namespace {
// Passed to read and load as the signal count, so valid signal indexes run from 0 to 10: "S4=10"
// is accepted and "S4=11" is rejected.
constexpr int kSignals = 11; // "NOT USED" and the ten analog values

// A file as the writer makes it, with the given lines replaced (1-based line numbers).
QStringList fileWith(std::initializer_list<std::pair<int, QString>> replaced)
{
    // The date is fixed so that the composed DATE line, and with it every replaced file, is the
    // same on each run.
    MonitorSetup setup;
    setup.signal = {1, 2, 3, 10};
    setup.meter = {0, 1, 3, 4};
    MonitorSetupContext context;
    context.date = QDate(2026, 3, 4);
    QStringList lines = MonitorSetupFile::compose(setup, context);
    for (const auto& [number, text] : replaced)
        lines[number - 1] = text;
    return lines;
}
} // namespace

class TestMonitorSetup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writerLines();
    void roundTrip();
    void readerChecks_data();
    void readerChecks();
    void unknownMeterTypeKeepsThatMonitor();
    void sectionsOutOfOrder();
    void failedSaveIsSaid();
};

void TestMonitorSetup::writerLines()
{
    const QStringList lines = fileWith({});
    QCOMPARE(lines.size(), 34);
    QCOMPARE(lines[2], QStringLiteral("FILE TYPE  : Norvik KX300 FILE 2.10.00"));
    QCOMPARE(lines[3], QStringLiteral("DATE       : 03/04/2026"));
    QCOMPARE(lines[17], QStringLiteral("2001"));
    // Each value is padded to two characters: 1 becomes " 1" and 10 stays "10".
    QCOMPARE(lines[25], QStringLiteral("S1= 1;S2= 2;S3= 3;S4=10;"));
    QCOMPARE(lines[33], QStringLiteral("M1= 0;M2= 1;M3= 3;M4= 4;"));
}

void TestMonitorSetup::roundTrip()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("PANEL.KXM"));
    MonitorSetup setup;
    setup.signal = {4, 0, 7, 10};
    setup.meter = {2, 4, 0, 3};
    MonitorSetupContext context;
    context.driveTypeCode = 21;
    context.flashNumber = 1234;
    context.date = QDate::currentDate();
    ScriptedPrompt prompt;
    QVERIFY(MonitorSetupFile::save(path, setup, context, prompt));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The raw bytes are checked so the CRLF line ending of the written file is tested as well as
    // the reader.
    QVERIFY(file.readAll().contains("S1= 4;S2= 0;S3= 7;S4=10;\r\n"));
    const std::optional<MonitorSetup> back = MonitorSetupFile::load(path, kSignals, prompt);
    QVERIFY(back);
    QCOMPARE(back->signal, setup.signal);
    QCOMPARE(back->meter, setup.meter);
    QVERIFY(back->hasMeters);
    // A save and load that both succeed show no prompt text.
    QVERIFY(prompt.texts().isEmpty());
}

void TestMonitorSetup::readerChecks_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("message"); // empty: accepted
    QTest::newRow("as written") << fileWith({}) << "";
    QTest::newRow("lower case and blanks around") << fileWith({{24, "  [monitor signals kx300]  "}}) << "";
    QTest::newRow("signal index beyond the list")
        << fileWith({{26, "S1= 1;S2= 2;S3= 3;S4=11;"}}) << "Error in line : 26 !";
    // A meter type of 5 is accepted, but -1 below is an error; unknownMeterTypeKeepsThatMonitor
    // shows what happens to such a monitor.
    QTest::newRow("meter type beyond the list") << fileWith({{34, "M1= 0;M2= 5;M3= 3;M4= 4;"}}) << "";
    QTest::newRow("negative meter type")
        << fileWith({{34, "M1= 0;M2=-1;M3= 3;M4= 4;"}}) << "Error in line : 34 !";
    // The last field lacks its semicolon.
    QTest::newRow("short signal line")
        << fileWith({{26, "S1= 1;S2= 2;S3= 3;S4=1"}}) << "Error in line : 26 !";
    QTest::newRow("semicolon missing")
        << fileWith({{26, "S1= 1:S2= 2;S3= 3;S4= 1;"}}) << "Error in line : 26 !";
    QTest::newRow("monitors out of order")
        << fileWith({{26, "S2= 1;S1= 2;S3= 3;S4= 1;"}}) << "Error in line : 26 !";
    QTest::newRow("not a number") << fileWith({{34, "M1= x;M2= 1;M3= 3;M4= 4;"}}) << "Error in line : 34 !";
    QTest::newRow("unknown model code")
        << fileWith({{18, "ZZZZ"}})
        << "Drive Type Information must be set before parameter section !, file transfer aborted !";
    // The expected message starts with a space, and QCOMPARE on the text list checks that exactly.
    QTest::newRow("no signal line") << fileWith({{26, ""}}) << " SIGNAL INFORMATION MISSING !";
    // Seven digits are rejected, and the message names the flash number section.
    QTest::newRow("flash number too long")
        << fileWith({{22, "1234567"}})
        << "Flash number Information must be set before parameter section !, file transfer aborted !";
}

void TestMonitorSetup::readerChecks()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, message);
    ScriptedPrompt prompt;
    const std::optional<MonitorSetup> setup = MonitorSetupFile::read(lines, kSignals, prompt);
    QCOMPARE(bool(setup), message.isEmpty());
    if (message.isEmpty()) {
        // The accepted rows change only the header or the meter line, so the signals read must
        // still be those fileWith wrote.
        QCOMPARE(setup->signal, (std::array<int, kMonitors>{1, 2, 3, 10}));
        QVERIFY(prompt.texts().isEmpty());
    } else {
        QCOMPARE(prompt.texts(), QStringList{message});
    }
}

void TestMonitorSetup::unknownMeterTypeKeepsThatMonitor()
{
    // Types 0..4 are applied; any other leaves that monitor's meter as it was and the load goes on.
    ScriptedPrompt prompt;
    const std::optional<MonitorSetup> setup =
        MonitorSetupFile::read(fileWith({{34, "M1= 2;M2= 5;M3=99;M4= 4;"}}), kSignals, prompt);
    QVERIFY(setup);
    QVERIFY(setup->hasMeters);
    // M2=5 and M3=99 fall outside 0..4, so those two monitors get kMeterKept, while M1 and M4 take
    // 2 and 4.
    QCOMPARE(setup->meter, (std::array<int, kMonitors>{2, kMeterKept, kMeterKept, 4}));
    QCOMPARE(setup->signal, (std::array<int, kMonitors>{1, 2, 3, 10}));
    QVERIFY(prompt.texts().isEmpty());
}

void TestMonitorSetup::sectionsOutOfOrder()
{
    // The signal section before the flash number and the drive type.
    const QStringList lines{QStringLiteral("[MONITOR SIGNALS KX300]"),
                            QStringLiteral("S1= 1;S2= 2;S3= 3;S4= 4;"), QStringLiteral("[FLASH NO.]"),
                            QStringLiteral("0")};
    ScriptedPrompt prompt;
    QVERIFY(!MonitorSetupFile::read(lines, kSignals, prompt));
    // Both texts must appear in this order, first the flash number and then the drive type.
    QCOMPARE(
        prompt.texts(),
        (QStringList{QStringLiteral("Flash number Information must be set before parameter section !, file "
                                    "transfer aborted !"),
                     QStringLiteral("Drive Type Information must be set before parameter section !, file "
                                    "transfer aborted !")}));
    ScriptedPrompt empty;
    // With no lines at all, only the drive type message is shown.
    QVERIFY(!MonitorSetupFile::read({}, kSignals, empty));
    QCOMPARE(empty.texts(), QStringList{QStringLiteral("DRIVE TYPE INFORMATION MISSING !")});
}

void TestMonitorSetup::failedSaveIsSaid()
{
    QTemporaryDir dir;
    ScriptedPrompt prompt;
    // QTemporaryDir does not create the "missing" subfolder, so the save fails and the prompt must
    // show one text.
    QVERIFY(!MonitorSetupFile::save(dir.filePath(QStringLiteral("missing/PANEL.KXM")), MonitorSetup(),
                                    MonitorSetupContext(), prompt));
    QCOMPARE(prompt.texts().size(), 1);
    QVERIFY(prompt.texts().first().startsWith(QLatin1String("The monitor setup could not be saved")));
    ScriptedPrompt reading;
    // Loading a folder path fails, and the prompt shows only "FILE ERROR!".
    QVERIFY(!MonitorSetupFile::load(dir.path(), kSignals, reading)); // a folder is no setup file
    QCOMPARE(reading.texts(), QStringList{QStringLiteral("FILE ERROR!")});
}

// The tests run without a GUI application object.
QTEST_GUILESS_MAIN(TestMonitorSetup)
#include "tst_monitorsetup.moc"
