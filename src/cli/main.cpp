/*
 * Entry point of kxlink-cli. It picks a GUI application for painting reports and a core
 * application otherwise, and installs a fatal-error handler that prints and exits. After handling
 * --version and --help, it matches the first argument exactly against kCommands and passes the
 * remaining arguments to that entry's run function. An unknown word gets an error that suggests
 * the closest command name by edit distance.
 */
#include "cli/DefinitionCommand.h"
#include "cli/FindCommand.h"
#include "cli/LinkOptions.h"
#include "cli/LinkReport.h"
#include "cli/MonitorCommand.h"
#include "cli/ParameterCommands.h"
#include "cli/ParamsCommand.h"
#include "cli/ProjectCommand.h"
#include "cli/RegisterCommands.h"
#include "cli/ReportCommands.h"
#include "cli/TransferCommands.h"
#include "cli/TrendCommand.h"

#include "model/FatalError.h"
#include "services/ProgramVersion.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextStream>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// name is matched exactly against the first argument; synopsis is printed as is in the usage text;
// run gets the arguments after the command name and returns the exit status.
struct Command
{
    const char* name;
    const char* synopsis;
    int (*run)(const QStringList& arguments, QTextStream& out, QTextStream& err);
};

// One line per subcommand; each lives in its own file.
const Command kCommands[] = {
    {"definition",
     "definition check FILE [--answer ok|cancel]\n"
     "      check a drive definition file as the program's start-up scan does",
     kx::runDefinitionCommand},
    {"monitor",
     "monitor check FILE.KXM [--answer ok|cancel]\n"
     "      load a monitor setup file as the panel's \"Open setup\" does",
     kx::runMonitorCommand},
    {"params",
     "params [--type CODE] [--firmware INDEX] [--50hz] [--definition FILE]\n"
     "      print program memory for a drive selection, one tab-separated line per parameter",
     kx::runParamsCommand},
    {"project",
     "project check FILE [--answer ok|cancel] | project write FILE [--type CODE] [--firmware INDEX] [--50hz]",
     kx::runProjectCommand},
    {"diff", "diff A.KX3 B.KX3 [--answer ok|cancel]   settings that differ between two files",
     kx::runDiffCommand},
    {"read-register", "read-register --port DEV|ComN [--station N] --register R [line options]",
     kx::runReadRegisterCommand},
    {"write-register", "write-register --port DEV|ComN [--station N] --register R --value V [line options]",
     kx::runWriteRegisterCommand},
    {"scan", "scan --port DEV|ComN [--station N | --network N] [--json] [line options]", kx::runScanCommand},
    {"find",
     "find --port DEV|ComN [--stations 1-31] [--response-delay MS] [--echo] [--json]\n"
     "      try every line setting the drives support and list each drive found with its settings",
     kx::runFindCommand},
    {"read", "read --port DEV|ComN [--station N] --out FILE.KX3 [--json] [line options]", kx::runReadCommand},
    {"write",
     "write FILE.KX3 --port DEV|ComN [--station N] [--yes | --dry-run [--json]] [--no-verify] [line "
     "options]\n"
     "  write --network LIST --dir DIR --yes --port P [--port P ...] [--no-verify] [line options]",
     kx::runWriteCommand},
    {"get",
     "get CODE... --port DEV|ComN [--station N] [--json] [line options]\n"
     "      read parameters by code (Bn-01): value in real units, list parameters' option number and text",
     kx::runGetCommand},
    {"set",
     "set CODE=VALUE... --port DEV|ComN [--station N] [--advanced] [--json] [line options]\n"
     "      write parameters by code after the group page's checks; nothing is written when one is refused",
     kx::runSetCommand},
    {"compare", "compare FILE.KX3 --port DEV|ComN [--station N] [--yes] [--json] [line options]",
     kx::runCompareCommand},
    {"backup",
     "backup --port DEV|ComN [--station N] --out FILE.KXB [--yes] [line options]\n"
     "  backup --network LIST --out-dir DIR --port P [--port P ...] [line options]",
     kx::runBackupCommand},
    {"export",
     "export FILE.KX3 --format txt|rtf|htm|xhtml|xls|pdf|bmp|gif|jpg|wmf|emf --out FILE\n"
     "      [--view memory|modified|search] [--search TEXT] [--title-info FILE] [--advanced] [--yes]\n"
     "      write the parameter report of a project file as the overview's Export does",
     kx::runExportCommand},
    {"search", "search FILE.KX3 TEXT [--advanced]   the overview lines that match TEXT (terms joined by +)",
     kx::runSearchCommand},
    {"trend",
     "trend record --port DEV|ComN --signals I,.. --seconds S --out FILE.KXO [--nodes N,..]\n"
     "      [--trigger CH --level X [--fall] [--single-shot]] [--rate N] [line options]\n"
     "  trend check FILE.KXO [--answer ok|cancel] [--scaling yes|no]\n"
     "  trend csv FILE.KXO --out FILE.csv",
     kx::runTrendCommand},
};

