/*
 * Tests the drive link's Modbus register exchanges against a simulated drive bus, with a scripted
 * prompt standing in for the error window. Each test builds a Rig, which wires settings, prompt,
 * event log, parameter table, bus and port into one DriveLink on a shared virtual clock. The test
 * then injects bus faults and checks the frames sent, the value returned, the prompt texts shown
 * and the error lines logged. Helper functions pick registers whose drive values differ from their
 * neighbours, and read the drive's own word as the reference value. Data-driven slots feed fault
 * scripts, timings and pacing modes into shared test bodies.
 */
#include "comm/CommErrorPrompt.h"
#include "comm/DriveLink.h"
#include "comm/ModbusFrames.h"
#include "comm/RegisterMap.h"
#include "comm/SerialSettings.h"
#include "model/ProgramMemory.h"
#include "services/EventLog.h"
#include "services/ScriptedPrompt.h"
#include "sim/DriveBus.h"
#include "sim/SimulatedDrive.h"
#include "sim/SimulatedPort.h"

#include <QtTest>

using namespace kx;

namespace {

// One drive (type 21, newest firmware) on an in-process bus, with short timer periods so
// every time-out in these tests costs milliseconds.
struct Rig
{
    SerialSettings settings;
    ScriptedPrompt prompt;
    EventLog log;
    ProgramMemory memory;
    DriveBus bus;
    // Members are built in declaration order, so bus must come before the port that is built on
    // it, and settings, prompt and log must come before the link that takes them.
    SimulatedPort port{bus, 1};
    DriveLink link{settings, prompt, log};

    // echo makes the bus repeat each request back on the line and tells the link to expect that;
    // paced makes the bus carry characters at line speed.
    explicit Rig(bool echo = false, bool paced = false)
    {
        // Station 1 is the only station on this bus, so any request to another address gets no
        // answer.
        bus.addStation(1, 21, 4);
        bus.setPacing(paced);
        if (paced)
            settings.baudIndex = 3; // 9600 baud: a paced exchange well inside the short reply window
        // With no latency, a reply is ready as soon as its request is complete, unless a fault
        // script or a test delays it.
        bus.setLatencyMs(0);
        bus.setEcho(echo);
        bus.setLateMs(1000); // later than all five attempts and the quiet waits between them
        settings.portIndex = 0;
        settings.transmissionDelay = 0;
        // The link and the drives share one virtual clock: no verdict depends on how busy the
        // machine is.
        link.clock().setVirtualTime(true);
        bus.setClock(&link.clock());
        link.setPort(&port);
        link.setParameterTable(&memory.table);
        link.setEchoMode(echo);
        // The first value sets the reply tick; the network tests note that a tick of 5 gives a 50
        // ms reply window, which is why a 70 ms latency later misses every reply.
        link.clock().setTestPeriods(5, 1);
        // Opening the port here brings the link online before any test body runs; offline tests
        // must go offline explicitly.
        link.ApplySerialSettings();
        // Drops anything recorded during setup, so each test's prompt checks see only its own
        // windows.
        prompt.clear();
    }
    // Dereferences without a check; valid only because the constructor always adds station 1.
    SimulatedDrive& drive() { return *bus.station(1); }
    // Counts the frames the bus has carried; the tests use it as the number of attempts the link
    // sent.
    int frames() const { return bus.stats().frames; }
    // Keeps only the log lines that carry a reported communication error, so silent retries show
    // up as an empty list.
    QStringList errorLines() const { return log.lines().filter(QStringLiteral("Communication Error: ")); }
};

// A port the system refuses to open.
class RefusedPort : public SerialPort
{
public:
    // Left public so a test can switch from a permission problem to a missing device between two
    // open attempts.
    PortOpenError error = PortOpenError::PermissionDenied;
    // Every open fails and every other call reports nothing, so the link can only take the
    // failed-open path.
    bool open(int) override { return false; }
    void close() override {}
    bool isOpen() const override { return false; }
    PortOpenError openError() const override { return error; }
    QString openErrorDetail() const override { return QStringLiteral("/dev/ttyUSB0: Permission denied"); }
    void setLineSettings(const LineSettings&) override {}
    LineSettings lineSettings() const override { return {}; }
    bool setRts(bool) override { return false; }
    bool setDtr(bool) override { return false; }
    bool cts() const override { return false; }
    qint64 freeOutputSpace() const override { return 0; }
    qint64 queuedOutputBytes() const override { return 0; }
    qint64 write(const QByteArray&) override { return -1; }
    qint64 bytesAvailable() const override { return 0; }
    QByteArray read(qint64) override { return {}; }
};

// The code must exist in the table: the pointer returned by findCode is dereferenced as is.
quint16 registerOf(ProgramMemory& memory, const char* code)
{
    return memory.table.findCode(QLatin1String(code))->Register;
}

// Parameter registers whose values differ from their neighbours', so a reply that lands in the
// wrong exchange shows as a wrong value.
QList<quint16> distinctRegisters(Rig& rig, int count)
{
    QList<quint16> registers;
    quint16 previous = 0;
    // Stops at count registers or at the end of the table, so the list can be shorter; callers
    // check its size.
    for (int i = 0; i < rig.memory.table.count() && registers.size() < count; ++i) {
        const ParameterRecord& r = rig.memory.table.at(i);
        quint16 word = 0;
        // Registers the drive refuses to read (a nonzero code) are skipped, because they have no
        // value to compare.
        if (rig.drive().readRegister(r.Register, word) != 0)
            continue;
        // Only the immediately previous pick is compared: with drive words 5, 5, 7 the first and
        // third registers are kept, and a later register may repeat an earlier value.
        if (registers.isEmpty() || word != previous) {
            registers << r.Register;
            previous = word;
        }
    }
    return registers;
}

// Reads straight from the simulated drive, bypassing the link and bus, so it serves as the
// reference value; a refused read leaves 0.
quint16 driveWord(Rig& rig, quint16 reg)
{
    quint16 word = 0;
    rig.drive().readRegister(reg, word);
    return word;
}

} // namespace

