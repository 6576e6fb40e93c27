/*
 * Turns CODE=VALUE text into checked write requests against program memory, and formats parameter
 * values for output. normalizedCode gives the canonical form of an A, B, C or S group code.
 * recordFor picks the record for that code, preferring an active one. parseRequest runs a fixed
 * chain of checks and keeps the first refusal or the value to write. applyVfRule adds the V/F
 * pattern lock, which must see the Sn-02 value the drive will end up with, so it writes that curve
 * into program memory before asking the page's rule.
 */
#include "cli/ParameterSettings.h"

#include "editing/GroupPageRules.h"
#include "model/ProgramMemory.h"
#include "model/ValueConventions.h"

#include <QRegularExpression>

#include <cmath>

namespace kx::ParameterSettings {

namespace {

bool isVfPatternRow(const ParameterRecord& r)
{
    // Cn-02 to Cn-08 inclusive.
    return r.Group == 'C' && r.Number >= 2 && r.Number <= 8;
}

// Digits after the decimal point that carry a value ("12.50" has one).
int typedDecimals(const QString& text)
{
    // "12.50" leaves fraction "50", chopped to "5", giving 1. "3." gives 0, and text without a
    // point gives 0.
    const int point = text.indexOf(QLatin1Char('.'));
    if (point < 0)
        return 0;
    QString fraction = text.mid(point + 1);
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    return int(fraction.size());
}

QString optionList(const ParameterRecord& r, int controlMethod)
{
    QStringList numbers;
    // Only options available under the control method are listed, each by the number taken from
    // its text.
    for (int i = 0; i < r.OptionCount(); ++i)
        if (r.OptionModes[std::size_t(i)][std::size_t(controlMethod)])
            numbers << QString::number(optionNumber(r.OptionTexts.at(i)));
    return numbers.join(QStringLiteral(", "));
}

// The option a typed value names: its number, its whole text or its text after "NN-".
int findTypedOption(const ParameterRecord& r, const QString& typed)
{
    // A number typed is compared with each option's number. Other text is compared, ignoring case,
    // with the whole option text or with what follows its first three characters. The first match
    // wins.
    bool isNumber = false;
    const int number = typed.toInt(&isNumber);
    for (int i = 0; i < r.OptionCount(); ++i) {
        const QString& text = r.OptionTexts.at(i);
        if (isNumber ? optionNumber(text) == number
                     : (text.compare(typed, Qt::CaseInsensitive) == 0 ||
                        text.mid(3).trimmed().compare(typed, Qt::CaseInsensitive) == 0))
            return i;
    }
    return -1;
}

} // namespace

QString normalizedCode(const QString& text)
{
    // Accepts a group letter A, B, C or S, then "n-", then one or two digits, in any case, after
    // trimming. "bn-1" and " Bn-01 " both become the canonical form, while "Xn-01" or "Bn-123"
    // give an empty string.
    static const QRegularExpression kCode(QStringLiteral("^([ABCS])n-(\\d{1,2})$"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = kCode.match(text.trimmed());
    if (!m.hasMatch())
        return QString();
    return parameterCodeText(m.captured(1).toUpper().at(0).toLatin1(), 'n', m.captured(2).toInt());
}

ParameterRecord* recordFor(ProgramMemory& memory, const QString& code)
{
    // Expects the five-character canonical form and reads the number from index 3. Several records
    // may share a code: the first active one wins, else the first found, else null.
    if (code.size() != 5)
        return nullptr;
    const std::vector<ParameterRecord*> found =
        memory.table.findByCode(code.at(0).toLatin1(), code.mid(3).toInt());
    for (ParameterRecord* r : found)
        if (memory.isActive(*r))
            return r;
    return found.empty() ? nullptr : found.front();
}

Request parseRequest(ProgramMemory& memory, const QString& argument, bool advancedAccess)
{
    Request q;
    q.argument = argument;
    const int equals = argument.indexOf(QLatin1Char('='));
    q.code = normalizedCode(argument.left(equals));
    // The value is the trimmed text after the first '=', so "Bn-01=" gives an empty value and the
    // "no value given" refusal.
    const QString typed = equals < 0 ? QString() : argument.mid(equals + 1).trimmed();
    if (equals < 0 || q.code.isEmpty()) {
        q.refusal = QStringLiteral("not CODE=VALUE (such as Bn-01=10.0)");
        return q;
    }
    q.record = recordFor(memory, q.code);
    const ParameterRecord* r = q.record;
    const int cm = memory.selection.ControlMethod;
    // The checks run in a fixed order and the first that fails sets the only refusal.
    if (!r) {
        q.refusal = QStringLiteral("no such parameter");
    } else if (!memory.isActive(*r)) {
        q.refusal = QStringLiteral("not active on this drive (its firmware and control method)");
    } else if (r->MonitorOnly) {
        q.refusal = QStringLiteral("a monitor parameter, it can not be changed");
    } else if (!GroupPageRules::editable(*r, advancedAccess)) {
        q.refusal = QStringLiteral("an advanced parameter; --advanced allows it");
    } else if (typed.isEmpty()) {
        q.refusal = QStringLiteral("no value given");
    } else if (r->isList()) {
        const int option = findTypedOption(*r, typed);
        // The option must exist and be available under the current control method.
        if (option < 0 || !r->OptionModes[std::size_t(option)][std::size_t(cm)])
            q.refusal = QStringLiteral("%1 is not one of its options (%2)").arg(typed, optionList(*r, cm));
        else
            q.value = float(optionNumber(r->OptionTexts.at(option)));
    } else {
        const std::optional<float> number = GroupPageRules::parseField(typed);
        const int decimals = decimalsForScale(r->Scale);
        if (!number) {
            q.refusal = QStringLiteral("%1 is not a number").arg(typed);
        } else if (typedDecimals(typed) > decimals) {
            q.refusal =
                QStringLiteral("%1 has more decimals than the parameter keeps (%2)").arg(typed).arg(decimals);
        } else if (!inRange(*r, *number)) {
            q.refusal = QStringLiteral("%1 is outside %2 .. %3")
                            .arg(typed, numberText(r->Min, r->Scale), numberText(r->Max, r->Scale));
        } else {
            q.value = *number;
        }
    }
    return q;
}

bool touchesVfPattern(const QList<Request>& requests)
{
    for (const Request& q : requests)
        if (q.record && isVfPatternRow(*q.record))
            return true;
    return false;
}

void applyVfRule(ProgramMemory& memory, QList<Request>& requests, float driveVfCurve)
{
    float curve = driveVfCurve;
    // The last unrefused Sn-02 request wins; without one the drive's value is used.
    for (const Request& q : requests)
        if (q.refusal.isEmpty() && q.record && q.record->Group == 'S' && q.record->Number == 2)
            curve = q.value;
    // The page's own rule, on program memory holding the V/F curve the drive will have.
    const int cm = memory.selection.ControlMethod;
    // Program memory is changed here: every Sn-02 record gets the curve in the current control
    // method's slot.
    for (ParameterRecord* sn02 : memory.table.findByCode('S', 2))
        sn02->Values[std::size_t(cm)] = curve;
    // When the rule gives no answer (nullopt), the pattern counts as unlocked.
    if (GroupPageRules::vfPatternLocked(memory).value_or(false)) {
        for (Request& q : requests)
            if (q.refusal.isEmpty() && q.record && isVfPatternRow(*q.record))
                q.refusal = QStringLiteral(
                    "the V/F pattern can only be changed when Sn-02 is set to 15 (custom pattern)");
    }
}

QString valueText(const ParameterRecord& r, float value)
{
    // A list value shows as its option text. A number shows with the parameter's decimals,
    // followed by the unit when it has one.
    if (r.isList())
        return displayText(r, value);
    return r.Unit.isEmpty() ? numberText(value, r.Scale)
                            : numberText(value, r.Scale) + QLatin1Char(' ') + r.Unit;
}

} // namespace kx::ParameterSettings
