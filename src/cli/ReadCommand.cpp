/*
 * Reads every parameter from one drive and saves them as a project file at the --out path. The
 * steps run in a fixed order: options, a write test on the path, opening the session, the full
 * read, then the save. Each failure returns at once with its own status, and the session is never
 * opened when --out is missing or unwritable. On success it prints what was written, as text or
 * JSON, and session.finish gives the exit status.
 */
#include "cli/DriveSession.h"
#include "cli/JsonOutput.h"
#include "cli/LinkReport.h"
#include "cli/ProjectOpening.h"
#include "cli/TransferCommands.h"

#include "files/FileCommands.h"
#include "files/ProjectFileWriter.h"

#include <QCommandLineParser>

namespace kx {

int runReadCommand(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Reads every parameter from the drive (taking over its type and firmware) and saves them as a "
        "project file under the name given."));
    parser.addOption({QStringLiteral("out"), QStringLiteral("Project file to write (written as named)."),
                      QStringLiteral("FILE")});
    addJsonOption(parser);
    int exitCode = 0;
    if (!parseDriveCommand(parser, QStringLiteral("read"), 0, arguments, out, err, exitCode))
        return exitCode;
    const QString path = parser.value(QStringLiteral("out"));
    if (path.isEmpty()) {
        err << "ERROR: read needs --out FILE.KX3\n";
        return kExitBadOptions;
    }
    // Before the drive is read: a file that cannot be saved would waste the whole read.
    if (!checkWritable(path, err))
        return kExitFailed;
    DriveSession session(err, false);
    if (const int status = session.open(parser, err))
        return status;
    LinkReport report(parser, session.link, err);
    if (!session.commands.ReadAllCommand()) {
        printLinkFailure(err, QStringLiteral("reading the drive failed"), session.link,
                         session.settings.stationAddress);
        return kExitFailed;
    }
    ProjectFileWriter writer(session.memory, session.prompt);
    // The saved file uses the session preferences' AdvancedAccess setting.
    writer.setAdvancedAccess(session.preferences.AdvancedAccess);
    if (!FileCommands::saveProjectFile(writer, session.prompt, path, nullptr))
        return kExitFailed; // the message named the file and the cause
    if (jsonWanted(parser)) {
        const ProgramMemory& memory = session.memory;
        // The firmware is printed as the firmware list's text for the selected index, and the
        // notes come from the session; the plain output gives only the path.
        printJson(out,
                  {{QStringLiteral("wrote"), path},
                   {QStringLiteral("station"), session.settings.stationAddress},
                   {QStringLiteral("type"), memory.selection.DriveTypeCode},
                   {QStringLiteral("firmware"), memory.firmwareList.text(memory.selection.FirmwareIndex)},
                   {QStringLiteral("notes"), QJsonArray::fromStringList(session.notes())}});
    } else {
        out << "wrote\t" << path << '\n';
    }
    // The status comes from session.finish rather than kExitOk, and is fetched after the file is
    // saved and the result printed.
    return session.finish(err);
}

} // namespace kx
