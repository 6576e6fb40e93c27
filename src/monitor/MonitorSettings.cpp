/*
 * Keeps the monitor panel's meter choices in the settings store and turns stored indexes and
 * signal records into what the meters draw. load reads each per-monitor value through readClamped,
 * which repairs an out-of-range value in the store as it reads it. storeMeter and storePidTimeSpan
 * write the values back under the same names. The time-span list and timeSpanSeconds share one
 * index, 0 to kLastTimeSpan, so the two must change together.
 */
#include "monitor/MonitorSettings.h"

#include "model/ParameterRecord.h"
#include "services/SettingsStore.h"
#include "trend/TrendConversion.h"

namespace kx {

namespace {

const QString kSection = QStringLiteral("MENU");

// Names are numbered from 1: monitor 0 gives "MONITORMTR1" and monitor 3 gives "MONITORMTR4"; the
// PID span takes the next number, "MONITORTB5".
QString name(const char* base, int monitor)
{
    return QLatin1String(base) + QString::number(monitor + 1);
}

// A stored value, clamped into low..high; a clamped value goes back to the store.
int readClamped(SettingsStore& store, const QString& value, int defaultValue, int low, int high,
                int replacement)
{
    const int v = store.readInt(MonitorSettings::key(), kSection, value, defaultValue);
    if (v >= low && v <= high)
        return v;
    // A value below the range becomes low and one above it becomes replacement. So a stored time
    // span of 40 becomes kLastTimeSpan (26), while a meter type of 7 falls back to 0, not 4. The
    // repaired value is written at once, so the next load reads it unchanged.
    const int fixed = v < low ? low : replacement;
    store.writeInt(MonitorSettings::key(), kSection, value, fixed);
    return fixed;
}

} // namespace

void MonitorSettings::load(SettingsStore& store)
{
    for (int m = 0; m < kPanelMonitors; ++m) {
        MeterSettings& s = meters[std::size_t(m)];
        s.type = readClamped(store, name("MONITORMTR", m), 0, 0, 4, 0);
        s.digitalColour = readClamped(store, name("MONITORLEDC", m), 0, 0, 4, 4);
        s.timeSpan = readClamped(store, name("MONITORTB", m), 2, 0, kLastTimeSpan, kLastTimeSpan);
        s.chartColour = readClamped(store, name("MONITORSIGC", m), 0, 0, 4, 4);
    }
    // The PID chart's span defaults to index 4 (5 sec), where the meters default to index 2 (3
    // sec).
    pidTimeSpan = readClamped(store, QStringLiteral("MONITORTB5"), 4, 0, kLastTimeSpan, kLastTimeSpan);
}

void MonitorSettings::storeMeter(SettingsStore& store, int monitor) const
{
    const MeterSettings& s = meters[std::size_t(monitor)];
    store.writeInt(key(), kSection, name("MONITORMTR", monitor), s.type);
    store.writeInt(key(), kSection, name("MONITORLEDC", monitor), s.digitalColour);
    store.writeInt(key(), kSection, name("MONITORTB", monitor), s.timeSpan);
    store.writeInt(key(), kSection, name("MONITORSIGC", monitor), s.chartColour);
}

void MonitorSettings::storePidTimeSpan(SettingsStore& store) const
{
    store.writeInt(key(), kSection, QStringLiteral("MONITORTB5"), pidTimeSpan);
}

QStringList MonitorSettings::timeSpans()
{
    return {QStringLiteral("1 sec"),  QStringLiteral("2 sec"),  QStringLiteral("3 sec"),
            QStringLiteral("4 sec"),  QStringLiteral("5 sec"),  QStringLiteral("10 sec"),
            QStringLiteral("20 sec"), QStringLiteral("30 sec"), QStringLiteral("40 sec"),
            QStringLiteral("50 sec"), QStringLiteral("1 min"),  QStringLiteral("2 min"),
            QStringLiteral("3 min"),  QStringLiteral("4 min"),  QStringLiteral("5 min"),
            QStringLiteral("10 min"), QStringLiteral("20 min"), QStringLiteral("30 min"),
            QStringLiteral("40 min"), QStringLiteral("50 min"), QStringLiteral("1 hr"),
            QStringLiteral("2 hrs"),  QStringLiteral("3 hrs"),  QStringLiteral("4 hrs"),
            QStringLiteral("5 hrs"),  QStringLiteral("10 hrs"), QStringLiteral("24 hrs")};
}

double MonitorSettings::timeSpanSeconds(int index)
{
    static const double kSeconds[] = {1,    2,    3,    4,    5,     10,    20,    30,    40,
                                      50,   60,   120,  180,  240,   300,   600,   1200,  1800,
                                      2400, 3000, 3600, 7200, 10800, 14400, 18000, 36000, 86400};
    // An index outside 0..26 is clamped instead of read past the table: -1 gives 1 second, 11
    // gives 120 ("2 min") and 30 gives 86400.
    return kSeconds[index < 0 ? 0 : (index > kLastTimeSpan ? kLastTimeSpan : index)];
}

MeterScale meterScale(const ParameterRecord& record, double maxFrequency, const ChannelScaling& scaling)
{
    MeterScale s;
    s.minimum = record.Min;
    // Frequency signals use the drive's maximum frequency as the top. Active scaling then
    // overrides the top and, for a signed range, mirrors it below zero.
    s.maximum = record.EditType == kTrendKindFrequency ? maxFrequency : record.Max;
    if (scaling.active) {
        s.maximum = scaling.maximum;
        if (s.minimum < 0)
            s.minimum = -scaling.maximum;
    }
    // The sliding scale always spans twice the maximum, e.g. 120 for a top of 60.
    s.slidingSpan = 2 * s.maximum;
    // A range of 0 to 60 gives green 0–15, yellow 15–45 and red 45–60. A range of -50 to 50 gives
    // red, yellow, green, yellow and red, with edges at -37.5, -12.5, 12.5 and 37.5.
    const double min = s.minimum;
    const double max = s.maximum;
    // The band ends are fractions of the width, not offset by the minimum.
    if (min >= 0)
        s.bands = {{min, 0.25 * (max - min), 0},
                   {0.25 * (max - min), 0.75 * (max - min), 1},
                   {0.75 * (max - min), max, 2}};
    else
        s.bands = {{min, 0.75 * min, 2},
                   {0.75 * min, 0.25 * min, 1},
                   {0.25 * min, 0.25 * max, 0},
                   {0.25 * max, 0.75 * max, 1},
                   {0.75 * max, max, 2}};
    return s;
}

double ledBarPercent(double value, double maximum)
{
    // A maximum of 0 or below gives 0 instead of dividing by it; a value of 30 against 60 gives
    // 50.
    return maximum > 0 ? value / maximum * 100.0 : 0.0;
}

} // namespace kx
