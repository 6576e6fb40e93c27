#pragma once

#include "cli/PrintingPrompt.h"
#include "cli/TerminalProgress.h"
#include "comm/DriveLink.h"
#include "comm/DrivePreferences.h"
#include "comm/DriveRecognition.h"
#include "comm/NetworkScan.h"
#include "comm/NodeTable.h"
#include "comm/SerialSettings.h"
#include "comm/SystemSerialPort.h"
#include "model/ProgramMemory.h"
#include "services/EventLog.h"
#include "transfer/DriveCommands.h"
#include "transfer/TransferEngine.h"

class QCommandLineParser;
class QTextStream;

namespace kx {

// Prints every message with its kind; with --yes every question gets its Yes (or OK), without
// it the cautious answer.
class AnsweringPrompt : public PrintingPrompt
{
public:
    AnsweringPrompt(QTextStream& out, bool yes) : PrintingPrompt(out, PromptAnswer::Cancel), m_yes(yes) {}
    PromptAnswer message(PromptKind kind, const QString& text,
                         PromptButtons buttons = PromptButtons::Ok) override;
    // The user said yes at the terminal after the command started.
    void setYes(bool yes) { m_yes = yes; }

private:
    bool m_yes;
};

// The link and the whole transfer layer for one drive command of kxlink-cli. Messages and log
// lines go to `messages` (stderr: stdout carries only what a script parses); the drive definition
// files join the firmware list as at the program's start.
class DriveSession
{
public:
    DriveSession(QTextStream& messages, bool yes);
    // Applies the line options and goes online: 0, or the exit status with the reason on err.
    int open(const QCommandLineParser& parser, QTextStream& err);

    // Opens a project or backup file as program memory, as the program's Open does (a file of
    // flash number 0 switches "Standard software" on); false after its message.
    bool loadProject(const QString& path);
    // After a write: a parameter left out by the rules is no warning when the drive already holds
    // the file's value (read back here).
    void settleSkippedWrites();
    // The parameters the last transfer left out as the rules allow, one line each, parameters
    // named by their code.
    QStringList notes() const;
    // After a command that did its work: each note as a NOTE line, and kExitWarnings when there
    // was one, else kExitOk.
    int finish(QTextStream& messages) const;

    ProgramMemory memory;
    DrivePreferences preferences;
    SerialSettings settings;
    AnsweringPrompt prompt;
    EventLog log;
    SystemSerialPort port;
    DriveLink link;
    DriveRecognition recognition;
    NodeTable nodes;
    NetworkScan network;
    TransferEngine engine;
    DriveCommands commands;
    // "parameter n of N, station S" on stderr while a transfer runs, when stderr is a terminal.
    TerminalProgress progress{1};

private:
    QStringList m_settled; // notes that settleSkippedWrites found to be no warning
};

// Adds the line options, --help and the command's own options; parses. False when the command
// should end at once with exitCode.
bool parseDriveCommand(QCommandLineParser& parser, const QString& name, int positionals,
                       const QStringList& arguments, QTextStream& out, QTextStream& err, int& exitCode);

} // namespace kx
