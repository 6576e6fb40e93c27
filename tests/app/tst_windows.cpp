/*
 * Drives the main window, its dialogs and its prompts through ShellFixture and checks what a user
 * would see, using Qt Test. Each test builds a fresh fixture, may preset stored flags with
 * storeBool before build(), and then installs dialog scripts keyed by dialog class name. It also
 * queues prompt answers and file names before the code that consumes them runs, because modal
 * dialogs and prompts read them as they open. Results come back through the fixture's records:
 * modals (dialog names in opening order), prompt texts, opened files, log lines and
 * stored(section, key) settings. The update tests talk to a local TCP server that answers one HTTP
 * request with a fixed body.
 */
#include "Settle.h"
#include "ShellFixture.h"

#include "app/HelpRouter.h"
#include "app/ui/InfoCenter.h"
#include "app/ui/WidgetPrompt.h"
#include "files/DefinitionFiles.h"
#include "model/DriveCatalogue.h"
#include "model/ProgramMemory.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

using namespace kx;
using namespace kx::test;

namespace {

// Finds a child of root by object name and casts it to T. A miss only logs the name and returns
// null, so the caller decides what to check.
template <typename T = QWidget> T* named(QObject* root, const char* name)
{
    T* w = root->findChild<T*>(QLatin1String(name));
    if (!w)
        qWarning("no child named %s", name);
    return w;
}

// QVERIFY inside a void helper returns from this helper only. The failure is still recorded, and
// the calling test goes on after a missing button.
void click(QObject* root, const char* name)
{
    auto* b = named<QAbstractButton>(root, name);
    QVERIFY(b);
    b->click();
}

// Timers are looked up by object name under the main window, so tests can read whether they are
// active without reaching into its members.
QTimer* timer(ShellFixture& f, const char* name)
{
    return named<QTimer>(f.main.get(), name);
}

// A tiny version-file server on this machine.
class VersionServer
{
public:
    // Each readyRead reads everything buffered and replies only when that chunk holds the blank
    // line that ends HTTP headers. The reply is a 200 with Content-Length from body.size(), for
    // example 8 for "2.10.01\n" and 0 for an empty body. The socket then disconnects.
    explicit VersionServer(const QByteArray& body)
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this, body] {
            QTcpSocket* s = m_server.nextPendingConnection();
            QObject::connect(s, &QTcpSocket::readyRead, s, [s, body] {
                if (!s->readAll().contains("\r\n\r\n"))
                    return;
                s->write(
                    "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\nContent-Length: " +
                    QByteArray::number(body.size()) + "\r\n\r\n" + body);
                s->disconnectFromHost();
            });
        });
        // No port is given, so the system picks a free one, and url() reads it back through
        // serverPort().
        m_server.listen(QHostAddress::LocalHost);
    }
    // Points at the listening port; the path is fixed, and the handler answers any request without
    // looking at it.
    QString url() const
    {
        return QStringLiteral("http://127.0.0.1:%1/version.txt").arg(m_server.serverPort());
    }

private:
    // The connection lambdas capture this, so the server must stay alive until the window's
    // request has been answered.
    QTcpServer m_server;
};

// Opens a port, records its number and closes it again, so a request to the returned URL finds
// nothing listening there.
QString closedPortUrl()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("http://127.0.0.1:%1/version.txt").arg(port);
}

// The exact first log entry after show(); log comparisons only hold if the fixture's log produces
// this clock text.
QString welcomeLine()
{
    return QStringLiteral("03/14/2025 09:05:31 > > Welcome to the KX300 Link Software");
}

} // namespace

// Each private slot is one test case. A slot with a _data twin runs once per row added there, and
// QFETCH and QTEST read the columns of the current row.
class TestWindows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstRunPath();
    void laterRunShowsWelcomeWithoutFirstPanel();
    void welcomeChoiceRunsCommand();
    void startupWithProjectFile();
    void startupWithoutWelcomeStartsQuestions();
    void startupQuestions_data();
    void startupQuestions();
    void barsMenusAndDisabledCommands();
    void statusPanels();
    void newProject_data();
    void newProject();
    void closeQuestions_data();
    void closeQuestions();
    void fileHistoryButtons();
    void busyGuard();
    void eventLogPanel();
    void eventLogPrint_data();
    void eventLogPrint();
    void setupNodeCount_data();
    void setupNodeCount();
    void setupStandardSoftwareCoupling();
    void setupStartupQuestionHint();
    void updatePanelSilent_data();
    void updatePanelSilent();
    void updateInteractive_data();
    void updateInteractive();
    void warningAndProjectInformation();
    void widgetPromptAnswers_data();
    void widgetPromptAnswers();
    void fileTextShownAsPlainText();
    void screenshots();
};

// On an unconfigured fixture, show() arms WelcomeTimer rather than Timer1. The welcome path then
// opens TAutoUpdateSelection first and TWelc second, and the first-start panel must be visible in
// TWelc.
void TestWindows::firstRunPath()
{
    ShellFixture f;
    f.build();
    bool panelShown = false;
    // Visibility is recorded before any click because StartUsingProgramButton is what hides the
    // panel, and the script then checks that it did.
    f.scripts[QStringLiteral("TWelc")] = [&](QDialog& d) {
        panelShown = named(&d, "FirstStartupPanel")->isVisible();
        click(&d, "StartUsingProgramButton");
        QVERIFY(!named(&d, "FirstStartupPanel")->isVisible());
        click(&d, "CloseButton");
    };
    f.main->show();
    QVERIFY(timer(f, "WelcomeTimer")->isActive());
    QVERIFY(!timer(f, "Timer1")->isActive());
    // QTRY_COMPARE spins the event loop until the timer-driven dialogs have run, or the default
    // timeout ends the wait.
    QTRY_COMPARE(f.modals, (QStringList{QStringLiteral("TAutoUpdateSelection"), QStringLiteral("TWelc")}));
    QVERIFY(panelShown);
    QVERIFY(!timer(f, "WelcomeTimer")->isActive());
    // After the first run KX1TWMC is stored as 0; the next tests preset it false to model a later
    // start.
    QCOMPARE(f.stored(QStringLiteral("PRG"), "KX1TWMC"), QStringLiteral("0"));
    // The preselected answer enables update notification.
    QCOMPARE(f.stored(QStringLiteral("PRG"), "L50"), QStringLiteral("1"));
    QCOMPARE(f.stored(QStringLiteral("PRG"), "L4"), QStringLiteral("1"));
    // With update notification on, the delayed check is armed, and its status panel already shows
    // the checking text.
    QVERIFY(timer(f, "CheckUpdateStartTimer")->isActive());
    QCOMPARE(named<QLabel>(f.main.get(), "STATUSPANEL4")->text(), QStringLiteral("Checking for updates..."));
}

