/*
 * Opens a trend recording in stages: the reader's scan checks the file and returns its header
 * data, the file's scaling goes into the display settings, the recording's drive is matched
 * against program memory, and only then are the rows read and handed to the view. The view hears
 * of each stage through its callbacks in the order its interface lists, and each early return
 * gives one Outcome. The reader is the one `requestAbort` and `aborted` use, so an abort during
 * either the scan or the row load ends it without a further message.
 */
#include "trend/TrendRecordingLoader.h"

#include "model/ProgramMemory.h"
#include "services/EventLog.h"
#include "services/PromptService.h"
#include "trend/TrendDisplaySettings.h"
#include "trend/TrendPlayback.h"

#include <QFileInfo>

namespace kx {

TrendRecordingLoader::TrendRecordingLoader(ProgramMemory& memory, PromptService& prompt, EventLog& log)
    : m_memory(memory), m_prompt(prompt), m_log(log), m_reader(prompt)
{
}

TrendRecordingLoader::Outcome TrendRecordingLoader::open(const QString& path, bool temporary,
                                                         TrendDisplaySettings& settings, TrendLoadView& view)
{
    ScannedTrendFile file;
    const bool scanned = m_reader.ScanTrendFile(path, file);
    // Scaling is taken as soon as the scan succeeds, even when the file then turns out to hold no
    // lines.
    if (scanned) {
        TrendPlayback::applyScaling(file, settings, m_prompt);
        view.scalingTaken();
    }
    // Traced cases: a scan that succeeds with 0 lines gives the message and NoData, a failed scan
    // of a named file gives the message and Refused, and a failed scan of the temporary file
    // returns Refused silently; an abort silences all three.
    if (!scanned || file.lines == 0) {
        if ((scanned || !temporary) && !m_reader.aborted())
            m_prompt.information(QStringLiteral("File contains no data!"));
        return scanned ? Outcome::NoData : Outcome::Refused;
    }
    view.recordingFound(QFileInfo(path).lastModified());
    // A recording of another drive resets program memory: unsaved work is offered for saving first.
    const bool otherDrive = file.flashNumber != m_memory.selection.FlashNumber ||
                            file.driveTypeCode != m_memory.selection.DriveTypeCode;
    // The callback is asked only when flash number or drive type differ; an empty callback lets
    // the open go on.
    if (otherDrive && mayLeaveProgramMemory && !mayLeaveProgramMemory())
        return Outcome::DriveKept;
    // Runs for every recording, same drive or not; a false from it ends the open before the
    // information lines, the view or the log are touched.
    if (!TrendFileReader::MatchTrendDrive(m_memory, m_prompt, file.flashNumber, file.driveTypeCode))
        return Outcome::DriveUnknown;
    // The recording's information lines replace the project's only once the recording is taken.
    if (!file.infoLines.isEmpty() && setInformationLines)
        setInformationLines(file.infoLines);
    view.driveMatched();
    // The temporary file's path is not written to the log; a named file's path is.
    m_log.AddLogEntry(temporary ? QStringLiteral("Trend Recorder: Load temporary playback file")
                                : QStringLiteral("Trend Recorder: Load playback file, ") + path);
    return feedRows(path, file, view) ? Outcome::Loaded : Outcome::LoadFailed;
}

bool TrendRecordingLoader::feedRows(const QString& path, const ScannedTrendFile& file, TrendLoadView& view)
{
    // A file longer than the reader's limit loads only its first kMaxLines lines, and beginRows
    // and endRows both get that capped count.
    const int lines = qMin(file.lines, TrendFileReader::kMaxLines);
    const std::array<int, kTrendChannels> shown = view.beginRows(file, lines);
    const TrendBaseValues bases = TrendPlayback::bases(m_memory);
    TrendLoadedRow out;
    std::array<const ParameterRecord*, kTrendChannels> records{};
    for (std::size_t i = 0; i < records.size(); ++i) {
        // Index 0 and any index past the end of the trend signal list leave the channel unused:
        // its record pointer stays null and its value is written as 0 in every row.
        out.used[i] = shown[i] > 0 && shown[i] < m_memory.trendSignals.count();
        if (!out.used[i])
            continue;
        records[i] = &m_memory.trendSignals.at(shown[i]);
        // The 100 % reference and minimum depend only on the signal, so they are worked out once
        // here and carried unchanged in every row.
        out.references[i] = percentReference(*records[i], bases);
        out.minimums[i] = percentMinimum(*records[i]);
    }
    const bool ok = m_reader.LoadTrendFile(
        path, file, 1, lines,
        [&](int line, const QDateTime& at, const TrendDataLine& row) {
            out.line = line;
            // Milliseconds become fractional seconds, e.g. 1500 ms after the epoch gives a key of
            // 1.5.
            out.key = at.toMSecsSinceEpoch() / 1000.0;
            for (std::size_t i = 0; i < records.size(); ++i)
                out.values[i] = out.used[i] ? TrendPlayback::value(*records[i], row.values[i]) : 0.0;
            // The same `out` object is refilled for every line, so a view that keeps a row must
            // copy it during addRow.
            view.addRow(out);
            return true;
        },
        [&](int percent) { return view.loadProgress(percent) && !m_reader.aborted(); });
    view.endRows(ok, lines);
    if (ok && lines == 0)
        m_prompt.warning(QStringLiteral("DATA FILE CONTAINS NO INFORMATION!"));
    return ok;
}

} // namespace kx
