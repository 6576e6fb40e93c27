#include "cli/CommandLine.h"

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

} // namespace kx
