/*
 * Reads and writes the event log as plain text lines and runs the save and open dialogs around
 * that. Saving asks for a name whose extension is forced to the exact ".INF" spelling, then writes
 * through the safe-save path. Opening asks for a file, reads it within the size limit and replaces
 * the log's lines only when the read succeeded.
 */
#include "app/EventLogFile.h"

#include "files/Windows1252Codec.h"
#include "services/BoundedFile.h"
#include "services/EventLog.h"
#include "services/PromptService.h"
#include "services/SafeSave.h"
#include "services/SaveFileChoice.h"

#include <QFile>
#include <QFileInfo>

namespace kx {

namespace {

const QString kExtension = QStringLiteral(".INF");
const QString kFilter = QStringLiteral("Information Center Contents (*.INF)");

} // namespace

QString EventLogFile::suggestedName(const QString& projectFileName, const QString& projectName)
{
    if (!projectFileName.isEmpty()) {
        const QFileInfo info(projectFileName);
        // A bare name such as "proj.kx3" yields "proj.INF" with no folder, while "/data/proj.kx3"
        // yields "/data/proj.INF"; completeBaseName keeps inner dots, so "a.b.kx3" becomes
        // "a.b.INF".
        const QString dir = info.path() == QLatin1String(".") && !projectFileName.contains(QLatin1Char('/'))
                                ? QString()
                                : info.path() + QLatin1Char('/');
        return dir + info.completeBaseName() + QStringLiteral(".INF");
    }
    if (!projectName.isEmpty())
        return projectName + QStringLiteral(".INF");
    return QStringLiteral("KXPROJECT.INF");
}

bool EventLogFile::writeLines(const QString& path, const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += Windows1252Codec::encode(line) + "\r\n";
    return SafeSave::write(path, bytes);
}

bool EventLogFile::readLines(const QString& path, QStringList& lines)
{
    QByteArray data;
    if (!BoundedFile::read(path, kMaxFileSize, QStringLiteral("event log"), data))
        return false;
    // Splitting on LF and then dropping a trailing CR reads both CR LF and bare LF files:
    // "a\r\nb\r\n" gives "a", "b" and an empty last piece that the next step removes.
    QStringList result = Windows1252Codec::decode(data).split(QLatin1Char('\n'));
    for (QString& line : result) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    // The last line end closes the last line; it starts no new one.
    if (!result.isEmpty() && result.last().isEmpty())
        result.removeLast();
    // The caller's list is replaced only after a successful read.
    lines = result;
    return true;
}

bool EventLogFile::save(const EventLog& log, PromptService& prompt, const QString& suggested)
{
    const SaveChoice choice = chooseSaveFile(
        prompt, {QStringLiteral("Save Information Center Contents"), kFilter, suggested, {}},
        {kExtension, ExtensionSpelling::Exact,
         QStringLiteral("The Extension specified does not match the event file extension, the program will "
                        "automatically update the specified extension to the correct extension.")});
    if (!choice.chosen())
        return false;
    const QString& path = choice.path;
    if (!writeLines(path, log.lines())) {
        prompt.error(QStringLiteral("Error while saving event log!"));
        return false;
    }
    return true;
}

bool EventLogFile::open(EventLog& log, PromptService& prompt)
{
    const QString path = prompt.openFileName(
        {QStringLiteral("Open Information Center Contents"), kFilter, QStringLiteral("*.INF"), {}});
    if (path.isEmpty())
        return false;
    QStringList lines;
    if (!readLines(path, lines)) {
        prompt.error(QStringLiteral("Error while opening event log!"));
        return false;
    }
    // The log is replaced only after the whole file was read, so a failed open leaves it as it
    // was.
    log.setLines(lines);
    return true;
}

} // namespace kx
