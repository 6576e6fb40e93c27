/*
 * Supplies the quick setup's fixed data and writes its choices into program memory. The chosen
 * application decides the torque mode, and writeChoiceValues() stores that mode and the run and
 * frequency sources in Sn parameters. fieldCodes(), onVfPanel() and pulseInputAvailable() answer
 * which codes and inputs apply, and snapshot() records every table value in table order.
 */
#include "editing/QuickSetup.h"

#include "model/ProgramMemory.h"

namespace kx {

namespace QuickSetup {

const QStringList& applications()
{
    static const QStringList list{"Binder/Gatherers",
                                  "Blower - Centrifugal",
                                  "Broachers",
                                  "Calenders",
                                  "Conveyor",
                                  "Cutt-off Machines",
                                  "Extruder - Plastic",
                                  "Extruder - Rubber",
                                  "Fans - Centrifugal",
                                  "Feeders",
                                  "Fiber Spinning",
                                  "Forming Machines",
                                  "Fresh Water Pumps",
                                  "Kiln Drives",
                                  "Magazine Press",
                                  "Mixer",
                                  "Oven Drive",
                                  "Paper Converting",
                                  "Planer",
                                  "Press - Punch",
                                  "Pump - Centrifugal",
                                  "Pump - Positive Displacement",
                                  "Slashers",
                                  "Slitters",
                                  "Stacker Reclaimers",
                                  "Stoker Drives"};
    return list;
}

bool isVariableTorque(const QString& application)
{
    static const QStringList variable{"Blower - Centrifugal", "Fans - Centrifugal", "Fresh Water Pumps",
                                      "Pump - Centrifugal"};
    // Exact, case-sensitive match against the four listed names.
    return variable.contains(application);
}

int appliedTorqueMode(const Choices& choices)
{
    switch (choices.kind) {
    case Application::Specific:
        return isVariableTorque(choices.application) ? 1 : 0;
    case Application::ConstantTorque:
        return 0;
    case Application::VariableTorque:
        return 1;
    case Application::Custom:
        break;
    }
    // -1 for a custom application means writeChoiceValues() writes no torque mode.
    return -1;
}

static void writeFirst(ProgramMemory& memory, char group, int number, int value)
{
    // Only the first record with the code is written; if no record has it, nothing changes.
    const std::vector<ParameterRecord*> records = memory.table.findByCode(group, number);
    if (!records.empty())
        memory.setValue(*records.front(), float(value));
}

void writeChoiceValues(ProgramMemory& memory, const Choices& choices)
{
    const int torque = appliedTorqueMode(choices);
    if (torque >= 0)
        writeFirst(memory, 'S', 61, torque);
    // Negative source choices are stored as 0.
    writeFirst(memory, 'S', 4, choices.runSource < 0 ? 0 : choices.runSource);
    writeFirst(memory, 'S', 5, choices.frequencySource < 0 ? 0 : choices.frequencySource);
}

const std::vector<QString>& fieldCodes()
{
    // Built once: "Sn-02", then the codes for Cn 1 to 8, eight fixed codes, then An 1 to 17, 34
    // codes in this order.
    static const std::vector<QString> codes = [] {
        std::vector<QString> c{QStringLiteral("Sn-02")};
        for (int n = 1; n <= 8; ++n)
            c.push_back(parameterCodeText('C', 'n', n));
        for (const char* code : {"Cn-18", "Cn-19", "Bn-01", "Bn-02", "Sn-25", "Sn-26", "Sn-27", "Sn-28"})
            c.push_back(QLatin1String(code));
        for (int n = 1; n <= 17; ++n)
            c.push_back(parameterCodeText('A', 'n', n));
        return c;
    }();
    return codes;
}

bool onVfPanel(const QString& code)
{
    if (code == QLatin1String("Sn-02"))
        return true;
    // Any code beginning "Cn-0" counts, so Cn-01 to Cn-08 qualify but Cn-18 and Cn-19 do not.
    return code.startsWith(QLatin1String("Cn-0"));
}

bool pulseInputAvailable(int firmwareIndex)
{
    // Example: firmware indexes 3 and 255 allow pulse input; 2 and 256 do not.
    return firmwareIndex >= 3 && firmwareIndex <= 255;
}

std::vector<float> snapshot(const ProgramMemory& memory)
{
    std::vector<float> values;
    // One value per table record, so index i of the result belongs to table.at(i).
    for (int i = 0; i < memory.table.count(); ++i)
        values.push_back(memory.value(memory.table.at(i)));
    return values;
}

} // namespace QuickSetup

} // namespace kx
