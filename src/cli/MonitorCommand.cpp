#include "cli/MonitorCommand.h"

#include "cli/CommandLine.h"
#include "cli/PrintingPrompt.h"
#include "files/MonitorSetupFile.h"
#include "model/ProgramMemory.h"
#include "monitor/MonitorSignals.h"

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
    QString path;
    bool answerOk = true;
    int status = 0;
    if (!parseCheckCommand(QStringLiteral("monitor"), arguments, kUsage, out, err, path, answerOk, status))
        return status;
    // The panel's signal list of a freshly started program.
    ProgramMemory memory;
    const int signalCount = int(monitorSignalIndexes(memory).size());
    PrintingPrompt prompt(err, answerOk ? PromptAnswer::Ok : PromptAnswer::Cancel);
    const std::optional<MonitorSetup> setup = MonitorSetupFile::load(path, signalCount, prompt);
    if (!setup)
        return 1;
    // A file without the meter line leaves the panel's meters as they are: the defaults here.
    out << "signals=" << joined(setup->signal) << '\n' << "meters=" << joined(setup->meter) << '\n';
    return 0;
}

} // namespace kx
