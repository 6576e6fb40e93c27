#include "cli/DriveSession.h"
#include "cli/TransferCommands.h"

#include <QCommandLineParser>

namespace kx {

int runWriteCommand(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Writes a project file's parameters to the drive, with the "
                                                    "checks and questions of \"Write all parameters to drive\"."));
    parser.addOption({QStringLiteral("yes"), QStringLiteral("Answer every question with Yes (else the cautious answer).")});
    int exitCode = 0;
    if (!parseDriveCommand(parser, QStringLiteral("write"), 1, arguments, out, err, exitCode))
        return exitCode;
    DriveSession session(out, parser.isSet(QStringLiteral("yes")));
    if (!session.loadProject(parser.positionalArguments().first())) {
        err << "ERROR: the project file could not be loaded\n";
        return 1;
    }
    if (const int status = session.open(parser, err))
        return status;
    if (!session.commands.WriteAllCommand()) {
        err << "ERROR: the parameters were not written\n";
        return 1;
    }
    return 0;
}

} // namespace kx
