/*
 * Exercises the transfer engine against the simulated bus and drives that TransferRig assembles.
 * The tests cover reads into staging, register word conversion, limit checks on read, and whole,
 * paged and single writes. They also cover capacity and firmware checks, confirmation, station
 * routing, program mode refusals, read-back verification and partial write reports. Each test
 * builds a fresh rig, adds stations, changes program memory or drive registers directly, calls the
 * engine, then compares drive words, staging values, prompt texts, progress steps and log lines.
 * Prompt answers are queued before the call that asks, and bus faults are queued in the order the
 * exchanges happen.
 */
#include "TransferRig.h"

#include "comm/RegisterMap.h"
#include "transfer/EngineGroupTransmitter.h"

#include <QtTest>

using namespace kx;

// QtTest runs each private slot as one test; a slot with a matching name_data slot runs once per
// row that the data slot adds, and QFETCH reads that row's columns.
class TestEngine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readGroupsFillsStagingOnly();
    void registerConversion_data();
    void registerConversion();
    void limitsCheckedOnReadWithL27_data();
    void limitsCheckedOnReadWithL27();
    void ignoredReadErrorsAreLoggedAndCounted();
    void writeAllWithMotorStopped();
    void writeAllWithMotorRunningSendsOnlyRunChangeable();
    void extendedCnNeedsRegister258();
    void abortAfterThirdParameter();
    void capacityModes_data();
    void capacityModes();
    void checkBeforeTransmit_data();
    void checkBeforeTransmit();
    void checkBeforeTransmitFirmware();
    void writeOneParameter();
    void confirmationCancelWritesNothing();
    void writesGoToTheSelectedStation();
    void programModeRefusals_data();
    void programModeRefusals();
    void verifiedDownloadListsDifferences();
    void partialWriteIsReported();
};

// ReadAll must put the drive's values into Staging and leave program memory alone.
void TestEngine::readGroupsFillsStagingOnly()
{
    TransferRig rig;
    rig.bus.addStation(1, 1, 0);
    ParameterRecord& r = rig.record("Bn-01");
    const float before = rig.memory.value(r);
    // otherValue gives a value that differs from the current one, so the read's effect is visible
    // in Staging.
    const float changed = TransferRig::otherValue(r, before);
    // Writes the program-mode command word to register 0 so the drive accepts the direct parameter
    // write below; a zero reply marks an accepted write throughout these tests.
    QCOMPARE(rig.drive().writeRegister(0, CommandWord::ProgramMode), quint8(0));
    // valueToRegister encodes the float into the 16-bit word the drive stores for this record.
    QCOMPARE(rig.drive().writeRegister(r.Register, valueToRegister(r, changed)), quint8(0));
    QVERIFY(rig.engine.ReadAll(0));
    QCOMPARE(r.Staging, changed);
    // Program memory still holds the old value, so the read touched only Staging.
    QCOMPARE(rig.memory.value(r), before);
    QCOMPARE(rig.progress.infos, QStringList({QStringLiteral("Receiving Parameters from the KX300")}));
    // After a finished read the progress window is hidden and the link is no longer busy.
    QVERIFY(!rig.progress.visible);
    QVERIFY(!rig.link.TransferBusy());
    QVERIFY(rig.engine.ShowEmptyMessages());
    // Every active parameter was read, in table order.
    int active = 0;
    // Only active parameters with AccessLevel 0 count, and each read adds one progress step, so
    // the step count shows that exactly those were read.
    for (int i = 0; i < rig.memory.table.count(); ++i)
        active += rig.memory.isActive(rig.memory.table.at(i)) && rig.memory.table.at(i).AccessLevel == 0;
    QCOMPARE(rig.progress.steps.size(), active);
}

// Each row gives a parameter code, the raw drive word, the expected Staging and the expected
// prompt; an empty message means no prompt at all.
void TestEngine::registerConversion_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("word");
    QTest::addColumn<float>("staging");
    QTest::addColumn<QString>("message");
    // 64536 read as a signed 16-bit word is -1000, and an expected -100 means this record's scale
    // divides the counts by 10.
    QTest::newRow("negative number") << "Bn-06" << 64536 << -100.0f << QString();
    // A negative expected Staging on a list parameter is a marker that the test replaces with the
    // program memory value, because an unknown option must leave the old value in place.
    QTest::newRow("unknown option keeps the value")
        << "Sn-04" << 99 << -1.0f
        << QStringLiteral("Unknown Parameter Setting: Sn-04 %1\nParameter skipped.");
}