// Qt Test class whose private slots are the test functions; each slot with a _data partner runs
// once per row that the partner adds.
class TestLink : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readAndWriteRoundTrip();
    void echoModeNeedsFifteenBytes();
    void faultsRetrySilentlyThenOpenTheWindow_data();
    void faultsRetrySilentlyThenOpenTheWindow();
    void oneFaultIsRetriedWithoutAWord();
    void retryThenSixthFailureOpensWindowAgain();
    void abortGivesFalseAndZero();
    void quietAndQuickReadsGiveUp();
    void ignoreSettingSuppressesWindow();
    void driveErrorReplyIsReportedOnce();
    void driveErrorIgnoredCountsAsWritten();
    void writeQuietGivesUpOnRefusal();
    void offlineSendIsRefused();
    void openFailureStaysOffline();
    void permissionProblemNamesTheGroup();
    void onlineAndOfflineAreShown();
    void driveHelpers();
    void converterHandshake();
    void windowClosedRepeatsLastChoice();
    void faultScriptsNeverStoreAWrongValue_data();
    void faultScriptsNeverStoreAWrongValue();
    void staleRepliesAcrossWritesAndReads_data();
    void staleRepliesAcrossWritesAndReads();
    void lateReplyNeverStandsInForALostOne();
    void refusalBehindAnUnexpectedEchoFails_data();
    void refusalBehindAnUnexpectedEchoFails();
    void writeReplyCutToFiveIsRetried();
    void slowDriveFailsAndSaysSo();
    void traceAndStatistics();
};

void TestLink::readAndWriteRoundTrip()
{
    Rig rig;
    // Starts nonzero so the check proves the read overwrote it.
    quint16 value = 1;
    QVERIFY(rig.link.ReadRegister(1, DriveRegister::DriveType, value));
    QCOMPARE(value, quint16(21));
    const quint16 an01 = registerOf(rig.memory, "An-01");
    QVERIFY(rig.link.WriteRegister(1, an01, 1234));
    QVERIFY(rig.link.ReadRegisterQuick(1, an01, value));
    QCOMPARE(value, quint16(1234));
    // One read, one write and one quick read, each answered at the first attempt: exactly three
    // frames.
    QCOMPARE(rig.frames(), 3);
    QVERIFY(rig.prompt.shown().isEmpty());
}

void TestLink::echoModeNeedsFifteenBytes()
{
    {
        // With an echoing line and echo mode on, each read sees its own 8-byte request echoed
        // before the 7-byte reply, 15 bytes in all.
        Rig rig(true);
        quint16 value = 0;
        QVERIFY(rig.link.ReadRegisterQuiet(1, DriveRegister::DriveType, value));
        QCOMPARE(value, quint16(21));
        QVERIFY(rig.link.WriteRegisterQuiet(1, registerOf(rig.memory, "An-02"), 100));
    }
    {
        // Echo mode on a line that does not echo: the 7 reply bytes are never enough.
        Rig rig;
        rig.link.setEchoMode(true);
        quint16 value = 0;
        QVERIFY(!rig.link.ReadRegisterQuiet(1, DriveRegister::DriveType, value));
        QCOMPARE(rig.link.lastFailureText(), QStringLiteral("Not enough data received from the KX300!"));
        // Only the drive's 7-byte reply arrived, short of the 15 that echo mode waits for.
        QCOMPARE(rig.link.receiveBuffer().count(), 7);
    }
}

void TestLink::faultsRetrySilentlyThenOpenTheWindow_data()
{
    // Each row pairs a fault with the exact prompt text; write rows expect a space before the
    // final exclamation mark, unlike their read counterparts.
    QTest::addColumn<int>("fault");
    QTest::addColumn<bool>("write");
    QTest::addColumn<QString>("text");
    QTest::newRow("no reply") << int(BusFault::NoReply) << false << QStringLiteral("No message received!");
    QTest::newRow("no reply, write") << int(BusFault::NoReply) << true
                                     << QStringLiteral("No message received !");
    QTest::newRow("truncated") << int(BusFault::Truncated) << false
                               << QStringLiteral("Not enough data received from the KX300!");
    QTest::newRow("swapped crc") << int(BusFault::CorruptCrc) << false
                                 << QStringLiteral("Received CRC does not match!");
    QTest::newRow("swapped crc, write")
        << int(BusFault::CorruptCrc) << true << QStringLiteral("Received CRC does not match !");
    QTest::newRow("wrong station") << int(BusFault::WrongStation) << false
                                   << QStringLiteral("Slave Address returned does not match!");
    // A reply later than every attempt is reported like no reply at all.
    QTest::newRow("late") << int(BusFault::Late) << false << QStringLiteral("No message received!");
}