// With KX1TWMC and L50 false, only TWelc opens and its first-start panel stays hidden.
void TestWindows::laterRunShowsWelcomeWithoutFirstPanel()
{
    ShellFixture f;
    f.storeBool("KX1TWMC", false);
    f.storeBool("L50", false);
    f.build();
    bool panelShown = true;
    f.scripts[QStringLiteral("TWelc")] = [&](QDialog& d) {
        panelShown = named(&d, "FirstStartupPanel")->isVisible();
        named<QCheckBox>(&d, "WelcBox")->setChecked(false);
        click(&d, "CloseButton");
    };
    f.main->show();
    // The welcome path is started directly instead of waiting for WelcomeTimer, so the modals can
    // be compared without QTRY.
    f.main->startWelcomePath();
    QCOMPARE(f.modals, QStringList{QStringLiteral("TWelc")});
    QVERIFY(!panelShown);
    // Unchecking "Show welcome screen" turns the welcome message off for the next start.
    QCOMPARE(f.stored(QStringLiteral("PRG"), "L4"), QStringLiteral("0"));
    // With L50 stored false, the update status panel is never shown.
    QVERIFY(!named<QLabel>(f.main.get(), "STATUSPANEL4")->isVisible());
}

void TestWindows::welcomeChoiceRunsCommand()
{
    ShellFixture f;
    f.storeBool("KX1TWMC", false);
    f.build();
    // NewProjectButton closes the welcome dialog and runs New, whose project information dialog
    // then opens as the second modal.
    f.scripts[QStringLiteral("TWelc")] = [](QDialog& d) { click(&d, "NewProjectButton"); };
    f.main->show();
    f.main->startWelcomePath();
    QCOMPARE(f.modals, (QStringList{QStringLiteral("TWelc"), QStringLiteral("TUserInformation")}));
    // The recorded welcome choice for this button is checked as 2.
    QCOMPARE(f.state.welcomeChoice, 2);
}

