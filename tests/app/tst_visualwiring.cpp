/*
 * Qt Test cases for the visual-setup screen's wiring, built on a VisualShell fixture that adds
 * editing and visual-setup wiring on top of ShellFixture. Tests open the screen from the main
 * command or the welcome dialog, follow a terminal click through the parameter overview into a
 * group page and back, and check that each menu action runs exactly one main command. They also
 * check the drive overview and exit actions. Modals are driven by scripts keyed by dialog name or,
 * where a window is not scripted, by zero-delay timers that fire once the modal's event loop runs.
 */
#include "ShellFixture.h"

#include "app/EditingWiring.h"
#include "app/VisualSetupWiring.h"
#include "editing/ui/ParameterGroupPage.h"
#include "editing/ui/ParameterOverviewWindow.h"
#include "editing/ui/VisualSetupWindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace kx;
using kx::test::ShellFixture;

namespace {

// build() runs first so context and main exist before the wirings take references to them; editing
// is made before visual, which takes it.
struct VisualShell : ShellFixture
{
    std::unique_ptr<EditingWiring> editing;
    std::unique_ptr<VisualSetupWiring> visual;
    VisualShell()
    {
        build();
        editing = std::make_unique<EditingWiring>(context, *main);
        visual = std::make_unique<VisualSetupWiring>(context, *main, *editing);
    }
    VisualSetupWindow& window() { return visual->window(); }
};

// The overview is not a scripted dialog, so it is found by scanning top-level widgets; returns the
// first visible one, or null when none is shown.
ParameterOverviewWindow* visibleOverview()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* overview = qobject_cast<ParameterOverviewWindow*>(w); overview && overview->isVisible())
            return overview;
    return nullptr;
}

} // namespace

class TestVisualWiring : public QObject
{
    Q_OBJECT

private slots:
    void visualSetupShowsTheScreen();
    void welcomeChoiceShowsTheScreen();
    void changeSettingReachesThePage();
    void menusRunTheMainCommands_data();
    void menusRunTheMainCommands();
    void driveOverviewRunsViewDriveSettings();
};

void TestVisualWiring::visualSetupShowsTheScreen()
{
    VisualShell s;
    s.main->run(MainCommand::VisualSetup);
    QCOMPARE(s.modals, QStringList{QStringLiteral("TVisu")});
    QVERIFY(s.log.lines().last().endsWith(QStringLiteral(" > Visual setup activated")));
    // Offline on a single-drive link the node list holds only "No Network".
    auto* nodes = s.window().findChild<QComboBox*>(QStringLiteral("Node1"));
    QCOMPARE(nodes->count(), 1);
    QCOMPARE(nodes->currentText(), QStringLiteral("No Network"));
}

void TestVisualWiring::welcomeChoiceShowsTheScreen()
{
    VisualShell s;
    s.scripts[QStringLiteral("TWelc")] = [](QDialog& d) {
        d.findChild<QPushButton*>(QStringLiteral("VisualSetupButton"))->click();
    };
    s.main->startWelcomePath();
    // Only the tail from TWelc is compared, since the welcome path may open other modals first;
    // the button click must lead straight to TVisu.
    QCOMPARE(s.modals.mid(s.modals.indexOf(QStringLiteral("TWelc"))),
             (QStringList{QStringLiteral("TWelc"), QStringLiteral("TVisu")}));
}