void TestEngine::registerConversion()
{
    QFETCH(QString, code);
    QFETCH(int, word);
    QFETCH(float, staging);
    QFETCH(QString, message);
    TransferRig rig;
    ParameterRecord& r = *rig.memory.table.findCode(code);
    if (staging < 0 && r.isList())
        staging = rig.memory.value(r);
    int beeps = 0;
    // The beep hook only counts calls; an unknown-setting prompt must come with exactly one beep.
    rig.engine.setBeep([&] { ++beeps; });
    rig.engine.registerToStaging(r, quint16(word), 0);
    QCOMPARE(r.Staging, staging);
    if (message.isEmpty()) {
        QVERIFY(rig.prompt.texts().isEmpty());
    } else {
        // The expected text carries %1, which is filled with the record's title to match the
        // engine's message.
        QCOMPARE(rig.prompt.texts(), QStringList({message.arg(r.Title)}));
        QCOMPARE(beeps, 1);
    }
}

// countsFromMax is an offset in register counts from the scaled limit; taken says whether the
// value must be accepted once limit checking on read is switched on.
void TestEngine::limitsCheckedOnReadWithL27_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("countsFromMax"); // the drive's word relative to Max, or to Min when below 0
    QTest::addColumn<bool>("fromMin");
    QTest::addColumn<bool>("taken");
    QTest::newRow("one above Max") << "Bn-01" << 1 << false << false;
    QTest::newRow("exactly Max") << "Bn-01" << 0 << false << true;
    QTest::newRow("exactly Min") << "Bn-01" << 0 << true << true;
    QTest::newRow("negative Min") << "Bn-06" << 0 << true << true;
    QTest::newRow("one below a negative Min") << "Bn-06" << -1 << true << false;
    // With a scale of 1000 the limit becomes a large count, which checks that the comparison does
    // not lose the exact boundary.
    QTest::newRow("exactly Max at scale 1000") << "Cn-12" << 0 << false << true;
}

void TestEngine::limitsCheckedOnReadWithL27()
{
    QFETCH(QString, code);
    QFETCH(int, countsFromMax);
    QFETCH(bool, fromMin);
    QFETCH(bool, taken);
    TransferRig rig;
    ParameterRecord& r = rig.record(code.toLatin1().constData());
    // scaledCounts turns the limit into register counts at the record's scale; for a Max of 60.0
    // at scale 10 that is 600, and an offset of 1 gives 601.
    const qint64 counts = scaledCounts(fromMin ? r.Min : r.Max, r.Scale) + countsFromMax;
    // Negative counts wrap to the two's complement word the drive sends, so -1 becomes 65535.
    const quint16 word = quint16(counts < 0 ? counts + 65536 : counts);
    // The value the word stands for, as the engine should decode it.
    const float sent = float(counts) / r.Scale;
    rig.engine.registerToStaging(r, word, 0);
    // With checking off, even an out-of-range word is taken without a prompt.
    QCOMPARE(r.Staging, sent); // L27 off: taken as it is
    QVERIFY(rig.prompt.texts().isEmpty());

    rig.preferences.CheckLimitsOnRead = true;
    // A sentinel that no row can produce, so the rejected case proves the engine rewrote Staging
    // with the program memory value.
    r.Staging = -999.0f;
    rig.engine.registerToStaging(r, word, 0);
    if (taken) {
        QCOMPARE(r.Staging, sent);
        QVERIFY(rig.prompt.texts().isEmpty());
        return;
    }
    QCOMPARE(r.Staging, rig.memory.value(r));
    QCOMPARE(rig.prompt.texts(),
             QStringList({QStringLiteral("Parameter Setting out of range: ") + code + QLatin1Char(' ') +
                          r.Title + QStringLiteral("\nParameter skipped.")}));
}