void TestLink::faultsRetrySilentlyThenOpenTheWindow()
{
    QFETCH(int, fault);
    QFETCH(bool, write);
    QFETCH(QString, text);
    Rig rig;
    // Five faults cover all five attempts, so the link must give up and open the window.
    rig.bus.injectFault(BusFault(fault), 5);
    // The queued answer is taken by the one window expected here; a second window would find no
    // answer queued.
    rig.prompt.queueAnswer(PromptAnswer::Abort);
    quint16 value = 7;
    const bool ok = write ? rig.link.WriteRegister(1, registerOf(rig.memory, "An-01"), 500)
                          : rig.link.ReadRegister(1, DriveRegister::DriveType, value);
    QVERIFY(!ok);
    QCOMPARE(rig.frames(), 5);
    // One window, with the fault's text and all three buttons, after five silent attempts.
    QCOMPARE(rig.prompt.texts(), QStringList{text});
    QCOMPARE(rig.prompt.shown().first().buttons, PromptButtons::RetryAbortIgnore);
    QCOMPARE(rig.errorLines().size(), 1);
    QVERIFY(rig.errorLines().first().endsWith(QStringLiteral("Communication Error: ") + text));
    // A failed read resets the caller's value to 0; the 7 set above proves it was overwritten.
    if (!write)
        QCOMPARE(value, quint16(0));
}

void TestLink::oneFaultIsRetriedWithoutAWord()
{
    Rig rig;
    // Two different faults on the first two exchanges; the third exchange is clean.
    rig.bus.injectFault(BusFault::Noise);
    rig.bus.injectFault(BusFault::CorruptCrc);
    quint16 value = 0;
    QVERIFY(rig.link.ReadRegister(1, DriveRegister::DriveType, value));
    QCOMPARE(value, quint16(21));
    // Two failed attempts plus the successful one make three frames, and the retry counter keeps
    // the two failures.
    QCOMPARE(rig.frames(), 3);
    QCOMPARE(int(rig.link.retryCounter()), 2);
    QVERIFY(rig.prompt.shown().isEmpty());
    QVERIFY(rig.errorLines().isEmpty());
}

void TestLink::retryThenSixthFailureOpensWindowAgain()
{
    Rig rig;
    // Six failures: five before the first window and one after it.
    rig.bus.injectFault(BusFault::NoReply, 6);
    rig.prompt.queueAnswer(PromptAnswer::Retry);
    rig.prompt.queueAnswer(PromptAnswer::Retry);
    quint16 value = 0;
    // Five failures, Retry, a sixth failure straight to the window, Retry, then the answer.
    QVERIFY(rig.link.ReadRegister(1, DriveRegister::DriveType, value));
    QCOMPARE(value, quint16(21));
    // Five failed frames, one after the first Retry that fails again, and the seventh that is
    // answered.
    QCOMPARE(rig.frames(), 7);
    QCOMPARE(rig.prompt.texts(),
             (QStringList{QStringLiteral("No message received!"), QStringLiteral("No message received!")}));
}

void TestLink::abortGivesFalseAndZero()
{
    Rig rig;
    // A reply from the wrong station on all five attempts ends in the window, where Abort is
    // chosen.
    rig.bus.injectFault(BusFault::WrongStation, 5);
    rig.prompt.queueAnswer(PromptAnswer::Abort);
    quint16 value = 99;
    QVERIFY(!rig.link.ReadRegister(1, DriveRegister::DriveType, value));
    QCOMPARE(value, quint16(0));
    // The drive is fine afterwards: the next transaction starts with a fresh counter.
    QVERIFY(rig.link.ReadRegister(1, DriveRegister::DriveType, value));
    // The retry counter resets at the start of each transaction, not only on success.
    QCOMPARE(int(rig.link.retryCounter()), 0);
}

void TestLink::quietAndQuickReadsGiveUp()
{
    Rig rig;
    quint16 value = 5;
    // Two faults are enough to make a quick read give up: it sends two frames and neither is
    // answered.
    rig.bus.injectFault(BusFault::NoReply, 2);
    QVERIFY(!rig.link.ReadRegisterQuick(1, DriveRegister::DriveType, value));
    QCOMPARE(rig.frames(), 2);
    QCOMPARE(value, quint16(0));
    rig.bus.injectFault(BusFault::NoReply, 5);
    // A quiet read makes five attempts: 2 frames from before plus 5 makes 7.
    QVERIFY(!rig.link.ReadRegisterQuiet(1, DriveRegister::DriveType, value));
    QCOMPARE(rig.frames(), 7);
    // Neither read opens a window or writes an error line; the failure reaches only the return
    // value and lastFailureText.
    QVERIFY(rig.prompt.shown().isEmpty());
    QVERIFY(rig.errorLines().isEmpty());
    // A station nobody answers for.
    QVERIFY(!rig.link.ReadRegisterQuick(9, DriveRegister::Status, value));
    QCOMPARE(rig.link.lastFailureText(), QStringLiteral("No message received!"));
}

