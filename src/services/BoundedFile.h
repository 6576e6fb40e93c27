#pragma once

#include <QByteArray>
#include <QString>

class QFile;

namespace kx {

// Reading a file the user named. Devices, pipes and folders are refused before a byte is read
// (reading one could block or never end), and so is anything larger than its kind of file can be.
namespace BoundedFile {

// Why `path` is no readable file of at most `limit` bytes, in words for a message ("not a regular
// file"); empty when it is. `kind` names the file in the size refusal ("project file").
QString refusal(const QString& path, qint64 limit, const QString& kind);

// The whole file in one read, never more than `limit` bytes even when the file grows meanwhile.
// False with `why` (optional) filled when it is refused or cannot be read.
bool read(const QString& path, qint64 limit, const QString& kind, QByteArray& bytes, QString* why = nullptr);

// The same checks, then `file` opened for reading, for readers that take it line by line.
bool open(QFile& file, qint64 limit, const QString& kind, QString* why = nullptr);

} // namespace BoundedFile

} // namespace kx
