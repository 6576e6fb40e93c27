#include "cli/DriveSession.h"
#include "cli/FleetCommands.h"
#include "cli/LinkReport.h"
#include "cli/TransferCommands.h"

#include <QCommandLineParser>

namespace kx {

int runWriteCommand(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Writes a project file's parameters to the drive, with the "
                                                    "checks and questions of \"Write all parameters to drive\"."));
    parser.addOption({QStringLiteral("yes"), QStringLiteral("Answer every question with Yes (else the cautious answer).")});
    parser.addOption({QStringLiteral("no-verify"),
                      QStringLiteral("Do not read the written parameters back (by default every written register "
                                     "is read back and compared; a difference fails the write).")});
    parser.addOption({QStringLiteral("network"),
                      QStringLiteral("Write each listed station (1-31, 1,3,5-7) its backup station-NNN-*.KXB from "
                                     "--dir instead of FILE; --port may be given once per line."),
                      QStringLiteral("LIST")});
    parser.addOption({QStringLiteral("dir"), QStringLiteral("Folder of the backups for --network."),
                      QStringLiteral("DIR")});
    int exitCode = 0;
    const bool fleet = arguments.contains(QStringLiteral("--network"));
    if (!parseDriveCommand(parser, QStringLiteral("write"), fleet ? 0 : 1, arguments, out, err, exitCode))
        return exitCode;
    if (fleet)
        return runFleetWrite(parser, out, err);
    DriveSession session(err, parser.isSet(QStringLiteral("yes")));
    if (!session.loadProject(parser.positionalArguments().first()))
        return kExitFailed; // its message said why
    if (const int status = session.open(parser, err))
        return status;
    LinkReport report(parser, session.link, err);
    session.preferences.VerifyDownload = !parser.isSet(QStringLiteral("no-verify"));
    if (!session.commands.WriteAllCommand()) {
        const TransferEngine::WriteReport& written = session.engine.writeReport();
        const int station = session.settings.stationAddress;
        if (!written.verifyDifferences.isEmpty()) {
            err << "ERROR: the drive at station " << station << " does not hold what was written ("
                << written.verifyDifferences.size() << " difference(s)):\n";
            for (const QString& line : written.verifyDifferences)
                err << "  " << line << '\n';
        } else if (written.written == 0) {
            printLinkFailure(err, QStringLiteral("no parameter was written, the drive's settings are as they were;"),
                             session.link, station);
        } else {
            QString what = QStringLiteral("the write stopped part-way: %1 parameter(s) were written").arg(written.written);
            if (!written.firstNotWritten.isEmpty())
                what += QStringLiteral(", the first not written is ") + written.firstNotWritten;
            else
                what += QStringLiteral(", then the write sequence could not be closed");
            what += QStringLiteral("; the drive now holds a mix of old and new settings;");
            printLinkFailure(err, what, session.link, station);
        }
        return kExitFailed;
    }
    session.settleSkippedWrites();
    return session.finish(err);
}

} // namespace kx
