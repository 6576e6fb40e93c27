/*
 * Tests the trend recorder from raw register conversion up to saving files. Pure helpers
 * (RawToReal, PercentOf, TriggerGate, SampleRate, TimeSpan, the file writer's text) are checked
 * against worked numbers. TrendAcquisition runs against TrendRig's simulated drive, where
 * rig.requested lists the register of every request in send order and the recording chart counts
 * rows, plots and cycles. Dialogs come from a scripted prompt, so each answer has to be queued
 * before the call that asks the question, and the texts it showed are then compared. Files go to
 * QTemporaryDir folders; TemporaryFolder also points TMPDIR at one for the tests that use the
 * writer's temporary path.
 */
#include "Settle.h"
#include "TrendRig.h"

#include "FatalCatcher.h"
#include "comm/RegisterMap.h"
#include "files/TrendFileReader.h"
#include "services/SafeSave.h"
#include "services/ScriptedPrompt.h"
#include "services/SettingsStore.h"
#include "trend/SampleRate.h"
#include "trend/SignalScaling.h"
#include "trend/TimeSpan.h"
#include "trend/TrendConversion.h"
#include "trend/TrendDisplaySettings.h"
#include "trend/TrendFileWriter.h"
#include "trend/TrendPlayback.h"
#include "trend/TrendRecorderSwitch.h"
#include "trend/TrendRecordingSave.h"
#include "trend/TriggerGate.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace kx;
using namespace kx::test;

namespace {
// Signal list indexes used below.
constexpr int kFreqRef = 1;
constexpr int kOutputFrequency = 2;
constexpr int kOutputCurrent = 3;
constexpr int kDcBus = 4;
// The digital input and relay output signals are addressed as offsets from these, for example
// kInputDI1 + 2 for DI3 and kOutputRA + 2 for R2/DO2.
constexpr int kInputDI1 = 11;
constexpr int kOutputRA = 19;

// Reads the file as Latin-1 and splits it on CRLF, returning an empty list if it cannot be opened.
// A file that ends in CRLF yields an empty last element, which is why the newest data line is
// taken from second place from the end.
QStringList readLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
}
} // namespace

class TestTrend : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void recordingScalingTakenOver_data();
    void recordingScalingTakenOver();
    void playbackReferences();
    void rawToReal_data();
    void rawToReal();
    void aTableDefectEndsTheProgram();
    void percentOf_data();
    void percentOf();
    void triggerGate_data();
    void triggerGate();
    void sampleRateFactors();
    void signalScalingSlotsLoadAndStore();
    void signalScalingLimits_data();
    void signalScalingLimits();

    void cycleReadsActiveChannelsInOrder();
    void oneChannelOnlyReadsOneRegister();
    void noSignalSelectedReadsNothing();
    void triggerOnInactiveChannelSamplesUntriggered();
    void playbackOnlyRefusesStart();
    void failedBaseReadStopsWithDefaults();
    void networkBaseReadFailureOnOneNode();
    void baseValuesGiveReferences();
    void triggerGatesRows();
    void singleShotRunsOnAfterFirstHit();
    void bitTriggerGatesOnTerminal();
    void recordsEveryNthCycle();
    void recorderFullStopsSampling();
    void chartStartsEmptyAfterCapacity();
    void silentReadFailureKeepsValue();
    void stopEndsBetweenExchanges();
    void keypadTurnsAlternateWithCycles();
    void keypadRequestWhileRunningOpensItAtNextPass();

    void writerHeaderAndLineBytes();
    void timeSpanAndLabel_data();
    void timeSpanAndLabel();
    void storedSettingsOutOfRangeComeBackAsDefaults();
    void scalingEditsCheckAndLimit_data();
    void scalingEditsCheckAndLimit();
    void failedHeaderKeepsPreviousRecording();
    void saveCopiesTheRecording_data();
    void saveCopiesTheRecording();
    void recorderOnKeepsAnUnsavedRecording_data();
    void recorderOnKeepsAnUnsavedRecording();
    void exitOffersToSaveTheRecording_data();
    void exitOffersToSaveTheRecording();
};

void TestTrend::rawToReal_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<int>("raw");
    QTest::addColumn<int>("divisor");
    QTest::addColumn<double>("expected");
    // With the full-scale divisor 30000 the value is a fraction of the base frequency: 15000/30000
    // of 50 Hz gives 25 Hz.
    QTest::newRow("frequency, full scale") << kOutputFrequency << 15000 << 30000 << 25.0; // of 50 Hz
    QTest::newRow("frequency, /100") << kOutputFrequency << 6000 << 100 << 60.0;
    QTest::newRow("frequency, /10") << kOutputFrequency << 600 << 10 << 60.0;
    // A divisor that is neither 100 nor 30000 is expected to give 60.0 from 600, the same as the
    // /10 row.
    QTest::newRow("frequency, other divisor") << kOutputFrequency << 600 << 7 << 60.0;
    // Current is counted in tenths: 123 gives 12.3 A.
    QTest::newRow("current") << kOutputCurrent << 123 << 30000 << 12.3;
    QTest::newRow("bus voltage") << kDcBus << 622 << 30000 << 622.0;
    QTest::newRow("DI1 set") << kInputDI1 << 0x0001 << 30000 << 1.0;
    // Digital terminals are single bits; DI3 is bit 2 (0x0004). 0x00FB has every low bit except
    // bit 2 set, so DI3 reads as 0.
    QTest::newRow("DI3 clear") << kInputDI1 + 2 << 0x00FB << 30000 << 0.0;
    QTest::newRow("DI3 set") << kInputDI1 + 2 << 0x0004 << 30000 << 1.0;
    QTest::newRow("R2/DO2") << kOutputRA + 2 << 0x0004 << 30000 << 1.0;
}

void TestTrend::rawToReal()
{
    QFETCH(int, signal);
    QFETCH(int, raw);
    QFETCH(int, divisor);
    QFETCH(double, expected);
    ProgramMemory memory;
    TrendBaseValues bases;
    // Only the full-scale frequency row uses this base; the rows with other divisors give the same
    // results whatever it holds.
    bases.RefFrequency = 50.0f;
    QCOMPARE(RawToReal(memory.trendSignals.at(signal), quint16(raw), divisor, bases), expected);
}

void TestTrend::aTableDefectEndsTheProgram()
{
    // A record with a zero Scale is a table defect. FatalCatcher captures the fatal message, which
    // names the record's Number, instead of letting the program end.
    ParameterRecord broken;
    broken.Scale = 0.0f;
    broken.Number = 7;
    FatalCatcher catcher;
    QCOMPARE(FatalCatcher::messageOf([&] { RawToReal(broken, 1, 30000, TrendBaseValues()); }),
             QStringLiteral("Parameter table entry error!, NO. 7"));
}