// With communication errors ignored, ReadAll keeps going past a parameter that gets no reply, logs
// and counts it, but returns false and takes nothing over.
void TestEngine::ignoredReadErrorsAreLoggedAndCounted()
{
    TransferRig rig;
    rig.bus.addStation(1, 1, 0);
    rig.link.setIgnoreCommErrors(true);
    ParameterRecord* first = nullptr;
    // The first active parameter with AccessLevel 0 in table order is the first one read, and the
    // fault below lands on it.
    for (int i = 0; i < rig.memory.table.count() && !first; ++i) {
        if (rig.memory.isActive(rig.memory.table.at(i)) && rig.memory.table.at(i).AccessLevel == 0)
            first = &rig.memory.table.at(i);
    }
    QVERIFY(first);
    // Sentinel that must survive, since a failed read takes no values over.
    first->Staging = 12345.0f;
    rig.bus.injectFault(BusFault::NoReply, 5);
    // The read goes on (every ignored parameter is logged) but takes nothing over: a value it
    // could not read is not known.
    QVERIFY(!rig.engine.ReadAll(0));
    // One ignored read and one IGNORED log line show that the fault hit a single parameter.
    QCOMPARE(rig.engine.ignoredReads(), 1);
    QCOMPARE(first->Staging, 12345.0f);
    const QStringList messages = rig.logMessages();
    QVERIFY(messages.contains(QStringLiteral("Communication Error: No message received!")));
    // The engine's log line is cut to 98 characters, so the expected text is cut the same way to
    // match long titles.
    const QString ignored =
        (QStringLiteral("Parameter receive error NO#: ") + TransferEngine::codeOf(*first) + QLatin1Char(' ') +
         first->Title + QStringLiteral(" IGNORED!"))
            .left(98);
    QCOMPARE(messages.filter(QStringLiteral("IGNORED")), QStringList({ignored}));
    QCOMPARE(rig.prompt.texts(),
             QStringList{
                 QStringLiteral("1 parameter(s) could not be read from the drive; nothing was taken over.")});
}

// Program values changed for every active writable parameter the drive takes in any state.
static QList<ParameterRecord*> changeProgram(TransferRig& rig, const QStringList& codes)
{
    QList<ParameterRecord*> changed;
    for (const QString& code : codes) {
        // findCode is dereferenced directly, so every code passed in must exist in the table.
        ParameterRecord& r = *rig.memory.table.findCode(code);
        rig.memory.setValue(r, TransferRig::otherValue(r, rig.memory.value(r)));
        changed << &r;
    }
    return changed;
}

// With the motor stopped, every changed parameter is sent without any question, and the write
// sequence end register is cleared.
void TestEngine::writeAllWithMotorStopped()
{
    TransferRig rig;
    rig.bus.addStation(1, 1, 0);
    // Preset to 77 so that reading 0 afterwards proves the engine wrote the sequence end after the
    // parameters.
    QCOMPARE(rig.drive().writeRegister(DriveRegister::WriteSequenceEnd, 77), quint8(0));
    const QList<ParameterRecord*> changed = changeProgram(rig, {"Bn-01", "Bn-02", "Sn-04", "Cn-09"});
    QVERIFY(rig.engine.WriteAll(0, kWriteAllParameters));
    for (ParameterRecord* r : changed)
        QCOMPARE(rig.driveWord(TransferEngine::codeOf(*r).toLatin1().constData()),
                 valueToRegister(*r, rig.memory.value(*r)));
    quint16 end = 1;
    rig.drive().readRegister(DriveRegister::WriteSequenceEnd, end);
    QCOMPARE(end, quint16(0));
    // The drive is expected to be in program mode after the write.
    QVERIFY(rig.drive().programMode());
    // This log text is expected exactly twice for one WriteAll.
    QCOMPARE(rig.logMessages().filter(QStringLiteral("Transmitted Parameters to KX300")).size(), 2);
    QVERIFY(rig.prompt.texts().isEmpty());
    QVERIFY(!rig.link.TransferBusy());
    QVERIFY(!rig.progress.visible);
}

