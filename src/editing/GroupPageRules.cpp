/*
 * Widget-free helpers the group pages use to format, parse and clamp field values, to filter keys,
 * to decide editability and to decide the V/F pattern lock. Each function stands alone and keeps
 * no state.
 */
#include "editing/GroupPageRules.h"

#include "model/ProgramMemory.h"
#include "model/ValueConventions.h"

#include <QLocale>

#include <cmath>

namespace kx::GroupPageRules {

namespace {
constexpr int kFieldWidth = 10; // a field shows at most 10 characters
} // namespace

QString fieldText(float value, float scale)
{
    // Cuts the text and does not round it: a twelve-character formatted value loses its last two
    // characters.
    return numberText(value, scale).left(kFieldWidth);
}

std::optional<float> parseField(const QString& text)
{
    bool ok = false;
    // The C locale makes '.' the decimal point whatever the system locale is; surrounding spaces
    // are trimmed away, and infinities and NaN are refused.
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return float(value);
}

QString rangeCheckedText(const QString& text, const ParameterRecord& r, const QString& previousText)
{
    std::optional<float> value = parseField(text);
    // When the new text is not a number, the previous text is parsed and clamped instead; if
    // neither parses, the previous text is returned as it is.
    if (!value)
        value = parseField(previousText);
    if (!value)
        return previousText;
    float v = *value;
    // With Max 400, the text "450" becomes 400, formatted with the record's Scale.
    if (v > r.Max)
        v = r.Max;
    else if (v < r.Min)
        v = r.Min;
    return fieldText(v, r.Scale);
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
    // Only the first record found for Sn-02 counts. Its value is rounded to the nearest integer
    // before the comparison, so 14.6 becomes 15 and leaves the fields unlocked.
    return std::nearbyint(double(memory.value(*found.front()))) < 15.0;
}

QString shortCode(const ParameterRecord& r)
{
    return QStringLiteral("%1%2-%3")
        .arg(QChar::fromLatin1(r.Group))
        .arg(QChar::fromLatin1(r.GroupSuffix))
        .arg(r.Number);
}

bool editable(const ParameterRecord& r, bool advancedEditing)
{
    // A level of 0 or below is always editable; any higher level is editable only with advanced
    // editing.
    return r.AccessLevel <= 0 || advancedEditing;
}

} // namespace kx::GroupPageRules
