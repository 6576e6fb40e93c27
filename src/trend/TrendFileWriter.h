#pragma once

#include <QDate>
#include <QFile>
#include <QString>
#include <QTime>

#include <array>

namespace kx {

class PromptService;

inline constexpr int kTrendChannels = 6;
using TrendValues = std::array<double, kTrendChannels>;

// What a recording's header says: the signals, the drive and the custom scaling as the window
// holds them (minimum and maximum as their edit texts).
struct TrendFileHeader
{
    QDate date;
    std::array<int, kTrendChannels> signalIndexes{};
    std::array<QString, kTrendChannels> signalNames;
    QString driveType; // four-character model code, "????" for an unknown code
    int flashNumber = 0;
    std::array<QString, kTrendChannels> minimumTexts;
    std::array<QString, kTrendChannels> maximumTexts;
    std::array<QString, kTrendChannels> units;
    std::array<bool, kTrendChannels> scalingActive{};
};

// Writes a recording (".KXO" text, CR LF lines, the system's 8-bit character set): the header
// when the recorder is switched on, then one line per recorded cycle, at most 50,000.
class TrendFileWriter
{
public:
    static constexpr int kMaxLines = 50000;

    enum class LineResult { Written, Full, Failed };

    // The temporary recording, "KX300OSC.TMP" in the system's temporary folder.
    static QString temporaryPath();
    // Items of the header, each line ended by CR LF.
    static QString headerText(const TrendFileHeader& header);
    // One data line without its line end: "S1=   60.00;...;S6=    0.00;TM=hh:mm:ss:zzz;".
    static QString dataLine(const TrendValues& values, const QTime& time);

    explicit TrendFileWriter(PromptService& prompt) : m_prompt(prompt) {}

    // WriteTrendHeader: closes a recording still open, writes the header in one piece (a failure
    // keeps the previous file) and keeps the file open for lines. False after
    // "TREND RECORDER DATA FILE ERROR!".
    bool WriteTrendHeader(const QString& path, const TrendFileHeader& header);
    // WriteTrendLine: the 50,001st line is refused with "Trend Recorder is full!", an I/O error
    // reported with "TREND RECORDER DATA FILE ERROR!" (the file is closed then).
    LineResult WriteTrendLine(const TrendValues& values, const QTime& time = QTime::currentTime());
    void close();

    bool isOpen() const { return m_file.isOpen(); }
    QString path() const { return m_path; }
    int lineCount() const { return m_lines; }
    const std::array<int, kTrendChannels>& signalIndexes() const { return m_signals; }
    // At least one line written since the last save.
    bool hasUnsavedData() const { return m_unsaved; }
    void setUnsavedData(bool on) { m_unsaved = on; }

private:
    PromptService& m_prompt;
    QFile m_file;
    QString m_path;
    std::array<int, kTrendChannels> m_signals{};
    int m_lines = 0;
    bool m_unsaved = false;
};

} // namespace kx
