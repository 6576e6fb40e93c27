#include "ShellFixture.h"

#include "app/EditingWiring.h"
#include "app/FileCommandWiring.h"
#include "editing/ui/ParameterGroupPage.h"
#include "editing/ui/ParameterOverviewWindow.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>

using namespace kx;
using kx::test::ShellFixture;

namespace {

// A shell with the real file and editing commands instead of the fixture's stand-ins.
struct WiredShell : ShellFixture
{
    std::unique_ptr<FileCommandWiring> files;
    std::unique_ptr<EditingWiring> editing;

    WiredShell()
    {
        build();
        files = std::make_unique<FileCommandWiring>(context, *main, userInformation);
        editing = std::make_unique<EditingWiring>(context, *main);
        files->openOverview = [this] { editing->openProgramMemoryOverview(); };
        prefs.L13 = false; // no overview after a load unless a test asks
    }

    void trigger(const char* name)
    {
        QAction* action = main->item(QString::fromLatin1(name));
        QVERIFY2(action, name);
        action->trigger();
    }
    ParameterRecord& rec(const char* code) { return *memory.table.findCode(QString::fromLatin1(code)); }
};

// Runs f on the modal window that the next command opens.
template <typename Window>
void onModal(std::function<void(Window*)> f)
{
    QTimer::singleShot(0, [f] {
        auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
        if (!window) {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* candidate = qobject_cast<Window*>(w); candidate && candidate->isVisible())
                    window = candidate;
            }
        }
        QVERIFY(window);
        f(window);
    });
}

} // namespace

class TestWiring : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void saveAsThenOpenRoundTrip();
    void historyReopensThroughFileCommands();
    void groupPageEditsMarkMemoryModified();
    void overviewOpensFromTheMainWindow();
};

void TestWiring::saveAsThenOpenRoundTrip()
{
    WiredShell s;
    s.memory.setValue(s.rec("Bn-01"), 12.5f);
    s.memory.setValue(s.rec("Sn-04"), 2);
    s.state.MemoryModified = true;
    const QString path = s.dir.filePath(QStringLiteral("pump.KX3"));
    s.prompt.queueFileName(path);
    s.prompt.setFallbackAnswer(PromptAnswer::No); // no project information this time
    s.trigger("Save");
    QVERIFY2(QFileInfo(path).isFile(), qPrintable(s.prompt.texts().join(QLatin1Char('|'))));
    QCOMPARE(s.state.CurrentProjectFile, path);
    QVERIFY(!s.state.MemoryModified);
    QCOMPARE(s.history.entry(1), path);

    s.main->newProject();
    QCOMPARE(s.memory.value(s.rec("Bn-01")), 10.0f);
    s.prompt.queueFileName(path);
    s.trigger("dxBarButton1");
    QCOMPARE(s.memory.value(s.rec("Bn-01")), 12.5f);
    QCOMPARE(s.memory.value(s.rec("Sn-04")), 2.0f);
    QCOMPARE(s.main->windowTitle(), QStringLiteral("KX300 Link Software: pump.KX3"));
    QVERIFY(s.log.lines().last().endsWith(QStringLiteral("Open File: ") + path));
}

void TestWiring::historyReopensThroughFileCommands()
{
    WiredShell s;
    const QString path = s.dir.filePath(QStringLiteral("line4.KX3"));
    s.memory.setValue(s.rec("An-02"), 33.0f);
    QVERIFY(s.files->commands().WriteProjectFile(path));
    s.main->addToHistory(path);
    s.main->newProject();
    QVERIFY(s.main->item(QStringLiteral("HIS1"))->isVisible());
    s.main->item(QStringLiteral("HIS1"))->trigger();
    QCOMPARE(s.memory.value(s.rec("An-02")), 33.0f);
    QCOMPARE(s.state.CurrentProjectFile, path);
}

void TestWiring::groupPageEditsMarkMemoryModified()
{
    WiredShell s;
    onModal<ParameterGroupPage>([](ParameterGroupPage* page) {
        QCOMPARE(page->windowTitle(), QStringLiteral("KX300 Cn Parameters"));
        page->findChild<QLineEdit*>(QStringLiteral("Cn_10"))->setText(QStringLiteral("45"));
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
        QVERIFY(overview->lines().first().startsWith(QLatin1String("GROUP: An")));
        overview->closeOverview();
    });
    s.main->run(MainCommand::Overview);
    QVERIFY(s.log.lines().last().endsWith(QLatin1String(" > Overview activated: Active Parameters Program Memory")));

    // The reused window follows "Edit/View advanced parameters" as it stands at each opening.
    s.rec("Bn-39").AccessLevel = 1;
    s.prefs.L15 = true;
    bool listed = false;
    onModal<ParameterOverviewWindow>([&listed](ParameterOverviewWindow* overview) {
        for (const QString& line : overview->lines())
            listed = listed || line.startsWith(QLatin1String("Bn-39"));
        overview->closeOverview();
    });
    s.main->run(MainCommand::Overview);
    QVERIFY(listed);
}

QTEST_MAIN(TestWiring)
#include "tst_wiring.moc"
