/*
 * Compares two program memories parameter by parameter for a difference listing. Each memory is
 * first reduced to a map from parameter code to its active record and the value of the selection's
 * control method. Rows then come from walking the first table, which reports codes that are
 * missing from the second or shown differently there, and then from walking the second table for
 * codes that are active only there. Settings are compared as their display text, so two values
 * that show alike count as equal.
 */
#include "model/ProgramMemoryDiff.h"

#include "model/ProgramMemory.h"
#include "model/ValueConventions.h"

#include <map>

namespace kx {

namespace {

// A record paired with the value of the current control method; the walks below also use the
// record pointer to tell which table entry holds the map slot.
struct Setting
{
    const ParameterRecord* record = nullptr;
    float value = 0;
};

// Active parameters by code; the code, not the list position, says which parameter it is.
std::map<QString, Setting> activeSettings(const ProgramMemory& memory)
{
    std::map<QString, Setting> settings;
    for (int i = 0; i < memory.table.count(); ++i) {
        const ParameterRecord& r = memory.table.at(i);
        // When two active records share a code, the later one in the table overwrites the earlier
        // one in the map.
        if (memory.isActive(r))
            settings[parameterCodeText(r.Group, 'n', r.Number)] = {&r, memory.value(r)};
    }
    return settings;
}

// Serves both for showing and for comparing: the number or option text, plus a space and the unit
// for non-list parameters that have a unit, e.g. "60.00 Hz".
QString settingText(const Setting& s)
{
    const QString text = displayText(*s.record, s.value);
    return s.record->isList() || s.record->Unit.isEmpty() ? text : text + QLatin1Char(' ') + s.record->Unit;
}

} // namespace

QList<ParameterDiff> diffProgramMemories(const ProgramMemory& first, const ProgramMemory& second)
{
    const std::map<QString, Setting> a = activeSettings(first);
    const std::map<QString, Setting> b = activeSettings(second);
    QList<ParameterDiff> rows;
    // Table order of the first memory, then what only the second has, in its order.
    for (int i = 0; i < first.table.count(); ++i) {
        const ParameterRecord& r = first.table.at(i);
        const QString code = parameterCodeText(r.Group, 'n', r.Number);
        const auto inA = a.find(code);
        // Skips inactive records and any earlier record whose code a later active record took
        // over, so each code gives at most one row.
        if (inA == a.end() || inA->second.record != &r)
            continue;
        const auto inB = b.find(code);
        if (inB == b.end())
            rows.append(
                {code, r.Title, settingText(inA->second), QString(), ParameterDiff::Presence::OnlyFirst});
        else if (settingText(inA->second) != settingText(inB->second))
            rows.append({code, r.Title, settingText(inA->second), settingText(inB->second),
                         ParameterDiff::Presence::Both});
    }
    // Codes present in both maps were handled in the first walk; only codes missing from the first
    // memory's active set remain here.
    for (int i = 0; i < second.table.count(); ++i) {
        const ParameterRecord& r = second.table.at(i);
        const QString code = parameterCodeText(r.Group, 'n', r.Number);
        const auto inB = b.find(code);
        if (inB != b.end() && inB->second.record == &r && a.find(code) == a.end())
            rows.append(
                {code, r.Title, QString(), settingText(inB->second), ParameterDiff::Presence::OnlySecond});
    }
    return rows;
}

} // namespace kx
