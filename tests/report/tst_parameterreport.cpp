/*
 * Checks how a parameter table becomes report rows, and how those rows become a titled document or
 * an exported file. Each test builds a Fixture, adjusts records, values or snapshots in its
 * program memory, and then fills a ParameterReport through one of the VIEW…/COMPARE_TABLE entry
 * points. It then inspects the rows, the prompt texts the scripted prompt collected, or the
 * document built from the rows. Free-standing helpers are tested on their own: the search matching
 * rule, the forced file extension, and OverviewExport. OverviewExport is driven through queued
 * dialog answers and hooks that record each step.
 */
#include "editing/OverviewExport.h"
#include "editing/OverviewListing.h"
#include "editing/ParameterReport.h"
#include "editing/ParameterSearch.h"
#include "model/ProgramMemory.h"
#include "model/ValueConventions.h"
#include "services/EventLog.h"
#include "services/SaveFileChoice.h"
#include "services/ScriptedPrompt.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace kx;

namespace {

// Bundles the memory that reports read, the scripted prompt that records every message and answers
// dialogs from a queue, and the event log that exports append to.
struct Fixture
{
    ProgramMemory memory;
    ScriptedPrompt prompt;
    EventLog log;

    // Dereferences the lookup without a check, so the code must exist in the table.
    ParameterRecord& rec(const char* code) { return *memory.table.findCode(QString::fromLatin1(code)); }
    // Each call builds a fresh report over the same memory and prompt; advanced is passed on as
    // the preference that lets access-level-restricted records in.
    ParameterReport report(bool advanced = false) { return ParameterReport(memory, prompt, advanced); }
};

// Collects every row's description in row order, headers and blank spacer rows included, so a test
// can compare whole slices at once.
QStringList descriptions(const ParameterReport& report)
{
    QStringList list;
    for (const ReportRow& row : report.rows())
        list << row.description;
    return list;
}

// Parameter rows are indented by four spaces and the code is followed by a space, so the search
// finds the row of exactly that code. It returns null when the row was left out.
const ReportRow* rowFor(const ParameterReport& report, const QString& code)
{
    for (const ReportRow& row : report.rows()) {
        if (row.description.startsWith(QStringLiteral("    ") + code + QLatin1Char(' ')))
            return &row;
    }
    return nullptr;
}

} // namespace

class ParameterReportTest : public QObject
{
    Q_OBJECT

private slots:
    void programMemoryReportRows();
    void advancedParametersNeedThePreference();
    void emptyTableGivesHeaderAndNotice();
    void comparisonReportListsSn();
    void listValueWarnings();
    void searchReportMatchesDescriptionAndValue();
    void modifiedReportKeepsChangedOnly();
    void feedReportsProgress();
    void documentBandsFollowTheView_data();
    void documentBandsFollowTheView();
    void matchingRule_data();
    void matchingRule();
    void forcedExtension_data();
    void forcedExtension();
    void exportSteps();
    void exportFailureShowsMessageAndKeepsFile();
};

void ParameterReportTest::programMemoryReportRows()
{
    Fixture f;
    ParameterReport report = f.report();
    report.VIEWPARAMETERTABLE(ViewProgramMemory);
    const QStringList d = descriptions(report);
    // The program-memory report opens with four rows: drive type, firmware version and two empty
    // spacers. The first group header comes fifth.
    QCOMPARE(d.mid(0, 5),
             (QStringList{QStringLiteral("Drive Type: ") + DriveCatalogue::modelText(1),
                          QStringLiteral("Firmware Version: Universal 00.00"), QString(), QString(),
                          QStringLiteral("[GROUP: An Frequency Command Parameters]")}));
    QCOMPARE(report.rows().at(4).kind, ReportRow::GroupHeader);
    const ReportRow* an1 = rowFor(report, QStringLiteral("An-01"));
    QVERIFY(an1);
    // The description is padded to a fixed width of 55 characters, which keeps the value column
    // aligned in text output.
    QCOMPARE(an1->description,
             QStringLiteral("    An-01 ") + QStringLiteral("Frequency Command 1").leftJustified(55));
    QCOMPARE(an1->value.text, QStringLiteral("0.00 Hz"));
    // Numeric values carry the number and its decimals alongside the formatted text, so
    // spreadsheet writers can store a real number.
    QCOMPARE(*an1->value.number, 0.0);
    QCOMPARE(an1->value.decimals, 2);
    QVERIFY(an1->value2.text.isEmpty());
    // Every group has one header, before its first row.
    QCOMPARE(d.filter(QStringLiteral("[GROUP: ")).size(), 4);
    // Finding the header by exact text and the first Bn row by pattern proves the header comes
    // before that group's rows.
    QVERIFY(d.indexOf(QStringLiteral("[GROUP: Bn Basic Parameters]")) <
            d.indexOf(QRegularExpression(QStringLiteral("^    Bn-01 .*"))));
    // A list value shows its option text, cut to 45 characters.
    const ParameterRecord& sn4 = f.rec("Sn-04");
    const ReportRow* list = rowFor(report, QStringLiteral("Sn-04"));
    QVERIFY(list);
    QCOMPARE(list->value.text, displayText(sn4, f.memory.value(sn4)).left(45));
    // A value picked from a list has text only; without a number it cannot be written as a numeric
    // cell.
    QVERIFY(!list->value.number);
}

