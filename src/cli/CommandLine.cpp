#include "cli/CommandLine.h"
#include "cli/JsonOutput.h"

#include <QCommandLineParser>
#include <QTextStream>

namespace kx {

bool parseCommandLine(QCommandLineParser& parser, const QString& command, const QStringList& arguments,
                      QTextStream& out, QTextStream& err, int& exitCode, const QString& usage)
{
    parser.addHelpOption();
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
    const QString action = arguments.value(0);
    if (action == QLatin1String("--help") || action == QLatin1String("-h")) {
        out << usage;
        exitCode = 0;
        return false;
    }
    exitCode = 2;
    if (action != QLatin1String("check")) {
        err << usage;
        return false;
    }
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("answer"),
                      QStringLiteral("Answer to OK/Cancel questions: ok or cancel."),
                      QStringLiteral("ANSWER"), QStringLiteral("ok")});
    if (json)
        addJsonOption(parser);
    if (!parseCommandLine(parser, command + QStringLiteral(" check"), arguments.mid(1), out, err, exitCode,
                          usage))
        return false;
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

} // namespace kx