void TestTrend::percentOf_data()
{
    QTest::addColumn<bool>("custom");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("percent");
    // Symmetric custom ranges divide by the maximum alone: 25 of 50 is 50 per cent, not 25 of the
    // 100-wide span.
    QTest::newRow("symmetric, rounded") << true << -50.0 << 50.0 << 25.0 << 50.0;
    // Half-way results round to even.
    QTest::newRow("symmetric, tie to even") << true << -8.0 << 8.0 << 1.0 << 12.0; // 12.5
    QTest::newRow("from zero") << true << 0.0 << 50.0 << 25.0 << 50.0;
    // An asymmetric range divides by its width but does not subtract the minimum first: 25/(50-10)
    // gives 62.5, left unrounded.
    QTest::newRow("not offset by min") << true << 10.0 << 50.0 << 25.0 << 62.5;
    // A zero-width range gives 0 instead of dividing by zero.
    QTest::newRow("empty range") << true << 50.0 << 50.0 << 25.0 << 0.0;
    QTest::newRow("zero symmetric") << true << 0.0 << 0.0 << 25.0 << 0.0;
    // With custom scaling off, the reference passed in (60.0 here) is the 100 per cent point.
    QTest::newRow("signal's own reference") << false << 0.0 << 0.0 << 30.0 << 50.0; // of 60
}

void TestTrend::percentOf()
{
    QFETCH(bool, custom);
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(double, value);
    QFETCH(double, percent);
    ChannelScaling scaling{custom, min, max, QString()};
    const double shown = PercentOf(value, 60.0, 0.0, scaling);
    QCOMPARE(shown, percent);
    // The cursor readout turns it back (the symmetric case up to its rounding).
    if (max != min && percent != 0.0 && !QByteArray(QTest::currentDataTag()).contains("tie"))
        QCOMPARE(realFromPercent(shown, 60.0, 0.0, scaling), value);
}

void TestTrend::triggerGate_data()
{
    QTest::addColumn<bool>("fall");
    QTest::addColumn<bool>("singleShot");
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<QList<bool>>("plots");
    QTest::addColumn<bool>("armedAfter");
    const QList<double> ramp{0, 20, 30, 40, 30, 10};
    // Rising gate at level 30 over the ramp 0, 20, 30, 40, 30, 10: values at or above 30 pass, so
    // only the middle three plot.
    QTest::newRow("rise") << false << false << ramp << QList<bool>{false, false, true, true, true, false}
                          << true;
    // Falling gate: values at or below 30 pass, so only the 40 is held back.
    QTest::newRow("fall") << true << false << ramp << QList<bool>{true, true, true, false, true, true}
                          << true;
    // Single shot: the first hit at 30 disarms the gate, and from then on the test expression
    // plots every pass, including the final 10.
    QTest::newRow("rise, single shot")
        << false << true << ramp << QList<bool>{false, false, true, true, true, true} << false;
}

void TestTrend::triggerGate()
{
    QFETCH(bool, fall);
    QFETCH(bool, singleShot);
    QFETCH(QList<double>, values);
    QFETCH(QList<bool>, plots);
    QFETCH(bool, armedAfter);
    TriggerGate gate;
    gate.channel = 2;
    gate.level = 30.0;
    gate.fall = fall;
    gate.singleShot = singleShot;
    gate.arm();
    QList<bool> got;
    for (double v : values)
        got << (!gate.armed() || gate.test(v)); // a disarmed gate plots every pass
    QCOMPARE(got, plots);
    QCOMPARE(gate.armed(), armedAfter);
    // Channel 0 stands for Auto.
    gate.channel = 0;
    gate.arm();
    QVERIFY(!gate.armed()); // "Auto" never arms
}

void TestTrend::sampleRateFactors()
{
    SampleRate rate;
    // Preset indexes 0 to 4 give one record per 1, 5, 10, 15 and 20 cycles.
    const int expected[] = {1, 5, 10, 15, 20};
    for (int i = 0; i < 5; ++i) {
        rate.setIndex(i);
        QCOMPARE(int(rate.factor()), expected[i]);
    }
    rate.setIndex(SampleRate::kCustomIndex);
    QCOMPARE(int(rate.factor()), 10);
    // A custom value of -1 comes back as 65535, the same 16 bits read as unsigned.
    rate.setCustom(-1);
    QCOMPARE(int(rate.factor()), 65535);
    // With the flag set, 0 and unparsable text both give 1; without it, 0 stays 0.
    QCOMPARE(SampleRate::parseCustom(QStringLiteral("0"), true), qint16(1));
    QCOMPARE(SampleRate::parseCustom(QStringLiteral("0"), false), qint16(0));
    QCOMPARE(SampleRate::parseCustom(QStringLiteral("x"), true), qint16(1));
}

void TestTrend::cycleReadsActiveChannelsInOrder()
{
    TrendRig rig;
    // Zeros leave a channel unused. Channels 1, 3, 4 and 6 are active.
    rig.select({kOutputFrequency, 0, kDcBus, kOutputCurrent, 0, kInputDI1});
    QVERIFY(rig.acquisition.start());
    // start reads the drive's base values once, before any cycle, in this order.
    QCOMPARE(rig.requested, (QList<int>{513, 520, 514})); // base values, in that order
    rig.requested.clear();
    rig.runCycles(2);
    // Each cycle reads only the active channels, in channel order: frequency 37, bus 40, current
    // 39, DI1 44. runCycles runs one pass per channel slot, so the unused slots send nothing.
    QCOMPARE(rig.requested, (QList<int>{37, 40, 39, 44, 37, 40, 39, 44}));
    QCOMPARE(rig.chart.rows, 2);
    QCOMPARE(rig.chart.cycles, 2);
    QVERIFY(rig.prompt.shown().isEmpty());
    QVERIFY(rig.log.lines().last().endsWith(QStringLiteral("Start Trens Recorder: Recording OFF")));
}

void TestTrend::oneChannelOnlyReadsOneRegister()
{
    QTemporaryDir dir;
    TrendRig rig;
    TrendFileWriter writer(rig.prompt);
    // The writer needs its header written before acquisition can append lines to it.
    QVERIFY(writer.WriteTrendHeader(dir.filePath(QStringLiteral("t.KXO")), TrendFileHeader()));
    rig.acquisition.setWriter(&writer);
    rig.acquisition.setRecorderOn(true);
    rig.select({0, 0, 0, kDcBus, 0, 0});
    QVERIFY(rig.acquisition.start());
    rig.requested.clear();
    rig.runCycles(3);
    // One active channel means one request per cycle, three cycles in all.
    QCOMPARE(rig.requested, (QList<int>{40, 40, 40}));
    writer.close();
    const QStringList lines = readLines(writer.path());
    const QString line = lines.at(lines.size() - 2);
    // Unused slots are written as 0.00, and slot 4 holds the simulated bus voltage, each value
    // right-aligned in an eight-character field.
    QVERIFY2(line.startsWith(QStringLiteral(
                 "S1=    0.00;S2=    0.00;S3=    0.00;S4=  622.00;S5=    0.00;S6=    0.00;TM=")),
             qPrintable(line));
    QVERIFY(rig.log.lines().last().endsWith(
        QStringLiteral("Start Trend Recorder: Recording ON, Rate:Ultra Fast")));
}

