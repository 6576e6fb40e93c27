/*
 * Checks the status readout both as pure decoding and as a live round against a simulated drive.
 * describeStatus turns the array of raw words, one per readout step, into a StatusDisplay of
 * formatted values, lamps and fault texts. statusReport then lays that display out as a four-box
 * report. StatusRig puts one drive on the bus and runs a StatusReadout through the shared
 * PollOwner, so the keypad tests can watch how the readout and a polling keypad hand the link to
 * each other between steps.
 */
#include "comm/PollOwner.h"
#include "comm/RegisterMap.h"
#include "comm/SimulatedDriveRig.h"
#include "monitor/StatusReadout.h"
#include "monitor/StatusReport.h"
#include "sim/DriveBus.h"
#include "trend/TrendRig.h"

#include <QtTest>

using namespace kx;

namespace {
// Builds the raw words a readout would have gathered: each value goes to every step that reads its
// register, unnamed steps stay 0, and a register no step reads is dropped.
std::array<quint16, kStatusSteps> words(std::initializer_list<std::pair<quint16, quint16>> registerValues)
{
    std::array<quint16, kStatusSteps> raw{};
    const auto& regs = statusReadoutRegisters();
    for (const auto& [reg, value] : registerValues)
        for (int i = 0; i < kStatusSteps; ++i)
            if (regs[std::size_t(i)] == reg)
                raw[std::size_t(i)] = value;
    return raw;
}

// One drive on the bus and the readout on it.
struct StatusRig : SimulatedDriveRig
{
    PollOwner owner;
    StatusReadout readout{link, prompt, owner};
    StatusRig()
    {
        bus.addStation(1, 21, 4);
        link.GoOnline();
        // Cleared after going online, so a test sees only the prompts raised by the readout
        // itself.
        prompt.clear();
    }
    SimulatedDrive& drive() { return *bus.station(1); }
    bool runToEnd()
    {
        // False if start() refuses or if the readout is still running after 10 s.
        return readout.start() && QTest::qWaitFor([this] { return !readout.isRunning(); }, 10000);
    }
};
} // namespace

class TestStatus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void display_data();
    void display();
    void statusLamps();
    void roundReadsTheDriveAndItsFault();
    void failedReadEndsTheReadout();
    void continuousScanRunsUntilStopped();
    void keypadGetsATurnAfterEveryStep();
    void keypadRequestedDuringAReadoutOpensBetweenSteps();
    void reportListsWhatWasRead();
    void reportBeforeAnyReadoutShowsNoValues();
};

void TestStatus::display_data()
{
    QTest::addColumn<std::array<quint16, kStatusSteps>>("raw");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");
    // Both frequency rows use the same word 513 = 600, under which 15000 reads 30.00 and 30000
    // reads 60.00.
    QTest::newRow("U02 at 60 Hz") << words({{513, 600}, {37, 15000}}) << "U02"
                                  << "30.00";
    QTest::newRow("U01") << words({{513, 600}, {36, 30000}}) << "U01"
                         << "60.00";
    // The same AIN word of 1000 reads as 100.0 % in one field and 20.0 mA in the other.
    QTest::newRow("AIN percent") << words({{42, 1000}}) << "AIN_PCT"
                                 << "100.0";
    QTest::newRow("AIN mA") << words({{42, 1000}}) << "AIN"
                            << "20.0";
    QTest::newRow("VIN volts") << words({{41, 1000}}) << "VIN"
                               << "10.0";
    QTest::newRow("current") << words({{39, 123}}) << "U04"
                             << "12.3";
    QTest::newRow("DC link") << words({{40, 311}}) << "U05"
                             << "311";
    QTest::newRow("second fault word") << words({{34, 2}}) << "FLTCODE"
                                       << "PGL";
    QTest::newRow("second fault text") << words({{34, 2}}) << "FLTDES"
                                       << "PG Line Fault";
    // Word 33 at 3 gives the text Error rather than a single fault's text.
    QTest::newRow("two faults") << words({{33, 3}}) << "FLTDES"
                                << "Error";
    // With no fault words the code reads as a dash.
    QTest::newRow("no fault") << words({}) << "FLTCODE"
                              << "-";
    QTest::newRow("alarm") << words({{35, 32}}) << "ALMDES"
                           << "Baseblock Alarm";
}

void TestStatus::display()
{
    using Words = std::array<quint16, kStatusSteps>;
    QFETCH(Words, raw);
    QFETCH(QString, field);
    QFETCH(QString, expected);
    const StatusDisplay d = describeStatus(raw);
    // Maps each row's field name to its display text; at() throws on a name not listed, so every
    // row must use one of these keys.
    const std::map<QString, QString> fields{{"U01", d.U01},
                                            {"U02", d.U02},
                                            {"U04", d.U04},
                                            {"U05", d.U05},
                                            {"AIN_PCT", d.AIN_PCT},
                                            {"AIN", d.AIN},
                                            {"VIN", d.VIN},
                                            {"FLTCODE", d.activeFault.code},
                                            {"FLTDES", d.activeFault.text},
                                            {"ALMDES", d.activeAlarm.text}};
    QCOMPARE(fields.at(field), expected);
}

