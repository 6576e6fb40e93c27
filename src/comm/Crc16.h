#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace kx {

// CRC-16/MODBUS: initial 0xFFFF, reflected polynomial 0xA001, no final XOR.
quint16 crc16Modbus(const char* data, qsizetype length);
inline quint16 crc16Modbus(const QByteArray& bytes)
{
    return crc16Modbus(bytes.constData(), bytes.size());
}

// Appends the CRC of everything in the frame so far, low byte first.
void appendCrc(QByteArray& frame);

} // namespace kx
