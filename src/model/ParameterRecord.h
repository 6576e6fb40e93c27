#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <bitset>
#include <vector>

namespace kx {

// The four control methods, in the order of every per-method slot.
enum ControlMethodSlot : int { VF = 0, PG = 1, FL = 2, FLPG = 3 };
inline constexpr int kControlMethods = 4;

using ModeFlags = std::array<bool, kControlMethods>;
using FirmwareSet = std::bitset<256>;

inline constexpr ModeFlags kAllModes{true, true, true, true};

// EditType values.
inline constexpr int kEditNumber = 0;
inline constexpr int kEditList = 1;     // value is an option number
inline constexpr int kEditUnsigned = 2; // number that is unsigned on the wire

inline constexpr int kMaxOptions = 68;
inline constexpr int kMaxOptionText = 60;
inline constexpr int kMaxTitle = 50;
inline constexpr int kMaxUnit = 10;

// One drive parameter of program memory (or one trend signal: same record type).
struct ParameterRecord
{
    quint16 ListNo = 0; // 1-based position in its table
    char Group = 'A';
    char GroupSuffix = 'n';
    quint16 Number = 0;
    quint16 Register = 0;
    QStringList OptionTexts;            // "NN-text", at most kMaxOptions
    std::vector<ModeFlags> OptionModes; // one flag set per option
    QString Title;                      // at most kMaxTitle characters
    QString Unit;                       // at most kMaxUnit characters
    std::array<float, kControlMethods> Values{};
    float Staging = 0.0f;
    float Default = 0.0f; // default under the current control method
    float Min = 0.0f;
    float Max = 0.0f;
    float Scale = 1.0f; // register counts per displayed unit
    ModeFlags ModeEnabled{};
    quint8 EditType = kEditNumber;
    FirmwareSet Firmware; // firmware list positions whose drives have this parameter
    bool RunChangeable = false;
    bool ClassSpecific = false;
    bool RatingSpecific = false;
    bool MonitorOnly = false;
    qint32 AccessLevel = 0;
    bool ProgramModeOnly = false;

    int OptionCount() const { return int(OptionTexts.size()); }
    bool isList() const { return EditType == kEditList; }
    // Present on the selected drive: enabled under the method and known to the firmware.
    bool isActive(int controlMethod, int firmwareIndex) const
    {
        return controlMethod >= 0 && controlMethod < kControlMethods && ModeEnabled[controlMethod] &&
               firmwareIndex >= 0 && firmwareIndex < int(Firmware.size()) && Firmware.test(firmwareIndex);
    }
    bool enabledUnderAnyMethod() const
    {
        return ModeEnabled[0] || ModeEnabled[1] || ModeEnabled[2] || ModeEnabled[3];
    }
};

// "An-01": group letter, suffix, dash, two-digit number.
QString parameterCodeText(char group, char suffix, int number);

} // namespace kx