void TestTrend::noSignalSelectedReadsNothing()
{
    TrendRig rig;
    rig.select({0, 0, 0, 0, 0, 0});
    // With no channel active, start refuses with a message, sends nothing and leaves a stop
    // requested.
    QVERIFY(!rig.acquisition.start());
    QCOMPARE(rig.prompt.texts(), QStringList{QStringLiteral("No signal(s) selected!")});
    QVERIFY(rig.requested.isEmpty());
    QVERIFY(rig.acquisition.stopRequested());
}

void TestTrend::triggerOnInactiveChannelSamplesUntriggered()
{
    TrendRig rig;
    rig.select({kDcBus, 0, 0, 0, 0, 0});
    rig.acquisition.trigger().channel = 3;
    // Channel 3 is not active, so start warns and disarms the trigger; sampling then goes on
    // ungated, and every cycle makes a row even though this level is never reached.
    rig.acquisition.trigger().level = 10000.0; // would never hold
    QVERIFY(rig.acquisition.start());
    QCOMPARE(rig.prompt.texts(), QStringList{QStringLiteral("Trigger channel selected is not activated!")});
    QVERIFY(!rig.acquisition.trigger().armed());
    rig.requested.clear();
    rig.runCycles(2);
    QCOMPARE(rig.requested, (QList<int>{40, 40}));
    QCOMPARE(rig.chart.rows, 2);
}

void TestTrend::playbackOnlyRefusesStart()
{
    TrendRig rig;
    rig.select({kDcBus});
    rig.acquisition.setPlaybackOnly(true);
    // Playback-only mode refuses before any request is sent.
    QVERIFY(!rig.acquisition.start());
    QCOMPARE(rig.prompt.texts(), QStringList{QStringLiteral("Option not active, playback mode only!")});
    QVERIFY(rig.requested.isEmpty());
}

void TestTrend::failedBaseReadStopsWithDefaults()
{
    TrendRig rig;
    rig.select({kOutputFrequency});
    rig.bus.injectFault(BusFault::NoReply, 5); // every attempt at register 513
    // Abort answers the Retry/Abort/Ignore window that the failed read raises; the stop notice
    // follows it.
    rig.prompt.queueAnswer(PromptAnswer::Abort);
    QVERIFY(!rig.acquisition.start());
    const QStringList texts = rig.prompt.texts();
    QCOMPARE(texts.size(), 2);
    QCOMPARE(rig.prompt.shown().first().buttons, PromptButtons::RetryAbortIgnore); // the error window first
    QCOMPARE(texts.last(),
             QStringLiteral("Communication failed, Trendrecorder stopped!, Press Start to Retry."));
    // The frequency base keeps its default of 60 Hz when its read fails.
    QCOMPARE(rig.acquisition.channel(1).bases.RefFrequency, 60.0f);
    // After the abort no other base register is asked for, only repeated attempts at 513.
    QCOMPARE(QSet<int>(rig.requested.begin(), rig.requested.end()), QSet<int>{513});
}

void TestTrend::networkBaseReadFailureOnOneNode()
{
    TrendRig rig;
    QVERIFY(rig.setParameter(DriveRegister::MaxFrequency, 500)); // 50 Hz on node 1
    // Connection type 2 reads each channel from its own node, and starting it requires a scanned
    // network.
    rig.settings.connectionType = 2;
    rig.link.setNetworkScanned(false);
    rig.select({kOutputFrequency, kOutputFrequency});
    rig.acquisition.channel(1).node = 1;
    rig.acquisition.channel(2).node = 9; // nobody there
    QVERIFY(!rig.acquisition.start());
    QCOMPARE(rig.prompt.texts(), QStringList{QStringLiteral("Please scan network first!")});
    rig.prompt.clear();
    rig.link.setNetworkScanned(true);
    rig.prompt.queueAnswer(PromptAnswer::Abort);
    QVERIFY(!rig.acquisition.start());
    QCOMPARE(rig.prompt.texts().last(),
             QStringLiteral("Communication failed, Trendrecorder stopped!, Press Start to Retry."));
    // Node 1 answers and keeps its own 50 Hz base, while node 9's failed read leaves channel 2 at
    // the default 60.
    QCOMPARE(rig.acquisition.channel(1).bases.RefFrequency, 50.0f);
    QCOMPARE(rig.acquisition.channel(2).bases.RefFrequency, 60.0f);
}

void TestTrend::baseValuesGiveReferences()
{
    TrendRig rig;
    QVERIFY(rig.setParameter(DriveRegister::MotorCurrent, 25)); // 2.5 A
    rig.select({kOutputCurrent, kOutputFrequency, kDcBus});
    QVERIFY(rig.acquisition.start());
    rig.runCycles(1);
    QCOMPARE(int(rig.chart.plots.size()), 3);
    // The current reference is the motor current parameter: 25 tenths gives 2.5 A, compared
    // through float.
    QCOMPARE(rig.chart.plots[0].reference, double(2.5f));
    QCOMPARE(rig.chart.plots[1].reference, 60.0);
    // Frequency refers to 60 and the bus voltage to 800, while the channel's voltage base reads
    // 460.
    QCOMPARE(rig.chart.plots[2].reference, 800.0);
    QCOMPARE(rig.acquisition.channel(3).bases.RefVoltage, 460.0f);
}

void TestTrend::triggerGatesRows()
{
    TrendRig rig;
    rig.select({kDcBus, kOutputFrequency});
    rig.acquisition.trigger().channel = 2;
    rig.acquisition.trigger().level = 30.0;
    QVERIFY(rig.acquisition.start());
    // With the motor stopped, output frequency is 0, below the rising level 30, so no row opens.
    rig.runCycles(3); // motor stopped: nothing may plot
    QCOMPARE(rig.chart.rows, 0);
    QVERIFY(rig.chart.plots.empty());
    rig.runMotor();
    QVERIFY(rig.settled());
    rig.requested.clear();
    rig.runCycles(2);
    // Each pass reads the trigger first; channel 2 is also the trigger, so it opens its own row.
    QCOMPARE(rig.requested, (QList<int>{37, 40, 37, 37, 37, 37, 37, 37, 37, 40, 37, 37, 37, 37, 37, 37}));
    QCOMPARE(rig.chart.rows, 4);
    // A gate that is not single shot stays armed after hits.
    QVERIFY(rig.acquisition.trigger().armed());
}

void TestTrend::singleShotRunsOnAfterFirstHit()
{
    TrendRig rig;
    rig.select({kDcBus, kOutputFrequency});
    rig.acquisition.trigger().channel = 2;
    rig.acquisition.trigger().level = 30.0;
    rig.acquisition.trigger().singleShot = true;
    QVERIFY(rig.acquisition.start());
    rig.runCycles(2);
    QCOMPARE(rig.chart.rows, 0);
    rig.runMotor();
    QVERIFY(rig.settled());
    rig.runCycles(1);
    // The first cycle above the level disarms a single-shot gate.
    QVERIFY(!rig.acquisition.trigger().armed());
    // Command 0 stops the motor; settled waits until it is back at 0 Hz.
    rig.drive().writeRegister(DriveRegister::Command, 0);
    QVERIFY(rig.settled()); // back to 0 Hz
    const int rows = rig.chart.rows;
    rig.runCycles(2);
    // Two rows per cycle, as when triggered, even though the frequency is now under the level, and
    // the last plotted value is that 0 Hz.
    QCOMPARE(rig.chart.rows, rows + 4); // runs on below the level
    QCOMPARE(rig.chart.plots.back().value, 0.0);
}

