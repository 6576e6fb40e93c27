#include "cli/DriveSession.h"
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
    int exitCode = 0;
    if (!parseDriveCommand(parser, QStringLiteral("backup"), 0, arguments, out, err, exitCode))
        return exitCode;
    if (parser.value(QStringLiteral("out")).isEmpty()) {
        err << "ERROR: backup needs --out FILE.KXB\n";
        return 2;
    }
    DriveSession session(out, parser.isSet(QStringLiteral("yes")));
    if (const int status = session.open(parser, err))
        return status;
    const QString path = DriveCommands::backupFileName(parser.value(QStringLiteral("out")));
    // A fresh program has no selection of its own: it takes the drive's, as going online does.
    if (!session.recognition.ScanDrive(ScanMode::Silent)) {
        err << "ERROR: no drive answered at station " << session.settings.stationAddress << '\n';
        return 1;
    }
    session.recognition.TakeScannedDrive();
    if (!session.commands.BackupDrive(path)) {
        err << "ERROR: no backup was written\n";
        return 1;
    }
    out << "wrote\t" << path << '\n';
    return 0;
}

} // namespace kx
