/*
 * Checks a named file before reading it. refusal gives the reason in words, open adds opening the
 * QFile, and read adds one bounded read; each step runs only while the reason so far is empty.
 */
#include "services/BoundedFile.h"

#include <QFile>
#include <QFileInfo>

namespace kx {

QString BoundedFile::refusal(const QString& path, qint64 limit, const QString& kind)
{
    // Checked in order: missing, then not a regular file (folders, devices, pipes), then larger
    // than `limit` by its current size.
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("No such file or directory");
    if (!info.isFile())
        return QStringLiteral("not a regular file");
    if (info.size() > limit)
        return QStringLiteral("larger than any %1 (%2 bytes)").arg(kind).arg(info.size());
    return QString();
}

bool BoundedFile::open(QFile& file, qint64 limit, const QString& kind, QString* why)
{
    QString refused = refusal(file.fileName(), limit, kind);
    // Opening is tried only when nothing was refused; a failed open reports QFile's own error
    // text.
    if (refused.isEmpty() && !file.open(QIODevice::ReadOnly))
        refused = file.errorString();
    if (why)
        *why = refused;
    return refused.isEmpty();
}

bool BoundedFile::read(const QString& path, qint64 limit, const QString& kind, QByteArray& bytes,
                       QString* why)
{
    QFile file(path);
    if (!open(file, limit, kind, why))
        return false;
    // The file may have grown since it was looked at: never take in more than the limit.
    QByteArray data = file.read(limit + 1);
    if (file.error() != QFileDevice::NoError || data.size() > limit) {
        if (why)
            *why = data.size() > limit ? QStringLiteral("larger than any %1").arg(kind)
                                       : QStringLiteral("read error");
        return false;
    }
    bytes = std::move(data);
    return true;
}

} // namespace kx
