#pragma once

#include "model/ParameterRecord.h"

#include <array>
#include <vector>

namespace kx {

class ProgramMemory;
struct CatalogueQuantities;

// A value, minimum or maximum of a definition line: a number, or a keyword standing for a
// drive catalogue quantity times a factor ("INVRC15" is 1.5 x the rated output current).
struct DefinitionNumber
{
    enum Quantity {
        Plain,
        ClassBaseVoltage,
        ClassVoltageLimit,
        UndervoltageFloor,
        UndervoltageCeiling,
        RatedCurrent
    };
    Quantity quantity = Plain;
    float value = 0.0f; // the number itself, or the factor of the quantity

    float resolve(const CatalogueQuantities& quantities) const;
};

// One parameter or monitor definition of a definition file, with its option list.
struct DefinitionRecord
{
    QString code; // as written, "C1-09" or "Cn-09"
    char Group = 'A';
    int Number = 0;
    QString Title;
    QString Unit;
    int Register = 0;
    std::array<DefinitionNumber, kControlMethods> Values{};
    DefinitionNumber Min;
    DefinitionNumber Max;
    float Scale = 1.0f;
    ModeFlags ModeEnabled{};
    int EditType = kEditNumber;
    bool RunChangeable = false;
    QStringList OptionTexts; // option numbers already rewritten as two decimal digits
    std::vector<ModeFlags> OptionModes;
};

struct DefinitionDefaults
{
    char Group = 'A';
    int Number = 0;
    std::array<float, kControlMethods> Values{};
};

// The keypad's serial reference. Built-in firmware works in Hz; a definition file brings its own
// settings, "RPM" unless it names another unit.
struct SerialReference
{
    bool fromDefinition = false;
    // The file had a "[SERIAL ADDRESS]" item: the keypad then works in its unit and step.
    bool givenByFile = false;
    bool autoInitMode = false;
    int Register = 0;
    int SecondRegister = 1;
    int Maximum = 0;
    int Minimum = 0;
    int Step = 100;
    QString Unit = QStringLiteral("Hz");
};

// Everything a valid definition file says.
struct DriveDefinition
{
    int FlashNumber = 0;
    QString FlashName;
    QStringList Titles; // the two title lines, at most 20 characters each
    SerialReference reference;
    bool motor2Select = false;
    std::vector<DefinitionRecord> parameters;
    std::vector<DefinitionRecord> monitors;
    std::vector<DefinitionDefaults> defaults;

    int optionListCount() const;
};

// Firmware list positions given to every record a definition replaces: from the first
// definition-file entry on, so the entry that defines a parameter has it.
FirmwareSet definitionFirmwareSet();

// Replaces the defined parameter and monitor records, their option lists and defaults, and takes
// over titles and serial reference. Keywords resolve with the memory's current quantities.
// ProgramMemory::ResetProgramMemory calls it after every rebuild while the definition is active.
void applyDriveDefinition(ProgramMemory& memory, const DriveDefinition& definition);

} // namespace kx
