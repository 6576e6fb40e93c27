#include "services/SafeSave.h"

#include <QSaveFile>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace kx {

namespace {

bool syncToDisk(QSaveFile& file)
{
    const int fd = file.handle();
    if (fd < 0)
        return false;
#ifdef Q_OS_WIN
    return _commit(fd) == 0;
#else
    return ::fsync(fd) == 0;
#endif
}

} // namespace

bool SafeSave::write(const QString& path, const Writer& writer, QString* error)
{
    QSaveFile file(path);
    // Writing straight into the target would destroy it on failure; never fall back to that.
    file.setDirectWriteFallback(false);
    auto fail = [&](const QString& reason) {
        if (error)
            *error = reason;
        file.cancelWriting();
        return false;
    };
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    if (!writer(file))
        return fail(file.error() != QFileDevice::NoError ? file.errorString()
                                                         : QStringLiteral("write refused"));
    // Small files sit in QIODevice's buffer until here: a full disk shows up at this flush, and a
    // commit() that never saw it would rename an empty file over the old one.
    if (file.error() != QFileDevice::NoError || !file.flush())
        return fail(file.errorString());
    if (!syncToDisk(file))
        return fail(QStringLiteral("could not sync the file to disk"));
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool SafeSave::write(const QString& path, const QByteArray& bytes, QString* error)
{
    return write(
        path, [&bytes](QIODevice& out) { return out.write(bytes) == bytes.size(); }, error);
}

} // namespace kx
