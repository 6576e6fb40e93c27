#pragma once

#include <QString>

class QTextStream;

namespace kx {

class ProgramMemory;
class PromptService;
struct DocumentState;
struct FilePreferences;

// Every command opens files the same way: the drive definition files of the program's folders
// join the firmware list first, as at the program's start, then a project or backup file opens
// as the program's Open does.
void loadDefinitionFiles(ProgramMemory& memory, PromptService& prompt);
// On a memory that has its definition files; a .KXB opens as Open backup does.
bool openProjectFile(ProgramMemory& memory, PromptService& prompt, const QString& path,
                     FilePreferences& preferences, DocumentState* document = nullptr);

// Before any drive is read: the file can be written where it is named (its folder exists and takes
// a new file, it is no folder itself). False after an ERROR line that names the file and the cause.
bool checkWritable(const QString& path, QTextStream& err);
// The same for a folder that files will be written into (made when missing).
bool checkWritableFolder(const QString& folder, QTextStream& err);

} // namespace kx
