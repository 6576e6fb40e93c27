#pragma once

#include <QJsonArray>
#include <QJsonObject>

class QCommandLineParser;
class QTextStream;

namespace kx {

// --json: the command prints one JSON document on stdout in place of its text output (messages
// stay on stderr as "KIND: text" lines).
void addJsonOption(QCommandLineParser& parser);
bool jsonWanted(const QCommandLineParser& parser);
// The document, indented, ending in a line break.
void printJson(QTextStream& out, const QJsonObject& document);

} // namespace kx
