#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace kx {

class SettingsStore;
struct ChannelScaling;
struct ParameterRecord;

inline constexpr int kPanelMonitors = 4;

// One monitor's meter choices as the registry keeps them.
struct MeterSettings
{
    int type = 0;          // 0 angular, 1 linear, 2 sliding scale, 3 digital, 4 trending
    int digitalColour = 0; // 0 lime, 1 red, 2 blue, 3 yellow (4 after a clamp: shown as lime)
    int timeSpan = 2;      // index into timeSpans()
    int chartColour = 0;   // 0 black, 1 red, 2 blue, 3 yellow, 4 lime
};

// The monitor panel's stored settings: four meters and the PID chart's time span.
struct MonitorSettings
{
    static QString key() { return QStringLiteral("SOFTWARE\\Norvik\\2006\\KX300\\MON\\SETTINGS"); }
    static constexpr int kLastTimeSpan = 26;

    std::array<MeterSettings, kPanelMonitors> meters{};
    int pidTimeSpan = 4;

    // Reads every value; one outside its range is clamped and written back at once.
    void load(SettingsStore& store);
    void storeMeter(SettingsStore& store, int monitor) const; // monitor 0..3
    void storePidTimeSpan(SettingsStore& store) const;

    static QStringList timeSpans();
    static double timeSpanSeconds(int index);
};

// The scale of a monitor's meters for its signal.
struct MeterScale
{
    struct Band
    {
        double from;
        double to;
        int colour; // 0 green, 1 yellow, 2 red
    };
    double minimum = 0.0;
    double maximum = 100.0;
    double slidingSpan = 200.0; // the sliding scale's visible span
    std::vector<Band> bands;    // of the angular gauge
};

// Range from the record (a frequency signal against the drive's maximum frequency), or the
// slot's custom maximum when its scaling is active; bands as the angular gauge draws them.
MeterScale meterScale(const ParameterRecord& record, double maxFrequency, const ChannelScaling& scaling);
// The LED bar of the digital display: value / max x 100, 0 when max is not above 0.
double ledBarPercent(double value, double maximum);

} // namespace kx
