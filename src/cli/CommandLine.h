#pragma once

#include <QString>
#include <QStringList>

class QCommandLineParser;
class QTextStream;

namespace kx {

class ProgramMemory;

// Adds --help and parses the arguments of one subcommand ("kxlink-cli <command> ..."). False when
// the command must end at once with exitCode: 2 after a parse error (printed to err), 0 after the
// help (the parser's own, or usage when given, printed to out).
bool parseCommandLine(QCommandLineParser& parser, const QString& command, const QStringList& arguments,
                      QTextStream& out, QTextStream& err, int& exitCode, const QString& usage = QString());

// "<command> check FILE [--answer ok|cancel]": the file and whether OK/Cancel questions are answered
// OK. False when the command must end at once with exitCode (0 after --help, 2 after bad arguments).
bool parseCheckCommand(const QString& command, const QStringList& arguments, const QString& usage,
                       QTextStream& out, QTextStream& err, QString& path, bool& answerOk, int& exitCode,
                       bool* json = nullptr);

// --type CODE, --firmware INDEX and --50hz: the drive selection a fresh program memory takes.
void addDriveSelectionOptions(QCommandLineParser& parser);

// Reads those options: type and firmware, and the 50 Hz choice into memory's selection. False, with
// the message on err, when the program supports no such drive type or firmware (exit status 2).
bool readDriveSelection(const QCommandLineParser& parser, ProgramMemory& memory, QTextStream& err, int& type,
                        int& firmware);

} // namespace kx