void TestWindows::startupWithProjectFile()
{
    ShellFixture f;
    f.storeBool("KX1TWMC", false);
    f.storeBool("L4", false);
    // The name contains a space; the file only has to exist, so it is created empty.
    const QString path = f.dir.filePath(QStringLiteral("my pump.KX3"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    f.state.startupFile = path;
    f.build();
    f.main->show();
    // The start-up file is opened during show() itself, with neither WelcomeTimer nor Timer1
    // armed.
    QCOMPARE(f.opened, QStringList{path});
    QVERIFY(!timer(f, "WelcomeTimer")->isActive());
    QVERIFY(!timer(f, "Timer1")->isActive());
    // settle() lets pending events run, so any late dialog would show up in modals.
    settle();
    QVERIFY(f.modals.isEmpty());
    // The first showing records where the program lives.
    QCOMPARE(f.stored(QStringLiteral("PROGRAM"), "VERSION"), QStringLiteral("2.10.00"));
    // The path is compared with native separators, so on Windows the slashes of the temporary
    // folder become backslashes.
    QCOMPARE(f.stored(QStringLiteral("PROGRAM"), "INSTALLPATH"), QDir::toNativeSeparators(f.dir.path()));
}

// A start-up file that does not exist is not opened. With welcome off, the window arms Timer1
// instead, and the start-up question is asked when Timer1 fires.
void TestWindows::startupWithoutWelcomeStartsQuestions()
{
    ShellFixture f;
    f.storeBool("KX1TWMC", false);
    f.storeBool("L4", false);
    f.storeBool("L50", false);
    f.state.startupFile = f.dir.filePath(QStringLiteral("not there.KX3"));
    f.build();
    bool visualShown = false;
    f.main->wire(MainCommand::VisualSetup, [&] { visualShown = true; });
    // Yes is queued before show() because the question is asked from the timer, not from the test.
    f.prompt.queueAnswer(PromptAnswer::Yes);
    f.main->show();
    QVERIFY(f.opened.isEmpty());
    QVERIFY(timer(f, "Timer1")->isActive());
    QTRY_VERIFY(!timer(f, "Timer1")->isActive());
    // Without start-up questions only the visual setup is offered.
    QCOMPARE(f.prompt.texts(), QStringList{QStringLiteral("Open visual setup screen?")});
    QVERIFY(visualShown);
    // Accepting adds an activation entry as the newest log line.
    QVERIFY(f.log.lines().last().endsWith(QStringLiteral(" > Visual setup activated")));
}

// Each row pairs queued answers with the expected prompt texts and command trail. Row one: Yes to
// the drive question runs serial setup, Yes again runs the scan, a good scan asks for a backup
// (Yes), and No declines quick setup. A failed scan skips the backup and runs drive selection. No
// on the second drive question runs selection without a scan. No at once asks only the quick
// question.
void TestWindows::startupQuestions_data()
{
    const QString backup =
        QStringLiteral("Would you like to make a backup copy of your active drive parameter "
                       "settings?\n\nA backup file is recommended for easy drive recovery.");
    const QString quick = QStringLiteral("Open the KX300 Quick setup screen?");
    // The drive question text comes from MainWindow, so the rows follow its wording.
    const QString drive = MainWindow::driveQuestion();
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<bool>("scanSucceeds");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("actions");
    const int yes = int(PromptAnswer::Yes), no = int(PromptAnswer::No);
    QTest::newRow("connected, scanned, backup")
        << QList<int>{yes, yes, yes, no} << true << QStringList{drive, drive, backup, quick}
        << QStringList{"serial", "scan", "backup"};
    QTest::newRow("connected, scan fails")
        << QList<int>{yes, yes, yes} << false << QStringList{drive, drive, quick}
        << QStringList{"serial", "scan", "selection", "quick"};
    QTest::newRow("not connected on second ask")
        << QList<int>{yes, no, no} << true << QStringList{drive, drive, quick}
        << QStringList{"serial", "selection"};
    QTest::newRow("no drive at all") << QList<int>{no, no} << true << QStringList{drive, quick}
                                     << QStringList{};
}

void TestWindows::startupQuestions()
{
    QFETCH(QList<int>, answers);
    QFETCH(bool, scanSucceeds);
    ShellFixture f;
    // L5 is stored on, and askStartupQuestions then asks the drive questions seen in the rows.
    f.storeBool("L5", true);
    f.build();
    QStringList actions;
    f.main->wire(MainCommand::SerialSetup, [&] { actions << QStringLiteral("serial"); });
    f.main->wire(MainCommand::DriveSelection, [&] { actions << QStringLiteral("selection"); });
    f.main->wire(MainCommand::QuickSetup, [&] { actions << QStringLiteral("quick"); });
    // The hooks replace the scan and the backup with recorders that append to the same list as the
    // wired commands, so that one list shows the order of everything done.
    f.main->hooks.scanDrive = [&] {
        actions << QStringLiteral("scan");
        return scanSucceeds;
    };
    f.main->hooks.makeBackup = [&] {
        actions << QStringLiteral("backup");
        return true;
    };
    for (int a : answers)
        f.prompt.queueAnswer(PromptAnswer(a));
    // Called directly, so neither the timers nor the welcome path take part.
    f.main->askStartupQuestions();
    QTEST(f.prompt.texts(), "texts");
    QTEST(actions, "actions");
}

// Tool bars are compared by window title after sorting, so their creation order does not matter.
void TestWindows::barsMenusAndDisabledCommands()
{
    ShellFixture f;
    f.build();
    MainWindow& m = *f.main;
    QStringList bars;
    for (QToolBar* bar : m.findChildren<QToolBar*>())
        bars << bar->windowTitle();
    bars.sort();
    QCOMPARE(bars, (QStringList{QStringLiteral("Connection"), QStringLiteral("Main"),
                                QStringLiteral("Networking Menu"), QStringLiteral("Parameters"),
                                QStringLiteral("Startup")}));
    // NetworkingMenu exists among the bars but starts hidden.
    QVERIFY(named<QToolBar>(&m, "NetworkingMenu")->isHidden());

    // Commands of subsystems that have not wired them are there but disabled.
    const QStringList readItems = {QStringLiteral("dxBarButton17"), QStringLiteral("dxBarLargeButton4"),
                                   QStringLiteral("dxBarLargeButton6")};
    // QVERIFY2 prints the item name when it is missing.
    for (const QString& name : readItems) {
        QVERIFY2(m.item(name), qPrintable(name));
        QVERIFY(!m.item(name)->isEnabled());
    }
    // Menu entries underline a letter; bar buttons show the caption as it is.
    QCOMPARE(m.item(QStringLiteral("dxBarButton17"))->text(),
             QStringLiteral("&Read all parameters from drive"));
    QCOMPARE(m.item(QStringLiteral("dxBarLargeButton4"))->text(), QStringLiteral("Read Parameters"));
    // Wiring ReadAll enables all three items at once, and each trigger reaches the one handler, so
    // reads ends at 3.
    int reads = 0;
    m.wire(MainCommand::ReadAll, [&] { ++reads; });
    for (const QString& name : readItems) {
        QVERIFY(m.item(name)->isEnabled());
        m.item(name)->trigger();
    }
    QCOMPARE(reads, 3);
    // Items without an action stay disabled; the shell's own commands work.
    for (const char* name : {"dxBarButton34", "dxBarButton2", "dxBarLargeButton14"})
        QVERIFY(!m.item(QLatin1String(name))->isEnabled());
    for (const char* name : {"New", "dxBarButton23", "dxBarButton3", "dxBarButton32", "Help", "dxBarButton25",
                             "dxBarButton8", "CheckforUpdates", "btnHomePage", "btnAboutUs"})
        QVERIFY2(m.item(QLatin1String(name))->isEnabled(), name);
    // The group pages drop down from "Parameters".
    QCOMPARE(m.item(QStringLiteral("dxBarLargeButton9"))->menu()->actions().size(), 4);
    QCOMPARE(m.item(QStringLiteral("Group_basic"))->text(),
             QStringLiteral("&An Parameters (Preset Frequencies)"));
    // The search: the menu entry and the tool-bar button have captions of their own.
    QCOMPARE(m.item(QStringLiteral("search"))->text().remove(QLatin1Char('&')),
             QStringLiteral("Search for parameters"));
    QCOMPARE(m.item(QStringLiteral("SpeedButton6"))->text().remove(QLatin1Char('&')),
             QStringLiteral("Search for parameter(s)"));
}

// The labels first show defaults. refreshStatus() then re-reads the online and network hooks, the
// memory selection and the preferences.
void TestWindows::statusPanels()
{
    ShellFixture f;
    f.build();
    MainWindow& m = *f.main;
    auto text = [&](const char* name) { return named<QLabel>(&m, name)->text(); };
    QCOMPARE(text("StatusPanel1"), QStringLiteral(" OFFLINE, SINGLE"));
    QCOMPARE(text("StatusPanel2"), QStringLiteral(" ") + DriveCatalogue::modelText(1));
    QCOMPARE(text("StatusPanel3"), QStringLiteral(" FIRMWARE: ---"));
    QCOMPARE(text("StatusPanelClass"), QStringLiteral(" 230V/460V/60Hz"));

    m.hooks.isOnline = [] { return true; };
    m.hooks.isNetwork = [] { return true; };
    // With this drive type code, the model text is expected to be UNKNOWN.
    f.memory.selection.DriveTypeCode = 999;
    const int position = 1;
    // The flash number and the expected firmware text are both taken from list position 1, so they
    // refer to the same entry.
    f.memory.selection.FlashNumber = f.memory.firmwareList.flashNumber(position);
    f.prefs.Motor50Hz = true;
    m.refreshStatus();
    QCOMPARE(text("StatusPanel1"), QStringLiteral(" ONLINE, NETWORK"));
    QCOMPARE(text("StatusPanel2"), QStringLiteral(" UNKNOWN"));
    QCOMPARE(text("StatusPanel3"), QStringLiteral(" FIRMWARE: ") + f.memory.firmwareList.text(position));
    QCOMPARE(text("StatusPanelClass"), QStringLiteral(" 220V/440V/50Hz"));
}

// An answer of -1 queues nothing, because an unmodified project is reset without a question.
void TestWindows::newProject_data()
{
    QTest::addColumn<bool>("modified");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("reset");
    QTest::addColumn<int>("saves");
    QTest::addColumn<bool>("saveWorks");
    QTest::newRow("unmodified: no question") << false << -1 << true << 0 << true;
    QTest::newRow("modified, Yes saves first") << true << int(PromptAnswer::Yes) << true << 1 << true;
    QTest::newRow("modified, No") << true << int(PromptAnswer::No) << true << 0 << true;
    QTest::newRow("modified, Abort ends") << true << int(PromptAnswer::Abort) << false << 0 << true;
    // A save that failed (or whose dialog was cancelled) must not be followed by the reset.
    QTest::newRow("modified, Yes, save fails") << true << int(PromptAnswer::Yes) << false << 1 << false;
}

// Runs New with the project modified or not. Only an unmodified project, No, or a Yes whose save
// succeeds resets memory and opens the information dialog.
void TestWindows::newProject()
{
    QFETCH(bool, modified);
    QFETCH(int, answer);
    QFETCH(bool, reset);
    QFETCH(int, saves);
    QFETCH(bool, saveWorks);
    ShellFixture f;
    f.build();
    int driveSelections = 0;
    f.main->wire(MainCommand::DriveSelection, [&] { ++driveSelections; });
    f.main->hooks.saveAs = [&] {
        ++f.saveAsCalls;
        return saveWorks;
    };
    f.state.MemoryModified = modified;
    f.state.CurrentProjectFile = QStringLiteral("/p/old.KX3");
    f.state.Information.ProjectName = QStringLiteral("Old");
    // One table value is raised by 1, so a reset shows as its return to the default.
    ParameterRecord& record = f.memory.table.at(0);
    const float defaultValue = f.memory.value(record);
    f.memory.setValue(record, defaultValue + 1);
    if (answer >= 0)
        f.prompt.queueAnswer(PromptAnswer(answer));
    // The name field must open empty, which shows the reset came before the dialog.
    f.scripts[QStringLiteral("TUserInformation")] = [](QDialog& d) {
        QCOMPARE(named<QLineEdit>(&d, "ProjectName")->text(), QString());
        named<QLineEdit>(&d, "ProjectName")->setText(QStringLiteral("New pump"));
        click(&d, "AcceptButton");
    };
    f.main->item(QStringLiteral("New"))->trigger();

    QCOMPARE(f.prompt.texts(),
             modified ? QStringList{QStringLiteral("Save KX300 active parameter settings?")} : QStringList());
    // The save question must offer Yes, No and Abort.
    if (modified)
        QCOMPARE(f.prompt.shown().first().buttons, PromptButtons::YesNoAbort);
    QCOMPARE(f.saveAsCalls, saves);
    // A reset clears the modified flag and the file path, takes the typed name and runs drive
    // selection once. Without it, the value and the old name stay and no dialog opens.
    if (reset) {
        QCOMPARE(f.memory.value(record), defaultValue);
        QVERIFY(!f.state.MemoryModified);
        QCOMPARE(f.state.CurrentProjectFile, QString());
        QCOMPARE(f.state.Information.ProjectName, QStringLiteral("New pump"));
        QCOMPARE(f.modals, QStringList{QStringLiteral("TUserInformation")});
        QCOMPARE(driveSelections, 1);
    } else {
        QCOMPARE(f.memory.value(record), defaultValue + 1);
        QCOMPARE(f.state.Information.ProjectName, QStringLiteral("Old"));
        QVERIFY(f.modals.isEmpty());
    }
}

// A save of -1 leaves the second answer unqueued, because Cancel ends before the save question is
// asked.
void TestWindows::closeQuestions_data()
{
    QTest::addColumn<int>("end");
    QTest::addColumn<int>("save");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<int>("saves");
    QTest::addColumn<bool>("saveWorks");
    QTest::newRow("cancel keeps running") << int(PromptAnswer::Cancel) << -1 << false << 0 << true;
    QTest::newRow("ok, no save") << int(PromptAnswer::Ok) << int(PromptAnswer::No) << true << 0 << true;
    QTest::newRow("ok, save") << int(PromptAnswer::Ok) << int(PromptAnswer::Yes) << true << 1 << true;
    // The save failed or its dialog was cancelled: the program stays, with the work.
    QTest::newRow("ok, save fails") << int(PromptAnswer::Ok) << int(PromptAnswer::Yes) << false << 1 << false;
}

// close() returns whether closing was accepted. The result must match f.ended, the save count and
// whether serial settings were stored.
void TestWindows::closeQuestions()
{
    QFETCH(int, end);
    QFETCH(int, save);
    QFETCH(bool, closed);
    QFETCH(bool, saveWorks);
    ShellFixture f;
    f.storeBool("KX1TWMC", false);
    f.storeBool("L4", false);
    f.build();
    f.main->hooks.saveAs = [&] {
        ++f.saveAsCalls;
        return saveWorks;
    };
    int serialStored = 0;
    f.main->hooks.storeSerialSettings = [&] { ++serialStored; };
    f.main->show();
    // clear() drops whatever show() recorded, so first() is the end question.
    f.prompt.clear();
    // On a successful close, this folder must be written to FHIS/SF.
    f.prefs.lastFolder = QStringLiteral("/work/projects");
    f.prompt.queueAnswer(PromptAnswer(end));
    if (save >= 0)
        f.prompt.queueAnswer(PromptAnswer(save));
    QCOMPARE(f.main->close(), closed);
    QCOMPARE(f.prompt.shown().first().text, QStringLiteral("End KX300 Link Software?"));
    QCOMPARE(f.prompt.shown().first().buttons, PromptButtons::OkCancel);
    QCOMPARE(f.ended, closed);
    QTEST(f.saveAsCalls, "saves");
    // Serial settings are stored once when the window closes and not at all when closing is
    // refused.
    QCOMPARE(serialStored, closed ? 1 : 0);
    if (closed) {
        QCOMPARE(f.prompt.shown().at(1).text, QStringLiteral("Save KX300 active parameter settings?"));
        QCOMPARE(f.stored(QStringLiteral("FHIS"), "SF"), QStringLiteral("/work/projects"));
    } else {
        // A refusal after a failed save shows both questions; Cancel shows only the first.
        QCOMPARE(f.prompt.shown().size(), save >= 0 ? 2 : 1);
        QVERIFY(f.main->isVisible());
    }
}

void TestWindows::fileHistoryButtons()
{
    ShellFixture f;
    f.build();
    const QString a = f.dir.filePath(QStringLiteral("a.KX3"));
    const QString b = f.dir.filePath(QStringLiteral("b.KX3"));
    for (const QString& p : {a, b}) {
        QFile file(p);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // History before the add, in H1 to H4: a, a missing file, a again, and an empty slot.
    const QStringList earlier{a, f.dir.filePath(QStringLiteral("gone.KX3")), a, QString()};
    for (int i = 0; i < 4; ++i)
        f.settings.writeString(SettingsStore::setupKey(), QStringLiteral("FHIS"),
                               QStringLiteral("H%1").arg(i + 1), earlier[i]);
    f.history.load();
    // Adding b puts it in H1 and shifts the rest down, so H4 now holds what was in H3, which is a.
    f.main->addToHistory(b);
    QCOMPARE(f.stored(QStringLiteral("FHIS"), "H1"), b);
    QCOMPARE(f.stored(QStringLiteral("FHIS"), "H4"), a);
    // b, a, gone, a: the second a is blanked, the missing file hidden.
    auto his = [&](int n) { return f.main->item(QStringLiteral("HIS%1").arg(n)); };
    QVERIFY(his(1)->isVisible() && his(2)->isVisible());
    QVERIFY(!his(3)->isVisible() && !his(4)->isVisible());
    // Captions use native separators, while the stored keys keep the plain path.
    QCOMPARE(his(1)->text(), QDir::toNativeSeparators(b));
    QCOMPARE(his(2)->text(), QDir::toNativeSeparators(a));

    his(2)->trigger();
    QCOMPARE(f.opened, QStringList{a});
    // Removing a after its entry was shown makes the next trigger report the missing file and open
    // nothing.
    QFile::remove(a);
    his(2)->trigger();
    QCOMPARE(f.prompt.texts(), QStringList{QStringLiteral("File does not exist!")});
    QCOMPARE(f.opened.size(), 1);
}

// While TransferBusy is set, the read, setup, project information and New commands do nothing and
// open no dialog. Clearing the flag lets the same read through at once.
void TestWindows::busyGuard()
{
    ShellFixture f;
    f.build();
    int reads = 0;
    f.main->wire(MainCommand::ReadAll, [&] { ++reads; });
    f.state.TransferBusy = true;
    f.main->item(QStringLiteral("dxBarButton17"))->trigger();
    f.main->item(QStringLiteral("dxBarButton32"))->trigger();
    f.main->item(QStringLiteral("dxBarButton23"))->trigger();
    f.main->item(QStringLiteral("New"))->trigger();
    QCOMPARE(reads, 0);
    QVERIFY(f.modals.isEmpty());
    f.state.TransferBusy = false;
    f.main->item(QStringLiteral("dxBarButton17"))->trigger();
    QCOMPARE(reads, 1);
}

void TestWindows::eventLogPanel()
{
    ShellFixture f;
    f.storeBool("KX1TWMC", false);
    f.storeBool("L4", false);
    f.storeBool("L50", false);
    f.build();
    // This entry is made before show(), so its absence afterwards proves the log was cleared.
    f.log.AddLogEntry(QStringLiteral("before start"));
    f.main->show();
    // The first showing clears the log.
    QCOMPARE(f.log.lines(), QStringList{welcomeLine()});
    InfoCenter* info = f.main->infoCenter();
    QVERIFY(!info->isVisible());
    auto* toggle = named<QToolButton>(f.main.get(), "ShowEventLog");
    QCOMPARE(toggle->toolTip(), QStringLiteral("Show event log"));
    // The toggle shows the panel, switches its tooltip, and stores L11 as 1; toggling again
    // reverses all three.
    toggle->click();
    QVERIFY(info->isVisible());
    QCOMPARE(toggle->toolTip(), QStringLiteral("Hide event log"));
    QCOMPARE(f.stored(QStringLiteral("PRG"), "L11"), QStringLiteral("1"));

    f.log.AddLogEntry(QStringLiteral("Open File: /p/pump.KX3"));
    // The panel text mirrors the log, one entry per line, each made of timestamp, '>' and text.
    QCOMPARE(info->textControl()->toPlainText(),
             welcomeLine() + QStringLiteral("\n03/14/2025 09:05:31 > Open File: /p/pump.KX3"));
    // Typed keys are discarded.
    QTest::keyClicks(info->textControl(), QStringLiteral("xyz"));
    QCOMPARE(f.log.lines().size(), 2);
    QVERIFY(!info->textControl()->toPlainText().contains(QStringLiteral("xyz")));

    const QStringList hints = {QStringLiteral("SpeedButton1"), QStringLiteral("SpeedButton2"),
                               QStringLiteral("SpeedButton3"), QStringLiteral("SpeedButton4"),
                               QStringLiteral("SpeedButton5")};
    QStringList tips;
    for (const QString& name : hints)
        tips << info->findChild<QToolButton*>(name)->toolTip();
    QCOMPARE(tips, (QStringList{QStringLiteral("Open previously saved event log"),
                                QStringLiteral("Copy event log contents to Windows clipboard"),
                                QStringLiteral("Print event log contents"), QStringLiteral("Save event log"),
                                QStringLiteral("Clear event log")}));

    // Save proposes the project file's name with ".INF".
    f.state.CurrentProjectFile = f.dir.filePath(QStringLiteral("line4.KX3"));
    // The file name is queued before the click so the save dialog returns it.
    f.prompt.queueFileName(f.dir.filePath(QStringLiteral("line4.INF")));
    click(info, "SpeedButton4");
    QCOMPARE(f.prompt.fileRequests().last().suggestedName, f.dir.filePath(QStringLiteral("line4.INF")));
    QVERIFY(QFile::exists(f.dir.filePath(QStringLiteral("line4.INF"))));

    // Clear leaves only the welcome line, in the log and in the panel.
    click(info, "SpeedButton5");
    QCOMPARE(f.log.lines(), QStringList{welcomeLine()});
    QCOMPARE(info->textControl()->toPlainText(), welcomeLine());

    f.prompt.queueFileName(f.dir.filePath(QStringLiteral("line4.INF")));
    // Opening the saved file brings back the two lines it held.
    click(info, "SpeedButton1");
    QCOMPARE(f.log.lines().size(), 2);
    QVERIFY(info->textControl()->toPlainText().endsWith(QStringLiteral("Open File: /p/pump.KX3")));

    toggle->click();
    QVERIFY(!info->isVisible());
    QCOMPARE(f.stored(QStringLiteral("PRG"), "L11"), QStringLiteral("0"));
}

// Rows vary printer availability, the presence of a default printer, and an empty log. The message
// column is the first prompt expected and stays empty when printing goes ahead.
void TestWindows::eventLogPrint_data()
{
    QTest::addColumn<bool>("available");
    QTest::addColumn<bool>("hasDefault");
    QTest::addColumn<bool>("empty");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("printed");
    QTest::newRow("prints") << true << true << false << QString() << true;
    QTest::newRow("printer not available")
        << false << true << false
        << QStringLiteral(
               "The printer you are trying to use is currently not available.\nSelect available printer "
               "in next the window and press \"Print\" button again.")
        << false;
    QTest::newRow("no default printer, PDF declined")
        << true << false << false
        << QStringLiteral("NO DEFAULT PRINTER INSTALLED! UNABLE TO GENERATE A PREVIEW.") << false;
    QTest::newRow("empty log") << true << true << true << QStringLiteral("No information Present!") << false;
}

void TestWindows::eventLogPrint()
{
    QFETCH(bool, available);
    QFETCH(bool, hasDefault);
    QFETCH(bool, empty);
    QFETCH(QString, message);
    QFETCH(bool, printed);
    ShellFixture f;
    f.build();
    f.printers.available = available;
    f.printers.hasDefault = hasDefault;
    f.log.Clear();
    f.log.AddLogEntry(QStringLiteral("Read settings from drive, address: 1"));
    // The empty row replaces every log line with none.
    if (empty)
        f.log.setLines({});
    click(f.main->infoCenter(), "SpeedButton3");
    QCOMPARE(f.prompt.texts().mid(0, 1), message.isEmpty() ? QStringList() : QStringList{message});
    // Without a default printer the PDF is offered; the cautious answer declines it.
    QCOMPARE(f.prompt.texts().size(), message.isEmpty() ? 0 : hasDefault ? 1 : 2);
    // An unavailable printer leads to exactly one print dialog; every other row opens none.
    QCOMPARE(f.printers.printDialogs, available ? 0 : 1);
    // Printing is judged by a non-empty output file. A missing file has size 0 in QFileInfo, so
    // declined or blocked prints read as not printed.
    QCOMPARE(QFileInfo(f.printers.outputFile).size() > 0, printed);
}

// The rows keep NSC within 1 to 31: 40 and 32 become 31; 0, -4 and empty become 1; and the letter
// in "2x5" is dropped, leaving 25.
void TestWindows::setupNodeCount_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("in range") << "12"
                              << "12";
    QTest::newRow("40 becomes 31") << "40"
                                   << "31";
    QTest::newRow("32 becomes 31") << "32"
                                   << "31";
    QTest::newRow("0 becomes 1") << "0"
                                 << "1";
    QTest::newRow("negative becomes 1") << "-4"
                                        << "1";
    QTest::newRow("empty becomes 1") << ""
                                     << "1";
    QTest::newRow("letters are filtered") << "2x5"
                                          << "25";
}

void TestWindows::setupNodeCount()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    ShellFixture f;
    f.build();
    f.scripts[QStringLiteral("TPSetup")] = [&](QDialog& d) {
        auto* edit = named<QLineEdit>(&d, "NSC");
        // The field opens holding 16 before the test clears it.
        QCOMPARE(edit->text(), QStringLiteral("16"));
        edit->clear();
        QTest::keyClicks(edit, typed);
        // The range rule runs in checkNodeCount, called here after typing so the corrected text
        // can be read before Accept.
        f.setup->checkNodeCount();
        QCOMPARE(edit->text(), shown);
        click(&d, "AcceptButton");
    };
    f.main->item(QStringLiteral("dxBarButton32"))->trigger();
    // Accept stores the corrected text, and the preferences hold its integer value.
    QCOMPARE(f.stored(QStringLiteral("PRG"), "NSC"), shown);
    QCOMPARE(f.prefs.NodesToScan, shown.toInt());
    QVERIFY(f.log.lines().last().endsWith(QStringLiteral(" > Program setup activated")));
}

void TestWindows::setupStandardSoftwareCoupling()
{
    ShellFixture f;
    f.build();
    int driveSelections = 0;
    f.main->wire(MainCommand::DriveSelection, [&] { ++driveSelections; });
    // A project file with flash number 0 switched standard software on in memory only.
    f.prefs.StandardSoftware = true;
    // Yes is queued for the question that follows turning standard software off.
    f.prompt.queueAnswer(PromptAnswer::Yes);
    f.scripts[QStringLiteral("TPSetup")] = [&](QDialog& d) {
        auto* l1 = named<QCheckBox>(&d, "L1");
        auto* l9 = named<QCheckBox>(&d, "L9");
        QVERIFY(l1->isChecked());
        // The stored L1 already reads 1 while the dialog is open, matching the preference set in
        // memory.
        QCOMPARE(f.stored(QStringLiteral("PRG"), "L1"), QStringLiteral("1"));
        QVERIFY(l9->isEnabled());
        // Unchecking L1 disables L9 at once.
        l1->click();
        QVERIFY(!l9->isEnabled());
        click(&d, "AcceptButton");
    };
    f.main->item(QStringLiteral("dxBarButton32"))->trigger();
    QCOMPARE(f.prompt.texts(),
             QStringList{
                 QStringLiteral("Standard software setup has been changed, to activate this function select "
                                "drive model. Proceed?")});
    // Accepting the question runs drive selection once, then L1 is stored as 0 and the preference
    // turned off.
    QCOMPARE(driveSelections, 1);
    QCOMPARE(f.stored(QStringLiteral("PRG"), "L1"), QStringLiteral("0"));
    QVERIFY(!f.prefs.StandardSoftware);

    // Cancel stores nothing.
    f.prompt.clear();
    f.scripts[QStringLiteral("TPSetup")] = [&](QDialog& d) {
        named<QCheckBox>(&d, "L15")->setChecked(true);
        named<QRadioButton>(&d, "L24_50Hz")->setChecked(true);
        click(&d, "CancelButton");
    };
    f.main->item(QStringLiteral("dxBarButton32"))->trigger();
    // Cancel leaves L15 stored as 0 and Motor50Hz off, and asks nothing.
    QCOMPARE(f.stored(QStringLiteral("PRG"), "L15"), QStringLiteral("0"));
    QVERIFY(!f.prefs.Motor50Hz);
    QVERIFY(f.prompt.texts().isEmpty());
}

void TestWindows::setupStartupQuestionHint()
{
    ShellFixture f;
    f.build();
    f.scripts[QStringLiteral("TPSetup")] = [&](QDialog& d) {
        // Pending events are processed before the clicks so the dialog is fully set up.
        QCoreApplication::processEvents();
        // Turning on L5 while the welcome option is on leads to the hint asked after Accept.
        named<QCheckBox>(&d, "L5")->click();
        named<QRadioButton>(&d, "L24_50Hz")->click();
        click(&d, "AcceptButton");
    };
    f.main->item(QStringLiteral("dxBarButton32"))->trigger();
    QCOMPARE(f.prompt.texts(), QStringList{QStringLiteral(
                                   "Uncheck the welcome screen option for the startup questions to work!")});
    QCOMPARE(f.stored(QStringLiteral("PRG"), "L5"), QStringLiteral("1"));
    // Only the status panel follows the 50 Hz choice at once.
    QCOMPARE(named<QLabel>(f.main.get(), "StatusPanelClass")->text(), QStringLiteral(" 220V/440V/50Hz"));
    // The 50 Hz choice does not change the memory selection.
    QVERIFY(!f.memory.selection.Hz50);
}

// The body is compared with 2.10.00: a newer version shows the notice, an equal one hides the
// panel, and an unreachable URL uses a port with nothing listening.
void TestWindows::updatePanelSilent_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("reachable");
    QTest::addColumn<bool>("available");
    QTest::newRow("newer") << QByteArray("2.10.01\n") << true << true;
    QTest::newRow("same") << QByteArray("2.10.00\n") << true << false;
    QTest::newRow("unreachable") << QByteArray() << false << false;
}

