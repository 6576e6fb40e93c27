/*
 * Qt Test cases for KeypadController, run through KeypadRig against simulated drives. They cover
 * taking and handing back serial control of the run and reference sources, refusing keys without
 * control or without the link, limiting and scaling the reference, showing faults, restoring
 * sources on close, and sharing the link with a poller through PollOwner. Each case makes keypad
 * calls, then polls, because commands only reach the drive on a poll. Results are checked in drive
 * registers, keypad state, prompts and the log.
 */
#include "KeypadRig.h"

#include "model/ValueConventions.h"
#include "monitor/FaultText.h"
#include "sim/DriveBus.h"

#include <QtTest>

using namespace kx;
using namespace kx::test;

class TestKeypad : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void controlOnRunReverseStopAndOff();
    void keysRefusedWithoutSerialControl_data();
    void keysRefusedWithoutSerialControl();
    void keysRefusedOffline();
    void referenceIsLimitedAndScaled_data();
    void referenceIsLimitedAndScaled();
    void definitionReferenceUsesItsUnitAndStep_data();
    void definitionReferenceUsesItsUnitAndStep();
    void programModeRefusesDriveCommands();
    void faultShowsCodeAndTextAndResetClearsIt();
    void faultTexts_data();
    void faultTexts();
    void closingRestoresTheSources();
    void offRestoresEachSourceItsOwnValue();
    void closingOnANetworkKeepsTheChosenDrive();
    void offGivesBackControlItDidNotTake();
    void failedRestoreIsSaid();
    void lostLinkIsShownAndRecovers();
    void pollsOnlyOnItsTurnWhileAPollerRuns();
};

void TestKeypad::controlOnRunReverseStopAndOff()
{
    KeypadRig rig;
    // Fault stop is set to 1 first so the test can see ON replace it with 3 and OFF put the 1
    // back.
    rig.setParameterOf(DriveRegister::CommFaultStop, 1);
    const quint16 run0 = rig.reg(DriveRegister::RunSource);
    const quint16 ref0 = rig.reg(DriveRegister::FrequencySource);
    // One poll before ON lets the keypad read the drive; only then is ON offered and OFF not.
    rig.polls(1);
    QVERIFY(rig.keypad.controlOnEnabled());
    QVERIFY(!rig.keypad.controlOffEnabled());

    rig.controlOn();
    QCOMPARE(rig.reg(DriveRegister::RunSource), quint16(2));
    QCOMPARE(rig.reg(DriveRegister::FrequencySource), quint16(2));
    QCOMPARE(rig.reg(DriveRegister::CommFaultStop), quint16(3));
    QVERIFY(!rig.drive().programMode());
    QVERIFY(rig.keypad.state().serialSequence && rig.keypad.state().serialReference);
    QVERIFY(rig.keypad.controlOffEnabled());
    QVERIFY(rig.logText().contains(QLatin1String("Keypad: Serial control turned ON, address: 1")));

    rig.keypad.setReferenceText(QStringLiteral("30"));
    QCOMPARE(rig.keypad.referenceEntered(), 50);
    rig.polls(1);
    rig.keypad.pressRun();
    rig.polls(1);
    QVERIFY(rig.reg(DriveRegister::Command) & CommandWord::Run);
    // The rig's 0.01 s ramp lets the output reach about 30 Hz quickly; the poll after it lets the
    // LEDs pick up the running status.
    QTRY_VERIFY(rig.drive().outputFrequency() > 29.0);
    rig.polls(1);
    QVERIFY(rig.keypad.state().runLed);
    QVERIFY(rig.keypad.state().fwdLed && !rig.keypad.state().revLed);

    rig.keypad.pressDirection();
    rig.polls(1);
    QVERIFY(rig.reg(DriveRegister::Command) & CommandWord::Reverse);
    QVERIFY(rig.keypad.state().revLed && !rig.keypad.state().fwdLed);
    QVERIFY(rig.logText().contains(QLatin1String("Keypad REVERSE command, address: 1")));

    rig.keypad.pressStop();
    rig.polls(1);
    QVERIFY(!(rig.reg(DriveRegister::Command) & CommandWord::Run));
    QVERIFY(rig.logText().contains(QLatin1String("Keypad STOP command, address: 1")));
    // Waits for the Running status bit to clear before one more poll checks the run LED.
    QTRY_VERIFY(!(rig.reg(DriveRegister::Status) & StatusBit::Running));
    rig.polls(1);
    QVERIFY(!rig.keypad.state().runLed);

    // OFF takes two polls; afterwards the sources and fault stop equal the values read before ON,
    // and nothing was prompted.
    rig.keypad.pressControlOff();
    rig.polls(2);
    QCOMPARE(rig.reg(DriveRegister::RunSource), run0);
    QCOMPARE(rig.reg(DriveRegister::FrequencySource), ref0);
    QCOMPARE(rig.reg(DriveRegister::CommFaultStop), quint16(1));
    QVERIFY(!rig.keypad.state().serialSequence);
    QVERIFY(rig.prompt.texts().isEmpty());
}

