/*
 * Converts parameter values between their float form, the integer counts a drive register holds
 * and the text shown to the user. Scale is counts per unit. scaledCounts rounds value times scale,
 * and formatting, register words and range tests are all built on it, so the three agree on what
 * the drive would store. List parameters skip scaling: their value is an option number, which is
 * read from the first two digits of an option text.
 */
#include "model/ValueConventions.h"

#include "model/ParameterRecord.h"

#include <cmath>

namespace kx {

static bool isPowerOfTen(float scale)
{
    return scale == 1.0f || scale == 10.0f || scale == 100.0f || scale == 1000.0f || scale == 10000.0f;
}

int decimalsForScale(float scale)
{
    if (scale == 1.0f)
        return 0;
    if (scale == 10.0f)
        return 1;
    if (scale == 100.0f)
        return 2;
    if (scale == 1000.0f)
        return 3;
    if (scale == 10000.0f)
        return 4;
    // Any other scale, including the negative divisor of the "NOT USED" signal, gets two decimals.
    return 2;
}

qint64 scaledCounts(float value, float scale)
{
    // Products are formed in double from the single-precision fields; nearbyint rounds ties to even.
    return qint64(std::nearbyint(double(value) * double(scale)));
}

QString numberText(float value, float scale)
{
    const int decimals = decimalsForScale(scale);
    if (!isPowerOfTen(scale)) {
        QString text = QString::number(double(value), 'f', decimals);
        // Fixed formatting can give "-0.00" for a tiny negative value, so the sign is dropped
        // whenever the rest reads as zero.
        if (text.startsWith(QLatin1Char('-')) && text.mid(1).toDouble() == 0.0)
            text.remove(0, 1); // a zero is written without sign
        return text;
    }
    // Integer formatting of the counts avoids "-0.0" and binary fractions such as 12.549999.
    const qint64 counts = scaledCounts(value, scale);
    // Example: -1.5 at scale 100 gives counts -150, whole 1 and fraction 50, so the text is
    // "-1.50"; the sign comes from the counts, so -0.5 at scale 10 still shows as "-0.5".
    const qint64 whole = qAbs(counts) / qint64(scale);
    const qint64 fraction = qAbs(counts) % qint64(scale);
    QString text = counts < 0 ? QStringLiteral("-") : QString();
    text += QString::number(whole);
    if (decimals > 0)
        text += QLatin1Char('.') + QStringLiteral("%1").arg(fraction, decimals, 10, QLatin1Char('0'));
    return text;
}

QString displayText(const ParameterRecord& record, float value)
{
    if (record.isList()) {
        const int index = findOption(record, value);
        if (index >= 0)
            return record.OptionTexts.at(index);
    }
    // A list value that matches no option falls back to the number.
    return numberText(value, record.Scale);
}

quint16 valueToRegister(const ParameterRecord& record, float value, bool* ok)
{
    // A list value is rounded straight to its option number, without scaling.
    qint64 counts =
        record.isList() ? qint64(std::nearbyint(double(value))) : scaledCounts(value, record.Scale);
    const bool fits = counts >= -32768 && counts <= 65535;
    if (ok)
        *ok = fits;
    // Counts outside the 16-bit range are clamped, e.g. 70000 becomes 65535 with ok false;
    // negative counts then wrap to two's complement, so -1 becomes 65535.
    counts = qBound(qint64(-32768), counts, qint64(65535));
    if (counts < 0)
        counts += 65536;
    return quint16(counts);
}

float registerToValue(const ParameterRecord& record, quint16 word)
{
    if (record.isList())
        return float(word);
    double counts = word;
    // Words from 32768 upward read as negative only for number-edited parameters whose minimum is
    // below zero, e.g. 65535 becomes -1 count.
    if (record.EditType == kEditNumber && word >= 32768 && record.Min < 0.0f)
        counts -= 65536.0;
    // A zero scale returns the raw count instead of dividing by it.
    if (record.Scale == 0.0f)
        return float(counts);
    return float(counts / double(record.Scale));
}

int optionNumber(const QString& optionText)
{
    // An option text starting "05" gives 5; a text without two leading digits gives -1.
    if (optionText.size() < 2 || !optionText.at(0).isDigit() || !optionText.at(1).isDigit())
        return -1;
    return optionText.left(2).toInt();
}

int findOption(const ParameterRecord& record, float value)
{
    const qint64 wanted = qint64(std::nearbyint(double(value)));
    for (int i = 0; i < record.OptionTexts.size(); ++i) {
        if (optionNumber(record.OptionTexts.at(i)) == wanted)
            return i;
    }
    return -1;
}

bool inRange(const ParameterRecord& record, float value)
{
    // Min and Max are rounded to counts in the same way, so both bounds are inclusive at count
    // level.
    const qint64 counts = scaledCounts(value, record.Scale);
    return counts >= scaledCounts(record.Min, record.Scale) &&
           counts <= scaledCounts(record.Max, record.Scale);
}

} // namespace kx
