#pragma once

#include <QByteArray>
#include <QString>

namespace kx {

// A compound file (the container of Excel 97 workbooks) holding one stream in the root storage,
// version 3 with 512-byte sectors. The stream is padded to 4096 bytes so it never lives in the
// mini stream, which keeps the writer to one allocation table.
class CompoundFile
{
public:
    static QByteArray withStream(const QString& streamName, QByteArray stream);
};

} // namespace kx