// While running, the engine asks once and then sends only parameters marked RunChangeable.
void TestEngine::writeAllWithMotorRunningSendsOnlyRunChangeable()
{
    TransferRig rig;
    rig.bus.addStation(1, 1, 0);
    QCOMPARE(rig.drive().writeRegister(DriveRegister::Command, CommandWord::Run), quint8(0));
    ParameterRecord& runChangeable = rig.record("Bn-01");
    ParameterRecord& fixed = rig.record("Cn-09");
    QVERIFY(runChangeable.RunChangeable);
    QVERIFY(!fixed.RunChangeable);
    const quint16 fixedBefore = rig.driveWord("Cn-09");
    changeProgram(rig, {"Bn-01", "Cn-09"});
    // Consumed by the motor-running question; without it the test has no answer ready for the
    // prompt.
    rig.prompt.queueAnswer(PromptAnswer::Yes);
    QVERIFY(rig.engine.WriteAll(0, kWriteAllParameters));
    QCOMPARE(
        rig.prompt.texts(),
        QStringList({QStringLiteral("Motor is running, proceed transmitting only enabled parameters?")}));
    QCOMPARE(rig.driveWord("Bn-01"), valueToRegister(runChangeable, rig.memory.value(runChangeable)));
    // Cn-09 cannot change while running, so its drive word stays as it was before.
    QCOMPARE(rig.driveWord("Cn-09"), fixedBefore);
    // Steps are matched by title, so each step must name a run-changeable record.
    for (const QString& title : rig.progress.steps) {
        bool ok = false;
        for (int i = 0; i < rig.memory.table.count(); ++i)
            ok |= rig.memory.table.at(i).Title == title && rig.memory.table.at(i).RunChangeable;
        QVERIFY2(ok, qPrintable(title));
    }

    // Answering No sends nothing.
    rig.progress.steps.clear();
    rig.prompt.clear();
    rig.prompt.queueAnswer(PromptAnswer::No);
    // No stops the whole write, so WriteAll returns false and makes no progress steps.
    QVERIFY(!rig.engine.WriteAll(0, kWriteAllParameters));
    QVERIFY(rig.progress.steps.isEmpty());

    // A page without run-changeable parameters has nothing to send while running, and says so.
    QString quietGroup;
    // Looks for a group with no active run-changeable parameter; if several qualify, the last one
    // checked is used.
    for (const QChar g : QStringLiteral("ABCS")) {
        bool any = false;
        for (int i = 0; i < rig.memory.table.count(); ++i) {
            const ParameterRecord& r = rig.memory.table.at(i);
            any |= QLatin1Char(r.Group) == g && rig.memory.isActive(r) && r.RunChangeable;
        }
        if (!any)
            quietGroup = g;
    }
    QVERIFY(!quietGroup.isEmpty());
    rig.prompt.clear();
    // WriteGroups still returns true here, telling the user why nothing was sent.
    QVERIFY(rig.engine.WriteGroups(quietGroup, QStringLiteral("n"), 0, false, false));
    QCOMPARE(rig.prompt.texts(),
             QStringList({QStringLiteral(
                 "This page contains no active parameters that can be changed during running")}));
}

// Cn-02 to Cn-08 are written only while the VfCurve register holds kVfCurveExtended; with curve 1
// they stay untouched and make no progress step.
void TestEngine::extendedCnNeedsRegister258()
{
    for (const quint16 curve : {quint16(1), quint16(kVfCurveExtended)}) {
        TransferRig rig;
        rig.bus.addStation(1, 1, 0);
        QCOMPARE(rig.drive().writeRegister(DriveRegister::Command, CommandWord::ProgramMode), quint8(0));
        QCOMPARE(rig.drive().writeRegister(DriveRegister::VfCurve, curve), quint8(0));
        // Both ends of the extended range, Cn-02 and Cn-08.
        const quint16 before = rig.driveWord("Cn-02");
        const quint16 before08 = rig.driveWord("Cn-08");
        ParameterRecord& cn02 = rig.record("Cn-02");
        ParameterRecord& cn08 = rig.record("Cn-08");
        // Moving the value down by 5 makes sure the program value differs from the drive's.
        rig.memory.setValue(cn02, rig.memory.value(cn02) - 5);
        // Switches between Min and Min+1 so the new value always differs and stays at the low end
        // of the range.
        rig.memory.setValue(cn08, rig.memory.value(cn08) == cn08.Min ? cn08.Min + 1 : cn08.Min);
        QVERIFY(rig.engine.WriteGroups(QStringLiteral("C"), QStringLiteral("n"), 0, false, false));
        const quint16 expected =
            curve == kVfCurveExtended ? valueToRegister(cn02, rig.memory.value(cn02)) : before;
        QCOMPARE(rig.driveWord("Cn-02"), expected);
        const quint16 expected08 =
            curve == kVfCurveExtended ? valueToRegister(cn08, rig.memory.value(cn08)) : before08;
        QCOMPARE(rig.driveWord("Cn-08"), expected08);
        QCOMPARE(rig.progress.steps.contains(cn02.Title), curve == kVfCurveExtended);
    }
}

