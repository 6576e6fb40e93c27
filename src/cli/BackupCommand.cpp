#include "cli/DriveSession.h"
#include "cli/FleetCommands.h"
#include "cli/LinkReport.h"
#include "cli/TransferCommands.h"

#include <QCommandLineParser>

namespace kx {

int runBackupCommand(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Reads the drive and saves its settings as a backup file "
                                                    "(\".KXB\" is appended unless the name ends in it)."));
    parser.addOption({QStringLiteral("out"), QStringLiteral("Backup file to write."), QStringLiteral("FILE")});
    parser.addOption({QStringLiteral("yes"), QStringLiteral("Overwrite an existing file.")});
    parser.addOption({QStringLiteral("network"),
                      QStringLiteral("Back up every drive found among these stations (1-31, 1,3,5-7) into --out-dir; "
                                     "--port may be given once per line, the lines run side by side."),
                      QStringLiteral("LIST")});
    parser.addOption({QStringLiteral("out-dir"), QStringLiteral("Folder of the backups of --network."),
                      QStringLiteral("DIR")});
    int exitCode = 0;
    if (!parseDriveCommand(parser, QStringLiteral("backup"), 0, arguments, out, err, exitCode))
        return exitCode;
    if (parser.isSet(QStringLiteral("network")))
        return runFleetBackup(parser, out, err);
    if (parser.value(QStringLiteral("out")).isEmpty()) {
        err << "ERROR: backup needs --out FILE.KXB\n";
        return 2;
    }
    DriveSession session(out, parser.isSet(QStringLiteral("yes")));
    if (const int status = session.open(parser, err))
        return status;
    LinkReport report(parser, session.link, err);
    const QString path = DriveCommands::backupFileName(parser.value(QStringLiteral("out")));
    // A fresh program has no selection of its own: it takes the drive's, as going online does.
    if (!session.recognition.ScanDrive(ScanMode::Silent)) {
        printLinkFailure(err, QStringLiteral("no drive answered"), session.link, session.settings.stationAddress);
        return kExitFailed;
    }
    session.recognition.TakeScannedDrive();
    if (!session.commands.BackupDrive(path)) {
        printLinkFailure(err, QStringLiteral("no backup was written"), session.link, session.settings.stationAddress);
        return kExitFailed;
    }
    out << "wrote\t" << path << '\n';
    return session.finish(out);
}

} // namespace kx
