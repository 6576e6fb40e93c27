#pragma once

#include <QByteArray>

#include <optional>

namespace kx {

// Modbus TCP (MBAP) framing, as a gateway between Ethernet and an RS-485 line speaks it: the RTU
// frame's station becomes the unit id, the CRC is dropped and a transaction id pairs each reply
// with its request.
struct MbapFrame
{
    quint16 transactionId = 0;
    QByteArray rtu; // station, function, data, CRC: the frame as it would cross the serial line
};

// The MBAP frame for an RTU frame (whose CRC is dropped unchecked); empty when the frame is too short.
QByteArray mbapFromRtu(const QByteArray& rtu, quint16 transactionId);

// Takes the first complete MBAP frame off the front of `buffer`, giving it back as an RTU frame with a
// fresh CRC. Bytes that cannot begin a frame (protocol id not 0, impossible length) make the whole
// buffer garbage: it is cleared and `garbage` set, since nothing after them can be trusted.
std::optional<MbapFrame> takeMbapFrame(QByteArray& buffer, bool* garbage = nullptr);

// Length of the RTU frame that begins `bytes` (function 03, 06 or an exception reply), 0 while too
// few bytes are there to tell, -1 for a function this protocol subset does not use.
int rtuReplyLength(const QByteArray& bytes);
// The same for a request (03 and 06 requests are both 8 bytes).
int rtuRequestLength(const QByteArray& bytes);

} // namespace kx