void TestWindows::updatePanelSilent()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, reachable);
    QFETCH(bool, available);
    VersionServer server(body);
    ShellFixture f;
    f.storeBool("KX1TWMC", false);
    f.storeBool("L4", false);
    f.build();
    f.main->show();
    auto* panel = named<QLabel>(f.main.get(), "STATUSPANEL4");
    QVERIFY(panel->isVisible());
    QCOMPARE(panel->text(), QStringLiteral("Checking for updates..."));
    QVERIFY(timer(f, "CheckUpdateStartTimer")->isActive());
    // The URL is set after show(), so the armed timer is stopped and the check started by hand
    // against it.
    f.prefs.updateUrl = reachable ? server.url() : closedPortUrl();
    timer(f, "CheckUpdateStartTimer")->stop();
    f.main->runStartupUpdateCheck();
    if (available) {
        // QTRY waits for the asynchronous reply.
        QTRY_COMPARE(panel->text(), QStringLiteral("Update Available"));
        QCOMPARE(panel->toolTip(), QStringLiteral("Click here to download update."));
        QVERIFY(timer(f, "FlashTimer")->isActive());
        // Each blinkUpdateNotice call toggles the panel between empty and the notice text.
        f.main->blinkUpdateNotice();
        QCOMPARE(panel->text(), QString());
        f.main->blinkUpdateNotice();
        QCOMPARE(panel->text(), QStringLiteral("Update Available"));
    } else {
        QTRY_VERIFY(!panel->isVisible());
        QVERIFY(!timer(f, "FlashTimer")->isActive());
    }
    // The silent check never asks or tells anything.
    QVERIFY(f.prompt.texts().isEmpty());
}

