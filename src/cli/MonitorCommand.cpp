#include "cli/MonitorCommand.h"

#include "cli/CommandLine.h"
#include "cli/PrintingPrompt.h"
#include "files/MonitorSetupFile.h"
#include "model/ProgramMemory.h"
#include "monitor/MonitorSignals.h"

#include <QCommandLineParser>

namespace kx {

namespace {

const QString kUsage = QStringLiteral("usage: kxlink-cli monitor check FILE.KXM [--answer ok|cancel]\n");

QString joined(const std::array<int, kMonitors>& values)
{
    QStringList parts;
    for (int v : values)
        parts << QString::number(v);
    return parts.join(QLatin1Char(','));
}

} // namespace

int runMonitorCommand(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    const QString action = arguments.value(0);
    if (action == QLatin1String("--help") || action == QLatin1String("-h")) {
        out << kUsage;
        return 0;
    }
    if (action != QLatin1String("check")) {
        err << kUsage;
        return 2;
    }
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("answer"), QStringLiteral("Answer to OK/Cancel questions: ok or cancel."),
                      QStringLiteral("ANSWER"), QStringLiteral("ok")});
    int status = 0;
    if (!parseCommandLine(parser, QStringLiteral("monitor check"), arguments.mid(1), out, err, status, kUsage))
        return status;
    if (parser.positionalArguments().size() != 1) {
        err << kUsage;
        return 2;
    }
    const QString answer = parser.value(QStringLiteral("answer")).toLower();
    if (answer != QLatin1String("ok") && answer != QLatin1String("cancel")) {
        err << "ERROR: --answer takes ok or cancel\n";
        return 2;
    }
    // The panel's signal list of a freshly started program.
    ProgramMemory memory;
    const int signalCount = int(monitorSignalIndexes(memory).size());
    PrintingPrompt prompt(out, answer == QLatin1String("ok") ? PromptAnswer::Ok : PromptAnswer::Cancel);
    const std::optional<MonitorSetup> setup =
        MonitorSetupFile::load(parser.positionalArguments().first(), signalCount, prompt);
    if (!setup)
        return 1;
    // A file without the meter line leaves the panel's meters as they are: the defaults here.
    out << "signals=" << joined(setup->signal) << '\n' << "meters=" << joined(setup->meter) << '\n';
    return 0;
}

} // namespace kx
