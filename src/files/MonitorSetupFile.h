#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace kx {

class PromptService;

inline constexpr int kMonitors = 4;
inline constexpr int kMeterTypes = 5; // angular, linear, sliding scale, digital, trending
inline constexpr int kMeterKept = -1; // a meter type the file names outside 0..4: the monitor keeps its own

// What a monitor setup file (".KXM") holds of the panel: signal list indexes, node list
// indexes and meter types of the four monitors.
struct MonitorSetup
{
    std::array<int, kMonitors> signal{};
    std::array<int, kMonitors> node{};
    std::array<int, kMonitors> meter{}; // 0..4, or kMeterKept
    bool hasMeters = false;             // a file without the meter line leaves the meters as they are
};

// What the writer puts beside the indexes: the texts shown and the drive selection.
struct MonitorSetupContext
{
    std::array<QString, kMonitors> signalTitles;
    std::array<QString, kMonitors> nodeTexts;
    int driveTypeCode = 1;
    int flashNumber = 0;
    QDate date;
};

class MonitorSetupFile
{
public:
    // The file's lines as written (CR LF between them in the file).
    static QStringList compose(const MonitorSetup& setup, const MonitorSetupContext& context);
    // Writes through SafeSave; on failure says so and leaves an earlier file intact.
    static bool save(const QString& path, const MonitorSetup& setup, const MonitorSetupContext& context,
                     PromptService& prompt);
    // Reads and checks a file; every refusal has been told by the time nothing is returned.
    // signalCount: entries of the monitor signal list (indexes 0..signalCount-1 are valid).
    static std::optional<MonitorSetup> load(const QString& path, int signalCount, PromptService& prompt);
    static std::optional<MonitorSetup> read(const QStringList& lines, int signalCount, PromptService& prompt);
};

} // namespace kx
