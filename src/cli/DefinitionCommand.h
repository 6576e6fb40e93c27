#pragma once

#include <QStringList>
#include <QTextStream>

namespace kx {

class ProgramMemory;
class PromptService;

// kxlink-cli definition check FILE [--answer ok|cancel]
int runDefinitionCommand(const QStringList& arguments, QTextStream& out, QTextStream& err);

// Adds the file as the next firmware entry, selects it with the drive type and activates it, as the
// program does for a firmware entry found at start. False after the reader's messages.
bool selectDefinitionFile(ProgramMemory& memory, PromptService& prompt, const QString& path,
                          int driveTypeCode);

} // namespace kx
