#pragma once

#include <QDate>
#include <QStringList>

#include <functional>
#include <optional>

namespace kx {

class ProgramMemory;
class PromptService;
struct ParameterRecord;
struct ProjectInformation;

// Writes program memory as a project or backup file, through SafeSave: any failure leaves the
// previous file as it was.
class ProjectFileWriter
{
public:
    ProjectFileWriter(const ProgramMemory& memory, PromptService& prompt);

    // Parameters with an access level above 0 are written only with advanced access.
    void setAdvancedAccess(bool on) { m_advancedAccess = on; }
    // The DATE line; the current date by default.
    void setDate(const QDate& date) { m_date = date; }
    // Sounds before a list value warning; nothing by default.
    void setBeep(std::function<void()> beep) { m_beep = std::move(beep); }

    // information: the project sections are written only when given.
    bool WriteProjectFile(const QString& path, const ProjectInformation* information);

    // The file's lines, or nothing when a list value has no option (after its warning).
    std::optional<QStringList> composeLines(const ProjectInformation* information);
    // The same lines as the file's bytes (Windows-1252, CR LF); nothing when a line could not be made.
    std::optional<QByteArray> composeBytes(const ProjectInformation* information);

    // The value and its ";" padded to 15 characters: "60.00;" for a number, the option number for a list.
    static QString valueField(const ParameterRecord& record, float value);

private:
    const ProgramMemory& m_memory;
    PromptService& m_prompt;
    bool m_advancedAccess = false;
    QDate m_date;
    std::function<void()> m_beep;
};

} // namespace kx
