/*
 * Runs the compare subcommand: with one positional project file, it opens a DriveSession, compares
 * that file with the drive, and prints each difference as tab-separated text or as JSON. finish
 * always runs. Its status is the exit status when nothing differs, and kExitDifferences replaces
 * it when anything does.
 */
#include "cli/DriveSession.h"
#include "cli/JsonOutput.h"
#include "cli/LinkReport.h"
#include "cli/TransferCommands.h"

#include <QCommandLineParser>

namespace kx {

int runCompareCommand(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Compares a project file with the drive and prints each differing parameter as code, program value, "
        "drive "
        "value (tab-separated), then \"differences<TAB>N\"; exit status 4 when there is a difference."));
    parser.addOption({QStringLiteral("yes"),
                      QStringLiteral("Answer every question with Yes (else the cautious answer).")});
    addJsonOption(parser);
    int exitCode = 0;
    if (!parseDriveCommand(parser, QStringLiteral("compare"), 1, arguments, out, err, exitCode))
        return exitCode;
    DriveSession session(err, parser.isSet(QStringLiteral("yes")));
    if (const int status = session.open(parser, err))
        return status;
    LinkReport report(parser, session.link, err);
    // With no transactions on the link, the comparison stopped before reaching the drive and its
    // own message is enough; otherwise the link failure is added.
    if (!session.commands.CompareWithFileCommand(parser.positionalArguments().first())) {
        // Stopped before the drive (the file, an answer): its message has said why.
        if (session.link.statistics().transactions > 0)
            printLinkFailure(err, QStringLiteral("the comparison did not run"), session.link,
                             session.settings.stationAddress);
        return kExitFailed;
    }
    const QList<ParameterDifference> differences = session.commands.differences();
    if (jsonWanted(parser)) {
        QJsonArray rows;
        for (const ParameterDifference& d : differences)
            rows.append(QJsonObject{{QStringLiteral("code"), d.code},
                                    {QStringLiteral("title"), d.title},
                                    {QStringLiteral("program"), d.programText},
                                    {QStringLiteral("drive"), d.driveText}});
        printJson(out, {{QStringLiteral("file"), parser.positionalArguments().first()},
                        {QStringLiteral("station"), session.settings.stationAddress},
                        {QStringLiteral("differences"), rows}});
    } else {
        for (const ParameterDifference& d : differences)
            out << d.code << '\t' << d.programText << '\t' << d.driveText << '\n';
        // Plain text ends with the count even when nothing differs, for example "differences", a
        // tab and 0.
        out << "differences\t" << differences.size() << '\n';
    }
    const int status = session.finish(err);
    // finish runs before the status is chosen, so its work and messages happen even when
    // differences replace its status.
    return differences.isEmpty() ? status : kExitDifferences;
}

} // namespace kx
