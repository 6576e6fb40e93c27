/*
 * Runs the trend commands: record samples drive signals into a trend file, while check and csv
 * read an existing recording. record validates its options and opens a drive session. It then sets
 * up a TrendAcquisition with channels, trigger and rate, samples into a temporary file for the
 * given time, and copies the result to --out in one piece. check and csv both load through
 * openRecording, which scans, matches the drive and loads the file as the trend window's Open
 * does. check prints what the header holds, and csv converts the rows. runTrendCommand picks the
 * command from the first argument.
 */
#include "cli/TrendCommand.h"
#include "cli/JsonOutput.h"

#include "cli/CommandLine.h"
#include "cli/DriveSession.h"
#include "cli/LinkReport.h"
#include "cli/PrintingPrompt.h"
#include "comm/PollOwner.h"
#include "files/DefinitionFiles.h"
#include "files/FileSaveCause.h"
#include "files/TrendFileReader.h"
#include "model/DriveCatalogue.h"
#include "model/ProgramMemory.h"
#include "trend/TrendAcquisition.h"
#include "trend/TrendCsv.h"
#include "trend/TrendFileWriter.h"
#include "trend/TrendPlayback.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

namespace kx {

namespace {

// Every read of a whole cycle failed (each after its retries) twice in a row: no glitch of the
// line does that, the drive or its line has gone.
constexpr int kUnansweredCyclesOfAGoneDrive = 2;

// "2,3,4": up to six numbers within limits; false on anything else.
bool parseList(const QString& text, int low, int high, QList<int>& values)
{
    // Empty pieces are skipped, so "2,,3" gives [2,3]. Any piece that is not a number, or lies
    // outside low..high, fails the whole list. An empty text or more than kTrendChannels numbers
    // also returns false.
    values.clear();
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int v = part.trimmed().toInt(&ok);
        if (!ok || v < low || v > high)
            return false;
        values << v;
    }
    return !values.isEmpty() && values.size() <= kTrendChannels;
}

int runRecord(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Samples up to six drive signals as the trend recorder does and writes every n-th complete "
        "cycle to a trend file. When the drive stops answering the recording ends with the failure "
        "status and FILE.KXO stays as it was, unless --keep-partial."));
    parser.addOption({QStringLiteral("signals"),
                      QStringLiteral("Signal list indexes of channels 1..6 (0-21)."),
                      QStringLiteral("I,..")});
    parser.addOption({QStringLiteral("nodes"),
                      QStringLiteral("Station of each channel (1-31); makes the link a network."),
                      QStringLiteral("N,..")});
    parser.addOption(
        {QStringLiteral("trigger"), QStringLiteral("Trigger channel 1-6."), QStringLiteral("CH")});
    parser.addOption(
        {QStringLiteral("level"), QStringLiteral("Trigger level in real units."), QStringLiteral("X")});
    parser.addOption({QStringLiteral("fall"), QStringLiteral("Trigger while at or below the level.")});
    parser.addOption({QStringLiteral("single-shot"), QStringLiteral("Run freely once the trigger held.")});
    parser.addOption({QStringLiteral("rate"), QStringLiteral("Complete cycles per recorded line (1-65535)."),
                      QStringLiteral("N")});
    parser.addOption({QStringLiteral("seconds"), QStringLiteral("How long to sample."), QStringLiteral("S")});
    parser.addOption(
        {QStringLiteral("out"), QStringLiteral("Trend file to write."), QStringLiteral("FILE.KXO")});
    parser.addOption({QStringLiteral("keep-partial"),
                      QStringLiteral("When the drive stops answering, write what was recorded until then "
                                     "(the previous file is kept otherwise).")});
    // parseDriveCommand takes care of help, bad options and the common line options, and exitCode
    // holds its status when it stops here.
    int exitCode = 0;
    if (!parseDriveCommand(parser, QStringLiteral("trend record"), 0, arguments, out, err, exitCode))
        return exitCode;

    QList<int> signalList;
    QList<int> nodes;
    bool ok = true;
    // A missing --seconds yields an empty value, whose conversion clears ok, so the check below
    // rejects it.
    const double seconds = parser.value(QStringLiteral("seconds")).toDouble(&ok);
    const QString target = parser.value(QStringLiteral("out"));
    auto fail = [&err](const char* text) {
        err << "ERROR: " << text << '\n';
        return 2;
    };
    if (!parseList(parser.value(QStringLiteral("signals")), 0, 21, signalList))
        return fail("--signals needs up to six list indexes 0..21");
    if (!ok || seconds <= 0)
        return fail("--seconds must be a positive number");
    if (target.isEmpty())
        return fail("--out FILE.KXO is required");
    // The station list must match the signal list one for one. For example, --signals 2,3 with
    // --nodes 5 is refused.
    if (parser.isSet(QStringLiteral("nodes")) &&
        (!parseList(parser.value(QStringLiteral("nodes")), 1, 31, nodes) ||
         nodes.size() != signalList.size()))
        return fail("--nodes needs one station 1..31 per signal");
    int trigger = 0;
    if (parser.isSet(QStringLiteral("trigger"))) {
        trigger = parser.value(QStringLiteral("trigger")).toInt(&ok);
        if (!ok || trigger < 1 || trigger > kTrendChannels)
            return fail("--trigger must be a channel 1..6");
    }
    // When --level is absent, ok still holds true from the checks above, so the test below passes
    // with level 0.
    const double level =
        parser.isSet(QStringLiteral("level")) ? parser.value(QStringLiteral("level")).toDouble(&ok) : 0.0;
    if (!ok)
        return fail("--level must be a number");
    int rate = 1;
    if (parser.isSet(QStringLiteral("rate"))) {
        rate = parser.value(QStringLiteral("rate")).toInt(&ok);
        if (!ok || rate < 1 || rate > 65535)
            return fail("--rate must be 1..65535");
    }

    DriveSession session(err, false);
    if (const int status = session.open(parser, err))
        return status;
    // This is applied after session.open and before the drive is recognised. The first listed
    // station becomes the session's station, and the network counts as already scanned.
    if (!nodes.isEmpty()) {
        // The stations are named, so no scan is needed to know the network.
        session.settings.connectionType = 2;
        session.settings.stationAddress = nodes.first();
        session.link.setNetworkScanned(true);
    }
    LinkReport report(parser, session.link, err);
    // Recognition supplies the drive type and flash number written into the file header below.
    if (!session.recognition.ScanDrive(ScanMode::Silent)) {
        printLinkFailure(err, QStringLiteral("no drive answered"), session.link,
                         session.settings.stationAddress);
        return kExitFailed;
    }

    PollOwner owner;
    TrendFileWriter writer(session.prompt);
    TrendAcquisition acquisition(session.link, session.memory, session.prompt, session.log, owner);
    acquisition.setWriter(&writer);
    TrendFileHeader header;
    header.date = QDate::currentDate();
    header.driveType = DriveCatalogue::modelCode(session.recognition.scanResult().DriveTypeCode);
    header.flashNumber = session.recognition.scanResult().FlashNumber;
    // Channels beyond the signal list get index 0 and the session's station. Every channel's
    // header slot is filled, and the scaling texts always start at 0.00 and 100.00.
    for (int k = 1; k <= kTrendChannels; ++k) {
        const std::size_t i = std::size_t(k - 1);
        const int index = k <= signalList.size() ? signalList[k - 1] : 0;
        acquisition.channel(k).signal = index;
        acquisition.channel(k).node = k <= nodes.size() ? nodes[k - 1] : session.settings.stationAddress;
        header.signalIndexes[i] = index;
        header.signalNames[i] = session.memory.trendSignals.at(index).Title;
        header.minimumTexts[i] = QStringLiteral("0.00");
        header.maximumTexts[i] = QStringLiteral("100.00");
    }
    acquisition.trigger().channel = trigger;
    acquisition.trigger().level = level;
    acquisition.trigger().fall = parser.isSet(QStringLiteral("fall"));
    acquisition.trigger().singleShot = parser.isSet(QStringLiteral("single-shot"));
    // The rate is stored as a 16-bit pattern, so 40000 passes as quint16 40000 and is read back as
    // qint16 -25536. The custom rate then takes effect through kCustomIndex.
    acquisition.sampleRate().setCustom(qint16(quint16(rate)));
    acquisition.sampleRate().setIndex(SampleRate::kCustomIndex);

    // Recorded beside nothing of the user's; the target is written in one piece at the end.
    QTemporaryDir work;
    // The directory and the recording in it are removed when work goes out of scope, so the copy
    // to the target must happen before returning.
    const QString recording = work.filePath(QStringLiteral("KX300OSC.TMP"));
    if (!work.isValid() || !writer.WriteTrendHeader(recording, header))
        return 1;
    acquisition.setRecorderOn(true);
    if (!acquisition.start())
        return 1;
    QElapsedTimer clock;
    clock.start();
    auto driveGone = [&acquisition] {
        return acquisition.unansweredCycles() >= kUnansweredCyclesOfAGoneDrive;
    };
    // Sampling ends on whichever comes first: the time has run out, the acquisition asks to stop,
    // or two whole cycles in a row went unanswered. processEvents lets queued events run between
    // passes.
    while (clock.elapsed() < qint64(seconds * 1000.0) && !acquisition.stopRequested() && !driveGone()) {
        acquisition.runPass();
        QCoreApplication::processEvents();
    }
    // The writer is closed before the recording is read back for the copy.
    writer.close();
    if (!acquisition.recorderOn())
        return kExitFailed; // the file error has been shown
    const bool gone = driveGone();
    // A drive that stopped answering leaves the target untouched unless --keep-partial is set. A
    // run that ends normally always writes it.
    const bool keep = !gone || parser.isSet(QStringLiteral("keep-partial"));
    if (gone) {
        const QDateTime last = acquisition.lastAnsweredCycle();
        printLinkFailure(err, QStringLiteral("the drive stopped answering"), session.link,
                         session.settings.stationAddress);
        err << "ERROR: recording ended "
            << (last.isValid() ? QStringLiteral("after the last answered cycle at ") +
                                     last.toString(QStringLiteral("hh:mm:ss.zzz"))
                               : QStringLiteral("before any cycle was answered"))
            << " with " << writer.lineCount() << " lines; "
            << (keep ? QStringLiteral("they are written to ") + target
                     : target + QStringLiteral(" is left as it was (--keep-partial writes them)"))
            << '\n';
    }
    if (keep) {
        QFile file(recording);
        QString error;
        // If the file cannot be opened, error stays empty, so the message falls back to QFile's
        // own error text.
        if (!file.open(QIODevice::ReadOnly) || !saveWithCause(target, file.readAll(), &error)) {
            err << "ERROR: " << target << ": " << (error.isEmpty() ? file.errorString() : error) << '\n';
            return kExitFailed;
        }
    }
    // The counts are printed even after the drive is gone, and the exit status then still reports
    // the failure.
    out << "lines=" << writer.lineCount() << '\n';
    out << "cycles=" << acquisition.completedCycles() << '\n';
    return gone ? kExitFailed : kExitOk;
}

