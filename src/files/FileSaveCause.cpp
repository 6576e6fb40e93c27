/*
 * Finds the reason a write is refused by repeating it into a scratch file beside the target, and
 * reports that reason when a safe save fails.
 */
#include "files/FileSaveCause.h"

#include "services/SafeSave.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace kx {

QString writeFailureCause(const QString& path, const QByteArray& bytes)
{
    const QFileInfo target(path);
    // The scratch file sits in the target's folder, so it meets the same disk and permissions. Its
    // name adds a leading dot and the process id, and NewOnly refuses a file that already exists.
    QFile probe(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                QStringLiteral(".cause-%1").arg(QCoreApplication::applicationPid()));
    if (!probe.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
        return probe.errorString();
    QString cause;
    qint64 done = 0;
    // Unbuffered, a short write is followed by one that fails and keeps the system's reason.
    while (done < bytes.size()) {
        const qint64 n = probe.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0) {
            cause = probe.errorString();
            break;
        }
        done += n;
    }
    probe.close();
    // Removed whether or not the bytes all went in.
    probe.remove();
    return cause;
}

bool saveWithCause(const QString& path, const QByteArray& bytes, QString* error)
{
    QString reported;
    if (SafeSave::write(path, bytes, &reported))
        return true;
    // The scratch write is tried only when the caller wants the reason.
    if (error) {
        // When the scratch write succeeds, SafeSave's own text is reported.
        const QString cause = writeFailureCause(path, bytes);
        *error = cause.isEmpty() ? reported : cause;
    }
    return false;
}

} // namespace kx
