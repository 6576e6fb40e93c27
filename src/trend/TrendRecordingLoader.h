#pragma once

#include "files/TrendFileReader.h"
#include "trend/TrendConversion.h"
#include "trend/TrendFileWriter.h" // kTrendChannels

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace kx {

class EventLog;
class ProgramMemory;
class PromptService;
struct TrendDisplaySettings;

// One data line of a recording as the chart takes it: each used channel's played-back value with
// the 100 % reference and minimum it is drawn against.
struct TrendLoadedRow
{
    int line = 0;     // 1-based
    double key = 0.0; // seconds since the epoch
    std::array<bool, kTrendChannels> used{};
    std::array<double, kTrendChannels> values{};
    std::array<double, kTrendChannels> references{};
    std::array<double, kTrendChannels> minimums{};
};

// What shows a recording while it is opened (the trend window); called in this order.
class TrendLoadView
{
public:
    virtual ~TrendLoadView() = default;
    // The file's scaling went into the display settings.
    virtual void scalingTaken() = 0;
    // The scan passed and the file holds data; `modified` is its date (invalid when unknown).
    virtual void recordingFound(const QDateTime& modified) = 0;
    // The program now runs the recording's drive.
    virtual void driveMatched() = 0;
    // The file's signal indexes go to the channels; returns the index each channel shows (0: unused).
    virtual std::array<int, kTrendChannels> beginRows(const ScannedTrendFile& file, int lines) = 0;
    virtual void addRow(const TrendLoadedRow& row) = 0;
    // Percent of the file read; false stops the load.
    virtual bool loadProgress(int percent) = 0;
    // The rows ended: `lines` of them when `ok`, none otherwise.
    virtual void endRows(bool ok, int lines) = 0;
};

// Opening a recording: the checking scan, the drive match and the rows fed to a view with progress.
// Every refusal has told the user by the time `open` returns.
class TrendRecordingLoader
{
public:
    enum class Outcome {
        Loaded,
        Refused,      // the scan failed (its message given), or Abort during the scan
        NoData,       // "File contains no data!" (or nothing said for an unreadable temporary file)
        DriveKept,    // the recording is of another drive and the user keeps program memory
        DriveUnknown, // the program does not know the recording's firmware or drive type
        LoadFailed,   // the rows could not be read or the user aborted: the chart is empty
    };

    TrendRecordingLoader(ProgramMemory& memory, PromptService& prompt, EventLog& log);

    // Asked before a recording of another drive resets program memory; empty: always allowed.
    std::function<bool()> mayLeaveProgramMemory;
    // The recording's "[INFO]" lines, once the recording is taken.
    std::function<void(const QStringList&)> setInformationLines;

    // `temporary`: the last recording, which says nothing when it cannot be read.
    Outcome open(const QString& path, bool temporary, TrendDisplaySettings& settings, TrendLoadView& view);
    // The load window's Abort: the scan or load ends quietly.
    void requestAbort() { m_reader.requestAbort(); }
    bool aborted() const { return m_reader.aborted(); }

private:
    bool feedRows(const QString& path, const ScannedTrendFile& file, TrendLoadView& view);

    ProgramMemory& m_memory;
    PromptService& m_prompt;
    EventLog& m_log;
    TrendFileReader m_reader;
};

} // namespace kx