const QString kFileUsage = QStringLiteral(
    "usage: kxlink-cli trend check FILE.KXO [--answer ok|cancel] [--scaling yes|no] [--json]\n"
    "       kxlink-cli trend csv FILE.KXO --out FILE.csv\n"
    "check scans and loads a trend recording as the trend recorder's Open does, prints every message as\n"
    "\"KIND: text\", then lines=, milliseconds=, signals=, minima=, maxima=, scaling= and drive= lines.\n"
    "csv writes the recording as comma-separated values after the same checks, so a file check refuses is\n"
    "never converted. Exit 0 on success, 1 on failure, 2 on bad options.\n");

// The trend window's scaling boxes as they stand after a fresh start: 0.00 to 100.00.
constexpr double kDefaultMinimum = 0.0;
constexpr double kDefaultMaximum = 100.0;

// Each value is printed with two decimals, comma-joined; for example 0 and 100 become
// "0.00,100.00".
QString joined(const std::array<double, 6>& values)
{
    QStringList parts;
    for (double v : values)
        parts << QString::number(v, 'f', 2);
    return parts.join(QLatin1Char(','));
}

// Scan, drive match and load, as Open does; false after its messages. Every command that reads a
// recording goes through here, so the same file gets the same verdict from each.
bool openRecording(
    const QString& path, ProgramMemory& memory, PrintingPrompt& prompt, ScannedTrendFile& header,
    const std::function<bool(int, const QDateTime&, const TrendDataLine&)>& row =
        [](int, const QDateTime&, const TrendDataLine&) { return true; })
{
    // A recording of a definition-file firmware matches once the program knows that firmware.
    ScanDefinitionFiles(memory, prompt, standardDefinitionFolders(QCoreApplication::applicationDirPath()));
    // The same order as Open: a header scan, an optional scaling question, an empty-file check,
    // the drive match, then loading. Each step that fails has already shown its message through
    // prompt.
    TrendFileReader reader(prompt);
    if (!reader.ScanTrendFile(path, header))
        return false;
    // The window asks at the end of the scan, before the drive match; here --scaling answers, and
    // the question is shown like every message.
    bool special = false;
    // The question is asked only when the active flags are complete and at least one channel has
    // special scaling.
    for (bool active : header.scaleActive)
        special = special || active;
    if (header.scaleActiveComplete && special)
        prompt.message(PromptKind::Confirmation, TrendPlayback::kSpecialScalingQuestion,
                       PromptButtons::YesNo);
    if (header.lines == 0) {
        prompt.information(QStringLiteral("File contains no data!"));
        return false;
    }
    if (!TrendFileReader::MatchTrendDrive(memory, prompt, header.flashNumber, header.driveTypeCode))
        return false;
    return reader.LoadTrendFile(path, header, 1, qMin(header.lines, TrendFileReader::kMaxLines), row);
}

