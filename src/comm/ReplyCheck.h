#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace kx {

class ReceiveBuffer;

enum class ReplyKind { Read, Write };

// Why a reply was refused, in the order the checks run.
enum class ReplyFault {
    None,
    NoData,
    TooShort,
    DriveError, // 5-byte error reply to a write
    Station,
    Function,
    ByteCount,
    Register,
    Crc,
    Value, // a write reply naming another value than the one sent
    Stray, // bytes beyond the reply, or bytes that came before the request could be answered
};

struct ReplyInspection
{
    ReplyFault fault = ReplyFault::None;
    int errorCode = 0; // drive error replies
    quint16 value = 0; // reads that pass
};

// 7 or 8 bytes, plus the echoed request in echo mode.
int expectedReplyLength(ReplyKind kind, bool echo);
int errorReplyLength(bool echo);
int replyStart(bool echo);

// The checks that follow the two waits, on what the buffer holds once they are over. A reply
// is taken only when the buffer holds exactly the expected frame: bytes beyond it belong to
// no reply of ours. A 5-byte write reply is a drive refusal only when it is a well-formed
// exception (station, function | 0x80, CRC); anything else that short is a damaged reply.
// third: the byte count 2 for reads, the register number sent for writes; writeValue, when
// given, must come back in a write reply.
ReplyInspection inspectReply(const ReceiveBuffer& buffer, ReplyKind kind, bool echo, quint8 station,
                             quint16 third, std::optional<quint16> writeValue = std::nullopt);

// The failure texts the error window shows (writes have their own spacing).
QString replyFaultText(ReplyFault fault, ReplyKind kind);

} // namespace kx