void TestLink::ignoreSettingSuppressesWindow()
{
    Rig rig;
    // With errors set to be ignored, an ignorable read that fails on every attempt reports success
    // with ignored set, zeroes the value and logs one error line instead of prompting.
    rig.link.setIgnoreCommErrors(true);
    rig.bus.injectFault(BusFault::NoReply, 5);
    quint16 value = 3;
    bool ignored = false;
    QVERIFY(rig.link.ReadRegisterIgnorable(1, DriveRegister::DriveType, value, ignored));
    QVERIFY(ignored);
    QCOMPARE(value, quint16(0));
    QVERIFY(rig.prompt.shown().isEmpty());
    QCOMPARE(rig.errorLines().size(), 1);
    QVERIFY(
        rig.errorLines().first().endsWith(QStringLiteral(" > Communication Error: No message received!")));

    // Mode 0 (a plain read) is never suppressed.
    rig.bus.injectFault(BusFault::NoReply, 5);
    rig.prompt.queueAnswer(PromptAnswer::Abort);
    // The plain read still opens the window, and the queued Abort ends it.
    QVERIFY(!rig.link.ReadRegister(1, DriveRegister::DriveType, value));
    QCOMPARE(rig.prompt.shown().size(), 1);

    // Without L22 the window's Ignore gives the same result.
    rig.link.setIgnoreCommErrors(false);
    rig.bus.injectFault(BusFault::Truncated, 5);
    rig.prompt.queueAnswer(PromptAnswer::Ignore);
    QVERIFY(rig.link.ReadRegisterIgnorable(1, DriveRegister::DriveType, value, ignored));
    QVERIFY(ignored);
}

void TestLink::driveErrorReplyIsReportedOnce()
{
    Rig rig;
    ParameterRecord* an01 = rig.memory.table.findCode(QStringLiteral("An-01"));
    rig.prompt.queueAnswer(PromptAnswer::Abort);
    // 500.00 Hz: above the drive's limit, refused with code 3.
    QVERIFY(!rig.link.WriteRegister(1, an01->Register, 50000));
    QCOMPARE(rig.frames(), 1);
    QCOMPARE(rig.prompt.texts(), QStringList{QStringLiteral("An-01 ") + an01->Title +
                                             QStringLiteral("\n Write-in Upper/lower Limit Error")});
    // In the log the line break becomes a space, hence the double space before the reason.
    QVERIFY(rig.errorLines().first().endsWith(QStringLiteral("Communication Error: An-01 ") + an01->Title +
                                              QStringLiteral("  Write-in Upper/lower Limit Error")));

    // Writing the status word: refused with code 7; Retry sends again.
    rig.prompt.clear();
    rig.prompt.queueAnswer(PromptAnswer::Retry);
    rig.prompt.queueAnswer(PromptAnswer::Abort);
    // Retry sends the refused write once more and Abort ends it: 1 earlier frame plus 2 makes 3,
    // with two windows.
    QVERIFY(!rig.link.WriteRegister(1, DriveRegister::Status, 1));
    QCOMPARE(rig.frames(), 3);
    QCOMPARE(rig.prompt.texts().size(), 2);
    QCOMPARE(rig.prompt.texts().first(), QStringLiteral("?? Write-in Error reported by the KX300 !"));
}

void TestLink::driveErrorIgnoredCountsAsWritten()
{
    Rig rig;
    rig.prompt.queueAnswer(PromptAnswer::Ignore);
    // Register 3000 is refused with a register-number error; Ignore makes the write count as done.
    QVERIFY(rig.link.WriteRegister(1, 3000, 1));
    QCOMPARE(rig.prompt.texts(),
             QStringList{QStringLiteral("?? Register No. Error Reported by the KX300 !")});

    // A short write reply at the fifth failure offers Ignore too, and Ignore accepts it.
    rig.prompt.clear();
    rig.bus.injectFault(BusFault::Truncated, 5);
    rig.prompt.queueAnswer(PromptAnswer::Ignore);
    // Five truncated replies reach the window, and Ignore accepts the write.
    QVERIFY(rig.link.WriteRegister(1, registerOf(rig.memory, "An-01"), 100));
    // (cut to exactly five bytes it reads as a drive error reply: the same tail after a label)
    QCOMPARE(rig.prompt.texts().size(), 1);
    QVERIFY(rig.prompt.texts().first().endsWith(QStringLiteral("Not enough data received from the KX300 !")));

    // With L22 a drive error is logged and taken as written.
    rig.prompt.clear();
    // With errors set to be ignored, the refused write succeeds without any window.
    rig.link.setIgnoreCommErrors(true);
    QVERIFY(rig.link.WriteRegister(1, 3000, 1));
    QVERIFY(rig.prompt.shown().isEmpty());
}