// Unlike the silent check, the menu command reports every outcome, and an unreachable server
// yields an error text.
void TestWindows::updateInteractive_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("reachable");
    QTest::addColumn<QString>("message");
    QTest::newRow("newer")
        << QByteArray("2.11.00") << true
        << "A newer version of the KX300 Link Software is available: 2.11.00 (this is 2.10.00).\n"
           "Open the download page now?";
    QTest::newRow("same") << QByteArray("2.10.00") << true
                          << "You are using the latest version of the KX300 Link Software (2.10.00).";
    QTest::newRow("unreachable") << QByteArray() << false << "Unable to check for updates.\n";
}

void TestWindows::updateInteractive()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, reachable);
    QFETCH(QString, message);
    VersionServer server(body);
    ShellFixture f;
    f.build();
    QList<QUrl> opened;
    // The opener replaces the real URL opener and records each request.
    f.main->helpRouter().opener = [&](const QUrl& u) {
        opened << u;
        return true;
    };
    f.prefs.updateUrl = reachable ? server.url() : closedPortUrl();
    // The first trigger starts an asynchronous check. The second, made while that check is
    // pending, is answered at once with the busy message.
    f.main->item(QStringLiteral("CheckforUpdates"))->trigger();
    // A second request while one runs is told so.
    f.main->item(QStringLiteral("CheckforUpdates"))->trigger();
    // Yes is queued after both triggers but before the reply, which only arrives while
    // QTRY_COMPARE runs the event loop.
    f.prompt.queueAnswer(PromptAnswer::Yes);
    QCOMPARE(f.prompt.texts().value(0), QStringLiteral("Automatic Update is currently running."));
    QTRY_COMPARE(f.prompt.texts().size(), 2);
    QVERIFY2(f.prompt.texts().at(1).startsWith(message), qPrintable(f.prompt.texts().at(1)));
    // Offering an update only opens the download page.
    QCOMPARE(opened.size(), message.startsWith(QStringLiteral("A newer")) ? 1 : 0);
    if (!opened.isEmpty())
        QCOMPARE(opened.first().toString(), f.prefs.downloadPage);
}