int runCheck(const QCommandLineParser& parser, QTextStream& out, QTextStream& err)
{
    const QString answer = parser.value(QStringLiteral("answer")).toLower();
    const QString scaling = parser.value(QStringLiteral("scaling")).toLower();
    // Both options have defaults ("ok" and "no"), so only an explicit other value reaches the
    // usage text.
    if ((answer != QLatin1String("ok") && answer != QLatin1String("cancel")) ||
        (scaling != QLatin1String("yes") && scaling != QLatin1String("no"))) {
        err << kFileUsage;
        return 2;
    }
    ProgramMemory memory;
    const bool json = jsonWanted(parser);
    // With --json stdout holds the document alone; the messages go to stderr.
    PrintingPrompt prompt(json ? err : out,
                          answer == QLatin1String("ok") ? PromptAnswer::Ok : PromptAnswer::Cancel);
    ScannedTrendFile header;
    // runFileCommand has already checked that exactly two positional arguments exist, so at(1) is
    // the file.
    if (!openRecording(parser.positionalArguments().at(1), memory, prompt, header))
        return 1;
    std::array<double, 6> minima;
    std::array<double, 6> maxima;
    minima.fill(kDefaultMinimum);
    maxima.fill(kDefaultMaximum);
    // Unless the header's scaling is complete, the window's defaults 0.00 and 100.00 are reported
    // instead of the file's values.
    if (header.scalingComplete) {
        minima = header.minima;
        maxima = header.maxima;
    }
    QStringList signalIndexes;
    for (int index : header.signalIndexes)
        signalIndexes << QString::number(index);
    if (json) {
        QJsonArray signalList;
        QJsonArray minimumList;
        QJsonArray maximumList;
        for (int index : header.signalIndexes)
            signalList.append(index);
        for (std::size_t i = 0; i < minima.size(); ++i) {
            // Each value goes through its two-decimal text, so JSON shows the same rounding as the
            // text form. For example, 33.3333 becomes 33.33.
            minimumList.append(QString::number(minima[i], 'f', 2).toDouble());
            maximumList.append(QString::number(maxima[i], 'f', 2).toDouble());
        }
        printJson(out, {{QStringLiteral("lines"), header.lines},
                        {QStringLiteral("milliseconds"), header.milliseconds},
                        {QStringLiteral("signals"), signalList},
                        {QStringLiteral("minima"), minimumList},
                        {QStringLiteral("maxima"), maximumList},
                        {QStringLiteral("scaling"), header.scalingComplete ? "applied" : "unchanged"},
                        {QStringLiteral("drive"), DriveCatalogue::modelCode(header.driveTypeCode)},
                        {QStringLiteral("flash"), header.flashNumber}});
        return 0;
    }
    // Text form prints milliseconds as yes or no, while JSON gives the header value itself.
    out << "lines=" << header.lines << '\n'
        << "milliseconds=" << (header.milliseconds ? "yes" : "no") << '\n'
        << "signals=" << signalIndexes.join(QLatin1Char(',')) << '\n'
        << "minima=" << joined(minima) << '\n'
        << "maxima=" << joined(maxima) << '\n'
        << "scaling=" << (header.scalingComplete ? "applied" : "unchanged") << '\n'
        << "drive=" << DriveCatalogue::modelCode(header.driveTypeCode) << " flash=" << header.flashNumber
        << '\n';
    return 0;
}

