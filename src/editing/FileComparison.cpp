/*
 * Turns the differing rows into two outputs: a listing for the overview window and a document for
 * the printed report. Both walk the rows in order and start a new group header whenever the first
 * character of a parameter code changes, so the rows need to arrive grouped by that letter, or a
 * letter's header appears more than once. Each parameter gives an [A] value and a [B] value, with
 * a placeholder sentence where the parameter exists only in the other file's drive. An empty row
 * list gives one closing sentence instead of parameters.
 */
#include "editing/FileComparison.h"

#include "editing/ParameterReport.h"

namespace kx {

namespace {

// Titles are padded to this width so the values start in one column; leftJustified does not cut
// longer titles, so a longer title pushes its value further right.
constexpr int kNameWidth = 55;

// Picks the [A] text (first true) or the [B] text of a row. For the first file the parameter is
// absent when presence is OnlySecond, and for the second file when it is OnlyFirst; e.g. an
// OnlyFirst row with first false gives the placeholder instead of d.second.
QString shown(const ParameterDiff& d, bool first)
{
    const bool absent = first ? d.presence == ParameterDiff::Presence::OnlySecond
                              : d.presence == ParameterDiff::Presence::OnlyFirst;
    return absent ? QStringLiteral("(not in this file's drive)") : (first ? d.first : d.second);
}

} // namespace

OverviewListing FileComparison::listing() const
{
    OverviewListing result;
    auto add = [&result](const QString& text, OverviewLine::Style style = OverviewLine::Normal) {
        result.lines.append({text, style});
    };
    add(QStringLiteral("[A] ") + firstName, OverviewLine::Title);
    add(QStringLiteral("Drive: ") + firstDrive);
    add(QString());
    add(QStringLiteral("[B] ") + secondName, OverviewLine::Title);
    add(QStringLiteral("Drive: ") + secondDrive);
    add(QString());
    add(QStringLiteral("[A] = first file, [B] = second file"));
    add(QStringLiteral("|"));
    // Starts as a null QChar, so the first row's letter differs from it and opens the first group.
    QChar lastGroup;
    for (const ParameterDiff& d : rows) {
        if (d.code.at(0) != lastGroup) {
            lastGroup = d.code.at(0);
            add(OverviewBuilder::groupHeader(char(lastGroup.toLatin1())), OverviewLine::GroupHeader);
        }
        const QString name = d.code + QLatin1Char(' ');
        add(name + QStringLiteral("[A] ") + d.title.leftJustified(kNameWidth) + shown(d, true));
        // The [B] line gets the Drive style, which sets it apart from the [A] line in Normal
        // style.
        add(name + QStringLiteral("[B] ") + d.title.leftJustified(kNameWidth) + shown(d, false),
            OverviewLine::Drive);
    }
    // The two file blocks and the legend are still listed; only the parameter rows are replaced by
    // this sentence.
    if (rows.isEmpty())
        add(QStringLiteral("The two files have the same parameter settings."));
    return result;
}

ReportDocument FileComparison::report(const QString& projectName, const QStringList& commentLines,
                                      const QDateTime& now) const
{
    ReportDocument doc;
    doc.title = ParameterReport::title(ViewFileComparison);
    doc.commentLines = commentLines;
    doc.projectLine = QStringLiteral("Project: ") + projectName;
    doc.valueCaption = QStringLiteral("[A] ") + firstName;
    doc.value2Caption = QStringLiteral("[B] ") + secondName;
    doc.footer = ParameterReport::footerLine();
    // Taken from the caller's now, so the same input always gives the same stamp; month/day/year
    // and a 24-hour clock.
    doc.date = now.toString(QStringLiteral("MM/dd/yyyy"));
    doc.time = now.toString(QStringLiteral("hh:mm:ss"));
    auto header = [&doc](const QString& text) {
        ReportRow row;
        row.description = text;
        row.kind = ReportRow::Header;
        doc.rows.append(row);
    };
    // The two file headers come before every group, each naming the file and its drive on one
    // line.
    header(QStringLiteral("[A] ") + firstName + QStringLiteral(": ") + firstDrive);
    header(QStringLiteral("[B] ") + secondName + QStringLiteral(": ") + secondDrive);
    QChar lastGroup;
    for (const ParameterDiff& d : rows) {
        if (d.code.at(0) != lastGroup) {
            lastGroup = d.code.at(0);
            ReportRow group;
            group.description = OverviewBuilder::groupHeader(char(lastGroup.toLatin1()));
            group.kind = ReportRow::GroupHeader;
            doc.rows.append(group);
        }
        ReportRow row;
        row.kind = ReportRow::Parameter;
        // Unlike the listing, one report row holds both files: the description carries the code
        // and the padded title, and the two values go into the columns captioned by valueCaption
        // and value2Caption.
        row.description =
            QStringLiteral("    ") + d.code + QLatin1Char(' ') + d.title.leftJustified(kNameWidth);
        row.value.text = shown(d, true);
        row.value2.text = shown(d, false);
        doc.rows.append(row);
    }
    if (rows.isEmpty())
        header(QStringLiteral("The two files have the same parameter settings."));
    return doc;
}

} // namespace kx
