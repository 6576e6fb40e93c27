/*
 * Builds the built-in parameter table. addBuiltInParameters appends one RecordSpec per parameter
 * through row, which turns compact arguments and a bit mask of flags into record fields. Values
 * that depend on the drive come from the CatalogueQuantities q, and the firmware index fw picks
 * between alternative forms of some rows, so the same number of rows is added for any fw. Each row
 * also carries a FirmwareSet, either built by firmwareFrom or one of the two constants. List rows
 * have to agree with the built-in option lists, which FillOptionLists checks when it fills the
 * table.
 */
#include "model/ParameterCatalogue.h"

#include "model/DriveCatalogue.h"
#include "model/ParameterTable.h"

namespace kx {

namespace {

// Bits combined in the flags argument of row: kL makes a list parameter, and each of the other
// four sets one boolean of the record. Example: kL | kR | kP is 7, giving a list that is both
// RunChangeable and ProgramModeOnly.
enum Flag : unsigned { kL = 1, kR = 2, kP = 4, kV = 8, kK = 16 };

// Sets every position from first up to size() - 1 and leaves the lower ones clear, so
// firmwareFrom(3) leaves 0 to 2 clear. A first at or beyond size() gives a set with nothing set.
FirmwareSet firmwareFrom(int first)
{
    FirmwareSet set;
    for (int i = first; i < int(set.size()); ++i)
        set.set(std::size_t(i));
    return set;
}

// Every position of the set turned on; most rows use it.
const FirmwareSet kAllFirmware = FirmwareSet().set();
// Default-constructed set, used by the rows S 1, 36, 37, 38, 63 and 66.
const FirmwareSet kNoFirmware;

// Converts one table line into a RecordSpec. min, max and scale are stored as given, and title and
// unit are read as Latin-1. EditType is kEditList only when kL is present, else kEditNumber. Each
// of kR, kP, kV and kK turns on its own boolean, and an absent flag leaves that boolean false.
RecordSpec row(char group, int number, int reg, const char* title, const char* unit, float min, float max,
               float scale, float def, unsigned flags, const FirmwareSet& firmware)
{
    RecordSpec s;
    s.Group = group;
    s.Number = number;
    s.Register = reg;
    s.Title = QString::fromLatin1(title);
    s.Unit = QString::fromLatin1(unit);
    // The one def value goes to all four entries; row offers no way to give them different values.
    s.Defaults = {def, def, def, def};
    s.Min = min;
    s.Max = max;
    s.Scale = scale;
    s.EditType = (flags & kL) ? kEditList : kEditNumber;
    s.Firmware = firmware;
    // A nonzero masked value converts to true, whatever bit it is.
    s.RunChangeable = flags & kR;
    s.ProgramModeOnly = flags & kP;
    s.ClassSpecific = flags & kV;
    s.RatingSpecific = flags & kK;
    return s;
}

} // namespace

// Adds the rows in a fixed order: A 1-17, B 1-46, C 1-63, then S 1-70, 196 calls in all. Each call
// adds exactly one row whatever fw is, since every firmware-dependent line is a single add with a
// conditional. Registers follow a base per group: A from 1024, B from 1280 and C from 512, each at
// base + number - 1, and S at 256 + number, so S 5 is 261.
void addBuiltInParameters(ParameterTable& b, const CatalogueQuantities& q, int fw)
{
    // clang-format off
    b.add(row('A', 1, 1024, "Frequency Command 1", "Hz", 0, 400, 100, 0, kR, kAllFirmware));
    // All A rows share the range 0 to 400, scale 100, kR and kAllFirmware; only the number,
    // register, title and, for A 17, the default of 6 change.
    b.add(row('A', 2, 1025, "Frequency Command 2", "Hz", 0, 400, 100, 0, kR, kAllFirmware));
    b.add(row('A', 3, 1026, "Frequency Command 3", "Hz", 0, 400, 100, 0, kR, kAllFirmware));
    b.add(row('A', 4, 1027, "Frequency Command 4", "Hz", 0, 400, 100, 0, kR, kAllFirmware));
    b.add(row('A', 5, 1028, "Frequency Command 5", "Hz", 0, 400, 100, 0, kR, kAllFirmware));
    b.add(row('A', 6, 1029, "Frequency Command 6", "Hz", 0, 400, 100, 0, kR, kAllFirmware));
    b.add(row('A', 7, 1030, "Frequency Command 7", "Hz", 0, 400, 100, 0, kR, kAllFirmware));
    b.add(row('A', 8, 1031, "Frequency Command 8", "Hz", 0, 400, 100, 0, kR, kAllFirmware));
    b.add(row('A', 9, 1032, "Frequency Command 9", "Hz", 0, 400, 100, 0, kR, kAllFirmware));
    b.add(row('A', 10, 1033, "Frequency Command 10", "Hz", 0, 400, 100, 0, kR, kAllFirmware));
    b.add(row('A', 11, 1034, "Frequency Command 11", "Hz", 0, 400, 100, 0, kR, kAllFirmware));
    b.add(row('A', 12, 1035, "Frequency Command 12", "Hz", 0, 400, 100, 0, kR, kAllFirmware));
    b.add(row('A', 13, 1036, "Frequency Command 13", "Hz", 0, 400, 100, 0, kR, kAllFirmware));
    b.add(row('A', 14, 1037, "Frequency Command 14", "Hz", 0, 400, 100, 0, kR, kAllFirmware));
    b.add(row('A', 15, 1038, "Frequency Command 15", "Hz", 0, 400, 100, 0, kR, kAllFirmware));
    b.add(row('A', 16, 1039, "Frequency Command 16", "Hz", 0, 400, 100, 0, kR, kAllFirmware));
    b.add(row('A', 17, 1040, "Jog Frequency Command", "Hz", 0, 400, 100, 6, kR, kAllFirmware));
    b.add(row('B', 1, 1280, "Acceleration Time 1", "sec.", 0, 6000, 10, 10, kR, kAllFirmware));
    b.add(row('B', 2, 1281, "Deceleration Time 1", "sec.", 0, 6000, 10, 10, kR, kAllFirmware));
    b.add(row('B', 3, 1282, "Acceleration Time 2", "sec.", 0, 6000, 10, 10, kR, kAllFirmware));
    b.add(row('B', 4, 1283, "Deceleration Time 2", "sec.", 0, 6000, 10, 10, kR, kAllFirmware));
    // Gains and biases pair up: the gains run 0 to 1000 with default 100, the biases -100 to 100
    // with default 0, all with scale 10.
    b.add(row('B', 5, 1284, "Voltage Analog Input Gain (VIN)", "%", 0, 1000, 10, 100, kR, kAllFirmware));
    b.add(row('B', 6, 1285, "Voltage Analog Input Bias (VIN)", "%", -100, 100, 10, 0, kR, kAllFirmware));
    b.add(row('B', 7, 1286, "Current Analog Input Gain (AIN)", "%", 0, 1000, 10, 100, kR, kAllFirmware));
    b.add(row('B', 8, 1287, "Current Analog Input Bias (AIN)", "%", -100, 100, 10, 0, kR, kAllFirmware));
    b.add(row('B', 9, 1288, "Multi Function Analog Input Gain (AUX)", "%", 0, 1000, 10, 100, kR, kAllFirmware));
    b.add(row('B', 10, 1289, "Multi Function Analog Input Bias (AUX)", "%", -100, 100, 10, 0, kR, kAllFirmware));
    b.add(row('B', 11, 1290, "Auto Torque Boost Gain", "", 0, 2, 10, 0.5f, kR, kAllFirmware));
    // B 12, 13 and 40 are the only B list rows; their registers 1291, 1292 and 1319 share one
    // built-in list.
    b.add(row('B', 12, 1291, "Monitor 1", "", 1, 22, 1, 1, kL | kR, kAllFirmware));
    b.add(row('B', 13, 1292, "Monitor 2", "", 1, 22, 1, 2, kL | kR, kAllFirmware));
    b.add(row('B', 14, 1293, "Multi-Function Analog Output AO1 Gain", "", 0, 2.55f, 100, 1, kR, kAllFirmware));
    b.add(row('B', 15, 1294, "Multi-Function Analog Output AO2 Gain", "", 0, 2.55f, 100, 1, kR, kAllFirmware));
    b.add(row('B', 16, 1295, "PID Command Gain", "", 0, 10, 100, 1, kR, kAllFirmware));
    b.add(row('B', 17, 1296, "PID Proportional Gain", "", 0, 10, 100, 1, kR, kAllFirmware));
    b.add(row('B', 18, 1297, "PID Integral Time", "sec.", 0, 100, 100, 10, kR, kAllFirmware));
    b.add(row('B', 19, 1298, "PID Differential Time", "sec.", 0, 1, 100, 0, kR, kAllFirmware));
    // Below firmware index 3 the bias runs 0 to 109 with kAllFirmware; from 3 the range becomes
    // -109 to 109 and the firmware set starts at 3.
    b.add(fw < 3 ? row('B', 20, 1299, "PID Bias", "%", 0, 109, 1, 0, kR, kAllFirmware)
                  : row('B', 20, 1299, "PID Bias", "%", -109, 109, 1, 0, kR, firmwareFrom(3)));
    // B 21 to 36 differ only in number, register and title.
    b.add(row('B', 21, 1300, "Time 1 Auto Run Mode", "sec.", 0, 6000, 10, 0, kR, kAllFirmware));
    b.add(row('B', 22, 1301, "Time 2 Auto Run Mode", "sec.", 0, 6000, 10, 0, kR, kAllFirmware));
    b.add(row('B', 23, 1302, "Time 3 Auto Run Mode", "sec.", 0, 6000, 10, 0, kR, kAllFirmware));
    b.add(row('B', 24, 1303, "Time 4 Auto Run Mode", "sec.", 0, 6000, 10, 0, kR, kAllFirmware));
    b.add(row('B', 25, 1304, "Time 5 Auto Run Mode", "sec.", 0, 6000, 10, 0, kR, kAllFirmware));
    b.add(row('B', 26, 1305, "Time 6 Auto Run Mode", "sec.", 0, 6000, 10, 0, kR, kAllFirmware));
    b.add(row('B', 27, 1306, "Time 7 Auto Run Mode", "sec.", 0, 6000, 10, 0, kR, kAllFirmware));
    b.add(row('B', 28, 1307, "Time 8 Auto Run Mode", "sec.", 0, 6000, 10, 0, kR, kAllFirmware));
    b.add(row('B', 29, 1308, "Time 9 Auto Run Mode", "sec.", 0, 6000, 10, 0, kR, kAllFirmware));
    b.add(row('B', 30, 1309, "Time 10 Auto Run Mode", "sec.", 0, 6000, 10, 0, kR, kAllFirmware));
    b.add(row('B', 31, 1310, "Time 11 Auto Run Mode", "sec.", 0, 6000, 10, 0, kR, kAllFirmware));
    b.add(row('B', 32, 1311, "Time 12 Auto Run Mode", "sec.", 0, 6000, 10, 0, kR, kAllFirmware));
    b.add(row('B', 33, 1312, "Time 13 Auto Run Mode", "sec.", 0, 6000, 10, 0, kR, kAllFirmware));
    b.add(row('B', 34, 1313, "Time 14 Auto Run Mode", "sec.", 0, 6000, 10, 0, kR, kAllFirmware));
    b.add(row('B', 35, 1314, "Time 15 Auto Run Mode", "sec.", 0, 6000, 10, 0, kR, kAllFirmware));
    b.add(row('B', 36, 1315, "Time 16 Auto Run Mode", "sec.", 0, 6000, 10, 0, kR, kAllFirmware));
    b.add(row('B', 37, 1316, "On Delay Setting", "sec.", 0, 6000, 10, 0, kR, kAllFirmware));
    b.add(row('B', 38, 1317, "Off Delay Setting", "sec.", 0, 6000, 10, 0, kR, kAllFirmware));
    b.add(row('B', 39, 1318, "Energy Savings Gain", "%", 50, 150, 1, 100, kR, kAllFirmware));
    // Monitor 3 starts at 0 and defaults to 0, while Monitors 1 and 2 start at 1.
    b.add(row('B', 40, 1319, "Monitor 3", "", 0, 22, 1, 0, kL | kR, kAllFirmware));
    // B 41 to 46 are added for every fw but carry firmwareFrom(3).
    b.add(row('B', 41, 1320, "Pulse Input Scale", "Hz", 1000, 32000, 1, 1440, kR, firmwareFrom(3)));
    b.add(row('B', 42, 1321, "Pulse Input Gain", "%", 0, 1000, 10, 100, kR, firmwareFrom(3)));
    b.add(row('B', 43, 1322, "Pulse Input Bias", "%", -100, 100, 10, 0, kR, firmwareFrom(3)));
    b.add(row('B', 44, 1323, "Pulse Input Filter Time Constant", "sec.", 0, 1, 100, 0.1f, kR, firmwareFrom(3)));
    b.add(row('B', 45, 1324, "PID Feedback Display at 0%", "", 0, 9999, 1, 0, kR, firmwareFrom(3)));
    b.add(row('B', 46, 1325, "PID Feedback Display at 100%", "", 0, 9999, 1, 1000, kR, firmwareFrom(3)));
    // C 1, 3, 6, 8, 9 and 39 take their bounds or default from q and carry kP, kV and kK together,
    // while C 4 carries kK without kV.
    b.add(row('C', 1, 512, "Input Voltage", "V", q.InputVoltageFloor, q.VoltageCeiling, 10, q.SupplyVoltage, kP | kV | kK, kAllFirmware));
    // C 2, 5 and 7 take their default from q but carry only kP.
    b.add(row('C', 2, 513, "Maximum Output Frequency (V/F)", "Hz", 50, 400, 10, q.BaseFrequency, kP, kAllFirmware));
    b.add(row('C', 3, 514, "Maximum Output Voltage (V/F)", "V", 0.1f, q.VoltageCeiling, 10, q.SupplyVoltage, kP | kV | kK, kAllFirmware));
    b.add(row('C', 4, 515, "Maximum Voltage Frequency (V/F)", "Hz", 0.1f, 400, 10, q.BaseFrequency, kP | kK, kAllFirmware));
    b.add(row('C', 5, 516, "Middle Output Frequency (V/F)", "Hz", 0.1f, 400, 10, q.MiddleFrequency, kP, kAllFirmware));
    b.add(row('C', 6, 517, "Voltage at Middle Output Frequency (V/F)", "V", 0.1f, q.VoltageCeiling, 10, q.MiddleVoltage, kP | kV | kK, kAllFirmware));
    b.add(row('C', 7, 518, "Minimum Output Frequency (V/F)", "Hz", 0.1f, 400, 10, q.MinimumFrequency, kP, kAllFirmware));
    b.add(row('C', 8, 519, "Voltage at Minimum Output Frequency (V/F)", "V", 0.1f, q.VoltageCeiling, 10, q.MinimumVoltage, kP | kV | kK, kAllFirmware));
    // The upper bound is twice the default, so a q.MotorRatedCurrent of 4.8 gives the range 0 to
    // 9.6.
    b.add(row('C', 9, 520, "Motor Rated Current", "A", 0, 2 * q.MotorRatedCurrent, 10, q.MotorRatedCurrent, kP | kV | kK, kAllFirmware));
    b.add(row('C', 10, 521, "No Load Current of Motor ", "%", 0, 99, 1, 30, kP, kAllFirmware));
    b.add(row('C', 11, 522, "Rated Slip of Motor", "%", 0, 9.9f, 10, 0, kP, kAllFirmware));
    // C 12, 13, 37 and 57 to 61 take their default from q and carry kP and kV without kK.
    b.add(row('C', 12, 523, "Line-to-Line Resistance of Motor", "Ohm", 0, 65.535f, 1000, q.LineResistance, kP | kV, kAllFirmware));
    b.add(row('C', 13, 524, "Torque Compensation of Core Loss", "W", 0, 65535, 1, q.CoreLoss, kP | kV, kAllFirmware));
    b.add(row('C', 14, 525, "DC Injection Brake Start Frequency", "Hz", 0.1f, 10, 10, 1.5f, kP, kAllFirmware));
    b.add(row('C', 15, 526, "DC Injection Brake Level", "%", 0, 100, 1, 50, kP, kAllFirmware));
    b.add(row('C', 16, 527, "DC Injection Braking Time at Stop", "sec.", 0, 25.5f, 10, 0.5f, kP, kAllFirmware));
    b.add(row('C', 17, 528, "DC Injection Braking Time at Start", "sec.", 0, 25.5f, 10, 0, kP, kAllFirmware));
    b.add(row('C', 18, 529, "Frequency Cmd Upper Bound", "%", 0, 109, 1, 100, kP, kAllFirmware));
    b.add(row('C', 19, 530, "Frequency Cmd Lower Bound", "%", 0, 109, 1, 0, kP, kAllFirmware));
    b.add(row('C', 20, 531, "Frequency Jump Point 1", "Hz", 0, 400, 10, 0, kP, kAllFirmware));
    b.add(row('C', 21, 532, "Frequency Jump Point 2", "Hz", 0, 400, 10, 0, kP, kAllFirmware));
    b.add(row('C', 22, 533, "Frequency Jump Point 3", "Hz", 0, 400, 10, 0, kP, kAllFirmware));
    b.add(row('C', 23, 534, "Jump Frequency Width", "Hz", 0, 25.5f, 10, 1, kP, kAllFirmware));
    b.add(row('C', 24, 535, "Number of Auto Restart Attempt", "", 0, 10, 1, 0, kP, kAllFirmware));
    b.add(row('C', 25, 536, "Stall Prevention During Acceleration", "%", 30, 200, 1, 170, kP, kAllFirmware));
    b.add(row('C', 26, 537, "Stall Prevention During Running", "%", 30, 200, 1, 160, kP, kAllFirmware));
    // C 27 and 28 are added for every fw with firmwareFrom(3), and C 62 and 63 with
    // firmwareFrom(4).
    b.add(row('C', 27, 538, "Communication Fault Detection Time", "sec.", 0.1f, 25.5f, 10, 1, kP, firmwareFrom(3)));
    b.add(row('C', 28, 539, "LCD Digital Operator Display Units", "", 0, 39999, 1, 0, kP, firmwareFrom(3)));
    // C 29 to 31 are the only C rows with kR as well as kP.
    b.add(row('C', 29, 540, "Frequency Agree Detection Level during Acc.", "Hz", 0, 400, 10, 0, kR | kP, kAllFirmware));
    b.add(row('C', 30, 541, "Frequency Agree Detection Level during Dec.", "Hz", 0, 400, 10, 0, kR | kP, kAllFirmware));
    b.add(row('C', 31, 542, "Frequency Agree Detection Width", "Hz", 0.1f, 25.5f, 10, 2, kR | kP, kAllFirmware));
    // C 32 and 33 keep range, default and firmware set at every fw; from index 4 only the titles
    // change.
    b.add(fw < 4 ? row('C', 32, 543, "Over Torque Detection Level", "%", 30, 200, 1, 160, kP, kAllFirmware)
                  : row('C', 32, 543, "Torque Detection Level 1", "%", 30, 200, 1, 160, kP, kAllFirmware));
    b.add(fw < 4 ? row('C', 33, 544, "Over Torque Detection Time", "sec.", 0, 25.5f, 10, 0.1f, kP, kAllFirmware)
                  : row('C', 33, 544, "Torque Detection Time 1", "sec.", 0, 25.5f, 10, 0.1f, kP, kAllFirmware));
    // C 34 is the only C list row; its register 545 has a built-in list of six options, matching
    // the range 1 to 6.
    b.add(row('C', 34, 545, "Carrier Frequency Setting", "", 1, 6, 1, q.CarrierFrequency, kL | kP | kV, kAllFirmware));
    b.add(row('C', 35, 546, "Speed Search Detection Level", "%", 0, 200, 1, 150, kP, kAllFirmware));
    b.add(row('C', 36, 547, "Speed Search Time", "sec.", 0.1f, 25.5f, 10, 2, kP, kAllFirmware));
    b.add(row('C', 37, 548, "Min. Baseblock Time", "sec.", 0.5f, 2, 10, q.BaseblockTime, kP | kV, kAllFirmware));
    b.add(row('C', 38, 549, "V/F Curve in Speed Search", "%", 10, 100, 1, 100, kP, kAllFirmware));
    // Bounds and default of C 39 all come from q, with scale 1 instead of the 10 used by the other
    // voltage rows.
    b.add(row('C', 39, 550, "Low Voltage Alarm Detection Level", "V", q.UndervoltageFloor, q.UndervoltageCeiling, 1, q.UndervoltageDefault, kP | kV | kK, kAllFirmware));
    b.add(row('C', 40, 551, "Slip Compensation Primary Delat Time", "sec.", 0, 25.5f, 10, 2, kP, kAllFirmware));
    b.add(row('C', 41, 552, "S-Curve Characteristic Time at Accel. Start", "sec.", 0, 1, 10, 0, kP, kAllFirmware));
    b.add(row('C', 42, 553, "S-Curve Characteristic Time at Accel. End", "sec.", 0, 1, 10, 0, kP, kAllFirmware));
    b.add(row('C', 43, 554, "S-Curve Characteristic Time at Decel. Start", "sec.", 0, 1, 10, 0, kP, kAllFirmware));
    b.add(row('C', 44, 555, "S-Curve Characteristic Time at Decel. End", "sec.", 0, 1, 10, 0, kP, kAllFirmware));
    b.add(row('C', 45, 556, "PG Parameter", "PPR", 0, 3000, 10, 0, kP, kAllFirmware));
    b.add(row('C', 46, 557, "Pole no. of Motor", "Pole(s)", 2, 32, 1, 4, kP, kAllFirmware));
    b.add(row('C', 47, 558, "ASR Proportional Gain 1", "", 0, 2.55f, 100, 0, kP, kAllFirmware));
    b.add(row('C', 48, 559, "ASR Integral Gain 1", "sec.", 0.1f, 10, 10, 1, kP, kAllFirmware));
    b.add(row('C', 49, 560, "ASR Proportional Gain 2", "", 0, 2.55f, 100, 0.02f, kP, kAllFirmware));
    b.add(row('C', 50, 561, "ASR Integral Gain 2", "sec.", 0.1f, 10, 10, 1, kP, kAllFirmware));
    b.add(row('C', 51, 562, "ASR Upper Bound", "%", 0.1f, 10, 10, 5, kP, kAllFirmware));
    b.add(row('C', 52, 563, "ASR Lower Bound", "%", 0.1f, 10, 10, 0.1f, kP, kAllFirmware));
    b.add(row('C', 53, 564, "Excessive Speed Deviation Det. Level", "%", 1, 50, 1, 10, kP, kAllFirmware));
    b.add(row('C', 54, 565, "Over Speed Detection Level", "%", 1, 120, 1, 110, kP, kAllFirmware));
    b.add(row('C', 55, 566, "PID Integral Upper Bound", "%", 0, 109, 1, 100, kP, kAllFirmware));
    b.add(row('C', 56, 567, "PID Primary Delay Time Constant", "sec.", 0, 2.5f, 10, 0, kP, kAllFirmware));
    b.add(row('C', 57, 568, "Motor Line-to-Line Resistance R1", "Ohm", 0, 60, 1000, q.MotorR1, kP | kV, kAllFirmware));
    b.add(row('C', 58, 569, "Motor Rotor Equivalent Resistance R2", "Ohm", 0, 60, 1000, q.MotorR2, kP | kV, kAllFirmware));
    b.add(row('C', 59, 570, "Motor Leakage Inductance Ls", "mH", 0, 200, 100, q.LeakageInductance, kP | kV, kAllFirmware));
    b.add(row('C', 60, 571, "Motor Mutual Inductance Lm", "mH", 0.1f, 65535.5f, 10, q.MutualInductance, kP | kV, kAllFirmware));
    b.add(row('C', 61, 572, "Motor Slip Compensation Gain", "", 0, 2.55f, 100, q.SlipGain, kP | kV, kAllFirmware));
    b.add(row('C', 62, 573, "Torque Detection Level 2", "%", 30, 200, 1, 30, kP, firmwareFrom(4)));
    b.add(row('C', 63, 574, "Torque Detection Time 2", "sec.", 0, 25.5f, 10, 0.1f, kP, firmwareFrom(4)));
    // S 1 is the only S row with kR, and it carries kNoFirmware.
    b.add(row('S', 1, 257, "Inverter Capacity", "", 0, 38, 1, 1, kL | kR | kP, kNoFirmware));
    // Every S row except S 36 is a list with kP; S 2 is the only S row whose default is taken from
    // q.
    b.add(row('S', 2, 258, "V/F Curve Selection", "", 0, 15, 1, q.VfCurve, kL | kP, kAllFirmware));
    b.add(row('S', 3, 259, "Operator Display", "", 0, 15, 1, 0, kL | kP, kAllFirmware));
    b.add(row('S', 4, 260, "Run Source Selection", "", 0, 2, 1, 0, kL | kP, kAllFirmware));
    // From firmware index 3 the range grows to 0 to 3, matching the fourth option of register 261
    // marked From3, and the firmware set starts at 3.
    b.add(fw < 3 ? row('S', 5, 261, "Frequency Source Selection", "", 0, 2, 1, 0, kL | kP, kAllFirmware)
                  : row('S', 5, 261, "Frequency Source Selection", "", 0, 3, 1, 0, kL | kP, firmwareFrom(3)));
    b.add(row('S', 6, 262, "Stop Method Selection", "", 0, 3, 1, 0, kL | kP, kAllFirmware));
    b.add(row('S', 7, 263, "Priority of Stopping", "", 0, 1, 1, 0, kL | kP, kAllFirmware));
    b.add(row('S', 8, 264, "Prohibition of REV Run", "", 0, 1, 1, 0, kL | kP, kAllFirmware));
    b.add(row('S', 9, 265, "Output Frequency Up/Down Function", "", 0, 1, 1, 0, kL | kP, kAllFirmware));
    b.add(row('S', 10, 266, "Frequency Command Characteristics Selection", "", 0, 1, 1, 0, kL | kP, kAllFirmware));
    b.add(row('S', 11, 267, "Scanning Times at Input Terminal", "", 0, 1, 1, 0, kL | kP, kAllFirmware));
    // The range follows the option count of register 268: 5 options below index 4 give 0 to 4, and
    // 9 options from 4 give 0 to 8.
    b.add(fw < 4 ? row('S', 12, 268, "Over Torque Detection 1 Selection", "", 0, 4, 1, 0, kL | kP, kAllFirmware)
                  : row('S', 12, 268, "Over Torque Detection 1 Selection", "", 0, 8, 1, 0, kL | kP, kAllFirmware));
    b.add(row('S', 13, 269, "Output Voltage Limit Selection", "", 0, 1, 1, 0, kL | kP, kAllFirmware));
    b.add(row('S', 14, 270, "Stall Prevention during Accelleration Selection", "", 0, 1, 1, 1, kL | kP, kAllFirmware));
    b.add(row('S', 15, 271, "Stall Prevention during Decelleration Selection", "", 0, 1, 1, 1, kL | kP, kAllFirmware));
    b.add(row('S', 16, 272, "Stall Prevention during Running Selection", "", 0, 2, 1, 1, kL | kP, kAllFirmware));
    b.add(row('S', 17, 273, "Fault Retry Selecting", "", 0, 1, 1, 0, kL | kP, kAllFirmware));
    b.add(row('S', 18, 274, "Operation Selection at Powerloss", "", 0, 1, 1, 0, kL | kP, kAllFirmware));
    b.add(row('S', 19, 275, "Zero Speed Braking Operation Selection", "", 0, 1, 1, 0, kL | kP, kAllFirmware));
    b.add(row('S', 20, 276, "External Fault Contact 3 Selection", "", 0, 1, 1, 0, kL | kP, kAllFirmware));
    b.add(row('S', 21, 277, "External Fault Contact 3 Detection Selection", "", 0, 1, 1, 0, kL | kP, kAllFirmware));
    // S 22, 39, 41, 42 and 43 have separate built-in lists with the same four stop texts.
    b.add(row('S', 22, 278, "External Fault Operation Selection", "", 0, 3, 1, 1, kL | kP, kAllFirmware));
    b.add(row('S', 23, 279, "Motor Overload Protection Selection", "", 0, 4, 1, 1, kL | kP, kAllFirmware));
    b.add(row('S', 24, 280, "Frequency Command Characteristics Selection", "", 0, 3, 1, 0, kL | kP, kAllFirmware));
    // S 25 to 28 share the one list of registers 281 to 284 but have different upper bounds, 25,
    // 26, 27 and 29, and different defaults.
    b.add(row('S', 25, 281, "Multi-Function Input Terminal 5 Selection", "", 0, 25, 1, 2, kL | kP, kAllFirmware));
    b.add(row('S', 26, 282, "Multi-Function Input Terminal 6 Selection", "", 0, 26, 1, 3, kL | kP, kAllFirmware));
    b.add(row('S', 27, 283, "Multi-Function Input Terminal 7 Selection", "", 0, 27, 1, 6, kL | kP, kAllFirmware));
    b.add(row('S', 28, 284, "Multi-Function Input Terminal 8 Selection", "", 0, 29, 1, 7, kL | kP, kAllFirmware));
    // Register 285 has 13 options below index 4 and 17 from 4, hence the ranges 0 to 12 and 0 to
    // 16.
    b.add(fw < 4 ? row('S', 29, 285, "Multi-Function Analog Input (Aux) Selection", "", 0, 12, 1, 0, kL | kP, kAllFirmware)
                  : row('S', 29, 285, "Multi-Function Analog Input (Aux) Selection", "", 0, 16, 1, 0, kL | kP, kAllFirmware));
    // For S 30 to 32 the range follows the shared list of registers 286 to 288: 23 texts below
    // index 4 give 0 to 22, and 26 texts from 4 give 0 to 25.
    b.add(fw < 4 ? row('S', 30, 286, "Multi-Function Output Terminal RA-RB-RC Selection", "", 0, 22, 1, 13, kL | kP, kAllFirmware)
                  : row('S', 30, 286, "Multi-Function Output Terminal RA-RB-RC Selection", "", 0, 25, 1, 13, kL | kP, kAllFirmware));
    b.add(fw < 4 ? row('S', 31, 287, "Multi-Function Output Terminal DO1 Selection", "", 0, 22, 1, 0, kL | kP, kAllFirmware)
                  : row('S', 31, 287, "Multi-Function Output Terminal DO1 Selection", "", 0, 25, 1, 0, kL | kP, kAllFirmware));
    b.add(fw < 4 ? row('S', 32, 288, "Multi-Function Output Terminal R2A/DO2 Selection", "", 0, 22, 1, 1, kL | kP, kAllFirmware)
                  : row('S', 32, 288, "Multi-Function Output Terminal R2A/DO2 Selection", "", 0, 25, 1, 1, kL | kP, kAllFirmware));
    b.add(row('S', 33, 289, "Multi-Function Analog Output AO1 Selection", "", 0, 11, 1, 0, kL | kP, kAllFirmware));
    b.add(row('S', 34, 290, "Multi-Function Analog Output AO2 Selection", "", 0, 11, 1, 1, kL | kP, kAllFirmware));
    b.add(row('S', 35, 291, "Pulse Output Muliplier Selection", "", 0, 4, 1, 1, kL | kP, kAllFirmware));
    // S 36 is the only S row without kL, and register 292 has no built-in list, as the list check
    // requires.
    b.add(row('S', 36, 292, "Inverter Address", "", 1, 31, 1, 1, kP, kNoFirmware));
    // S 37, 38, 63 and 66 are lists that also carry kNoFirmware.
    b.add(row('S', 37, 293, "RS-485 Comm. Baud Rate Setting", "", 0, 3, 1, 0, kL | kP, kNoFirmware));
    b.add(row('S', 38, 294, "RS485 Comm. Transmission Parity Setting", "", 0, 2, 1, 0, kL | kP, kNoFirmware));
    b.add(row('S', 39, 295, "RS-485 Comm. Fault Stop Selection", "", 0, 3, 1, 0, kL | kP, kAllFirmware));
    b.add(row('S', 40, 296, "PG-Speed Control Function", "", 0, 2, 1, 0, kL | kP, kAllFirmware));
    b.add(row('S', 41, 297, "Operation Selection at PG Open Circuit", "", 0, 3, 1, 0, kL | kP, kAllFirmware));
    b.add(row('S', 42, 298, "Operation Selection at PG Large Speed Deviation", "", 0, 3, 1, 0, kL | kP, kAllFirmware));
    b.add(row('S', 43, 299, "Operation Selection at PG Over Speed Detection", "", 0, 3, 1, 0, kL | kP, kAllFirmware));
    b.add(row('S', 44, 300, "Operation Mode Auto-Run", "", 0, 6, 1, 0, kL | kP, kAllFirmware));
    b.add(row('S', 45, 301, "Auto-Run Opr. Selection 1", "", 0, 2, 1, 0, kL | kP, kAllFirmware));
    b.add(row('S', 46, 302, "Auto-Run Opr. Selection 2", "", 0, 2, 1, 0, kL | kP, kAllFirmware));
    b.add(row('S', 47, 303, "Auto-Run Opr. Selection 3", "", 0, 2, 1, 0, kL | kP, kAllFirmware));
    b.add(row('S', 48, 304, "Auto-Run Opr. Selection 4", "", 0, 2, 1, 0, kL | kP, kAllFirmware));
    b.add(row('S', 49, 305, "Auto-Run Opr. Selection 5", "", 0, 2, 1, 0, kL | kP, kAllFirmware));
    b.add(row('S', 50, 306, "Auto-Run Opr. Selection 6", "", 0, 2, 1, 0, kL | kP, kAllFirmware));
    b.add(row('S', 51, 307, "Auto-Run Opr. Selection 7", "", 0, 2, 1, 0, kL | kP, kAllFirmware));
    b.add(row('S', 52, 308, "Auto-Run Opr. Selection 8", "", 0, 2, 1, 0, kL | kP, kAllFirmware));
    b.add(row('S', 53, 309, "Auto-Run Opr. Selection 9", "", 0, 2, 1, 0, kL | kP, kAllFirmware));
    b.add(row('S', 54, 310, "Auto-Run Opr. Selection 10", "", 0, 2, 1, 0, kL | kP, kAllFirmware));
    b.add(row('S', 55, 311, "Auto-Run Opr. Selection 11", "", 0, 2, 1, 0, kL | kP, kAllFirmware));
    b.add(row('S', 56, 312, "Auto-Run Opr. Selection 12", "", 0, 2, 1, 0, kL | kP, kAllFirmware));
    b.add(row('S', 57, 313, "Auto-Run Opr. Selection 13", "", 0, 2, 1, 0, kL | kP, kAllFirmware));
    b.add(row('S', 58, 314, "Auto-Run Opr. Selection 14", "", 0, 2, 1, 0, kL | kP, kAllFirmware));
    b.add(row('S', 59, 315, "Auto-Run Opr. Selection 15", "", 0, 2, 1, 0, kL | kP, kAllFirmware));
    b.add(row('S', 60, 316, "Auto-Run Opr. Selection 16", "", 0, 2, 1, 0, kL | kP, kAllFirmware));
    b.add(row('S', 61, 317, "Applied Torque Mode", "", 0, 1, 1, 0, kL | kP, kAllFirmware));
    b.add(row('S', 62, 318, "Language Selection", "", 0, 1, 1, 0, kL | kP, kAllFirmware));
    b.add(row('S', 63, 319, "Parameter Copy", "", 0, 4, 1, 0, kL | kP, kNoFirmware));
    // Register 320 has 2 options below index 3 and 9 from 3, matching the ranges 0 to 1 and 0 to
    // 8; the firmware set stays kAllFirmware in both forms.
    b.add(fw < 3 ? row('S', 64, 320, "PID Function", "", 0, 1, 1, 0, kL | kP, kAllFirmware)
                  : row('S', 64, 320, "PID Function", "", 0, 8, 1, 0, kL | kP, kAllFirmware));
    b.add(row('S', 65, 321, "Brake Resistor Protection", "", 0, 1, 1, 0, kL | kP, kAllFirmware));
    b.add(row('S', 66, 322, "Motor Parameters Auto-Tuning Selection", "", 0, 1, 1, 0, kL | kP, kNoFirmware));
    b.add(row('S', 67, 323, "Control Mode Selection", "", 0, 1, 1, 0, kL | kP, kAllFirmware));
    // Register 324 yields 2 options below index 4 and 16 from 4; the firmware set starts at 2 for
    // the first form and at 4 for the second.
    b.add(fw < 4 ? row('S', 68, 324, "Control Selection", "", 0, 1, 1, 0, kL | kP, firmwareFrom(2))
                  : row('S', 68, 324, "Control Selection", "", 0, 15, 1, 0, kL | kP, firmwareFrom(4)));
    // S 69 and 70 are added for every fw with firmwareFrom(4); registers 325 and 326 have lists of
    // 9 and 21 options, matching 0 to 8 and 0 to 20.
    b.add(row('S', 69, 325, "Over Torque Detection 2 Selection", "", 0, 8, 1, 0, kL | kP, firmwareFrom(4)));
    b.add(row('S', 70, 326, "Engineering Units", "", 0, 20, 1, 0, kL | kP, firmwareFrom(4)));
    // clang-format on
}

} // namespace kx