void TestTrend::bitTriggerGatesOnTerminal()
{
    TrendRig rig;
    rig.select({kDcBus, 0, kInputDI1});
    rig.acquisition.trigger().channel = 3;
    // A digital signal reads 0 or 1, so level 0.5 splits it. No wait for settling is needed, since
    // DI1 follows the run command and not the speed.
    rig.acquisition.trigger().level = 0.5;
    QVERIFY(rig.acquisition.start());
    rig.runCycles(2);
    QCOMPARE(rig.chart.rows, 0);
    rig.runMotor(); // forward run closes DI1
    rig.runCycles(2);
    QCOMPARE(rig.chart.rows, 4);
}

void TestTrend::recordsEveryNthCycle()
{
    QTemporaryDir dir;
    TrendRig rig;
    TrendFileWriter writer(rig.prompt);
    QVERIFY(writer.WriteTrendHeader(dir.filePath(QStringLiteral("r.KXO")), TrendFileHeader()));
    rig.acquisition.setWriter(&writer);
    rig.acquisition.setRecorderOn(true);
    // At one line per five cycles the lines come at cycles 5, 10, 15 and 20, so 24 cycles give
    // four lines and the 25th gives the fifth.
    rig.acquisition.sampleRate().setIndex(1); // "Fast": 1 line in 5 cycles
    QSignalSpy written(&rig.acquisition, &TrendAcquisition::lineWritten);
    rig.select({kDcBus, kOutputFrequency});
    QVERIFY(rig.acquisition.start());
    rig.runCycles(24);
    QCOMPARE(writer.lineCount(), 4);
    // lineWritten is emitted once for each line the writer takes.
    QCOMPARE(written.size(), 4);
    rig.runCycles(1);
    QCOMPARE(writer.lineCount(), 5);
    QVERIFY(writer.hasUnsavedData());
    QVERIFY(rig.log.lines().last().endsWith(QStringLiteral("Recording ON, Rate:Fast")));
}

void TestTrend::recorderFullStopsSampling()
{
    QTemporaryDir dir;
    TrendRig rig;
    TrendFileWriter writer(rig.prompt);
    const QString path = dir.filePath(QStringLiteral("full.KXO"));
    QVERIFY(writer.WriteTrendHeader(path, TrendFileHeader()));
    // Fills the writer to kMaxLines first, so the first line acquisition tries is refused.
    for (int i = 0; i < TrendFileWriter::kMaxLines; ++i)
        QCOMPARE(writer.WriteTrendLine(TrendValues{}), TrendFileWriter::LineResult::Written);
    rig.acquisition.setWriter(&writer);
    rig.acquisition.setRecorderOn(true);
    rig.select({kDcBus});
    QVERIFY(rig.acquisition.start());
    rig.runCycles(1);
    QCOMPARE(rig.prompt.texts(), QStringList{QStringLiteral("Trend Recorder is full!")});
    QVERIFY(rig.acquisition.stopRequested());
    writer.close();
    // The refused line is not written, so the file holds exactly kMaxLines data lines.
    QCOMPARE(readLines(path).filter(QStringLiteral("TM=")).size(), TrendFileWriter::kMaxLines);
}

void TestTrend::chartStartsEmptyAfterCapacity()
{
    TrendRig rig;
    rig.select({kDcBus});
    QSignalSpy restarted(&rig.acquisition, &TrendAcquisition::chartRestarted);
    QVERIFY(rig.acquisition.start());
    rig.runCycles(1);
    // Pretends the chart is full by setting its row count to kCapacity; the next cycle must clear
    // it once, open row 1 and emit chartRestarted.
    rig.chart.rows = TrendChart::kCapacity;
    const int clears = rig.chart.clears;
    rig.runCycles(1);
    QCOMPARE(rig.chart.clears, clears + 1);
    QCOMPARE(rig.chart.rows, 1);
    QCOMPARE(restarted.size(), 1);
}

void TestTrend::silentReadFailureKeepsValue()
{
    TrendRig rig;
    rig.select({kDcBus});
    QVERIFY(rig.acquisition.start());
    rig.runCycles(1);
    QCOMPARE(rig.acquisition.channel(1).current, 622.0);
    // Requests now go unanswered. Error windows stay closed, the channel keeps its last value, and
    // that cycle plots nothing.
    rig.bus.injectFault(BusFault::NoReply, 5);
    rig.runCycles(1);
    QCOMPARE(rig.acquisition.channel(1).current, 622.0);
    QCOMPARE(int(rig.chart.plots.size()), 1);
    QVERIFY(rig.prompt.shown().isEmpty());
    rig.runCycles(1);
    // Once the fault is used up, the next cycle plots again.
    QCOMPARE(int(rig.chart.plots.size()), 2);
}

void TestTrend::stopEndsBetweenExchanges()
{
    TrendRig rig;
    rig.select({kDcBus, kOutputFrequency, kOutputCurrent});
    QVERIFY(rig.acquisition.start());
    // Frames are counted only from run on, since the base reads made by start happened before this
    // connection.
    QSignalSpy stopped(&rig.acquisition, &TrendAcquisition::stopped);
    int sent = 0;
    // Stop arrives while the fifth request waits for its reply.
    QObject::connect(&rig.link, &DriveLink::frameSent, &rig.acquisition, [&] {
        if (++sent == 5)
            rig.acquisition.stop();
    });
    // The added latency lets stop land while a reply is still outstanding.
    rig.bus.setLatencyMs(3);
    rig.acquisition.run();
    QVERIFY(stopped.wait(2000));
    QCOMPARE(sent, 5);
    QCOMPARE(int(rig.chart.plots.size()), 5); // the interrupted exchange completed
    QVERIFY(!rig.acquisition.isRunning());
    QVERIFY(rig.log.lines().last().endsWith(QStringLiteral("Stop Trend Recorder")));
    // Lets any pending events run; the count staying at 5 shows that no request went out after the
    // stop.
    settle();
    QCOMPARE(sent, 5);
}

void TestTrend::keypadTurnsAlternateWithCycles()
{
    TrendRig rig;
    PollingKeypad keypad(rig.link, rig.owner);
    rig.acquisition.setKeypad(&keypad);
    rig.select({kDcBus, kOutputFrequency});
    QVERIFY(rig.acquisition.start());
    // Marks the keypad open without showKeypad, so it polls only when ownership changes hands to
    // it.
    keypad.open = true;
    rig.requested.clear();
    int cycles = 0;
    QObject::connect(&rig.acquisition, &TrendAcquisition::cycleCompleted, [&] {
        if (++cycles == 3)
            rig.acquisition.requestStop();
    });
    QSignalSpy stopped(&rig.acquisition, &TrendAcquisition::stopped);
    rig.acquisition.run();
    QVERIFY(stopped.wait(2000));
    // After each cycle's channel reads (40, 37) the token passes to the keypad, which reads status
    // register 32 once and hands it back before the next cycle.
    QCOMPARE(rig.requested.mid(0, 8), (QList<int>{40, 37, 32, 40, 37, 32, 40, 37}));
    keypad.closeKeypad();
    // Closing the keypad returns ownership to the poller.
    QVERIFY(rig.owner.pollerOwns());
}

