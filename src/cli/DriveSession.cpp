#include "cli/DriveSession.h"

#include "cli/CommandLine.h"

#include "cli/LinkOptions.h"
#include "cli/LinkReport.h"
#include "files/ProjectFileReader.h"

#include <QCommandLineParser>
#include <QTextStream>

namespace kx {

PromptAnswer AnsweringPrompt::message(PromptKind kind, const QString& text, PromptButtons buttons)
{
    const PromptAnswer cautious = PrintingPrompt::message(kind, text, buttons);
    if (!m_yes)
        return cautious;
    switch (buttons) {
    case PromptButtons::Ok:
    case PromptButtons::OkCancel:
    case PromptButtons::OkAbort:
        return PromptAnswer::Ok;
    case PromptButtons::RetryAbortIgnore:
        return cautious; // a communication error is not a question --yes answers
    default:
        return PromptAnswer::Yes;
    }
}

DriveSession::DriveSession(QTextStream& out, bool yes)
    : prompt(out, yes), link(settings, prompt, log), recognition(link, memory, prompt, preferences),
      network(link, recognition, nodes, prompt, log, preferences),
      engine(link, memory, prompt, log, preferences, recognition),
      commands(link, memory, prompt, log, preferences, recognition, network, engine)
{
    link.setPort(&port);
    engine.setProgress(&progress);
    link.setParameterTable(&memory.table);
    preferences.ShowScanInformation = false;
    QObject::connect(&log, &EventLog::entryAdded, [&out](const QString& line) {
        out << "LOG: " << line << '\n';
        out.flush();
    });
}

int DriveSession::open(const QCommandLineParser& parser, QTextStream& err)
{
    bool echo = false;
    if (!applyLinkOptions(parser, settings, port, echo, err))
        return kExitBadOptions;
    link.setEchoMode(echo);
    progress.setStation(settings.stationAddress);
    if (!link.ApplySerialSettings()) {
        err << "ERROR: Unable to open the selected Communication port!";
        if (!port.openErrorDetail().isEmpty())
            err << " (" << port.openErrorDetail() << ')';
        err << '\n';
        return kExitFailed;
    }
    return kExitOk;
}

bool DriveSession::loadProject(const QString& path)
{
    // Read once: the header pass and the apply pass see the same text.
    QStringList lines;
    if (!ProjectFileReader::loadFile(path, lines)) {
        prompt.warning(QStringLiteral("FILE ERROR!"));
        return false;
    }
    ProjectFileReader headerReader(memory, prompt);
    if (!headerReader.readLines(lines, false))
        return false;
    if (!recognition.takeOverDrive(headerReader.header().FlashNumber, headerReader.header().DriveTypeCode))
        return false;
    ProjectFileReader reader(memory, prompt);
    if (!reader.readLines(lines, true))
        return false;
    memory.CommitStaging();
    return true;
}

int DriveSession::finish(QTextStream& out) const
{
    for (const QString& line : engine.skippedByRules())
        out << "NOTE: " << line << '\n';
    return engine.skippedByRules().isEmpty() ? kExitOk : kExitWarnings;
}

bool parseDriveCommand(QCommandLineParser& parser, const QString& name, int positionals, const QStringList& arguments,
                       QTextStream& out, QTextStream& err, int& exitCode)
{
    addLinkOptions(parser);
    parser.setApplicationDescription(parser.applicationDescription() + exitStatusText());
    if (!parseCommandLine(parser, name, arguments, out, err, exitCode))
        return false;
    if (parser.positionalArguments().size() != positionals) {
        err << "ERROR: " << name << (positionals ? " needs one FILE argument\n" : " takes no FILE argument\n");
        exitCode = 2;
        return false;
    }
    return true;
}

} // namespace kx
