/*
 * Holds the fixed tables of the visual programming screen (terminals, topic buttons, motor
 * parameters) and builds its display texts from program memory. A terminal's text is either a
 * fixed string or comes from a parameter reference. enabledRecord takes the parameter's first
 * record and accepts it only when the current control method enables it. The value is then
 * formatted with valueText, or, for a list parameter, replaced by the option whose number matches
 * the rounded value and which that method allows. The node helpers convert between station
 * addresses 1 to 31 and "Node NN" list entries.
 */
#include "editing/VisualProgramming.h"

#include "model/ParameterRecord.h"
#include "model/ProgramMemory.h"
#include "model/ValueConventions.h"

#include <algorithm>
#include <cmath>

namespace kx {

namespace {

// Group 0 makes valid() false, so lookups through kNone give empty text or the N/A form.
constexpr ParameterRef kNone{};
// References into group 'S'. codeText names them with 'n' as the second letter of the group code.
constexpr ParameterRef sn(int number)
{
    return ParameterRef{'S', number};
}

// Descriptions shared by several terminals whose dialogs say the same thing.
const char kMultiInput[] = "Multi-function input\nUse Jumper TP2 to switch select Sink/Source\n"
                           "Sink - use 24VG and for Source use +24V Terminal";
const char kAnalogOutput[] = "Analog output that can be programmed for several drive signals\n"
                             "Range 0-10VDC, Maximum 2mA";
const char kRelayNo[] =
    "Multi-function terminal - Normally Open\nContact rated capacity: 250VAC/1A or 30VDC/1A";
const char kRelayNc[] =
    "Multi-function terminal - Normally Closed\nContact rated capacity: 250VAC/1A or 30VDC/1A";
const char kRelayCommon[] =
    "Multi-function terminal - Common Contact\nContact rated capacity: 250VAC/1A or 30VDC/1A";
// Fixed "programmed for" text of terminals that no parameter configures.
const char kNA[] = "N/A";

using R = VisualTerminal::Row;

// Fields follow VisualTerminal's order: name, caption, row, toolTip, toolTipParameter,
// toolTipSuffix, terminal, programmedFor, programmedForParameter, description, search. A nullptr
// toolTip or programmedFor makes that text come from the parameter next to it.
const std::vector<VisualTerminal> kTerminals = {
    {"VG24", "24VG", R::Upper, "", kNone, "", "Terminal 24VG", kNA, kNone,
     "Sink Common for digital inputs 1 to 8", nullptr},
    {"DI1", "1", R::Upper, "Forward Operation - Stop Signal", kNone, "", "Digital Input Terminal 1", kNA,
     kNone,
     "Digital Input #1: Forward Operation - Stop Signal\nUse Jumper TP2 to switch select Sink/Source\n"
     "Sink - use 24VG and for Source use +24V Terminal",
     nullptr},
    {"DI3", "3", R::Upper, "External Fault Input", kNone, "", "Digital Input Terminal 3", kNA, kNone,
     "Digital Input #3: External Fault Input\nUse Jumper TP2 to switch select Sink/Source\n"
     "Sink - use 24VG and for Source use +24V Terminal",
     nullptr},
    {"DI5", "5", R::Upper, nullptr, sn(25), "", "Digital Input Terminal 5", nullptr, sn(25), kMultiInput,
     "Terminal 5"},
    {"DI7", "7", R::Upper, nullptr, sn(27), "", "Digital Input Terminal 7", nullptr, sn(27), kMultiInput,
     "Terminal 7"},
    {"PS24", "+24V", R::Upper, "Source common point for digital inputs 1 - 8", kNone, "", "Terminal +24VDC",
     kNA, kNone, "Source common point for digital inputs 1 - 8.", nullptr},
    {"VIN", "VIN", R::Upper, "Master Speed Voltage Reference (0-10V)", kNone, "", "Analog Input Terminal VIN",
     "Master Speed Voltage Reference", kNone, "Input Voltage Range 0-10VDC", "(VIN)"},
    {"AIN", "AIN", R::Upper, "Master Speed Current Reference (4-20mA)", kNone, "",
     "Analog Input Terminal AIN", "Master Speed Current Reference", kNone, "Input Current Range 4-20mA",
     "(AIN)"},
    {"AUX", "AUX", R::Upper, "Auxilary Analog Input(0-10V)", kNone, "", "Analog Input Terminal AUX", nullptr,
     sn(29), "Input Voltage Range 0-10VDC", "(AUX)"},
    {"DO1", "DO1", R::Upper, nullptr, sn(31), "", "Multi-function Output Terminal DO1", nullptr, sn(31),
     "Terminal DOG common for DO1\nOpen-collector rating: 48VDC/50mA", "DO1"},
    {"DOG", "DOG", R::Upper, "Common Terminal for Open Collector Output(s)", kNone, "", "Terminal DOG", kNA,
     kNone, "Used as Common for Terminal DO1/DO2.", nullptr},
    {"IP12", "IP12", R::Upper, "External Power Source for PG Feedback", kNone, "", "Terminal IP12", kNA,
     kNone, "External Power supply source for PG feedback.", nullptr},
    {"APL", "A+", R::Upper, "Phase-A Signal Input of PG (+)", kNone, "", "Terminal A+", kNA, kNone,
     "Phase-A Signal input for PG feedback (A+).", nullptr},
    {"AMIN", "A-", R::Upper, "Phase-A Signal Input of PG (-)", kNone, "", "Terminal A-", kNA, kNone,
     "Phase-A Signal input for PG feedback (A-).", nullptr},

    {"E", "E", R::Lower, "Connection to Shield Signal Lead (Frame Ground)", kNone, "", "Terminal E", kNA,
     kNone, "Connection to shield signal lead (frame ground)", nullptr},
    {"DI2", "2", R::Lower, "Reverse Operation - Stop Signal", kNone, "", "Digital Input Terminal 2", kNA,
     kNone,
     "Digital Input #2: Reverse Operation - Stop Signal\nUse Jumper TP2 to switch select Sink/Source\n"
     "Sink - use 24VG and for Source use +24V Terminal",
     nullptr},
    {"DI4", "4", R::Lower, "Fault Reset", kNone, "", "Digital Input Terminal 4", kNA, kNone,
     "Digital Input #4: Fault Reset Input\nUse Jumper TP2 to switch select Sink/Source\n"
     "Sink - use 24VG and for Source use +24V Terminal",
     nullptr},
    {"DI6", "6", R::Lower, nullptr, sn(26), "", "Digital Input Terminal 6", nullptr, sn(26), kMultiInput,
     "Terminal 6"},
    {"DI8", "8", R::Lower, nullptr, sn(28), "", "Digital Input Terminal 8", nullptr, sn(28), kMultiInput,
     "Terminal 8"},
    {"P12", "+12V", R::Lower, "Power supply for potentiometer\n12VDC, Maximum 20mA", kNone, "",
     "Terminal +12VDC", kNA, kNone, "Power supply for external potentiometer.\nMaximum output current 20mA",
     nullptr},
    {"GND1", "GND", R::Lower, "Common for Analog Input Signals and +12V", kNone, "", "Terminal GND", kNA,
     kNone, "Used as Analog Signal Common.", nullptr},
    {"GND2", "GND", R::Lower, "Common for Analog Input Signals and +12V", kNone, "", "Terminal GND", kNA,
     kNone, "Used as Analog Signal Common.", nullptr},
    {"AO1", "AO1", R::Lower, nullptr, sn(33), "", "Multi-function Analog Ouput AO1", nullptr, sn(33),
     kAnalogOutput, "AO1"},
    {"AO2", "AO2", R::Lower, nullptr, sn(34), "", "Multi-function Analog Ouput AO2", nullptr, sn(34),
     kAnalogOutput, "AO2"},
    {"E1", "E", R::Lower, "Connection to Shield Signal Lead (Frame Ground)", kNone, "", "Terminal E", kNA,
     kNone, "Connection to shield signal lead (frame ground)", nullptr},
    {"IG12", "IG12", R::Lower, "Extern Power Source for PG Feedback (COM)", kNone, "", "Terminal IG12", kNA,
     kNone, "External Power supply source for PG feedback (COM).", nullptr},
    {"SPL", "S+", R::Lower, "RS-485 Port (A/A+ Signal)", kNone, "", "Terminal S+", kNA, kNone,
     "RS-485 Communnication connection (A/A+).", nullptr},
    {"SMIN", "S-", R::Lower, "RS-485 Port (B/B+ Signal)", kNone, "", "Terminal S-", kNA, kNone,
     "RS-485 Communnication connection (B/B+).", nullptr},

    {"R2A", "R2A", R::Relay, nullptr, sn(32), "", "Terminal R2A Relay Output 2", nullptr, sn(32), kRelayNo,
     "R2A"},
    // Relay 2's two terminals share one dialog.
    {"R2C", "R2C", R::Relay, nullptr, sn(32), "", "Terminal R2A Relay Output 2", nullptr, sn(32), kRelayNo,
     "R2A"},
    {"R1A", "R1A", R::Relay, nullptr, sn(30), " Normally Open", "Terminal R1A Relay Output 1 (NO)", nullptr,
     sn(30), kRelayNo, "RA-RB-RC"},
    {"R1B", "R1B", R::Relay, nullptr, sn(30), " Normally Closed", "Terminal R1B Relay Output 1 (NC)", nullptr,
     sn(30), kRelayNc, "RA-RB-RC"},
    {"R1C", "R1C", R::Relay, "Common for R1A and R1B contact", kNone, "",
     "Terminal R1C Relay Output 1 (Common)", nullptr, sn(30), kRelayCommon, "RA-RB-RC"},
};

// Each topic: objectName, caption with '&' accelerators, hint, and the text of its direct search.
const std::vector<VisualTopic> kTopics = {
    {"BitBtn2", "&Motor Data", "View/Edit motor data", "Motor"},
    {"BitBtn1", "&V/f Pattern", "View/Edit V/f pattern", "V/F"},
    {"BitBtn6", "&Digital Inputs", "View/Configure", "Multi-Function Input"},
    {"BitBtn4", "D&igital Outputs", "View/Configure", "Multi-Function Output"},
    {"BitBtn5", "&Analog Inputs", "View/Configure", "Analog Input"},
    {"BitBtn3", "&A&nalog Outputs", "View/Configure", "Analog Output"},
    {"BitBtn7", "Preset Speeds", "View/Configure", "An-"},
    {"BitBtn8", "Sequence", "View/Configure", "Source Selection"},
};

// All eleven are group 'C'. motorToolTip joins their hint lines in this order.
const std::vector<ParameterRef> kMotor = {{'C', 3},  {'C', 4},  {'C', 9},  {'C', 10}, {'C', 11}, {'C', 12},
                                          {'C', 57}, {'C', 58}, {'C', 59}, {'C', 60}, {'C', 61}};

// The record of a parameter if it is enabled under the control method.
const ParameterRecord* enabledRecord(ProgramMemory& memory, ParameterRef parameter)
{
    // An empty reference has no record.
    if (!parameter.valid())
        return nullptr;
    // When several records share the code, only the first is used.
    const std::vector<ParameterRecord*> found = memory.table.findByCode(parameter.group, parameter.number);
    if (found.empty())
        return nullptr;
    const ParameterRecord* record = found.front();
    // ControlMethod indexes ModeEnabled. A value outside 0 to kControlMethods-1 counts as disabled
    // instead of being used as an index.
    const int method = memory.selection.ControlMethod;
    if (method < 0 || method >= kControlMethods || !record->ModeEnabled[std::size_t(method)])
        return nullptr;
    return record;
}

// Full text of the option numbered like the value and allowed under the method; empty when none.
QString qualifyingOption(const ParameterRecord& record, float value, int method)
{
    // Stored values are floats, so a value such as 2.9999 is rounded to 3 before it is compared
    // with the option numbers parsed from the texts.
    const long number = std::lround(value);
    // Several texts may carry the same number. The first match allowed under the method wins, and
    // a later match is reached only when an earlier one is not allowed. The method is in range
    // here because both callers pass enabledRecord first.
    for (int i = 0; i < record.OptionCount(); ++i) {
        if (optionNumber(record.OptionTexts.at(i)) != number)
            continue;
        // An option with no modes entry counts as not allowed.
        if (std::size_t(i) < record.OptionModes.size() &&
            record.OptionModes[std::size_t(i)][std::size_t(method)])
            return record.OptionTexts.at(i);
    }
    return QString();
}

QString codeText(ParameterRef parameter)
{
    return parameterCodeText(parameter.group, 'n', parameter.number);
}

} // namespace

const std::vector<VisualTerminal>& VisualProgramming::terminals()
{
    return kTerminals;
}

const VisualTerminal* VisualProgramming::terminal(const QString& name)
{
    for (const VisualTerminal& t : kTerminals)
        if (name == QLatin1String(t.name))
            return &t;
    return nullptr;
}

const std::vector<VisualTopic>& VisualProgramming::topics()
{
    return kTopics;
}

const std::vector<ParameterRef>& VisualProgramming::motorParameters()
{
    return kMotor;
}

QString VisualProgramming::valueText(float value, float scale)
{
    int decimals = 0;
    // Only the exact scales 10, 100, 1000 and 10000 give decimals, so 1.5 at scale 100 shows
    // "1.50". Any other scale gives a whole number.
    if (scale == 10000.0f)
        decimals = 4;
    else if (scale == 1000.0f)
        decimals = 3;
    else if (scale == 100.0f)
        decimals = 2;
    else if (scale == 10.0f)
        decimals = 1;
    QString text = QString::number(double(value), 'f', decimals);
    // No "-0" for a value that rounds to zero.
    if (text.startsWith(QLatin1Char('-')) &&
        text.mid(1).remove(QLatin1Char('0')).remove(QLatin1Char('.')).isEmpty())
        text.remove(0, 1);
    return text;
}

QString VisualProgramming::parameterHintText(ProgramMemory& memory, ParameterRef parameter)
{
    // Missing, invalid or disabled parameters give empty text.
    const ParameterRecord* record = enabledRecord(memory, parameter);
    if (!record)
        return QString();
    const float value = memory.value(*record);
    // Number parameters give the title, the value at the record's scale, and the unit.
    if (record->EditType == kEditNumber)
        return record->Title + QStringLiteral(": ") + valueText(value, record->Scale) + QLatin1Char(' ') +
               record->Unit;
    // List parameters give the option text. They give empty text when the value matches no option
    // allowed under the method.
    if (record->EditType == kEditList) {
        const QString option = qualifyingOption(*record, value, memory.selection.ControlMethod);
        return option.isEmpty() ? QString() : record->Title + QStringLiteral(": ") + option;
    }
    // Any other edit type gives empty text.
    return QString();
}

QString VisualProgramming::programmedForText(ProgramMemory& memory, ParameterRef parameter)
{
    // Built first because both a disabled parameter and an unmatched list value fall back to it.
    const QString notAvailable = codeText(parameter) + QStringLiteral(" N/A ");
    const ParameterRecord* record = enabledRecord(memory, parameter);
    if (!record)
        return notAvailable;
    const float value = memory.value(*record);
    // Unlike the hint text, each line here ends with '\n'.
    if (record->EditType == kEditNumber)
        return codeText(parameter) + QStringLiteral("= ") + valueText(value, record->Scale) +
               QLatin1Char(' ') + record->Unit + QLatin1Char('\n');
    if (record->EditType == kEditList) {
        const QString option = qualifyingOption(*record, value, memory.selection.ControlMethod);
        return option.isEmpty() ? notAvailable
                                : codeText(parameter) + QStringLiteral("= ") + option + QLatin1Char('\n');
    }
    // Other edit types give empty text, not the N/A form.
    return QString();
}

QString VisualProgramming::toolTip(ProgramMemory& memory, const VisualTerminal& terminal)
{
    // A fixed tool tip wins. Otherwise the suffix is appended directly to the hint: a disabled
    // Sn-29 on AUX leaves just "(AUX)".
    if (terminal.toolTip)
        return QString::fromLatin1(terminal.toolTip);
    const QString hint = parameterHintText(memory, terminal.toolTipParameter);
    return hint + QLatin1String(terminal.toolTipSuffix);
}

QString VisualProgramming::programmedFor(ProgramMemory& memory, const VisualTerminal& terminal)
{
    if (terminal.programmedFor)
        return QString::fromLatin1(terminal.programmedFor);
    return programmedForText(memory, terminal.programmedForParameter);
}

QString VisualProgramming::motorToolTip(ProgramMemory& memory)
{
    QStringList lines;
    // A missing or disabled parameter still adds an empty line, so each of the eleven parameters
    // keeps its line position.
    for (const ParameterRef& p : kMotor)
        lines << parameterHintText(memory, p);
    return lines.join(QLatin1Char('\n'));
}

QStringList VisualProgramming::nodeEntries(QList<int> addresses)
{
    // The by-value copy is sorted, addresses outside 1 to 31 are dropped and duplicates are kept:
    // {10, 2, 40} gives "Node 02", "Node 10".
    std::sort(addresses.begin(), addresses.end());
    QStringList entries;
    for (int address : addresses)
        if (address >= 1 && address <= 31)
            entries << QStringLiteral("Node %1").arg(address, 2, 10, QLatin1Char('0'));
    return entries;
}

int VisualProgramming::nodeAddress(const QString& entry)
{
    if (!entry.startsWith(QLatin1String("Node ")))
        return -1;
    bool ok = false;
    // Reads the two characters after "Node ": "Node 07" and "Node 7" both give 7, while "Node 7x"
    // fails to parse and gives -1.
    const int address = entry.mid(5, 2).toInt(&ok);
    return ok && address >= 1 && address <= 31 ? address : -1;
}

} // namespace kx
