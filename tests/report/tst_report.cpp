/*
 * Writes sample reports in each supported format and reads them back with external tools, checking
 * that every row, header and footer survives. The tools are looked up in the system binary folders
 * and run with their text taken from standard output or from an output file. Other tests cover
 * layout rules, such as images stacking all pages into one picture, page counts, aligned text
 * columns and strict XHTML validity. They also cover failure handling: an export that fails, even
 * for a full disk, must leave the previous file as it was. exported() writes each report into one
 * temporary folder that lives as long as the test object.
 */
#include "DiskFaults.h"
#include "ReportSample.h"

#include "report/FourBoxReport.h"
#include "report/ReportLayout.h"
#include "report/ReportWriters.h"

#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace kx;

namespace {

// Readers we did not write. ./kx installs them, so a missing one is a failure, not a skip.
QByteArray runReader(const QString& program, const QStringList& arguments, bool* ok)
{
    *ok = false;
    // Only /usr/bin and /bin are searched, so a reader installed elsewhere counts as missing.
    const QString path =
        QStandardPaths::findExecutable(program, {QStringLiteral("/usr/bin"), QStringLiteral("/bin")});
    if (path.isEmpty()) {
        qWarning() << "reader missing:" << program;
        return {};
    }
    QProcess process;
    process.start(path, arguments);
    // A reader that times out after 60 seconds, crashes or exits non-zero makes ok stay false, and
    // its standard error is logged for diagnosis.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        qWarning() << program << arguments << process.readAllStandardError();
        return {};
    }
    *ok = true;
    return process.readAllStandardOutput();
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // An unreadable file yields an empty array, which then fails any later content check.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString trimmedRight(QString s)
{
    // Only trailing spaces are removed; padding added to descriptions would otherwise stop an
    // exact match.
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    return s;
}

} // namespace

class ReportTest : public QObject
{
    Q_OBJECT

private slots:
    // Every test writes into this folder, so an invalid folder ends the whole run early.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void everyFormatReadsBackWithAllRows_data();
    void everyFormatReadsBackWithAllRows();
    void imagesStackThePages_data();
    void imagesStackThePages();
    void pdfRepeatsHeaderAndFooterOnEveryPage();
    void spreadsheetKeepsNumbersAsNumbers();
    void textIsAnsiWithAlignedColumns();
    void xhtmlIsValidStrict();
    void markupCharactersReadBackAsWritten_data();
    void markupCharactersReadBackAsWritten();
    void failedExportKeepsThePreviousFile();
    void fullDiskIsNamedAsTheCause_data();
    void fullDiskIsNamedAsTheCause();
    void anyPagedPrintoutGetsThePagedFormats();
    void longCommentsLeaveRoomOnTheFirstPage();
    void metafileTextStaysInsideThePicture_data();
    void metafileTextStaysInsideThePicture();
    void fourBoxPageCarriesItsTexts();

private:
    QString exported(ReportFormat format, const ReportDocument& document)
    {
        // The file name comes from the format key, so a later export in the same format overwrites
        // the earlier file.
        const QString path = m_dir.filePath(QStringLiteral("report.") + reportFormatKey(format));
        QString error;
        // A failed export is only logged; the path is still returned, so the reader step that
        // follows reports the failure.
        if (!exportReport(document, format, path, &error))
            qWarning() << error;
        return path;
    }
    QTemporaryDir m_dir;
};