// Aborting at the third progress step must stop after three writes, leave the fourth untouched and
// skip the sequence end.
void TestEngine::abortAfterThirdParameter()
{
    TransferRig rig;
    rig.bus.addStation(1, 1, 0);
    QCOMPARE(rig.drive().writeRegister(DriveRegister::WriteSequenceEnd, 77), quint8(0));
    // The first four parameters of the A, B and S groups, changed in program memory.
    QList<ParameterRecord*> firstFour;
    // Picks the first four active, AccessLevel 0, non-monitor parameters of groups A, B and S in
    // table order; the test relies on the write taking them in that same order.
    for (int i = 0; i < rig.memory.table.count() && firstFour.size() < 4; ++i) {
        ParameterRecord& r = rig.memory.table.at(i);
        if (QStringLiteral("ABS").contains(QLatin1Char(r.Group)) && rig.memory.isActive(r) &&
            r.AccessLevel == 0 && !r.MonitorOnly) {
            rig.memory.setValue(r, TransferRig::otherValue(r, rig.memory.value(r)));
            firstFour << &r;
        }
    }
    QCOMPARE(firstFour.size(), 4);
    const quint16 fourthBefore = rig.driveWord(TransferEngine::codeOf(*firstFour[3]).toLatin1().constData());
    // The rig's progress aborts when the third step is reported.
    rig.progress.abortAtStep = 3;
    QVERIFY(!rig.engine.WriteAll(0, kWriteAllParameters));
    QCOMPARE(rig.progress.steps.size(), 3);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(rig.driveWord(TransferEngine::codeOf(*firstFour[i]).toLatin1().constData()),
                 valueToRegister(*firstFour[i], rig.memory.value(*firstFour[i])));
    QCOMPARE(rig.driveWord(TransferEngine::codeOf(*firstFour[3]).toLatin1().constData()), fourthBefore);
    quint16 end = 0;
    rig.drive().readRegister(DriveRegister::WriteSequenceEnd, end);
    // The sequence end keeps its preset 77, so an aborted write never closes the sequence.
    QCOMPARE(end, quint16(77));
    // No Transmitted log line appears after an abort.
    QVERIFY(rig.logMessages().filter(QStringLiteral("Transmitted")).isEmpty());
    QVERIFY(!rig.progress.visible);
}

void TestEngine::capacityModes_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("4: class-specific skipped") << kWriteSkipClassSpecific;
    QTest::newRow("5: rating-specific skipped") << kWriteSkipRatingSpecific;
}

// WriteAll's mode argument decides whether class-specific or rating-specific parameters are left
// out.
void TestEngine::capacityModes()
{
    QFETCH(int, mode);
    TransferRig rig;
    // The station's second and third arguments must match changeSelection's second and first, as
    // the checkBeforeTransmit tests show, so no capacity or firmware mismatch arises here.
    rig.bus.addStation(1, 21, 4);
    QVERIFY(rig.memory.changeSelection(4, 21));
    // Every class- or rating-specific parameter gets a program value the drive lacks.
    QList<ParameterRecord*> specific;
    // Each record's drive word before the write, to tell skipped parameters from written ones.
    std::map<ParameterRecord*, quint16> before;
    for (int i = 0; i < rig.memory.table.count(); ++i) {
        ParameterRecord& r = rig.memory.table.at(i);
        if (!rig.memory.isActive(r) || r.AccessLevel > 0 || r.MonitorOnly ||
            !(r.ClassSpecific || r.RatingSpecific))
            continue;
        rig.memory.setValue(r, TransferRig::otherValue(r, rig.memory.value(r)));
        quint16 word = 0;
        rig.drive().readRegister(r.Register, word);
        before[&r] = word;
        specific << &r;
    }
    QVERIFY(!specific.isEmpty());
    QVERIFY(rig.engine.WriteAll(0, mode));
    int skipped = 0;
    for (ParameterRecord* r : specific) {
        quint16 word = 0;
        rig.drive().readRegister(r->Register, word);
        const bool skip = mode == kWriteSkipClassSpecific ? r->ClassSpecific : r->RatingSpecific;
        // Cn-02 to Cn-08 stay locked unless the extended curve is set, whatever the mode, so they
        // are expected unchanged too.
        const bool cnLocked =
            r->Group == 'C' && r->Number >= 2 && r->Number <= 8 && !rig.link.IsCnExtendedSet();
        if (skip || cnLocked) {
            QVERIFY2(word == before[r], qPrintable(TransferEngine::codeOf(*r)));
            // Only mode-driven skips are counted, and at least one must occur for the mode to have
            // had an effect.
            skipped += skip;
        } else {
            QVERIFY2(word == valueToRegister(*r, rig.memory.value(*r)),
                     qPrintable(TransferEngine::codeOf(*r)));
        }
    }
    QVERIFY(skipped > 0);
}

// Program memory selects code 11; drive code 3 must also skip rating-specific parameters, drive 23
// only class-specific ones.
void TestEngine::checkBeforeTransmit_data()
{
    QTest::addColumn<int>("driveCode");
    QTest::addColumn<bool>("skipRating");
    QTest::newRow("11 vs 3") << 3 << true;
    QTest::newRow("11 vs 23") << 23 << false;
}

