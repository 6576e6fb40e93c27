/*
 * Converts between RTU frames and the MBAP frames a Modbus gateway uses, and tells from its first
 * bytes how long an RTU frame will be. Outgoing frames lose their station byte and CRC to a
 * seven-byte MBAP header. Incoming frames are cut off a receive buffer one at a time and given a
 * freshly computed CRC, so the link's RTU checks run unchanged.
 */
#include "comm/ModbusTcpFrames.h"

#include "comm/Crc16.h"

namespace kx {

namespace {

quint16 be16(const QByteArray& b, int at)
{
    return quint16((quint8(b.at(at)) << 8) | quint8(b.at(at + 1)));
}

void appendBe16(QByteArray& b, quint16 v)
{
    b.append(char(v >> 8));
    b.append(char(v & 0xFF));
}

} // namespace

QByteArray mbapFromRtu(const QByteArray& rtu, quint16 transactionId)
{
    if (rtu.size() < 4)
        return {};
    // Keeps function and data only. An eight-byte read request leaves five bytes, giving a length
    // field of 6 and a twelve-byte frame.
    const QByteArray pdu = rtu.mid(1, rtu.size() - 3);
    QByteArray frame;
    appendBe16(frame, transactionId);
    appendBe16(frame, 0); // protocol: Modbus
    appendBe16(frame, quint16(pdu.size() + 1));
    frame.append(rtu.at(0));
    frame.append(pdu);
    return frame;
}

std::optional<MbapFrame> takeMbapFrame(QByteArray& buffer, bool* garbage)
{
    if (garbage)
        *garbage = false;
    if (buffer.size() < 6)
        return std::nullopt;
    const quint16 length = be16(buffer, 4);
    // A unit id and a function code at least; a PDU is at most 253 bytes.
    if (be16(buffer, 2) != 0 || length < 2 || length > 254) {
        buffer.clear();
        if (garbage)
            *garbage = true;
        return std::nullopt;
    }
    // A valid header whose body has not fully arrived stays in the buffer for the next call.
    if (buffer.size() < 6 + length)
        return std::nullopt;
    MbapFrame frame;
    frame.transactionId = be16(buffer, 0);
    frame.rtu = buffer.mid(6, length);
    const quint16 crc = crc16Modbus(frame.rtu);
    frame.rtu.append(char(crc & 0xFF)); // the CRC goes low byte first on the serial line
    frame.rtu.append(char(crc >> 8));
    buffer.remove(0, 6 + length);
    return frame;
}

int rtuReplyLength(const QByteArray& bytes)
{
    if (bytes.size() < 2)
        return 0;
    const quint8 function = quint8(bytes.at(1));
    // Tested first, so an exception reply such as 0x83 is five bytes whatever its function.
    if (function & 0x80)
        return 5;
    if (function == 0x06)
        return 8;
    // Station, function, byte count, data and two CRC bytes: a count of 2 gives 7.
    if (function == 0x03)
        return bytes.size() < 3 ? 0 : 5 + quint8(bytes.at(2));
    return -1;
}

int rtuRequestLength(const QByteArray& bytes)
{
    if (bytes.size() < 2)
        return 0;
    const quint8 function = quint8(bytes.at(1));
    return function == 0x03 || function == 0x06 ? 8 : -1;
}

} // namespace kx
