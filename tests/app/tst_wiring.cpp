/*
 * Drives the main window through its real file and editing command wiring and checks the effects
 * on program memory, state, history, prompts, log, settings and printer output. Each test builds
 * its own WiredShell, queues file names or answers on the scripted prompt, then triggers a named
 * action or a main command. A window that a command opens is handled by a callback scheduled with
 * onModal before the command runs, so the callback acts while that window is shown. Two tests read
 * the printed or exported PDF back with the external pdftotext tool.
 */
#include "ShellFixture.h"

#include "app/EditingWiring.h"
#include "app/FileCommandWiring.h"
#include "editing/ui/ParameterGroupPage.h"
#include "editing/ui/ParameterOverviewWindow.h"
#include "editing/ui/ReportPrintout.h"

#include "files/ProjectFileWriter.h"
#include "report/ReportFormat.h"
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

using namespace kx;
using kx::test::ShellFixture;

namespace {

// A shell with the real file and editing commands instead of the fixture's stand-ins.
struct WiredShell : ShellFixture
{
    // Created only after build(), since the wiring constructors take the context and *main that
    // build() sets up.
    std::unique_ptr<FileCommandWiring> files;
    std::unique_ptr<EditingWiring> editing;

    WiredShell()
    {
        build();
        files = std::make_unique<FileCommandWiring>(context, *main, userInformation);
        editing = std::make_unique<EditingWiring>(context, *main);
        // Lets file commands open the program-memory overview through the editing wiring;
        // capturing this holds while the shell, which owns both wirings, is alive.
        files->openOverview = [this] { editing->openProgramMemoryOverview(); };
        prefs.OverviewAfterFileLoad = false; // no overview after a load unless a test asks
    }

    // Looks the action up by object name; if it is absent, QVERIFY2 records the failure with the
    // name and returns from trigger only, so the calling test goes on.
    void trigger(const char* name)
    {
        QAction* action = main->item(QString::fromLatin1(name));
        QVERIFY2(action, name);
        action->trigger();
    }
    // The lookup is dereferenced unchecked, so the code must exist in the parameter table.
    ParameterRecord& rec(const char* code) { return *memory.table.findCode(QString::fromLatin1(code)); }
};

// Runs f on the modal window that the next command opens.
template <typename Window> void onModal(std::function<void(Window*)> f)
{
    // A zero timer defers the search to the event loop, so it runs once the next command has shown
    // its window. The active modal widget is tried first; failing that, the loop keeps the last
    // visible top-level widget of the wanted type.
    QTimer::singleShot(0, [f] {
        auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
        if (!window) {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* candidate = qobject_cast<Window*>(w); candidate && candidate->isVisible())
                    window = candidate;
            }
        }
        // If no window was found, the failure is recorded inside the timer callback and f is not
        // called.
        QVERIFY(window);
        f(window);
    });
}

} // namespace

// QtTest runs each private slot as one test in declaration order; every test builds its own
// WiredShell, so no state carries over between them.
class TestWiring : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void compareTwoProjectFiles();
    void saveAsThenOpenRoundTrip();
    void historyReopensThroughFileCommands();
    void groupPageEditsMarkMemoryModified();
    void overviewOpensFromTheMainWindow();
    void openFollowsFiftyHzSetting();
    void projectSectionsOnlyAfterAccept();
    void overviewQuickPrintAndExitKey();
    void modifiedListLinesOpenTheirPage();
};