void TestTrend::keypadRequestWhileRunningOpensItAtNextPass()
{
    TrendRig rig;
    PollingKeypad keypad(rig.link, rig.owner);
    rig.acquisition.setKeypad(&keypad);
    rig.select({kDcBus});
    QVERIFY(rig.acquisition.start());
    rig.runCycles(1);
    rig.acquisition.requestKeypad();
    // A request made while running does not open the keypad straight away; the next pass opens it
    // and hands it the token.
    QVERIFY(!keypad.open);
    rig.acquisition.runPass();
    QVERIFY(keypad.open);
    QVERIFY(rig.owner.keypadOwns());
    // The keypad polls from a zero-delay timer, so QTRY_COMPARE has to spin the event loop; the
    // poll releases the token afterwards.
    QTRY_COMPARE(keypad.polls, 1);
    QVERIFY(rig.owner.pollerOwns());
}

void TestTrend::writerHeaderAndLineBytes()
{
    TrendFileHeader h;
    h.date = QDate(2026, 3, 14);
    h.signalIndexes = {2, 0, 3, 0, 0, 0};
    h.signalNames = {QStringLiteral("Output Frequency"), QStringLiteral("NOT USED"),
                     QStringLiteral("Output Current"),   QStringLiteral("NOT USED"),
                     QStringLiteral("NOT USED"),         QStringLiteral("NOT USED")};
    h.driveType = QStringLiteral("4075");
    h.flashNumber = 1234;
    for (int k = 0; k < 6; ++k) {
        h.minimumTexts[std::size_t(k)] = QStringLiteral("0.00");
        h.maximumTexts[std::size_t(k)] = QStringLiteral("100.00");
    }
    h.units[0] = QStringLiteral("rpm");
    h.scalingActive[0] = true;
    const QStringList lines = TrendFileWriter::headerText(h).split(QStringLiteral("\r\n"));
    // The date line follows the system locale's short format, so the expected text is built the
    // same way.
    const QString date = QLocale::system().toString(h.date, QLocale::ShortFormat);
    const QStringList expected{"[FILE INFO]",
                               "",
                               "FILE TYPE  : Norvik KX300 FILE 2.10.00",
                               "DATE       : " + date,
                               "",
                               "Signal 1 : Output Frequency",
                               "Signal 2 : NOT USED",
                               "Signal 3 : Output Current",
                               "Signal 4 : NOT USED",
                               "Signal 5 : NOT USED",
                               "Signal 6 : NOT USED",
                               "",
                               "[DRIVE TYPE]",
                               "",
                               "4075",
                               "",
                               "[FLASH NO.]",
                               "",
                               "1234",
                               "",
                               "",
                               "[TREND RECORDER SIGNALS KX300]",
                               "",
                               "S1= 2;S2= 0;S3= 3;S4= 0;S5= 0;S6= 0;",
                               "",
                               "[TREND RECORDER MIN VALUES]",
                               "",
                               "M1=0.00;M2=0.00;M3=0.00;M4=0.00;M5=0.00;M6=0.00;",
                               "",
                               "[TREND RECORDER MAX VALUES]",
                               "",
                               "A1=100.00;A2=100.00;A3=100.00;A4=100.00;A5=100.00;A6=100.00;",
                               "",
                               "[TREND RECORDER UNITS]",
                               "",
                               "U1=rpm;U2=;U3=;U4=;U5=;U6=;",
                               "",
                               "[TREND RECORDER SCALE ACTIVE]",
                               "",
                               "C1=1;C2=0;C3=0;C4=0;C5=0;C6=0;",
                               "",
                               "[TREND RECORDER DATA]",
                               ""};
    QCOMPARE(lines, expected);
    // The signal index line is six fields of the form "S1= 2;", six characters each, 36 in all.
    QCOMPARE(lines[23].size(), 36);

    const QString line = TrendFileWriter::dataLine({60.0, -3.5, 0.0, 12.345, 1.0, 0.0}, QTime(13, 4, 5, 67));
    // Each value takes an eight-wide field with two decimals (12.345 prints as 12.35), and the
    // time carries milliseconds after a colon.
    QCOMPARE(line, QStringLiteral("S1=   60.00;S2=   -3.50;S3=    0.00;S4=   12.35;S5=    1.00;S6=    0.00;"
                                  "TM=13:04:05:067;"));
    // Six 12-character fields put "TM=" at 72, and 16 characters of time field bring the line to
    // 88, ending in ';'.
    QCOMPARE(line.size(), 88);
    QCOMPARE(line.mid(72, 3), QStringLiteral("TM="));
    QCOMPARE(line.at(87), QLatin1Char(';'));
}

void TestTrend::failedHeaderKeepsPreviousRecording()
{
    QTemporaryDir dir;
    ScriptedPrompt prompt;
    TrendFileWriter writer(prompt);
    const QString path = dir.filePath(QStringLiteral("KX300OSC.TMP"));
    QVERIFY(writer.WriteTrendHeader(path, TrendFileHeader()));
    QCOMPARE(writer.WriteTrendLine({1, 2, 3, 4, 5, 6}), TrendFileWriter::LineResult::Written);
    writer.close();
    const QStringList before = readLines(path);
    // A folder where the file's own folder should be: nothing can be created there.
    QVERIFY(
        !writer.WriteTrendHeader(dir.filePath(QStringLiteral("missing/KX300OSC.TMP")), TrendFileHeader()));
    // The failed header shows one error, leaves the earlier file as it was, and makes later lines
    // fail.
    QCOMPARE(prompt.texts(), QStringList{QStringLiteral("TREND RECORDER DATA FILE ERROR!")});
    QCOMPARE(readLines(path), before);
    QCOMPARE(writer.WriteTrendLine({}), TrendFileWriter::LineResult::Failed);
}

void TestTrend::timeSpanAndLabel_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("knob");
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QString>("label");
    // The span is the index's full span times knob/100: 120 s at 25 gives 30 s. The label uses the
    // index's unit with one decimal, here 0.5 min.
    QTest::newRow("2 min at 25") << 4 << 25 << 30.0 << "0.5 min";
    QTest::newRow("10 s at 100") << 0 << 100 << 10.0 << "10.0 s";
    QTest::newRow("1 hr at 50") << 13 << 50 << 1800.0 << "0.5 hr";
    // 86400 s at 1 per cent is 864 s; 0.24 hr prints as 0.2 hr.
    QTest::newRow("24 hrs at 1") << 19 << 1 << 864.0 << "0.2 hr";
}

void TestTrend::timeSpanAndLabel()
{
    QFETCH(int, index);
    QFETCH(int, knob);
    QFETCH(double, seconds);
    QFETCH(QString, label);
    QCOMPARE(TimeSpan::seconds(index, knob), seconds);
    QCOMPARE(TimeSpan::label(index, knob), label);
}

