/*
 * Builds the two eight-byte RTU requests the link sends: station, function, big-endian register
 * and big-endian word, then the CRC that appendCrc adds.
 */
#include "comm/ModbusFrames.h"

#include "comm/Crc16.h"

namespace kx {

static QByteArray buildRequest(quint8 station, quint8 function, quint16 registerNumber, quint16 word)
{
    // The sum wraps modulo 65536; register 0x0102 goes out as bytes 01 02.
    const quint16 wireRegister = quint16(registerNumber + kBaseAddress);
    QByteArray frame;
    frame.reserve(kRequestLength);
    frame.append(char(station));
    frame.append(char(function));
    frame.append(char(wireRegister >> 8));
    frame.append(char(wireRegister & 0xFF));
    frame.append(char(word >> 8));
    frame.append(char(word & 0xFF));
    appendCrc(frame);
    return frame;
}

QByteArray BuildReadRequest(quint8 station, quint16 registerNumber)
{
    // For a read the word is the register count, always one here.
    return buildRequest(station, kFunctionRead, registerNumber, 1);
}

QByteArray BuildWriteRequest(quint8 station, quint16 registerNumber, quint16 value)
{
    return buildRequest(station, kFunctionWrite, registerNumber, value);
}

} // namespace kx