void TestKeypad::keysRefusedWithoutSerialControl_data()
{
    // The key column selects a branch of the switch in the test: 0 run, 1 stop, 2 direction, 3
    // reset, anything else the reference knob.
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("running");
    QTest::addColumn<QString>("text");
    QTest::newRow("run") << 0 << false << "Turn Control to ON before issuing a RUN command!";
    // Only the stop row starts the drive first.
    QTest::newRow("stop while running") << 1 << true << "Turn Control to ON before issuing a STOP command!";
    QTest::newRow("direction") << 2 << false << "Turn Control to ON before issuing a FORWARD command!";
    QTest::newRow("reset") << 3 << false << "Turn Control to ON before issuing a RESET command!";
    QTest::newRow("reference") << 4 << false << "Turn Control to ON before changing the Frequency reference!";
}

void TestKeypad::keysRefusedWithoutSerialControl()
{
    QFETCH(int, key);
    QFETCH(bool, running);
    QFETCH(QString, text);
    KeypadRig rig;
    if (running) {
        // Started straight on the drive, not through the keypad, so serial control stays off.
        rig.drive().writeRegister(DriveRegister::Reference, 10000);
        rig.drive().writeRegister(DriveRegister::Command, CommandWord::Run);
    }
    rig.polls(1);
    // Read after one poll; each refused key must leave the command word as it was and give exactly
    // one prompt.
    const quint16 command = rig.reg(DriveRegister::Command);
    switch (key) {
    case 0:
        rig.keypad.pressRun();
        break;
    case 1:
        rig.keypad.pressStop();
        break;
    case 2:
        rig.keypad.pressDirection();
        break;
    case 3:
        rig.keypad.pressReset();
        break;
    default:
        rig.keypad.knobTurned(50);
        rig.keypad.knobReleased();
    }
    rig.polls(1);
    QCOMPARE(rig.prompt.texts(), QStringList{text});
    QCOMPARE(rig.reg(DriveRegister::Command), command);
}

void TestKeypad::keysRefusedOffline()
{
    KeypadRig rig;
    rig.link.GoOffline();
    rig.keypad.pressRun();
    rig.keypad.pressReset();
    QCOMPARE(rig.prompt.texts(), (QStringList{QStringLiteral("RUN Command are only available ONLINE!"),
                                              QStringLiteral("RESET Command is only available ONLINE!")}));
}

void TestKeypad::referenceIsLimitedAndScaled_data()
{
    QTest::addColumn<QString>("entered");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("written");
    // Worked numbers: 30 Hz of a 60 Hz maximum writes 15000, half of 30000; 75 is above the
    // maximum, so it shows as 60.00 and writes 30000.
    QTest::newRow("above the maximum") << "75"
                                       << "60.00" << 30000;
    QTest::newRow("half") << "30"
                          << "30.00" << 15000;
    QTest::newRow("tie rounds to even") << "0.01"
                                        << "0.01" << 5;
}

void TestKeypad::referenceIsLimitedAndScaled()
{
    QFETCH(QString, entered);
    QFETCH(QString, shown);
    QFETCH(int, written);
    KeypadRig rig;
    rig.controlOn();
    // The maximum has been read from the drive by the polls inside controlOn().
    QCOMPARE(rig.keypad.state().maxFrequency, 60.0);
    rig.keypad.setReferenceText(entered);
    rig.keypad.referenceEntered();
    rig.polls(1);
    QCOMPARE(rig.keypad.referenceText(), shown);
    QCOMPARE(int(rig.reg(DriveRegister::Reference)), written);
    // The log line uses the limited text, not what was typed.
    QVERIFY(rig.logText().contains(QStringLiteral("Keypad: Set reference to %1 Hz, address: 1").arg(shown)));
}

