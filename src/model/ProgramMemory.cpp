/*
 * Keeps the drive selection, catalogue quantities, parameter table, trend signals and an optional
 * drive definition, and rebuilds them in a fixed order. Startup builds from a default selection.
 * ResetProgramMemory rebuilds in place and reapplies the definition only when it belongs to the
 * current firmware position. activateDefinition and changeSelection update the selection first and
 * then reset.
 */
#include "model/ProgramMemory.h"

#include "model/ParameterCatalogue.h"

namespace kx {

ProgramMemory::ProgramMemory()
{
    startupBuild();
}

void ProgramMemory::startupBuild()
{
    // The catalogue quantities are set before the table is built, because ranges and defaults
    // depend on them.
    selection = DriveSelection();
    ApplyDriveCatalogue();
    BuildParameterTable(true);
    ClearOptionCounts(table);
    FillOptionLists();
    trendSignals.build(true, quantities.RatedOutputCurrent);
    firmwareList.resetToBuiltIn();
    driveModels.resetToBuiltIn();
    // The model index is looked up only after the model list has been reset to the built-in
    // models.
    selection.DriveTypeIndex = driveModels.indexOfCode(selection.DriveTypeCode);
}

void ProgramMemory::ApplyDriveCatalogue()
{
    DriveCatalogue::ApplyDriveCatalogue(quantities, selection.DriveTypeCode, selection.Hz50);
    caption = QStringLiteral("KX300 Link Software");
}

void ProgramMemory::BuildParameterTable(bool first)
{
    table.beginBuild(first, selection.ControlMethod);
    addBuiltInParameters(table, quantities, selection.FirmwareIndex);
}

void ProgramMemory::FillOptionLists()
{
    kx::FillOptionLists(table, selection.FirmwareIndex, optionSource);
}

void ProgramMemory::RefillOptionLists()
{
    kx::RefillOptionLists(table, selection.FirmwareIndex, optionSource);
}

void ProgramMemory::ResetProgramMemory(bool refillOptions)
{
    if (fiftyHzSetting)
        selection.Hz50 = fiftyHzSetting();
    ApplyDriveCatalogue();
    BuildParameterTable(false);
    trendSignals.build(false, quantities.RatedOutputCurrent);
    // A definition is kept only if it was activated at the current firmware position.
    const bool keepDefinition = definition && definitionPosition == selection.FirmwareIndex;
    if (definition && !keepDefinition) {
        // Its option lists must go too, whatever the caller asked.
        definition.reset();
        definitionPosition = -1;
        refillOptions = true;
    }
    if (refillOptions)
        RefillOptionLists();
    reference = SerialReference();
    caseTitles.clear();
    // The definition is applied after the rebuild and after the reference and case titles are
    // cleared.
    if (keepDefinition)
        applyDriveDefinition(*this, *definition);
}

void ProgramMemory::activateDefinition(std::shared_ptr<const DriveDefinition> checked)
{
    definition = std::move(checked);
    // The position is recorded before the reset, so that ResetProgramMemory keeps this definition
    // and applies it.
    definitionPosition = selection.FirmwareIndex;
    ResetProgramMemory(true);
}

bool ProgramMemory::changeSelection(int firmwareIndex, int driveTypeCode)
{
    const int modelIndex = driveModels.indexOfCode(driveTypeCode);
    // A bad firmware position or an unknown drive type code leaves the selection unchanged.
    if (firmwareIndex < 0 || firmwareIndex >= firmwareList.count() || modelIndex < 0)
        return false;
    selection.FirmwareIndex = firmwareIndex;
    selection.FlashNumber = firmwareList.flashNumber(firmwareIndex);
    selection.DriveTypeCode = driveTypeCode;
    selection.DriveTypeIndex = modelIndex;
    ResetProgramMemory(true);
    return true;
}

} // namespace kx
