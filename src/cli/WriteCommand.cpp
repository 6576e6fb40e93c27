/*
 * Runs the "write" subcommand. A --network run goes to the fleet writer. Otherwise the command
 * loads the project file into a DriveSession, opens the link, and sends every parameter through
 * the session's write-all command. A dry run, or a person at a terminal without --yes, first gets
 * the list of changes from previewWrite. A dry run ends there. At a terminal, the list goes to
 * stderr and needs a y/N answer before anything is written. When the write fails, the engine's
 * write report tells which message is printed: read-back differences, nothing written, or a write
 * that stopped part-way.
 */
#include "cli/DriveSession.h"
#include "cli/FleetCommands.h"
#include "cli/JsonOutput.h"
#include "cli/LinkReport.h"
#include "cli/TransferCommands.h"
#include "cli/WritePreview.h"

#include <QCommandLineParser>
#include <QFile>

#include <unistd.h>

namespace kx {

namespace {

// A person at the terminal: stdin and stderr are one, and messages really go to stderr (not to a
// string, as when a test runs the command).
bool talksToTerminal(const QTextStream& err)
{
    // err.device() is null when the stream writes into a string, so a test never waits for an
    // answer, even when it runs from a terminal.
    return err.device() && isatty(STDIN_FILENO) && isatty(STDERR_FILENO);
}

// After the list of changes on a terminal: "12 settings differ; write them? [y/N]".
bool confirmedAtTerminal(int differing, QTextStream& err)
{
    // Worked example: 1 gives "1 setting differs; write it? [y/N] " and 12 gives "12 settings
    // differ; write them? [y/N] "; the flush makes the question show before the read blocks.
    err << (differing == 1 ? QStringLiteral("1 setting differs; write it?")
                           : QStringLiteral("%1 settings differ; write them?").arg(differing))
        << " [y/N] ";
    err.flush();
    QFile in;
    // If stdin cannot be opened, that counts as No, so nothing is written.
    if (!in.open(stdin, QIODevice::ReadOnly))
        return false;
    // Only "y" or "yes", in any case and after trimming, means Yes; an empty line (just Enter) is
    // No, as the capital N in [y/N] shows.
    const QString answer = QString::fromLocal8Bit(in.readLine()).trimmed().toLower();
    return answer == QLatin1String("y") || answer == QLatin1String("yes");
}

} // namespace

int runWriteCommand(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Writes a project file's parameters to the drive, with the "
                       "checks and questions of \"Write all parameters to drive\"."));
    parser.addOption({QStringLiteral("yes"),
                      QStringLiteral("Answer every question with Yes (else the cautious answer).")});
    parser.addOption(
        {QStringLiteral("no-verify"),
         QStringLiteral("Do not read the written parameters back (by default every written register "
                        "is read back and compared; a difference fails the write).")});
    parser.addOption(
        {QStringLiteral("network"),
         QStringLiteral("Write each listed station (1-31, 1,3,5-7) its backup station-NNN-*.KXB from "
                        "--dir instead of FILE; --port may be given once per line."),
         QStringLiteral("LIST")});
    parser.addOption({QStringLiteral("dir"), QStringLiteral("Folder of the backups for --network."),
                      QStringLiteral("DIR")});
    parser.addOption(
        {QStringLiteral("dry-run"),
         QStringLiteral("Read the drive and list what the write would change (code, drive value, file "
                        "value, tab-separated, then \"differences<TAB>N\"); write nothing. Exit status 4 "
                        "when something would change.")});
    addJsonOption(parser);
    int exitCode = 0;
    // This is checked on the raw arguments before parsing, because it sets how many positional
    // arguments parseDriveCommand asks for: none for --network, one (the file) otherwise.
    const bool fleet = arguments.contains(QStringLiteral("--network"));
    if (!parseDriveCommand(parser, QStringLiteral("write"), fleet ? 0 : 1, arguments, out, err, exitCode))
        return exitCode;
    if (fleet)
        return runFleetWrite(parser, out, err);
    const bool yes = parser.isSet(QStringLiteral("yes"));
    const bool dryRun = parser.isSet(QStringLiteral("dry-run"));
    DriveSession session(err, yes);
    // The file is the one positional argument required of parseDriveCommand in this branch.
    if (!session.loadProject(parser.positionalArguments().first()))
        return kExitFailed; // its message said why
    if (const int status = session.open(parser, err))
        return status;
    LinkReport report(parser, session.link, err);
    // A person at a terminal sees what would change before saying yes; a script says --yes.
    if (dryRun || (!yes && talksToTerminal(err))) {
        QList<PlannedChange> changes;
        if (!previewWrite(session, changes, err))
            return kExitFailed;
        if (dryRun) {
            if (jsonWanted(parser)) {
                QJsonArray rows;
                for (const PlannedChange& c : changes)
                    rows.append(QJsonObject{{QStringLiteral("code"), c.code},
                                            {QStringLiteral("title"), c.title},
                                            {QStringLiteral("drive"), c.driveText},
                                            {QStringLiteral("file"), c.fileText}});
                printJson(out, {{QStringLiteral("file"), parser.positionalArguments().first()},
                                {QStringLiteral("station"), session.settings.stationAddress},
                                {QStringLiteral("changes"), rows}});
            } else {
                printPlannedChanges(changes, out);
            }
            // Scripts test the exit status: kExitOk when no register would change,
            // kExitDifferences (4 in the help text) when at least one would.
            return changes.isEmpty() ? kExitOk : kExitDifferences;
        }
        printPlannedChanges(changes, err);
        // If nothing differs, nothing is sent at all, and the command still succeeds.
        if (changes.isEmpty()) {
            err << "No setting differs; nothing was written.\n";
            return kExitOk;
        }
        // A No answer is a failure exit, even though the drive was not touched.
        if (!confirmedAtTerminal(int(changes.size()), err)) {
            err << "Nothing was written.\n";
            return kExitFailed;
        }
        // The person's Yes stands for --yes from here on, so the questions of the write that
        // follows are answered Yes.
        session.prompt.setYes(true);
    }
    // Read-back checking is on unless --no-verify is given; its differences show up in
    // verifyDifferences below.
    session.preferences.VerifyDownload = !parser.isSet(QStringLiteral("no-verify"));
    if (!session.commands.WriteAllCommand()) {
        const TransferEngine::WriteReport& written = session.engine.writeReport();
        const int station = session.settings.stationAddress;
        // Three outcomes are told apart: the write finished but read-back disagrees; no register
        // was written, so the drive is unchanged; or some registers were written before the
        // failure.
        if (!written.verifyDifferences.isEmpty()) {
            err << "ERROR: the drive at station " << station << " does not hold what was written ("
                << written.verifyDifferences.size() << " difference(s)):\n";
            for (const QString& line : written.verifyDifferences)
                err << "  " << line << '\n';
        } else if (written.written == 0) {
            printLinkFailure(
                err, QStringLiteral("no parameter was written, the drive's settings are as they were;"),
                session.link, station);
        } else {
            QString what = QStringLiteral("the write stopped part-way: %1 parameter(s) were written")
                               .arg(written.written);
            // An empty firstNotWritten with a non-zero count means every parameter went out and
            // only the closing of the write sequence failed.
            if (!written.firstNotWritten.isEmpty())
                what += QStringLiteral(", the first not written is ") + written.firstNotWritten;
            else
                what += QStringLiteral(", then the write sequence could not be closed");
            what += QStringLiteral("; the drive now holds a mix of old and new settings;");
            printLinkFailure(err, what, session.link, station);
        }
        return kExitFailed;
    }
    // Only reached after WriteAllCommand succeeded.
    session.settleSkippedWrites();
    return session.finish(err);
}

} // namespace kx
