#include "editing/GroupPageRules.h"

#include "model/ProgramMemory.h"

#include <QLocale>

#include <cmath>

namespace kx::GroupPageRules {

int fieldDecimals(float s)
{
    if (s <= 1.0f)
        return 0;
    if (s <= 10.0f)
        return 1;
    if (s < 1000.0f)
        return 2;
    if (s == 1000.0f)
        return 3;
    return 4;
}

int rangeCheckDecimals(float s)
{
    if (s == 10000.0f)
        return 4;
    if (s == 1000.0f)
        return 3;
    if (s == 100.0f)
        return 2;
    if (s == 10.0f)
        return 1;
    if (s > 100.0f && s < 1000.0f)
        return 2;
    return 0;
}

static QString fixed(float value, int decimals)
{
    QString text = QString::number(double(value), 'f', decimals);
    // A negative value that rounds to zero shows as plain zero.
    if (text.startsWith(QLatin1Char('-')) && text.mid(1).toDouble() == 0.0)
        text.remove(0, 1);
    return text.left(10);
}

QString fieldText(float value, float scale)
{
    return fixed(value, fieldDecimals(scale));
}

std::optional<float> parseField(const QString& text)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return float(value);
}

QString rangeCheckedText(const QString& text, const ParameterRecord& r, const QString& previousText)
{
    std::optional<float> value = parseField(text);
    if (!value)
        value = parseField(previousText);
    if (!value)
        return previousText;
    float v = *value;
    if (v > r.Max)
        v = r.Max;
    else if (v < r.Min)
        v = r.Min;
    return fixed(v, rangeCheckDecimals(r.Scale));
}

bool editKeyAccepted(QChar c)
{
    return c == QLatin1Char('\b') || c == QLatin1Char('-') || c == QLatin1Char('.') ||
           (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

std::optional<bool> vfPatternLocked(ProgramMemory& memory)
{
    const auto found = memory.table.findByCode('S', 2);
    if (found.empty())
        return std::nullopt;
    return std::nearbyint(double(memory.value(*found.front()))) < 15.0;
}

QString shortCode(const ParameterRecord& r)
{
    return QStringLiteral("%1%2-%3").arg(QChar::fromLatin1(r.Group)).arg(QChar::fromLatin1(r.GroupSuffix)).arg(r.Number);
}

bool editable(const ParameterRecord& r, bool advancedEditing)
{
    return r.AccessLevel <= 0 || advancedEditing;
}

} // namespace kx::GroupPageRules