// The usage text lists the synopses in kCommands order and ends with exitStatusText.
void printUsage(QTextStream& out)
{
    out << "usage: kxlink-cli COMMAND [options] | kxlink-cli --version\n\ncommands:\n";
    for (const Command& c : kCommands)
        out << "  " << c.synopsis << '\n';
    out << "\nRun kxlink-cli COMMAND --help for the options of a command. Line options: --baud, --parity,\n"
           "--data-bits, --stop-bits, --echo, --response-delay, --transmission-delay, --trace (every frame "
           "on\n"
           "stderr) and --stats (line statistics on stderr at the end). Data goes to stdout; messages, log\n"
           "lines and notes go to stderr."
        << kx::exitStatusText();
}

// Edits (insertions, deletions, substitutions) between two words.
int distance(const QString& a, const QString& b)
{
    // This is a one-row edit distance: after pass i, row[j] is the number of edits between the
    // first i characters of a and the first j of b. diagonal keeps the previous pass's row[j-1].
    // Worked example: "wirte" against "write" gives 2, since a swap costs two substitutions.
    std::vector<int> row(std::size_t(b.size()) + 1);
    for (std::size_t j = 0; j < row.size(); ++j)
        row[j] = int(j);
    for (int i = 1; i <= a.size(); ++i) {
        int diagonal = row[0];
        row[0] = i;
        for (int j = 1; j <= b.size(); ++j) {
            const int above = row[std::size_t(j)];
            row[std::size_t(j)] = std::min(
                {above + 1, row[std::size_t(j) - 1] + 1, diagonal + (a.at(i - 1) == b.at(j - 1) ? 0 : 1)});
            diagonal = above;
        }
    }
    return row.back();
}

// The command a mistyped word most likely meant; empty when none is close.
QString nearestCommand(const QString& word)
{
    QString best;
    // Only names within two edits (or prefix matches) are suggested.
    int bestDistance = 3; // more edits than two is another word
    for (const Command& c : kCommands) {
        const QString name = QLatin1String(c.name);
        // A word that starts a command name counts as one edit, and the strict < below keeps the
        // first best entry. So "re" suggests "read-register", which comes before "read" in the
        // table.
        const int d = name.startsWith(word, Qt::CaseInsensitive) ? 1 : distance(word.toLower(), name);
        if (d < bestDistance) {
            best = name;
            bestDistance = d;
        }
    }
    return best;
}

} // namespace

int main(int argc, char* argv[])
{
    // Reports are painted with fonts, which needs the GUI application; no display is required.
    const bool painting = argc > 1 && qstrcmp(argv[1], "export") == 0;
    // Only "export" paints. A platform the user has already set in QT_QPA_PLATFORM is kept.
    if (painting && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application lives until main returns, so the chosen command runs inside it.
    std::unique_ptr<QCoreApplication> app(painting ? new QGuiApplication(argc, argv)
                                                   : new QCoreApplication(argc, argv));
    QCoreApplication::setApplicationName(QStringLiteral("kxlink-cli"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    // A fatal error anywhere ends the process with EXIT_FAILURE, after "ERROR: " and the message
    // on stderr.
    kx::setFatalErrorHandler([](const QString& message) {
        QTextStream(stderr) << "ERROR: " << message << '\n';
        std::exit(EXIT_FAILURE);
    });

    // mid(1) drops the program name, leaving the command and its options.
    QStringList args = QCoreApplication::arguments().mid(1);
    if (!args.isEmpty() && args.first() == QLatin1String("--version")) {
        out << "kxlink-cli " << kx::kProgramVersionText << '\n';
        return 0;
    }
    if (args.isEmpty() || args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h")) {
        printUsage(out);
        // Running with no arguments prints the usage but exits 2, as a misuse; asking for help
        // exits 0.
        return args.isEmpty() ? 2 : 0;
    }
    // takeFirst removes the command word, so the subcommand sees only its own options.
    const QString command = args.takeFirst();
    for (const Command& c : kCommands) {
        if (command == QLatin1String(c.name))
            return c.run(args, out, err);
    }
    const QString nearest = nearestCommand(command);
    err << "ERROR: unknown command " << command;
    if (!nearest.isEmpty())
        err << "; did you mean " << nearest << '?';
    err << "\nRun kxlink-cli --help for the list of commands.\n";
    // An unknown command exits with kExitBadOptions.
    return kx::kExitBadOptions;
}