void TestTrend::storedSettingsOutOfRangeComeBackAsDefaults()
{
    QTemporaryDir dir;
    SettingsStore store(dir.filePath(QStringLiteral("kx.ini")));
    const QString key = TrendDisplaySettings::key();
    store.writeInt(key, QStringLiteral("SIGNAL3"), QStringLiteral("CHANNELLW3"), 7);
    store.writeInt(key, QStringLiteral("OSC"), QStringLiteral("Grid"), 9);
    store.writeInt(key, QStringLiteral("OSC"), QStringLiteral("YSCALE"), 4);
    store.writeInt(key, QStringLiteral("OSC"), QStringLiteral("TIMEBASE"), 7);
    store.writeInt(key, QStringLiteral("OSC"), QStringLiteral("TIMEBASE_KNB"), 0);
    store.writeString(key, QStringLiteral("COLORS"), QStringLiteral("COLORSIG2"), QStringLiteral("255"));
    TrendDisplaySettings s;
    // Each stored value above is expected back as a default, and the YSCALE and TIMEBASE_KNB
    // defaults are also written back to the store.
    s.load(store);
    // Only channel 3's stored width of 7 is replaced, by 0; channel 1 keeps its default of 1.
    QCOMPARE(s.lineWidths[2], 0);
    QCOMPARE(s.lineWidths[0], 1);
    QCOMPARE(s.grid, 0);
    QCOMPARE(s.yRanging, 0);
    QCOMPARE(s.timeBase, 1);
    QCOMPARE(s.knob, 50);
    QCOMPARE(store.readInt(key, QStringLiteral("OSC"), QStringLiteral("YSCALE"), -1), 0);
    QCOMPARE(store.readInt(key, QStringLiteral("OSC"), QStringLiteral("TIMEBASE_KNB"), -1), 50);
    // A colour stored as the text "255" loads as the number 255.
    QCOMPARE(s.colours[1], 255u);
    QCOMPARE(rgbFromWindowsColour(s.colours[0]), 0xFF0000FFu); // blue
    QCOMPARE(s.scaling(1).maximum, 100.0);

    s.realValues = true;
    s.units[0] = QStringLiteral("rpm");
    // Saving and loading again must keep the real-values flag and the units.
    s.save(store);
    TrendDisplaySettings again;
    again.load(store);
    QVERIFY(again.realValues);
    QCOMPARE(again.units[0], QStringLiteral("rpm"));
}

void TestTrend::scalingEditsCheckAndLimit_data()
{
    QTest::addColumn<bool>("minimum");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QString>("text");
    // Limits are ±2000; a value beyond them is clamped and still accepted.
    QTest::newRow("max too big") << false << "2500" << true << "2000.00";
    QTest::newRow("min too small") << true << "-2500" << true << "-2000.00";
    // The defaults are 0.00 to 100.00. A minimum above the maximum, or a maximum below the
    // minimum, is refused with a message and the old text stays.
    QTest::newRow("min above max") << true << "150" << false << "0.00";
    QTest::newRow("max below min") << false << "-1" << false << "100.00";
    // Accepted text is stored rewritten with two decimals.
    QTest::newRow("min rewritten") << true << "12.345" << true << "12.35";
}

void TestTrend::scalingEditsCheckAndLimit()
{
    QFETCH(bool, minimum);
    QFETCH(QString, typed);
    QFETCH(bool, taken);
    QFETCH(QString, text);
    TrendDisplaySettings s;
    QString message;
    const bool ok = minimum ? s.setMinimumText(2, typed, &message) : s.setMaximumText(2, typed, &message);
    QCOMPARE(ok, taken);
    QCOMPARE(minimum ? s.minimumTexts[1] : s.maximumTexts[1], text);
    QCOMPARE(message, taken ? QString() : QStringLiteral("Minimum level exceeds maximum level!"));
}

void TestTrend::saveCopiesTheRecording_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("existing");
    QTest::addColumn<int>("answer"); // to the replace question
    QTest::addColumn<QString>("written");
    QTest::addColumn<QStringList>("messages");
    const QString ext =
        QStringLiteral("The Extension specified does not match the trend recorder's file extension, "
                       "the program will automatically update the specified extension to the correct "
                       "extension.");
    QTest::newRow("plain") << "run1.KXO" << false << 0 << "run1.KXO" << QStringList();
    // A missing extension is added quietly, while a different one, lower case included, is
    // replaced after a notice.
    QTest::newRow("no extension") << "run1" << false << 0 << "run1.KXO" << QStringList();
    QTest::newRow("txt") << "run1.txt" << false << 0 << "run1.KXO" << QStringList{ext};
    QTest::newRow("lower case") << "run1.kxo" << false << 0 << "run1.KXO" << QStringList{ext};
    QTest::newRow("replace") << "old.KXO" << true << int(PromptAnswer::Yes) << "old.KXO"
                             << QStringList{"<dir>/old.KXO already exists!\nDo you want to replace it?"};
    // No to the replace question cancels the save and leaves the existing file's contents alone.
    QTest::newRow("keep") << "old.KXO" << true << int(PromptAnswer::No) << ""
                          << QStringList{"<dir>/old.KXO already exists!\nDo you want to replace it?"};
    // A folder that does not exist makes the copy fail with an error.
    QTest::newRow("no folder") << "missing/run.KXO" << false << 0 << ""
                               << QStringList{"Error saving Trend Recorder file!"};
}

void TestTrend::saveCopiesTheRecording()
{
    QFETCH(QString, chosen);
    QFETCH(bool, existing);
    QFETCH(int, answer);
    QFETCH(QString, written);
    QFETCH(QStringList, messages);
    QTemporaryDir dir;
    ScriptedPrompt prompt;
    TrendFileWriter writer(prompt);
    const QString temporary = dir.filePath(QStringLiteral("KX300OSC.TMP"));
    QVERIFY(writer.WriteTrendHeader(temporary, TrendFileHeader()));
    writer.WriteTrendLine({1, 2, 3, 4, 5, 6});
    const QStringList recording = readLines(temporary);
    if (existing)
        QVERIFY(SafeSave::write(dir.filePath(QStringLiteral("old.KXO")), QByteArray("old")));
    prompt.queueFileName(dir.filePath(chosen));
    if (answer)
        prompt.queueAnswer(PromptAnswer(answer));
    const bool saved = SaveScopeFile1(prompt, writer, QString(), temporary);
    QCOMPARE(saved, !written.isEmpty());
    // "<dir>" in the expected texts stands for this run's temporary folder.
    QCOMPARE(prompt.texts(), messages.replaceInStrings(QStringLiteral("<dir>"), dir.path()));
    QCOMPARE(prompt.fileRequests().first().suggestedName, QStringLiteral("KXPROJECT.KXO"));
    // Saving copies the temporary recording and leaves it in place.
    QCOMPARE(readLines(temporary), recording); // the last recording stays
    // The unsaved flag is cleared only by a save that succeeded.
    QCOMPARE(writer.hasUnsavedData(), !saved);
    if (saved)
        QCOMPARE(readLines(dir.filePath(written)), recording);
    if (existing && !saved) {
        QFile old(dir.filePath(QStringLiteral("old.KXO")));
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("old"));
    }
}