void TestLink::writeQuietGivesUpOnRefusal()
{
    Rig rig;
    // Unlike WriteRegister, which prompts after one refused frame, the quiet write retries the
    // refusal on all five attempts, then fails silently with the refusal text.
    QVERIFY(!rig.link.WriteRegisterQuiet(1, DriveRegister::Status, 1));
    QCOMPARE(rig.frames(), 5);
    QVERIFY(rig.prompt.shown().isEmpty());
    QCOMPARE(rig.link.lastFailureText(), QStringLiteral("?? Write-in Error reported by the KX300 !"));
}

void TestLink::offlineSendIsRefused()
{
    Rig rig;
    int setupOpened = 0;
    // Counts how often the link asks for the setup dialog when a transaction is refused offline.
    rig.link.setSetupOpener([&] { ++setupOpened; });
    rig.link.GoOffline();
    QVERIFY(!rig.link.Online());
    quint16 value = 4;
    // Both calls are refused before anything is sent: each opens setup once and shows one error
    // window, and a refused read zeroes the value.
    QVERIFY(!rig.link.ReadRegister(1, DriveRegister::DriveType, value));
    QCOMPARE(value, quint16(0));
    QVERIFY(!rig.link.WriteRegisterQuiet(1, DriveRegister::Command, 0));
    QCOMPARE(setupOpened, 2);
    QCOMPARE(
        rig.prompt.texts(),
        QStringList(2, QStringLiteral("Communication status: OFFLINE, please select communication setup!")));
    QCOMPARE(rig.prompt.shown().first().kind, PromptKind::Error);
    QVERIFY(rig.link.offlineRefused());
    // No frame reached the bus while the link was offline.
    QCOMPARE(rig.frames(), 0);
}

void TestLink::openFailureStaysOffline()
{
    Rig rig;
    // Port index 3 is a port with nothing behind it in the simulated setup.
    rig.settings.portIndex = 3; // Com4: nothing there
    QVERIFY(!rig.link.ApplySerialSettings());
    QVERIFY(!rig.link.Online());
    QCOMPARE(rig.prompt.texts(),
             QStringList{QStringLiteral("Unable to open the selected Communication port!")});
    // A failed open is a warning rather than an error, and the link logs that it is offline.
    QCOMPARE(rig.prompt.shown().first().kind, PromptKind::Warning);
    QVERIFY(rig.log.lines().last().endsWith(QStringLiteral(" > Communication OFFLINE")));
}

void TestLink::permissionProblemNamesTheGroup()
{
    // Built by hand rather than with a Rig, because the link needs the refusing port.
    SerialSettings settings;
    ScriptedPrompt prompt;
    EventLog log;
    RefusedPort port;
    DriveLink link(settings, prompt, log);
    link.setPort(&port);
    QVERIFY(!link.GoOnline());
    const QString text = prompt.texts().value(0);
    QVERIFY(text.startsWith(QStringLiteral("Unable to open the selected Communication port!")));
#ifndef Q_OS_WIN
    QVERIFY(text.contains(QStringLiteral("/dev/ttyUSB0: Permission denied")));
    QVERIFY(text.contains(QStringLiteral("\"dialout\" group")));
#endif
    // A missing device gets the plain message.
    prompt.clear();
    // Any other open error gets only the plain message.
    port.error = PortOpenError::NotFound;
    QVERIFY(!link.GoOnline());
    QCOMPARE(prompt.texts(), QStringList{QStringLiteral("Unable to open the selected Communication port!")});
}

void TestLink::onlineAndOfflineAreShown()
{
    Rig rig;
    QSignalSpy online(&rig.link, &DriveLink::onlineShown);
    QSignalSpy offline(&rig.link, &DriveLink::offlineShown);
    // Reapplying the settings clears the scanned flag, so a scan must run again after the port is
    // reopened.
    rig.link.setNetworkScanned(true);
    // The port is already open from the Rig, so applying the settings closes it and opens it
    // again, firing each signal once.
    QVERIFY(rig.link.ApplySerialSettings()); // reopens: offline, then online
    QCOMPARE(offline.count(), 1);
    QCOMPARE(online.count(), 1);
    QVERIFY(!rig.link.networkScanned());
    const QStringList lines = rig.log.lines();
    QVERIFY(lines[lines.size() - 2].endsWith(QStringLiteral(" > Communication OFFLINE")));
    QVERIFY(lines.last().endsWith(QStringLiteral(" > Communication ONLINE")));
}

