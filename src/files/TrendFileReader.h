#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace kx {

class ProgramMemory;
class PromptService;

// What a trend recording (.KXO, or the temporary recording) says about itself, as the scan finds it.
struct ScannedTrendFile
{
    int flashNumber = 0;
    int driveTypeCode = 0;
    std::array<int, 6> signalIndexes{};
    std::array<double, 6> minima{};
    std::array<double, 6> maxima{};
    std::array<QString, 6> units;
    std::array<bool, 6> scaleActive{};
    // Each section counts only when it gave all six items; minima and maxima also need every
    // minimum not above its maximum.
    bool scalingComplete = false;
    bool unitsComplete = false;
    bool scaleActiveComplete = false;
    QStringList infoLines; // "[INFO]": up to 20 lines of 60 characters, for the project information
    int lines = 0;         // good data lines
    bool milliseconds = false;
};

// One data line: the six values in real units and the time it was written.
struct TrendDataLine
{
    std::array<double, 6> values{};
    QTime time;
};

// Reads trend recordings: the checking scan with every message of the recorder, and the load
// that hands the data lines over one by one. Both read the file line by line and never hold more
// than one line, so a full recording of 50,000 lines costs no memory to speak of.
class TrendFileReader
{
public:
    static constexpr qint64 kMaxFileSize = 16 * 1024 * 1024; // a full recording is about 4.5 MB
    static constexpr int kMaxLines = 50000;                  // a data line beyond it is a data error

    explicit TrendFileReader(PromptService& prompt) : m_prompt(prompt) {}

    // The checks of the scan, in order, with their messages; false on failure (or after Abort).
    bool ScanTrendFile(const QString& path, ScannedTrendFile& header);

    // Lines first..last (1-based) of the data section, each given to `row`; `progress` gets the
    // percentage of `header.lines` read so far. Either returning false aborts the load (false).
    // Times without milliseconds are spread 0.0864 s apart from the first line's, as the recorder
    // plays such files back.
    bool
    LoadTrendFile(const QString& path, const ScannedTrendFile& header, int first, int last,
                  const std::function<bool(int line, const QDateTime& at, const TrendDataLine& row)>& row,
                  const std::function<bool(int percent)>& progress = {});

    // Makes the recording's firmware and drive type the program's (resetting program memory) when
    // they differ; false after a message when the program does not know them. A firmware from a
    // definition file gets that file activated.
    static bool MatchTrendDrive(ProgramMemory& memory, PromptService& prompt, int flashNumber,
                                int driveTypeCode);

    // Requested by the load window's Abort; the current scan or load ends quietly.
    void requestAbort() { m_abort = true; }
    bool aborted() const { return m_abort; }

    // A data line as the recorder writes it (88 characters; 84 in the older layout without
    // milliseconds); false when it is not one.
    static bool parseDataLine(const QString& line, TrendDataLine& row, bool* milliseconds = nullptr);
    // The signal line "S1= 2;S2= 0;..."; false when it is not one.
    static bool parseSignalLine(const QString& line, std::array<int, 6>& indexes);

private:
    PromptService& m_prompt;
    bool m_abort = false;
};

} // namespace kx