void ReportTest::everyFormatReadsBackWithAllRows_data()
{
    // How each reader turns the file into text: program, arguments (%1 = the file, %2 = an output
    // file), and whether the text comes in %2 rather than on standard output.
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("toFile");
    QTest::newRow("pdf") << int(ReportFormat::Pdf) << "pdftotext" << QStringList{"-layout", "%1", "-"}
                         << false;
    QTest::newRow("rtf") << int(ReportFormat::Rtf) << "unrtf" << QStringList{"--text", "%1"} << false;
    QTest::newRow("xhtml") << int(ReportFormat::Xhtml) << "xmllint" << QStringList{"--nonet", "%1"} << false;
    QTest::newRow("html") << int(ReportFormat::Html) << "xmllint" << QStringList{"--html", "--nonet", "%1"}
                          << false;
    // Metafile converters write SVG into the %2 file instead of standard output.
    QTest::newRow("wmf") << int(ReportFormat::Wmf) << "wmf2svg" << QStringList{"-o", "%2", "%1"} << true;
    QTest::newRow("emf") << int(ReportFormat::Emf) << "emf2svg-conv" << QStringList{"-i", "%1", "-o", "%2"}
                         << true;
    // The script prints each row with numeric cells formatted as "%.2f Hz". A cell holding 10.01
    // therefore reads back as "10.01 Hz", the same text as the row's value.
    QTest::newRow("xls")
        << int(ReportFormat::Xls) << "/usr/bin/python3"
        << QStringList{"-c",
                       "import sys, xlrd\n"
                       "s = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
                       "for r in range(s.nrows):\n"
                       "    print('|'.join(('%.2f Hz' % c.value) if c.ctype == xlrd.XL_CELL_NUMBER"
                       " else c.value for c in s.row(r)))\n",
                       "%1"}
        << false;
    // The text export uses code page 1252, so iconv converts it to UTF-8 before comparing with Qt
    // strings.
    QTest::newRow("txt") << int(ReportFormat::Text) << "iconv"
                         << QStringList{"-f", "CP1252", "-t", "UTF-8", "%1"} << false;
}

void ReportTest::everyFormatReadsBackWithAllRows()
{
    QFETCH(int, format);
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(bool, toFile);
    const ReportDocument document = test::sampleReport(200);
    const QString path = exported(ReportFormat(format), document);
    const QString out = path + QStringLiteral(".out");
    for (QString& a : arguments)
        a = a.replace(QLatin1String("%1"), path).replace(QLatin1String("%2"), out);
    bool ok = false;
    QByteArray text = runReader(program, arguments, &ok);
    QVERIFY2(ok, qPrintable(program + QStringLiteral(" did not read the file")));
    if (toFile)
        text = readFile(out);
    const QString read = QString::fromUtf8(text);
    for (const ReportRow& row : document.rows) {
        for (const QString& cell :
             {trimmedRight(row.description).trimmed(), row.value.text, row.value2.text}) {
            if (!cell.isEmpty())
                QVERIFY2(read.contains(cell), qPrintable(cell));
        }
    }
    QVERIFY(read.contains(document.title));
    QVERIFY(read.contains(QStringLiteral("Pump station 4, line B")));
}

void ReportTest::imagesStackThePages_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("magick");
    QTest::newRow("bmp") << int(ReportFormat::Bmp) << "BMP3";
    QTest::newRow("gif") << int(ReportFormat::Gif) << "GIF";
    QTest::newRow("jpeg") << int(ReportFormat::Jpeg) << "JPEG";
}

void ReportTest::imagesStackThePages()
{
    QFETCH(int, format);
    QFETCH(QString, magick);
    const ReportDocument document = test::sampleReport(200);
    const ReportLayout layout(document);
    // More than two pages makes the stacked height a real test of page stacking.
    QVERIFY(layout.pageCount() > 2);
    bool ok = false;
    const QByteArray info = runReader(
        QStringLiteral("identify"),
        {QStringLiteral("-format"), QStringLiteral("%m %w %h\n"), exported(ReportFormat(format), document)},
        &ok);
    QVERIFY(ok);
    // All pages are drawn into one picture whose height is 1056 per page: a three-page layout
    // gives 3168. The format name must match the requested type.
    QCOMPARE(QString::fromLatin1(info).trimmed(),
             QStringLiteral("%1 816 %2").arg(magick).arg(1056 * layout.pageCount()));
}

void ReportTest::pdfRepeatsHeaderAndFooterOnEveryPage()
{
    const ReportDocument document = test::sampleReport(200);
    const ReportLayout layout(document);
    const QString path = exported(ReportFormat::Pdf, document);
    bool ok = false;
    const QByteArray info = runReader(QStringLiteral("pdfinfo"), {path}, &ok);
    QVERIFY(ok);
    // pdfinfo reports the page size by name, and the layout's page count must equal the PDF's.
    QVERIFY(info.contains("letter"));
    QVERIFY(QString::fromLatin1(info).contains(
        QRegularExpression(QStringLiteral("Pages:\\s+%1\n").arg(layout.pageCount()))));
    int rowsSeen = 0;
    // Each page is extracted on its own with -f and -l, so header and footer texts must be drawn
    // on every page.
    for (int page = 1; page <= layout.pageCount(); ++page) {
        const QString text = QString::fromUtf8(
            runReader(QStringLiteral("pdftotext"),
                      {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                       QString::number(page), QStringLiteral("-layout"), path, QStringLiteral("-")},
                      &ok));
        QVERIFY(ok);
        QVERIFY(text.contains(QStringLiteral("Parameter Description")));
        QVERIFY(text.contains(QStringLiteral("Project: Pump 4")));
        QVERIFY(text.contains(QStringLiteral("Page: %1").arg(page)));
        QVERIFY(text.contains(QStringLiteral("Date: 03/14/2026")));
        QVERIFY(text.contains(QStringLiteral("Time: 09:26:53")));
        QCOMPARE(text.contains(document.title), page == 1); // the title band opens the report only
        rowsSeen += int(text.count(QStringLiteral("Sample Parameter")));
    }
    QCOMPARE(rowsSeen, 200); // no row lost or doubled at a page break
}

