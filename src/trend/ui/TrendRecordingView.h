#pragma once

#include "trend/TrendRecordingLoader.h"

#include <QString>

#include <functional>

class QWidget;

namespace kx {

class StripChart;
class TrendLoadWindow;
class TrendPlaybackNavigator;
class TrendSettingsPages;
class TrendTopPanel;
struct TrendDisplaySettings;

// A recording coming into the trend window: the load window while it is read, the file's scaling
// and signals on the channels, its rows on the chart and the time window it starts at.
class TrendRecordingView : private TrendLoadView
{
public:
    // What the window does as the recording comes in.
    struct WindowSteps
    {
        std::function<void()> driveChanged;    // the signal selectors follow the new drive
        std::function<void()> plotMode;        // the chart back in plot mode
        std::function<void()> commandsChanged; // loading began or ended
        // A played-back value onto channel k's trace, without touching the readouts.
        std::function<void(int k, double value, double reference, double minimum)> plot;
    };

    struct Parts
    {
        QWidget& window;
        StripChart& chart;
        TrendSettingsPages& pages;
        TrendDisplaySettings& settings;
        TrendTopPanel& top;
        TrendPlaybackNavigator& playback;
    };

    // `title`: the window's caption, which the file's name and date follow.
    TrendRecordingView(const Parts& parts, const QString& title, WindowSteps steps);

    // Scan, drive match and load of one recording through `loader`; false when nothing was loaded.
    // `shown` is told once the load window is up.
    bool open(TrendRecordingLoader& loader, const QString& path, const QString& shownName, bool temporary,
              const std::function<void(TrendLoadWindow&)>& shown);

private:
    void scalingTaken() override;
    void recordingFound(const QDateTime& modified) override;
    void driveMatched() override;
    std::array<int, kTrendChannels> beginRows(const ScannedTrendFile& file, int lines) override;
    void addRow(const TrendLoadedRow& row) override;
    bool loadProgress(int percent) override;
    void endRows(bool ok, int lines) override;

    Parts m_parts;
    QString m_title;
    WindowSteps m_steps;
    TrendLoadWindow* m_loadWindow = nullptr; // while a recording loads
    QString m_shownName;
    double m_span = 0.0; // s
    double m_home = 0.0; // s since the epoch
};

} // namespace kx
