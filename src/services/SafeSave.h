#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QIODevice;

namespace kx {

// Every file the program writes goes through here: the body is written to a temporary file beside the
// target, flushed and synced, and only then renamed over the target. On any failure (a full disk, a
// failing device, a writer that gives up) the temporary file is removed and the previous file stays
// exactly as it was.
class SafeSave
{
public:
    using Writer = std::function<bool(QIODevice& out)>;

    // True when the whole body reached the disk under `path`. `error` (may be null) gets the reason.
    static bool write(const QString& path, const Writer& writer, QString* error = nullptr);
    static bool write(const QString& path, const QByteArray& bytes, QString* error = nullptr);
};

} // namespace kx