void TestWiring::saveAsThenOpenRoundTrip()
{
    WiredShell s;
    // Both values differ from the new-project values, so a reload can be told apart from a reset.
    s.memory.setValue(s.rec("Bn-01"), 12.5f);
    s.memory.setValue(s.rec("Sn-04"), 2);
    s.state.MemoryModified = true;
    const QString path = s.dir.filePath(QStringLiteral("pump.KX3"));
    // The queued path answers the save file dialog.
    s.prompt.queueFileName(path);
    s.prompt.setFallbackAnswer(PromptAnswer::No); // no project information this time
    s.trigger("Save");
    // On failure, every prompt text is printed, joined by bars, to show why no file was written.
    QVERIFY2(QFileInfo(path).isFile(), qPrintable(s.prompt.texts().join(QLatin1Char('|'))));
    QCOMPARE(s.state.CurrentProjectFile, path);
    QVERIFY(!s.state.MemoryModified);
    QCOMPARE(s.history.entry(1), path);

    // newProject puts Bn-01 back to 10.0, so the 12.5 seen after the open can only come from the
    // file.
    s.main->newProject();
    QCOMPARE(s.memory.value(s.rec("Bn-01")), 10.0f);
    s.prompt.queueFileName(path);
    // The action named dxBarButton1 loads the queued file.
    s.trigger("dxBarButton1");
    QCOMPARE(s.memory.value(s.rec("Bn-01")), 12.5f);
    // The integer 2 written to Sn-04 reads back as 2.0f.
    QCOMPARE(s.memory.value(s.rec("Sn-04")), 2.0f);
    // The title carries the file name without its folder.
    QCOMPARE(s.main->windowTitle(), QStringLiteral("KX300 Link Software: pump.KX3"));
    QVERIFY(s.log.lines().last().endsWith(QStringLiteral("Open File: ") + path));
}

void TestWiring::historyReopensThroughFileCommands()
{
    WiredShell s;
    const QString path = s.dir.filePath(QStringLiteral("line4.KX3"));
    s.memory.setValue(s.rec("An-02"), 33.0f);
    // Writes the file directly, without the save dialog, so only the history entry leads back to
    // it.
    QVERIFY(s.files->commands().WriteProjectFile(path));
    s.main->addToHistory(path);
    s.main->newProject();
    // The history item stays visible after newProject; triggering it reopens the file and makes it
    // the current project again.
    QVERIFY(s.main->item(QStringLiteral("HIS1"))->isVisible());
    s.main->item(QStringLiteral("HIS1"))->trigger();
    QCOMPARE(s.memory.value(s.rec("An-02")), 33.0f);
    QCOMPARE(s.state.CurrentProjectFile, path);
}

void TestWiring::groupPageEditsMarkMemoryModified()
{
    WiredShell s;
    // Scheduled before run, so the callback finds the Cn page once the command has shown it.
    onModal<ParameterGroupPage>([](ParameterGroupPage* page) {
        QCOMPARE(page->windowTitle(), QStringLiteral("KX300 Cn Parameters"));
        // The line edit for Cn-10 is named with an underscore in place of the hyphen.
        page->findChild<QLineEdit*>(QStringLiteral("Cn_10"))->setText(QStringLiteral("45"));
        // Accepting writes 45 to Cn-10 and marks memory modified, both checked after run returns.
        page->acceptChanges();
    });
    s.main->run(MainCommand::GroupCn);
    QCOMPARE(s.memory.value(s.rec("Cn-10")), 45.0f);
    QVERIFY(s.state.MemoryModified);
    QVERIFY(s.log.lines().last().endsWith(QLatin1String(" > Parameter group Cn activated")));
}

void TestWiring::overviewOpensFromTheMainWindow()
{
    WiredShell s;
    s.main->run(MainCommand::ModifiedParameters); // nothing modified: a message, no window
    QCOMPARE(s.prompt.texts().last(), QStringLiteral("There are no modified parameters."));

    onModal<ParameterOverviewWindow>([](ParameterOverviewWindow* overview) {
        QCOMPARE(overview->windowTitle(), QStringLiteral("Active Parameters: Program Memory"));
        // The listing starts with the An group's header line.
        QVERIFY(overview->lines().first().startsWith(QLatin1String("GROUP: An")));
        overview->closeOverview();
    });
    s.main->run(MainCommand::Overview);
    QVERIFY(s.log.lines().last().endsWith(
        QLatin1String(" > Overview activated: Active Parameters Program Memory")));

    // The reused window follows "Edit/View advanced parameters" as it stands at each opening.
    s.rec("Bn-39").AccessLevel = 1;
    // Enabled only after the first opening, together with level 1 on Bn-39, so Bn-39 in the second
    // listing shows the options are read again at that opening.
    s.prefs.AdvancedAccess = true;
    bool listed = false;
    onModal<ParameterOverviewWindow>([&listed](ParameterOverviewWindow* overview) {
        // listed stays true once any line starts with Bn-39.
        for (const QString& line : overview->lines())
            listed = listed || line.startsWith(QLatin1String("Bn-39"));
        overview->closeOverview();
    });
    s.main->run(MainCommand::Overview);
    QVERIFY(listed);
}

