/*
 * Tests the export and search commands through runCli, which returns the exit status and the
 * captured out and err text. Export is checked end to end. An xls file is read back with python3
 * and the xlrd module. Its first column is compared with the rows that ParameterReport builds in
 * this process for the same project and search. Other cases cover refusing to replace a file
 * without --yes, usage and file errors with their statuses and messages, and search output on
 * stdout versus the no-match notice on stderr.
 */
#include "CliRun.h"
#include "cli/ReportCommands.h"

#include "cli/PrintingPrompt.h"
#include "editing/OverviewListing.h"
#include "editing/ParameterReport.h"
#include "files/DocumentState.h"
#include "files/FileCommands.h"
#include "files/FilePreferences.h"
#include "model/ProgramMemory.h"
#include "services/EventLog.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

using namespace kx;

namespace {

// Every test reads this one fixture project.
const QString kProject = QStringLiteral(KX_FIXTURES "/good.KX3");

using Run = CliResult;

Run run(CliCommand command, const QStringList& arguments)
{
    return runCli(command, arguments);
}

// The rows of the program-memory report of the project, built in this process.
QList<ReportRow> reportRows(int view, const QString& search = QString())
{
    ProgramMemory memory;
    QString sink;
    QTextStream stream(&sink);
    PrintingPrompt prompt(stream);
    EventLog log;
    FilePreferences preferences;
    DocumentState document;
    FileCommands(memory, prompt, log, preferences, document, nullptr).OpenPath(kProject, OpenKind::Project);
    ParameterReport report(memory, prompt, false);
    report.VIEWPARAMETERTABLE(view, search);
    return report.rows();
}

} // namespace

class CliReportTest : public QObject
{
    Q_OBJECT

private slots:
    void exportWritesTheOverviewReport();
    void exportRefusesToReplaceWithoutYes();
    void exportFailures_data();
    void exportFailures();
    void searchPrintsMatchingLines();
};

void CliReportTest::exportWritesTheOverviewReport()
{
    QTemporaryDir dir;
    QFile info(dir.filePath(QStringLiteral("info.txt")));
    QVERIFY(info.open(QIODevice::WriteOnly));
    // Writes two lines, each ended with CRLF; each must come back as a cell of its own in the
    // first column.
    info.write("Commissioned 03/2026\r\nSite B\r\n");
    info.close();
    const Run r = run(runExportCommand,
                      {kProject, QStringLiteral("--format"), QStringLiteral("xls"), QStringLiteral("--out"),
                       dir.filePath(QStringLiteral("pump.xls")), QStringLiteral("--view"),
                       QStringLiteral("search"), QStringLiteral("--search"), QStringLiteral("frequency+hz"),
                       QStringLiteral("--title-info"), info.fileName()});
    QCOMPARE(r.status, 0);
    // The name given is the name written, its extension in the case it was given.
    const QString path = dir.filePath(QStringLiteral("pump.xls"));
    // The command prints the path it wrote. Only pump.xls may match pump*, so no file with another
    // extension or another case was created.
    QCOMPARE(r.out.trimmed(), path);
    QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("pump*")}, QDir::Files),
             QStringList{QStringLiteral("pump.xls")});

    QProcess reader;
    // The test fails if /usr/bin/python3 or xlrd is missing. The script prints column 0 of the
    // first sheet, one row per line.
    reader.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys, xlrd\n"
                                 "s = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
                                 "for r in range(s.nrows): print(s.cell_value(r, 0))\n"),
                  path});
    // Waits up to 60000 ms for the reader to finish.
    QVERIFY(reader.waitForFinished(60000));
    QCOMPARE(reader.exitCode(), 0);
    const QStringList cells = QString::fromUtf8(reader.readAllStandardOutput()).split(QLatin1Char('\n'));
    QVERIFY(cells.contains(QStringLiteral("Parameter Search Overview")));
    QVERIFY(cells.contains(QStringLiteral("Commissioned 03/2026")));
    QVERIFY(cells.contains(QStringLiteral("Site B")));
    // Exactly the rows the overview's report holds, in order, between the captions and the footer.
    QStringList expected;
    for (const ReportRow& row : reportRows(ViewSearch, QStringLiteral("frequency+hz")))
        expected << QString(row.description).remove(QRegularExpression(QStringLiteral(" +$")));
    // Requires more than ten matching rows, so the comparison covers a real span of the report.
    QVERIFY(expected.size() > 10);
    // The rows start right after the "Parameter Description" caption. If that caption were
    // missing, indexOf would give -1 and first would become 0, so the comparison would start at
    // the top cell.
    const qsizetype first = cells.indexOf(QStringLiteral("Parameter Description")) + 1;
    QCOMPARE(cells.mid(first, expected.size()), expected);
}

