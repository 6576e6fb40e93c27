/*
 * Supplies and installs the choice texts of list parameters. builtInOptions looks a register up in
 * a static table, in which several registers may share one list and each option can be limited to
 * a range of firmware indexes, and returns the texts that apply. FillOptionLists and
 * RefillOptionLists ask an OptionSource, builtInOptions by default, about each record's register
 * and append the answers through AddOption with kAllModes. They end the program through fatalError
 * when an answer disagrees with the record's isList() or a list grows past kMaxOptions.
 * ClearOptionCounts empties texts and modes beforehand, because filling only appends.
 */
#include "model/OptionLists.h"

#include "model/FatalError.h"
#include "model/ParameterTable.h"

#include <vector>

namespace kx {

namespace {

// Firmware condition of one option, tested by applies against a firmware index: From3 and From4
// keep the option at or above 3 or 4, Below3 and Below4 keep it strictly under, and Always keeps
// it everywhere.
enum When { Always, From3, From4, Below3, Below4 };

// One row of a built-in list; rows written with only a text take the default condition Always.
struct OptionDef
{
    // Points at a string literal in the static table; it is converted with QString::fromLatin1
    // only when a lookup returns it.
    const char* text;
    When when = Always;
};

// One option list and every register that uses it; naming several registers makes them share the
// same texts, as the multi-function terminal registers do.
struct OptionListDef
{
    // Any element may match, so a register can be found in any position of this vector.
    std::vector<int> registers;
    std::vector<OptionDef> options;
};

// Decides whether an option is shown for a firmware index. Example: at index 3, From3 and Below4
// hold while From4 and Below3 fail, so an option tagged Below4 is still present at 3 and gone at
// 4.
bool applies(When when, int firmwareIndex)
{
    switch (when) {
    case From3:
        return firmwareIndex >= 3;
    case From4:
        return firmwareIndex >= 4;
    case Below3:
        return firmwareIndex < 3;
    case Below4:
        return firmwareIndex < 4;
    case Always:
        break;
    }
    // Always, and any value outside the listed cases, keeps the option.
    return true;
}

// Built once, on the first call, as a function-local static and then shared by every lookup; the
// order of lists matters only if a register appears in more than one, where the first wins.
const std::vector<OptionListDef>& builtInLists()
{
    static const std::vector<OptionListDef> lists = {
        // Sn-01
        {{257},
         {
             {"00-Reserved"},    {"01-220V 1 HP"},  {"02-220V 2 HP"},  {"03-220V 3 HP"},  {"04-220V 5 HP"},
             {"05-220V 7.5 HP"}, {"06-220V 10 HP"}, {"07-220V 15 HP"}, {"08-220V 20 HP"}, {"09-220V 30 HP"},
             {"10-220V 40 HP"},  {"11-220V 50 HP"}, {"12-220V 60 HP"}, {"13-Reserved"},   {"14-Reserved"},
             {"15-Reserved"},    {"16-Reserved"},   {"17-Reserved"},   {"18-Reserved"},   {"19-Reserved"},
             {"20-440V 1 HP"},   {"21-440V 2 HP"},  {"22-440V 3 HP"},  {"23-440V 5 HP"},  {"24-440V 7.5 HP"},
             {"25-440V 10 HP"},  {"26-440V 15 HP"}, {"27-440V 20 HP"}, {"28-440V 30 HP"}, {"29-440V 40 HP"},
             {"30-440V 50 HP"},  {"31-440V 60 HP"}, {"32-Reserved"},   {"33-Reserved"},   {"34-Reserved"},
             {"35-Reserved"},    {"36-Reserved"},   {"37-Reserved"},   {"38-Reserved"},
         }},
        // Sn-02
        {{258},
         {
             {"00-50Hz General Purpose"},
             {"01-60Hz General Purpose"},
             {"02-50Hz General Purpose, 60Hz Max."},
             {"03-60Hz General Purpose, 72Hz Max."},
             {"04-50Hz Variable Torque 1"},
             {"05-50Hz Variable Torque 2"},
             {"06-60Hz Variable Torque 3"},
             {"07-60Hz Variable Torque 4"},
             {"08-50Hz High Starting Torque 1"},
             {"09-50Hz High Starting Torque 2"},
             {"10-60Hz High Starting Torque 3"},
             {"11-60Hz High Starting Torque 4"},
             {"12-60Hz General Purpose, 90Hz Max"},
             {"13-60Hz General Purpose, 120Hz Max"},
             {"14-60Hz General Purpose, 180Hz Max"},
             {"15-Custom V/f Pattern (Std 60Hz)"},
         }},
        // Sn-03
        {{259},
         {
             {"00-An,Bn,Cn,Sn Read/Write Enabled"},
             {"01-An Read/Write, Bn,Cn,Sn Read-only"},
             {"02-Reserved"},
             {"03-Reserved"},
             {"04-Reserved"},
             {"05-Reserved"},
             {"06-Clear fault message"},
             {"07-2 Wire initialization (220V/440V)"},
             {"08-3 Wire initialization (220V/440V)"},
             {"09-2 Wire initialization (200V/415V)"},
             {"10-3 Wire initialization (200V/415V)"},
             {"11-2 Wire initialization (200V/380V)"},
             {"12-3 Wire initialization (200V/380V)"},
             {"13-Reserved"},
             {"14-Reserved"},
             {"15-Reserved"},
         }},
        // Sn-04
        {{260},
         {
             {"00-Operator"},
             {"01-Control terminal"},
             {"02-RS-485 Communication"},
         }},
        // Sn-05
        {{261},
         {
             {"00-Operator"},
             {"01-Control terminal"},
             {"02-RS-485 Communication"},
             {"03-Pulse Input", From3},
         }},
        // Sn-06
        {{262},
         {
             {"00-Deceleration to stop"},
             {"01-Coast to stop"},
             {"02-Whole range braking stop"},
             {"03-Cost to stop with timer Bn-02"},
         }},
        // Sn-07
        {{263},
         {
             {"00-Operator STOP key effective"},
             {"01-Operator STOP key not effective"},
         }},
        // Sn-08
        {{264},
         {
             {"00-Reverse run enabled"},
             {"01-Reverse run disabled"},
         }},
        // Sn-09
        {{265},
         {
             {"00-Ref.freq. changed by EDIT/ENTER key"},
             {"01-Ref.freq. changed immediately"},
         }},
        // Sn-10
        {{266},
         {
             {"00:0-10V/4-20mA = 0 - 100%"},
             {"01:10-0V/20mA-4mA = 0 = 100%"},
         }},
        // Sn-11
        {{267},
         {
             {"00-5ms Scan time"},
             {"01-10ms Scan time"},
         }},
        // Sn-12
        {{268},
         {
             {"00-Not effective", Below4},
             {"01-Eff. during freq. agree, -> Continue Opr.", Below4},
             {"02-Eff. during freq. agree, -> Stop", Below4},
             {"03-Eff. during running, -> Continue Opr.", Below4},
             {"04-Eff. during running, -> Stop", Below4},
             {"00-Not effective", From4},
             {"01-OT Eff. during freq. agree, -> Continue Opr.", From4},
             {"02-OT Eff. during freq. agree, -> Stop", From4},
             {"03-OT Eff. during running, -> Continue Opr.", From4},
             {"04-OT Eff. during running, -> Stop", From4},
             {"05-UT Eff. during freq. agree, -> Continue Opr.", From4},
             {"06-UT Eff. during freq. agree, -> Stop", From4},
             {"07-UT Eff. during running, -> Continue Opr.", From4},
             {"08-UT Eff. during running, -> Stop", From4},
         }},
        // Sn-13
        {{269},
         {
             {"00-V/f Vout limited"},
             {"01-V/f Vout is not limited"},
         }},
        // Sn-14
        {{270},
         {
             {"00-Invalid"},
             {"01-Valid"},
         }},
        // Sn-15
        {{271},
         {
             {"00-Invalid"},
             {"01-Valid"},
         }},
        // Sn-16
        {{272},
         {
             {"00-Invalid"},
             {"01-Valid, Decel Time 1"},
             {"02-Valid, Decel Time 2"},
         }},
        // Sn-17
        {{273},
         {
             {"00-Disabled"},
             {"01-Enabled"},
         }},
        // Sn-18
        {{274},
         {
             {"00-Stop running"},
             {"01-Continue running"},
         }},
        // Sn-19
        {{275},
         {
             {"00-Invalid"},
             {"01-Valid"},
         }},
        // Sn-20
        {{276},
         {
             {"00-A Contact"},
             {"01-B Contact"},
         }},
        // Sn-21
        {{277},
         {
             {"00-Detect all time"},
             {"01-Detect only during operation"},
         }},
        // Sn-22
        {{278},
         {
             {"00-Decel to stop (Bn-02)"},
             {"01-Coast to stop"},
             {"02-Decel to stop (Bn-04)"},
             {"03-Continue operating"},
         }},
        // Sn-23
        {{279},
         {
             {"00-Invalid"},
             {"01-Standard motor cold start"},
             {"02-Standard motor hot start"},
             {"03-Special motor cold start"},
             {"04-Special motor hot start"},
         }},
        // Sn-24
        {{280},
         {
             {"00-Voltage signal 0-10V (VIN)"},
             {"01-Current signal 4-20mA (AIN)"},
             {"02-Voltage + Current Signal (VIN+AIN)"},
             {"03-Voltage - Current Signal (VIN-AIN)"},
         }},
        // Sn-25, Sn-26, Sn-27, Sn-28
        {{281, 282, 283, 284},
         {
             {"00-3 Wire operation mode"},
             {"01-2 Wire operation mode"},
             {"02-Multi-speed command 1"},
             {"03-Multi-speed command 2"},
             {"04-Multi-speed command 3"},
             {"05-Multi-speed command 4"},
             {"06-Jog command"},
             {"07-Acc/Decel Time Switch"},
             {"08-Baseblock command NO"},
             {"09-Baseblock command NC"},
             {"10-Inhibit Acc/Decel command"},
             {"11-Inverter over heat alarm"},
             {"12-Forward jog"},
             {"13-Reverse jog"},
             {"14-PID integral Reset"},
             {"15-PID control invalid"},
             {"16-External fault NO"},
             {"17-External fault NC"},
             {"18-Multi-function analog input valid"},
             {"19-Timer function"},
             {"20-DC braking command"},
             {"21-Speed search 1 command"},
             {"22-Speed search 2 command"},
             {"23-Local/Remote operator control"},
             {"24-Local/Remote terminal control"},
             {"25-RS485 communication control"},
             {"26-Speed control without PG"},
             {"27-Reset integration speed control PG"},
             {"28-Frequency Up/Down function"},
             {"29-Force run"},
         }},
        // Sn-29
        {{285},
         {
             {"00-Auxilary frequency command"},
             {"01-Frequency command gain"},
             {"02-Frequency command Bias bn-06 + FBIAS1"},
             {"03-Frequency command Bias bn-06 + FBIAS2"},
             {"04-Torque detection level 1"},
             {"05-Output voltage control"},
             {"06-Accel/Decel scaling"},
             {"07-DC injection braking current"},
             {"08-Stall prevention level"},
             {"09-PID control reference input"},
             {"10-Frequency command lower limit"},
             {"11-Jump frequency setting"},
             {"12-RS-485 communication application"},
             {"13-Frequency command gain 2 FGAIN2", From4},
             {"14-Frequency command bias 3 FBIAS3", From4},
             {"15-Frequency command bias 4 FBIAS4", From4},
             {"16-Torque detection level 2", From4},
         }},
        // Sn-30, Sn-31, Sn-32
        {{286, 287, 288},
         {
             {"00-During running"},
             {"01-Zero speed"},
             {"02-Speed agree"},
             {"03-Setting frequency agree"},
             {"04-Output frequency detection 1"},
             {"05-Output frequency detection 2"},
             {"06-Inverter ready"},
             {"07-Under voltage detected"},
             {"08-Output baseblocked"},
             {"09-Run source mode"},
             {"10-During running"},
             {"11-Over Torque detection", Below3},
             {"11-Torque detection 1 NO", From3},
             {"12-Frequency command invalid"},
             {"13-Fault"},
             {"14-Pulse signal output"},
             {"15-Under voltage alarm"},
             {"16-Inverter overheat"},
             {"17-Motor overload"},
             {"18-Inverter overload"},
             {"19-Fault retry"},
             {"20-RS-485 communication fault"},
             {"21-Timer function output"},
             {"22-RS-485 communication application"},
             {"23-Torque detection 1 NC", From4},
             {"24-Torque detection 2 NO", From4},
             {"25-Torque detection 2 NC", From4},
         }},
        // Sn-33, Sn-34
        {{289, 290},
         {
             {"00-Frequency command"},
             {"01-Output frequency"},
             {"02-Output current"},
             {"03-Output voltage"},
             {"04-DC bus voltage"},
             {"05-Ext. analog input command VIN"},
             {"06-Ext. analog input command AIN"},
             {"07-Multi function analog input (AUX)"},
             {"08-PID control input"},
             {"09-PID control output 1"},
             {"10-PID control output 2"},
             {"11-RS-485 Communication control"},
         }},
        // Sn-35
        {{291},
         {
             {"00-1F"},
             {"01-6F"},
             {"02-10F"},
             {"03-12F"},
             {"04-12F"},
             {"05-36F"},
         }},
        // Sn-37
        {{293},
         {
             {"00-1200 Baud"},
             {"01-2400 Baud"},
             {"02-4800 Baud"},
             {"03-9600 Baud"},
         }},
        // Sn-38
        {{294},
         {
             {"00-No pariry"},
             {"01-Even parity"},
             {"02-Odd parity"},
         }},
        // Sn-39
        {{295},
         {
             {"00-Decel to stop (Bn-02)"},
             {"01-Coast to stop"},
             {"02-Decel to stop (Bn-04)"},
             {"03-Continue operating"},
         }},
        // Sn-40
        {{296},
         {
             {"00-Without speed control"},
             {"01-With speed control"},
             {"02-With speed control (no int. during acc/dec)"},
             {"03-With speed control (with int. during acc/dec)"},
         }},
        // Sn-41
        {{297},
         {
             {"00-Decel to stop (Bn-02)"},
             {"01-Coast to stop"},
             {"02-Decel to stop (Bn-04)"},
             {"03-Continue operating"},
         }},
        // Sn-42
        {{298},
         {
             {"00-Decel to stop (Bn-02)"},
             {"01-Coast to stop"},
             {"02-Decel to stop (Bn-04)"},
             {"03-Continue operating"},
         }},
        // Sn-43
        {{299},
         {
             {"00-Decel to stop (Bn-02)"},
             {"01-Coast to stop"},
             {"02-Decel to stop (Bn-04)"},
             {"03-Continue operating"},
         }},
        // Sn-44
        {{300},
         {
             {"00-Not effective"},
             {"01-Single cycle"},
             {"02-Periodically"},
             {"03-Single cycle -> hold speed, restart from unfinished step"},
             {"04-Single cycle -> wait for restart"},
             {"05-Periodically -> wait for restart"},
             {"06-Single cycle -> hold speed of final step, restart from 1"},
         }},
        // Sn-45, Sn-46, Sn-47, Sn-48, Sn-49, Sn-50, Sn-51, Sn-52, Sn-53, Sn-54, Sn-55, Sn-56, Sn-57, Sn-58,
        // Sn-59, Sn-60
        {{301, 302, 303, 304, 305, 306, 307, 308, 309, 310, 311, 312, 313, 314, 315, 316},
         {
             {"00-Stop (Bn-02)"},
             {"01-Forward"},
             {"02-Reverse"},
         }},
        // Sn-61
        {{317},
         {
             {"00-Constant torque"},
             {"01-Variable torque"},
         }},
        // Sn-62
        {{318},
         {
             {"00-English"},
             {"01-Traditional Chinese"},
         }},
        // Sn-63
        {{319},
         {
             {"00-Not copied"},
             {"01-Upload from operator to inverter"},
             {"02-Download from inveretr to operator"},
             {"03-Inspect EEPROM operator"},
             {"04-Inspect EEPROM inverter"},
         }},
        // Sn-64
        {{320},
         {
             {"00-Invalid"},
             {"01-Normal"},
             {"02-Normal, D=Input=Feedback", From3},
             {"03-Normal, D=Input=Set-point - Feedback", From3},
             {"04-Normal, D=Input=Feedback,Set-point + PID Output", From3},
             {"05-Reverse, D=Input=Set-point - Feedback", From3},
             {"06-Reverse, D=Input=Feedback", From3},
             {"07-Reverse, D=Input=Setpoint - Feedback", From3},
             {"08-Reverse, D=Input=Feedback,Set-point + PID Output", From3},
         }},
        // Sn-65
        {{321},
         {
             {"00-Invalid"},
             {"01-Valid"},
         }},
        // Sn-66
        {{322},
         {
             {"00-Invalid"},
             {"01-Valid"},
         }},
        // Sn-67
        {{323},
         {
             {"00-V/f control (w/wo PG)"},
             {"01-Sensorless vector"},
         }},
        // Sn-68
        {{324},
         {
             {"00-0000"},
             {"01-0001"},
             {"02-0010", From4},
             {"03-0011", From4},
             {"04-0100", From4},
             {"05-0101", From4},
             {"06-0110", From4},
             {"07-0111", From4},
             {"08-1000", From4},
             {"09-1001", From4},
             {"10-1010", From4},
             {"11-1011", From4},
             {"12-1100", From4},
             {"13-1101", From4},
             {"14-1110", From4},
             {"15-1111", From4},
         }},
        // Sn-69
        {{325},
         {
             {"00-Not effective"},
             {"01-OT Eff. during freq. agree, -> Continue Opr."},
             {"02-OT Eff. during freq. agree, -> Stop"},
             {"03-OT Eff. during running, -> Continue Opr."},
             {"04-OT Eff. during running, -> Stop"},
             {"05-UT Eff. during freq. agree, -> Continue Opr."},
             {"06-UT Eff. during freq. agree, -> Stop"},
             {"07-UT Eff. during running, -> Continue Opr."},
             {"08-UT Eff. during running, -> Stop"},
         }},
        // Sn-70
        {{326},
         {
             {"00-None"},
             {"01-FPM"},
             {"02-CFM"},
             {"03-PSI"},
             {"04-GPH"},
             {"05-GPM"},
             {"06-inches"},
             {"07-Feet"},
             {"08-Seconds"},
             {"09-Minutes"},
             {"10-Seconds"},
             {"11-Degrees Fahrenheit"},
             {"12-Inches water column"},
             {"13-Horsepower"},
             {"14-Meters/Second"},
             {"15-Meters/Minute"},
             {"16-Cubic Meters/Minute"},
             {"17-Watts"},
             {"18-KiloWatts"},
             {"19-Meters"},
             {"20-Degrees Celsius"},
         }},
        // Cn-34
        {{545},
         {
             {"01-2.5 KHz"},
             {"02-5.0 KHz"},
             {"03-7.5 KHz"},
             {"04-10.0 KHz"},
             {"05-12.5 KHz"},
             {"06-15.0 KHz"},
         }},
        // Bn-12, Bn-13, Bn-40
        {{1291, 1292, 1319},
         {
             {"00-Set frequency"},
             {"01-Frequency command"},
             {"02-Output frequency"},
             {"03-Output current"},
             {"04-Output voltage"},
             {"05-DC bus voltage"},
             {"06-Terminal Vin"},
             {"07-Terminal Ain"},
             {"08-Terminal AUX"},
             {"09-Analog Output AO1"},
             {"10-Analog Output AO2"},
             {"11-Input terminal status"},
             {"12-Output terminal status"},
             {"13-Speed feedback"},
             {"14-Speed compensation"},
             {"15-PID input"},
             {"16-PID output (Un-16)"},
             {"17-PID output (Un-17)"},
             {"18-Motor speed"},
             {"19-Reserved"},
             {"20-Reserved"},
             {"21-Reserved"},
             {"22-Reserved"},
         }},
    };
    // Returned by const reference, so every call reads the same vectors without copying them.
    return lists;
}

// Fills one record from the source and enforces that only list parameters have options. A list for
// a non-list record, or no list for a list record, ends the program with the register number in
// the message. Options already in the record are kept and the new ones appended after them.
void fillOne(ParameterRecord& record, int firmwareIndex, const OptionSource& source)
{
    // The source is asked about every record, list or not, so it has to answer nullopt for each
    // register whose record is not a list.
    const std::optional<QStringList> options = source(record.Register, firmwareIndex);
    // fatalError does not return, so the second check is reached only when the first passed.
    if (options && !record.isList())
        fatalError(QStringLiteral("Error in list, Address:") + QString::number(record.Register));
    if (!options && record.isList())
        fatalError(QStringLiteral("Edit Type <> 0 but no list found! Address :") +
                   QString::number(record.Register));
    // A non-list record with no list leaves the record untouched.
    if (!options)
        return;
    // Each text is added with kAllModes; a record reaching kMaxOptions ends the program inside
    // AddOption.
    for (const QString& text : *options)
        AddOption(record, text, kAllModes);
}

} // namespace

// Scans every list and every register in it until the register matches, then builds the texts of
// the options whose condition holds for firmwareIndex. Example: register 261 gives 3 texts at
// index 2 and 4 texts at index 3 or above, because its last option is From3. Unknown registers
// give nullopt. A known register whose options all failed their condition would instead give an
// empty list, which fillOne accepts for a list record.
std::optional<QStringList> builtInOptions(int registerNumber, int firmwareIndex)
{
    for (const OptionListDef& list : builtInLists()) {
        for (int r : list.registers) {
            if (r != registerNumber)
                continue;
            // Built anew on each call, so the caller's list is separate from the static table and
            // may be changed freely.
            QStringList texts;
            for (const OptionDef& option : list.options) {
                if (applies(option.when, firmwareIndex))
                    texts << QString::fromLatin1(option.text);
            }
            // Returning from inside both loops stops the scan at the first list that names the
            // register.
            return texts;
        }
    }
    return std::nullopt;
}

// Keeps OptionTexts and OptionModes in step, one mode entry per text, so the same index addresses
// both. The limit is checked before appending: once OptionCount() has reached kMaxOptions, the
// program ends instead of growing the list.
void AddOption(ParameterRecord& record, const QString& text, const ModeFlags& modes)
{
    if (record.OptionCount() >= kMaxOptions)
        fatalError(QStringLiteral("Parameter String list to long, max.=60!") +
                   QString::number(record.Register));
    // left() keeps a text unchanged when it is already within kMaxOptionText characters.
    record.OptionTexts << text.left(kMaxOptionText);
    // Pushed right after the text, so both containers grow by one together.
    record.OptionModes.push_back(modes);
}

// Empties both parallel containers of every record, list or not, which readies the table for
// FillOptionLists; other record fields are untouched.
void ClearOptionCounts(ParameterTable& table)
{
    for (int i = 0; i < table.count(); ++i) {
        table.at(i).OptionTexts.clear();
        table.at(i).OptionModes.clear();
    }
}

// Stops at the first record whose list disagrees with isList(), since fillOne ends the program
// there. It only appends, so it expects records without options, for example after
// ClearOptionCounts; otherwise a record would hold its options twice.
void FillOptionLists(ParameterTable& table, int firmwareIndex, const OptionSource& source)
{
    for (int i = 0; i < table.count(); ++i)
        fillOne(table.at(i), firmwareIndex, source);
}

// Unlike FillOptionLists, it touches only records for which isList() holds, emptying and refilling
// each for the new firmware index, so option counts follow the firmware: register 268 goes from 5
// options below index 4 to 9 from 4. Non-list records are skipped, so the source is never asked
// about them, and a list offered for one goes unnoticed here.
void RefillOptionLists(ParameterTable& table, int firmwareIndex, const OptionSource& source)
{
    for (int i = 0; i < table.count(); ++i) {
        ParameterRecord& record = table.at(i);
        if (!record.isList())
            continue;
        // Clearing first keeps the refill from appending to the options of the previous firmware
        // index.
        record.OptionTexts.clear();
        record.OptionModes.clear();
        fillOne(record, firmwareIndex, source);
    }
}

} // namespace kx
