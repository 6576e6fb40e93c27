/*
 * Turns trend register words into real units, and real values into chart percentages and back. It
 * also picks readout decimals and readout texts. RawToReal gives the real value, and
 * percentReference and percentMinimum frame that value for PercentOf. realFromPercent undoes
 * PercentOf from the same three inputs, so both must get the same reference, minimum and scaling.
 */
#include "trend/TrendConversion.h"

#include "model/FatalError.h"
#include "model/ParameterRecord.h"

#include <cmath>

namespace kx {

double RawToReal(const ParameterRecord& record, quint16 raw, int frequencyDivisor,
                 const TrendBaseValues& bases)
{
    // Checked before any branch divides by Scale.
    if (record.Scale == 0.0f)
        fatalError(QStringLiteral("Parameter table entry error!, NO. ") + QString::number(record.Number));
    double value = 0.0;
    // A word with the top bit set reads as negative only when the signal can go below zero: raw
    // 0xFFF6 with Scale 10 gives -(65536 - 65526) / 10 = -1.0. This branch comes first, so it also
    // holds for frequencies.
    if (raw >= 0x8000 && record.Min < 0.0f) {
        value = -double(0x10000 - raw) / record.Scale;
    } else if (record.EditType == kTrendKindFrequency) {
        // Divisor 30000 scales to the maximum output frequency, so raw 15000 with RefFrequency 60
        // gives 30 Hz. Any other divisor falls back to tenths.
        if (frequencyDivisor == 10 || frequencyDivisor == 100)
            value = double(raw) / frequencyDivisor;
        else if (frequencyDivisor == kTrendFrequencyFullScale)
            value = double(raw) / kTrendFrequencyFullScale * bases.RefFrequency;
        else
            value = double(raw) / 10.0;
    } else {
        value = double(raw) / record.Scale;
    }
    if (isTrendBitKind(record.EditType)) {
        // For kind 22 the rounded value's bit 2 is kept, so 4 gives 1 and 3 gives 0.
        const long word = std::lround(value);
        value = (word >> (record.EditType - kTrendKindFirstBit)) & 1 ? 1.0 : 0.0;
    }
    return value;
}

double percentReference(const ParameterRecord& record, const TrendBaseValues& bases)
{
    if (record.EditType == kTrendKindFrequency)
        return bases.RefFrequency;
    if (record.EditType == kTrendKindCurrent)
        return bases.RefCurrent;
    if (isTrendBitKind(record.EditType))
        return 1.0;
    return record.Max;
}

double percentMinimum(const ParameterRecord& record)
{
    return record.EditType <= 2 ? record.Min : 0.0;
}

double PercentOf(double value, double reference, double minimum, const ChannelScaling& scaling)
{
    const double max = scaling.active ? scaling.maximum : reference;
    const double min = scaling.active ? scaling.minimum : minimum;
    if (min == -max)
        return max == 0.0 ? 0.0 : std::nearbyint(100.0 * value / max);
    return max == min ? 0.0 : 100.0 * value / (max - min);
}

double realFromPercent(double percent, double reference, double minimum, const ChannelScaling& scaling)
{
    const double max = scaling.active ? scaling.maximum : reference;
    const double min = scaling.active ? scaling.minimum : minimum;
    if (max == min || (min == -max && max == 0.0))
        return 0.0;
    if (min == -max)
        return max * percent / 100.0;
    return (max - min) * percent / 100.0;
}

int readoutDecimals(float scale)
{
    if (scale > 1000.0f && scale <= 10000.0f)
        return 4;
    if (scale > 100.0f && scale <= 1000.0f)
        return 3;
    if (scale > 10.0f && scale <= 100.0f)
        return 2;
    if (scale > 1.0f && scale <= 10.0f)
        return 1;
    return 0;
}

int cursorDecimals(float scale)
{
    if (scale >= 100.0f)
        return 2;
    return scale >= 10.0f ? 1 : 0;
}

QString readoutValueText(int kind, double value, int decimals)
{
    if (isTrendBitKind(kind))
        return value > 0.0 ? QStringLiteral("Closed") : QStringLiteral("Open");
    return QString::number(value, 'f', decimals);
}

} // namespace kx
