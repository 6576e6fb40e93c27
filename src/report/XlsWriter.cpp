/*
 * Turns a ReportDocument into a BIFF8 workbook with one sheet, returned as the "Workbook" stream
 * of a compound file. xls first collects the distinct number formats. It then lays the document
 * out as a list of cells while a row counter advances. Last, it writes the global records (fonts,
 * formats, XFs, sheet entry) and the sheet records into two Biff buffers. The XF and format
 * numbers in the globals must match the constants and the order in which formats were collected,
 * and the sheet's offset is patched into the globals once their size is known.
 */
#include "report/CompoundFile.h"
#include "report/LittleEndian.h"
#include "report/ReportDocument.h"
#include "report/ReportWriters.h"

#include <QHash>
#include <QtEndian>

namespace kx::ReportWriters {

namespace {

// Excel 97 (BIFF8) records: a 16-bit id, a 16-bit length and the body.
class Biff
{
public:
    // The records encoded so far; record only appends, so the order of calls is the order in the
    // stream.
    QByteArray bytes;

    void record(quint16 id, const QByteArray& body)
    {
        put16(bytes, id);
        // The length field is 16 bits, so a body must stay below 65536 bytes; the bodies built
        // here hold at most one 255-character string and a few fixed fields.
        put16(bytes, quint16(body.size()));
        bytes += body;
    }
    static void put16(QByteArray& b, quint16 v) { le::append16(b, v); }
    static void put32(QByteArray& b, quint32 v) { le::append32(b, v); }
    static void putDouble(QByteArray& b, double v) { le::appendDouble(b, v); }
    // Unicode string body: Latin-1 bytes when every character fits, else UTF-16.
    static QByteArray chars(const QString& s)
    {
        // One flag byte, 0 for one byte per character and 1 for two: "Hz" becomes 00 48 7A, while
        // a single character above U+00FF switches the whole string to two bytes per character.
        bool narrow = true;
        for (const QChar c : s)
            narrow = narrow && c.unicode() < 0x100;
        QByteArray b;
        b.append(char(narrow ? 0 : 1));
        if (narrow) {
            b += s.toLatin1();
        } else {
            for (const QChar c : s)
                put16(b, c.unicode());
        }
        return b;
    }
    static QByteArray shortString(const QString& s)
    {
        // The count is one byte, so the string is cut to 255 characters; it counts characters, not
        // the bytes chars writes.
        const QString t = s.left(255);
        return QByteArray(1, char(t.size())) + chars(t);
    }
    static QByteArray longString(const QString& s)
    {
        const QString t = s.left(255); // a LABEL cell holds at most 255 characters
        QByteArray b;
        // Same body as shortString, but with a two-byte character count.
        put16(b, quint16(t.size()));
        return b + chars(t);
    }
};

// Indexes into the fonts written in xls: 0 normal and 1 bold at 200 twips, 5 the 400-twip title
// font.
enum Font { FontNormal = 0, FontBold = 1, FontTitle = 5 };
// XF numbers follow the write order in xls: fifteen style XFs take 0 to 14, so the plain cell XF
// is 15, bold 16, title 17, and collected format i gets XF 18 + i.
constexpr quint16 kCellXf = 15;
constexpr quint16 kBoldXf = 16;
constexpr quint16 kTitleXf = 17;
constexpr quint16 kFirstNumberXf = 18;
// Collected format i is written with number 164 + i, and XF 18 + i points at it.
constexpr quint16 kFirstFormat = 164; // below are Excel's built-in formats

QByteArray font(quint16 twips, bool bold)
{
    QByteArray b;
    // Height in twips, twentieths of a point: 200 is 10 pt and 400 is 20 pt; the weight is 700 for
    // bold and 400 otherwise.
    Biff::put16(b, twips);
    Biff::put16(b, 0);
    Biff::put16(b, 0x7FFF);
    Biff::put16(b, bold ? 700 : 400);
    Biff::put16(b, 0);
    b.append(4, '\0'); // underline, family, character set, reserved
    return b + Biff::shortString(QStringLiteral("Arial"));
}

QByteArray xf(quint16 fontIndex, quint16 format, bool style)
{
    QByteArray b;
    Biff::put16(b, fontIndex);
    Biff::put16(b, format);
    // `style` picks between a style XF and a cell XF; only this word and one flag byte below
    // differ between the two.
    Biff::put16(b, style ? 0xFFF5 : 0x0001); // style XF, or cell XF locked with parent 0
    b.append(char(0x20));                    // bottom aligned
    b.append(char(0));
    b.append(char(0));
    b.append(char(style ? 0x00 : 0xF8));
    Biff::put32(b, 0);
    Biff::put32(b, 0);
    Biff::put16(b, 0x20C0);
    return b;
}

// "0.00\" Hz\"": the number keeps its decimals on screen and shows its unit after it.
QString formatCode(int decimals, const QString& unit)
{
    QString code = QStringLiteral("0");
    if (decimals > 0)
        code += QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
    // Quotes are dropped because the unit goes inside a quoted literal: a"b becomes ab, and a unit
    // of only quotes adds nothing. With 0 decimals and unit "%" the code is 0" %".
    QString u = unit;
    u.remove(QLatin1Char('"'));
    if (!u.isEmpty())
        code += QStringLiteral("\" ") + u + QLatin1Char('"');
    return code;
}

QString rightTrimmed(QString text)
{
    // Only trailing spaces go; leading spaces and tabs stay.
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

} // namespace

QByteArray xls(const ReportDocument& d)
{
    // Distinct number formats first: each gets a FORMAT and a cell XF.
    QList<QString> formats;
    // Maps a format code to its XF; `formats` keeps first-seen order, so the code at position i
    // gets XF 18 + i and format number 164 + i. Equal codes from any row or column share one
    // entry.
    QHash<QString, quint16> xfOf;
    for (const ReportRow& row : d.rows) {
        for (const ReportValue* v : {&row.value, &row.value2}) {
            if (!v->number)
                continue;
            const QString code = formatCode(v->decimals, v->unit);
            if (!xfOf.contains(code)) {
                xfOf.insert(code, quint16(kFirstNumberXf + formats.size()));
                formats.append(code);
            }
        }
    }

    struct Cell
    {
        quint16 row;
        quint16 column;
        quint16 xf;
        QString text;
        std::optional<double> number;
    };
    QList<Cell> cells;
    // The row being filled; the lambdas capture it by reference, so each cell takes the row
    // current at the call.
    quint16 r = 0;
    auto text = [&](quint16 column, const QString& t, quint16 xfIndex = kCellXf) {
        // Empty text adds no cell, but the caller still advances the row, so a missing text leaves
        // a blank row.
        if (!t.isEmpty())
            cells.append({r, column, xfIndex, t, std::nullopt});
    };
    auto value = [&](quint16 column, const ReportValue& v) {
        // formatCode is rebuilt from the same fields as in the first pass, so the lookup finds the
        // XF registered there.
        if (v.number)
            cells.append({r, column, xfOf.value(formatCode(v.decimals, v.unit)), QString(), v.number});
        else
            text(column, v.text);
    };
    // Layout for one comment line and two rows: title 0, blank 1, heading 2, comment 3, blank 4,
    // project 5, captions 6, rows 7 and 8, blank 9, footer 10, date and time 11.
    text(0, d.title, kTitleXf);
    r += 2;
    text(0, d.commentHeading, kBoldXf);
    ++r;
    for (const QString& line : d.commentLines) {
        text(0, line);
        ++r;
    }
    ++r;
    text(0, d.projectLine, kBoldXf);
    ++r;
    text(0, d.descriptionCaption, kBoldXf);
    text(1, d.valueCaption, kBoldXf);
    text(2, d.value2Caption, kBoldXf);
    ++r;
    for (const ReportRow& row : d.rows) {
        text(0, rightTrimmed(row.description), row.kind == ReportRow::GroupHeader ? kBoldXf : kCellXf);
        value(1, row.value);
        value(2, row.value2);
        ++r;
    }
    ++r;
    text(0, d.footer);
    ++r;
    text(0, QStringLiteral("Date: ") + d.date);
    text(1, QStringLiteral("Time: ") + d.time);
    // The last row used is r, so the count is r + 1: 12 in the layout above.
    const quint16 rowCount = quint16(r + 1);

    Biff globals;
    // One header body for both the globals and the sheet; only `type` differs.
    auto bof = [](quint16 type) {
        QByteArray b;
        Biff::put16(b, 0x0600);
        Biff::put16(b, type);
        Biff::put16(b, 0x0DBB);
        Biff::put16(b, 0x07CC);
        Biff::put32(b, 0);
        Biff::put32(b, 0x06);
        return b;
    };
    globals.record(0x0809, bof(0x0005));
    {
        QByteArray b;
        Biff::put16(b, 1200); // strings are Unicode
        globals.record(0x0042, b);
    }
    {
        QByteArray b;
        for (quint16 v : {0, 0, 0x4000, 0x2000, 0x0038, 0, 0, 1, 0x0258})
            Biff::put16(b, v);
        globals.record(0x003D, b);
    }
    // Font index 4 does not exist in BIFF: the fifth FONT record is font 5.
    globals.record(0x0031, font(200, false));
    globals.record(0x0031, font(200, true));
    globals.record(0x0031, font(200, false));
    globals.record(0x0031, font(200, false));
    globals.record(0x0031, font(400, false));
    // Numbered 164 + i in collection order; the XFs written below rely on this numbering.
    for (int i = 0; i < formats.size(); ++i) {
        QByteArray b;
        Biff::put16(b, quint16(kFirstFormat + i));
        globals.record(0x041E, b + Biff::longString(formats[i]));
    }
    // Fifteen style XFs fill 0 to 14, so the first cell XF written next is 15, the kCellXf the
    // cells use.
    for (int i = 0; i < 15; ++i)
        globals.record(0x00E0, xf(FontNormal, 0, true));
    globals.record(0x00E0, xf(FontNormal, 0, false));
    globals.record(0x00E0, xf(FontBold, 0, false));
    globals.record(0x00E0, xf(FontTitle, 0, false));
    for (int i = 0; i < formats.size(); ++i)
        globals.record(0x00E0, xf(FontNormal, quint16(kFirstFormat + i), false));
    {
        QByteArray b;
        Biff::put16(b, 0x8000); // built-in style "Normal" on XF 0
        b.append(char(0));
        b.append(char(0xFF));
        globals.record(0x0293, b);
    }
    const QString sheetName = QStringLiteral("Report");
    // Where the sheet entry record starts; its id and length take 4 bytes, so its offset field
    // sits at boundSheetAt + 4.
    const int boundSheetAt = int(globals.bytes.size());
    {
        QByteArray b;
        Biff::put32(b, 0); // the sheet's offset, set below
        b.append(char(0));
        b.append(char(0));
        globals.record(0x0085, b + Biff::shortString(sheetName));
    }
    // Empty record that ends the globals; the sheet stream follows right after it.
    globals.record(0x000A, {});

    Biff sheet;
    sheet.record(0x0809, bof(0x0010));
    {
        QByteArray b;
        Biff::put32(b, 0);
        Biff::put32(b, rowCount);
        Biff::put16(b, 0);
        Biff::put16(b, 3);
        Biff::put16(b, 0);
        sheet.record(0x0200, b);
    }
    const quint16 widths[] = {64, 26, 26}; // characters
    for (quint16 c = 0; c < 3; ++c) {
        QByteArray b;
        // Width in 1/256 of a character, so 64 characters give 16384; each column's default XF is
        // the plain cell XF.
        for (quint16 v : {c, c, quint16(widths[c] * 256), kCellXf, quint16(0), quint16(0)})
            Biff::put16(b, v);
        sheet.record(0x007D, b);
    }
    // Cells come in the order they were added: row by row, columns rising within a row.
    for (const Cell& cell : cells) {
        QByteArray b;
        Biff::put16(b, cell.row);
        Biff::put16(b, cell.column);
        Biff::put16(b, cell.xf);
        // A number goes in a record carrying an 8-byte double; text goes in a record carrying a
        // long string.
        if (cell.number) {
            Biff::putDouble(b, *cell.number);
            sheet.record(0x0203, b);
        } else {
            sheet.record(0x0204, b + Biff::longString(cell.text));
        }
    }
    {
        QByteArray b;
        Biff::put16(b, 0x06B6);
        Biff::put16(b, 0);
        Biff::put16(b, 0);
        Biff::put32(b, 64);
        Biff::put16(b, 0);
        Biff::put16(b, 0);
        Biff::put32(b, 0);
        sheet.record(0x023E, b);
    }
    sheet.record(0x000A, {});

    // The sheet stream is appended straight after the globals, so its offset is the globals' final
    // size; this patch must run after the last globals record.
    qToLittleEndian(quint32(globals.bytes.size()), globals.bytes.data() + boundSheetAt + 4);
    return CompoundFile::withStream(QStringLiteral("Workbook"), globals.bytes + sheet.bytes);
}

} // namespace kx::ReportWriters