void ParameterReportTest::advancedParametersNeedThePreference()
{
    Fixture f;
    // Raising the access level hides the record unless the report was built with the advanced
    // preference.
    f.rec("Bn-39").AccessLevel = 1;
    ParameterReport plain = f.report(false);
    plain.VIEWPARAMETERTABLE(ViewProgramMemory);
    QVERIFY(!rowFor(plain, QStringLiteral("Bn-39")));
    ParameterReport advanced = f.report(true);
    advanced.VIEWPARAMETERTABLE(ViewProgramMemory);
    QVERIFY(rowFor(advanced, QStringLiteral("Bn-39")));
}

void ParameterReportTest::emptyTableGivesHeaderAndNotice()
{
    Fixture f;
    // An empty table still yields the four header rows plus a notice row, and a prompt is shown
    // once.
    f.memory.table = ParameterTable();
    ParameterReport report = f.report();
    report.VIEWPARAMETERTABLE(ViewProgramMemory);
    QCOMPARE(report.rowCount(), 5);
    QCOMPARE(report.rows().last().description, QStringLiteral("No Parameters available!"));
    QCOMPARE(f.prompt.texts(), QStringList{QStringLiteral("Parameter List not present!")});
}

void ParameterReportTest::comparisonReportListsSn()
{
    Fixture f;
    // The snapshot fixes the reference values. Below, Sn-05 is toggled between 0 and 1 so it
    // always differs from its snapshot whatever its default is, and Bn-01 is staged at 20.
    f.memory.SnapshotValues();
    f.rec("Sn-05").Staging = f.memory.value(f.rec("Sn-05")) == 0 ? 1 : 0;
    f.rec("Bn-01").Staging = 20;
    ParameterReport report = f.report();
    // The comparison header has six rows: program drive and firmware, a spacer, then the drive
    // side built from the two arguments, with 1024 shown as firmware 10.24, and another spacer.
    report.COMPARE_TABLE(21, 1024);
    const QStringList d = descriptions(report);
    QCOMPARE(d.mid(0, 6), (QStringList{QStringLiteral("Program Drive Type: ") + DriveCatalogue::modelText(1),
                                       QStringLiteral("Firmware Version: Universal 00.00"), QString(),
                                       QStringLiteral("Drive Type: 440V: 1 HP/ 0.75 kW"),
                                       QStringLiteral("Firmware Version: 10.24"), QString()}));
    const ReportRow* bn1 = rowFor(report, QStringLiteral("Bn-01"));
    QVERIFY(bn1);
    // value holds the program side (10.0) and value2 the staged side (20.0), each formatted with
    // the record's unit.
    QCOMPARE(bn1->value.text, QStringLiteral("10.0 sec."));
    QCOMPARE(bn1->value2.text, QStringLiteral("20.0 sec."));
    QVERIFY(rowFor(report, QStringLiteral("Sn-05")));
    QVERIFY(d.contains(QStringLiteral("[GROUP: Sn System Parameters]")));
    // The six header rows plus a group header and one row for each of Bn and Sn; unchanged records
    // produce no row.
    QCOMPARE(report.rowCount(), 6 + 4); // two groups, two rows
    // The on-screen comparison leaves Sn out.
    const OverviewListing screen = OverviewBuilder(f.memory, f.prompt, false).comparison(21, 1024);
    for (const OverviewLine& line : screen.lines)
        QVERIFY(!line.text.startsWith(QLatin1String("Sn-05")));
}

