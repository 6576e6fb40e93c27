/*
 * Turns program memory into the text of a project file and writes it. composeLines builds fixed
 * "[FILE INFO]", "[DRIVE TYPE]" and "[FLASH NO.]" sections, then one line per active parameter the
 * access level allows, then the project sections when information is given. composeBytes encodes
 * each line to Windows-1252 with CR LF. WriteProjectFile runs the composition inside the SafeSave
 * callback, so a list value without an option fails the save itself.
 */
#include "files/ProjectFileWriter.h"

#include "files/ProjectInformation.h"
#include "files/Windows1252Codec.h"
#include "model/DriveCatalogue.h"
#include "model/ProgramMemory.h"
#include "model/ValueConventions.h"
#include "services/PromptService.h"
#include "services/SafeSave.h"

#include <QIODevice>
#include <QLocale>

#include <cmath>

namespace kx {

namespace {

// Widths of the value field, the unit, a list parameter's title and an option text.
constexpr int kValueFieldWidth = 15;
constexpr int kUnitWidth = 7;
constexpr int kListTitleWidth = 30;
constexpr int kOptionTextWidth = 40;

} // namespace

ProjectFileWriter::ProjectFileWriter(const ProgramMemory& memory, PromptService& prompt)
    : m_memory(memory), m_prompt(prompt), m_date(QDate::currentDate())
{
}

QString ProjectFileWriter::valueField(const ParameterRecord& record, float value)
{
    QString text;
    if (record.isList())
        text = QString::number(qint64(std::nearbyint(double(value))));
    else
        text = numberText(value, record.Scale);
    // leftJustified pads but does not cut, so a value longer than 14 characters widens the line.
    return (text + QLatin1Char(';')).leftJustified(kValueFieldWidth);
}

std::optional<QStringList> ProjectFileWriter::composeLines(const ProjectInformation* information)
{
    const DriveSelection& selection = m_memory.selection;
    QStringList lines{
        QStringLiteral("[FILE INFO]"),
        QString(),
        QStringLiteral("FILE TYPE  : Norvik KX300 FILE 2.10.00"),
        QStringLiteral("DATE       : ") + QLocale::system().toString(m_date, QLocale::ShortFormat),
        m_advancedAccess ? QStringLiteral("MODE       : Advanced Parameter Set")
                         : QStringLiteral("MODE       : Basic Parameter Set"),
        QString(),
        QStringLiteral("[DRIVE TYPE]"),
        QString(),
        DriveCatalogue::modelCode(selection.DriveTypeCode),
        QString(),
        QStringLiteral("[FLASH NO.]"),
        QString(),
        QString::number(selection.FlashNumber),
        QString(),
        QStringLiteral("[PARAMETERS KX300]"),
        QString(),
    };

    const ParameterTable& table = m_memory.table;
    for (int i = 0; i < table.count(); ++i) {
        const ParameterRecord& record = table.at(i);
        // Inactive parameters are left out, and so are those above access level 0 unless advanced
        // access is on.
        if (!m_memory.isActive(record) || (record.AccessLevel > 0 && !m_advancedAccess))
            continue;
        const float value = m_memory.value(record);
        // The line starts as the code, '=', the value field and the unit padded to 7 characters.
        // The title or option text is added after that.
        QString line = parameterCodeText(record.Group, 'n', record.Number) + QLatin1Char('=') +
                       valueField(record, value) + record.Unit.leftJustified(kUnitWidth);
        if (!record.isList()) {
            lines << line + record.Title;
            continue;
        }
        // A list value that matches no option stops the whole composition, and nothing is
        // returned.
        const int option = findOption(record, value);
        if (option < 0) {
            if (m_beep)
                m_beep();
            m_prompt.warning(QStringLiteral("PARAMETER SETTING NOT FOUND LIST NO ") +
                             QString::number(record.ListNo) + QStringLiteral(" OPERTATION ABORTED!"));
            return std::nullopt;
        }
        const std::size_t method = std::size_t(selection.ControlMethod);
        // This check is made only when the record has mode flags for this option.
        if (std::size_t(option) < record.OptionModes.size() &&
            !record.OptionModes[std::size_t(option)][method]) {
            // Written all the same: the drive decides; the user only needs to know.
            if (m_beep)
                m_beep();
            m_prompt.warning(QStringLiteral("PARAMETER SETTING DISABLED : ") + QLatin1Char(record.Group) +
                             QStringLiteral("n NO. ") + QString::number(record.ListNo));
        }
        lines << line + record.Title.leftJustified(kListTitleWidth) + QStringLiteral(" - ") +
                     record.OptionTexts.at(option).left(kOptionTextWidth);
    }

    if (information) {
        lines << QString() << QStringLiteral("[PROJECT NAME]") << information->ProjectName
              << QStringLiteral("[USER NAME]") << information->UserName << QString()
              << QStringLiteral("[INFO]");
        // Information lines are written as stored, with no section after them.
        lines += information->InfoLines;
    }
    return lines;
}

std::optional<QByteArray> ProjectFileWriter::composeBytes(const ProjectInformation* information)
{
    const std::optional<QStringList> lines = composeLines(information);
    if (!lines)
        return std::nullopt;
    QByteArray bytes;
    for (const QString& line : *lines)
        bytes += Windows1252Codec::encode(line) + "\r\n";
    return bytes;
}

bool ProjectFileWriter::WriteProjectFile(const QString& path, const ProjectInformation* information)
{
    // The lines are composed once the file is open, so a file that cannot be created is told
    // before any list value warning; a list value without an option stops with nothing written.
    bool composed = true;
    // Returning false from the callback makes the save fail and leaves the earlier file as it was.
    const bool saved = SafeSave::write(path, [&](QIODevice& out) {
        const std::optional<QByteArray> bytes = composeBytes(information);
        composed = bytes.has_value();
        return composed && out.write(*bytes) == bytes->size();
    });
    // When composition failed, its warning has already been shown, so FILE ERROR! is not added on
    // top of it.
    if (!saved && composed)
        m_prompt.warning(QStringLiteral("FILE ERROR!"));
    return saved;
}

} // namespace kx