void TestWindows::warningAndProjectInformation()
{
    ShellFixture f;
    f.build();
    f.scripts[QStringLiteral("TWarning")] = [](QDialog& d) {
        auto* box = named<QCheckBox>(&d, "DontShowBox");
        QVERIFY(!box->isChecked());
        box->setChecked(true);
        click(&d, "CloseButton");
    };
    // runModal runs the warning through the same scripts; ticking DontShowBox stores L28 as 0.
    f.context.runModal(*f.warning);
    QCOMPARE(f.stored(QStringLiteral("PRG"), "L28"), QStringLiteral("0"));

    // Kept lengths: 60 characters of a name, 20 lines of 80.
    f.scripts[QStringLiteral("TUserInformation")] = [](QDialog& d) {
        named<QLineEdit>(&d, "ProjectName")->setText(QString(70, QLatin1Char('P')));
        QStringList lines;
        for (int i = 0; i < 22; ++i)
            lines << QString(i == 0 ? 90 : 3, QLatin1Char('a' + i));
        named<QPlainTextEdit>(&d, "AdditionalInformation")->setPlainText(lines.join(QLatin1Char('\n')));
        click(&d, "AcceptButton");
    };
    f.main->item(QStringLiteral("dxBarButton23"))->trigger();
    QCOMPARE(f.state.Information.ProjectName.size(), 60);
    QCOMPARE(f.state.Information.InfoLines.size(), 20);
    QCOMPARE(f.state.Information.InfoLines.first().size(), 80);
    // After Accept cancelled() is false; after Cancel, Esc or the close box it is true, and the
    // name keeps its 60 characters.
    QVERIFY(!f.userInformation->cancelled());

    f.scripts[QStringLiteral("TUserInformation")] = [](QDialog& d) {
        named<QLineEdit>(&d, "ProjectName")->setText(QStringLiteral("changed"));
        click(&d, "CancelButton");
    };
    f.main->item(QStringLiteral("dxBarButton23"))->trigger();
    QVERIFY(f.userInformation->cancelled());
    QCOMPARE(f.state.Information.ProjectName.size(), 60);

    // Esc and the close box are no Accept either.
    f.scripts[QStringLiteral("TUserInformation")] = [](QDialog& d) {
        named<QLineEdit>(&d, "ProjectName")->setText(QStringLiteral("changed"));
        QTest::keyClick(&d, Qt::Key_Escape);
    };
    f.main->item(QStringLiteral("dxBarButton23"))->trigger();
    QVERIFY(f.userInformation->cancelled());
    f.scripts[QStringLiteral("TUserInformation")] = [](QDialog& d) { d.close(); };
    f.main->item(QStringLiteral("dxBarButton23"))->trigger();
    QVERIFY(f.userInformation->cancelled());
    QCOMPARE(f.state.Information.ProjectName.size(), 60);

    f.scripts[QStringLiteral("TUserInformation2")] = [](QDialog& d) { click(&d, "CancelButton"); };
    // Cancel on the report information dialog leaves printReportInformation off.
    f.context.runModal(*f.reportInformation);
    QVERIFY(!f.state.printReportInformation);
}

