#pragma once

#include "files/ProjectInformation.h"

#include <QStringList>

namespace kx {

class ProgramMemory;
class PromptService;

// What a project file says besides its values.
struct ProjectFileHeader
{
    bool DriveTypeRead = false;
    int DriveTypeCode = -1; // from the model code under "[DRIVE TYPE]"
    bool FlashNumberRead = false;
    int FlashNumber = 0;
    QString ControlMode; // "V/F CONTROL", "VECTOR CONTROL" or empty; not used further
    ProjectInformation Information;
};

// Reads and checks a project or backup file, telling the user about every fault through the
// prompt service. With apply on, values go into the Staging slots of program memory; committing
// them is the caller's choice.
class ProjectFileReader
{
public:
    ProjectFileReader(ProgramMemory& memory, PromptService& prompt);

    // Far larger than any project file can be (196 parameter lines and 20 information lines).
    static constexpr qint64 kMaxFileSize = 1024 * 1024;

    // FILE ERROR! for anything that is not a regular file of at most kMaxFileSize bytes.
    bool ReadProjectFile(const QString& path, bool apply);
    // The file's lines; false, with nothing said but `why` (optional), for what ReadProjectFile refuses.
    static bool loadFile(const QString& path, QStringList& lines, QString* why = nullptr);
    // The same on text already split into lines (line ends removed).
    bool readLines(const QStringList& lines, bool apply);

    const ProjectFileHeader& header() const { return m_header; }

    // Lines of a file's text: CR LF and LF both end a line; a last line without an end counts.
    static QStringList splitLines(const QString& text);
    // The line under "[DRIVE TYPE]", as project and trend files hold it: a model code, read as a
    // drive type code; false after telling the user the line is wrong.
    static bool readDriveTypeLine(const QString& upper, PromptService& prompt, int& code);

private:
    enum class Section {
        None,
        ControlMode,
        DriveType,
        FlashNumber,
        FileInfo,
        ProjectName,
        UserName,
        Info,
        Parameters
    };

    bool sectionHeader(const QString& upper, Section& section);
    bool sectionLine(Section section, const QString& raw, const QString& upper, int lineNumber, bool apply);
    bool parameterLine(const QString& upper, int lineNumber, bool apply);
    bool applyValue(char group, int number, float value);

    ProgramMemory& m_memory;
    PromptService& m_prompt;
    ProjectFileHeader m_header;
};

} // namespace kx