void TestEngine::checkBeforeTransmit()
{
    QFETCH(int, driveCode);
    QFETCH(bool, skipRating);
    TransferRig rig;
    rig.bus.addStation(1, driveCode, 4);
    QVERIFY(rig.memory.changeSelection(4, 11));
    // The first Yes answers the mismatch question and the second the reminder that follows it.
    rig.prompt.queueAnswer(PromptAnswer::Yes);
    rig.prompt.queueAnswer(PromptAnswer::Yes);
    QVERIFY(rig.engine.CheckBeforeTransmit(false));
    QVERIFY(rig.engine.skipClassSpecific());
    QCOMPARE(rig.engine.skipRatingSpecific(), skipRating);
    QCOMPARE(
        rig.prompt.texts(),
        QStringList(
            {QStringLiteral("Drive KVA Type does not match Drive KVA Type Selected in Program!\nTransmit KVA "
                            "independent parameters only? "),
             QStringLiteral("Please take into account that some parameters are drive size dependent (e.g. "
                            "motor settings).\nOnce the drive has been programmed, download and save the "
                            "settings to disk.")}));
    // Abort on the first question stops with both switches clear.
    rig.prompt.clear();
    // Abort on the first question ends the check at once, so only one prompt is shown and both
    // skip switches stay clear.
    rig.prompt.queueAnswer(PromptAnswer::Abort);
    QVERIFY(!rig.engine.CheckBeforeTransmit(false));
    QVERIFY(!rig.engine.skipClassSpecific() && !rig.engine.skipRatingSpecific());
    QCOMPARE(rig.prompt.texts().size(), 1);
}

// A program firmware older than the drive's asks whether to go on, while a newer one is refused
// outright.
void TestEngine::checkBeforeTransmitFirmware()
{
    const QString useSetup =
        QStringLiteral("Firmware Version does not match Firmware Version selected in Program!, use "
                       "Drive Setup to change Firmware Version.");
    const QString proceed = QStringLiteral(
        "Firmware Version does not match Firmware Version selected in Program! Proceed anyway?");
    {
        TransferRig rig; // program 30.15, drive newer: a question
        rig.bus.addStation(1, 21, 4);
        QVERIFY(rig.memory.changeSelection(2, 21));
        // No turns the firmware question into a refusal.
        rig.prompt.queueAnswer(PromptAnswer::No);
        QVERIFY(!rig.engine.CheckBeforeTransmit(false));
        QCOMPARE(rig.prompt.texts(), QStringList({proceed}));
        rig.prompt.clear();
        rig.prompt.queueAnswer(PromptAnswer::Yes);
        QVERIFY(rig.engine.CheckBeforeTransmit(false));
    }
    {
        TransferRig rig; // program newer than the drive: refused
        rig.bus.addStation(1, 21, 2);
        QVERIFY(rig.memory.changeSelection(4, 21));
        // Refused without a question: the only prompt points to Drive Setup.
        QVERIFY(!rig.engine.CheckBeforeTransmit(false));
        QCOMPARE(rig.prompt.texts(), QStringList({useSetup}));
        rig.prompt.clear();
        rig.preferences.StandardSoftware = true; // L1: no firmware comparison
        QVERIFY(rig.engine.CheckBeforeTransmit(false));
        QVERIFY(rig.prompt.texts().isEmpty());
    }
}

// WriteOneParameter sends one record, chosen by ListNo, as its own write sequence with its own
// progress info and log line.
void TestEngine::writeOneParameter()
{
    TransferRig rig;
    rig.bus.addStation(1, 1, 0);
    QCOMPARE(rig.drive().writeRegister(DriveRegister::WriteSequenceEnd, 77), quint8(0));
    ParameterRecord& r = rig.record("Bn-02");
    rig.memory.setValue(r, TransferRig::otherValue(r, rig.memory.value(r)));
    QVERIFY(rig.engine.WriteOneParameter(r.ListNo, 0));
    QCOMPARE(rig.driveWord("Bn-02"), valueToRegister(r, rig.memory.value(r)));
    QCOMPARE(rig.progress.infos, QStringList({QStringLiteral("Transmitting Parameter")}));
    QCOMPARE(rig.logMessages().filter(QStringLiteral("single")),
             QStringList({QStringLiteral("Transmitted single parameter no: Bn-02 ") + r.Title}));
    quint16 end = 1;
    rig.drive().readRegister(DriveRegister::WriteSequenceEnd, end);
    // The preset 77 is cleared, so a single write also ends the sequence.
    QCOMPARE(end, quint16(0));

    // Running: a parameter that needs a stopped motor is not sent.
    QCOMPARE(rig.drive().writeRegister(DriveRegister::Command, CommandWord::Run), quint8(0));
    ParameterRecord& fixed = rig.record("Cn-09");
    // Returns true even though the running drive refuses this parameter; the only sign is the
    // prompt.
    QVERIFY(rig.engine.WriteOneParameter(fixed.ListNo, 0));
    QCOMPARE(rig.prompt.texts(),
             QStringList({QStringLiteral("This parameter cannot be changed during running")}));
}