void ReportTest::spreadsheetKeepsNumbersAsNumbers()
{
    // The sample alternates list and numeric parameters, so ten rows give six numeric cells in the
    // value column.
    const ReportDocument document = test::sampleReport(10);
    bool ok = false;
    const QByteArray out =
        runReader(QStringLiteral("/usr/bin/python3"),
                  {QStringLiteral("-c"),
                   QStringLiteral("import sys, xlrd\n"
                                  "b = xlrd.open_workbook(sys.argv[1], formatting_info=True)\n"
                                  "s = b.sheet_by_index(0)\n"
                                  "for r in range(s.nrows):\n"
                                  "    c = s.cell(r, 1)\n"
                                  "    if c.ctype == xlrd.XL_CELL_NUMBER:\n"
                                  "        f = b.format_map[b.xf_list[c.xf_index].format_key].format_str\n"
                                  "        print(s.cell_value(r, 0).strip(), repr(c.value), f)\n"),
                   exported(ReportFormat::Xls, document)},
                  &ok);
    QVERIFY(ok);
    const QStringList lines = QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Rows 1, 2, 4, 5, 7, 8 hold numbers: 10.01 Hz and so on, shown with their unit.
    QCOMPARE(lines.size(), 6);
    // The cell holds the plain number 10.01, and the number format "0.00\" Hz\"" adds the unit
    // only when displayed.
    QCOMPARE(lines.first(), QStringLiteral("Bn-01 Sample Parameter 1 10.01 0.00\" Hz\""));
}

void ReportTest::textIsAnsiWithAlignedColumns()
{
    const ReportDocument document = test::sampleReport(20);
    const QByteArray bytes = readFile(exported(ReportFormat::Text, document));
    // The byte is the code page 1252 encoding of that character, so a UTF-8 file would fail here.
    QVERIFY(bytes.contains("R. \xD8lsen")); // code page 1252
    QVERIFY(bytes.contains("\r\n"));
    const QList<QByteArray> lines = bytes.split('\n');
    qsizetype column = -1;
    for (const QByteArray& line : lines) {
        if (!line.contains("Sample Parameter"))
            continue;
        // List values start with "01-Choice" and numeric ones with "10."; on every sample row the
        // value must start at the same column as on the first.
        const qsizetype at = line.indexOf(line.contains("Choice") ? "01-Choice" : "10.");
        if (column < 0)
            column = at;
        QCOMPARE(at, column);
    }
    QVERIFY(column > 0);
}

void ReportTest::xhtmlIsValidStrict()
{
    // Against the XHTML 1.0 Strict DTD from the local catalog, not merely well-formed.
    ReportDocument document = test::sampleReport(5);
    document.commentLines << QStringLiteral("<b>not markup</b> & \"quoted\"");
    bool ok = false;
    runReader(QStringLiteral("xmllint"),
              {QStringLiteral("--valid"), QStringLiteral("--noout"), QStringLiteral("--nonet"),
               exported(ReportFormat::Xhtml, document)},
              &ok);
    QVERIFY(ok);
    // The document is written again into the same file, this time with no rows, and validated once
    // more.
    document.rows.clear(); // an empty table body must stay valid too
    runReader(QStringLiteral("xmllint"),
              {QStringLiteral("--valid"), QStringLiteral("--noout"), QStringLiteral("--nonet"),
               exported(ReportFormat::Xhtml, document)},
              &ok);
    QVERIFY(ok);
}