// Each row pairs a button set with the QMessageBox button to click and the PromptAnswer expected
// back.
void TestWindows::widgetPromptAnswers_data()
{
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("click");
    QTest::addColumn<int>("answer");
    QTest::newRow("ok") << int(PromptButtons::Ok) << int(QMessageBox::Ok) << int(PromptAnswer::Ok);
    QTest::newRow("ok/cancel: cancel")
        << int(PromptButtons::OkCancel) << int(QMessageBox::Cancel) << int(PromptAnswer::Cancel);
    QTest::newRow("yes/no: no") << int(PromptButtons::YesNo) << int(QMessageBox::No) << int(PromptAnswer::No);
    QTest::newRow("yes/no/abort: abort")
        << int(PromptButtons::YesNoAbort) << int(QMessageBox::Abort) << int(PromptAnswer::Abort);
    QTest::newRow("retry/abort/ignore: ignore")
        << int(PromptButtons::RetryAbortIgnore) << int(QMessageBox::Ignore) << int(PromptAnswer::Ignore);
}

void TestWindows::widgetPromptAnswers()
{
    QFETCH(int, buttons);
    QFETCH(int, click);
    QFETCH(int, answer);
    WidgetPrompt prompt;
    QString shownText;
    // The zero-delay timer runs once message() has entered the box's modal loop, so the box is
    // then the active modal widget.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        shownText = box->text();
        QVERIFY(box->button(QMessageBox::StandardButton(click)));
        box->button(QMessageBox::StandardButton(click))->click();
    });
    const PromptAnswer got = prompt.message(
        PromptKind::Confirmation, QStringLiteral("End KX300 Link Software?"), PromptButtons(buttons));
    QCOMPARE(int(got), answer);
    QCOMPARE(shownText, QStringLiteral("End KX300 Link Software?"));
}

