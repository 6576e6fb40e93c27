/*
 * Holds the link and transfer objects of one kxlink-cli drive command, and the steps around a
 * transfer. The constructor wires the members together and loads the definition files. open
 * applies the line options and opens the port, and loadProject fills program memory from a file.
 * After a write, settleSkippedWrites reads back what the rules left out, and notes and finish
 * report what remains. AnsweringPrompt prints every message and picks its answer from --yes.
 */
#include "cli/DriveSession.h"

#include "cli/CommandLine.h"

#include "cli/LinkOptions.h"
#include "cli/LinkReport.h"
#include "cli/ProjectOpening.h"
#include "files/FilePreferences.h"
#include "model/ValueConventions.h"

#include <QCommandLineParser>
#include <QRegularExpression>
#include <QTextStream>

namespace kx {

PromptAnswer AnsweringPrompt::message(PromptKind kind, const QString& text, PromptButtons buttons)
{
    // The message is printed in every case; --yes changes only the answer returned.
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

DriveSession::DriveSession(QTextStream& messages, bool yes)
    : prompt(messages, yes), link(settings, prompt, log), recognition(link, memory, prompt, preferences),
      network(link, recognition, nodes, prompt, log, preferences),
      engine(link, memory, prompt, log, preferences, recognition),
      commands(link, memory, prompt, log, preferences, recognition, network, engine)
{
    link.setPort(&port);
    engine.setProgress(&progress);
    link.setParameterTable(&memory.table);
    preferences.ShowScanInformation = false;
    // Each log line goes out at once with its prefix and a flush, so it stays in order with the
    // prompt's messages on the same stream. The lambda holds messages by reference, so that stream
    // must outlive the session.
    QObject::connect(&log, &EventLog::entryAdded, [&messages](const QString& line) {
        messages << "LOG: " << line << '\n';
        messages.flush();
    });
    loadDefinitionFiles(memory, prompt);
}

int DriveSession::open(const QCommandLineParser& parser, QTextStream& err)
{
    bool echo = false;
    if (!applyLinkOptions(parser, settings, port, echo, err))
        return kExitBadOptions;
    link.setEchoMode(echo);
    progress.setStation(settings.stationAddress);
    // The port's detail is appended only when it has one.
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
    FilePreferences files;
    // Only these three flags travel into the file open, and only the first two come back;
    // AdvancedAccess is never updated from the file.
    files.StandardSoftware = preferences.StandardSoftware;
    files.TransparentSoftware = preferences.TransparentSoftware;
    files.AdvancedAccess = preferences.AdvancedAccess;
    files.OverviewAfterDriveRead = false;
    files.OverviewAfterFileLoad = false;
    if (!openProjectFile(memory, prompt, path, files))
        return false;
    preferences.StandardSoftware = files.StandardSoftware;
    preferences.TransparentSoftware = files.TransparentSoftware;
    return true;
}

void DriveSession::settleSkippedWrites()
{
    // Cleared first, so a note settled after an earlier write cannot hide the same note after a
    // later one.
    m_settled.clear();
    const int station = settings.stationAddress;
    const int cm = memory.selection.ControlMethod;
    for (const QString& note : engine.skippedByRules()) {
        if (!note.contains(QLatin1String("not written")))
            continue;
        // The record of the note's code ("Cn-02 ...") that the write looked at: the active one.
        const QString code = note.section(QLatin1Char(' '), 0, 0);
        // Five characters, as in "Cn-02": the letter 'C' and the number 2, from the text after the
        // third character, pick the records. Other shapes are skipped and stay warnings.
        if (code.size() != 5)
            continue;
        const ParameterRecord* r = nullptr;
        // When more than one record is active, the last one found is used.
        for (const ParameterRecord* candidate :
             memory.table.findByCode(code.at(0).toLatin1(), code.mid(3).toInt()))
            if (candidate->isActive(cm, memory.selection.FirmwareIndex))
                r = candidate;
        if (!r)
            continue;
        quint16 held = 0;
        // A note is settled only when the read succeeds and the register holds the file's value
        // for the current control method, in register form. A failed read keeps the note as a
        // warning.
        if (link.ReadRegisterQuiet(station, r->Register, held) &&
            held == valueToRegister(*r, r->Values[std::size_t(cm)]))
            m_settled << note;
    }
}

QStringList DriveSession::notes() const
{
    // The engine names the register a rule looked at; a user knows the parameter.
    static const QRegularExpression kRegister(QStringLiteral("register (\\d+)"));
    QStringList lines;
    for (QString note : engine.skippedByRules()) {
        if (m_settled.contains(note))
            continue;
        // For a note such as "... register 1234 ...", the first table record with register 1234
        // puts its code in place of those words. When no record has that register, the note stays
        // as it is.
        const QRegularExpressionMatch m = kRegister.match(note);
        if (m.hasMatch()) {
            for (int i = 0; i < memory.table.count(); ++i) {
                const ParameterRecord& r = memory.table.at(i);
                if (r.Register == m.captured(1).toInt()) {
                    note.replace(m.capturedStart(), m.capturedLength(), TransferEngine::codeOf(r));
                    break;
                }
            }
        }
        lines << note;
    }
    return lines;
}

int DriveSession::finish(QTextStream& messages) const
{
    const QStringList lines = notes();
    for (const QString& line : lines)
        messages << "NOTE: " << line << '\n';
    return lines.isEmpty() ? kExitOk : kExitWarnings;
}

bool parseDriveCommand(QCommandLineParser& parser, const QString& name, int positionals,
                       const QStringList& arguments, QTextStream& out, QTextStream& err, int& exitCode)
{
    addLinkOptions(parser);
    parser.setApplicationDescription(parser.applicationDescription() + exitStatusText());
    if (!parseCommandLine(parser, name, arguments, out, err, exitCode))
        return false;
    // The message wording assumes positionals is 0 or 1; a wrong count sets status 2.
    if (parser.positionalArguments().size() != positionals) {
        err << "ERROR: " << name
            << (positionals ? " needs one FILE argument\n" : " takes no FILE argument\n");
        exitCode = 2;
        return false;
    }
    return true;
}

} // namespace kx