void TestKeypad::definitionReferenceUsesItsUnitAndStep_data()
{
    QTest::addColumn<bool>("givenByFile");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("entered");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("written");
    QTest::addColumn<double>("limit");
    // With the file's items, the word written is shown value times step: 1750 × 1 = 1750, 50.50 ×
    // 100 = 5050.
    QTest::newRow("rpm, step 1") << true << 1 << 1800 << "RPM"
                                 << "1750"
                                 << "1750.00" << 1750 << 1800.0;
    // A nonzero file maximum is the limit: 2000 RPM is cut to 1800.
    QTest::newRow("file maximum limits") << true << 1 << 1800 << "RPM"
                                         << "2000"
                                         << "1800.00" << 1800 << 1800.0;
    // With maximum 0 the limit is 65535 / step: 655.35 for step 100.
    QTest::newRow("step 100") << true << 100 << 0 << "Hz"
                              << "50.5"
                              << "50.50" << 5050 << 655.35;
    // Step times value must stay a 16-bit word: the limit keeps the word from wrapping.
    QTest::newRow("register range limits") << true << 10 << 0 << "RPM"
                                           << "2000"
                                           << "2000.00" << 20000 << 6553.5;
    // A definition without serial reference items keeps the drive's frequency scaling.
    QTest::newRow("no serial items") << false << 100 << 0 << "RPM"
                                     << "30"
                                     << "30.00" << 15000 << 60.0;
}

void TestKeypad::definitionReferenceUsesItsUnitAndStep()
{
    QFETCH(bool, givenByFile);
    QFETCH(int, step);
    QFETCH(int, maximum);
    QFETCH(QString, unit);
    QFETCH(QString, entered);
    QFETCH(QString, shown);
    QFETCH(int, written);
    QFETCH(double, limit);
    KeypadRig rig;
    // The definition fields are set before ON, so the maximum computed during controlOn() is taken
    // from them; the unit is checked even before ON.
    rig.memory.reference.fromDefinition = true;
    rig.memory.reference.givenByFile = givenByFile;
    rig.memory.reference.Step = step;
    rig.memory.reference.Maximum = maximum;
    rig.memory.reference.Unit = unit;
    const QString shownUnit = givenByFile ? unit : QStringLiteral("Hz");
    QCOMPARE(rig.keypad.referenceUnit(), shownUnit);
    rig.controlOn();
    QCOMPARE(rig.keypad.referenceMaximum(), limit);
    rig.keypad.setReferenceText(entered);
    rig.keypad.referenceEntered();
    rig.polls(1);
    QCOMPARE(rig.keypad.referenceText(), shown);
    QCOMPARE(int(rig.reg(DriveRegister::Reference)), written);
    QVERIFY(rig.logText().contains(
        QStringLiteral("Keypad: Set reference to %1 %2, address: 1").arg(shown, shownUnit)));
}

void TestKeypad::programModeRefusesDriveCommands()
{
    KeypadRig rig;
    rig.controlOn();
    // Program mode is forced on the drive directly after ON; the next run press must give one
    // prompt and leave the Run bit clear.
    rig.drive().writeRegister(DriveRegister::Command, CommandWord::ProgramMode);
    rig.keypad.pressRun();
    rig.polls(1);
    QCOMPARE(rig.prompt.texts().size(), 1);
    QVERIFY(rig.prompt.texts().first().startsWith(
        QLatin1String("Communication control can only be changed when the KX300 is in DRIVE Mode!\n")));
    QVERIFY(!(rig.reg(DriveRegister::Command) & CommandWord::Run));
}

void TestKeypad::faultShowsCodeAndTextAndResetClearsIt()
{
    KeypadRig rig;
    rig.controlOn();
    rig.drive().raiseFault(2);
    rig.polls(1);
    QVERIFY(rig.keypad.state().faultShown);
    QCOMPARE(rig.keypad.state().faultCode, QStringLiteral("OC"));
    QCOMPARE(rig.keypad.state().faultText, QStringLiteral("Over Current Fault"));
    // The fault LED flips between two successive polls while the fault stands.
    const bool lamp = rig.keypad.state().faultLed;
    rig.polls(1);
    QCOMPARE(rig.keypad.state().faultLed, !lamp); // blinks

    rig.keypad.pressReset();
    rig.polls(2); // the poll that resets still shows the status read before it
    QVERIFY(!rig.keypad.state().faultShown);
    QVERIFY(!rig.keypad.state().faultLed);
    QVERIFY(rig.logText().contains(QLatin1String("Keypad RESET command, address: 1")));

    // After the reset, an alarm alone still lights its LED on the next poll.
    rig.drive().setAlarm(1);
    rig.polls(1);
    QVERIFY(rig.keypad.state().alarmLed);
}

