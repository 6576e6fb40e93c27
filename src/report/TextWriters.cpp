/*
 * Writes a ReportDocument as plain text, RTF, HTML or XHTML bytes. Every writer walks the bands in
 * the same order: title, comment heading and lines, project line, column captions, detail rows,
 * then the footer with date and time. Plain text comes out in code page 1252, RTF as 7-bit
 * escapes, and the markup formats in UTF-8. Descriptions are stripped of trailing spaces in every
 * format.
 */
#include "report/ReportDocument.h"
#include "report/ReportWriters.h"

#include "files/Windows1252Codec.h"

#include <QStringList>

#include <algorithm>

namespace kx::ReportWriters {

namespace {

QString rightTrimmed(QString text)
{
    // Only spaces are removed; tabs and leading spaces stay.
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

bool hasSecondValue(const ReportDocument& d)
{
    // A second-value caption alone is enough to give the text report a third column, even when
    // every row's second value is empty.
    if (!d.value2Caption.isEmpty())
        return true;
    for (const ReportRow& row : d.rows) {
        if (!row.value2.text.isEmpty())
            return true;
    }
    return false;
}

QString htmlEscaped(const QString& text)
{
    return text.toHtmlEscaped();
}

} // namespace

QByteArray text(const ReportDocument& d)
{
    // Column widths follow the longest cell, so the columns line up in a fixed-pitch font.
    qsizetype descriptionWidth = d.descriptionCaption.size();
    qsizetype valueWidth = d.valueCaption.size();
    for (const ReportRow& row : d.rows) {
        // Header rows do not widen the description column. A long header line runs past the column
        // instead of pushing every value to the right.
        if (row.kind != ReportRow::Header)
            descriptionWidth = std::max(descriptionWidth, rightTrimmed(row.description).size());
        valueWidth = std::max(valueWidth, row.value.text.size());
    }
    const bool second = hasSecondValue(d);
    auto columns = [&](const QString& a, const QString& b, const QString& c) {
        // A row with no values is just its trimmed description, with no padding.
        if (b.isEmpty() && c.isEmpty())
            return rightTrimmed(a);
        // For example, if the widest description is 21 characters, values start at column 23.
        // leftJustified pads but never truncates, so a longer cell pushes only its own line's
        // values to the right.
        QString line = rightTrimmed(a).leftJustified(descriptionWidth + 2);
        // With no second value anywhere, the third cell is dropped from every line.
        line += second ? b.leftJustified(valueWidth + 2) + c : b;
        return rightTrimmed(line);
    };
    QStringList lines;
    lines << d.title << QString() << d.commentHeading;
    for (const QString& comment : d.commentLines)
        lines << QStringLiteral("  ") + comment;
    lines << QString() << d.projectLine;
    const QString header = columns(d.descriptionCaption, d.valueCaption, d.value2Caption);
    // The dash rules are as long as the trimmed caption line.
    lines << header << QString(header.size(), QLatin1Char('-'));
    for (const ReportRow& row : d.rows)
        lines << columns(row.description, row.value.text, row.value2.text);
    lines << QString(header.size(), QLatin1Char('-')) << d.footer
          << QStringLiteral("Date: ") + d.date + QStringLiteral("  Time: ") + d.time;
    // Lines end in CRLF, including the last one.
    return Windows1252Codec::encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

namespace {

// RTF is 7-bit: braces and backslashes are escaped, characters of code page 1252 go as \'xx and
// anything else as \uN with a '?' for readers that know no Unicode.
QByteArray rtfEscaped(const QString& text)
{
    QByteArray out;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // For example, "a{b" becomes a\{b, and é (0xE9 in code page 1252) becomes \'e9 in
        // lowercase hex.
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (u < 0x80) {
            out += char(u);
        } else if (const QByteArray ansi = Windows1252Codec::encode(QString(c)); ansi != "?") {
            out += "\\'" + QByteArray::number(quint8(ansi.at(0)), 16).rightJustified(2, '0');
        } else {
            out += "\\u" + QByteArray::number(qint16(u)) + '?';
        }
    }
    return out;
}

} // namespace

QByteArray rtf(const ReportDocument& d)
{
    // 1/96 inch is 15 twips: the value columns start at 336 and 496 units.
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\r\n"
                     "\\paperw12240\\paperh15840\\margl720\\margr720\\margt720\\margb720\r\n";
    auto paragraph = [&out](const QByteArray& format, const QString& text) {
        out += "\\pard\\plain\\f0" + format + ' ' + rtfEscaped(text) + "\\par\r\n";
    };
    // Font sizes are in half-points: fs40, fs24, fs20, fs18 and fs16 are the painter's 20, 12, 10,
    // 9 and 8 pt. li120 matches the painted comment indent of 8 units.
    paragraph("\\fs40", d.title);
    paragraph("\\fs24\\b", d.commentHeading);
    for (const QString& comment : d.commentLines)
        paragraph("\\fs20\\li120", comment);
    // An empty 10 pt paragraph separates the comments from the project line.
    paragraph("\\fs20", QString());
    paragraph("\\fs24\\b", d.projectLine);
    const QByteArray tabs = "\\tx5040\\tx7440";
    auto row = [&](const QByteArray& format, const QString& a, const QString& b, const QString& c) {
        out += "\\pard\\plain\\f0" + tabs + format + ' ' + rtfEscaped(rightTrimmed(a));
        // The first tab is written whenever either value is present. That way a second value with
        // an empty first value still lands at the second tab stop.
        if (!b.isEmpty() || !c.isEmpty())
            out += "\\tab " + rtfEscaped(b);
        if (!c.isEmpty())
            out += "\\tab " + rtfEscaped(c);
        out += "\\par\r\n";
    };
    // The caption paragraph's single bottom border stands in for the header rule, and the footer
    // paragraph's top border does the same below the rows.
    row("\\fs24\\b\\brdrb\\brdrs\\brdrw10", d.descriptionCaption, d.valueCaption, d.value2Caption);
    for (const ReportRow& r : d.rows)
        row(r.kind == ReportRow::GroupHeader ? QByteArray("\\fs18\\b") : QByteArray("\\fs18"), r.description,
            r.value.text, r.value2.text);
    paragraph("\\fs16\\qc\\brdrt\\brdrs\\brdrw10", d.footer);
    paragraph("\\fs16", QStringLiteral("Date: ") + d.date + QStringLiteral("    Time: ") + d.time);
    out += "}\r\n";
    return out;
}

namespace {

// One generator for both markup formats; XHTML differs in its prologue and in closing empty tags.
QByteArray markup(const ReportDocument& d, bool xhtml)
{
    // Empty elements (meta, br, hr) end in " />" for XHTML and ">" for HTML.
    const QString close = xhtml ? QStringLiteral(" />") : QStringLiteral(">");
    QString out;
    if (xhtml) {
        out += QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                              "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
                              "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\n"
                              "<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"en\" lang=\"en\">\n");
    } else {
        out += QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" "
                              "\"http://www.w3.org/TR/html4/strict.dtd\">\n<html lang=\"en\">\n");
    }
    out += QStringLiteral("<head>\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"") +
           close + QStringLiteral("\n<title>") + htmlEscaped(d.title) + QStringLiteral("</title>\n");
    out += QStringLiteral("<style type=\"text/css\">\n"
                          "body { font-family: Arial, sans-serif; font-size: 10pt; }\n"
                          "h1 { font-size: 20pt; font-weight: normal; margin-bottom: 4pt; }\n"
                          "h2 { font-size: 12pt; margin: 4pt 0; }\n"
                          "table { border-collapse: collapse; width: 100%; }\n"
                          "th { font-size: 12pt; text-align: left; border-bottom: 1px solid black; }\n"
                          "td { font-size: 9pt; white-space: pre; }\n"
                          "td.group { font-weight: bold; }\n"
                          "p.footer { text-align: center; font-size: 8pt; border-top: 1px solid black; }\n"
                          "</style>\n</head>\n<body>\n");
    out += QStringLiteral("<h1>") + htmlEscaped(d.title) + QStringLiteral("</h1>\n<h2>") +
           htmlEscaped(d.commentHeading) + QStringLiteral("</h2>\n<p>");
    // Comment lines are joined with line breaks inside one paragraph. An empty comment list leaves
    // an empty paragraph.
    for (int i = 0; i < d.commentLines.size(); ++i) {
        if (i > 0)
            out += QStringLiteral("<br") + close;
        out += htmlEscaped(d.commentLines[i]);
    }
    out += QStringLiteral("</p>\n<hr") + close + QStringLiteral("\n<h2>") + htmlEscaped(d.projectLine) +
           QStringLiteral("</h2>\n<table>\n<thead><tr><th>") + htmlEscaped(d.descriptionCaption) +
           QStringLiteral("</th><th>") + htmlEscaped(d.valueCaption) + QStringLiteral("</th><th>") +
           htmlEscaped(d.value2Caption) + QStringLiteral("</th></tr></thead>\n<tbody>\n");
    for (const ReportRow& row : d.rows) {
        // Only a group header's description cell gets the bold class.
        const QString cell = row.kind == ReportRow::GroupHeader ? QStringLiteral("<td class=\"group\">")
                                                                : QStringLiteral("<td>");
        // The td style sets white-space: pre, so any leading spaces in the description show.
        out += QStringLiteral("<tr>") + cell + htmlEscaped(rightTrimmed(row.description)) +
               QStringLiteral("</td><td>") + htmlEscaped(row.value.text) + QStringLiteral("</td><td>") +
               htmlEscaped(row.value2.text) + QStringLiteral("</td></tr>\n");
    }
    // A table needs one row to be valid even when the report is empty.
    if (d.rows.isEmpty())
        out += QStringLiteral("<tr><td></td><td></td><td></td></tr>\n");
    out += QStringLiteral("</tbody>\n</table>\n<p class=\"footer\">") + htmlEscaped(d.footer) +
           QStringLiteral("<br") + close + QStringLiteral("Date: ") + htmlEscaped(d.date) +
           QStringLiteral(" &nbsp; Time: ") + htmlEscaped(d.time) +
           QStringLiteral("</p>\n</body>\n</html>\n");
    if (xhtml)
        out.replace(QStringLiteral("&nbsp;"), QStringLiteral("&#160;"));
    // The bytes are UTF-8, matching the charset the meta element declares.
    return out.toUtf8();
}

} // namespace

QByteArray html(const ReportDocument& d)
{
    return markup(d, false);
}

QByteArray xhtml(const ReportDocument& d)
{
    return markup(d, true);
}

} // namespace kx::ReportWriters