void TestStatus::statusLamps()
{
    StatusDisplay d = describeStatus(words({{32, 5}}));
    QVERIFY(d.runReverse && !d.runForward && !d.stop);
    d = describeStatus(words({{32, 0}}));
    QVERIFY(d.stop && !d.runForward && !d.runReverse);
    // Word 44 at 0x81 lights inputs 0 and 7, its bits 0 and 7, and word 47 at 1 sets R1A and
    // clears R1B.
    d = describeStatus(words({{32, 0x89}, {47, 1}, {44, 0x81}}));
    QVERIFY(d.runForward && d.ready && d.fault && !d.alarm);
    QVERIFY(d.R1A && !d.R1B);
    QVERIFY(d.inputs[0] && d.inputs[7] && !d.inputs[1]);
    QVERIFY(d.faultActive == false); // the lamp follows the fault words, not the status bit
}

void TestStatus::roundReadsTheDriveAndItsFault()
{
    StatusRig rig;
    // Fault 16 reads back as OL1 Motor Overload Fault, and terminal bits 0x04 light input index 2.
    rig.drive().raiseFault(16);
    rig.drive().setInputTerminals(0x04);
    int steps = 0;
    QObject::connect(&rig.readout, &StatusReadout::stepDone, [&steps] { ++steps; });
    QVERIFY(rig.runToEnd());
    // A round emits stepDone once per step.
    QCOMPARE(steps, kStatusSteps);
    const StatusDisplay d = describeStatus(rig.readout.raw());
    QVERIFY(d.faultActive && d.fault);
    QCOMPARE(d.activeFault.code, QStringLiteral("OL1"));
    QCOMPARE(d.activeFault.text, QStringLiteral("Motor Overload Fault"));
    QVERIFY(d.inputs[2]);
    // The drive is not running, so output frequency reads 0.00.
    QCOMPARE(d.U02, QStringLiteral("0.00"));
    QVERIFY(rig.prompt.texts().isEmpty());
}

void TestStatus::failedReadEndsTheReadout()
{
    StatusRig rig;
    // The prompt raised on the failed read is answered with Abort.
    rig.prompt.setFallbackAnswer(PromptAnswer::Abort);
    rig.bus.injectFault(BusFault::NoReply, 1000);
    bool failed = false;
    QObject::connect(&rig.readout, &StatusReadout::failed, [&failed] { failed = true; });
    // runToEnd still succeeds because the readout stops; the failure shows through the failed
    // signal and the last prompt.
    QVERIFY(rig.runToEnd());
    QVERIFY(failed);
    QCOMPARE(rig.prompt.texts().last(), QStringLiteral("Communication failed no Status Report Available"));
}

void TestStatus::continuousScanRunsUntilStopped()
{
    StatusRig rig;
    // With continuous set, a new round starts after each completed one.
    rig.readout.continuous = true;
    int rounds = 0;
    QObject::connect(&rig.readout, &StatusReadout::roundCompleted, [&rounds] { ++rounds; });
    QVERIFY(rig.readout.start());
    QVERIFY(QTest::qWaitFor([&rounds] { return rounds >= 2; }, 10000));
    rig.readout.continuous = false; // unchecking ends it after the current round
    QVERIFY(QTest::qWaitFor([&] { return !rig.readout.isRunning(); }, 10000));
    // The readout stops on a finished round, with its step count at kStatusSteps.
    QCOMPARE(rig.readout.step(), kStatusSteps);
}

void TestStatus::keypadGetsATurnAfterEveryStep()
{
    StatusRig rig;
    test::PollingKeypad keypad(rig.link, rig.owner);
    rig.readout.setKeypad(&keypad);
    // Shown before the readout starts, so the keypad wants a turn from the first step on.
    keypad.showKeypad();
    QString turns;
    QObject::connect(&rig.readout, &StatusReadout::stepDone, [&turns] { turns += QLatin1Char('S'); });
    QObject::connect(&rig.owner, &PollOwner::changed, [&turns](int v) {
        if (v == PollOwner::kPoller)
            turns += QLatin1Char('K'); // the keypad hands the token back after its poll
    });
    QVERIFY(rig.runToEnd());
    QCOMPARE(turns.count(QLatin1Char('S')), kStatusSteps);
    // No two steps may follow each other without a K between them, so the token goes to the keypad
    // after every step.
    QVERIFY2(!turns.contains(QLatin1String("SS")), qPrintable(turns));
    // The bound lets one step go without a following poll.
    QVERIFY(keypad.polls >= kStatusSteps - 1);
}

