/*
 * Checks TrendRecordingLoader::open against fixture recordings. A data table gives, for each file,
 * the outcome, the prompt texts in order, the sequence of view callbacks, the program's drive type
 * afterwards and the information lines handed over. A scripted prompt supplies the single answer a
 * line error asks for. RecordingView logs each callback, so the order scaling, found, matched,
 * rows, end can be compared as one list. Two further tests read the values a loaded row carries
 * and abort a load from inside the progress callback.
 */
#include "model/ProgramMemory.h"
#include "services/EventLog.h"
#include "services/ScriptedPrompt.h"
#include "trend/TrendDisplaySettings.h"
#include "trend/TrendRecordingLoader.h"

#include <QtTest>

using namespace kx;

namespace {
// KX_FIXTURES is a compile-time definition naming the fixture folder, and the name is appended
// after a slash, so "good.KXO" becomes that folder's good.KXO.
QString fixture(const QString& name)
{
    return QStringLiteral(KX_FIXTURES "/") + name;
}

// Records what the loader hands over, in order.
struct RecordingView : TrendLoadView
{
    // Callback names in the order the loader made them; openFixture compares the whole list, so an
    // extra, missing or reordered callback fails the row.
    QStringList calls;
    std::vector<TrendLoadedRow> rows;
    // Both keep these starting values when endRows is never reached, which tells a load that
    // stopped earlier from one that ended.
    bool endedOk = false;
    int endedLines = -1;

    void scalingTaken() override { calls << QStringLiteral("scaling"); }
    void recordingFound(const QDateTime&) override { calls << QStringLiteral("found"); }
    void driveMatched() override { calls << QStringLiteral("matched"); }
    // Hands the file's own signal indexes back unchanged as the channel assignment, so rows are
    // mapped exactly as the file declares them.
    std::array<int, kTrendChannels> beginRows(const ScannedTrendFile& file, int) override
    {
        calls << QStringLiteral("rows");
        return file.signalIndexes;
    }
    void addRow(const TrendLoadedRow& row) override { rows.push_back(row); }
    // Always lets the load go on; the abort test overrides this to request a stop.
    bool loadProgress(int) override { return true; }
    void endRows(bool ok, int lines) override
    {
        calls << QStringLiteral("end");
        endedOk = ok;
        endedLines = lines;
    }
};
} // namespace

class TestTrendLoading : public QObject
{
    Q_OBJECT

private slots:
    void openFixture_data();
    void openFixture();
    void rowsCarryPlaybackValues();
    void abortDuringRowsEmptiesTheLoad();
};

using Outcome = TrendRecordingLoader::Outcome;
// Registers the enum with Qt's meta-type system; QTest data columns and QFETCH need it to hold
// Outcome values.
Q_DECLARE_METATYPE(TrendRecordingLoader::Outcome)

void TestTrendLoading::openFixture_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("temporary");
    QTest::addColumn<bool>("mayLeave");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<int>("driveType"); // the program's drive afterwards
    QTest::addColumn<QStringList>("information");
    QTest::addColumn<bool>("cancel"); // the answer to a line error: Cancel, else OK

    // The full callback sequence of a load that reaches its rows. Refusals before scaling expect
    // an empty list, and early stops expect a prefix of it.
    const QStringList all{"scaling", "found", "matched", "rows", "end"};
    QTest::newRow("good") << "good.KXO" << false << true << Outcome::Loaded << QStringList() << all << 1
                          << QStringList{"Pump station 4"} << false;
    QTest::newRow("another known drive") << "other-drive.KXO" << false << true << Outcome::Loaded
                                         << QStringList() << all << 21 << QStringList{"Night shift"} << false;
    // With mayLeave false, a file of another drive stops after "found": the loader gives DriveKept
    // and the drive type stays 1.
    QTest::newRow("another drive, work kept")
        << "other-drive.KXO" << false << false << Outcome::DriveKept << QStringList()
        << QStringList{"scaling", "found"} << 1 << QStringList() << false;
    QTest::newRow("unknown flash") << "unknown-flash.KXO" << false << true << Outcome::DriveUnknown
                                   << QStringList{"FLASH NUMBER NOT SUPPORTED by PROGRAM!"}
                                   << QStringList{"scaling", "found"} << 1 << QStringList() << false;
    // A refusal of the file itself is followed by "File contains no data!", and no view callback
    // is made at all.
    QTest::newRow("unknown drive type")
        << "unknown-drive.KXO" << false << true << Outcome::Refused
        << QStringList{"DRIVE TYPE line Error, file transfer aborted!", "File contains no data!"}
        << QStringList() << 1 << QStringList() << false;
    QTest::newRow("damaged row") << "damaged-row.KXO" << false << true << Outcome::Refused
                                 << QStringList{"Error Trend Recorder data , line : 37!",
                                                "File contains no data!"}
                                 << QStringList() << 1 << QStringList() << false;
    // With Cancel as the answer to the line error, the closing no-data message is not shown,
    // unlike the row above.
    QTest::newRow("damaged row, cancelled") << "damaged-row.KXO" << false << true << Outcome::Refused
                                            << QStringList{"Error Trend Recorder data , line : 37!"}
                                            << QStringList() << 1 << QStringList() << true;
    QTest::newRow("data before signals")
        << "data-before-signals.KXO" << false << true << Outcome::Refused
        << QStringList{" Signal Information must be before osc.data!", "File contains no data!"}
        << QStringList() << 1 << QStringList() << false;
    QTest::newRow("no data lines") << "empty.KXO" << false << true << Outcome::NoData
                                   << QStringList{"File contains no data!"} << QStringList{"scaling"} << 1
                                   << QStringList() << false;
    // temporary true marks the program's own last recording; for an empty file the result is the
    // same as for a file of the user's.
    QTest::newRow("no data lines, last recording")
        << "empty.KXO" << true << true << Outcome::NoData << QStringList{"File contains no data!"}
        << QStringList{"scaling"} << 1 << QStringList() << false;
    // The last recording that is not there says nothing; a file of the user's that is not there does.
    QTest::newRow("missing last recording")
        << "missing.KXO" << true << true << Outcome::Refused << QStringList{"TREND RECORDER DATA FILE ERROR!"}
        << QStringList() << 1 << QStringList() << false;
    QTest::newRow("missing file") << "missing.KXO" << false << true << Outcome::Refused
                                  << QStringList{"TREND RECORDER DATA FILE ERROR!", "File contains no data!"}
                                  << QStringList() << 1 << QStringList() << false;
}

