/*
 * Simulates one drive answering Modbus read and write requests from an in-memory register set. The
 * constructor loads the active parameter records of the chosen type and firmware into m_words, and
 * m_parameters remembers each register's record so writeRegister can check ranges and modes.
 * handle decodes a request and calls readRegister or writeRegister for each register. Those serve
 * the fixed command, status and fault registers, compute monitor registers, or fall back to
 * parameter words. Anything that depends on motion first calls advance, which ramps the output by
 * the wall-clock time since the last call.
 */
#include "sim/SimulatedDrive.h"

#include "comm/Crc16.h"
#include "comm/ModbusFrames.h"
#include "comm/RegisterMap.h"
#include "model/DriveCatalogue.h"
#include "model/ValueConventions.h"

#include <algorithm>
#include <cmath>

namespace kx {

namespace {
// Station, function with its top bit set, code, then CRC; for station 3, function 3 and code 2,
// the bytes before the CRC are 03 83 02.
QByteArray exceptionReply(quint8 station, quint8 function, quint8 code)
{
    QByteArray reply;
    reply.append(char(station));
    reply.append(char(function | 0x80));
    reply.append(char(code));
    appendCrc(reply);
    return reply;
}
// Acceleration and deceleration time 1 (Bn-01, Bn-02), seconds x 10.
constexpr quint16 kAccelerationTime = 1280;
constexpr quint16 kDecelerationTime = 1281;

// Clamps to 0..100 and returns tenths, so 45.67 gives 457 and 120 gives 1000.
quint16 percentWord(double percent)
{
    return quint16(std::lround(std::clamp(percent, 0.0, 100.0) * 10.0));
}

// Big-endian word at offset at: bytes 0x01 0x2C give 300.
quint16 word(const QByteArray& b, int at)
{
    return quint16(quint8(b[at]) << 8 | quint8(b[at + 1]));
}
} // namespace

SimulatedDrive::SimulatedDrive(int station, int driveTypeCode, int firmwareIndex) : m_station(station)
{
    m_clock.start();
    // With an unknown type or firmware, the drive stays invalid and both maps stay empty, so every
    // parameter access fails with DriveException::Register. The clock is already started, so
    // motion still works.
    if (!m_memory.changeSelection(firmwareIndex, driveTypeCode))
        return;
    m_valid = true;
    for (int i = 0; i < m_memory.table.count(); ++i) {
        const ParameterRecord& r = m_memory.table.at(i);
        if (!m_memory.isActive(r))
            continue;
        m_parameters[r.Register] = i;
        m_words[r.Register] = valueToRegister(r, m_memory.value(r));
    }
}

double SimulatedDrive::maxFrequency() const
{
    const auto it = m_words.find(DriveRegister::MaxFrequency);
    // The word is in tenths of a hertz, so 600 gives 60 Hz. A missing or zero word falls back to
    // 60 Hz, which keeps the divisions that use this value away from zero.
    const double hz = it != m_words.end() ? it->second / 10.0 : 60.0;
    return hz > 0 ? hz : 60.0;
}

double SimulatedDrive::rampSeconds(bool accelerating) const
{
    // A non-negative value from setRampSeconds wins. Otherwise the time comes from Bn-01 or Bn-02
    // in tenths of a second, or 10 s when that parameter is absent.
    if (m_rampSeconds >= 0.0)
        return m_rampSeconds;
    const auto it = m_words.find(accelerating ? kAccelerationTime : kDecelerationTime);
    return it != m_words.end() ? it->second / 10.0 : 10.0;
}

void SimulatedDrive::advance()
{
    const qint64 now = m_clock.nsecsElapsed();
    const double dt = double(now - m_lastNs) / 1e9;
    m_lastNs = now;
    // Any fault word makes the drive ramp down to zero even with Run set.
    const bool run = (m_command & CommandWord::Run) && !(m_fault1 || m_fault2);
    const double target = run ? maxFrequency() * m_reference / kFrequencyFullScale : 0.0;
    const bool up = m_outputHz < target;
    const double ramp = rampSeconds(up);
    // The ramp time spans zero to the maximum, so a 60 Hz drive with 10 s ramps moves 0.6 Hz in
    // 0.1 s. A zero ramp steps by the whole maximum. The min and max below stop the output at the
    // target.
    const double step = ramp > 0.0 ? maxFrequency() / ramp * dt : maxFrequency();
    if (up)
        m_outputHz = std::min(target, m_outputHz + step);
    else
        m_outputHz = std::max(target, m_outputHz - step);
    // Because of that clamp, this reads 0 exactly when the output has reached its target.
    m_ramping = m_outputHz < target ? 1 : (m_outputHz > target ? -1 : 0);
}

double SimulatedDrive::outputFrequency()
{
    advance();
    return m_outputHz;
}

void SimulatedDrive::raiseFault(quint16 word1, quint16 word2)
{
    m_fault1 = word1;
    m_fault2 = word2;
}

quint16 SimulatedDrive::statusWord()
{
    advance();
    quint16 s = 0;
    // Running stays set while the output is still coasting down after Run is cleared.
    if ((m_command & CommandWord::Run) || m_outputHz > 0.0)
        s |= StatusBit::Running;
    if (m_command & CommandWord::Reverse)
        s |= StatusBit::Reverse;
    if (!(m_fault1 || m_fault2))
        s |= StatusBit::Ready;
    if (!m_programMode)
        s |= StatusBit::DriveMode;
    if (m_alarm)
        s |= StatusBit::Alarm;
    if (m_fault1 || m_fault2)
        s |= StatusBit::Fault;
    return s;
}

quint16 SimulatedDrive::monitorWord(quint16 reg)
{
    advance();
    const double maxHz = maxFrequency();
    const double fraction = maxHz > 0 ? m_outputHz / maxHz : 0.0;
    const auto ratedIt = m_words.find(DriveRegister::MotorCurrent);
    const double ratedA = ratedIt != m_words.end() ? ratedIt->second / 10.0 : 1.0;
    const double t = seconds();
    const bool turning = m_outputHz > 0;
    // Torque-producing current follows load and speed; accelerating asks for more, a magnetising
    // part flows whenever the motor turns.
    const double torque = m_load * fraction + (m_ramping > 0 ? 1.0 : 0.0);
    // With the default load of 0.6 at full speed and no acceleration, torque is 0.6 and the
    // current is about 0.64 of rated, plus a small ripple.
    const double current =
        turning ? ratedA * (0.28 + 0.6 * torque + 0.04 * std::sin(t * 7.3) + 0.03 * std::sin(t * 0.9)) : 0.0;
    switch (reg) {
    case 36:
        return m_reference;
    case 37:
        return quint16(std::lround(fraction * kFrequencyFullScale));
    case 38: // PG speed, % x 10: slip grows with the load
        // At full speed with load 0.6 this is 98.5 %, returned as 985.
        return percentWord(fraction * (100.0 - 2.5 * m_load));
    case 39:
        return quint16(std::lround(std::max(0.0, current) * 10.0));
    case 40: {
        // The bus sags under load and ripples while the inverter draws from it; braking pumps it up.
        const double nominal = DriveCatalogue::is200VClass(driveTypeCode()) ? 311.0 : 622.0;
        double bus = nominal;
        if (turning)
            bus += nominal * (-0.02 * torque + 0.008 * std::sin(t * 4.4) + 0.004 * std::sin(t * 17.0));
        if (m_ramping < 0)
            bus += nominal * 0.1;
        return quint16(std::lround(bus));
    }
    case 41: // VIN follows the reference, % x 10, with a little noise on the wire
        return percentWord(double(m_reference) / kFrequencyFullScale * 100.0 + 0.3 * std::sin(t * 2.1));
    case 42: // AIN: a slowly drifting sensor
        return percentWord(40.0 + 6.0 * std::sin(t * 0.21) + 1.5 * std::sin(t * 1.7));
    case 43: // AUX
        return percentWord(20.0 + 3.0 * std::sin(t * 0.13 + 1.0));
    case 44: {
        quint16 bits = m_inputBits;
        // The run bit goes on top of the outside terminals: 0x01 without Reverse, 0x02 with it.
        if (m_command & CommandWord::Run)
            bits |= (m_command & CommandWord::Reverse) ? 0x02 : 0x01;
        return bits;
    }
    case 45:
        // Output as thousandths of the maximum: 30 Hz of 60 gives 500.
        return quint16(std::lround(fraction * 1000.0));
    case 46: // AO2 shows the output current against twice the rating
        return percentWord(ratedA > 0 ? current / (2.0 * ratedA) * 100.0 : 0.0);
    case 47: {
        quint16 bits = 0;
        if (m_fault1 || m_fault2)
            bits |= 0x01;
        if (m_outputHz > 0)
            bits |= 0x02;
        if (m_outputHz <= 0)
            bits |= 0x04;
        return bits;
    }
    default:
        return 0;
    }
}

quint8 SimulatedDrive::readRegister(quint16 reg, quint16& value)
{
    value = 0;
    switch (reg) {
    case DriveRegister::Command:
        value = m_command;
        return 0;
    case DriveRegister::Reference:
        value = m_reference;
        return 0;
    case DriveRegister::Status:
        value = statusWord();
        return 0;
    case DriveRegister::Fault1:
        value = m_fault1;
        return 0;
    case DriveRegister::Fault2:
        value = m_fault2;
        return 0;
    case DriveRegister::Alarm:
        value = m_alarm;
        return 0;
    case DriveRegister::DriveType:
        value = quint16(driveTypeCode());
        return 0;
    case DriveRegister::WriteSequenceEnd:
        value = m_sequenceEnd;
        return 0;
    default:
        break;
    }
    // Monitor registers are computed on every read. Any register not handled above must be a
    // parameter word, or the read fails with DriveException::Register.
    if (reg >= DriveRegister::MonitorFirst && reg <= DriveRegister::MonitorLast) {
        value = monitorWord(reg);
        return 0;
    }
    const auto it = m_words.find(reg);
    if (it == m_words.end())
        return DriveException::Register;
    value = it->second;
    return 0;
}

quint8 SimulatedDrive::writeRegister(quint16 reg, quint16 value)
{
    switch (reg) {
    case DriveRegister::Command:
        // advance runs first so the time up to this write is ramped under the old command.
        advance();
        // The special command values match only as whole words; any other value replaces the
        // command, keeping just the Run and Reverse bits. Under Ignore, the write succeeds and
        // program mode is cleared.
        if (value == CommandWord::ProgramMode) {
            if (m_programModeRequests == ProgramModeRequests::Refuse)
                return DriveException::WriteRefused;
            m_programMode = m_programModeRequests == ProgramModeRequests::Allow;
        } else if (value == CommandWord::DriveMode) {
            m_programMode = false;
        } else if (value == CommandWord::FaultReset) {
            m_fault1 = m_fault2 = 0;
        } else {
            m_command = value & (CommandWord::Run | CommandWord::Reverse);
        }
        return 0;
    case DriveRegister::Reference:
        if (value > kFrequencyFullScale)
            return DriveException::Limit;
        advance();
        m_reference = value;
        return 0;
    case DriveRegister::WriteSequenceEnd:
        m_sequenceEnd = value;
        return 0;
    default:
        break;
    }
    // Registers from Status to MonitorLast, and the drive type, cannot be written.
    if ((reg >= DriveRegister::Status && reg <= DriveRegister::MonitorLast) ||
        reg == DriveRegister::DriveType)
        return DriveException::WriteRefused;
    const auto it = m_parameters.find(reg);
    if (it == m_parameters.end())
        return DriveException::Register;
    const ParameterRecord& r = m_memory.table.at(it->second);
    if (r.MonitorOnly)
        return DriveException::WriteRefused;
    const float v = registerToValue(r, value);
    // A list parameter must match one of its options, and any other parameter must be in range.
    // This check comes before the mode and running checks, so a bad value reports
    // DriveException::Limit even when the write would also be refused.
    if (r.isList() ? findOption(r, v) < 0 : !inRange(r, v))
        return DriveException::Limit;
    if (r.ProgramModeOnly && !m_programMode)
        return DriveException::WriteRefused;
    // statusWord counts a motor that is still coasting as running, so these parameters stay locked
    // until the output reaches zero.
    if (!r.RunChangeable && (statusWord() & StatusBit::Running))
        return DriveException::WriteRefused;
    m_words[reg] = value;
    return 0;
}

QByteArray SimulatedDrive::handle(const QByteArray& request)
{
    // The request carries no CRC: a read or write is exactly six bytes of station, function,
    // address word and count or value word.
    if (request.size() < 2)
        return QByteArray();
    const quint8 station = quint8(request[0]);
    const quint8 function = quint8(request[1]);
    const bool broadcast = station == 0;
    QByteArray reply;
    if (function == kFunctionRead) {
        if (request.size() != 6)
            return broadcast ? QByteArray() : exceptionReply(station, function, DriveException::Limit);
        const quint16 first = word(request, 2);
        const quint16 count = word(request, 4);
        if (count < 1 || count > 125)
            return broadcast ? QByteArray() : exceptionReply(station, function, DriveException::Limit);
        reply.append(char(station));
        reply.append(char(function));
        reply.append(char(count * 2));
        for (quint16 i = 0; i < count; ++i) {
            quint16 v = 0;
            // The first register that fails aborts the whole reply with its code.
            if (const quint8 code = readRegister(quint16(first + i), v))
                return broadcast ? QByteArray() : exceptionReply(station, function, code);
            reply.append(char(v >> 8));
            reply.append(char(v & 0xFF));
        }
    } else if (function == kFunctionWrite) {
        if (request.size() != 6)
            return broadcast ? QByteArray() : exceptionReply(station, function, DriveException::Limit);
        const quint8 code = writeRegister(word(request, 2), word(request, 4));
        // A broadcast write is still carried out; only the reply is suppressed.
        if (broadcast)
            return QByteArray();
        if (code)
            return exceptionReply(station, function, code);
        reply = request;
    } else {
        return broadcast ? QByteArray() : exceptionReply(station, function, DriveException::Function);
    }
    if (broadcast)
        return QByteArray();
    appendCrc(reply);
    return reply;
}

} // namespace kx
