/*
 * Registers the --json flag, tests it after parsing, and writes a JSON object as indented UTF-8
 * text, flushing at once so the document is out before the command returns.
 */
#include "cli/JsonOutput.h"

#include <QCommandLineParser>
#include <QJsonDocument>
#include <QTextStream>

namespace kx {

void addJsonOption(QCommandLineParser& parser)
{
    parser.addOption({QStringLiteral("json"),
                      QStringLiteral("Print one JSON document on stdout instead of the text output.")});
}

bool jsonWanted(const QCommandLineParser& parser)
{
    return parser.isSet(QStringLiteral("json"));
}

void printJson(QTextStream& out, const QJsonObject& document)
{
    out << QString::fromUtf8(QJsonDocument(document).toJson(QJsonDocument::Indented));
    out.flush();
}

} // namespace kx
