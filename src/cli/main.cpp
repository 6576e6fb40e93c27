#include "cli/DefinitionCommand.h"
#include "cli/ParamsCommand.h"
#include "cli/ProjectCommand.h"
#include "cli/RegisterCommands.h"
#include "cli/TransferCommands.h"

#include "model/FatalError.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdlib>

namespace {

struct Command
{
    const char* name;
    const char* synopsis;
    int (*run)(const QStringList& arguments, QTextStream& out, QTextStream& err);
};

// One line per subcommand; each lives in its own file.
const Command kCommands[] = {
    {"definition", "definition check FILE [--answer ok|cancel]\n"
                   "      check a drive definition file as the program's start-up scan does",
     kx::runDefinitionCommand},
    {"params", "params [--type CODE] [--firmware INDEX] [--50hz] [--definition FILE]\n"
               "      print program memory for a drive selection, one tab-separated line per parameter",
     kx::runParamsCommand},
    {"project", "project check FILE [--answer ok|cancel] | project write FILE [--type CODE] [--firmware INDEX] [--50hz]",
     kx::runProjectCommand},
    {"read-register", "read-register --port DEV|ComN [--station N] --register R [line options]", kx::runReadRegisterCommand},
    {"write-register", "write-register --port DEV|ComN [--station N] --register R --value V [line options]", kx::runWriteRegisterCommand},
    {"scan", "scan --port DEV|ComN [--station N | --network N] [line options]", kx::runScanCommand},
    {"read", "read --port DEV|ComN [--station N] --out FILE.KX3 [line options]", kx::runReadCommand},
    {"write", "write FILE.KX3 --port DEV|ComN [--station N] [--yes] [line options]", kx::runWriteCommand},
    {"compare", "compare FILE.KX3 --port DEV|ComN [--station N] [--yes] [line options]", kx::runCompareCommand},
    {"backup", "backup --port DEV|ComN [--station N] --out FILE.KXB [--yes] [line options]", kx::runBackupCommand},
};

void printUsage(QTextStream& out)
{
    out << "usage: kxlink-cli COMMAND [options]\n\ncommands:\n";
    for (const Command& c : kCommands)
        out << "  " << c.synopsis << '\n';
    out << "\nRun kxlink-cli COMMAND --help for the options of a command.\n";
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kxlink-cli"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    kx::setFatalErrorHandler([](const QString& message) {
        QTextStream(stderr) << "ERROR: " << message << '\n';
        std::exit(EXIT_FAILURE);
    });

    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty() || args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h")) {
        printUsage(out);
        return args.isEmpty() ? 2 : 0;
    }
    const QString command = args.takeFirst();
    for (const Command& c : kCommands) {
        if (command == QLatin1String(c.name))
            return c.run(args, out, err);
    }
    err << "ERROR: unknown command " << command << '\n';
    printUsage(err);
    return 2;
}