void TestTrendLoading::openFixture()
{
    QFETCH(QString, file);
    QFETCH(bool, temporary);
    QFETCH(bool, mayLeave);
    QFETCH(Outcome, outcome);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, calls);
    QFETCH(int, driveType);
    QFETCH(QStringList, information);
    QFETCH(bool, cancel);

    ProgramMemory memory;
    ScriptedPrompt prompt;
    EventLog log;
    TrendDisplaySettings settings;
    TrendRecordingLoader loader(memory, prompt, log);
    QStringList infoLines;
    // The hooks are called by the loader when it needs them: mayLeave answers the drive question
    // and the information lines are captured for comparison.
    loader.mayLeaveProgramMemory = [&] { return mayLeave; };
    loader.setInformationLines = [&](const QStringList& lines) { infoLines = lines; };
    RecordingView view;
    const QString path = fixture(file);
    // Exactly one answer is queued per row; only the line-error rows consume it.
    prompt.queueAnswer(cancel ? PromptAnswer::Cancel : PromptAnswer::Ok);

    QCOMPARE(loader.open(path, temporary, settings, view), outcome);
    QCOMPARE(prompt.texts(), messages);
    QCOMPARE(view.calls, calls);
    QCOMPARE(memory.selection.DriveTypeCode, driveType);
    QCOMPARE(infoLines, information);
    const bool loaded = outcome == Outcome::Loaded;
    // A loaded good.KXO gives three rows and the other loaded fixture gives two; every other
    // outcome must deliver none.
    QCOMPARE(int(view.rows.size()), loaded ? (file == QLatin1String("good.KXO") ? 3 : 2) : 0);
    // The log line naming the full path appears once on a load and never on a refusal.
    QCOMPARE(log.lines().filter(QStringLiteral("Trend Recorder: Load playback file, ") + path).size(),
             loaded ? 1 : 0);
}

void TestTrendLoading::rowsCarryPlaybackValues()
{
    ProgramMemory memory;
    ScriptedPrompt prompt;
    EventLog log;
    TrendDisplaySettings settings;
    TrendRecordingLoader loader(memory, prompt, log);
    RecordingView view;
    QCOMPARE(loader.open(fixture(QStringLiteral("no-milliseconds.KXO")), false, settings, view),
             Outcome::Loaded);
    QVERIFY(view.endedOk);
    // endedLines reports the data lines read, here the same three that were delivered as rows.
    QCOMPARE(view.endedLines, 3);
    QCOMPARE(int(view.rows.size()), 3);
    // Channels 1 and 3 are used (output frequency and a terminal bit), the others not.
    const TrendLoadedRow& last = view.rows.back();
    QCOMPARE(last.line, 3);
    // These arrays count from zero, so indexes 0 and 2 are channels 1 and 3.
    QCOMPARE(last.used, (std::array<bool, 6>{true, false, true, false, false, false}));
    QCOMPARE(last.values[0], 2.0);
    QCOMPARE(last.values[2], 1.0);
    QCOMPARE(last.references[0], 60.0); // a recording's frequencies are drawn against 60 Hz
    QCOMPARE(last.references[2], 1.0);
    // Without milliseconds the rows are one millionth of a day apart, whatever the file says.
    QCOMPARE(qRound64((view.rows[1].key - view.rows[0].key) * 1000.0), qint64(86));
    QCOMPARE(qRound64((view.rows[2].key - view.rows[0].key) * 1000.0), qint64(173));
}

void TestTrendLoading::abortDuringRowsEmptiesTheLoad()
{
    ProgramMemory memory;
    ScriptedPrompt prompt;
    EventLog log;
    TrendDisplaySettings settings;
    TrendRecordingLoader loader(memory, prompt, log);
    // Requests an abort from the first progress report and still returns true, so the loader must
    // notice the request on its own.
    struct AbortingView : RecordingView
    {
        TrendRecordingLoader* loader = nullptr;
        bool loadProgress(int) override
        {
            loader->requestAbort(); // the load window's Abort
            return true;
        }
    } view;
    view.loader = &loader;
    // An abort gives LoadFailed, ends the rows with ok false and shows no prompt.
    QCOMPARE(loader.open(fixture(QStringLiteral("good.KXO")), false, settings, view), Outcome::LoadFailed);
    QVERIFY(!view.endedOk);
    QCOMPARE(prompt.texts(), QStringList());
}

QTEST_GUILESS_MAIN(TestTrendLoading)
#include "tst_trendloading.moc"