void ReportTest::markupCharactersReadBackAsWritten_data()
{
    // Reader and arguments that turn the file into its plain text (%1 = the file).
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("rtf") << int(ReportFormat::Rtf) << "unrtf" << QStringList{"--text", "%1"};
    QTest::newRow("html") << int(ReportFormat::Html) << "xmllint"
                          << QStringList{"--html", "--nonet", "--xpath", "string(/*)", "%1"};
    QTest::newRow("xhtml") << int(ReportFormat::Xhtml) << "xmllint"
                           << QStringList{"--nonet", "--xpath", "string(/*)", "%1"};
}

void ReportTest::markupCharactersReadBackAsWritten()
{
    // Parameter titles and values are the drive's and the user's text: characters that mean
    // something to a format must come back as the characters they are.
    QFETCH(int, format);
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    // No sample rows are used: only the three hand-made rows below test the special characters.
    ReportDocument document = test::sampleReport(0);
    const QStringList descriptions{QStringLiteral("Sn-01 Limit <max> & \"ramp\""),
                                   QStringLiteral("Sn-02 Set {A} or {B}"),
                                   QStringLiteral("Sn-03 Path C:\\kx\\run")};
    for (const QString& text : descriptions) {
        ReportRow row;
        row.kind = ReportRow::Parameter;
        row.description = text;
        // Braces and angle brackets in the value are also checked for escaping in RTF and HTML.
        row.value = ReportValue::plain(QStringLiteral("{1} <on>"));
        document.rows.append(row);
    }
    const QString path = exported(ReportFormat(format), document);
    for (QString& a : arguments)
        a.replace(QLatin1String("%1"), path);
    bool ok = false;
    const QString read = QString::fromUtf8(runReader(program, arguments, &ok));
    QVERIFY2(ok, qPrintable(program + QStringLiteral(" did not read the file")));
    for (const QString& text : descriptions)
        QVERIFY2(read.contains(text), qPrintable(text + QStringLiteral(" not in:\n") + read));
    QVERIFY(read.contains(QStringLiteral("{1} <on>")));
}

