#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace kx {

inline constexpr quint8 kFunctionRead = 0x03;
inline constexpr quint8 kFunctionWrite = 0x06;
inline constexpr int kRequestLength = 8;
inline constexpr int kReadReplyLength = 7;
inline constexpr int kWriteReplyLength = 8;
inline constexpr int kErrorReplyLength = 5;
// With echo the line hands back the request ahead of the reply.
inline constexpr int kEchoLength = kRequestLength;

// Master data area base address added to every register number; fixed, never stored.
inline constexpr quint16 kBaseAddress = 0;

// Function 03 for exactly one register, CRC appended.
QByteArray BuildReadRequest(quint8 station, quint16 registerNumber);
// Function 06, CRC appended.
QByteArray BuildWriteRequest(quint8 station, quint16 registerNumber, quint16 value);

} // namespace kx
