#include "cli/DriveSession.h"
#include "cli/LinkReport.h"
#include "cli/TransferCommands.h"

#include "files/FileCommands.h"
#include "files/ProjectFileWriter.h"

#include <QCommandLineParser>

namespace kx {

int runReadCommand(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Reads every parameter from the drive (taking over its type and firmware) and saves them as a "
                       "project file."));
    parser.addOption({QStringLiteral("out"), QStringLiteral("Project file to write (.KX3)."), QStringLiteral("FILE")});
    int exitCode = 0;
    if (!parseDriveCommand(parser, QStringLiteral("read"), 0, arguments, out, err, exitCode))
        return exitCode;
    if (parser.value(QStringLiteral("out")).isEmpty()) {
        err << "ERROR: read needs --out FILE.KX3\n";
        return 2;
    }
    const QString path = FileCommands::withProjectExtension(parser.value(QStringLiteral("out")));
    DriveSession session(out, false);
    if (const int status = session.open(parser, err))
        return status;
    LinkReport report(parser, session.link, err);
    if (!session.commands.ReadAllCommand()) {
        printLinkFailure(err, QStringLiteral("reading the drive failed"), session.link, session.settings.stationAddress);
        return kExitFailed;
    }
    ProjectFileWriter writer(session.memory, session.prompt);
    writer.setAdvancedAccess(session.preferences.AdvancedAccess);
    if (!writer.WriteProjectFile(path, nullptr)) {
        err << "ERROR: " << path << " was not written\n";
        return kExitFailed;
    }
    out << "wrote\t" << path << '\n';
    return session.finish(out);
}

} // namespace kx