void TestKeypad::faultTexts_data()
{
    // Two fault words: a single known bit gives its code, no bits in either word give "---" and
    // None, and an unknown pattern gives Error.
    QTest::addColumn<int>("fault1");
    QTest::addColumn<int>("fault2");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << 0 << 0 << "---"
                          << "None";
    // The first word decides when it is nonzero: 8 in the second word alone means COMM, but with 1
    // in the first word the result is UV1.
    QTest::newRow("UV1") << 1 << 8 << "UV1"
                         << "Under Voltage Fault";
    QTest::newRow("OS") << 32768 << 0 << "OS"
                        << "PG Over Speed";
    // Two bits at once in the first word are not mapped to one fault.
    QTest::newRow("two bits") << 3 << 0 << "---"
                              << "Error";
    QTest::newRow("COMM from the second word") << 0 << 8 << "COMM"
                                               << "RS-485 Communication Fault";
    // The second word is read only when the first is zero, and its unknown bits give Error.
    QTest::newRow("second word unknown") << 0 << 16 << "---"
                                         << "Error";
}

void TestKeypad::faultTexts()
{
    QFETCH(int, fault1);
    QFETCH(int, fault2);
    QFETCH(QString, code);
    QFETCH(QString, text);
    const FaultText t = faultText(quint16(fault1), quint16(fault2));
    QCOMPARE(t.code, code);
    QCOMPARE(t.text, text);
}

void TestKeypad::closingRestoresTheSources()
{
    KeypadRig rig;
    const quint16 run0 = rig.reg(DriveRegister::RunSource);
    rig.controlOn();
    QVERIFY(rig.keypad.hasSavedSources(1));
    int ready = 0;
    QObject::connect(&rig.keypad, &KeypadController::closeReady, [&] { ++ready; });
    // The hand-back goes out on the keypad's own poll, on its turn of the link.
    QVERIFY(!rig.keypad.close());
    QCOMPARE(rig.reg(DriveRegister::RunSource), quint16(2));
    rig.polls(1);
    // After that poll closeReady has fired once, the keypad is inactive, the sources are restored
    // and the link's turn is back with the poller.
    QCOMPARE(ready, 1);
    QVERIFY(!rig.keypad.isActive());
    QCOMPARE(rig.reg(DriveRegister::RunSource), run0);
    QVERIFY(rig.reg(DriveRegister::FrequencySource) != 2);
    QVERIFY(!rig.drive().programMode());
    QVERIFY(rig.prompt.texts().isEmpty());
    QCOMPARE(rig.owner.value(), PollOwner::kPoller);
}

void TestKeypad::offRestoresEachSourceItsOwnValue()
{
    KeypadRig rig;
    // Three different values, none of them serial control's.
    rig.setParameterOf(DriveRegister::RunSource, 1);
    rig.setParameterOf(DriveRegister::FrequencySource, 0);
    rig.setParameterOf(DriveRegister::CommFaultStop, 2);
    QCOMPARE(rig.reg(DriveRegister::RunSource), quint16(1));
    QCOMPARE(rig.reg(DriveRegister::CommFaultStop), quint16(2));
    // This poll reads the three values that ON will save.
    rig.polls(1);
    rig.controlOn();
    QCOMPARE(rig.reg(DriveRegister::RunSource), quint16(2));
    // ON again while on: what the drive had before the first ON is what goes back.
    rig.controlOn();
    rig.keypad.pressControlOff();
    rig.polls(2);
    QCOMPARE(rig.reg(DriveRegister::RunSource), quint16(1));
    QCOMPARE(rig.reg(DriveRegister::FrequencySource), quint16(0));
    QCOMPARE(rig.reg(DriveRegister::CommFaultStop), quint16(2));
    QVERIFY(rig.prompt.texts().isEmpty());
}

void TestKeypad::closingOnANetworkKeepsTheChosenDrive()
{
    KeypadRig rig;
    QVERIFY(rig.bus.addStation(2, 21, 4));
    SimulatedDrive& second = *rig.bus.station(2);
    const auto runSourceOf = [](SimulatedDrive& drive) {
        quint16 v = 0;
        drive.readRegister(DriveRegister::RunSource, v);
        return int(v);
    };
    // ON on station 1, then on station 2 after switching the address, so both drives are under
    // serial control when close() runs.
    rig.controlOn();
    rig.settings.stationAddress = 2;
    rig.polls(1);
    rig.controlOn();
    QCOMPARE(runSourceOf(second), 2);
    rig.settings.stationAddress = 1; // the user is back on the first drive
    QVERIFY(!rig.keypad.close());
    rig.polls(1);
    QVERIFY(!rig.keypad.isActive());
    // Both drives have their sources back, and the link still talks to the drive the user chose.
    QCOMPARE(runSourceOf(rig.drive()), 0);
    QCOMPARE(runSourceOf(second), 0);
    QCOMPARE(rig.settings.stationAddress, 1);
    // Both the rig's settings and the link's settings still hold station 1 afterwards.
    QCOMPARE(rig.link.settings().stationAddress, 1);
    QVERIFY(rig.prompt.texts().isEmpty());
}