void ReportTest::failedExportKeepsThePreviousFile()
{
    // A Windows Metafile holds at most 32767 units: about 31 pages.
    const ReportDocument huge = test::sampleReport(2400);
    const QString path = m_dir.filePath(QStringLiteral("keep.wmf"));
    {
        QFile previous(path);
        QVERIFY(previous.open(QIODevice::WriteOnly));
        previous.write("previous report");
    }
    QString error;
    // The export must fail, report why, and leave the existing file exactly as it was.
    QVERIFY(!exportReport(huge, ReportFormat::Wmf, path, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(readFile(path), QByteArray("previous report"));
    // A folder that does not exist makes the PDF export fail as well.
    QVERIFY(!exportReport(test::sampleReport(3), ReportFormat::Pdf,
                          m_dir.filePath(QStringLiteral("no/such/dir/r.pdf")), &error));
}

void ReportTest::fullDiskIsNamedAsTheCause_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("parameters");
    // Smaller than Qt's write buffer (the flush fails), and larger (a short write).
    QTest::newRow("text, a few pages") << int(ReportFormat::Text) << 100;
    QTest::newRow("html, many rows") << int(ReportFormat::Html) << 400;
    QTest::newRow("pdf") << int(ReportFormat::Pdf) << 400;
    QTest::newRow("xls") << int(ReportFormat::Xls) << 400;
}

void ReportTest::fullDiskIsNamedAsTheCause()
{
    QFETCH(int, format);
    QFETCH(int, parameters);
    test::SmallDisk disk;
    // The test needs a small mounted disk and is skipped, with the reason, when none can be set
    // up.
    if (!disk.mounted())
        QSKIP(disk.reason());
    const QString path = disk.path(QStringLiteral("report.out"));
    {
        QFile previous(path);
        QVERIFY(previous.open(QIODevice::WriteOnly));
        previous.write("previous report");
    }
    // With only 4096 bytes free every listed export runs out of space partway.
    disk.leaveFree(4096);
    QString error;
    QVERIFY(!exportReport(test::sampleReport(parameters), ReportFormat(format), path, &error));
    // The error text must name the system's no-space cause, not a generic failure.
    QCOMPARE(error, QStringLiteral("No space left on device"));
    QCOMPARE(readFile(path), QByteArray("previous report"));
    // Apart from the target and the filler, the folder must be empty after the failure.
    QCOMPARE(test::strayFiles(disk.folder(), {QStringLiteral("report.out"), QStringLiteral("filler")}),
             QStringList());
}

namespace {

// A print-out with a layout of its own: two pages of framed memos.
class MemoPages : public ReportPages
{
public:
    // Always two pages, so the read-back looks for "Status 2" to prove the second page was
    // written.
    int pageCount() const override { return 2; }
    void paintPage(QPainter& painter, int index) const override
    {
        painter.save();
        // Drawing is shifted by the page margin; save and restore keep that shift from carrying
        // into the next page.
        painter.translate(kMargin, kMargin);
        ReportPainting::framedMemo(painter, QRectF(0, 40, 340, 200),
                                   QStringLiteral("Status %1").arg(index + 1),
                                   {QStringLiteral("Fault: overcurrent"), QStringLiteral("Alarm: none")});
        painter.restore();
    }
    QString title() const override { return QStringLiteral("Status and Fault Diagnostics Report"); }
};

} // namespace

void ReportTest::anyPagedPrintoutGetsThePagedFormats()
{
    const MemoPages pages;
    // Only paged formats are tried here, since exportPages takes pages drawn by their own code
    // rather than report rows.
    for (ReportFormat format : {ReportFormat::Pdf, ReportFormat::Emf}) {
        const QString path = m_dir.filePath(QStringLiteral("memo.") + reportFormatKey(format));
        QVERIFY(exportPages(pages, format, path));
        bool ok = false;
        const QString out = path + QStringLiteral(".svg");
        // PDF text comes on standard output; the EMF converter writes an SVG file, which is read
        // after it runs.
        QString text =
            format == ReportFormat::Pdf
                ? QString::fromUtf8(runReader(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}, &ok))
                : (runReader(QStringLiteral("emf2svg-conv"),
                             {QStringLiteral("-i"), path, QStringLiteral("-o"), out}, &ok),
                   QString::fromUtf8(readFile(out)));
        QVERIFY(ok);
        QVERIFY2(text.contains(QStringLiteral("Status 2")) &&
                     text.contains(QStringLiteral("Fault: overcurrent")),
                 qPrintable(reportFormatKey(format)));
    }
    QString error;
    // A spreadsheet needs rows and cells, so exporting drawn pages as XLS fails with an error.
    QVERIFY(!exportPages(pages, ReportFormat::Xls, m_dir.filePath(QStringLiteral("memo.xls")), &error));
    QVERIFY(!error.isEmpty());
}

void ReportTest::longCommentsLeaveRoomOnTheFirstPage()
{
    // The report information may hold up to 1600 characters: as many short lines as that.
    ReportDocument document = test::sampleReport(100);
    // 800 lines of up to four characters stay within the 1600-character limit.
    for (int i = 0; i < 800; ++i)
        document.commentLines << QStringLiteral("c%1").arg(i);
    const ReportLayout layout(document);
    // Only part of the comment lines fit on the first page; the rest are cut so the table header
    // still has room.
    QVERIFY(layout.shownCommentLines() > 20);
    QVERIFY(layout.shownCommentLines() < 800);
    const QString path = exported(ReportFormat::Pdf, document);
    bool ok = false;
    const QString first = QString::fromUtf8(runReader(
        QStringLiteral("pdftotext"),
        {QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-layout"), path, QStringLiteral("-")},
        &ok));
    QVERIFY(ok);
    // The band stops above the column header, which stays clear of the footer with a row below it.
    QVERIFY(first.contains(QStringLiteral("Parameter Description")));
    QVERIFY(first.contains(QStringLiteral("Drive Type: KX300-2015")));
    // The drive type line sits above the footer's page number, so the comment band did not push it
    // off the page.
    QVERIFY(first.indexOf(QStringLiteral("Drive Type: KX300-2015")) <
            first.indexOf(QStringLiteral("Page: 1")));
    // The comment band costs exactly one extra page compared with the same report without
    // comments.
    QCOMPARE(layout.pageCount(), ReportLayout(test::sampleReport(100)).pageCount() + 1);
}

void ReportTest::metafileTextStaysInsideThePicture_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("wmf") << int(ReportFormat::Wmf) << "wmf2svg" << QStringList{"-o", "%2", "%1"};
    QTest::newRow("emf") << int(ReportFormat::Emf) << "emf2svg-conv" << QStringList{"-i", "%1", "-o", "%2"};
}