void TestLink::driveHelpers()
{
    Rig rig;
    bool flag = true;
    // The drive starts outside program mode; the flag is preset true so the result must clear it.
    QVERIFY(rig.link.IsProgramMode(flag));
    QVERIFY(!flag);
    QVERIFY(rig.link.SetDriveMode(1));
    QVERIFY(rig.drive().programMode());
    QVERIFY(rig.link.IsProgramMode(flag));
    QVERIFY(flag);
    QVERIFY(!rig.link.IsCnExtendedSet());
    // Writing 15 to the V/f curve register makes the extended-set check true.
    QVERIFY(rig.link.WriteRegister(1, DriveRegister::VfCurve, 15));
    QVERIFY(rig.link.IsCnExtendedSet());
    QVERIFY(rig.link.SetDriveMode(0));
    QVERIFY(!rig.drive().programMode());
    // A stopped drive passes the check silently.
    QVERIFY(rig.link.EnsureDriveStopped());

    QVERIFY(rig.link.WriteRegister(1, DriveRegister::Command, CommandWord::Run));
    QVERIFY(rig.link.IsDriveRunning(flag));
    QVERIFY(flag);
    QSignalSpy beeps(&rig.link, &DriveLink::beep);
    // A running drive fails the check with one beep and one stop prompt.
    QVERIFY(!rig.link.EnsureDriveStopped());
    QCOMPARE(beeps.count(), 1);
    QCOMPARE(rig.prompt.texts(), QStringList{QStringLiteral("STOP DRIVE FIRST!")});

    // A failed status read is no proof of a stopped drive.
    rig.bus.injectFault(BusFault::NoReply, 5);
    rig.prompt.queueAnswer(PromptAnswer::Abort);
    // When the status read fails and Abort is chosen, the check fails instead of assuming the
    // drive is stopped.
    QVERIFY(!rig.link.EnsureDriveStopped());
}

void TestLink::converterHandshake()
{
    Rig rig;
    // Set after the Rig applied its settings, yet the read below still succeeds with the converter
    // handshake.
    rig.settings.converter = true;
    quint16 value = 0;
    QVERIFY(rig.link.ReadRegister(1, DriveRegister::DriveType, value));
    QCOMPARE(value, quint16(21));
    // The comment on the check ties the port's cts to RTS having been dropped after the send.
    QVERIFY(!rig.port.cts()); // RTS dropped after the send
}

void TestLink::windowClosedRepeatsLastChoice()
{
    ScriptedPrompt prompt;
    // The second argument to ask is false in every call, so Ignore is not allowed in this window.
    ServiceCommErrorPrompt window(prompt);
    prompt.queueAnswer(PromptAnswer::Cancel); // closed before any choice: Abort
    prompt.queueAnswer(PromptAnswer::Retry);
    prompt.queueAnswer(PromptAnswer::Cancel);
    prompt.queueAnswer(PromptAnswer::Ignore);
    // A closed window with no earlier choice counts as Abort; after Retry, a closed window repeats
    // Retry; Ignore, when not allowed, becomes Abort.
    QCOMPARE(window.ask(QStringLiteral("x"), false), CommErrorChoice::Abort);
    QCOMPARE(window.ask(QStringLiteral("x"), false), CommErrorChoice::Retry);
    QCOMPARE(window.ask(QStringLiteral("x"), false), CommErrorChoice::Retry);
    QCOMPARE(window.ask(QStringLiteral("x"), false), CommErrorChoice::Abort); // Ignore disabled
}

void TestLink::faultScriptsNeverStoreAWrongValue_data()
{
    QTest::addColumn<int>("fault");
    QTest::addColumn<int>("at");
    QTest::addColumn<int>("lateMs");
    QTest::addColumn<int>("staleUs");
    QTest::addColumn<bool>("mustRecover");
    // lateMs replaces the Rig's 1000 ms lateness when nonzero; staleUs is how long after the next
    // request the stale copy arrives.
    struct Script
    {
        const char* name;
        BusFault fault;
        int lateMs;
        int staleUs;
        bool mustRecover;
    };
    // A late reply inside the quiet-line wait is thrown away; one later than every attempt
    // may cost the read, but never a wrong value. A stale copy of a reply comes again just
    // after the next request, before the drive could have answered that one.
    const Script scripts[] = {
        {"late", BusFault::Late, 60, 0, true},
        {"very late", BusFault::Late, 400, 0, false},
        {"late twice", BusFault::LateTwice, 60, 0, true},
        {"very late twice", BusFault::LateTwice, 400, 0, false},
        {"duplicate", BusFault::Duplicate, 0, 0, true},
        {"stale copy 0 ms after the next request", BusFault::StaleCopy, 0, 0, true},
        {"stale copy 1 ms after the next request", BusFault::StaleCopy, 0, 1000, true},
        {"stale copy 2.2 ms after the next request", BusFault::StaleCopy, 0, 2200, true},
        {"stale copy 3 ms after the next request", BusFault::StaleCopy, 0, 3000, true},
        {"stale copy 4 ms after the next request", BusFault::StaleCopy, 0, 4000, true},
        {"stale copy 5 ms after the next request", BusFault::StaleCopy, 0, 5000, true},
        {"trailing bytes", BusFault::Trailing, 0, 0, true},
        {"noise", BusFault::Noise, 0, 0, true},
        {"truncated", BusFault::Truncated, 0, 0, true},
        {"wrong station", BusFault::WrongStation, 0, 0, true},
        {"swapped crc", BusFault::CorruptCrc, 0, 0, true},
        {"cut to five", BusFault::CutToFive, 0, 0, true},
        {"no reply", BusFault::NoReply, 0, 0, true},
    };
    // Each of the 18 scripts runs with the fault at the first read and at the fourth, making 36
    // rows.
    for (const Script& s : scripts) {
        for (int at : {0, 3})
            QTest::addRow("%s at exchange %d", s.name, at)
                << int(s.fault) << at << s.lateMs << s.staleUs << s.mustRecover;
    }
}

