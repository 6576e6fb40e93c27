/*
 * Turns definition-file numbers into real values using the drive catalogue quantities, and writes
 * a parsed definition into program memory. applyDriveDefinition first replaces matching parameter
 * records, then matching monitor records among the trend signals, then overwrites the listed
 * defaults. Last, it takes over the serial reference and the titles. The defaults step runs after
 * the records are replaced, so its values win over the ones replaceRecord resolved.
 */
#include "model/DriveDefinition.h"

#include "model/ProgramMemory.h"

namespace kx {

// Example: RatedCurrent with value 1.5 and RatedOutputCurrent 32 gives 48.
float DefinitionNumber::resolve(const CatalogueQuantities& q) const
{
    switch (quantity) {
    case Plain:
        return value;
    case ClassBaseVoltage:
        return value * q.ClassBaseVoltage;
    case ClassVoltageLimit:
        return value * q.ClassVoltageLimit;
    case UndervoltageFloor:
        return value * q.UndervoltageFloor;
    case UndervoltageCeiling:
        return value * q.UndervoltageCeiling;
    case RatedCurrent:
        return value * q.RatedOutputCurrent;
    }
    // Reached only for a quantity value outside the enumerators; the number is then used as a
    // plain value.
    return value;
}

int DriveDefinition::optionListCount() const
{
    int n = 0;
    for (const DefinitionRecord& r : parameters)
        n += r.EditType == kEditList ? 1 : 0;
    return n;
}

FirmwareSet definitionFirmwareSet()
{
    FirmwareSet set;
    // Positions 0..4 stay clear, and every position from 5 to the end of the set is marked.
    for (int i = 5; i < int(set.size()); ++i)
        set.set(std::size_t(i));
    return set;
}

namespace {

void replaceRecord(ParameterRecord& r, const DefinitionRecord& d, const CatalogueQuantities& q,
                   int controlMethod)
{
    // Title and unit are cut to the record's limits, so longer definition texts lose their tail.
    r.Title = d.Title.left(kMaxTitle);
    r.Unit = d.Unit.left(kMaxUnit);
    r.Register = quint16(d.Register);
    for (int m = 0; m < kControlMethods; ++m)
        r.Values[std::size_t(m)] = d.Values[std::size_t(m)].resolve(q);
    // Default takes the value of the memory's current control method, and Staging is reset to it,
    // which discards any pending edit of the record.
    r.Default = r.Values[std::size_t(controlMethod)];
    r.Staging = r.Default;
    r.Min = d.Min.resolve(q);
    r.Max = d.Max.resolve(q);
    r.Scale = d.Scale;
    r.ModeEnabled = d.ModeEnabled;
    r.EditType = quint8(d.EditType);
    r.RunChangeable = d.RunChangeable;
    r.Firmware = definitionFirmwareSet();
    r.MonitorOnly = false;
    r.AccessLevel = 0;
    // A non-list record also drops any option texts the built-in record had.
    if (d.EditType == kEditList) {
        r.OptionTexts = d.OptionTexts;
        r.OptionModes = d.OptionModes;
    } else {
        r.OptionTexts.clear();
        r.OptionModes.clear();
    }
}

} // namespace

void applyDriveDefinition(ProgramMemory& memory, const DriveDefinition& definition)
{
    const int method = memory.selection.ControlMethod;
    for (const DefinitionRecord& d : definition.parameters) {
        // Every record with this group and number is replaced; a definition line without a match
        // changes nothing.
        for (ParameterRecord* r : memory.table.findByCode(d.Group, d.Number))
            replaceRecord(*r, d, memory.quantities, method);
    }
    for (const DefinitionRecord& d : definition.monitors) {
        for (int i = 0; i < memory.trendSignals.count(); ++i) {
            ParameterRecord& r = memory.trendSignals.at(i);
            // Monitors match only trend signals whose group suffix is '1', by number alone.
            if (r.GroupSuffix == '1' && r.Number == d.Number)
                replaceRecord(r, d, memory.quantities, method);
        }
    }
    for (const DefinitionDefaults& d : definition.defaults) {
        for (ParameterRecord* r : memory.table.findByCode(d.Group, d.Number)) {
            // Only values, default and staging change here; title, range and options stay as the
            // earlier steps left them.
            r->Values = d.Values;
            r->Default = d.Values[std::size_t(method)];
            r->Staging = r->Default;
        }
    }
    memory.reference = definition.reference;
    // The flag is set after the copy, whatever the definition's own reference held.
    memory.reference.fromDefinition = true;
    memory.caseTitles = definition.Titles;
}

} // namespace kx