namespace {
// The temporary recording in a folder of the test's own, for as long as it lives.
struct TemporaryFolder
{
    QTemporaryDir dir;
    // Captures the previous TMPDIR before it is overwritten. The destructor restores it before dir
    // is destroyed, since members are destroyed after the destructor body runs.
    QByteArray previous = qgetenv("TMPDIR");
    TemporaryFolder() { qputenv("TMPDIR", dir.path().toLocal8Bit()); }
    ~TemporaryFolder() { qputenv("TMPDIR", previous); }
};

TrendFileHeader headerWithSignal(int signal)
{
    TrendFileHeader h;
    // Slot 2 carries the signal, and flash number 4242 marks a header written by this test, which
    // the file checks look for.
    h.signalIndexes[1] = signal;
    h.flashNumber = 4242;
    return h;
}
} // namespace

void TestTrend::recorderOnKeepsAnUnsavedRecording_data()
{
    QTest::addColumn<bool>("playbackOnly");
    QTest::addColumn<int>("signal");
    // Answer 0 also leaves the previous recording marked as saved, so no question is expected.
    QTest::addColumn<int>("answer"); // to "Save previous recording?"; 0: the recording is saved
    QTest::addColumn<bool>("saves"); // what the save reports
    QTest::addColumn<bool>("started");
    QTest::addColumn<QStringList>("messages");
    const QStringList question{QStringLiteral("Save previous recording?")};
    QTest::newRow("playback only") << true << kDcBus << 0 << true << false
                                   << QStringList{QStringLiteral("Option not active, playback mode only!")};
    QTest::newRow("no signal") << false << 0 << 0 << true << false
                               << QStringList{QStringLiteral("No signal(s) selected!")};
    QTest::newRow("nothing unsaved") << false << kDcBus << 0 << true << true << QStringList();
    QTest::newRow("cancel") << false << kDcBus << int(PromptAnswer::Cancel) << true << false << question;
    // A save that fails after Yes keeps the recorder off, and the recording stays as it was.
    QTest::newRow("save fails") << false << kDcBus << int(PromptAnswer::Yes) << false << false << question;
    QTest::newRow("saved first") << false << kDcBus << int(PromptAnswer::Yes) << true << true << question;
    QTest::newRow("over it") << false << kDcBus << int(PromptAnswer::No) << true << true << question;
}

void TestTrend::recorderOnKeepsAnUnsavedRecording()
{
    QFETCH(bool, playbackOnly);
    QFETCH(int, signal);
    QFETCH(int, answer);
    QFETCH(bool, saves);
    QFETCH(bool, started);
    QFETCH(QStringList, messages);
    TemporaryFolder folder;
    TrendRig rig;
    TrendFileWriter writer(rig.prompt);
    int saveCalls = 0;
    // The save callback counts its calls and clears the unsaved flag only when it reports success.
    TrendRecorderSwitch recorder(rig.acquisition, writer, rig.prompt, [&] {
        ++saveCalls;
        if (saves)
            writer.setUnsavedData(false);
        return saves;
    });
    // The previous recording: one line, unsaved unless the row says so.
    QVERIFY(writer.WriteTrendHeader(TrendFileWriter::temporaryPath(), TrendFileHeader()));
    writer.WriteTrendLine({1, 2, 3, 4, 5, 6});
    writer.close();
    writer.setUnsavedData(answer != 0);
    const QStringList previous = readLines(TrendFileWriter::temporaryPath());
    rig.acquisition.setPlaybackOnly(playbackOnly);
    if (answer)
        rig.prompt.queueAnswer(PromptAnswer(answer));

    QCOMPARE(recorder.switchOn(headerWithSignal(signal)), started);
    QCOMPARE(rig.prompt.texts(), messages);
    QCOMPARE(rig.acquisition.recorderOn(), started);
    // The save runs only when the answer was Yes.
    QCOMPARE(saveCalls, answer == int(PromptAnswer::Yes) ? 1 : 0);
    const QStringList now = readLines(TrendFileWriter::temporaryPath());
    // A refused start leaves the previous recording as it was; a new one starts with its own header.
    QCOMPARE(now == previous, !started);
    // Only a started recorder writes the new header carrying 4242.
    QCOMPARE(now.contains(QStringLiteral("4242")), started);
}

void TestTrend::exitOffersToSaveTheRecording_data()
{
    QTest::addColumn<bool>("recording");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("answer"); // to "Save recorder data?"
    QTest::addColumn<int>("saves");
    QTest::addColumn<QStringList>("messages");
    const QString question = QStringLiteral("Save recorder data?");
    QTest::newRow("not recording") << false << 0 << 0 << 0 << QStringList();
    QTest::newRow("yes") << true << 2 << int(PromptAnswer::Yes) << 1 << QStringList{question};
    // Yes with no lines recorded gives "No data recorded!" and does not call the save.
    QTest::newRow("yes, nothing recorded") << true << 0 << int(PromptAnswer::Yes) << 0
                                           << QStringList{question, QStringLiteral("No data recorded!")};
    QTest::newRow("no") << true << 2 << int(PromptAnswer::No) << 0 << QStringList{question};
}

void TestTrend::exitOffersToSaveTheRecording()
{
    QFETCH(bool, recording);
    QFETCH(int, lines);
    QFETCH(int, answer);
    QFETCH(int, saves);
    QFETCH(QStringList, messages);
    TemporaryFolder folder;
    TrendRig rig;
    TrendFileWriter writer(rig.prompt);
    int saveCalls = 0;
    bool openWhenSaved = true;
    TrendRecorderSwitch recorder(rig.acquisition, writer, rig.prompt, [&] {
        ++saveCalls;
        // Records whether the writer was still open at the moment of saving.
        openWhenSaved = writer.isOpen();
        return true;
    });
    if (recording)
        QVERIFY(recorder.switchOn(headerWithSignal(kDcBus)));
    for (int i = 0; i < lines; ++i)
        writer.WriteTrendLine({1, 2, 3, 4, 5, 6});
    if (answer)
        rig.prompt.queueAnswer(PromptAnswer(answer));

    recorder.switchOffOnExit();
    QCOMPARE(rig.prompt.texts(), messages);
    QCOMPARE(saveCalls, saves);
    if (saves)
        QVERIFY(!openWhenSaved); // the file is complete before it is copied
    QVERIFY(!rig.acquisition.recorderOn());
    QVERIFY(!writer.isOpen());
    // Whatever the path taken, the temporary file keeps exactly the lines written.
    QCOMPARE(readLines(TrendFileWriter::temporaryPath()).filter(QStringLiteral(";TM=")).size(), lines);
}

