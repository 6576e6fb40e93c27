/*
 * Builds the rows of the printed and exported parameter report. A build method fills m_rows with
 * header, group header and parameter rows; document() then fills the report's bands from per-view
 * texts and pulls every row through the REP1 feed. The listing builds share startListing() and
 * parameterRows(), while the comparison writes its own header rows and two values per row. Each
 * build resets the row list, the last group and the warning format, and formatting reuses
 * OverviewBuilder's static helpers, with list texts cut shorter than in the overview window.
 */
#include "editing/ParameterReport.h"

#include "editing/OverviewListing.h"
#include "editing/ParameterSearch.h"
#include "model/ProgramMemory.h"
#include "model/ValueConventions.h"
#include "services/PromptService.h"

namespace kx {

namespace {
constexpr int kNameWidth = 55;
constexpr int kListTextWidth = 45;
} // namespace

ParameterReport::ParameterReport(ProgramMemory& memory, PromptService& prompt, bool advancedEditing)
    : m_memory(memory), m_prompt(prompt), m_advanced(advancedEditing)
{
}

// Example: "    Cn-05 " followed by the title padded with spaces to 55 characters; a longer title
// is kept whole.
QString ParameterReport::description(const ParameterRecord& r)
{
    return QStringLiteral("    ") + OverviewBuilder::codeText(r) + r.Title.leftJustified(kNameWidth);
}

bool ParameterReport::value(const ParameterRecord& r, float v, bool checkOption, ReportValue& out)
{
    if (!r.isList()) {
        const QString number = OverviewBuilder::numberValueText(v, r.Scale);
        out.text = number + QLatin1Char(' ') + r.Unit;
        // The same text also gives the numeric value and its decimal count: "12.50" gives 12.5
        // with 2 decimals, "100" gives 100 with 0.
        out.number = number.toDouble();
        const qsizetype point = number.indexOf(QLatin1Char('.'));
        out.decimals = point < 0 ? 0 : int(number.size() - point - 1);
        out.unit = r.Unit;
        return true;
    }
    // The warning names the record as "C5" in the listings, or "C NO. 5" in the comparison report,
    // where m_withNoPrefix is set.
    const QString where = QString(QChar::fromLatin1(r.Group)) +
                          (m_withNoPrefix ? QStringLiteral(" NO. ") : QString()) + QString::number(r.Number);
    if (const int i = OverviewBuilder::optionIndexOf(r, v); i >= 0) {
        // A disabled option only warns, with a beep first when one is set; the row still shows the
        // option text, cut to 45 characters.
        if (checkOption && !r.OptionModes[std::size_t(i)][std::size_t(m_memory.selection.ControlMethod)]) {
            if (beep)
                beep();
            m_prompt.warning(QStringLiteral("PARAMETER SETTING DISABLED : ") + where);
        }
        out = ReportValue::plain(r.OptionTexts.at(i).left(kListTextWidth));
        return true;
    }
    // A value that matches no option warns and returns false, and the caller stops the build,
    // keeping the rows made so far.
    if (beep)
        beep();
    m_prompt.warning(QStringLiteral("PARAMETER SETTING NOT FOUND IN LIST : ") + where);
    return false;
}

void ParameterReport::header(const QString& text)
{
    m_rows.append({text, {}, {}, ReportRow::Header});
}

void ParameterReport::groupRow(char group)
{
    // A group row is added only when the letter differs from the last one added, so a group that
    // appears again later in the table gets a second header.
    if (group == m_lastGroup)
        return;
    m_lastGroup = group;
    m_rows.append({QLatin1Char('[') + OverviewBuilder::groupHeader(group) + QLatin1Char(']'),
                   {},
                   {},
                   ReportRow::GroupHeader});
}

void ParameterReport::parameterRows(const std::function<bool(const ParameterRecord&)>& take,
                                    const std::function<float(const ParameterRecord&)>& valueOf,
                                    const std::function<bool(const QString&)>& keep)
{
    const ParameterTable& table = m_memory.table;
    for (int i = 0; i < table.count(); ++i) {
        const ParameterRecord& r = table.at(i);
        if (!OverviewBuilder::listed(m_memory, r, m_advanced) || !take(r))
            continue;
        ReportRow row;
        row.kind = ReportRow::Parameter;
        row.description = description(r);
        if (!value(r, valueOf(r), true, row.value))
            return;
        // The search filter sees the description and the value text joined by one space; the group
        // row is added only after a row passes, so fully filtered groups get no header.
        if (keep && !keep(row.description + QLatin1Char(' ') + row.value.text))
            continue;
        groupRow(r.Group);
        m_rows.append(row);
    }
}

bool ParameterReport::startListing()
{
    m_rows.clear();
    m_lastGroup = 0;
    m_withNoPrefix = false;
    const DriveSelection& s = m_memory.selection;
    header(QStringLiteral("Drive Type: ") + DriveCatalogue::modelText(s.DriveTypeCode));
    header(QStringLiteral("Firmware Version: ") + OverviewBuilder::firmwareVersionText(s.FlashNumber));
    header(QString());
    header(QString());
    // An empty table leaves the four header rows plus a notice row, and false tells the caller to
    // add no parameter rows.
    if (m_memory.table.count() == 0) {
        m_prompt.warning(QStringLiteral("Parameter List not present!"));
        header(QStringLiteral("No Parameters available!"));
        return false;
    }
    return true;
}

void ParameterReport::VIEWPARAMETERTABLE(int view, const QString& searchText)
{
    if (!startListing())
        return;
    std::function<bool(const QString&)> keep;
    if (view == ViewSearch)
        keep = [&searchText](const QString& line) { return ParameterSearch::matches(searchText, line); };
    parameterRows([](const ParameterRecord&) { return true; },
                  [this, view](const ParameterRecord& r) {
                      // Only the drive-memory view reports Staging values; every other view
                      // reports program memory.
                      return view == ViewDriveMemory ? r.Staging : m_memory.value(r);
                  },
                  keep);
}

void ParameterReport::VIEWPARAMETERTABLE_DEFAULT()
{
    if (!startListing())
        return;
    // Only records whose Default differs from the current value are taken; no notice is raised
    // when none differ.
    parameterRows([this](const ParameterRecord& r) { return r.Default != m_memory.value(r); },
                  [this](const ParameterRecord& r) { return m_memory.value(r); }, {});
}

void ParameterReport::COMPARE_TABLE(int driveTypeCode, int driveFlashNumber)
{
    m_rows.clear();
    m_lastGroup = 0;
    m_withNoPrefix = true;
    const DriveSelection& s = m_memory.selection;
    header(QStringLiteral("Program Drive Type: ") + DriveCatalogue::modelText(s.DriveTypeCode));
    header(QStringLiteral("Firmware Version: ") + OverviewBuilder::firmwareVersionText(s.FlashNumber));
    header(QString());
    header(QStringLiteral("Drive Type: ") + DriveCatalogue::modelText(driveTypeCode));
    header(QStringLiteral("Firmware Version: ") + OverviewBuilder::firmwareVersionText(driveFlashNumber));
    header(QString());
    const ParameterTable& table = m_memory.table;
    for (int i = 0; i < table.count(); ++i) {
        const ParameterRecord& r = table.at(i);
        // Unlike the overview comparison, the Sn group is included here; only records whose drive
        // and program values are equal are left out.
        if (!OverviewBuilder::listed(m_memory, r, m_advanced) || r.Staging == m_memory.value(r))
            continue;
        ReportRow row;
        row.kind = ReportRow::Parameter;
        row.description = description(r);
        // Only the program's value is checked against the control method's options.
        if (!value(r, m_memory.value(r), true, row.value) || !value(r, r.Staging, false, row.value2))
            return;
        groupRow(r.Group);
        m_rows.append(row);
    }
}

bool ParameterReport::REP1NeedData(ReportRow& row, int& percent)
{
    // Checked before the division, so an empty row list returns false at once and never divides by
    // zero.
    if (m_counter >= m_rows.size()) {
        percent = 100;
        return false;
    }
    row = m_rows[m_counter];
    // Progress is the share of rows handed out before this one: with 4 rows the calls report 0,
    // 25, 50 and 75, and the fifth returns false with 100.
    percent = m_counter * 100 / int(m_rows.size());
    ++m_counter;
    return true;
}

// Reports the rows left by the last build method, so the build for the same view has to run first.
ReportDocument ParameterReport::document(int view, const QString& projectName,
                                         const QStringList& commentLines, const QDateTime& now)
{
    ReportDocument d;
    d.title = title(view);
    d.valueCaption = valueCaption(view);
    d.value2Caption = value2Caption(view);
    if (!projectName.isEmpty())
        d.projectLine = QStringLiteral("Project: ") + projectName;
    d.commentLines = commentLines;
    d.footer = footerLine();
    // Date as month/day/year, time as 24-hour hours, minutes and seconds.
    d.date = now.toString(QStringLiteral("MM/dd/yyyy"));
    d.time = now.toString(QStringLiteral("hh:mm:ss"));
    // Resetting the counter lets a second document() call pull every row again; the percent value
    // is not used here.
    REP1BeforePrint();
    ReportRow row;
    int percent = 0;
    while (REP1NeedData(row, percent))
        d.rows.append(row);
    return d;
}

namespace {

// Title, value captions and log entries of the report by overview view.
struct ViewTexts
{
    int view;
    const char* title;
    const char* value;
    const char* value2;
    const char* printEntry;
    const char* exportPrefix;
};

const ViewTexts kViewTexts[] = {
    {ViewProgramMemory, "Parameter Settings Overview", "Parameter Setting", "",
     "Overview parameter settings print preview", "Parameter overview exported to "},
    {ViewDriveMemory, "Drive Settings Overview", "Parameter Setting", "",
     "Overview drive settings print preview", "Drive parameter overview exported to "},
    {ViewComparison, "Parameter Settings Comparison", "Program Setting", "Drive Setting",
     "Overview parameter settings comparison print preview", "Parameter comparison overview exported to "},
    {ViewModified, "Modified Parameters", "Program Setting", "",
     "Overview modified parameter settings print preview", "Overview modified parameter settings export to "},
    {ViewSearch, "Parameter Search Overview", "Parameter Setting", "",
     "Overview parameter search print preview", "Overview parameter search export to "},
    {ViewFileComparison, "Project File Comparison", "First File", "Second File",
     "Overview project file comparison print preview", "Project file comparison exported to "},
    // View 4 reports as view 0 but logs nothing of its own.
    {ViewRebuilt, "Parameter Settings Overview", "Parameter Setting", "", "", ""},
};

const ViewTexts& textsOf(int view)
{
    for (const ViewTexts& t : kViewTexts) {
        if (t.view == view)
            return t;
    }
    // Any view not in the table, such as 3, gets the texts of view 0.
    return kViewTexts[0];
}

} // namespace

QString ParameterReport::title(int view)
{
    return QString::fromLatin1(textsOf(view).title);
}

QString ParameterReport::valueCaption(int view)
{
    return QString::fromLatin1(textsOf(view).value);
}

QString ParameterReport::value2Caption(int view)
{
    return QString::fromLatin1(textsOf(view).value2);
}

QString ParameterReport::printLogEntry(int view)
{
    return QString::fromLatin1(textsOf(view).printEntry);
}

QString ParameterReport::exportLogPrefix(int view)
{
    return QString::fromLatin1(textsOf(view).exportPrefix);
}

QString ParameterReport::footerLine()
{
    return QStringLiteral("Norvik KX300 Link Software - parameter report");
}

} // namespace kx