void TestKeypad::offGivesBackControlItDidNotTake()
{
    KeypadRig rig;
    // Serial control left on by an earlier session: "ON" is not offered, so "OFF" must work.
    rig.setParameterOf(DriveRegister::RunSource, 2);
    rig.setParameterOf(DriveRegister::FrequencySource, 2);
    // A definition whose factory fault stop differs from its neighbour's (both 0 built in).
    rig.memory.table.findByCode('S', 39).front()->Default = 2;
    rig.setParameterOf(DriveRegister::CommFaultStop, 3);
    rig.polls(1);
    QVERIFY(rig.keypad.controlOffEnabled() && !rig.keypad.controlOnEnabled());
    rig.keypad.pressControlOff();
    rig.polls(2);
    // With no saved values, fault stop goes to the edited definition default 2, not the built-in 0
    // or the 3 on the drive.
    QCOMPARE(int(rig.reg(DriveRegister::CommFaultStop)), 2);
    // Converts a parameter's definition default to its register word, the value OFF should write.
    const auto factory = [&](int number) {
        const ParameterRecord& r = *rig.memory.table.findByCode('S', number).front();
        return int(valueToRegister(r, r.Default));
    };
    QCOMPARE(int(rig.reg(DriveRegister::RunSource)), factory(4));
    QCOMPARE(int(rig.reg(DriveRegister::FrequencySource)), factory(5));
    // Checks that neither default is 2, so the equal readings prove OFF changed the sources.
    QVERIFY(factory(4) != 2 && factory(5) != 2);
    QVERIFY(rig.keypad.controlOnEnabled());
    QVERIFY(rig.prompt.texts().isEmpty());
    QVERIFY(rig.logText().contains(QStringLiteral("Keypad: Serial control turned OFF, address: 1")));
}

void TestKeypad::failedRestoreIsSaid()
{
    KeypadRig rig;
    rig.controlOn();
    // A thousand no-replies make the hand-back in the next poll fail.
    rig.bus.injectFault(BusFault::NoReply, 1000);
    QVERIFY(!rig.keypad.close());
    rig.polls(1);
    QVERIFY(!rig.prompt.texts().isEmpty());
    QVERIFY(
        rig.prompt.texts().last().contains(QLatin1String("could not give run and reference control back")));
    // Nothing was handed back: the keypad stays, and a later Exit tries again.
    QVERIFY(rig.keypad.isActive());
    // The close request is dropped once it fails, so it does not stay pending.
    QVERIFY(!rig.keypad.closePending());
}

void TestKeypad::lostLinkIsShownAndRecovers()
{
    KeypadRig rig;
    rig.polls(1);
    QVERIFY(!rig.keypad.state().commLost);
    // Five no-replies: one poll sets commLost without any prompt.
    rig.bus.injectFault(BusFault::NoReply, 5);
    rig.polls(1);
    QVERIFY(rig.keypad.state().commLost);
    QVERIFY(rig.prompt.texts().isEmpty());
    // Within three more polls the drive answers again and commLost clears.
    rig.polls(3);
    QVERIFY(!rig.keypad.state().commLost);
}

void TestKeypad::pollsOnlyOnItsTurnWhileAPollerRuns()
{
    KeypadRig rig;
    // With a poller reported as running, the keypad may use the link only on a turn granted
    // through PollOwner.
    rig.keypad.pollerRunning = [] { return true; };
    int frames = 0;
    QObject::connect(&rig.link, &DriveLink::frameSent, [&frames] { ++frames; });
    rig.polls(3);
    // Three polls without a turn send no frames.
    QCOMPARE(frames, 0);
    rig.owner.giveToKeypad();
    rig.polls(1);
    QVERIFY(frames > 0);
    // The single granted turn is used up and ownership goes back to the poller.
    QCOMPARE(rig.owner.value(), PollOwner::kPoller);
}

QTEST_GUILESS_MAIN(TestKeypad)
#include "tst_keypad.moc"