void ParameterReportTest::listValueWarnings()
{
    Fixture f;
    // Nine matches no option of Cn-34, so building the report raises one warning naming the record
    // by group letter and number without leading zeros.
    f.memory.setValue(f.rec("Cn-34"), 9); // no such option
    ParameterReport report = f.report();
    report.VIEWPARAMETERTABLE(ViewProgramMemory);
    QCOMPARE(f.prompt.texts(), QStringList{QStringLiteral("PARAMETER SETTING NOT FOUND IN LIST : C34")});
    // The record without a matching option gets no row, so the listing ends at Cn-33.
    QVERIFY(report.rows().last().description.startsWith(QLatin1String("    Cn-33 ")));

    // The comparison report puts " NO. " between the group letter and the number.
    f.prompt.clear();
    f.memory.SnapshotValues();
    report.COMPARE_TABLE(1, 0);
    // Right after a snapshot nothing differs, so only the six header rows remain and no warning is
    // raised.
    QVERIFY(report.rowCount() == 6);
    f.rec("Cn-34").Staging = 0;
    // Staging 0 makes Cn-34 differ from its snapshot of 9, so the comparison reaches the record
    // and warns again, this time in the " NO. " form.
    report.COMPARE_TABLE(1, 0);
    QCOMPARE(f.prompt.texts(), QStringList{QStringLiteral("PARAMETER SETTING NOT FOUND IN LIST : C NO. 34")});

    // An option the control method does not offer warns and is still used.
    Fixture g;
    ParameterRecord& sn4 = g.rec("Sn-04");
    const int option = findOption(sn4, g.memory.value(sn4));
    QVERIFY(option >= 0);
    // OptionModes is indexed by option and then by control method; clearing the current method's
    // flag disables the option the record currently holds.
    sn4.OptionModes[std::size_t(option)][std::size_t(g.memory.selection.ControlMethod)] = false;
    ParameterReport disabled = g.report();
    int beeps = 0;
    // The beep hook replaces the report's own sound so the test can count it: one beep goes with
    // the single disabled warning.
    disabled.beep = [&beeps] { ++beeps; };
    disabled.VIEWPARAMETERTABLE(ViewProgramMemory);
    QCOMPARE(g.prompt.texts(), QStringList{QStringLiteral("PARAMETER SETTING DISABLED : S4")});
    QCOMPARE(beeps, 1);
    const ReportRow* row = rowFor(disabled, QStringLiteral("Sn-04"));
    QVERIFY(row);
    ParameterRecord* withDisabled = &sn4;
    // The disabled option's text still becomes the value, cut to 45 characters like any list
    // value.
    QCOMPARE(row->value.text, withDisabled->OptionTexts.at(option).left(45));
}

void ParameterReportTest::searchReportMatchesDescriptionAndValue()
{
    Fixture f;
    ParameterReport report = f.report();
    // Terms joined by "+" must all appear, and here only Cn-09 and Cn-10 contain both.
    report.VIEWPARAMETERTABLE(ViewSearch, QStringLiteral("motor+current"));
    QStringList codes;
    for (const ReportRow& row : report.rows()) {
        if (row.kind == ReportRow::Parameter)
            codes << row.description.mid(4, 5);
    }
    QCOMPARE(codes, (QStringList{QStringLiteral("Cn-09"), QStringLiteral("Cn-10")}));
    // The value text takes part: "sec." is only ever a unit.
    report.VIEWPARAMETERTABLE(ViewSearch, QStringLiteral("sec.+acceleration time 1"));
    QVERIFY(rowFor(report, QStringLiteral("Bn-01")));
    report.VIEWPARAMETERTABLE(ViewSearch, QStringLiteral("motor+xyz"));
    // With no match, only the four header rows remain.
    QCOMPARE(report.rowCount(), 4);
}