// With ConfirmDriveWrite on, Cancel to the confirmation returns false before any exchange, so the
// bus counts no frames.
void TestEngine::confirmationCancelWritesNothing()
{
    TransferRig rig;
    rig.bus.addStation(1, 1, 0);
    rig.preferences.ConfirmDriveWrite = true;
    rig.prompt.queueAnswer(PromptAnswer::Cancel);
    QVERIFY(!rig.engine.WriteGroups(QStringLiteral("B"), QStringLiteral("n"), 0, false, false));
    QCOMPARE(rig.prompt.texts(), QStringList({QStringLiteral("Change drive parameter values?")}));
    QCOMPARE(rig.bus.stats().frames, 0);
}

void TestEngine::writesGoToTheSelectedStation()
{
    TransferRig rig;
    rig.bus.addStation(1, 1, 0);
    rig.bus.addStation(3, 1, 0);
    // Writes must go to station 3 and leave station 1's words as they were.
    rig.settings.stationAddress = 3;
    const QList<ParameterRecord*> changed = changeProgram(rig, {"Bn-01", "Cn-09"});
    QList<quint16> stationOne;
    for (ParameterRecord* r : changed)
        stationOne << rig.driveWord(TransferEngine::codeOf(*r).toLatin1().constData(), 1);
    QVERIFY(rig.engine.WriteAll(0, kWriteAllParameters));
    for (int i = 0; i < changed.size(); ++i) {
        const QByteArray code = TransferEngine::codeOf(*changed[i]).toLatin1();
        QCOMPARE(rig.driveWord(code.constData(), 3),
                 valueToRegister(*changed[i], rig.memory.value(*changed[i])));
        QCOMPARE(rig.driveWord(code.constData(), 1), stationOne[i]);
    }
    // A group page's transmit goes the same way.
    ParameterRecord& bn02 = rig.record("Bn-02");
    const quint16 bn02AtOne = rig.driveWord("Bn-02", 1);
    rig.memory.setValue(bn02, TransferRig::otherValue(bn02, rig.memory.value(bn02)));
    // EngineGroupTransmitter wraps the same link and engine, and its page write must follow the
    // selected station too.
    EngineGroupTransmitter page(rig.link, rig.engine);
    QVERIFY(page.WriteGroups(QStringLiteral("B"), QStringLiteral("n"), 0, false, false));
    QCOMPARE(rig.driveWord("Bn-02", 3), valueToRegister(bn02, rig.memory.value(bn02)));
    QCOMPARE(rig.driveWord("Bn-02", 1), bn02AtOne);
    // Station 1 is never put into program mode.
    QVERIFY(!rig.drive(1).programMode());
}

void TestEngine::programModeRefusals_data()
{
    // requests holds a SimulatedDrive::ProgramModeRequests value as an int, cast back when the
    // test runs.
    QTest::addColumn<int>("requests");
    QTest::addColumn<bool>("statusLost");
    QTest::addColumn<QString>("message");
    using Requests = SimulatedDrive::ProgramModeRequests;
    QTest::newRow("request refused") << int(Requests::Refuse) << false
                                     << QStringLiteral("Unable to change drive to program mode!");
    QTest::newRow("request taken, drive stays in drive mode")
        << int(Requests::Ignore) << false
        << QStringLiteral(
               "This function is only active when the drive is in PROGRAM MODE!\nPress the PRGM/DRIVE key "
               "on the KX300 keypad to go to PROGRAM MODE, then try again.");
    // The drive allows program mode, but the status read that follows gets no reply.
    QTest::newRow("status unreadable after the request")
        << int(Requests::Allow) << true
        << QStringLiteral("An error has occurred while scanning the drive, please try again!");
}

