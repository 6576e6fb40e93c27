/*
 * Shared argument handling for the CLI subcommands. parseCommandLine is the common step: it adds
 * --help, parses with the program and command names placed in front, and turns a parse error or a
 * help request into an early exit code. parseCheckCommand builds on it for the "check FILE" form.
 * The drive-selection pair adds the --type, --firmware and --50hz options and checks them against
 * the program memory's lists.
 */
#include "cli/CommandLine.h"
#include "cli/JsonOutput.h"

#include "model/ProgramMemory.h"

#include <QCommandLineParser>
#include <QTextStream>

namespace kx {

bool parseCommandLine(QCommandLineParser& parser, const QString& command, const QStringList& arguments,
                      QTextStream& out, QTextStream& err, int& exitCode, const QString& usage)
{
    parser.addHelpOption();
    // QCommandLineParser takes the first entry as the program name, so "kxlink-cli <command>" is
    // placed there and the real arguments follow it.
    if (!parser.parse(QStringList{QStringLiteral("kxlink-cli ") + command} + arguments)) {
        err << "ERROR: " << parser.errorText() << '\n';
        exitCode = 2;
        return false;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        out << (usage.isEmpty() ? parser.helpText() : usage);
        exitCode = 0;
        return false;
    }
    return true;
}

bool parseCheckCommand(const QString& command, const QStringList& arguments, const QString& usage,
                       QTextStream& out, QTextStream& err, QString& path, bool& answerOk, int& exitCode,
                       bool* json)
{
    // value(0) gives an empty string when there are no arguments, which then fails the "check"
    // test and prints usage with status 2.
    const QString action = arguments.value(0);
    // Help is checked before "check", so "--help" alone prints usage to out and ends with status
    // 0.
    if (action == QLatin1String("--help") || action == QLatin1String("-h")) {
        out << usage;
        exitCode = 0;
        return false;
    }
    // Set in advance so that each refusal below leaves 2 behind; parseCommandLine sets its own
    // code when it stops.
    exitCode = 2;
    if (action != QLatin1String("check")) {
        err << usage;
        return false;
    }
    QCommandLineParser parser;
    // --answer defaults to ok and is lowered before the check, so "OK" and "Cancel" are accepted
    // too.
    parser.addOption({QStringLiteral("answer"),
                      QStringLiteral("Answer to OK/Cancel questions: ok or cancel."),
                      QStringLiteral("ANSWER"), QStringLiteral("ok")});
    if (json)
        addJsonOption(parser);
    if (!parseCommandLine(parser, command + QStringLiteral(" check"), arguments.mid(1), out, err, exitCode,
                          usage))
        return false;
    // Exactly one positional file: none, or more than one, prints usage with status 2.
    if (parser.positionalArguments().size() != 1) {
        err << usage;
        exitCode = 2;
        return false;
    }
    const QString answer = parser.value(QStringLiteral("answer")).toLower();
    if (answer != QLatin1String("ok") && answer != QLatin1String("cancel")) {
        err << "ERROR: --answer takes ok or cancel\n";
        exitCode = 2;
        return false;
    }
    path = parser.positionalArguments().first();
    answerOk = answer == QLatin1String("ok");
    if (json)
        *json = jsonWanted(parser);
    return true;
}

void addDriveSelectionOptions(QCommandLineParser& parser)
{
    parser.addOption({QStringLiteral("type"), QStringLiteral("Drive type code (1-11, 21-34)."),
                      QStringLiteral("CODE"), QStringLiteral("1")});
    parser.addOption({QStringLiteral("firmware"), QStringLiteral("Firmware list position (0-4)."),
                      QStringLiteral("INDEX"), QStringLiteral("0")});
    parser.addOption(
        {QStringLiteral("50hz"), QStringLiteral("220V/440V (50Hz Motor) instead of 230V/460V (60Hz).")});
}

bool readDriveSelection(const QCommandLineParser& parser, ProgramMemory& memory, QTextStream& err, int& type,
                        int& firmware)
{
    bool typeOk = false;
    bool firmwareOk = false;
    // toInt fails on text that is not a number; for example, "--type x" leaves typeOk false and
    // the message echoes "x" as given.
    type = parser.value(QStringLiteral("type")).toInt(&typeOk);
    firmware = parser.value(QStringLiteral("firmware")).toInt(&firmwareOk);
    if (!typeOk || memory.driveModels.indexOfCode(type) < 0) {
        err << "ERROR: DRIVE TYPE NOT SUPPORTED by PROGRAM! (" << parser.value(QStringLiteral("type"))
            << ")\n";
        return false;
    }
    // Firmware is a list position, so valid values run from 0 to count - 1; with three entries, 3
    // is refused.
    if (!firmwareOk || firmware < 0 || firmware >= memory.firmwareList.count()) {
        err << "ERROR: Firmware Version NOT SUPPORTED by PROGRAM! ("
            << parser.value(QStringLiteral("firmware")) << ")\n";
        return false;
    }
    // Memory is touched only after both checks pass, so a refusal leaves the selection as it was.
    memory.selection.Hz50 = parser.isSet(QStringLiteral("50hz"));
    return true;
}

} // namespace kx