void ParameterReportTest::modifiedReportKeepsChangedOnly()
{
    Fixture f;
    // Only Cn-10 differs from its default, so the modified-parameters report holds the header, one
    // group header and that row.
    f.memory.setValue(f.rec("Cn-10"), 35);
    ParameterReport report = f.report();
    report.VIEWPARAMETERTABLE_DEFAULT();
    QCOMPARE(descriptions(report).mid(4), (QStringList{QStringLiteral("[GROUP: Cn Control Parameters]"),
                                                       ParameterReport::description(f.rec("Cn-10"))}));
}

void ParameterReportTest::feedReportsProgress()
{
    Fixture f;
    f.memory.setValue(f.rec("Cn-10"), 35);
    ParameterReport report = f.report();
    report.VIEWPARAMETERTABLE_DEFAULT();
    // Four header rows, the Cn group header and the Cn-10 row.
    QCOMPARE(report.rowCount(), 6);
    // REP1BeforePrint rewinds the feed; each REP1NeedData call then hands out the next row with a
    // percentage and returns false once all rows are done.
    report.REP1BeforePrint();
    QList<int> progress;
    ReportRow row;
    int percent = -1;
    while (report.REP1NeedData(row, percent))
        progress << percent;
    progress << percent;
    // The six successful calls give 0, 16, 33, 50, 66 and 83, i.e. 100*i/6 truncated for i = 0..5.
    // The final false call gives 100.
    QCOMPARE(progress, (QList<int>{0, 16, 33, 50, 66, 83, 100}));
    // After the loop, row still holds the last row delivered, the Cn-10 row.
    QCOMPARE(row.description, ParameterReport::description(f.rec("Cn-10")));
}

void ParameterReportTest::documentBandsFollowTheView_data()
{
    QTest::addColumn<int>("view");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("value2");
    QTest::addColumn<QString>("printEntry");
    QTest::addColumn<QString>("exportEntry");
    // Views 0, 1, 2, 5 and 9 each choose their own title, value captions, print log entry and
    // export log prefix. Only the comparison view 2 has a second value caption.
    QTest::newRow("0") << 0 << "Parameter Settings Overview"
                       << "Parameter Setting"
                       << ""
                       << "Overview parameter settings print preview"
                       << "Parameter overview exported to ";
    QTest::newRow("1") << 1 << "Drive Settings Overview"
                       << "Parameter Setting"
                       << ""
                       << "Overview drive settings print preview"
                       << "Drive parameter overview exported to ";
    QTest::newRow("2") << 2 << "Parameter Settings Comparison"
                       << "Program Setting"
                       << "Drive Setting"
                       << "Overview parameter settings comparison print preview"
                       << "Parameter comparison overview exported to ";
    QTest::newRow("5") << 5 << "Modified Parameters"
                       << "Program Setting"
                       << ""
                       << "Overview modified parameter settings print preview"
                       << "Overview modified parameter settings export to ";
    QTest::newRow("9") << 9 << "Parameter Search Overview"
                       << "Parameter Setting"
                       << ""
                       << "Overview parameter search print preview"
                       << "Overview parameter search export to ";
}

void ParameterReportTest::documentBandsFollowTheView()
{
    QFETCH(int, view);
    QFETCH(QString, title);
    QFETCH(QString, value);
    QFETCH(QString, value2);
    QFETCH(QString, printEntry);
    QFETCH(QString, exportEntry);
    Fixture f;
    ParameterReport report = f.report();
    report.VIEWPARAMETERTABLE(ViewProgramMemory);
    const ReportDocument d = report.document(view, QStringLiteral("Pump 4"), {QStringLiteral("line")},
                                             QDateTime(QDate(2026, 3, 4), QTime(7, 5, 9)));
    QCOMPARE(d.title, title);
    QCOMPARE(d.valueCaption, value);
    QCOMPARE(d.value2Caption, value2);
    QCOMPARE(ParameterReport::printLogEntry(view), printEntry);
    QCOMPARE(ParameterReport::exportLogPrefix(view), exportEntry);
    QCOMPARE(d.projectLine, QStringLiteral("Project: Pump 4"));
    // The date is written month first with zero padding, and the time as 24-hour clock with
    // seconds.
    QCOMPARE(d.date, QStringLiteral("03/04/2026"));
    QCOMPARE(d.time, QStringLiteral("07:05:09"));
    // The document takes every report row whatever the view number, since the rows were built once
    // for program memory.
    QCOMPARE(d.rows.size(), report.rowCount());
    // An empty project name leaves "Project:" with no trailing space.
    QCOMPARE(report.document(view, QString(), {}, QDateTime::currentDateTime()).projectLine,
             QStringLiteral("Project:"));
}

