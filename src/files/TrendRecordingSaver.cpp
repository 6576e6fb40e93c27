/*
 * Saves the temporary trend recording under a name the user picks. save asks the prompt service
 * for a name and passes it to saveAs, which settles the extension and replace question through
 * settleSaveName and then copies with copyKeepDate. The copy streams 4096-byte blocks into the
 * output device that SafeSave::write provides, then stamps the target with the source's
 * modification time. Each path ends in one Result value, and only a failed copy shows a warning.
 */
#include "files/TrendRecordingSaver.h"

#include "services/PromptService.h"
#include "services/SafeSave.h"
#include "services/SaveFileChoice.h"

#include <QFile>
#include <QFileInfo>

namespace kx {

bool TrendRecordingSaver::copyKeepDate(const QString& from, const QString& to, QString* error)
{
    QFile source(from);
    const QFileInfo info(from);
    // With the short-circuit, a missing path or a directory never reaches open; both report
    // "cannot be read".
    if (!info.isFile() || !source.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("%1 cannot be read").arg(from);
        return false;
    }
    const bool written = SafeSave::write(
        to,
        [&source](QIODevice& out) {
            char block[4096];
            for (;;) {
                // QIODevice::read gives -1 on error and 0 at the end, so the loop ends only on
                // end, read failure or a short write. Returning false makes SafeSave::write report
                // failure.
                const qint64 n = source.read(block, sizeof block);
                if (n < 0)
                    return false;
                if (n == 0)
                    return true;
                if (out.write(block, n) != n)
                    return false;
            }
        },
        error);
    if (!written)
        return false;
    // The recording's date is its content's: playback takes the day from it.
    QFile target(to);
    // The time is set only after a successful write. Failure to open the target or to set the time
    // is ignored, so the save still returns true.
    if (target.open(QIODevice::ReadWrite))
        target.setFileTime(info.lastModified(), QFileDevice::FileModificationTime);
    return true;
}

TrendRecordingSaver::Result TrendRecordingSaver::save(const QString& temporaryPath,
                                                      const QString& proposedName)
{
    const QString chosen = m_prompt.saveFileName({QStringLiteral("Save File"),
                                                  QStringLiteral("KX300 Trend Recorder Files (*.KXO)"),
                                                  proposedName, QString()});
    // An empty name is taken as a cancelled dialog; nothing is copied.
    if (chosen.isEmpty())
        return Result::Cancelled;
    return saveAs(temporaryPath, chosen);
}

TrendRecordingSaver::Result TrendRecordingSaver::saveAs(const QString& temporaryPath, const QString& chosen)
{
    const SaveChoice choice = settleSaveName(
        m_prompt, chosen,
        {QString::fromLatin1(kExtension), ExtensionSpelling::Exact,
         QStringLiteral(
             "The Extension specified does not match the trend recorder's file extension, the program "
             "will automatically update the specified extension to the correct extension.")});
    // When the user declines replacing an existing file, nothing is copied and no warning is
    // shown.
    if (!choice.chosen())
        return Result::Declined;
    const QString& target = choice.path;
    // Copied rather than renamed away: the temporary file stays the last recording, and the old
    // file is replaced only once the copy is whole.
    if (!copyKeepDate(temporaryPath, target)) {
        m_prompt.warning(QStringLiteral("Error saving Trend Recorder file!"));
        return Result::Failed;
    }
    return Result::Saved;
}

} // namespace kx