void TestLink::faultScriptsNeverStoreAWrongValue()
{
    QFETCH(int, fault);
    QFETCH(int, at);
    QFETCH(int, lateMs);
    QFETCH(int, staleUs);
    QFETCH(bool, mustRecover);
    // Every row runs on an unpaced line and on a paced one.
    for (const bool paced : {false, true}) {
        Rig rig(false, paced);
        if (lateMs)
            rig.bus.setLateMs(lateMs);
        rig.bus.setStaleCopyUs(staleUs);
        // Eight registers whose values differ from the one before, so a reply that lands in the
        // wrong read is caught as a wrong value.
        const QList<quint16> registers = distinctRegisters(rig, 8);
        QCOMPARE(registers.size(), 8);
        int wrong = 0;
        int failed = 0;
        for (int i = 0; i < registers.size(); ++i) {
            // The fault is injected just before read number at, so it hits only that read's
            // exchanges.
            if (i == at)
                rig.bus.injectFault(BusFault(fault));
            quint16 value = 0;
            if (!rig.link.ReadRegisterQuiet(1, registers[i], value))
                ++failed;
            else if (value != driveWord(rig, registers[i]))
                ++wrong;
        }
        // A wrong value fails every row; a failed read fails only rows marked mustRecover.
        QVERIFY2(wrong == 0, paced ? "paced line" : "unpaced line");
        if (mustRecover)
            QVERIFY2(failed == 0, paced ? "paced line" : "unpaced line");
        // The fault was seen, not waved through.
        const LinkStatistics& st = rig.link.statistics();
        // A retry pushes exchanges above the 8 reads, for example 9 after one retry; a stale copy
        // that is thrown away shows up as stray bytes.
        QVERIFY(st.exchanges > registers.size() || st.strayBytes > 0);
    }
}

void TestLink::staleRepliesAcrossWritesAndReads_data()
{
    QTest::addColumn<bool>("paced");
    QTest::addColumn<int>("fault");
    // Each row runs every stale-copy delay from 0 to 5 ms, and every register pair alternates a
    // write with a read.
    QTest::newRow("unpaced, stale copy") << false << int(BusFault::StaleCopy);
    QTest::newRow("paced, stale copy") << true << int(BusFault::StaleCopy);
    QTest::newRow("paced, late twice") << true << int(BusFault::LateTwice);
    QTest::newRow("paced, duplicate") << true << int(BusFault::Duplicate);
}

void TestLink::staleRepliesAcrossWritesAndReads()
{
    // A write's reply repeated into the read that follows it (or the other way round) must
    // not be taken for that exchange's answer: every delay of the copy from 0 to 5 ms.
    QFETCH(bool, paced);
    QFETCH(int, fault);
    // Registers are picked once from a probe rig and reused for every delay.
    const QList<quint16> registers = [] {
        Rig probe;
        return distinctRegisters(probe, 6);
    }();
    // Eleven runs, from 0 µs to 5000 µs in steps of 500.
    for (int delayUs = 0; delayUs <= 5000; delayUs += 500) {
        Rig rig(false, paced);
        rig.bus.setLateMs(60);
        rig.bus.setStaleCopyUs(delayUs);
        for (int i = 0; i < registers.size(); ++i) {
            const quint16 reg = registers[i];
            // A fresh fault before every exchange, so each reply can be repeated into the next
            // one.
            rig.bus.injectFault(BusFault(fault));
            if (i % 2 == 0) {
                // Writing back the drive's own word keeps the value unchanged, so the check
                // afterwards shows that no stray reply altered the drive.
                const quint16 word = driveWord(rig, reg);
                QVERIFY(rig.link.WriteRegisterQuiet(1, reg, word));
                QCOMPARE(driveWord(rig, reg), word);
            } else {
                quint16 value = 0;
                QVERIFY2(rig.link.ReadRegisterQuiet(1, reg, value), qPrintable(QString::number(delayUs)));
                QCOMPARE(value, driveWord(rig, reg));
            }
        }
    }
}

void TestLink::lateReplyNeverStandsInForALostOne()
{
    // A read gets no answer in time, its retry succeeds, and the late answer arrives while the
    // next read waits for a reply that is lost: at every moment it may land, it must not be
    // taken for that read's value.
    // The next read loses two answers of its own, so the late one may land in any of its attempts.
    for (int lateMs = 20; lateMs <= 260; lateMs += 2) {
        Rig rig(false, true);
        rig.bus.setLateMs(lateMs);
        const QList<quint16> registers = distinctRegisters(rig, 4);
        // First read: the first attempt's reply is late, and the retry gets a normal reply; the
        // next read then loses two replies.
        rig.bus.injectFault(BusFault::Late);
        rig.bus.injectFault(BusFault::None);
        rig.bus.injectFault(BusFault::NoReply, 2);
        for (quint16 reg : registers) {
            quint16 value = 0;
            // A failed read is allowed here; only a value the drive does not hold would fail the
            // test.
            if (rig.link.ReadRegisterQuiet(1, reg, value))
                QVERIFY2(value == driveWord(rig, reg),
                         qPrintable(QStringLiteral("late by %1 ms").arg(lateMs)));
        }
    }
}