void ParameterReportTest::matchingRule_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("matches");
    const QString cn9 = QStringLiteral("Cn-09 Motor Rated Current                                    1.7 A");
    // Matching ignores case, splits the text on "+", skips empty terms and requires each term as a
    // substring of the line. An empty text therefore matches any line.
    QTest::newRow("any case") << "motor" << cn9 << true;
    QTest::newRow("both terms, any order") << "current+MOTOR" << cn9 << true;
    QTest::newRow("one term missing") << "motor+xyz" << cn9 << false;
    QTest::newRow("code prefix") << "cn-0" << cn9 << true;
    QTest::newRow("trailing plus") << "rated+" << cn9 << true;
    QTest::newRow("empty terms") << "+motor++current" << cn9 << true;
    QTest::newRow("empty text") << "" << cn9 << true;
    QTest::newRow("whole line") << cn9.toLower() << cn9 << true;
    // One extra character makes the text longer than the line, so it cannot be a substring.
    QTest::newRow("longer than the line") << cn9 + QLatin1Char('x') << cn9 << false;
    QTest::newRow("eleven terms, all found") << "c+n+m+o+t+r+a+e+d+u+1" << cn9 << true;
    // The eleventh term is still checked: dropping it would make this row match.
    QTest::newRow("eleven terms, last missing") << "c+n+m+o+t+r+a+e+d+u+z" << cn9 << false;
}

void ParameterReportTest::matchingRule()
{
    QFETCH(QString, text);
    QFETCH(QString, line);
    QFETCH(bool, matches);
    QCOMPARE(ParameterSearch::matches(text, line), matches);
}

void ParameterReportTest::forcedExtension_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("warned");
    // The result always ends in ".TXT". A differing extension is replaced and flagged, and so is
    // the mixed-case "Txt". Exact lowercase "txt" or no extension at all is not flagged.
    QTest::newRow("other extension") << "/tmp/a/report.doc"
                                     << "/tmp/a/report.TXT" << true;
    QTest::newRow("no extension") << "/tmp/a/report"
                                  << "/tmp/a/report.TXT" << false;
    QTest::newRow("lower case") << "/tmp/a/report.txt"
                                << "/tmp/a/report.TXT" << false;
    QTest::newRow("mixed case") << "/tmp/a/report.Txt"
                                << "/tmp/a/report.TXT" << true;
    // The dot belongs to the folder name, not the file name, so the name counts as having no
    // extension.
    QTest::newRow("dot in folder") << "/tmp/a.b/report"
                                   << "/tmp/a.b/report.TXT" << false;
}

void ParameterReportTest::forcedExtension()
{
    QFETCH(QString, chosen);
    QFETCH(QString, path);
    QFETCH(bool, warned);
    const ForcedName forced = forceExtension(chosen, exportRule(QStringLiteral(".TXT")));
    QCOMPARE(forced.path, path);
    QCOMPARE(forced.mismatch, warned);
}

