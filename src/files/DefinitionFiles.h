#pragma once

#include <QStringList>

namespace kx {

class ProgramMemory;
class PromptService;

// Where definition files are looked for at start: the program folder and, on Linux, the user's
// data folder (~/.local/share/KX Link/definitions) and the system's (/usr/share/kxlink/definitions).
QStringList standardDefinitionFolders(const QString& programFolder);

// The start-up scan: every valid file named after its flash number (four digits at least, ".KXF")
// whose number is above 210 becomes a firmware list entry "10.24 NAME". A flash number already in
// the list (from an earlier folder) is not added twice. Examining a file changes nothing else.
// Returns the number of entries added.
int ScanDefinitionFiles(ProgramMemory& memory, PromptService& prompt, const QStringList& folders);

// Loads the definition file of a firmware list position beyond the built-in ones and applies it
// to program memory, which the caller has just reset for that position. False (memory as the
// reset left it) when the entry has no file or the file no longer checks out; the caller then
// shows "NOT POSSIBLE TO ACTIVATE SELECTED FLASH FILE!".
bool ActivateDefinitionFile(ProgramMemory& memory, PromptService& prompt, int firmwarePosition);

// "1024.KXF" for 1024, "0300.KXF" for 300.
QString definitionFileName(int flashNumber);

} // namespace kx
