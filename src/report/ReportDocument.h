#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace kx {

// One value cell. `number` is set when the cell is a plain number (with `decimals` and `unit`), so
// the spreadsheet writer can store a number instead of text.
struct ReportValue
{
    QString text;
    std::optional<double> number;
    int decimals = 0;
    QString unit;

    static ReportValue plain(const QString& text) { return {text, std::nullopt, 0, QString()}; }
};

struct ReportRow
{
    enum Kind { Header, GroupHeader, Parameter };
    QString description;
    ReportValue value;
    ReportValue value2;
    Kind kind = Header;
};

// A banded report as data: the title band (title, "User Information" and comment lines), the column
// header band, the detail rows and the page footer. Every export format and the paged painter read
// this one structure, so they all show the same report.
struct ReportDocument
{
    QString title;
    QString commentHeading = QStringLiteral("User Information");
    QStringList commentLines;
    QString projectLine = QStringLiteral("Project:");
    QString descriptionCaption = QStringLiteral("Parameter Description");
    QString valueCaption;
    QString value2Caption;
    QList<ReportRow> rows;
    QString footer;
    QString date; // mm/dd/yyyy
    QString time;
};

} // namespace kx