void ParameterReportTest::exportSteps()
{
    QTemporaryDir dir;
    Fixture f;
    QStringList steps;
    OverviewExport::Hooks hooks;
    // The hooks only record their calls, which lets the test check the order progress, overview,
    // close and that none of them runs on cancel.
    hooks.showProgress = [&steps](const QString& text) { steps << QStringLiteral("progress ") + text; };
    hooks.closeProgress = [&steps] { steps << QStringLiteral("close"); };
    hooks.showOverview = [&steps] { steps << QStringLiteral("overview"); };
    OverviewExport exporter(f.prompt, &f.log, hooks);
    ParameterReport report = f.report();
    // The builder is called by the exporter only after a file name is settled, so a cancelled run
    // never fills the report.
    auto build = [&] {
        report.VIEWPARAMETERTABLE(ViewProgramMemory);
        return report.document(ViewProgramMemory, QString(), {}, QDateTime::currentDateTime());
    };
    const OverviewExportFormat& text = overviewExportFormat(ReportFormat::Text);

    // The proposal: project file, else project name, else the default name. Cancel writes nothing.
    f.prompt.queueFileName(QString());
    QVERIFY(!exporter.run(text, ViewProgramMemory, QString(), QString(), build));
    f.prompt.queueFileName(QString());
    QVERIFY(!exporter.run(text, ViewProgramMemory, QString(), QStringLiteral("Pump 4"), build));
    f.prompt.queueFileName(QString());
    QVERIFY(!exporter.run(text, ViewProgramMemory, QStringLiteral("/p/PUMP.KX3"), QStringLiteral("Pump 4"),
                          build));
    const QList<FileDialogRequest> requests = f.prompt.fileRequests();
    // The proposed name is the project file if given, else the project name, else the default
    // "KXPROJECT.txt".
    QCOMPARE(requests.at(0).suggestedName, QStringLiteral("KXPROJECT.txt"));
    QCOMPARE(requests.at(1).suggestedName, QStringLiteral("Pump 4"));
    QCOMPARE(requests.at(2).suggestedName, QStringLiteral("/p/PUMP.KX3"));
    QCOMPARE(requests.at(0).title, QStringLiteral("Export overview to a Text File"));
    QCOMPARE(requests.at(0).filter, QStringLiteral("TXT Files (*.TXT *.txt)"));
    // A cancel shows no progress and no message.
    QVERIFY(steps.isEmpty());
    QVERIFY(f.prompt.texts().isEmpty());

    // A .doc name is warned about and written as .TXT.
    f.prompt.queueFileName(dir.filePath(QStringLiteral("report.doc")));
    QVERIFY(exporter.run(text, ViewProgramMemory, QString(), QString(), build));
    const QString written = dir.filePath(QStringLiteral("report.TXT"));
    QVERIFY(QFile::exists(written));
    QVERIFY(f.prompt.texts().first().startsWith(QLatin1String("The Extension specified does not match")));
    QCOMPARE(steps, (QStringList{QStringLiteral("progress Export to Text File in progress..."),
                                 QStringLiteral("overview"), QStringLiteral("close")}));
    // The log entry is the view's export prefix followed by the path actually written, the .TXT
    // one.
    QVERIFY(f.log.lines().last().endsWith(QStringLiteral("Parameter overview exported to ") + written));

    // An existing file is replaced only on Yes.
    f.prompt.clear();
    // Shrinking the file to three bytes makes it detectable whether the declined run left it
    // untouched.
    QFile::resize(written, 3);
    f.prompt.queueFileName(written);
    f.prompt.queueAnswer(PromptAnswer::No);
    // Answering No ends the run with false before writing, and the file keeps its three bytes.
    QVERIFY(!exporter.run(text, ViewProgramMemory, QString(), QString(), build));
    QCOMPARE(f.prompt.shown().last().text,
             written + QStringLiteral(" already exists!\nDo you want to replace it?"));
    QCOMPARE(f.prompt.shown().last().buttons, PromptButtons::YesNo);
    QCOMPARE(QFileInfo(written).size(), 3);
    f.prompt.queueFileName(written);
    f.prompt.queueAnswer(PromptAnswer::Yes);
    QVERIFY(exporter.run(text, ViewProgramMemory, QString(), QString(), build));
    // A Yes answer writes the full report over the old file.
    QVERIFY(QFileInfo(written).size() > 1000);
}

void ParameterReportTest::exportFailureShowsMessageAndKeepsFile()
{
    QTemporaryDir dir;
    Fixture f;
    OverviewExport exporter(f.prompt, &f.log);
    // The folder "missing" does not exist, so writing the PDF fails.
    const QString path = dir.filePath(QStringLiteral("missing/report"));
    ReportDocument document;
    // exportTo skips the file dialog and writes straight to the given path with the document the
    // builder returns.
    QVERIFY(!exporter.exportTo(overviewExportFormat(ReportFormat::Pdf), ViewSearch, path,
                               [&] { return document; }));
    QCOMPARE(f.prompt.shown().last().kind, PromptKind::Error);
    QCOMPARE(f.prompt.shown().last().text, QStringLiteral("An error occurred exporting the overview!"));
    QVERIFY(!exporter.lastError().isEmpty());
    // A failed export shows one error prompt, keeps the error text in lastError and adds nothing
    // to the log.
    QVERIFY(f.log.lines().isEmpty());
}

QTEST_MAIN(ParameterReportTest)
#include "tst_parameterreport.moc"
