/*
 * Reads a project or backup file into a header and, optionally, into the Staging slots of program
 * memory. The file is read whole with a size limit, decoded from Windows-1252 and split into
 * lines, and readLines walks them while tracking the current section. Each "[...]" header found in
 * the table switches the section, and every other line goes to the handler for that section. The
 * parameter section is refused unless the drive type and flash number came first. Each fault is
 * shown through the prompt service: OK carries on with the next line, while Cancel or a hard error
 * makes reading return false.
 */
#include "files/ProjectFileReader.h"

#include "files/Windows1252Codec.h"
#include "model/DriveCatalogue.h"
#include "model/ProgramMemory.h"
#include "model/ValueConventions.h"
#include "services/BoundedFile.h"
#include "services/PromptService.h"

#include <QFile>
#include <QFileInfo>

namespace kx {

namespace {

// Limits of a parameter line: code and separator within the first 6 characters, ';' within 20.
constexpr int kCodeWidth = 6;
// A parameter line's ';' must sit before index 20. For example, in "AN-01=60.00;" it is at index
// 11.
constexpr int kValueWidth = 20;
// A parameter line must be longer than this. That keeps indexes 0..4 readable, but it also means
// an 8-character line such as "AN-01=1;" is skipped without a word.
constexpr int kShortestLine = 8;

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isCodeCharacter(QChar c)
{
    // The characters allowed before the separator: digits, '-' and the upper-case letters of codes
    // such as "AN-01". Lines are upper-cased before they get here.
    return isDigit(c) || c == QLatin1Char('-') || QStringLiteral("ABCNS").contains(c);
}

bool isValueCharacter(QChar c)
{
    return isDigit(c) || c == QLatin1Char('-') || c == QLatin1Char('.');
}

// Builds a code as the messages show it, with a lower-case 'n' and a two-digit number. For
// example, ('A', 5) gives "An-05".
QString codeText(char group, int number)
{
    return QLatin1Char(group) + QStringLiteral("n-") +
           QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
}

} // namespace

ProjectFileReader::ProjectFileReader(ProgramMemory& memory, PromptService& prompt)
    : m_memory(memory), m_prompt(prompt)
{
}

// An unknown model code gives a negative value, and code is then left untouched. Trend files call
// this too, so the message is shared between the two readers.
bool ProjectFileReader::readDriveTypeLine(const QString& upper, PromptService& prompt, int& code)
{
    const int read = DriveCatalogue::codeOfModelCode(upper);
    if (read < 0) {
        prompt.error(QStringLiteral("DRIVE TYPE line Error, file transfer aborted!"));
        return false;
    }
    code = read;
    return true;
}

// Dropping the empty element after a final '\n' means "a\r\nb\r\n" gives ["a", "b"] and not a
// third, empty line. Only one trailing CR is chopped from each line.
QStringList ProjectFileReader::splitLines(const QString& text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    return lines;
}

// BoundedFile refuses anything over kMaxFileSize, and nothing is decoded unless the whole read
// succeeds.
bool ProjectFileReader::loadFile(const QString& path, QStringList& lines, QString* why)
{
    QByteArray bytes;
    if (!BoundedFile::read(path, kMaxFileSize, QStringLiteral("project file"), bytes, why))
        return false;
    lines = splitLines(Windows1252Codec::decode(bytes));
    return true;
}

bool ProjectFileReader::ReadProjectFile(const QString& path, bool apply)
{
    // The header is reset before the file is opened, so after a failed open header() does not show
    // the previous file.
    m_header = ProjectFileHeader();
    QStringList lines;
    if (!loadFile(path, lines)) {
        m_prompt.warning(QStringLiteral("FILE ERROR!"));
        return false;
    }
    return readLines(lines, apply);
}

// The header is reset here too, because readLines can be called on its own with lines that did not
// come from a file.
bool ProjectFileReader::readLines(const QStringList& lines, bool apply)
{
    m_header = ProjectFileHeader();
    m_header.Information.clear();
    Section section = Section::None;

    int lineNumber = 0;
    for (const QString& raw : lines) {
        ++lineNumber;
        const QString upper = raw.trimmed().toUpper();
        bool isHeader = false;
        Section next = section;
        // A line that starts with '[' but matches no header is not a header: sectionHeader returns
        // false and the line goes to the current section as an ordinary line.
        if (upper.startsWith(QLatin1Char('[')))
            isHeader = sectionHeader(upper, next);
        if (isHeader) {
            // None after a header only comes from a parameter section that arrived too early.
            // sectionHeader has already shown the message.
            if (next == Section::None)
                return false; // parameter section refused; the user has been told
            section = next;
            continue;
        }
        if (!sectionLine(section, raw, upper, lineNumber, apply))
            return false;
    }

    // Both facts must be present even when no parameter section followed. If both are missing,
    // only the drive type message is shown.
    if (m_header.DriveTypeRead && m_header.FlashNumberRead)
        return true;
    if (!m_header.DriveTypeRead)
        m_prompt.error(QStringLiteral("DRIVE TYPE INFORMATION MISSING!"));
    else
        m_prompt.error(QStringLiteral(" Firmware Version MISSING!"));
    return false;
}

// True when the line is a section header; section becomes the new section, or None when the
// parameter section comes too early and reading must stop.
bool ProjectFileReader::sectionHeader(const QString& upper, Section& section)
{
    // Headers are compared exactly, after trimming and upper-casing.
    static const struct
    {
        const char* text;
        Section section;
    } kHeaders[] = {
        {"[CONTROL MODE]", Section::ControlMode},
        {"[DRIVE TYPE]", Section::DriveType},
        {"[FLASH NO.]", Section::FlashNumber},
        {"[FILE INFO]", Section::FileInfo},
        {"[PROJECT NAME]", Section::ProjectName},
        {"[USER NAME]", Section::UserName},
        {"[INFO]", Section::Info},
    };
    for (const auto& h : kHeaders) {
        if (upper == QLatin1String(h.text)) {
            section = h.section;
            return true;
        }
    }
    // The parameter header is kept out of the table because it has a precondition.
    if (upper != QLatin1String("[PARAMETERS KX300]"))
        return false;
    if (m_header.DriveTypeRead && m_header.FlashNumberRead) {
        section = Section::Parameters;
        return true;
    }
    // Both messages can appear one after the other. The true return with None tells readLines to
    // stop.
    if (!m_header.FlashNumberRead)
        m_prompt.error(QStringLiteral(
            "Firmware Version Information must be set before parameter section!, file transfer aborted!"));
    if (!m_header.DriveTypeRead)
        m_prompt.error(QStringLiteral(
            "Drive Type Information must be set before parameter section!, file transfer aborted!"));
    section = Section::None;
    return true;
}

bool ProjectFileReader::sectionLine(Section section, const QString& raw, const QString& upper, int lineNumber,
                                    bool apply)
{
    // Info lines are taken raw and before the empty-line test, so blank lines and the typed case
    // are kept.
    if (section == Section::Info) {
        // Empty lines count here: they are part of the text as typed. The limit is for the whole
        // file, however many "[INFO]" sections it has.
        if (m_header.Information.InfoLines.size() < ProjectInformation::kMaxLines)
            m_header.Information.InfoLines.append(raw.left(ProjectInformation::kMaxLineLength));
        return true;
    }
    // In every other section, blank lines are skipped.
    if (upper.isEmpty())
        return true;

    switch (section) {
    case Section::None:
    case Section::FileInfo:
    case Section::Info:
        return true;
    case Section::DriveType:
        if (!readDriveTypeLine(upper, m_prompt, m_header.DriveTypeCode))
            return false;
        m_header.DriveTypeRead = true;
        return true;
    case Section::FlashNumber: {
        // Spaces are removed before the length test, so "12 345" becomes "12345" and passes. Text
        // that is no number is stored as 0 but still counts as read.
        const QString digits = QString(upper).remove(QLatin1Char(' '));
        if (digits.size() > 6) {
            m_prompt.error(QStringLiteral("Firmware Version NO. line Error, file transfer aborted!"));
            return false;
        }
        bool ok = false;
        const int number = digits.toInt(&ok);
        m_header.FlashNumber = ok ? number : 0;
        m_header.FlashNumberRead = true;
        return true;
    }
    case Section::ControlMode:
        // Only these two texts are accepted. The raw line is kept upper-cased.
        if (upper != QLatin1String("V/F CONTROL") && upper != QLatin1String("VECTOR CONTROL")) {
            m_prompt.error(QStringLiteral("CONTROL MODE line Error, file transfer aborted!"));
            return false;
        }
        m_header.ControlMode = upper;
        return true;
    case Section::ProjectName:
        // Each non-empty line of the section overwrites the name, so the last one wins. The case
        // is kept from the raw line.
        m_header.Information.ProjectName = raw.left(ProjectInformation::kMaxName);
        return true;
    case Section::UserName:
        m_header.Information.UserName = raw.left(ProjectInformation::kMaxName);
        return true;
    case Section::Parameters:
        return parameterLine(upper, lineNumber, apply);
    }
    return true;
}

bool ProjectFileReader::parameterLine(const QString& upper, int lineNumber, bool apply)
{
    // Anything not shaped like "AN-01" at the start is skipped silently, so comment lines are
    // harmless.
    const bool looksLikeParameter = upper.size() > kShortestLine &&
                                    QStringLiteral("ABCS").contains(upper.at(0)) &&
                                    upper.at(1) == QLatin1Char('N') && upper.at(2) == QLatin1Char('-') &&
                                    isDigit(upper.at(3)) && isDigit(upper.at(4));
    if (!looksLikeParameter)
        return true;

    int separator = -1;
    bool valid = true;
    // The separator (',', ':' or '=') must fall within the first 6 characters. In "AN-01=60.00;"
    // it is at index 5. A foreign character before it makes the line invalid.
    for (int i = 0; i < upper.size() && i < kCodeWidth; ++i) {
        const QChar c = upper.at(i);
        if (c == QLatin1Char(',') || c == QLatin1Char(':') || c == QLatin1Char('=')) {
            separator = i;
            break;
        }
        if (!isCodeCharacter(c)) {
            valid = false;
            break;
        }
    }
    int semicolon = -1;
    if (valid && separator >= 0) {
        // The scan stops at the first character that is not a value character. In that case
        // semicolon stays -1 and the line counts as faulty.
        for (int i = separator + 1; i < upper.size() && i < kValueWidth; ++i) {
            const QChar c = upper.at(i);
            if (c == QLatin1Char(';')) {
                semicolon = i;
                break;
            }
            if (!isValueCharacter(c))
                break;
        }
    }
    bool numberOk = false;
    float value = 0.0f;
    // An empty value, as in "AN-01=;", fails this test, which leaves numberOk false.
    if (valid && semicolon > separator + 1)
        value = upper.mid(separator + 1, semicolon - separator - 1).toFloat(&numberOk);
    if (!numberOk) {
        // A value such as "1-2" passes the character test but is no number: the same fault.
        const PromptAnswer answer =
            m_prompt.message(PromptKind::Confirmation, QStringLiteral("Error in line : %1!").arg(lineNumber),
                             PromptButtons::OkCancel);
        // OK goes on reading, and the faulty line changes nothing. Cancel ends readLines with
        // false.
        return answer == PromptAnswer::Ok;
    }
    if (!apply)
        return true;
    // The group is the first letter and the number is taken from characters 3 and 4. For example,
    // "BN-12=..." gives ('B', 12).
    return applyValue(char(upper.at(0).toLatin1()), upper.mid(3, 2).toInt(), value);
}

bool ProjectFileReader::applyValue(char group, int number, float value)
{
    // One code can name several records, and each of them is set.
    const std::vector<ParameterRecord*> records = m_memory.table.findByCode(group, number);
    if (records.empty()) {
        const PromptAnswer answer = m_prompt.message(PromptKind::Error,
                                                     QStringLiteral("Parameter ") + codeText(group, number) +
                                                         QStringLiteral(" does not match!"),
                                                     PromptButtons::OkCancel);
        return answer == PromptAnswer::Ok;
    }
    // A value out of range sets that record to its minimum before the user is asked. Records
    // handled before a Cancel keep their staged values.
    for (ParameterRecord* record : records) {
        if (inRange(*record, value)) {
            record->Staging = value;
            continue;
        }
        record->Staging = record->Min;
        const PromptAnswer answer =
            m_prompt.message(PromptKind::Warning,
                             QStringLiteral("Parameter ") + codeText(group, number) +
                                 QStringLiteral(" out of range!, value will be set to minimum value!"),
                             PromptButtons::OkCancel);
        if (answer != PromptAnswer::Ok)
            return false;
    }
    return true;
}

} // namespace kx