void TestLink::refusalBehindAnUnexpectedEchoFails_data()
{
    QTest::addColumn<bool>("paced");
    QTest::newRow("unpaced") << false;
    QTest::newRow("paced") << true;
}

void TestLink::refusalBehindAnUnexpectedEchoFails()
{
    // The line echoes, the link does not expect it: the echo of a write looks exactly like
    // its success reply, and the refusal comes behind it.
    QFETCH(bool, paced);
    Rig rig(false, paced);
    // The echo is turned on after the Rig was built without echo mode, so the link does not expect
    // it.
    rig.bus.setEcho(true);
    const quint16 an01 = registerOf(rig.memory, "An-01");
    const quint16 before = driveWord(rig, an01);
    // 50000 is above An-01's limit, so the drive refuses it; the write must fail and leave the
    // drive's value unchanged.
    QVERIFY(!rig.link.WriteRegisterQuiet(1, an01, 50000));
    QCOMPARE(driveWord(rig, an01), before);
    // The link counts the echoed requests and lists the echo among the likely causes.
    QVERIFY(rig.link.statistics().echoedRequests > 0);
    QVERIFY(rig.link.likelyCauses().join(QLatin1Char('\n')).contains(QStringLiteral("it echoes")));
    // Reads never mistake an echo for a reply either.
    quint16 value = 0;
    QVERIFY(!rig.link.ReadRegisterQuiet(1, an01, value));
}

void TestLink::writeReplyCutToFiveIsRetried()
{
    Rig rig;
    const quint16 an01 = registerOf(rig.memory, "An-01");
    // A single write reply cut to five bytes is retried instead of being read as a refusal: two
    // frames, no refusal counted, and the value is stored.
    rig.bus.injectFault(BusFault::CutToFive);
    QVERIFY(rig.link.WriteRegister(1, an01, 1234));
    QVERIFY(rig.prompt.shown().isEmpty());
    QCOMPARE(rig.frames(), 2);
    QCOMPARE(rig.link.statistics().refusals, 0);
    QCOMPARE(driveWord(rig, an01), quint16(1234));
}

void TestLink::slowDriveFailsAndSaysSo()
{
    // Each reply comes after the reply window: it must never be taken for the next request's.
    Rig rig;
    // 70 ms is beyond the 50 ms reply window set by the Rig's tick of 5, so every reply arrives
    // late.
    rig.bus.setLatencyMs(70);
    const QList<quint16> registers = distinctRegisters(rig, 3);
    for (quint16 reg : registers) {
        quint16 value = 0;
        QVERIFY(!rig.link.ReadRegisterQuiet(1, reg, value));
        QCOMPARE(rig.link.lastFailureText(), QStringLiteral("No message received!"));
    }
    // The late replies are counted as late bytes, and they yield exactly one likely cause, about
    // the response delay.
    QVERIFY(rig.link.statistics().lateBytes > 0);
    const QStringList causes = rig.link.likelyCauses();
    QCOMPARE(causes.size(), 1);
    QVERIFY(causes.first().startsWith(QStringLiteral("slow replies: raise the response delay")));
}

void TestLink::traceAndStatistics()
{
    Rig rig;
    QStringList lines;
    // Every trace line is collected; the trace shows the rejected exchange as well as the accepted
    // one.
    rig.link.setTrace([&](const QString& line) { lines << line; });
    quint16 value = 0;
    rig.bus.injectFault(BusFault::CorruptCrc);
    QVERIFY(rig.link.ReadRegisterQuiet(1, DriveRegister::DriveType, value));
    const QString all = lines.join(QLatin1Char('\n'));
    QVERIFY2(all.contains(QStringLiteral("TX 01 03 01 01 00 01 D4 36")), qPrintable(all));
    QVERIFY(all.contains(QStringLiteral("failed: Received CRC does not match!")));
    QVERIFY(all.contains(QStringLiteral("RX 01 03 02 00 15")));
    QVERIFY(lines.last().endsWith(QStringLiteral(" accepted")));
    // Each line starts with a time stamp of digits, one decimal place, and then the direction.
    QVERIFY(QRegularExpression(QStringLiteral("^ *\\d+\\.\\d TX ")).match(lines.first()).hasMatch());

    const LinkStatistics& st = rig.link.statistics();
    // One transaction made of two exchanges: one retry after one CRC error, with one reply
    // counted.
    QCOMPARE(st.transactions, 1);
    QCOMPARE(st.exchanges, 2);
    QCOMPARE(st.retries, 1);
    QCOMPARE(st.crcErrors, 1);
    QCOMPARE(st.replyCount(), 1);
    QVERIFY(st.minReplyMs() <= st.medianReplyMs() && st.medianReplyMs() <= st.maxReplyMs());
    // Resetting clears the counters, so exchanges drops back to 0.
    rig.link.resetStatistics();
    QCOMPARE(rig.link.statistics().exchanges, 0);
}

// Runs the tests with a non-GUI application object; the moc include is needed because the Q_OBJECT
// class is declared in this source file.
QTEST_GUILESS_MAIN(TestLink)
#include "tst_link.moc"