void TestStatus::keypadRequestedDuringAReadoutOpensBetweenSteps()
{
    StatusRig rig;
    test::PollingKeypad keypad(rig.link, rig.owner);
    rig.readout.setKeypad(&keypad);
    int openedAfterStep = -1;
    // The first stepDone after step 3 that finds the keypad open records the step it opened after,
    // as step - 1.
    QObject::connect(&rig.readout, &StatusReadout::stepDone, [&](int step) {
        if (step == 3)
            rig.owner.requestKeypad(); // "Keypad" pressed while step 3's exchange finishes
        else if (openedAfterStep < 0 && keypad.isOpen())
            openedAfterStep = step - 1;
    });
    QVERIFY(rig.runToEnd());
    // Opened once step 3 was done, and the keypad then had its turns.
    QCOMPARE(openedAfterStep, 3);
    // At least kStatusSteps - 4 polls follow once the keypad has opened.
    QVERIFY(keypad.polls >= kStatusSteps - 4);
}

void TestStatus::reportListsWhatWasRead()
{
    // Reverse run while ready, a motor overload, a baseblock alarm, S2 closed, the relay drawn.
    const StatusDisplay d = describeStatus(words({{32, 0x0D},
                                                  {513, 600},
                                                  {37, 15000},
                                                  {39, 123},
                                                  {42, 1000},
                                                  {44, 0x02},
                                                  {47, 0x01},
                                                  {33, 16},
                                                  {35, 32}}));
    // true marks the words as read; the first box then holds the lamp lines, a blank line, and the
    // fault and alarm lines.
    const FourBoxContent c =
        statusReport(d, true, {QStringLiteral("Pump station 4")}, QStringLiteral("Node 03"),
                     QDateTime(QDate(2026, 3, 4), QTime(10, 20, 30)));
    QCOMPARE(c.title, QStringLiteral("Status and Fault Diagnostics Report"));
    QCOMPARE(c.date, QStringLiteral("03/04/2026"));
    QCOMPARE(c.boxLines[0], (QStringList{QStringLiteral("- READY"), QStringLiteral("- RUNNING REVERSE"),
                                         QString(), QStringLiteral("Active fault: OL1 Motor Overload Fault"),
                                         QStringLiteral("Active alarm: BB Baseblock Alarm")}));
    // The second box holds running values, the third terminals and relays, the fourth analog
    // signals.
    QVERIFY(c.boxLines[1].contains(QStringLiteral("Output frequency: 30.00 Hz")));
    QVERIFY(c.boxLines[1].contains(QStringLiteral("Output current: 12.3 A.")));
    // Word 44 at 0x02 lights only S2, and word 47 at 1 sets R1A.
    for (const char* line : {"[S1] OFF", "[S2] ON", "[S8] OFF", "[R1A] ON", "[R1B] OFF", "[DO1] OFF"})
        QVERIFY2(c.boxLines[2].contains(QLatin1String(line)), line);
    QVERIFY(c.boxLines[3].contains(QStringLiteral("Analog input AIN: 100.0 %, 20.0 mA")));
    QCOMPARE(c.paperInfo, QStringList{QStringLiteral("Pump station 4")});
    QCOMPARE(c.network, QStringLiteral("Node 03"));
}

void TestStatus::reportBeforeAnyReadoutShowsNoValues()
{
    // Zero words would read as a stopped drive with open terminals: nothing was read, so nothing is claimed.
    const FourBoxContent c = statusReport(describeStatus(words({})), false, {}, QStringLiteral("No Network"),
                                          QDateTime(QDate(2026, 3, 4), QTime(10, 20, 30)));
    QCOMPARE(c.boxLines[0].first(), QStringLiteral("-"));
    QVERIFY(!c.boxLines[0].contains(QStringLiteral("- STOPPED")));
    QVERIFY(c.boxLines[1].contains(QStringLiteral("Output frequency: -")));
    QVERIFY(c.boxLines[2].contains(QStringLiteral("[S1] -")));
    QVERIFY(c.boxLines[2].contains(QStringLiteral("[R1B] -")));
    QVERIFY(c.paperInfo.isEmpty());

    // A readout without fault or alarm.
    const FourBoxContent quiet = statusReport(describeStatus(words({{32, 0x08}})), true, {}, QString(),
                                              QDateTime(QDate(2026, 3, 4), QTime(10, 20, 30)));
    QCOMPARE(quiet.boxLines[0],
             (QStringList{QStringLiteral("- READY"), QStringLiteral("- STOPPED"), QString(),
                          QStringLiteral("Active fault: -"), QStringLiteral("Active alarm: -")}));
    QCOMPARE(quiet.network, QStringLiteral("-"));
}

QTEST_GUILESS_MAIN(TestStatus)
#include "tst_status.moc"