void TestVisualWiring::changeSettingReachesThePage()
{
    VisualShell s;
    // front() needs findByCode to return a record for S 25; setting 3 first lets the later check
    // of 16 show the page wrote the new value.
    ParameterRecord* sn25 = s.memory.table.findByCode('S', 25).front();
    s.memory.setValue(*sn25, 3);
    s.scripts[QStringLiteral("TDlg1")] = [](QDialog& d) {
        d.findChild<QPushButton*>(QStringLiteral("PRGBUTTON"))->click();
    };
    int highlight = -1;
    QString page;
    QStringList hits;
    // The overview lists the hits of "Terminal 5"; a double click on Sn-25 opens the Sn page with
    // Sn-25 marked, where the user picks option 16 and presses OK.
    QTimer::singleShot(0, [&] {
        ParameterOverviewWindow* overview = visibleOverview();
        QVERIFY(overview);
        hits = overview->lines();
        int line = -1;
        // Keeps the last line starting with Sn-25; with no match, line stays -1.
        for (int i = 0; i < hits.size(); ++i)
            if (hits.at(i).startsWith(QLatin1String("Sn-25")))
                line = i;
        overview->selectLine(line);
        // Queued before editParameter opens the group page modally, so it runs inside that page's
        // loop; the overview is closed afterwards so openTerminal can return.
        QTimer::singleShot(0, [&] {
            auto* groupPage = qobject_cast<ParameterGroupPage*>(QApplication::activeModalWidget());
            QVERIFY(groupPage);
            page = groupPage->objectName();
            highlight = groupPage->highlight();
            auto* list = groupPage->findChild<QComboBox*>(QStringLiteral("Sn_25"));
            list->setCurrentIndex(list->findText(QStringLiteral("16-External fault NO")));
            groupPage->acceptChanges();
        });
        overview->editParameter();
        overview->closeOverview();
    });
    // Returns only after the overview and group page opened above are closed, so all checks follow
    // it.
    s.window().openTerminal(QStringLiteral("DI5"));
    QVERIFY2(!hits.isEmpty(), "no overview");
    QCOMPARE(page, QStringLiteral("TGroupSn"));
    QCOMPARE(highlight, 25);
    QCOMPARE(s.memory.value(*sn25), 16.0f);
    // The tool tip shows the new option as soon as the dialog's search returns.
    QCOMPARE(s.window().findChild<QToolButton*>(QStringLiteral("DI5"))->toolTip(),
             QStringLiteral("Multi-Function Input Terminal 5 Selection: 16-External fault NO"));
}

void TestVisualWiring::menusRunTheMainCommands_data()
{
    QTest::addColumn<QString>("item");
    // Each row pairs an action object name on the visual screen with the one MainCommand it must
    // run.
    QTest::addColumn<int>("command");
    QTest::newRow("File: Save asks for a name") << "VisualSave" << int(MainCommand::SaveAs);
    QTest::newRow("File: Program setup") << "VisualProgramSetup" << int(MainCommand::ProgramSetup);
    QTest::newRow("Drive: Read all") << "VisualReadAll" << int(MainCommand::ReadAll);
    QTest::newRow("Drive: Compare to file") << "VisualCompareFile" << int(MainCommand::CompareFile);
    QTest::newRow("Drive: Sn page") << "VisualGroupSn" << int(MainCommand::GroupSn);
    QTest::newRow("Drive: Search") << "VisualSearch" << int(MainCommand::Search);
    QTest::newRow("Startup: Keypad") << "VisualKeypad" << int(MainCommand::Keypad);
    QTest::newRow("Startup: Diagnostics") << "VisualDiagnostics" << int(MainCommand::Diagnostics);
    QTest::newRow("Connection: OLN") << "OLN" << int(MainCommand::GoOnline);
    QTest::newRow("Parameters: Write") << "VisualWriteButton" << int(MainCommand::WriteAll);
}

void TestVisualWiring::menusRunTheMainCommands()
{
    QFETCH(QString, item);
    QFETCH(int, command);
    VisualShell s;
    QList<int> ran;
    // Every command from New to About, except VisualSetup and Exit, is rewired to record its
    // number, so the list shows exactly which commands the action ran.
    for (int c = int(MainCommand::New); c <= int(MainCommand::About); ++c) {
        const auto mc = MainCommand(c);
        if (mc == MainCommand::VisualSetup || mc == MainCommand::Exit)
            continue;
        s.main->wire(mc, [&ran, c] { ran << c; });
    }
    auto* action = s.window().findChild<QAction*>(item);
    QVERIFY(action);
    action->trigger();
    QCOMPARE(ran, QList<int>{command});
}

void TestVisualWiring::driveOverviewRunsViewDriveSettings()
{
    VisualShell s;
    int views = 0;
    s.visual->viewDriveSettings = [&views] { ++views; };
    s.window().findChild<QAction*>(QStringLiteral("VisualDriveOverview"))->trigger();
    QCOMPARE(views, 1);
    // Exit closes this window only.
    s.window().show();
    s.window().findChild<QAction*>(QStringLiteral("VisualExit"))->trigger();
    QVERIFY(!s.window().isVisible());
    QVERIFY(!s.ended);
}

QTEST_MAIN(TestVisualWiring)
#include "tst_visualwiring.moc"
