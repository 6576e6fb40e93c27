#pragma once

#include <QByteArray>
#include <QString>

namespace kx {

// Windows code page 1252, the character set of the drive files. Qt 6.4 has no converter for it.
class Windows1252Codec
{
public:
    // Bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D have no character in the code page; they decode to the
    // control characters of the same number, as Windows does, so they survive a round trip.
    static QString decode(const QByteArray& bytes);
    // Characters outside the code page become '?'.
    static QByteArray encode(const QString& text);
};

} // namespace kx
