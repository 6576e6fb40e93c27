/*
 * Computes the CRC-16 of a Modbus frame bit by bit, and appends it to a frame.
 */
#include "comm/Crc16.h"

namespace kx {

quint16 crc16Modbus(const char* data, qsizetype length)
{
    quint16 crc = 0xFFFF;
    for (qsizetype i = 0; i < length; ++i) {
        crc ^= quint8(data[i]);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? quint16((crc >> 1) ^ 0xA001) : quint16(crc >> 1);
    }
    return crc;
}

void appendCrc(QByteArray& frame)
{
    const quint16 crc = crc16Modbus(frame);
    // The low byte goes first, as Modbus RTU frames carry their CRC.
    frame.append(char(crc & 0xFF));
    frame.append(char(crc >> 8));
}

} // namespace kx
