#pragma once

#include "model/DriveCatalogue.h"
#include "model/DriveDefinition.h"
#include "model/DriveModelList.h"
#include "model/FirmwareList.h"
#include "model/OptionLists.h"
#include "model/ParameterTable.h"
#include "model/TrendSignalList.h"

#include <functional>
#include <memory>

namespace kx {

// Which drive the parameter set is meant for.
struct DriveSelection
{
    int ControlMethod = VF; // slot of Values and ModeEnabled in use; nothing selects another
    int FirmwareIndex = 0;  // position in the firmware list
    int FlashNumber = 0;    // flash number of that entry, what project files store
    int DriveTypeCode = 1;  // 1..14: 200 V class, 21..34: 400 V class
    int DriveTypeIndex = 0; // index of DriveTypeCode in the drive model list
    bool Hz50 = false;      // "220V/440V (50Hz Motor)" instead of "230V/460V (60Hz Motor)"
};

// Program memory and everything it is built from: the drive selection, the catalogue
// quantities, the parameter table with its option lists, the trend signal list and the
// firmware and drive model lists. Constructing one runs the start-up build.
class ProgramMemory
{
public:
    ProgramMemory();

    DriveSelection selection;
    CatalogueQuantities quantities;
    ParameterTable table;
    TrendSignalList trendSignals;
    FirmwareList firmwareList;
    DriveModelList driveModels;
    // Caption the main window shows; applying the catalogue sets it.
    QString caption;
    // Where option lists come from; a definition file may install its own.
    OptionSource optionSource = builtInOptions;
    // The program setup's 50 Hz choice: every reset takes the selection from it, so a changed
    // choice counts from the next reset on. Without it the selection's Hz50 stays as set.
    std::function<bool()> fiftyHzSetting;
    // The definition file of the selected firmware entry beyond the built-in ones. Every reset
    // applies it again after the rebuild; selecting another entry drops it, so the built-in
    // tables come back exactly.
    std::shared_ptr<const DriveDefinition> definition;
    int definitionPosition = -1;
    // What the active definition file set; Hz and no titles for built-in firmware.
    SerialReference reference;
    QStringList caseTitles;

    void ApplyDriveCatalogue();
    void BuildParameterTable(bool first);
    void FillOptionLists();
    void RefillOptionLists();
    // Back to the defaults of the current selection. New and restore-defaults keep the
    // option lists as they are; every other caller refills them.
    void ResetProgramMemory(bool refillOptions = true);

    // Takes a firmware list position and a drive type code as the selection, then resets.
    // False (nothing changed) when either is not in its list.
    bool changeSelection(int firmwareIndex, int driveTypeCode);
    // Makes a checked definition the one of the selected firmware entry and applies it after a
    // reset.
    void activateDefinition(std::shared_ptr<const DriveDefinition> checked);

    bool isActive(const ParameterRecord& record) const
    {
        return record.isActive(selection.ControlMethod, selection.FirmwareIndex);
    }
    float value(const ParameterRecord& record) const
    {
        return record.Values[std::size_t(selection.ControlMethod)];
    }
    void setValue(ParameterRecord& record, float v)
    {
        record.Values[std::size_t(selection.ControlMethod)] = v;
    }

    void SnapshotValues() { table.SnapshotValues(selection.ControlMethod); }
    void RestoreValues() { table.RestoreValues(selection.ControlMethod); }
    void CommitStaging() { table.CommitStaging(selection.ControlMethod); }

private:
    void startupBuild();
};

} // namespace kx
