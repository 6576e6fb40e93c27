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
    PromptAnswer message(PromptKind kind, const QString& text, PromptButtons buttons = PromptButtons::Ok) override;

private:
    bool m_yes;
};

// The link and the whole transfer layer for one drive command of kxlink-cli.
class DriveSession
{
public:
    DriveSession(QTextStream& out, bool yes);
    // Applies the line options and goes online: 0, or the exit status with the reason on err.
    int open(const QCommandLineParser& parser, QTextStream& err);

    // Loads a project file as program memory (its drive selection first); false after a message.
    bool loadProject(const QString& path);
    // After a command that did its work: each parameter its transfer left out as the rules
    // allow as a NOTE line, and kExitWarnings when there was one, else kExitOk.
    int finish(QTextStream& out) const;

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
};

// Adds the line options, --help and the command's own options; parses. False when the command
// should end at once with exitCode.
bool parseDriveCommand(QCommandLineParser& parser, const QString& name, int positionals, const QStringList& arguments,
                       QTextStream& out, QTextStream& err, int& exitCode);

} // namespace kx