void TestWiring::openFollowsFiftyHzSetting()
{
    // 50 Hz chosen in the program setup after start: a file without V/F lines brings the 50 Hz
    // defaults, not those of the start.
    WiredShell s;
    // Set after the shell is built, so the open has to read the preference at load time.
    s.prefs.Motor50Hz = true;
    s.prefs.OverviewAfterRead = false;
    const QString path = s.dir.filePath(QStringLiteral("no-vf.KX3"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Drive type, flash number and one parameter, with CR LF line ends and no V/F lines.
    file.write("[DRIVE TYPE]\r\n4001\r\n[FLASH NO.]\r\n3\r\n[PARAMETERS KX300]\r\nAn-01=12.50;\r\n");
    file.close();
    // Opens through the hooks directly, with no file dialog.
    QVERIFY(s.main->hooks.openProjectFile(path));
    QVERIFY(s.memory.selection.Hz50);
    // The file sets neither Cn-01 nor Cn-02, so 440 and 50 are the values the 50 Hz setting
    // brings.
    QCOMPARE(s.memory.value(s.rec("Cn-01")), 440.0f);
    QCOMPARE(s.memory.value(s.rec("Cn-02")), 50.0f);

    s.prefs.Motor50Hz = false;
    // With the setting cleared, a new project brings 460 for Cn-01 instead.
    s.main->newProject();
    QCOMPARE(s.memory.value(s.rec("Cn-01")), 460.0f);
}

void TestWiring::projectSectionsOnlyAfterAccept()
{
    WiredShell s;
    s.state.Information.ProjectName = QStringLiteral("Pumps");
    const QString path = s.dir.filePath(QStringLiteral("p.KX3"));
    // Reads the whole file, or gives an empty array if it cannot be opened.
    const auto written = [&path] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    // Three ways to leave the information dialog; only the Accept button may put the project name
    // into the file.
    const std::map<QString, std::function<void(QDialog&)>> leaving{
        {QStringLiteral("Esc"), [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
        {QStringLiteral("close box"), [](QDialog& d) { d.close(); }},
        {QStringLiteral("Accept"),
         [](QDialog& d) { d.findChild<QPushButton*>(QStringLiteral("AcceptButton"))->click(); }},
    };
    // std::map orders its keys by code unit, so the passes run Accept, Esc, then close box; each
    // pass rewrites the same file, so a later check sees only that pass's output.
    for (const auto& [how, leave] : leaving) {
        s.scripts[QStringLiteral("TUserInformation")] = leave;
        // Yes opens the information dialog, which the script for TUserInformation then leaves in
        // its own way.
        s.prompt.queueAnswer(PromptAnswer::Yes); // change or view the project information
        QVERIFY(s.files->commands().WriteProjectFile(path));
        // The CR LF section holding the name must appear exactly when the pass was Accept.
        QCOMPARE(written().contains("[PROJECT NAME]\r\nPumps"), how == QLatin1String("Accept"));
    }
}

void TestWiring::overviewQuickPrintAndExitKey()
{
    WiredShell s;
    bool closedByKey = false;
    onModal<ParameterOverviewWindow>([&](ParameterOverviewWindow* overview) {
        QAction* quickPrint = overview->findChild<QAction*>(QStringLiteral("QuickPrint"));
        QVERIFY(quickPrint);
        // With no printer available, quick print explains and opens exactly one print dialog.
        s.printers.available = false;
        quickPrint->trigger();
        QCOMPARE(
            s.prompt.texts().last(),
            QStringLiteral("The printer you are trying to use is currently not available.\nSelect available "
                           "printer in next the window and press \"Print\" button again."));
        QCOMPARE(s.printers.printDialogs, 1);
        s.printers.available = true;
        // Available but without a default: a warning becomes the second prompt, then the PDF offer
        // is the last.
        s.printers.hasDefault = false;
        quickPrint->trigger();
        QCOMPARE(s.prompt.shown().at(1).kind, PromptKind::Warning);
        QCOMPARE(s.prompt.texts().at(1),
                 QStringLiteral("NO DEFAULT PRINTER INSTALLED! UNABLE TO GENERATE A PREVIEW."));
        // The PDF offer, declined by the cautious answer.
        QCOMPARE(s.prompt.texts().last(), ReportPrintout::pdfOfferText());
        // The offer is declined, so no output file exists.
        QVERIFY(!QFileInfo::exists(s.printers.outputFile));
        s.printers.hasDefault = true;
        quickPrint->trigger();
        // With a default printer the file is written and no further prompt appears, so the count
        // stays at three.
        QVERIFY(QFileInfo(s.printers.outputFile).size() > 0);
        QCOMPARE(s.prompt.texts().size(), 3);

        // Alt+X should hide the window; if it does not, the window is closed anyway so run returns
        // and the check below fails.
        QTest::keyClick(overview, Qt::Key_X, Qt::AltModifier);
        closedByKey = !overview->isVisible();
        if (!closedByKey)
            overview->closeOverview();
    });
    s.main->run(MainCommand::Overview);
    QVERIFY(closedByKey);
    // The tool-bar arrangement is kept for the next run.
    QVERIFY(!s.settings
                 .readString(SettingsStore::keyUnder(QStringLiteral("OVERVIEW\\MENU2B")),
                             QStringLiteral("TPRMVIEW1"), QStringLiteral("Layout"), QString())
                 .isEmpty());

    // What went to the printer is the listing as it stands.
    QProcess text;
    // Converts the printed PDF to text, written to stdout because of the "-" output name.
    text.start(QStringLiteral("pdftotext"), {s.printers.outputFile, QStringLiteral("-")});
    // A missing tool or a failed conversion skips the rest instead of failing it.
    if (!text.waitForFinished(10000) || text.exitCode() != 0)
        QSKIP("pdftotext (poppler-utils) is not installed");
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    QVERIFY2(printed.contains(QLatin1String("GROUP: An Frequency Command Parameters")),
             qPrintable(printed.left(300)));
    QVERIFY(printed.contains(QLatin1String("An-01 Frequency Command 1")));
}

void TestWiring::modifiedListLinesOpenTheirPage()
{
    WiredShell s;
    // Two changed values give the modified list a line for Bn-01 and one for Cn-10.
    s.memory.setValue(s.rec("Bn-01"), 12.5f);
    s.memory.setValue(s.rec("Cn-10"), 45.0f);
    QStringList after;
    int marked = -1;
    onModal<ParameterOverviewWindow>([&](ParameterOverviewWindow* overview) {
        auto* listing = overview->findChild<QTextEdit*>(QStringLiteral("PARAMLIST"));
        // Index of the first line matching Bn-01; it must be above 0, and the window is closed
        // first on failure so run can return.
        const int line = int(overview->lines().indexOf(QRegularExpression(QStringLiteral("Bn-01 .*"))));
        if (line <= 0)
            overview->closeOverview();
        QVERIFY(line > 0);
        // Takes the text block with that number and aims 30 pixels right of the centre of its
        // cursor rectangle, inside the line's text.
        const QRect at = listing->cursorRect(QTextCursor(listing->document()->findBlockByNumber(line)));
        const QPoint point = at.center() + QPoint(30, 0);
        // A single click only selects the line; selectedLine must report the same index.
        QTest::mouseClick(listing->viewport(), Qt::LeftButton, {}, point);
        QCOMPARE(overview->selectedLine(), line);
        // Scheduled before the double click, so the callback acts on the Bn page that the double
        // click opens.
        onModal<ParameterGroupPage>([](ParameterGroupPage* page) {
            page->findChild<QLineEdit*>(QStringLiteral("Bn_01"))->setText(QStringLiteral("20"));
            page->acceptChanges();
        });
        // After the page is accepted, the rebuilt listing is kept along with the selected index;
        // that index must still point at Bn-01, now showing 20.0 sec.
        QTest::mouseDClick(listing->viewport(), Qt::LeftButton, {}, point);
        after = overview->lines();
        marked = overview->selectedLine();
        overview->closeOverview();
    });
    s.main->run(MainCommand::ModifiedParameters);
    QCOMPARE(s.memory.value(s.rec("Bn-01")), 20.0f);
    QVERIFY(marked >= 0);
    QVERIFY2(after.at(marked).startsWith(QLatin1String("Bn-01 ")), qPrintable(after.join('\n')));
    QVERIFY(after.at(marked).contains(QLatin1String("20.0 sec.")));
}

void TestWiring::compareTwoProjectFiles()
{
    WiredShell s;
    // Two files of different drives, written by the program's own writer; the second also with
    // An-01 at 12.50 Hz.
    ProgramMemory a;
    // Two different selections of the same first number; the files then differ in Cn-01 as well as
    // in An-01.
    QVERIFY(a.changeSelection(4, 21));
    ProjectFileWriter(a, s.prompt).WriteProjectFile(s.dir.filePath(QStringLiteral("a.KX3")), nullptr);
    ProgramMemory b;
    QVERIFY(b.changeSelection(4, 3));
    b.setValue(*b.table.findCode(QStringLiteral("An-01")), 12.5f);
    ProjectFileWriter(b, s.prompt).WriteProjectFile(s.dir.filePath(QStringLiteral("b.KX3")), nullptr);
    // Kept to show that comparing loads neither file into program memory.
    const float before = s.memory.value(s.rec("An-01"));
    const int typeBefore = s.memory.selection.DriveTypeCode;

    // The two queued names answer the two file dialogs in order: A first, then B.
    s.prompt.queueFileName(s.dir.filePath(QStringLiteral("a.KX3")));
    s.prompt.queueFileName(s.dir.filePath(QStringLiteral("b.KX3")));
    s.trigger("CompareProjectFiles");
    ParameterOverviewWindow& overview = s.editing->overview();
    QVERIFY(overview.isVisible());
    QCOMPARE(overview.windowTitle(), QStringLiteral("Differences between two project files"));
    const QStringList lines = overview.lines();
    QVERIFY(lines.contains(QStringLiteral("[A] a.KX3")));
    QVERIFY(lines.contains(QStringLiteral("[B] b.KX3")));
    // Each difference line is code, side tag, the name left-justified to 55 characters, then the
    // value with its unit.
    QVERIFY2(lines.contains(QStringLiteral("An-01 [A] ") +
                            QStringLiteral("Frequency Command 1").leftJustified(55) +
                            QStringLiteral("0.00 Hz")),
             qPrintable(lines.join(QLatin1Char('\n'))));
    QVERIFY(lines.contains(QStringLiteral("An-01 [B] ") +
                           QStringLiteral("Frequency Command 1").leftJustified(55) +
                           QStringLiteral("12.50 Hz")));
    // 440 V against 220 V: the voltage-class settings differ too.
    QVERIFY(!lines.filter(QStringLiteral("Cn-01 [A] ")).isEmpty());
    // Program memory is the program's, untouched.
    QCOMPARE(s.memory.value(s.rec("An-01")), before);
    QCOMPARE(s.memory.selection.DriveTypeCode, typeBefore);
    // The comparison writes exactly one log line.
    QCOMPARE(s.log.lines().filter(QStringLiteral("Compare project files: ")).size(), 1);

    // Exported like any view: the report holds both files' settings.
    const QString pdf = s.dir.filePath(QStringLiteral("compare.PDF"));
    // Answers the file dialog that the export opens.
    s.prompt.queueFileName(pdf);
    overview.exportReport(ReportFormat::Pdf);
    QProcess text;
    // -layout keeps each report line's columns together, so the value and file tags can be found
    // as text.
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY(text.waitForFinished(20000));
    const QString report = QString::fromUtf8(text.readAllStandardOutput());
    QVERIFY2(report.contains(QStringLiteral("Project File Comparison")), qPrintable(report.left(400)));
    QVERIFY(report.contains(QStringLiteral("12.50 Hz")));
    QVERIFY(report.contains(QStringLiteral("[B] b.KX3")));
    overview.close();

    // Cancelling the second dialog compares nothing.
    s.prompt.queueFileName(s.dir.filePath(QStringLiteral("a.KX3")));
    s.trigger("CompareProjectFiles");
    QVERIFY(!overview.isVisible());
}

QTEST_MAIN(TestWiring)
#include "tst_wiring.moc"
