#pragma once

#include <QString>

namespace kx {

struct ParameterRecord;

// Signal kinds carried in a trend record's EditType.
inline constexpr int kTrendKindNumber = 0;
inline constexpr int kTrendKindCurrent = 3;
inline constexpr int kTrendKindFrequency = 4;
inline constexpr int kTrendKindFirstBit = 20;
inline constexpr int kTrendKindLastBit = 27;

inline bool isTrendBitKind(int kind)
{
    return kind >= kTrendKindFirstBit && kind <= kTrendKindLastBit;
}

// The three drive parameters that give a channel its 100 % references, read at every start.
struct TrendBaseValues
{
    static constexpr float kDefaultFrequency = 60.0f; // Hz, Cn-02
    static constexpr float kDefaultVoltage = 460.0f;  // V, Cn-03
    static constexpr float kDefaultCurrent = 100.0f;  // A, Cn-09

    float RefFrequency = kDefaultFrequency;
    float RefVoltage = kDefaultVoltage;
    float RefCurrent = kDefaultCurrent;
};

// What a frequency register counts per unit: 30000 for the maximum output frequency while
// sampling; 10 or 100 when a value carries its own decimals.
inline constexpr int kTrendFrequencyFullScale = 30000;

// A signal's register word in real units. Bit kinds give bit (kind - 20) as 0 or 1.
// A record with Scale 0 is a table defect and ends the program.
double RawToReal(const ParameterRecord& record, quint16 raw, int frequencyDivisor,
                 const TrendBaseValues& bases);

// A channel's custom scaling; when active its limits replace the signal's own.
struct ChannelScaling
{
    bool active = false;
    double minimum = 0.0;
    double maximum = 100.0;
    QString unit; // at most 3 characters
};

// The 100 % reference of a signal: the maximum output frequency, the motor rated current,
// the record's Max, or 1 for a terminal bit.
double percentReference(const ParameterRecord& record, const TrendBaseValues& bases);
// The signal's own minimum: the record's Min for kinds 0..2, else 0.
double percentMinimum(const ParameterRecord& record);

// A real value as the chart's percentage. A symmetric range rounds to the nearest integer
// (ties to even); any other range divides by its width without shifting by the minimum.
double PercentOf(double value, double reference, double minimum, const ChannelScaling& scaling);
// The chart's percentage back in real units, with the same references (the cursor readout).
double realFromPercent(double percent, double reference, double minimum, const ChannelScaling& scaling);

// Decimals of a value readout by the signal's divisor.
int readoutDecimals(float scale);
// Decimals of the cursor readout: 0 for divisor 1, 1 for 10, 2 for 100 and above.
int cursorDecimals(float scale);
// A readout's value text: "Closed"/"Open" for bit kinds, else the value with its decimals.
QString readoutValueText(int kind, double value, int decimals);

} // namespace kx