void TestTrend::recordingScalingTakenOver_data()
{
    QTest::addColumn<bool>("complete");
    QTest::addColumn<bool>("activeComplete");
    QTest::addColumn<bool>("special");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("minimum1");
    QTest::addColumn<bool>("active1");
    QTest::addColumn<bool>("active2"); // set in the window before, not in the file
    QTest::addColumn<int>("questions");
    // A complete file copies its minimum, maximum and units and clears scale-active flags,
    // including channel 2's that was set beforehand. Only channel 1's special scaling raises a
    // question.
    QTest::newRow("plain file clears the boxes")
        << true << true << false << 0 << "-10.00" << false << false << 0;
    QTest::newRow("special scaling, Yes")
        << true << true << true << int(PromptAnswer::Yes) << "-10.00" << true << false << 1;
    QTest::newRow("special scaling, No")
        << true << true << true << int(PromptAnswer::No) << "-10.00" << false << false << 1;
    // Incomplete sections (or a minimum above its maximum, which the scan reports the same way)
    // leave the window's scaling as it was.
    QTest::newRow("incomplete sections") << false << false << true << 0 << "0.00" << false << true << 0;
}

void TestTrend::recordingScalingTakenOver()
{
    QFETCH(bool, complete);
    QFETCH(bool, activeComplete);
    QFETCH(bool, special);
    QFETCH(int, answer);
    QFETCH(QString, minimum1);
    QFETCH(bool, active1);
    QFETCH(bool, active2);
    QFETCH(int, questions);
    ScannedTrendFile file;
    file.scalingComplete = complete;
    file.unitsComplete = complete;
    file.scaleActiveComplete = activeComplete;
    file.minima = {-10.0, 0, 0, 0, 0, 0};
    file.maxima = {50.0, 100, 100, 100, 100, 100};
    file.units = {QStringLiteral("rpm"), {}, {}, {}, {}, {}};
    file.scaleActive[0] = special;
    TrendDisplaySettings settings;
    settings.scaleActive[1] = true;
    ScriptedPrompt prompt;
    if (answer)
        prompt.queueAnswer(PromptAnswer(answer));
    QCOMPARE(TrendPlayback::applyScaling(file, settings, prompt), complete);
    QCOMPARE(settings.minimumTexts[0], minimum1);
    QCOMPARE(settings.maximumTexts[0], complete ? QStringLiteral("50.00") : QStringLiteral("100.00"));
    QCOMPARE(settings.units[0], complete ? QStringLiteral("rpm") : QString());
    QCOMPARE(settings.scaleActive[0], active1);
    QCOMPARE(settings.scaleActive[1], active2);
    QCOMPARE(prompt.texts().size(), questions);
    if (questions)
        QCOMPARE(prompt.texts().first(), TrendPlayback::kSpecialScalingQuestion);
}

void TestTrend::playbackReferences()
{
    ProgramMemory memory;
    // Without a drive the bases come from program memory, and each signal's reference is taken
    // from them.
    const TrendBaseValues bases = TrendPlayback::bases(memory);
    const TrendSignalList& list = memory.trendSignals;
    QCOMPARE(percentReference(list.at(2), bases),
             60.0); // output frequency: 60 Hz whatever the drive's maximum
    QCOMPARE(percentReference(list.at(3), bases), double(memory.quantities.RatedOutputCurrent));
    QCOMPARE(percentReference(list.at(4), bases), 800.0); // bus voltage: the record's Max
    // Signal 13 is a digital one: 0.4 plays back as 0 and 1.0 as 1, while the analogue bus voltage
    // keeps 0.4.
    QCOMPARE(TrendPlayback::value(list.at(13), 0.4), 0.0);
    QCOMPARE(TrendPlayback::value(list.at(13), 1.0), 1.0);
    QCOMPARE(TrendPlayback::value(list.at(4), 0.4), 0.4);
}

void TestTrend::signalScalingSlotsLoadAndStore()
{
    QTemporaryDir dir;
    SettingsStore store(dir.filePath(QStringLiteral("kx.ini")));
    const QString section = QStringLiteral("SCALE");
    // Keys count from 1, the arrays from 0: MSCALE2 loads into monitorMaximum[1].
    store.writeString(SignalScaling::key(), section, QStringLiteral("MSCALE2"), QStringLiteral("250.5"));
    store.writeString(SignalScaling::key(), section, QStringLiteral("MSCALE3"), QStringLiteral("fast"));
    store.writeString(SignalScaling::key(), section, QStringLiteral("MSCALE4"), QStringLiteral("9000"));
    store.writeString(SignalScaling::key(), section, QStringLiteral("OSCALE1"), QStringLiteral("80"));
    SignalScaling s;
    s.load(store);
    QCOMPARE(s.monitorMaximum[0], 100.0); // absent: the default "100.0"
    QCOMPARE(s.monitorMaximum[1], 250.5);
    QCOMPARE(s.monitorMaximum[2], 100.0); // not a number: left as it was
    // 9000 is clamped to the 2000 limit on loading.
    QCOMPARE(s.monitorMaximum[3], 2000.0);
    QCOMPARE(s.trendMaximum[0], 80.0);
    QVERIFY(!s.monitorScaling(2).active); // flags are never loaded

    // Accepting writes only the maximum text to the store; the active flag is kept in memory, so a
    // fresh load sees it off.
    s.acceptMonitor(store, 5, QStringLiteral("42.00"), true);
    QCOMPARE(store.readString(SignalScaling::key(), section, QStringLiteral("MSCALE5"), QString()),
             QStringLiteral("42.00"));
    const ChannelScaling c = s.monitorScaling(5);
    QVERIFY(c.active);
    QCOMPARE(c.maximum, 42.0);
    QVERIFY(!store.contains(SignalScaling::key(), section, QStringLiteral("MSCALE_ACTIVE5")));
    SignalScaling again;
    again.load(store);
    QCOMPARE(again.monitorMaximum[4], 42.0);
    QVERIFY(!again.monitorActive[4]);
}

void TestTrend::signalScalingLimits_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("left");
    // Values above 2000 are capped at 2000.
    QTest::newRow("above 2000") << QStringLiteral("3000") << QStringLiteral("2000.00");
    QTest::newRow("2000 stays") << QStringLiteral("2000") << QStringLiteral("2000.00");
    // Zero, negative values and text that does not parse all fall back to 1.00, while positive
    // fractions stay.
    QTest::newRow("zero") << QStringLiteral("0") << QStringLiteral("1.00");
    QTest::newRow("negative") << QStringLiteral("-4") << QStringLiteral("1.00");
    QTest::newRow("not a number") << QStringLiteral("..") << QStringLiteral("1.00");
    QTest::newRow("fraction") << QStringLiteral("0.5") << QStringLiteral("0.50");
    // Results are printed with two decimals, so 12.346 comes out as 12.35.
    QTest::newRow("rounded to 2 decimals") << QStringLiteral("12.346") << QStringLiteral("12.35");
}

void TestTrend::signalScalingLimits()
{
    QFETCH(QString, typed);
    QFETCH(QString, left);
    // Each typed text is parsed, limited and printed back, and only the printed text is compared.
    QCOMPARE(SignalScaling::text(SignalScaling::limit(SignalScaling::parse(typed))), left);
}

QTEST_GUILESS_MAIN(TestTrend)
#include "tst_trend.moc"
