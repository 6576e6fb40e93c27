#pragma once

#include "model/ProgramMemory.h"

#include <QByteArray>
#include <QElapsedTimer>

#include <map>

namespace kx {

// Modbus exception codes the drive answers with.
namespace DriveException {
inline constexpr quint8 Function = 1;
inline constexpr quint8 Register = 2;
inline constexpr quint8 Limit = 3;
inline constexpr quint8 WriteRefused = 7;
} // namespace DriveException

// One KX300 drive on the bus: the parameter registers of its type and firmware generation
// with their ranges, the command, reference, status, fault and monitor registers, and a
// simple motor that ramps its output frequency towards the reference.
class SimulatedDrive
{
public:
    // False from isValid() when the type code or firmware position is not in the catalogue.
    SimulatedDrive(int station, int driveTypeCode, int firmwareIndex);

    bool isValid() const { return m_valid; }
    int station() const { return m_station; }
    int driveTypeCode() const { return m_memory.selection.DriveTypeCode; }
    int firmwareIndex() const { return m_memory.selection.FirmwareIndex; }
    const ProgramMemory& memory() const { return m_memory; }

    // A request without its CRC (address first); the reply with its CRC, or nothing for a
    // broadcast. Refusals are standard exception replies: function | 0x80, code.
    QByteArray handle(const QByteArray& request);

    // Register access as the bus sees it; 0 or an exception code.
    quint8 readRegister(quint16 registerNumber, quint16& value);
    quint8 writeRegister(quint16 registerNumber, quint16 value);

    // The parameter registers and the values they hold, in register order.
    const std::map<quint16, quint16>& parameterWords() const { return m_words; }

    // Faults and alarms as the drive would raise them.
    void raiseFault(quint16 word1, quint16 word2 = 0);
    void setAlarm(quint16 word) { m_alarm = word; }
    bool programMode() const { return m_programMode; }
    // How the drive takes a request for program mode (command word 512): a drive whose keypad
    // holds it in drive mode refuses it (exception 7) or takes the write and stays put.
    enum class ProgramModeRequests { Allow, Refuse, Ignore };
    void setProgramModeRequests(ProgramModeRequests how) { m_programModeRequests = how; }
    double outputFrequency();
    // The output frequency has reached where the command and reference send it.
    bool settled()
    {
        advance();
        return m_ramping == 0;
    }
    // Seconds from zero to the maximum frequency, both ways; without it the drive ramps with its
    // acceleration and deceleration times (Bn-01, Bn-02).
    void setRampSeconds(double seconds) { m_rampSeconds = seconds; }
    // Mechanical load, 0..1 of rated torque: the output current follows it.
    void setLoad(double load) { m_load = load < 0 ? 0 : (load > 1.5 ? 1.5 : load); }
    // Input terminals closed by the outside world (bits of register 44, besides the run bits).
    void setInputTerminals(quint16 bits) { m_inputBits = bits; }

private:
    void advance();
    double maxFrequency() const;
    quint16 statusWord();
    quint16 monitorWord(quint16 registerNumber);

    int m_station;
    bool m_valid = false;
    ProgramMemory m_memory;
    std::map<quint16, int> m_parameters; // register -> record index, active records only
    std::map<quint16, quint16> m_words;  // parameter register values
    quint16 m_command = 0;
    quint16 m_reference = 0;
    quint16 m_fault1 = 0;
    quint16 m_fault2 = 0;
    quint16 m_alarm = 0;
    quint16 m_sequenceEnd = 0;
    bool m_programMode = false;
    double rampSeconds(bool accelerating) const;
    double seconds() const { return double(m_lastNs) / 1e9; }

    ProgramModeRequests m_programModeRequests = ProgramModeRequests::Allow;
    double m_outputHz = 0.0;
    double m_rampSeconds = -1.0; // < 0: from Bn-01 / Bn-02
    double m_load = 0.6;
    int m_ramping = 0; // +1 accelerating, -1 decelerating, 0 steady
    quint16 m_inputBits = 0;
    QElapsedTimer m_clock;
    qint64 m_lastNs = 0;
};

} // namespace kx