int runCsv(const QCommandLineParser& parser, QTextStream& out, QTextStream& err)
{
    const QString target = parser.value(QStringLiteral("out"));
    if (target.isEmpty()) {
        err << kFileUsage;
        return 2;
    }
    ProgramMemory memory;
    // OK/Cancel questions are answered Cancel, and the messages go to out.
    PrintingPrompt prompt(out, PromptAnswer::Cancel);
    ScannedTrendFile header;
    const QString source = parser.positionalArguments().at(1);
    std::vector<TrendRow> rows;
    const bool loaded = openRecording(source, memory, prompt, header,
                                      [&rows](int, const QDateTime& at, const TrendDataLine& line) {
                                          // Each loaded line becomes one row stamped with its time
                                          // in milliseconds since the epoch.
                                          rows.push_back({at.toMSecsSinceEpoch(), line.values, 0x3F});
                                          return true;
                                      });
    if (!loaded) {
        err << "ERROR: " << source << ": the recording could not be read; " << target << " is not written\n";
        return kExitFailed;
    }
    // The columns and rows the trend window's CSV export writes for the same recording.
    std::vector<TrendCsvColumn> columns;
    for (int k = 1; k <= kTrendChannels; ++k) {
        const int index = header.signalIndexes[std::size_t(k - 1)];
        // Channels with signal index 0, or an index the signal list does not hold, get no column.
        if (index <= 0 || index >= memory.trendSignals.count())
            continue;
        const ParameterRecord& record = memory.trendSignals.at(index);
        // A file's own unit is used only when the active flags, the units and this channel's
        // active flag are all present. Otherwise the signal's standard unit is used.
        const bool custom =
            header.scaleActiveComplete && header.unitsComplete && header.scaleActive[std::size_t(k - 1)];
        columns.push_back({k, record.Title, custom ? header.units[std::size_t(k - 1)] : record.Unit});
    }
    QString error;
    if (!saveWithCause(target, trendCsv(columns, rows), &error)) {
        err << "ERROR: " << target << ": " << error << '\n';
        return kExitFailed;
    }
    out << "wrote\t" << target << '\t' << rows.size() << " lines\n";
    return 0;
}

