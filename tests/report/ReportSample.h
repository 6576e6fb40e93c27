/*
 * Supplies a sample comparison ReportDocument of a chosen size for report-writer tests.
 */
#pragma once

#include "report/ReportDocument.h"

namespace kx::test {

// A report like the comparison report: header rows, group headers and `parameters` parameter rows
// with numbers and list texts in both value columns. Row texts are unique so a reader can find each.
inline ReportDocument sampleReport(int parameters)
{
    ReportDocument d;
    d.title = QStringLiteral("Parameter Settings Comparison");
    // One comment line holds a non-ASCII letter, so writers must carry such text through.
    d.commentLines = {QStringLiteral("Pump station 4, line B"), QStringLiteral("Commissioned by R. Ølsen")};
    d.projectLine = QStringLiteral("Project: Pump 4");
    d.valueCaption = QStringLiteral("Program Setting");
    d.value2Caption = QStringLiteral("Drive Setting");
    d.footer = QStringLiteral("KX Link - KX300 Series AC Drives");
    d.date = QStringLiteral("03/14/2026");
    d.time = QStringLiteral("09:26:53");
    d.rows.append({QStringLiteral("Drive Type: KX300-2015"), {}, {}, ReportRow::Header});
    d.rows.append({QStringLiteral("Firmware Version: 10.24"), {}, {}, ReportRow::Header});
    // An empty header row separates the drive lines from the parameter groups.
    d.rows.append({QString(), {}, {}, ReportRow::Header});
    for (int i = 0; i < parameters; ++i) {
        // A group header opens every 50 parameters, numbered i / 50, so parameter 150 opens group
        // 3.
        if (i % 50 == 0)
            d.rows.append({QStringLiteral("[GROUP: Bn Basic Parameters %1]").arg(i / 50),
                           {},
                           {},
                           ReportRow::GroupHeader});
        ReportRow row;
        row.kind = ReportRow::Parameter;
        // The code wraps at 100 and is padded to two digits, while the trailing i keeps each text
        // unique: i = 150 gives Bn-50 Sample Parameter 150, padded to 65 characters.
        row.description = QStringLiteral("    Bn-%1 Sample Parameter %2")
                              .arg(i % 100, 2, 10, QLatin1Char('0'))
                              .arg(i)
                              .leftJustified(65);
        // Every third parameter carries list texts in both columns; the others carry numbers with
        // two decimals in Hz, one higher in the drive column, so i = 1 gives 10.01 Hz and 11.01
        // Hz.
        if (i % 3 == 0) {
            row.value = ReportValue::plain(QStringLiteral("01-Choice %1").arg(i));
            row.value2 = ReportValue::plain(QStringLiteral("02-Other %1").arg(i));
        } else {
            const double v = 10.0 + i / 100.0;
            row.value = {QStringLiteral("%1 Hz").arg(v, 0, 'f', 2), v, 2, QStringLiteral("Hz")};
            row.value2 = {QStringLiteral("%1 Hz").arg(v + 1, 0, 'f', 2), v + 1, 2, QStringLiteral("Hz")};
        }
        d.rows.append(row);
    }
    return d;
}

} // namespace kx::test
