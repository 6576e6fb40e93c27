#pragma once

#include <QString>

namespace kx {

class EventLog;
class PromptService;

// Saving and opening the event log as an ".INF" text file, with the questions on the way.
namespace EventLogFile {

// The name the save dialog proposes: the project file with ".INF", else the project name with
// ".INF", else "KXPROJECT.INF".
QString suggestedName(const QString& projectFileName, const QString& projectName);

// Asks for a name and writes every line. False when cancelled or failed (already told).
bool save(const EventLog& log, PromptService& prompt, const QString& suggested);
// Asks for a file and replaces the log's lines with it. False when cancelled or failed.
bool open(EventLog& log, PromptService& prompt);

// Lines in the Windows-1252 code page with CR LF, as project files; written through SafeSave, so
// the previous file stays intact on failure.
bool writeLines(const QString& path, const QStringList& lines);
// False for what is not a regular file of at most kMaxFileSize bytes.
bool readLines(const QString& path, QStringList& lines);
// Some hundred thousand lines: far more than any run writes.
constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;

} // namespace EventLogFile

} // namespace kx
