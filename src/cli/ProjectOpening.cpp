/*
 * Gives every command one way to open files and one way to test, before work starts, that an
 * output can be written. Definition files are scanned from the standard folders beside the
 * executable. A project then opens through FileCommands with a local event log and, unless the
 * caller passes one, a local document state.
 */
#include "cli/ProjectOpening.h"

#include "files/DefinitionFiles.h"
#include "files/DocumentState.h"
#include "files/FileCommands.h"
#include "files/FilePreferences.h"
#include "model/ProgramMemory.h"
#include "services/EventLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QTextStream>

namespace kx {

void loadDefinitionFiles(ProgramMemory& memory, PromptService& prompt)
{
    ScanDefinitionFiles(memory, prompt, standardDefinitionFolders(QCoreApplication::applicationDirPath()));
}

bool openProjectFile(ProgramMemory& memory, PromptService& prompt, const QString& path,
                     FilePreferences& preferences, DocumentState* document)
{
    EventLog log; // a command's own log is its output, not this
    DocumentState own;
    // Without a caller's document, the local one receives the document state and is dropped on
    // return; a caller that needs the project's information passes its own.
    FileCommands commands(memory, prompt, log, preferences, document ? *document : own, nullptr);
    // Only a name ending in .KXB, in any case, opens as a backup; every other name opens as a
    // project.
    const OpenKind kind =
        path.endsWith(QLatin1String(".KXB"), Qt::CaseInsensitive) ? OpenKind::Backup : OpenKind::Project;
    return commands.OpenPath(path, kind);
}

bool checkWritableFolder(const QString& folder, QTextStream& err)
{
    // mkpath also returns true for a folder that already exists, so only a folder that cannot be
    // made fails here.
    if (!QDir().mkpath(folder)) {
        err << "ERROR: " << QDir::toNativeSeparators(folder) << ": the folder cannot be made\n";
        return false;
    }
    // A file made and removed again: the only sure test that a save will be let in.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".kxlink-XXXXXX")));
    if (!probe.open()) {
        err << "ERROR: " << QDir::toNativeSeparators(folder) << ": no file can be written here ("
            << probe.errorString() << ")\n";
        return false;
    }
    return true;
}

bool checkWritable(const QString& path, QTextStream& err)
{
    const QFileInfo info(path);
    if (info.isDir()) {
        err << "ERROR: " << QDir::toNativeSeparators(path) << ": is a folder, not a file\n";
        return false;
    }
    // A missing folder is refused here, not made as checkWritableFolder would. A file that already
    // exists at path is not refused.
    if (!info.absoluteDir().exists()) {
        err << "ERROR: " << QDir::toNativeSeparators(path) << ": the folder "
            << QDir::toNativeSeparators(info.absolutePath()) << " does not exist\n";
        return false;
    }
    return checkWritableFolder(info.absolutePath(), err);
}

} // namespace kx