// The file holds a flash name but no firmware version, so the scan rejects it with a message built
// from the file name.
void TestWindows::fileTextShownAsPlainText()
{
    // A definition file whose name is markup, in a folder the start-up scan examines.
    QTemporaryDir dir;
    const QString name = QStringLiteral("<h1 style=\"color:red\">HUGE <img src=\"x\"> NAME.KXF");
    QFile file(dir.filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[FLASH NAME]\r\nPUMP\r\n");
    file.close();
    ProgramMemory memory;
    WidgetPrompt prompt;
    QStringList shown;
    QList<Qt::TextFormat> formats;
    // answer reschedules itself every 10 ms until a message box is active, so it works whenever
    // the scan gets to its box.
    std::function<void()> answer = [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            QTimer::singleShot(10, answer);
            return;
        }
        shown << box->text();
        formats << box->textFormat();
        box->button(QMessageBox::Ok)->click();
    };
    QTimer::singleShot(0, answer);
    // The scan loads no file from this folder.
    QCOMPARE(ScanDefinitionFiles(memory, prompt, {dir.path()}), 0);
    QCOMPARE(shown, QStringList{name + QStringLiteral(" Firmware Version MISSING! flash file not loaded!")});
    // The name must appear as plain text, keeping its markup from being rendered.
    QCOMPARE(formats, QList<Qt::TextFormat>{Qt::PlainText});
}

void TestWindows::screenshots()
{
    ShellFixture f;
    f.storeBool("KX1TWMC", false);
    f.storeBool("L4", false);
    // L11 on keeps the event log panel visible in the shots.
    f.storeBool("L11", true);
    f.storeBool("L50", false);
    f.build();
    f.main->show();
    f.log.AddLogEntry(QStringLiteral("Open File: /home/service/projects/line4.KX3"));
    // KX_SCREENSHOT_DIR is a compile-time define; mkpath creates the folder when it is missing.
    QDir().mkpath(QStringLiteral(KX_SCREENSHOT_DIR));
    auto save = [](QWidget* w, const char* name) {
        QCoreApplication::processEvents();
        const QPixmap shot = w->grab();
        QVERIFY(!shot.isNull());
        QVERIFY(
            shot.save(QStringLiteral(KX_SCREENSHOT_DIR "/") + QLatin1String(name) + QStringLiteral(".png")));
    };
    // Every caption must fit: no button, box or label narrower than its text needs.
    auto captionsFit = [](QWidget* w) {
        // Only visible buttons with text are checked, each against the width its minimumSizeHint
        // asks for.
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
            if (b->isVisible() && !b->text().isEmpty())
                QVERIFY2(b->width() >= b->minimumSizeHint().width(), qPrintable(b->text()));
        }
    };
    save(f.main.get(), "main-window");
    captionsFit(f.main.get());
    for (const char* menu : {"FileMenu", "DriveMenu", "ParametersMenu", "HelpMenu"}) {
        auto* m = named<QMenu>(f.main.get(), menu);
        // adjustSize gives a menu that has never been shown a size before it is grabbed.
        m->adjustSize();
        save(m, menu);
    }

    f.setup->show();
    f.setup->adjustSize();
    save(f.setup, "program-setup");
    captionsFit(f.setup);
    f.setup->hide();

    // FirstRun set to true makes the welcome dialog show its first-start panel for the first shot.
    f.prefs.FirstRun = true;
    f.welcome->show();
    f.welcome->adjustSize();
    save(f.welcome, "welcome-first-run");
    captionsFit(f.welcome);
    // The click brings up the setup dialog, which is hidden again so the second shot shows the
    // welcome dialog alone.
    click(f.welcome, "SetupPreferencesButton");
    f.setup->hide();
    save(f.welcome, "welcome");
    captionsFit(f.welcome);
    f.welcome->hide();
}

// QTEST_MAIN creates the application and runs each slot. The moc include supplies the meta-object
// for a Q_OBJECT class defined in a .cpp file.
QTEST_MAIN(TestWindows)
#include "tst_windows.moc"
