#pragma once

#include <QString>

#include <optional>

namespace kx {

struct ParameterRecord;
class ProgramMemory;

// What the group pages decide without any widget: field texts, the key filter, the range check,
// the V/F pattern rule.
namespace GroupPageRules {

// The value as the model writes it (decimalsForScale), cut to 10 characters.
QString fieldText(float value, float scale);
// The number in a field's text ('.' as decimal point) in single precision; nothing when the text
// is not a number ("1.2.3", "5-", "").
std::optional<float> parseField(const QString& text);
// What a field shows after losing the focus: the value clamped to Min..Max and formatted; text that
// is not a number falls back to the previous text.
QString rangeCheckedText(const QString& text, const ParameterRecord& record, const QString& previousText);
// Characters an edit field accepts: backspace, '-', '.', digits.
bool editKeyAccepted(QChar c);
// V/F pattern fields Cn-02..Cn-08 are locked while Sn-02 is below 15; nothing when Sn-02 is missing.
std::optional<bool> vfPatternLocked(ProgramMemory& memory);
// "Sn-2": group letters, dash, number without leading zeros (the disabled-setting warning's code).
QString shortCode(const ParameterRecord& record);
// Editable under the access rules: level 0, or advanced editing allowed.
bool editable(const ParameterRecord& record, bool advancedEditing);

} // namespace GroupPageRules

} // namespace kx
