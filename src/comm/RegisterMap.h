#pragma once

#include <QtGlobal>

namespace kx {

// Drive registers used besides the parameters' own; one table so every user finds them here.
namespace DriveRegister {
inline constexpr quint16 Command = 0;   // bit 0 run, bit 1 reverse; 8 resets a fault
inline constexpr quint16 Reference = 1; // 0..30000 = 0..maximum output frequency
inline constexpr quint16 Status = 32;   // see StatusBit
inline constexpr quint16 Fault1 = 33;
inline constexpr quint16 Fault2 = 34;
inline constexpr quint16 Alarm = 35;
inline constexpr quint16 MonitorFirst = 36; // monitored values and terminal words
inline constexpr quint16 MonitorLast = 47;
inline constexpr quint16 DriveType = 257;       // Sn-01
inline constexpr quint16 VfCurve = 258;         // Sn-02; 15 lets Cn-02..Cn-08 be written
inline constexpr quint16 RunSource = 260;       // Sn-04
inline constexpr quint16 FrequencySource = 261; // Sn-05
inline constexpr quint16 PresenceProbe = 289;   // any answer proves a drive is there
inline constexpr quint16 CommFaultStop = 295;   // Sn-39
inline constexpr quint16 PidFunction = 320;     // Sn-64
inline constexpr quint16 FirmwareProbe1 = 324;  // Sn-68
inline constexpr quint16 FirmwareProbe3 = 325;  // Sn-69
inline constexpr quint16 MaxFrequency = 513;    // Cn-02 x 10
inline constexpr quint16 MaxVoltage = 514;      // Cn-03 x 10
inline constexpr quint16 MotorCurrent = 520;    // Cn-09 x 10
inline constexpr quint16 FirmwareProbe2 = 1323; // Bn-44
inline constexpr quint16 PidGain = 1296;        // Bn-17..Bn-19
inline constexpr quint16 PidDerivative = 1298;
inline constexpr quint16 WriteSequenceEnd = 2304; // 0 after every completed write sequence
} // namespace DriveRegister

namespace CommandWord {
inline constexpr quint16 Run = 0x0001;
inline constexpr quint16 Reverse = 0x0002;
inline constexpr quint16 FaultReset = 8;
inline constexpr quint16 ProgramMode = 512;
inline constexpr quint16 DriveMode = 256;
} // namespace CommandWord

namespace StatusBit {
inline constexpr quint16 Running = 0x0001;
inline constexpr quint16 Reverse = 0x0004;
inline constexpr quint16 Ready = 0x0008;
inline constexpr quint16 DriveMode = 0x0010; // clear in program mode
inline constexpr quint16 Alarm = 0x0040;
inline constexpr quint16 Fault = 0x0080;
} // namespace StatusBit

inline constexpr quint16 kFrequencyFullScale = 30000; // counts for the maximum output frequency
inline constexpr quint16 kVfCurveExtended = 15;

enum class RegisterAccess { Read, Write, ReadWrite };

struct DriveRegisterEntry
{
    quint16 first;
    quint16 last;
    RegisterAccess access;
    const char* meaning;
};

// Every register above with its direction and meaning, in register order.
const DriveRegisterEntry* driveRegisterTable(int* count);
// Entry covering a register, nullptr for the parameters' own registers.
const DriveRegisterEntry* findDriveRegister(quint16 registerNumber);

} // namespace kx
