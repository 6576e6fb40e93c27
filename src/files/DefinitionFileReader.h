#pragma once

#include "model/DriveDefinition.h"

#include <QStringList>

namespace kx {

class ProgramMemory;
class PromptService;

// Reads and checks a drive definition file against program memory as it stands (its records,
// trend signals and catalogue quantities), telling the user about every fault through the prompt
// service; each message begins with the file name. Reading changes nothing: activating the
// result is ProgramMemory::activateDefinition's job.
class DefinitionFileReader
{
public:
    // Far above the largest definition the format allows (every record a list of 70 options).
    static constexpr qint64 kMaxFileSize = 4 * 1024 * 1024;

    DefinitionFileReader(const ProgramMemory& memory, PromptService& prompt);

    // Whether the path is a regular file no larger than kMaxFileSize; devices, pipes and folders
    // are not, and reading one could block or never end.
    static bool isReadableSize(const QString& path);

    bool read(const QString& path);
    // The same on text already split into lines; fileName starts every message.
    bool readLines(const QStringList& lines, const QString& fileName);

    const DriveDefinition& definition() const { return m_definition; }

private:
    enum class Section {
        None,
        FlashNumber,
        FlashName,
        Information,
        CaseTitle,
        Serial,
        Monitor,
        Parameters,
        Defaults
    };

    bool fail(const QString& text);
    // " Error in line : N!" with OK/Cancel; false when the user cancels.
    bool askMalformed(int lineNumber);
    // `line` as the section compares it: upper-cased, or as written in the sections keeping case.
    bool header(const QString& line, int lineNumber, bool strayBracketIsError, bool& handled);
    bool sectionLine(const QString& raw, const QString& upper, int lineNumber);
    bool serialLine(const QString& raw, const QString& upper, int lineNumber);
    bool definitionLine(const QString& raw, int lineNumber, bool monitor);
    bool optionLine(const QString& raw);
    bool endOptionList();
    bool defaultLine(const QString& upper, int lineNumber);
    bool finish();

    const ProgramMemory& m_memory;
    PromptService& m_prompt;
    QString m_fileName;
    DriveDefinition m_definition;
    Section m_section = Section::None;
    bool m_flashRead = false;
    bool m_nameRead = false;
    bool m_maximumRead = false;
    bool m_minimumRead = false;
    bool m_stepRead = false;
    // The list parameter whose option block is due or open.
    DefinitionRecord* m_list = nullptr;
    bool m_listOpen = false;
};

} // namespace kx