void CliReportTest::exportRefusesToReplaceWithoutYes()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.TXT"));
    QFile existing(path);
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.write("keep");
    existing.close();
    const QStringList args = {kProject, QStringLiteral("--format"), QStringLiteral("txt"),
                              QStringLiteral("--out"), path};
    Run r = run(runExportCommand, args);
    // Without --yes an existing file is a refusal with status 1: nothing goes to stdout and the
    // old bytes stay untouched.
    QCOMPARE(r.status, 1);
    QCOMPARE(r.err, QStringLiteral("ERROR: %1: the file exists; --yes replaces it\n").arg(path));
    QVERIFY(r.out.isEmpty());
    QFile kept(path);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("keep"));
    kept.close();
    r = run(runExportCommand, args + QStringList{QStringLiteral("--yes")});
    QCOMPARE(r.status, 0);
    // With --yes the four-byte file is replaced by a full report of more than 1000 bytes.
    QVERIFY(QFileInfo(path).size() > 1000);
}

void CliReportTest::exportFailures_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    // Status 2 marks an argument or file-name error, and 1 a failure to write the output or to
    // open the project. message is a substring searched for in stdout and stderr together.
    QTest::newRow("unknown format") << QStringList{kProject, "--format", "docx", "--out", "/nonexistent/x"}
                                    << 2 << "usage:";
    QTest::newRow("unknown view") << QStringList{kProject,         "--format", "pdf",  "--out",
                                                 "/nonexistent/x", "--view",   "drive"}
                                  << 2 << "--view takes";
    QTest::newRow("no such folder") << QStringList{kProject, "--format", "pdf", "--out",
                                                   "/nonexistent/dir/x.pdf"}
                                    << 1 << "ERROR: /nonexistent/dir/x.pdf: ";
    QTest::newRow("bad project") << QStringList{QStringLiteral(KX_FIXTURES "/missing.KX3"), "--format", "pdf",
                                                "--out", "/nonexistent/x.pdf"}
                                 << 1
                                 << "WARNING: FILE ERROR!\\r" KX_FIXTURES
                                    "/missing.KX3: No such file or directory";
    // The name given is the name written: one that does not say the format is refused, not renamed.
    QTest::newRow("other extension") << QStringList{kProject, "--format", "pdf", "--out", "/tmp/r.txt"} << 2
                                     << "ERROR: /tmp/r.txt: a pdf export needs a file name ending in .PDF";
    QTest::newRow("no extension") << QStringList{kProject, "--format", "txt", "--out", "/tmp/r"} << 2
                                  << "ending in .TXT";
    // A name that is only the extension counts as having no name before it, and is refused like
    // one with no extension.
    QTest::newRow("extension only") << QStringList{kProject, "--format", "txt", "--out", "/tmp/.txt"} << 2
                                    << "ending in .TXT";
}

void CliReportTest::exportFailures()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, message);
    const Run r = run(runExportCommand, arguments);
    QCOMPARE(r.status, status);
    // stdout and stderr are joined, so the message may appear on either stream.
    QVERIFY2((r.out + r.err).contains(message), qPrintable(r.out + r.err));
}

void CliReportTest::searchPrintsMatchingLines()
{
    Run r = run(runSearchCommand, {kProject, QStringLiteral("motor+current")});
    QCOMPARE(r.status, 0);
    const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The output is one group heading followed by two matching parameters.
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.at(0), QStringLiteral("GROUP: Cn Control Parameters"));
    QVERIFY(lines.at(1).startsWith(QLatin1String("Cn-09 Motor Rated Current")));
    QVERIFY(lines.at(2).startsWith(QLatin1String("Cn-10 No Load Current of Motor")));
    // A search with no match is not an error: status stays 0, stdout is empty and the notice goes
    // to stderr.
    r = run(runSearchCommand, {kProject, QStringLiteral("motor+xyz")});
    QCOMPARE(r.status, 0);
    QVERIFY(r.out.isEmpty());
    QCOMPARE(r.err.trimmed(),
             QStringLiteral("INFORMATION: No parameters were found that match your search criteria!"));
}

QTEST_MAIN(CliReportTest)
#include "tst_report.moc"
