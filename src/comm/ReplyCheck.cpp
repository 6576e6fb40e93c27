/*
 * Judges the bytes held in a ReceiveBuffer against the frame a read or write request should bring
 * back, and maps each verdict to the text the error window shows. In echo mode the request's own
 * bytes come first, so lengths and offsets are shifted by kEchoLength. inspectReply checks
 * arrival, length, station, function, byte count or register, CRC and then the written value, in
 * that order. It stops at the first failure, so an inspection carries a single fault. The value is
 * filled only for a read that passes every check.
 */
#include "comm/ReplyCheck.h"

#include "comm/Crc16.h"
#include "comm/ModbusFrames.h"
#include "comm/ReceiveBuffer.h"

namespace kx {

int expectedReplyLength(ReplyKind kind, bool echo)
{
    // Reads and writes differ only in the base length taken from the frame constants.
    return (kind == ReplyKind::Read ? kReadReplyLength : kWriteReplyLength) + replyStart(echo);
}

int errorReplyLength(bool echo)
{
    return kErrorReplyLength + replyStart(echo);
}

int replyStart(bool echo)
{
    return echo ? kEchoLength : 0;
}

namespace {
bool crcHolds(const QByteArray& frame)
{
    const int n = int(frame.size());
    // A frame under three bytes cannot hold data plus the two CRC bytes.
    if (n < 3)
        return false;
    const quint16 crc = crc16Modbus(frame.constData(), n - 2);
    // The CRC covers all but the last two bytes and travels low byte first.
    return quint8(frame[n - 2]) == (crc & 0xFF) && quint8(frame[n - 1]) == (crc >> 8);
}
} // namespace

ReplyInspection inspectReply(const ReceiveBuffer& buffer, ReplyKind kind, bool echo, quint8 station,
                             quint16 third, std::optional<quint16> writeValue)
{
    ReplyInspection result;
    const int start = replyStart(echo);
    // This length counts the reply alone, without the echoed request.
    const int length = expectedReplyLength(kind, echo) - start;
    if (!buffer.dataArrived()) {
        result.fault = ReplyFault::NoData;
        return result;
    }
    const quint8 function = kind == ReplyKind::Read ? kFunctionRead : kFunctionWrite;
    // A write buffer of exactly the error-reply length whose station, function with 0x80 and CRC
    // check out is a drive refusal; any other short buffer, including an error reply to a read, is
    // TooShort.
    if (buffer.count() < start + length) {
        const QByteArray tail = buffer.contents().mid(start);
        if (kind == ReplyKind::Write && buffer.count() == errorReplyLength(echo) &&
            quint8(tail[0]) == station && quint8(tail[1]) == (function | 0x80) && crcHolds(tail)) {
            result.fault = ReplyFault::DriveError;
            // The drive's error code is the third byte of the reply.
            result.errorCode = buffer.at(start + 2);
        } else {
            result.fault = ReplyFault::TooShort;
        }
        return result;
    }
    // Extra bytes make the reply Stray even when its first bytes would form a good frame.
    if (buffer.count() > start + length) {
        result.fault = ReplyFault::Stray;
        return result;
    }
    auto byte = [&](int i) { return buffer.at(start + i); };
    const QByteArray reply = buffer.contents().mid(start, length);

    // Header fields are compared before the CRC, so a header mismatch is reported ahead of a CRC
    // error. For a write, register 257 must come back as bytes 1, 1.
    if (byte(0) != station)
        result.fault = ReplyFault::Station;
    else if (byte(1) != function)
        result.fault = ReplyFault::Function;
    else if (kind == ReplyKind::Read && byte(2) != third)
        result.fault = ReplyFault::ByteCount;
    else if (kind == ReplyKind::Write && (byte(2) != (third >> 8) || byte(3) != (third & 0xFF)))
        result.fault = ReplyFault::Register;
    else if (!crcHolds(reply))
        result.fault = ReplyFault::Crc;
    else if (kind == ReplyKind::Write && writeValue && (byte(4) << 8 | byte(5)) != *writeValue)
        result.fault = ReplyFault::Value;
    else if (kind == ReplyKind::Read)
        result.value = quint16(byte(3) * 256 + byte(4));
    return result;
}

QString replyFaultText(ReplyFault fault, ReplyKind kind)
{
    // A write's text differs only by the space before "!"; DriveError shares TooShort's text, and
    // ByteCount, Register and Value have one text each.
    const bool write = kind == ReplyKind::Write;
    switch (fault) {
    case ReplyFault::None:
        return QString();
    case ReplyFault::NoData:
        return write ? QStringLiteral("No message received !") : QStringLiteral("No message received!");
    case ReplyFault::TooShort:
    case ReplyFault::DriveError:
        return write ? QStringLiteral("Not enough data received from the KX300 !")
                     : QStringLiteral("Not enough data received from the KX300!");
    case ReplyFault::Station:
        return write ? QStringLiteral("Slave Address returned does not match !")
                     : QStringLiteral("Slave Address returned does not match!");
    case ReplyFault::Function:
        return write ? QStringLiteral("Function No. returned does not match !")
                     : QStringLiteral("Function No. returned does not match!");
    case ReplyFault::ByteCount:
        return QStringLiteral("Number of Bytes Received does not match!");
    case ReplyFault::Register:
        return QStringLiteral("Parameter No. Received does not match !");
    case ReplyFault::Crc:
        return write ? QStringLiteral("Received CRC does not match !")
                     : QStringLiteral("Received CRC does not match!");
    case ReplyFault::Value:
        return QStringLiteral("Parameter Value Received does not match !");
    case ReplyFault::Stray:
        return write ? QStringLiteral("Unexpected data received from the KX300 !")
                     : QStringLiteral("Unexpected data received from the KX300!");
    }
    // Reached only for a value outside the enumeration.
    return QString();
}

} // namespace kx