void ReportTest::metafileTextStaysInsideThePicture()
{
    QFETCH(int, format);
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    // Sixty rows give enough text elements to find the rightmost one, which is the footer's time.
    const QString path = exported(ReportFormat(format), test::sampleReport(60));
    const QString out = path + QStringLiteral(".fit.svg");
    for (QString& a : arguments)
        a = a.replace(QLatin1String("%1"), path).replace(QLatin1String("%2"), out);
    bool ok = false;
    runReader(program, arguments, &ok);
    QVERIFY(ok);
    const QString svg = QString::fromUtf8(readFile(out));
    // The picture width is the first width attribute of the svg element.
    const auto width = QRegularExpression(QStringLiteral("<svg[^>]*width=\"([0-9.]+)")).match(svg);
    QVERIFY(width.hasMatch());
    // Text positions: x="..." attributes, or the translation of a text's transform matrix.
    double widest = 0;
    // Capture 1 and 2 hold an x attribute followed by the translation of a transform matrix, and
    // capture 3 a plain x. When capture 2 is present the matrix translation is the real position.
    auto it =
        QRegularExpression(
            QStringLiteral("<text[^>]*?(?:x=\"([0-9.]+)\"[^>]*?matrix\\([^ ]+ [^ ]+ [^ ]+ [^ ]+ ([0-9.]+)"
                           "|x=\"([0-9.]+)\")"))
            .globalMatch(svg);
    int texts = 0;
    while (it.hasNext()) {
        const auto m = it.next();
        const double x = !m.captured(2).isEmpty() ? m.captured(2).toDouble() : m.captured(3).toDouble();
        widest = std::max(widest, x);
        ++texts;
    }
    // More than 60 texts means the rows were matched, not just a few headers.
    QVERIFY(texts > 60);
    // The footer's time ends at the right margin: inside the picture, well right of its middle.
    QVERIFY2(widest < width.captured(1).toDouble() && widest > width.captured(1).toDouble() * 0.6,
             qPrintable(QStringLiteral("%1 of %2").arg(widest).arg(width.captured(1))));
}

void ReportTest::fourBoxPageCarriesItsTexts()
{
    FourBoxContent content;
    content.title = QStringLiteral("Status and Fault Diagnostics Report");
    content.boxTitles = {QStringLiteral("Status"), QStringLiteral("Fault"), QStringLiteral("Alarm"),
                         QStringLiteral("Terminals")};
    content.boxLines[0] = QStringList{QStringLiteral("Drive running"), QStringLiteral("Forward")};
    content.boxLines[1] = QStringList{QStringLiteral("OC Over current")};
    content.paperInfo = QStringList{QStringLiteral("Pump station 4")};
    content.network = QStringLiteral("Node 3");
    content.date = QStringLiteral("03/14/2026");
    content.time = QStringLiteral("09:26:53");
    // FourBoxReport lays the boxes out on its own page; ReportWriters::pdf returns the bytes, or
    // empty with an error set.
    const FourBoxReport report(content);
    QString error;
    const QByteArray pdf = ReportWriters::pdf(report, &error);
    QVERIFY2(!pdf.isEmpty(), qPrintable(error));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fourbox.pdf"));
    QFile file(path);
    // Writing must succeed and write every byte, or pdftotext would read a truncated file.
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(pdf) == pdf.size());
    file.close();
    bool ok = false;
    const QString text =
        QString::fromUtf8(runReader(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}, &ok));
    QVERIFY(ok);
    // Titles, box lines, paper info, network and the footer's fixed text, date and time must all
    // appear in the extracted text.
    for (const char* expected :
         {"Status and Fault Diagnostics Report", "Terminals", "OC Over current", "Pump station 4",
          "Network:", "Node 3", "Norvik KX300 Link Software", "Date: 03/14/2026", "Time: 09:26:53"})
        QVERIFY2(text.contains(QLatin1String(expected)), expected);
    // Setting KX_KEEP_REPORTS to a folder keeps a copy of the PDF for inspection after the
    // temporary folder is removed.
    if (!qEnvironmentVariableIsEmpty("KX_KEEP_REPORTS"))
        QFile::copy(path, qEnvironmentVariable("KX_KEEP_REPORTS") + QStringLiteral("/fourbox.pdf"));
}

QTEST_MAIN(ReportTest)
#include "tst_report.moc"
