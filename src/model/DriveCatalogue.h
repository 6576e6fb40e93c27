#pragma once

#include <QString>

namespace kx {

// Quantities computed from the drive type and the 50/60 Hz setting; the parameter table reads
// them as ranges and defaults, monitor and trend recorder as full scales.
struct CatalogueQuantities
{
    // By voltage class.
    float VoltageCeiling = 0;      // V
    float InputVoltageFloor = 0;   // V
    float UndervoltageFloor = 0;   // V
    float UndervoltageCeiling = 0; // V
    float UndervoltageDefault = 0; // V
    float ClassBaseVoltage = 0;    // V, definition-file placeholder
    float ClassVoltageLimit = 0;   // V, definition-file placeholder
    // By the 50 Hz setting (voltages doubled in the 400 V class).
    float SupplyVoltage = 0;    // V
    float BaseFrequency = 0;    // Hz
    float MiddleFrequency = 0;  // Hz
    float MiddleVoltage = 0;    // V
    float MinimumFrequency = 0; // Hz
    float MinimumVoltage = 0;   // V
    float VfCurve = 0;          // Sn-02 option number
    // By capacity.
    float MotorRatedCurrent = 0;  // A
    float RatedOutputCurrent = 0; // A
    float LineResistance = 0;     // Ohm
    float CoreLoss = 0;           // W
    float CarrierFrequency = 0;   // Cn-34 option number
    float BaseblockTime = 0;      // s
    float MotorR1 = 0;            // Ohm
    float MotorR2 = 0;            // Ohm
    float LeakageInductance = 0;  // mH
    float MutualInductance = 0;   // mH
    float SlipGain = 0;
};

namespace DriveCatalogue {

// Codes 1..20 are the 200 V class; every other code, 0 included, is the 400 V class.
bool is200VClass(int driveTypeCode);
// Whether a transfer between two drive types crosses only the capacity, not the voltage
// class: both codes below 12 (the 220 V models) or both in 21..34 (the 440 V models).
bool sameVoltageClass(int driveTypeCode, int otherDriveTypeCode);

// Both codes in the drive model list's 220 V codes (below 12) or both in its 440 V codes (21..34):
// the drives differ at most in capacity. Decides which parameters a write to another drive skips.
bool sameVoltageClass(int driveTypeCodeA, int driveTypeCodeB);

// "2001" for code 1; "????" for a code outside the table.
QString modelCode(int driveTypeCode);
// "220V: 1 HP/ 0.75 kW" for code 1; "UNKNOWN" for a code outside the table.
QString modelText(int driveTypeCode);
// Code of a four-character model code, -1 when no code has it.
int codeOfModelCode(const QString& modelCode);
// Whether the code has capacity quantities (all listed codes but 12, 13 and 14).
bool hasCapacity(int driveTypeCode);

// Class, supply and capacity quantities in that order. A code without capacity quantities
// leaves those as they were.
void ApplyDriveCatalogue(CatalogueQuantities& quantities, int driveTypeCode, bool hz50);

} // namespace DriveCatalogue

} // namespace kx
