/*
 * Runs the backup subcommand: --network goes to the fleet backup, and otherwise one drive is saved
 * to the --out file. The single-drive path refuses a bad target before any link traffic, opens a
 * DriveSession, scans for the drive and takes its type, then calls BackupDrive. The result is
 * printed as text or JSON, and the exit status comes from the session's finish.
 */
#include "cli/DriveSession.h"
#include "cli/FleetCommands.h"
#include "cli/JsonOutput.h"
#include "cli/LinkReport.h"
#include "cli/ProjectOpening.h"
#include "cli/TransferCommands.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

namespace kx {

int runBackupCommand(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Reads the drive and saves its settings as a backup file "
                                                    "under the name given."));
    parser.addOption({QStringLiteral("out"), QStringLiteral("Backup file to write (written as named)."),
                      QStringLiteral("FILE")});
    parser.addOption({QStringLiteral("yes"), QStringLiteral("Overwrite an existing file.")});
    parser.addOption(
        {QStringLiteral("network"),
         QStringLiteral("Back up every drive found among these stations (1-31, 1,3,5-7) into --out-dir; "
                        "--port may be given once per line, the lines run side by side."),
         QStringLiteral("LIST")});
    parser.addOption({QStringLiteral("out-dir"), QStringLiteral("Folder of the backups of --network."),
                      QStringLiteral("DIR")});
    addJsonOption(parser);
    int exitCode = 0;
    // Backup passes 0 and reads no positional argument; compare passes 1 and reads one file.
    if (!parseDriveCommand(parser, QStringLiteral("backup"), 0, arguments, out, err, exitCode))
        return exitCode;
    if (parser.isSet(QStringLiteral("network")))
        return runFleetBackup(parser, out, err);
    const QString path = parser.value(QStringLiteral("out"));
    if (path.isEmpty()) {
        err << "ERROR: backup needs --out FILE.KXB\n";
        return kExitBadOptions;
    }
    const bool yes = parser.isSet(QStringLiteral("yes"));
    // Before the drive is read: refusals that would otherwise come after the whole read.
    if (!checkWritable(path, err))
        return kExitFailed;
    // Without --yes an existing file stops the command. The same flag also goes to DriveSession.
    if (QFileInfo::exists(path) && !yes) {
        err << "ERROR: " << QDir::toNativeSeparators(path) << ": the file exists; --yes replaces it\n";
        return kExitFailed;
    }
    DriveSession session(err, yes);
    // A non-zero status from open becomes the exit status as it stands.
    if (const int status = session.open(parser, err))
        return status;
    LinkReport report(parser, session.link, err);
    // A fresh program has no selection of its own: it takes the drive's, as going online does.
    if (!session.recognition.ScanDrive(ScanMode::Silent)) {
        printLinkFailure(err, QStringLiteral("no drive answered"), session.link,
                         session.settings.stationAddress);
        return kExitFailed;
    }
    session.recognition.TakeScannedDrive();
    // If the backup report says the drive was read, the failure lay in saving and was reported
    // there; otherwise the link failure is printed here.
    if (!session.commands.BackupDrive(path)) {
        // A save that failed has said so with the file and the cause.
        if (!session.commands.backupReport().read)
            printLinkFailure(err, QStringLiteral("no backup was written"), session.link,
                             session.settings.stationAddress);
        return kExitFailed;
    }
    // JSON carries the path, the station address and the session's notes; plain text prints only
    // "wrote", a tab and the path.
    if (jsonWanted(parser))
        printJson(out, {{QStringLiteral("wrote"), path},
                        {QStringLiteral("station"), session.settings.stationAddress},
                        {QStringLiteral("notes"), QJsonArray::fromStringList(session.notes())}});
    else
        out << "wrote\t" << path << '\n';
    return session.finish(err);
}

} // namespace kx
