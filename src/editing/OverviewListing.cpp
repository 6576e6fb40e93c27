/*
 * Builds the overview window's text listings from program memory. Each view method chooses which
 * records to take and which value to show, and listing() walks the table in order, formats each
 * record as code, padded title and value text, and adds a group header whenever the group letter
 * changes. The comparison view runs its own walk, with a header block and two lines per differing
 * record. Warnings and notices go through the prompt service, and a result with nothing to show
 * sets the empty flag so the caller can keep the window closed.
 */
#include "editing/OverviewListing.h"

#include "model/ProgramMemory.h"
#include "model/ValueConventions.h"
#include "services/PromptService.h"

#include <cmath>

namespace kx {

namespace {
constexpr int kNameWidth = 55;
constexpr int kListTextWidth = 55;
} // namespace

OverviewBuilder::OverviewBuilder(ProgramMemory& memory, PromptService& prompt, bool advancedEditing)
    : m_memory(memory), m_prompt(prompt), m_advanced(advancedEditing)
{
}

// Example: group 'C', suffix 'n' and number 5 give "Cn-05 "; the width of 2 is only a minimum, so
// 123 gives "Cn-123 ".
QString OverviewBuilder::codeText(const ParameterRecord& r)
{
    return QStringLiteral("%1%2-%3 ")
        .arg(QChar::fromLatin1(r.Group))
        .arg(QChar::fromLatin1(r.GroupSuffix))
        .arg(r.Number, 2, 10, QLatin1Char('0'));
}

QString OverviewBuilder::numberValueText(float value, float scale)
{
    return numberText(value, scale).left(10);
}

QString OverviewBuilder::groupHeader(char group)
{
    switch (group) {
    case 'A':
        return QStringLiteral("GROUP: An Frequency Command Parameters");
    case 'B':
        return QStringLiteral("GROUP: Bn Basic Parameters");
    case 'C':
        return QStringLiteral("GROUP: Cn Control Parameters");
    case 'S':
        return QStringLiteral("GROUP: Sn System Parameters");
    }
    return QStringLiteral("GROUP: %1n").arg(QChar::fromLatin1(group));
}

// Hundredths of the flash number with two decimals: 1024 gives 10.24, 5 gives 0.05.
QString OverviewBuilder::firmwareVersionText(int flashNumber)
{
    if (flashNumber == 0)
        return QStringLiteral("Universal 00.00");
    return QString::number(flashNumber / 100.0, 'f', 2);
}

// Accepts only an upper-case A, B, C or S, then 'n' in either case, then digits at positions 3 and
// 4; the third character is not checked. "CN-12 x" gives 'C' and 12, while "Dn-05" or a group
// header returns false and leaves group and number untouched.
bool OverviewBuilder::parseLineCode(const QString& line, char& group, int& number)
{
    const QString head = line.left(5);
    if (head.size() < 5 || !head.at(3).isDigit() || !head.at(4).isDigit())
        return false;
    const QChar letter = head.at(0);
    if (QStringLiteral("ABCS").indexOf(letter) < 0 || head.at(1).toLower() != QLatin1Char('n'))
        return false;
    group = letter.toLatin1();
    number = head.mid(3, 2).toInt();
    return true;
}

bool OverviewBuilder::listed(const ProgramMemory& memory, const ParameterRecord& record, bool advancedEditing)
{
    return memory.isActive(record) && !record.MonitorOnly && (record.AccessLevel == 0 || advancedEditing);
}

int OverviewBuilder::optionIndexOf(const ParameterRecord& record, float value)
{
    // The value is rounded to a whole number before it is compared with each option's number, so
    // 2.6 finds the option numbered 3; the first match in option order wins.
    const int wanted = int(std::nearbyint(double(value)));
    for (int i = 0; i < record.OptionCount(); ++i)
        if (optionNumber(record.OptionTexts.at(i)) == wanted)
            return i;
    return -1;
}

bool OverviewBuilder::valueText(const ParameterRecord& r, float value, QString& text, bool warnDisabled)
{
    if (!r.isList()) {
        text = numberValueText(value, r.Scale) + QLatin1Char(' ') + r.Unit;
        return true;
    }
    const QString where = QStringLiteral("%1%2 NO. %2").arg(QChar::fromLatin1(r.Group)).arg(r.Number);
    // A found option is always shown, cut to 55 characters; the disabled warning only tells the
    // user that the selected control method does not allow it.
    if (const int i = optionIndexOf(r, value); i >= 0) {
        if (warnDisabled && !r.OptionModes[std::size_t(i)][std::size_t(m_memory.selection.ControlMethod)])
            m_prompt.warning(QStringLiteral("PARAMETER SETTING DISABLED : ") + where);
        text = r.OptionTexts.at(i).left(kListTextWidth);
        return true;
    }
    // A value that matches no option warns and returns false, which stops listing() and
    // comparison() at this record, keeping only the lines built before it.
    m_prompt.warning(QStringLiteral("PARAMETER SETTING NOT FOUND IN LIST : ") + where);
    return false;
}

QString OverviewBuilder::line(const ParameterRecord& r, const QString& marker, const QString& value) const
{
    return codeText(r) + marker + r.Title.leftJustified(kNameWidth) + value;
}

OverviewListing OverviewBuilder::listing(const std::function<bool(const ParameterRecord&)>& take,
                                         const std::function<float(const ParameterRecord&)>& valueOf,
                                         const std::function<bool(const QString&)>& keep)
{
    OverviewListing result;
    const ParameterTable& table = m_memory.table;
    // Zero matches no group letter, so the first kept record always opens with a group header.
    char lastGroup = 0;
    for (int i = 0; i < table.count(); ++i) {
        const ParameterRecord& r = table.at(i);
        if (!listed(m_memory, r, m_advanced) || !take(r))
            continue;
        QString text;
        if (!valueText(r, valueOf(r), text))
            break;
        const QString entry = line(r, QString(), text);
        // The filter runs before the header is added, so a group whose lines are all filtered out
        // gets no header.
        if (keep && !keep(entry))
            continue;
        if (r.Group != lastGroup) {
            result.lines.append({groupHeader(r.Group), OverviewLine::GroupHeader});
            lastGroup = r.Group;
        }
        // Records with an access level of 1 or more reach this point only with advanced editing
        // on, and are styled Advanced.
        result.lines.append({entry, r.AccessLevel >= 1 ? OverviewLine::Advanced : OverviewLine::Normal});
    }
    return result;
}

OverviewListing OverviewBuilder::VIEWPARAMETERTABLE(int view,
                                                    const std::function<bool(const QString&)>& searchMatch)
{
    if (m_memory.table.count() == 0) {
        m_prompt.warning(QStringLiteral("Parameter List not present!"));
        // An empty table yields one notice line marked empty, so the window stays closed after the
        // warning.
        return {{{QStringLiteral("No Parameters available!")}}, true};
    }
    auto valueOf = [this, view](const ParameterRecord& r) {
        // Only the drive-memory view shows Staging values; every other view number, 4 and 9
        // included, shows program memory.
        return view == ViewDriveMemory ? r.Staging : m_memory.value(r);
    };
    std::function<bool(const QString&)> keep;
    if (view == ViewSearch)
        keep = [&searchMatch](const QString& entry) { return searchMatch && searchMatch(entry); };
    OverviewListing result = listing([](const ParameterRecord&) { return true; }, valueOf, keep);
    if (view == ViewSearch && result.lines.isEmpty()) {
        m_prompt.information(QStringLiteral("No parameters were found that match your search criteria!"));
        result.empty = true;
    }
    return result;
}

OverviewListing OverviewBuilder::VIEWPARAMETERTABLE_DEFAULT()
{
    auto current = [this](const ParameterRecord& r) { return m_memory.value(r); };
    OverviewListing result =
        listing([this](const ParameterRecord& r) { return r.Default != m_memory.value(r); }, current, {});
    if (result.lines.isEmpty()) {
        m_prompt.information(QStringLiteral("There are no modified parameters."));
        // The notice line appears only for an empty table; with parameters but none modified, the
        // listing has no lines.
        if (m_memory.table.count() == 0)
            result.lines.append({QStringLiteral("No Parameters available!")});
        result.empty = true;
    }
    return result;
}

OverviewListing OverviewBuilder::comparison(int driveTypeCode, int driveFlashNumber)
{
    OverviewListing result;
    const DriveSelection& s = m_memory.selection;
    auto add = [&result](const QString& text, OverviewLine::Style style = OverviewLine::Normal) {
        result.lines.append({text, style});
    };
    add(QStringLiteral("Program"), OverviewLine::Title);
    add(QString());
    add(QStringLiteral("Drive Type: ") + DriveCatalogue::modelText(s.DriveTypeCode));
    add(QStringLiteral("Firmware Version: ") + firmwareVersionText(s.FlashNumber));
    add(QString());
    add(QStringLiteral("Drive Setup"), OverviewLine::Title);
    add(QString());
    add(QStringLiteral("Drive Type: ") + DriveCatalogue::modelText(driveTypeCode));
    add(QStringLiteral("Firmware Version: ") + firmwareVersionText(driveFlashNumber));
    add(QString());
    add(QStringLiteral("[PRG] = Program Parameter, [DRV] = Drive setting"));
    add(QStringLiteral("|"));
    // The header block has 12 lines; if the walk adds nothing the size still equals this count and
    // the view reports no differences.
    const int headerLines = int(result.lines.size());

    const ParameterTable& table = m_memory.table;
    char lastGroup = 0;
    for (int i = 0; i < table.count(); ++i) {
        const ParameterRecord& r = table.at(i);
        // The Sn group is never compared, and records whose drive and program values are equal are
        // skipped.
        if (!listed(m_memory, r, m_advanced) || r.Group == 'S' || r.Staging == m_memory.value(r))
            continue;
        QString program;
        QString drive;
        // The warning about a disabled setting is for the program's value, not the drive's.
        if (!valueText(r, m_memory.value(r), program) || !valueText(r, r.Staging, drive, false))
            break;
        if (r.Group != lastGroup) {
            add(groupHeader(r.Group), OverviewLine::GroupHeader);
            lastGroup = r.Group;
        }
        add(line(r, QStringLiteral(" [PRG] "), program));
        // Each differing record gives a [PRG] line with the program value, then a [DRV] line with
        // the Staging value in the Drive style.
        add(line(r, QStringLiteral(" [DRV] "), drive), OverviewLine::Drive);
    }
    if (result.lines.size() == headerLines) {
        m_prompt.information(QStringLiteral(
            "There are no differences between Drive parameter settings and the program parameter settings."));
        result.empty = true;
    }
    return result;
}

} // namespace kx
