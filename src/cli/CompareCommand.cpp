#include "cli/DriveSession.h"
#include "cli/LinkReport.h"
#include "cli/TransferCommands.h"

#include <QCommandLineParser>

namespace kx {

int runCompareCommand(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Compares a project file with the drive and prints each differing parameter as code, program value, drive "
        "value (tab-separated). The comparison running counts as done, whatever it found."));
    parser.addOption({QStringLiteral("yes"), QStringLiteral("Answer every question with Yes (else the cautious answer).")});
    int exitCode = 0;
    if (!parseDriveCommand(parser, QStringLiteral("compare"), 1, arguments, out, err, exitCode))
        return exitCode;
    DriveSession session(out, parser.isSet(QStringLiteral("yes")));
    if (const int status = session.open(parser, err))
        return status;
    LinkReport report(parser, session.link, err);
    if (!session.commands.CompareWithFileCommand(parser.positionalArguments().first())) {
        printLinkFailure(err, QStringLiteral("the comparison did not run"), session.link, session.settings.stationAddress);
        return kExitFailed;
    }
    const QList<ParameterDifference> differences = session.commands.differences();
    for (const ParameterDifference& d : differences)
        out << d.code << '\t' << d.programText << '\t' << d.driveText << '\n';
    out << "differences\t" << differences.size() << '\n';
    return session.finish(out);
}

} // namespace kx
