/*
 * Turns the drive's fault and alarm register words into the short code and text that the panel
 * shows. Each table maps a single-bit value to its code and text. lookUp matches the whole word
 * exactly, so a word with several bits set, or with a bit that is not listed, gives "Error", and a
 * word of zero gives "None". The second fault word is consulted only when the first is zero.
 */
#include "monitor/FaultText.h"

namespace kx {

namespace {

struct Entry
{
    quint16 value;
    const char* code;
    const char* text;
};

const Entry kFault1[] = {
    {1, "UV1", "Under Voltage Fault"},       {2, "OC", "Over Current Fault"},
    {4, "OV ", "Over Voltage Fault"},        {8, "OH ", "Over Heat Fault"},
    {16, "OL1", "Motor Overload Fault"},     {32, "OL2", "Inverter Overload Fault"},
    {64, "OL3", "Output Over Torque Fault"}, {128, "EF3", "External Fault 3"},
    {256, "EF5", "External Fault 5"},        {512, "EF6", "External Fault 6"},
    {1024, "EF7", "External Fault 7"},       {2048, "EF8", "External Fault 8"},
    {4096, "CPF04", "EEPROM Fault"},         {8192, "CPF05", "CPU A/D Fault"},
    {16384, "GF", "Ground Fault"},           {32768, "OS", "PG Over Speed"},
};

const Entry kFault2[] = {
    {1, "PGD", "PG Speed Feedback Deviation Fault"},
    {2, "PGL", "PG Line Fault"},
    {4, "BrOH", "Braking Resistor Over Heat Fault"},
    {8, "COMM", "RS-485 Communication Fault"},
};

const Entry kAlarm[] = {
    {1, "UV1", "Under Voltage Alarm"},
    {2, "OV ", "Over Voltage Alarm"},
    {4, "OH ", "Over Heat Alarm"},
    {8, "OL3", "Output Over Torque Alarm"},
    {16, "EF", "Two Line Terminal 1,2 External Alarm (EF)"},
    {32, "BB", "Baseblock Alarm"},
    {64, "EEP", "Eeprom Alarm"},
    {128, "EF3", "External Fault 3 Alarm"},
    {256, "PGO", "PG Over Speed Alarm"},
    {512, "PGD", "PG Speed Deviation Alarm"},
    {1024, "PGL", "PG Line Alarm"},
    {2048, "BrOH", "Braking Resistor Over Heat Alarm"},
    {4096, "COMM", "RS-485 Communication Alarm"},
};

// The match is exact equality, not a bit test: 3 (bits 0 and 1 together) finds no entry and gives
// "Error".
template <std::size_t N> FaultText lookUp(const Entry (&table)[N], quint16 value)
{
    if (value == 0)
        return {QStringLiteral("---"), QStringLiteral("None")};
    for (const Entry& e : table)
        if (e.value == value)
            return {QString::fromLatin1(e.code), QString::fromLatin1(e.text)};
    return {QStringLiteral("---"), QStringLiteral("Error")};
}

} // namespace

FaultText faultText(quint16 fault1, quint16 fault2)
{
    // A nonzero first word wins even when the second word also holds a fault; with both words at
    // zero the result is "None".
    return fault1 != 0 ? lookUp(kFault1, fault1) : lookUp(kFault2, fault2);
}

FaultText alarmText(quint16 alarm)
{
    return lookUp(kAlarm, alarm);
}

} // namespace kx