void TestEngine::programModeRefusals()
{
    QFETCH(int, requests);
    QFETCH(bool, statusLost);
    QFETCH(QString, message);
    TransferRig rig;
    rig.bus.addStation(1, 1, 0);
    rig.drive().setProgramModeRequests(SimulatedDrive::ProgramModeRequests(requests));
    if (statusLost) {
        // Lets the first two exchanges through so that the NoReply fault hits the status read
        // after the request.
        rig.bus.injectFault(BusFault::None, 2); // the status read and the program mode request
        rig.bus.injectFault(BusFault::NoReply, 5);
    }
    changeProgram(rig, {"Bn-01"});
    const quint16 before = rig.driveWord("Bn-01");
    // Each refusal makes WriteAll return false with one message, no writes, no steps and a link
    // that is no longer busy.
    QVERIFY(!rig.engine.WriteAll(0, kWriteAllParameters));
    QCOMPARE(rig.prompt.texts(), QStringList{message});
    QCOMPARE(rig.driveWord("Bn-01"), before);
    QVERIFY(rig.progress.steps.isEmpty());
    QVERIFY(!rig.link.TransferBusy());
}

// With VerifyDownload on, WriteAll reads the written values back and reports each word the drive
// does not hold.
void TestEngine::verifiedDownloadListsDifferences()
{
    TransferRig rig;
    rig.bus.addStation(1, 1, 0);
    rig.preferences.VerifyDownload = true;
    changeProgram(rig, {"Bn-01", "Bn-02"});
    QVERIFY(rig.engine.WriteAll(0, kWriteAllParameters));
    QVERIFY(rig.engine.writeReport().verifyDifferences.isEmpty());
    QVERIFY(rig.progress.infos.contains(QStringLiteral("Verifying Parameters in the KX300")));

    // A drive that does not keep what it acknowledged: the read-back finds it.
    ParameterRecord& bn02 = rig.record("Bn-02");
    rig.memory.setValue(bn02, TransferRig::otherValue(bn02, rig.memory.value(bn02)));
    const quint16 sent = valueToRegister(bn02, rig.memory.value(bn02));
    const quint16 kept = rig.driveWord("Bn-02");
    // When the Verifying info appears the writes are done, so restoring the old word here makes
    // the read-back differ from what was sent.
    rig.progress.onInfo = [&](const QString& info) {
        if (info.startsWith(QLatin1String("Verifying")))
            rig.drive().writeRegister(bn02.Register, kept);
    };
    rig.prompt.clear();
    // A verification difference makes WriteAll return false.
    QVERIFY(!rig.engine.WriteAll(0, kWriteAllParameters));
    // A difference line names the code and title, then gives the sent and held register words.
    const QString line =
        QStringLiteral("Bn-02 %1: sent %2, the drive holds %3").arg(bn02.Title).arg(sent).arg(kept);
    QCOMPARE(rig.engine.writeReport().verifyDifferences, QStringList{line});
    QCOMPARE(rig.prompt.texts(),
             QStringList{QStringLiteral("The drive does not hold what was written:\n") + line});
    QVERIFY(rig.logMessages().contains(QStringLiteral("Verified download found differences: 1")));

    // Off (the windowed program's default), nothing is read back.
    rig.preferences.VerifyDownload = false;
    rig.progress.infos.clear();
    rig.prompt.clear();
    QVERIFY(rig.engine.WriteAll(0, kWriteAllParameters));
    QVERIFY(!rig.progress.infos.contains(QStringLiteral("Verifying Parameters in the KX300")));
}

// A failed write mid-sequence followed by Abort must report how many parameters got through and
// which one did not.
void TestEngine::partialWriteIsReported()
{
    TransferRig rig;
    rig.bus.addStation(1, 1, 0);
    // The fifth parameter's write never gets through; Abort in the error window.
    // Status, program mode and status again; the group's status, program mode and 258; four writes.
    rig.bus.injectFault(BusFault::None, 3 + 3 + 4);
    rig.bus.injectFault(BusFault::NoReply, 5);
    // Answers the error window that the failed write opens.
    rig.prompt.queueAnswer(PromptAnswer::Abort);
    QVERIFY(!rig.engine.WriteAll(0, kWriteAllParameters));
    const TransferEngine::WriteReport& report = rig.engine.writeReport();
    QCOMPARE(report.written, 4);
    QCOMPARE(rig.progress.steps.size(), 4);
    QVERIFY(!report.firstNotWritten.isEmpty());
    // mid(6) drops the five-character code and its space, leaving the title, which must not appear
    // among the steps.
    QVERIFY(!rig.progress.steps.contains(report.firstNotWritten.mid(6)));
}

// Runs the suite with a non-GUI application object; the moc include is needed because the Q_OBJECT
// class lives in this source file.
QTEST_GUILESS_MAIN(TestEngine)
#include "tst_engine.moc"
