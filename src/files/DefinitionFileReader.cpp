/*
 * Reads a drive definition file and checks it against program memory: the bytes are read with a
 * size limit, decoded as Windows-1252 and split into lines, then each trimmed line goes through a
 * small state machine. A bracketed header switches the current section, and that section's handler
 * parses the lines that follow it. A list parameter opens an option block that must come next, as
 * "[LIST START]", its options and then "[LIST END]". finish() checks what the whole file must
 * contain. fail() reports the fault and stops the reading, while askMalformed() lets the user skip
 * the line and go on.
 */
#include "files/DefinitionFileReader.h"

#include "files/ProjectFileReader.h"
#include "files/Windows1252Codec.h"
#include "model/ProgramMemory.h"
#include "model/ValueConventions.h"
#include "services/BoundedFile.h"
#include "services/PromptService.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>

namespace kx {

namespace {

const QString kKind = QStringLiteral("definition file");

// A parameter or monitor line has exactly this many comma-separated fields: code, title, unit and
// register, then the values (from field 4), minimum (8), maximum (9), scale (10), mode flags (from
// 11), edit type (15), run flag (16), and a last field that must parse as a number.
constexpr int kFields = 18;
// Any single field longer than this makes the whole line malformed.
constexpr int kMaxField = 50;
// An option list is refused once it holds this many entries; the check runs before each option is
// appended.
constexpr int kMaxDefinitionOptions = kMaxOptions; // what a record can hold
// The flash name is cut to this length, and each case title line is cut to kMaxTitleLine.
constexpr int kMaxFlashName = 35;
constexpr int kMaxTitleLine = 20;
// The test is on the trimmed line: one of 11 characters or fewer is skipped without any message.
constexpr int kShortLine = 11; // parameter and monitor lines this short are ignored

const QString kNotLoaded = QStringLiteral(" flash file not loaded!");

// Letter, digit or 'n', dash, two digits: "C1-09" as the files write it, "Cn-09" as the program does.
const QRegularExpression kParameterCode(QStringLiteral("^([ABCDEFHLOPabcdefhlop])([0-9nN])-([0-9]{2})$"));
// The monitor number is also checked later to lie between 1 and 44.
const QRegularExpression kMonitorCode(QStringLiteral("^[Uu]1-([0-9]{2})$"));

bool isValidScale(float scale)
{
    // The allowed scales are the powers of ten from 1 to 10000; this check covers both a
    // parameter's scale and the serial reference step.
    return scale == 1.0f || scale == 10.0f || scale == 100.0f || scale == 1000.0f || scale == 10000.0f;
}

// Registers of each group's parameters; anything else (the command word, the reference, the
// write-sequence end) is no place for a parameter.
bool registerInGroupBlock(char group, int reg)
{
    // Example: in group 'S', register 300 is accepted and register 256 is refused. Only a
    // parameter whose register falls inside its group's block counts as well formed.
    switch (group) {
    case 'S':
        return reg >= 257 && reg <= 511;
    case 'C':
        return reg >= 512 && reg <= 767;
    case 'A':
        return reg >= 1024 && reg <= 1279;
    case 'B':
        return reg >= 1280 && reg <= 1535;
    case 'U':
        return reg >= 0 && reg <= 65535; // monitor words are only read
    default:
        return reg >= 1 && reg <= 65535; // groups the program has no records of
    }
}

bool parseDecimal(const QString& text, float& value)
{
    // NaN and infinity are refused, so the range checks that follow always compare finite numbers.
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    value = float(v);
    return true;
}

bool parseInteger(const QString& text, int& value)
{
    bool ok = false;
    // On failure, value is still written with whatever toInt returned; only the return value tells
    // success.
    value = text.toInt(&ok);
    return ok;
}

// The field a keyword stands in; each keyword is allowed only in some of these fields.
enum class NumberField { Value, Minimum, Maximum };

// A number or one of the keywords the field allows.
bool parseDefinitionNumber(const QString& text, NumberField field, DefinitionNumber& number)
{
    // Keywords are matched in any case. A keyword stores a quantity and a factor, which resolve()
    // later turns into a number through the catalogue quantities. Anything else must be a plain
    // decimal number.
    const QString key = text.toUpper();
    using Q = DefinitionNumber;
    auto set = [&number](Q::Quantity q, float factor) {
        number.quantity = q;
        number.value = factor;
        return true;
    };
    if (key == QLatin1String("MININPV") && field != NumberField::Maximum)
        return set(Q::ClassBaseVoltage, 1.0f);
    if (key == QLatin1String("MAXINPV") && field != NumberField::Minimum)
        return set(Q::ClassVoltageLimit, 1.0f);
    if (key == QLatin1String("MAXINPV08") && field == NumberField::Value)
        return set(Q::ClassVoltageLimit, 0.8f);
    // DCBUSLVN is allowed only as a value, and it is stored as the plain number 0.
    if (key == QLatin1String("DCBUSLVN") && field == NumberField::Value)
        return set(Q::Plain, 0.0f);
    if (key == QLatin1String("MINDCBUS") && field != NumberField::Maximum)
        return set(Q::UndervoltageFloor, 1.0f);
    if (key == QLatin1String("MAXDCBUS") && field != NumberField::Minimum)
        return set(Q::UndervoltageCeiling, 1.0f);
    if (key.startsWith(QLatin1String("INVRC"))) {
        const QString tenths = key.mid(5);
        if (field == NumberField::Value && tenths == QLatin1String("I4+5"))
            return set(Q::RatedCurrent, 0.5f);
        static const QRegularExpression twoDigits(QStringLiteral("^[0-9]{2}$"));
        if (!twoDigits.match(tenths).hasMatch())
            return false;
        // Example: INVRC05 gives RatedCurrent times 0.5 as a minimum but is refused as a value;
        // INVRC15 is allowed only as a maximum (10 to 20); INVRC10 fits all three fields.
        const int n = tenths.toInt();
        const bool allowed = field == NumberField::Maximum
                                 ? (n >= 10 && n <= 20)
                                 : (n >= 1 && n <= 10 && !(field == NumberField::Value && n == 5));
        return allowed && set(Q::RatedCurrent, float(n) / 10.0f);
    }
    number.quantity = Q::Plain;
    return parseDecimal(text, number.value);
}

bool inDefinitionRange(float value, float min, float max, float scale)
{
    // Both ends are inclusive, and the comparison is done on the counts scaledCounts gives at this
    // scale, not on the floats themselves.
    const qint64 counts = scaledCounts(value, scale);
    return counts >= scaledCounts(min, scale) && counts <= scaledCounts(max, scale);
}

// Fields of a line "a,b,...,z;": the pieces between commas, the last without its ';'.
// lastEnded tells whether the last piece ended with ';'.
QStringList splitFields(const QString& line, bool& lastEnded)
{
    // split always returns at least one piece, so last() is valid even on a line without commas.
    // Example: "C1-01, Accel ;" gives ["C1-01", "Accel"] with lastEnded set. Only the last piece
    // loses its ';'.
    QStringList fields = line.split(QLatin1Char(','));
    for (QString& f : fields)
        f = f.trimmed();
    lastEnded = fields.last().endsWith(QLatin1Char(';'));
    if (lastEnded) {
        fields.last().chop(1);
        fields.last() = fields.last().trimmed();
    }
    return fields;
}

bool isV(const QString& field)
{
    // "V" in either case turns a flag on; any other text, including an empty field, turns it off.
    return field.compare(QLatin1String("V"), Qt::CaseInsensitive) == 0;
}

} // namespace

// Both references are kept, not copied, so memory and prompt must outlive the reader.
DefinitionFileReader::DefinitionFileReader(const ProgramMemory& memory, PromptService& prompt)
    : m_memory(memory), m_prompt(prompt)
{
}

bool DefinitionFileReader::fail(const QString& text)
{
    // Every message starts with the file name. The function always returns false, so a caller can
    // write "return fail(...)" to stop the reading.
    m_prompt.error(m_fileName + text);
    return false;
}

bool DefinitionFileReader::askMalformed(int lineNumber)
{
    const PromptAnswer answer = m_prompt.message(PromptKind::Confirmation,
                                                 m_fileName + QStringLiteral(" Error in line : ") +
                                                     QString::number(lineNumber) + QLatin1Char('!'),
                                                 PromptButtons::OkCancel);
    // OK returns true: the caller drops the line and reading goes on. Cancel stops the whole file.
    return answer == PromptAnswer::Ok;
}

bool DefinitionFileReader::isReadableSize(const QString& path)
{
    // The path is accepted only when BoundedFile gives no refusal text.
    return BoundedFile::refusal(path, kMaxFileSize, kKind).isEmpty();
}

bool DefinitionFileReader::read(const QString& path)
{
    // The name is set before reading, so even the " FILE ERROR!" message starts with it.
    m_fileName = QFileInfo(path).fileName();
    QByteArray bytes;
    if (!BoundedFile::read(path, kMaxFileSize, kKind, bytes))
        return fail(QStringLiteral(" FILE ERROR!"));
    return readLines(ProjectFileReader::splitLines(Windows1252Codec::decode(bytes)), m_fileName);
}

bool DefinitionFileReader::readLines(const QStringList& lines, const QString& fileName)
{
    // All state is reset here, so one reader can read several files one after another. The unit
    // stays "RPM" unless a serial 'E' item replaces it.
    m_fileName = fileName;
    m_definition = DriveDefinition();
    m_definition.reference.Unit = QStringLiteral("RPM");
    m_section = Section::None;
    m_flashRead = m_nameRead = m_maximumRead = m_minimumRead = m_stepRead = false;
    m_list = nullptr;
    m_listOpen = false;

    int lineNumber = 0;
    for (const QString& line : lines) {
        ++lineNumber;
        const QString raw = line.trimmed();
        const QString upper = raw.toUpper();
        // The name, parameter and monitor sections keep their case: there a line is compared as
        // written, so a lower-case header is a line of the section, not a header.
        const bool keepsCase = m_section == Section::FlashName || m_section == Section::Parameters ||
                               m_section == Section::Monitor;
        const QString& compared = keepsCase ? raw : upper;
        // While a list record is pending, every non-empty line belongs to its option block and no
        // header is recognised. Because list records only arise in the parameter section, which
        // keeps case, a lower-case "[list start]" is refused.
        if (m_list) {
            if (raw.isEmpty())
                continue;
            if (!m_listOpen) {
                if (compared != QLatin1String("[LIST START]"))
                    return fail(QStringLiteral(" LIST HEADER DOES NOT MATCH : LIST ") + m_list->code +
                                kNotLoaded);
                m_listOpen = true;
                continue;
            }
            if (compared == QLatin1String("[LIST END]")) {
                if (!endOptionList())
                    return false;
                continue;
            }
            if (!optionLine(raw))
                return false;
            continue;
        }
        if (raw.isEmpty())
            continue;
        bool handled = false;
        // When handled comes back true, the line was a header or a stray bracket the user chose to
        // skip.
        if (!header(compared, lineNumber, !keepsCase, handled))
            return false;
        if (handled)
            continue;
        if (!sectionLine(raw, upper, lineNumber))
            return false;
    }
    // The file ended inside an open option block, or before a block that was due.
    if (m_list)
        return fail(QStringLiteral(" Unexpected end of flash file! flash file not loaded!"));
    return finish();
}

bool DefinitionFileReader::header(const QString& line, int lineNumber, bool strayBracketIsError,
                                  bool& handled)
{
    // A line matches a header only when it equals the text exactly: already trimmed, and
    // upper-cased unless the section keeps case.
    static const struct
    {
        const char* text;
        Section section;
    } kHeaders[] = {{"[FLASH NO.]", Section::FlashNumber},
                    {"[FLASH NAME]", Section::FlashName},
                    {"[FLASH FILE INFORMATION]", Section::Information},
                    {"[CASE TITLE]", Section::CaseTitle},
                    {"[SERIAL ADDRESS]", Section::Serial},
                    {"[FLASH MONITOR]", Section::Monitor},
                    {"[FLASH PARAMETERS]", Section::Parameters},
                    {"[DEFAULT PARAMETERS]", Section::Defaults}};
    handled = false;
    for (const auto& h : kHeaders) {
        if (line != QLatin1String(h.text))
            continue;
        handled = true;
        // Both missing pieces are reported, one after the other, before the reading stops. The
        // monitor section has no such requirement.
        if (h.section == Section::Parameters && !(m_flashRead && m_nameRead)) {
            if (!m_flashRead)
                fail(QStringLiteral(
                    " Firmware Version Information must be set before parameter section!, flash "
                    "file not loaded!"));
            if (!m_nameRead)
                fail(QStringLiteral(
                    " FLASH NAME Information must be set before parameter section!, flash file "
                    "not loaded!"));
            return false;
        }
        m_section = h.section;
        return true;
    }
    // A bracketed line naming no section is a typing error, not a section of its own; in the
    // sections that keep their case it is a line of the section.
    if (strayBracketIsError && line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
        handled = true;
        return askMalformed(lineNumber);
    }
    return true;
}

bool DefinitionFileReader::sectionLine(const QString& raw, const QString& upper, int lineNumber)
{
    switch (m_section) {
    case Section::None:
    case Section::Information:
        return true;
    case Section::FlashNumber: {
        // Spaces are removed before the length check: "2 1 5" reads as 215, and seven digits or
        // more are refused. If the section has several lines, the last one wins.
        QString digits = upper;
        digits.remove(QLatin1Char(' '));
        if (digits.size() >= 7)
            return fail(QStringLiteral(" FLASH NO. line Error, flash file not loaded!"));
        m_definition.FlashNumber = digits.toInt(); // text that is no number reads as 0
        m_flashRead = true;
        return true;
    }
    case Section::FlashName:
        // If the section has several lines, the last one wins.
        m_definition.FlashName = raw.left(kMaxFlashName);
        m_nameRead = true;
        return true;
    case Section::CaseTitle:
        // Only the first two title lines are kept, upper-cased; later ones are dropped silently.
        if (m_definition.Titles.size() < 2)
            m_definition.Titles << upper.left(kMaxTitleLine);
        return true;
    case Section::Serial:
        return serialLine(raw, upper, lineNumber);
    case Section::Parameters:
        // The comparison is case-sensitive, because this section keeps the case of its lines.
        if (raw.size() <= kShortLine || raw == QLatin1String("1040 SOFTWARE"))
            return true;
        if (raw == QLatin1String("MOTOR 2 SELECT")) {
            m_definition.motor2Select = true;
            return true;
        }
        return definitionLine(raw, lineNumber, false);
    case Section::Monitor:
        if (raw.size() <= kShortLine)
            return true;
        return definitionLine(raw, lineNumber, true);
    case Section::Defaults:
        return defaultLine(upper, lineNumber);
    }
    return true;
}

bool DefinitionFileReader::serialLine(const QString& raw, const QString& upper, int lineNumber)
{
    SerialReference& ref = m_definition.reference;
    if (upper == QLatin1String("AUTO INIT MODE")) {
        ref.autoInitMode = true;
        return true;
    }
    if (upper == QLatin1String("NO AUTO INIT MODE")) {
        ref.autoInitMode = false;
        return true;
    }
    // upper cannot be empty here, because readLines skips empty lines before calling this.
    const QChar item = upper.at(0);
    const QString rest = upper.mid(1).trimmed();
    // The unit item is an upper-case E only, and its text keeps its case ("rpm" stays "rpm").
    if (raw.at(0) == QLatin1Char('E')) {
        ref.Unit = raw.mid(1).trimmed().left(4);
        ref.givenByFile = true;
        return true;
    }
    struct NumberItem
    {
        char letter;
        int width;
        int* target;
        bool* present;
    };
    bool none = false;
    // 'S' and 'R' mark a dummy flag, so only 'H', 'L' and 'P' turn on the checks in finish().
    const NumberItem items[] = {{'S', 4, &ref.Register, &none},
                                {'R', 4, &ref.SecondRegister, &none},
                                {'H', 5, &ref.Maximum, &m_maximumRead},
                                {'L', 6, &ref.Minimum, &m_minimumRead},
                                {'P', 4, &ref.Step, &m_stepRead}};
    for (const NumberItem& n : items) {
        if (item != QLatin1Char(n.letter))
            continue;
        int value = 0;
        // Only the first width characters are parsed: "H 123456" reads as 12345, and a minimum may
        // carry a sign, as in "L -1800".
        if (!parseInteger(rest.left(n.width), value))
            return askMalformed(lineNumber);
        *n.target = value;
        *n.present = true;
        ref.givenByFile = true;
        return true;
    }
    return askMalformed(lineNumber);
}

bool DefinitionFileReader::definitionLine(const QString& raw, int lineNumber, bool monitor)
{
    const QString lineText = QString::number(lineNumber);
    auto variables = [&](const char* what) {
        return fail(QLatin1String(what) + lineText + QStringLiteral(" Error, flash file not loaded!"));
    };
    auto inLine = [&](const char* what) {
        return fail(QLatin1String(what) + lineText + QLatin1Char(',') + kNotLoaded);
    };

    bool lastEnded = false;
    const QStringList f = splitFields(raw, lastEnded);
    // Only the first field is matched against the code pattern; the other fields are checked one
    // by one below.
    const QRegularExpressionMatch code = (monitor ? kMonitorCode : kParameterCode).match(f.first());
    const int monitorNumber = monitor ? code.captured(1).toInt() : 0;
    if (!code.hasMatch() || (monitor && (monitorNumber < 1 || monitorNumber > 44)))
        return inLine(" Unknown Parameter line : ");
    if (f.size() > kFields)
        return variables(" To many variables in Parameter line ");
    // A trailing ", ;" leaves the last field empty, and such a line counts as having too few
    // fields.
    if (f.size() < kFields || f.last().isEmpty())
        return variables(" To few variables in Parameter line ");

    DefinitionRecord d;
    d.code = f.first();
    // A parameter takes its group from the letter and its number from the two digits; the middle
    // digit or 'n' is not used. A monitor's number is its two digits.
    d.Group = monitor ? 'U' : code.captured(1).toUpper().at(0).toLatin1();
    d.Number = (monitor ? code.captured(1) : code.captured(3)).toInt();
    d.Title = f.at(1);
    d.Unit = f.at(2);
    bool registerOk = false;
    d.Register = f.at(3).toInt(&registerOk);
    float scale = 0.0f;
    const bool scaleIsNumber = parseDecimal(f.at(10), scale);
    // "INVRSTEP" counts as well formed here, but the scale check further down refuses it.
    const bool scaleKeyword = f.at(10).compare(QLatin1String("INVRSTEP"), Qt::CaseInsensitive) == 0;
    bool editOk = false;
    d.EditType = f.at(15).toInt(&editOk);
    float unused = 0.0f;
    bool wellFormed = lastEnded && registerOk && editOk && (scaleIsNumber || scaleKeyword) &&
                      d.Unit.size() <= kMaxUnit && parseDecimal(f.at(17), unused) &&
                      registerInGroupBlock(d.Group, d.Register);
    for (const QString& field : f)
        wellFormed = wellFormed && field.size() <= kMaxField;
    const bool list = d.EditType == kEditList;
    // For a list parameter, each value names an option, so it must be a plain whole number.
    for (int m = 0; m < kControlMethods && wellFormed; ++m) {
        DefinitionNumber& v = d.Values[std::size_t(m)];
        wellFormed = parseDefinitionNumber(f.at(4 + m), NumberField::Value, v) &&
                     (!list || (v.quantity == DefinitionNumber::Plain && v.value == std::floor(v.value)));
    }
    wellFormed = wellFormed && parseDefinitionNumber(f.at(8), NumberField::Minimum, d.Min) &&
                 parseDefinitionNumber(f.at(9), NumberField::Maximum, d.Max);
    if (!wellFormed)
        return variables(" Variables Parameter line ");

    const CatalogueQuantities& q = m_memory.quantities;
    // Keyword minimums and maximums become numbers here, through program memory's catalogue
    // quantities.
    const float min = d.Min.resolve(q);
    const float max = d.Max.resolve(q);
    // Min = Max would leave no value to choose and breaks the table's own check.
    if (min >= max)
        return inLine(" Range check Error in line : ");
    // "INVRSTEP" stands for a scale the catalogue does not define.
    if (!scaleIsNumber || !isValidScale(scale))
        return inLine(" Default value not in range in Line : ");
    d.Scale = scale;
    // Every control method's value must lie within the resolved range at the line's scale.
    for (const DefinitionNumber& v : d.Values) {
        if (!inDefinitionRange(v.resolve(q), min, max, scale))
            return inLine(" Default value not in range in Line : ");
    }

    // The record must already exist in program memory. A monitor matches a trend signal with group
    // suffix '1' and the same number; a parameter matches a table record with the same group and
    // number, and both must agree on being a list.
    const ParameterRecord* existing = nullptr;
    if (monitor) {
        for (int i = 0; i < m_memory.trendSignals.count() && !existing; ++i) {
            const ParameterRecord& r = m_memory.trendSignals.at(i);
            if (r.GroupSuffix == '1' && r.Number == d.Number)
                existing = &r;
        }
    } else {
        for (int i = 0; i < m_memory.table.count() && !existing; ++i) {
            const ParameterRecord& r = m_memory.table.at(i);
            if (r.Group == d.Group && r.Number == d.Number)
                existing = &r;
        }
        if (existing && existing->isList() != list)
            return inLine(existing->isList() ? " Parameter is a Drop Down List in line : "
                                             : " Parameter is not a Drop Down List in line : ");
    }
    // Monitors accept edit types 0, 1, 3 to 8 and 12; parameters accept only the number and list
    // types.
    const bool knownType = monitor ? (d.EditType == 0 || d.EditType == 1 ||
                                      (d.EditType >= 3 && d.EditType <= 8) || d.EditType == 12)
                                   : (d.EditType == kEditNumber || d.EditType == kEditList);
    if (!knownType)
        return inLine(" Unknown Type specified in Line : ");
    if (!existing)
        return fail((monitor ? QStringLiteral(" UNKNOWN MONITOR PARAMETER : LIST ")
                             : QStringLiteral(" UNKNOWN PARAMETER : LIST ")) +
                    d.code + kNotLoaded);

    for (int m = 0; m < kControlMethods; ++m)
        d.ModeEnabled[std::size_t(m)] = isV(f.at(11 + m));
    d.RunChangeable = f.at(16).compare(QLatin1String("R"), Qt::CaseInsensitive) == 0;
    // m_list points into this vector. The pointer stays valid because, while a block is due or
    // open, every line goes to the option handlers and no record is added.
    std::vector<DefinitionRecord>& target = monitor ? m_definition.monitors : m_definition.parameters;
    target.push_back(d);
    if (!monitor && list) {
        m_list = &target.back();
        m_listOpen = false;
    }
    return true;
}

bool DefinitionFileReader::optionLine(const QString& raw)
{
    const QString code = m_list->code;
    auto listError = [&](const char* what) { return fail(QLatin1String(what) + code + QLatin1Char('!')); };
    bool lastEnded = false;
    const QStringList f = splitFields(raw, lastEnded);
    // An option line has five fields: the text, then four V flags. The text must be at least three
    // characters: two hex digits and a separator.
    if (f.size() != 5 || !lastEnded || f.first().size() > kMaxOptionText || f.first().size() < 3)
        return listError(" LIST ITEM ERROR : LIST ");
    const QString text = f.first();
    bool ok = false;
    // Example: "0A-Forward" reads as 10. "A0" reads as 160 and is refused by the limit of 99.
    const int number = text.left(2).toInt(&ok, 16);
    const QChar separator = text.at(2);
    static const QRegularExpression hexPair(QStringLiteral("^[0-9A-Fa-f]{2}$"));
    if (!ok || !hexPair.match(text.left(2)).hasMatch() ||
        (separator != QLatin1Char('-') && separator != QLatin1Char(':')) || number > 99)
        return listError(" LIST ITEM IDENTIFICATION ERROR : LIST ");
    // The previous option's number is read back from its stored decimal text, so numbers must
    // strictly increase and a repeated number is refused.
    if (!m_list->OptionTexts.isEmpty() && number <= optionNumber(m_list->OptionTexts.last()))
        return listError(" LIST ERROR, NOT IN ASCENDING ORDER! : LIST ");
    const CatalogueQuantities& q = m_memory.quantities;
    // The option number must also lie within the list parameter's own minimum and maximum.
    if (!inDefinitionRange(float(number), m_list->Min.resolve(q), m_list->Max.resolve(q), m_list->Scale))
        return listError(" LIST ERROR, LIST ITEM NOT IN SPECIFIED RANGE! : LIST ");
    if (m_list->OptionTexts.size() >= kMaxDefinitionOptions)
        return listError(" MAX. NUMBER OF ITEMS EXCEEDED : LIST ");
    // The file numbers options in hexadecimal; the program reads option texts as two decimal
    // digits, so the text carries the number in that form.
    m_list->OptionTexts << QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0')) + text.mid(2);
    m_list->OptionModes.push_back({isV(f.at(1)), isV(f.at(2)), isV(f.at(3)), isV(f.at(4))});
    return true;
}

bool DefinitionFileReader::endOptionList()
{
    const QString code = m_list->code;
    // A block must hold at least one option, and each value, rounded, must equal one option's
    // number. Clearing m_list hands later lines back to the normal sections.
    if (m_list->OptionTexts.isEmpty())
        return fail(QStringLiteral(" LIST CONTAINS NO ITEMS : LIST ") + code + QLatin1Char('!'));
    for (const DefinitionNumber& v : m_list->Values) {
        bool found = false;
        for (const QString& text : m_list->OptionTexts)
            found = found || optionNumber(text) == int(std::lround(v.value));
        if (!found)
            return fail(QStringLiteral(" DEFAULT VALUE NOT IN LIST : LIST ") + code + QLatin1Char('!'));
    }
    m_list = nullptr;
    m_listOpen = false;
    return true;
}

bool DefinitionFileReader::defaultLine(const QString& upper, int lineNumber)
{
    bool lastEnded = false;
    // The line arrives upper-cased: a code, then one integer per control method, five fields in
    // all. A malformed line goes to the user to skip or cancel.
    const QStringList f = splitFields(upper, lastEnded);
    const QRegularExpressionMatch code = kParameterCode.match(f.first());
    DefinitionDefaults d;
    bool ok = f.size() == 5 && lastEnded && code.hasMatch();
    for (int m = 0; m < kControlMethods && ok; ++m) {
        int v = 0;
        ok = parseInteger(f.at(1 + m), v);
        d.Values[std::size_t(m)] = float(v);
    }
    if (!ok)
        return askMalformed(lineNumber);
    d.Group = code.captured(1).at(0).toLatin1();
    d.Number = code.captured(3).toInt();

    // The range to hold them to: this file's definition when it has one, else program memory's.
    const CatalogueQuantities& q = m_memory.quantities;
    float min = 0, max = 0, scale = 1;
    bool list = false;
    QStringList options;
    bool known = false;
    // The loop does not stop at the first match, so if the file defines a parameter twice, the
    // later definition gives the range.
    for (const DefinitionRecord& r : m_definition.parameters) {
        if (r.Group == d.Group && r.Number == d.Number) {
            min = r.Min.resolve(q);
            max = r.Max.resolve(q);
            scale = r.Scale;
            list = r.EditType == kEditList;
            options = r.OptionTexts;
            known = true;
        }
    }
    for (int i = 0; i < m_memory.table.count() && !known; ++i) {
        const ParameterRecord& r = m_memory.table.at(i);
        if (r.Group == d.Group && r.Number == d.Number) {
            min = r.Min;
            max = r.Max;
            scale = r.Scale;
            list = r.isList();
            options = r.OptionTexts;
            known = true;
        }
    }
    // A default for a parameter found in neither place is dropped without any message.
    if (!known)
        return true;
    // Each value must lie within the range, and for a list parameter it must also, rounded, match
    // an option's number.
    for (float v : d.Values) {
        bool fits = inDefinitionRange(v, min, max, scale);
        if (list) {
            bool found = false;
            for (const QString& text : options)
                found = found || optionNumber(text) == int(std::lround(v));
            fits = fits && found;
        }
        if (!fits)
            return fail(QStringLiteral(" Default value not in range in Line : ") +
                        QString::number(lineNumber) + QLatin1Char(',') + kNotLoaded);
    }
    m_definition.defaults.push_back(d);
    return true;
}

bool DefinitionFileReader::finish()
{
    // The name is checked before the flash number, so a file missing both reports only the name.
    if (!m_nameRead)
        return fail(QStringLiteral(" FLASH NAME INFORMATION MISSING! flash file not loaded!"));
    if (!m_flashRead)
        return fail(QStringLiteral(" Firmware Version MISSING! flash file not loaded!"));
    const SerialReference& ref = m_definition.reference;
    // These checks run only when an 'H', 'L' or 'P' item was given. Equal maximum and minimum
    // pass; a step of 5 is refused, while a step of 100 passes.
    if (m_maximumRead || m_minimumRead || m_stepRead) {
        if (ref.Maximum < ref.Minimum)
            return fail(QStringLiteral(" Serial max < Serial min! flash file not loaded!"));
        if (ref.Step == 0)
            return fail(QStringLiteral(" Serial ref. step = 0! flash file not loaded!"));
        if (!isValidScale(float(ref.Step)))
            return fail(
                QStringLiteral(" Serial ref. step wrong 1,10,100,1000,10000! flash file not loaded!"));
    }
    return true;
}

} // namespace kx