int runFileCommand(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("answer"),
                      QStringLiteral("Answer to OK/Cancel questions: ok or cancel."),
                      QStringLiteral("ANSWER"), QStringLiteral("ok")});
    parser.addOption({QStringLiteral("scaling"),
                      QStringLiteral("Answer to the special scaling question: yes or no."),
                      QStringLiteral("ANSWER"), QStringLiteral("no")});
    parser.addOption({QStringLiteral("out"), QStringLiteral("CSV file to write."), QStringLiteral("FILE")});
    addJsonOption(parser);
    int status = 0;
    // The usage text is kFileUsage, shown when parseCommandLine stops.
    if (!parseCommandLine(parser, QStringLiteral("trend"), arguments, out, err, status, kFileUsage))
        return status;
    const QStringList positional = parser.positionalArguments();
    // The first positional argument is the command word ("check" or "csv"), because
    // runTrendCommand passes the arguments unshortened. The second is the recording.
    if (positional.size() != 2) {
        err << kFileUsage;
        return 2;
    }
    if (positional.first() == QLatin1String("check"))
        return runCheck(parser, out, err);
    if (positional.first() == QLatin1String("csv"))
        return runCsv(parser, out, err);
    err << kFileUsage;
    return 2;
}

} // namespace

int runTrendCommand(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    const QString sub = arguments.value(0);
    // record gets its arguments without the command word, while check and csv keep it for
    // runFileCommand.
    if (sub == QLatin1String("record"))
        return runRecord(arguments.mid(1), out, err);
    if (sub == QLatin1String("check") || sub == QLatin1String("csv"))
        return runFileCommand(arguments, out, err);
    err << "ERROR: unknown trend command " << sub << "\nusage: kxlink-cli trend record --help\n"
        << kFileUsage;
    return 2;
}

} // namespace kx
