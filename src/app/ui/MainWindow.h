#pragma once

#include "app/MainCommand.h"
#include "app/UpdateChecker.h"

#include <QMainWindow>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QTimer;
class QToolBar;
class QToolButton;

namespace kx {

struct AppContext;
class ClickableLabel;
class HelpRouter;
class InfoCenter;
class ProgramSetupWindow;
class ProjectInformationWindow;
class ReportInformationWindow;
class OperatorWarningWindow;
class WelcomeWindow;

// What other subsystems plug into the main window. A command whose subsystem has not wired
// it stays disabled; a hook left empty is skipped.
struct MainWindowHooks
{
    // Opens a project file by path (command line, history); true when it was loaded.
    std::function<bool(const QString& path)> openProjectFile;
    // Reopen item n (1..4); true when it was loaded.
    std::function<bool(int n)> reopenHistory;
    // "Save as..."; true when saved.
    std::function<bool()> saveAs;
    std::function<bool()> isOnline;
    std::function<bool()> isNetwork;
    std::function<bool()> networkScanned;
    std::function<void()> loadSerialSettings;
    std::function<void()> storeSerialSettings;
    std::function<void()> closeLink;
    // Start-up questions: scan the connected drive and take over its type; make a backup.
    std::function<bool()> scanDrive;
    std::function<bool()> makeBackup;
    // Drive initialization window ("Start using program" on the welcome window).
    std::function<void()> showDriveInitialization;
    // Ends the process once the window has closed.
    std::function<void()> endProcess;
};

// The main window: command bars and menus, status panels, the event log panel and the shell's
// timers (the link's timers and waits are the link clock's).
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(AppContext& context, QWidget* parent = nullptr);
    ~MainWindow() override;

    void setShellWindows(ProgramSetupWindow* setup, WelcomeWindow* welcome,
                         ProjectInformationWindow* userInformation,
                         ReportInformationWindow* reportInformation, OperatorWarningWindow* warning);

    MainWindowHooks hooks;
    // Gives a command its action and enables its items.
    void wire(MainCommand command, std::function<void()> action);
    bool isWired(MainCommand command) const;
    // Runs a command as its items do (busy guard included).
    void run(MainCommand command);
    // A bar or menu item by its name.
    QAction* item(const QString& name) const;

    // Status refresh: rewrites the text panels.
    void refreshStatus();
    void addToHistory(const QString& path);
    void rebuildHistory();
    void showHelp(const QString& topic);
    bool openPdf(const QString& fileName);
    void setEventLogVisible(bool visible);
    InfoCenter* infoCenter() const { return m_infoCenter; }
    HelpRouter& helpRouter() { return *m_help; }

    // The first showing of the window.
    void prepareToShow();
    void newProject();
    // Before program memory is replaced: with unsaved changes, "Save KX300 active parameter
    // settings?" (Yes saves, No discards, Abort keeps everything); true when it may go.
    bool offerToSaveMemory();
    void showProgramSetup();
    void showEventLog();
    void checkForUpdates();
    void startWelcomePath();
    void askStartupQuestions();
    void runStartupUpdateCheck();
    void blinkUpdateNotice();

    static QString driveQuestion();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildCommands();
    void buildStatusBar();
    void buildTimers();
    QTimer* addTimer(const char* name, int interval, bool enabled, void (MainWindow::*handler)());
    void updateNetworkBar();
    void startUpdatePath();
    void onUpdateFinished(UpdateChecker::Result result, const QString& latest, const QString& reason);
    void reopen(int index);
    void openGroupPage(MainCommand command);
    bool commandGuarded(MainCommand command) const;
    bool hook(const std::function<bool()>& f, bool otherwise = false) const { return f ? f() : otherwise; }

    AppContext& m_ctx;
    std::unique_ptr<HelpRouter> m_help;
    UpdateChecker* m_updates;
    bool m_silentCheck = false;
    bool m_shownOnce = false;
    bool m_startupQuestionsAsked = false;
    bool m_closing = false;

    ProgramSetupWindow* m_setup = nullptr;
    WelcomeWindow* m_welcome = nullptr;
    ProjectInformationWindow* m_userInformation = nullptr;
    ReportInformationWindow* m_reportInformation = nullptr;
    OperatorWarningWindow* m_warning = nullptr;

    std::map<MainCommand, std::function<void()>> m_actions;
    std::multimap<MainCommand, QAction*> m_items;
    std::map<QString, QAction*> m_byName;
    std::map<QString, QToolBar*> m_bars;
    QMenu* m_parameterSubMenu = nullptr;
    QComboBox* m_network = nullptr;

    InfoCenter* m_infoCenter = nullptr;
    QLabel* m_memoryPanel = nullptr;
    ClickableLabel* m_linkPanel = nullptr;
    QLabel* m_driveModelPanel = nullptr;
    QLabel* m_firmwarePanel = nullptr;
    ClickableLabel* m_statusPanelClass = nullptr;
    ClickableLabel* m_updatePanel = nullptr;
    QToolButton* m_showEventLog = nullptr;

    QTimer* m_startupQuestionsTimer = nullptr;
    QTimer* m_welcomeTimer = nullptr;
    QTimer* m_checkUpdateStartTimer = nullptr;
    QTimer* m_flashTimer = nullptr;
    QTimer* m_idleTimer = nullptr;
};

} // namespace kx
