#pragma once

#include <QByteArray>
#include <QString>

namespace kx {

// The safe save of a file's whole content, with a failure that names what the system refused:
// "No space left on device", "File too large", "Permission denied". Qt's buffered file loses that
// reason on a short write (it then says "Unknown error", or nothing at all), so after a failure the
// same bytes are written once more, unbuffered, into a scratch file beside the target (removed
// at once), and the reason that write meets is the one reported. The target is never touched.
bool saveWithCause(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// The reason writing `bytes` beside `path` fails, or an empty text when it would succeed.
QString writeFailureCause(const QString& path, const QByteArray& bytes);

} // namespace kx
