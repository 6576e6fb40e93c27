/*
 * Builds the program's main window and routes every menu item, toolbar button and status-bar click
 * through one command dispatcher. Static tables list the items, bars and menus, and buildCommands
 * turns them into actions that stay disabled until wire stores a handler for their command. run
 * checks whether a command is wired and whether a transfer is busy, calls the handler, and then
 * redraws the status panels and the program-memory summary. Outside behaviour comes in through the
 * hooks callbacks and the shell windows passed to setShellWindows. On first show, prepareToShow
 * loads preferences, resets program memory and starts timers for the welcome path, the startup
 * questions or the update check.
 */
#include "app/ui/MainWindow.h"

#include "app/AppContext.h"
#include "app/Artwork.h"
#include "app/HelpRouter.h"
#include "app/Preferences.h"
#include "app/ShellState.h"
#include "app/ui/AboutWindow.h"
#include "app/ui/ClickableLabel.h"
#include "app/ui/InfoCenter.h"
#include "app/ui/ProgramSetupWindow.h"
#include "app/ui/ProjectInformationWindow.h"
#include "app/ui/UpdateChoiceWindow.h"
#include "app/ui/WelcomeWindow.h"
#include "files/FileHistory.h"
#include "model/DriveCatalogue.h"
#include "model/ProgramMemory.h"
#include "services/EventLog.h"
#include "services/PromptService.h"
#include "services/SettingsStore.h"
#include "widgets/CommandRows.h"
#include "widgets/Mnemonics.h"
#include "widgets/ToolBarLayout.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace kx {

namespace {

// Gives the settings key and window object name under which the toolbar layout is saved on close
// and restored on first show.
ToolBarLayoutPlace layoutPlace()
{
    return {SettingsStore::keyUnder(QStringLiteral("MENU2B")), QStringLiteral("TMainForm")};
}

// The update panel compares its text against these two strings to tell a check in progress from an
// available update, so they must match what is set elsewhere.
const QString kChecking = QStringLiteral("Checking for updates...");
const QString kUpdateAvailable = QStringLiteral("Update Available");

// Where an item lives: the first five values are menus and the rest are toolbars; buildCommands
// treats any place missing from the menu map as a toolbar.
enum class Place {
    FileMenu,
    DriveMenu,
    ParametersMenu,
    ToolsMenu,
    HelpMenu,
    Startup,
    Connection,
    Main,
    Parameters,
    Networking
};

// What an item needs beyond its button or menu entry.
enum class Extra {
    None,
    SeparatorBefore, // in its menu
    GroupMenu,       // drops down the four group commands
    NetworkList      // the network list `NETWORK` comes before it on its bar
};

// One table row per action; several rows can share a command, so a command may own more than one
// action.
struct ItemRow
{
    // Row names become action object names and the keys for item() lookups, such as "HIS1" and
    // "OLN".
    CommandRow item; // name and caption; no run: every item runs its command
    MainCommand command;
    Place place;
    // A null icon leaves the action without an icon; a null shortcut leaves it without a key.
    const char* icon; // artwork shape
    const char* shortcut;
    Extra extra = Extra::None;
};

// Every bar and menu item, in the order shown. Items sharing a command share its handler.
// clang-format off
const ItemRow kItems[] = {
    {{"New", "New"}, MainCommand::New, Place::FileMenu, "new", "Ctrl+N"},
    {{"dxBarButton1", "Open... "}, MainCommand::Open, Place::FileMenu, "open", "Ctrl+O"},
    {{"OpenBackupFile", "Open backup"}, MainCommand::OpenBackup, Place::FileMenu, "recover", nullptr},
    {{"dxBarButton29", "Save"}, MainCommand::Save, Place::FileMenu, "save", "Ctrl+S"},
    {{"Save", "Save as..."}, MainCommand::SaveAs, Place::FileMenu, "save", nullptr},
    {{"HIS1", "Reopen file 1"}, MainCommand::Reopen1, Place::FileMenu, nullptr, nullptr,
     Extra::SeparatorBefore},
    {{"HIS2", "Reopen file 2"}, MainCommand::Reopen2, Place::FileMenu, nullptr, nullptr},
    {{"HIS3", "Reopen file 3"}, MainCommand::Reopen3, Place::FileMenu, nullptr, nullptr},
    {{"HIS4", "Reopen file 4"}, MainCommand::Reopen4, Place::FileMenu, nullptr, nullptr},
    {{"dxBarButton23", "&Project information"}, MainCommand::ProjectInformation, Place::FileMenu, "info",
     nullptr, Extra::SeparatorBefore},
    {{"CompareProjectFiles", "Compare two project files"}, MainCommand::CompareProjectFiles, Place::FileMenu,
     "compare", nullptr},
    {{"dxBarButton3", "Exit"}, MainCommand::Exit, Place::FileMenu, "exit", nullptr, Extra::SeparatorBefore},

    {{"dxBarButton4", "Drive selection (voltage and size)"}, MainCommand::DriveSelection, Place::DriveMenu,
     "drive", nullptr},
    {{"dxBarButton5", "Serial setup"}, MainCommand::SerialSetup, Place::DriveMenu, "serial", nullptr},
    {{"GO_ONLINE", "Go Online/Offline"}, MainCommand::GoOnline, Place::DriveMenu, "online", nullptr},
    {{"dxBarButton17", "Read all parameters from drive"}, MainCommand::ReadAll, Place::DriveMenu, "read",
     nullptr, Extra::SeparatorBefore},
    {{"dxBarButton30", "Write all parameters to drive"}, MainCommand::WriteAll, Place::DriveMenu, "write",
     nullptr},
    {{"dxBarButton20", "Compare drive settings to memory"}, MainCommand::CompareMemory, Place::DriveMenu,
     "compare", nullptr},
    {{"dxBarButton21", "Compare drive settings to file"}, MainCommand::CompareFile, Place::DriveMenu,
     "compare", nullptr},
    {{"dxBarButton34", "Overview parameters in the drive"}, MainCommand::NoAction, Place::DriveMenu, nullptr,
     nullptr},
    {{"dxBarButton2", "Transfer"}, MainCommand::NoAction, Place::DriveMenu, nullptr, nullptr},
    {{"RestoreDefault", "Restore program parameters to factory default"}, MainCommand::RestoreDefault,
     Place::DriveMenu, "defaults", nullptr, Extra::SeparatorBefore},

    {{"dxBarButton35", "Overview parameter settings program memory"}, MainCommand::Overview,
     Place::ParametersMenu, "overview", nullptr},
    {{"ModifiedParameters", "Modified parameter list"}, MainCommand::ModifiedParameters,
     Place::ParametersMenu, "overview", nullptr},
    {{"Group_basic", "An Parameters (Preset Frequencies)"}, MainCommand::GroupAn, Place::ParametersMenu,
     nullptr, nullptr, Extra::SeparatorBefore},
    {{"AdvancedParameters", "Bn Parameters (Basic)"}, MainCommand::GroupBn, Place::ParametersMenu, nullptr,
     nullptr},
    {{"dxBarButton6", "Cn Parameters (Control)"}, MainCommand::GroupCn, Place::ParametersMenu, nullptr,
     nullptr},
    {{"dxBarButton7", "Sn Parameters (System)"}, MainCommand::GroupSn, Place::ParametersMenu, nullptr,
     nullptr},
    {{"search", "Search for parameters"}, MainCommand::Search, Place::ParametersMenu, "search", "Ctrl+F",
     Extra::SeparatorBefore},
    {{"dxBarButton18", "Quick setup"}, MainCommand::QuickSetup, Place::ParametersMenu, "quick", nullptr},
    {{"dxBarButton10", "Visual setup"}, MainCommand::VisualSetup, Place::ParametersMenu, "visual", nullptr},

    // The live windows' large buttons have menu entries too, so the keyboard reaches them.
    {{"KeypadItem", "&Keypad"}, MainCommand::Keypad, Place::ToolsMenu, "keypad", nullptr},
    {{"MonitorItem", "&Monitor"}, MainCommand::Monitor, Place::ToolsMenu, "monitor", nullptr},
    {{"DiagnosticsItem", "&Diagnostics"}, MainCommand::Diagnostics, Place::ToolsMenu, "diagnostics", nullptr},
    {{"TrendingItem", "&Trending"}, MainCommand::Trending, Place::ToolsMenu, "trend", nullptr},
    {{"dxBarButton32", "Program setup"}, MainCommand::ProgramSetup, Place::ToolsMenu, "setup", nullptr,
     Extra::SeparatorBefore},
    {{"LineStatistics", "Line statistics"}, MainCommand::LineStatistics, Place::ToolsMenu, nullptr, nullptr},

    {{"Help", "Help Contents"}, MainCommand::HelpContents, Place::HelpMenu, "help", "F1"},
    {{"dxBarButton25", "User manual (PDF)"}, MainCommand::UserManual, Place::HelpMenu, "pdf", nullptr},
    {{"dxBarButton8", "Serial Converters (PDF)"}, MainCommand::SerialConverters, Place::HelpMenu, "pdf",
     nullptr},
    {{"CheckforUpdates", "Check for updates"}, MainCommand::CheckForUpdates, Place::HelpMenu, "update",
     nullptr, Extra::SeparatorBefore},
    {{"btnHomePage", "Visit us on the web"}, MainCommand::HomePage, Place::HelpMenu, "web", nullptr},
    {{"btnAboutUs", "About"}, MainCommand::About, Place::HelpMenu, "about", nullptr, Extra::SeparatorBefore},

    {{"dxBarLargeButton14", "Open"}, MainCommand::NoAction, Place::Startup, "open", nullptr},
    {{"dxBarLargeButton4", "Read Parameters"}, MainCommand::ReadAll, Place::Startup, "read", nullptr},
    {{"Upload", "Write Parameters"}, MainCommand::WriteAll, Place::Startup, "write", nullptr},
    {{"dxBarLargeButton3", "Overview"}, MainCommand::Overview, Place::Startup, "overview", nullptr},
    {{"dxBarLargeButton5", "Parameters"}, MainCommand::NoAction, Place::Startup, "parameters", nullptr,
     Extra::GroupMenu},

    {{"OLN", "OFFLINE"}, MainCommand::GoOnline, Place::Connection, "plug", nullptr},

    {{"dxBarLargeButton6", "Read"}, MainCommand::ReadAll, Place::Main, "read", nullptr},
    {{"dxBarLargeButton7", "Write"}, MainCommand::WriteAll, Place::Main, "write", nullptr},
    {{"dxBarLargeButton10", "Keypad"}, MainCommand::Keypad, Place::Main, "keypad", nullptr},
    {{"dxBarLargeButton11", "Monitor"}, MainCommand::Monitor, Place::Main, "monitor", nullptr},
    {{"dxBarLargeButton12", "Diagnostics"}, MainCommand::Diagnostics, Place::Main, "diagnostics", nullptr},
    {{"dxBarLargeButton13", "Trending"}, MainCommand::Trending, Place::Main, "trend", nullptr},

    {{"dxBarLargeButton8", "Overview"}, MainCommand::Overview, Place::Parameters, "overview", nullptr},
    {{"dxBarLargeButton9", "Parameters"}, MainCommand::NoAction, Place::Parameters, "parameters", nullptr,
     Extra::GroupMenu},
    {{"SpeedButton6", "Search for parameter(s)"}, MainCommand::Search, Place::Parameters, "search", nullptr},

    {{"ScanNetwork", "Scan Network"}, MainCommand::ScanNetwork, Place::Networking, "network", nullptr},
    {{"GoNetwork", "Go!"}, MainCommand::GoNetwork, Place::Networking, "go", nullptr, Extra::NetworkList},
};
// clang-format on

struct BarRow
{
    Place place;
    const char* title;
    const char* name;
};

// The bar title is also the key in m_bars, which is how "Networking Menu" is found again later.
const BarRow kBars[] = {
    {Place::Startup, "Startup", "Startup"},
    {Place::Connection, "Connection", "Connection"},
    {Place::Main, "Main", "Main"},
    {Place::Parameters, "Parameters", "ParametersBar"},
    {Place::Networking, "Networking Menu", "NetworkingMenu"},
};

struct MenuRow
{
    Place place;
    const char* title;
    const char* name;
};

// Menus are added to the menu bar in this order, and each menu gets its mnemonics after all of its
// items are added.
const MenuRow kMenus[] = {
    {Place::FileMenu, "&File", "FileMenu"},
    {Place::DriveMenu, "&Drive", "DriveMenu"},
    {Place::ParametersMenu, "&Parameters", "ParametersMenu"},
    {Place::ToolsMenu, "&Tools", "ToolsMenu"},
    {Place::HelpMenu, "&Help", "HelpMenu"},
};

// The command behind a choice code of the welcome window.
MainCommand welcomeCommand(int code)
{
    // Indexed directly by the welcome code; slot 0 is never reached because of the bounds check
    // below.
    static const MainCommand kCommands[] = {
        MainCommand::NoAction,   MainCommand::GoOnline,    MainCommand::New,       MainCommand::Open,
        MainCommand::QuickSetup, MainCommand::VisualSetup, MainCommand::OpenBackup};
    // Codes 1 to 6 pick a command and anything else gives NoAction; for example, code 3 gives Open
    // and code 7 or -1 gives NoAction.
    return code > 0 && code <= 6 ? kCommands[code] : MainCommand::NoAction;
}

} // namespace

// Builds the workspace, creates all actions, status panels and timers, and wires the commands that
// need only this window; commands not wired here stay disabled until wire is called for them.
MainWindow::MainWindow(AppContext& context, QWidget* parent)
    : QMainWindow(parent), m_ctx(context),
      m_help(std::make_unique<HelpRouter>(context.prompt, context.log, context.programFolder)),
      m_updates(new UpdateChecker(kProgramVersion, this))
{
    setObjectName(QStringLiteral("TMainForm"));
    setWindowTitle(QStringLiteral("Norvik KX300 Link Software"));
    // The default way to end the process; closeEvent calls it last, and it can be replaced through
    // hooks.
    hooks.endProcess = [] { QCoreApplication::quit(); };
    // Every reset of program memory, whoever starts it, follows the program setup's 50 Hz choice.
    Preferences& prefs = m_ctx.prefs;
    // The lambda holds a reference to the preferences, so each reset reads the current value of
    // Motor50Hz, not the value at construction.
    m_ctx.memory.fiftyHzSetting = [&prefs] { return prefs.Motor50Hz; };

    // The summary panel sits above the info centre, and the 3:2 stretch factors give the panel
    // most of any extra height.
    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->setObjectName(QStringLiteral("Workspace"));
    m_memoryPanel = new QLabel(splitter);
    m_memoryPanel->setObjectName(QStringLiteral("ProgramMemoryPanel"));
    m_memoryPanel->setAlignment(Qt::AlignCenter);
    m_memoryPanel->setTextFormat(Qt::RichText);
    m_memoryPanel->setAutoFillBackground(true);
    QPalette pal = m_memoryPanel->palette();
    pal.setColor(QPalette::Window, QColor(236, 241, 247));
    m_memoryPanel->setPalette(pal);
    m_infoCenter = new InfoCenter(m_ctx, splitter);
    splitter->addWidget(m_memoryPanel);
    splitter->addWidget(m_infoCenter);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    setCentralWidget(splitter);

    // The status bar must exist before wire or refreshStatus run, because both touch its panels
    // and the network list.
    buildCommands();
    buildStatusBar();
    buildTimers();

    wire(MainCommand::New, [this] { newProject(); });
    wire(MainCommand::Exit, [this] { close(); });
    wire(MainCommand::ProgramSetup, [this] { showProgramSetup(); });
    wire(MainCommand::HelpContents, [this] { showHelp(QStringLiteral("contents")); });
    wire(MainCommand::UserManual, [this] { openPdf(m_ctx.prefs.manualPdf); });
    wire(MainCommand::SerialConverters, [this] { openPdf(m_ctx.prefs.convertersPdf); });
    wire(MainCommand::CheckForUpdates, [this] { checkForUpdates(); });
    wire(MainCommand::HomePage, [this] { m_help->openWebPage(m_ctx.prefs.downloadPage); });
    // The About window lives only for the modal run and is built again on every use.
    wire(MainCommand::About, [this] {
        AboutWindow about(m_ctx.prefs.downloadPage, this);
        m_ctx.runModal(about);
    });
    connect(m_updates, &UpdateChecker::finished, this, &MainWindow::onUpdateFinished);
    // Replaces the placeholder texts the status panels were built with.
    refreshStatus();
    resize(1024, 720);
}

MainWindow::~MainWindow() = default;

// Stores the shell windows, which may be null, and connects their callbacks; commands that depend
// on a window are wired only when that window is given.
void MainWindow::setShellWindows(ProgramSetupWindow* setup, WelcomeWindow* welcome,
                                 ProjectInformationWindow* userInformation,
                                 ReportInformationWindow* reportInformation, OperatorWarningWindow* warning)
{
    m_setup = setup;
    m_welcome = welcome;
    m_userInformation = userInformation;
    m_reportInformation = reportInformation;
    m_warning = warning;
    if (m_userInformation) {
        // Sets the window to its normal, not after-load, mode on every open, because newProject
        // uses the same window.
        wire(MainCommand::ProjectInformation, [this] {
            m_userInformation->setAfterLoad(false);
            m_ctx.runModal(*m_userInformation);
        });
    }
    if (m_welcome) {
        m_welcome->showProgramSetup = [this] { showProgramSetup(); };
        // Lets the welcome window offer only choices whose commands have a handler, using the same
        // code mapping that startWelcomePath runs.
        m_welcome->choiceAvailable = [this](int code) { return isWired(welcomeCommand(code)); };
        m_welcome->showDriveInitialization = [this] {
            if (hooks.showDriveInitialization)
                hooks.showDriveInitialization();
        };
    }
    if (m_setup) {
        // Calls the handler directly, so this path skips run's busy-transfer guard and the status
        // refresh that follows.
        m_setup->startDriveSelection = [this] {
            if (isWired(MainCommand::DriveSelection))
                m_actions[MainCommand::DriveSelection]();
        };
    }
}

// Creates the menus, toolbars and the group submenu, then one action per table row; each action
// starts disabled and calls run with its command when triggered.
void MainWindow::buildCommands()
{
    std::map<Place, QMenu*> menus;
    for (const MenuRow& m : kMenus) {
        QMenu* menu = menuBar()->addMenu(QString::fromLatin1(m.title));
        menu->setObjectName(QLatin1String(m.name));
        menus[m.place] = menu;
    }
    menuBar()->setObjectName(QStringLiteral("MenuBar"));
    std::map<Place, QToolBar*> bars;
    // Main and Networking each start a new toolbar row, so the Networking bar, when shown, sits on
    // a row of its own.
    for (const BarRow& b : kBars) {
        // Two rows: connection and start-up commands, then the working tools.
        if (b.place == Place::Main || b.place == Place::Networking)
            addToolBarBreak();
        QToolBar* bar = addToolBar(QString::fromLatin1(b.title));
        bar->setObjectName(QLatin1String(b.name));
        bar->setToolButtonStyle(b.place == Place::Networking ? Qt::ToolButtonTextBesideIcon
                                                             : Qt::ToolButtonTextUnderIcon);
        bar->setIconSize(QSize(24, 24));
        bars[b.place] = bar;
        // Kept by title so other methods can reach a bar after the local map is gone.
        m_bars[QString::fromLatin1(b.title)] = bar;
    }

    m_parameterSubMenu = new QMenu(QStringLiteral("Parameters"), this);
    m_parameterSubMenu->setObjectName(QStringLiteral("ParameterSubMenu"));

    for (const ItemRow& row : kItems) {
        const QString name = QLatin1String(row.item.name);
        auto* action = new QAction(row.item.caption, this);
        action->setObjectName(name);
        // Uses the caption without '&' and outer blanks as the tooltip: "&Keypad" gives "Keypad"
        // and "Open... " gives "Open...".
        action->setToolTip(QString(action->text()).remove(QLatin1Char('&')).trimmed());
        if (row.icon)
            action->setIcon(Artwork::icon(QLatin1String(row.icon)));
        if (row.shortcut)
            action->setShortcut(QKeySequence(QString::fromLatin1(row.shortcut)));
        const MainCommand command = row.command;
        connect(action, &QAction::triggered, this, [this, command] { run(command); });
        // Disabled until wire gives its command a handler; wire enables every action of that
        // command at once.
        action->setEnabled(false);
        // m_items holds several actions per command, for example Overview appears in a menu and on
        // two bars.
        m_items.emplace(command, action);
        m_byName[name] = action;

        // A group-menu button has no command of its own (NoAction), so it is enabled here to let
        // its drop-down open.
        if (row.extra == Extra::GroupMenu) {
            action->setMenu(m_parameterSubMenu);
            action->setEnabled(true);
        }
        auto menu = menus.find(row.place);
        if (menu != menus.end()) {
            if (row.extra == Extra::SeparatorBefore)
                menu->second->addSeparator();
            menu->second->addAction(action);
        } else {
            QToolBar* bar = bars[row.place];
            // The label and the network list go in ahead of the Go button; the list stays disabled
            // until GoNetwork is wired.
            if (row.extra == Extra::NetworkList) {
                m_network = new QComboBox(bar);
                m_network->setObjectName(QStringLiteral("NETWORK"));
                m_network->setToolTip(QStringLiteral("Network"));
                m_network->setMinimumWidth(220);
                m_network->setEnabled(false);
                bar->addWidget(new QLabel(QStringLiteral(" Network "), bar));
                bar->addWidget(m_network);
            }
            bar->addAction(action);
            // Instant popup opens the group menu on any click instead of needing the arrow part of
            // the button.
            if (action->menu()) {
                if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action)))
                    button->setPopupMode(QToolButton::InstantPopup);
            }
        }
        // Relies on GroupAn to GroupSn being consecutive; the same four actions appear both in the
        // Parameters menu and in the drop-down submenu.
        if (command >= MainCommand::GroupAn && command <= MainCommand::GroupSn)
            m_parameterSubMenu->addAction(action);
    }
    for (const auto& [place, menu] : menus)
        assignMnemonics(menu);
    // The history items show only for existing files.
    for (int i = 1; i <= 4; ++i)
        item(QStringLiteral("HIS%1").arg(i))->setVisible(false);
    // Hidden until updateNetworkBar finds a network through the isNetwork hook.
    m_bars[QStringLiteral("Networking Menu")]->setVisible(false);
}

void MainWindow::buildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
    // Generic lambda, so it returns the same pointer type it gets, whether a plain label or a
    // clickable one.
    auto panel = [this, bar](auto* label, const char* name, int minWidth) {
        label->setObjectName(QLatin1String(name));
        label->setFrameShape(QFrame::StyledPanel);
        label->setFrameShadow(QFrame::Sunken);
        label->setMinimumWidth(minWidth);
        bar->addWidget(label);
        return label;
    };
    m_linkPanel = panel(new ClickableLabel(QStringLiteral("OFFLINE"), bar), "StatusPanel1", 140);
    m_driveModelPanel = panel(new QLabel(QStringLiteral("UNKNOWN"), bar), "StatusPanel2", 180);
    m_firmwarePanel = panel(new QLabel(QStringLiteral("FIRMWARE: 88.88"), bar), "StatusPanel3", 200);
    m_statusPanelClass =
        panel(new ClickableLabel(QStringLiteral("230V/460V/60Hz"), bar), "StatusPanelClass", 130);
    // Hidden until startUpdatePath turns it on when update checks are enabled.
    m_updatePanel = panel(new ClickableLabel(kChecking, bar), "STATUSPANEL4", 150);
    m_updatePanel->setVisible(false);
    m_statusPanelClass->setToolTip(QStringLiteral("Program setup"));
    m_linkPanel->setToolTip(QStringLiteral("Go Online/Offline"));
    // Panel clicks go through run, so they get the same wiring and busy checks as menu items.
    connect(m_linkPanel, &ClickableLabel::clicked, this, [this] { run(MainCommand::GoOnline); });
    connect(m_statusPanelClass, &ClickableLabel::clicked, this, [this] { run(MainCommand::ProgramSetup); });
    connect(m_updatePanel, &ClickableLabel::clicked, this, [this] { run(MainCommand::CheckForUpdates); });

    m_showEventLog = new QToolButton(bar);
    m_showEventLog->setObjectName(QStringLiteral("ShowEventLog"));
    m_showEventLog->setText(QStringLiteral("Event Log"));
    m_showEventLog->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_showEventLog->setIcon(Artwork::icon(QStringLiteral("overview")));
    // Being checkable makes the button toggle itself on click, but setEventLogVisible then sets
    // its state from the stored preference, so the two stay matched.
    m_showEventLog->setCheckable(true);
    m_showEventLog->setAutoRaise(true);
    connect(m_showEventLog, &QToolButton::clicked, this, &MainWindow::showEventLog);
    bar->addPermanentWidget(m_showEventLog);
    setEventLogVisible(m_ctx.prefs.ShowEventLog);
}

// Every timer repeats; handlers that should fire only once stop their own timer first, while the
// flash timer keeps running to blink.
QTimer* MainWindow::addTimer(const char* name, int interval, bool enabled, void (MainWindow::*handler)())
{
    auto* timer = new QTimer(this);
    timer->setObjectName(QLatin1String(name));
    timer->setInterval(interval);
    timer->setTimerType(Qt::PreciseTimer);
    connect(timer, &QTimer::timeout, this, handler);
    if (enabled)
        timer->start();
    return timer;
}

void MainWindow::buildTimers()
{
    // Only the idle timer starts here; the others are started by prepareToShow, startUpdatePath or
    // an update result.
    m_startupQuestionsTimer = addTimer("Timer1", 500, false, &MainWindow::askStartupQuestions);
    m_welcomeTimer = addTimer("WelcomeTimer", 500, false, &MainWindow::startWelcomePath);
    m_checkUpdateStartTimer =
        addTimer("CheckUpdateStartTimer", 3000, false, &MainWindow::runStartupUpdateCheck);
    m_flashTimer = addTimer("FlashTimer", 500, false, &MainWindow::blinkUpdateNotice);
    // Kept from the original design; it has no job.
    m_idleTimer = new QTimer(this);
    m_idleTimer->setObjectName(QStringLiteral("Timer2"));
    m_idleTimer->setInterval(1000);
    m_idleTimer->start();
}

// Replaces any earlier handler for the command and enables all its actions; wiring an empty
// function still enables them, while isWired then reports false.
void MainWindow::wire(MainCommand command, std::function<void()> action)
{
    m_actions[command] = std::move(action);
    auto range = m_items.equal_range(command);
    for (auto it = range.first; it != range.second; ++it)
        it->second->setEnabled(true);
    if (command == MainCommand::GoNetwork && m_network)
        m_network->setEnabled(true);
}

// True only when a handler is stored and is not empty.
bool MainWindow::isWired(MainCommand command) const
{
    auto it = m_actions.find(command);
    return it != m_actions.end() && it->second;
}

// Returns null for an unknown name, so callers that might pass an unknown name must test the
// result.
QAction* MainWindow::item(const QString& name) const
{
    auto it = m_byName.find(name);
    return it == m_byName.end() ? nullptr : it->second;
}

// The listed commands still run while a transfer is busy; every other command is skipped then.
bool MainWindow::commandGuarded(MainCommand command) const
{
    switch (command) {
    case MainCommand::New: // tests the busy flag itself, after the reset
    case MainCommand::Exit:
    case MainCommand::HelpContents:
    case MainCommand::UserManual:
    case MainCommand::SerialConverters:
    case MainCommand::HomePage:
        return false;
    default:
        return true;
    }
}

// Dispatches one command: history and group commands take their own paths, and the rest need a
// handler, pass the busy guard, run, and then refresh the status.
void MainWindow::run(MainCommand command)
{
    // Reopen commands skip the wiring test, because reopen falls back to its own hooks; Reopen3
    // gives index 2, for example.
    if (command >= MainCommand::Reopen1 && command <= MainCommand::Reopen4) {
        if (!m_ctx.state.TransferBusy)
            reopen(int(command) - int(MainCommand::Reopen1));
        return;
    }
    if (command >= MainCommand::GroupAn && command <= MainCommand::GroupSn) {
        openGroupPage(command);
        return;
    }
    if (!isWired(command))
        return;
    // Both setup screens are logged before the busy test, so a request is logged even when a
    // transfer then blocks it.
    if (command == MainCommand::VisualSetup)
        m_ctx.log.AddLogEntry(QStringLiteral("Visual setup activated"));
    if (command == MainCommand::QuickSetup)
        m_ctx.log.AddLogEntry(QStringLiteral("Quick setup activated"));
    if (commandGuarded(command) && m_ctx.state.TransferBusy)
        return;
    m_actions[command]();
    // The serial setup can change network mode, so the networking bar is shown or hidden again.
    if (command == MainCommand::SerialSetup)
        updateNetworkBar();
    // No refresh after Exit, since the window may be closing.
    if (command != MainCommand::Exit)
        refreshStatus();
}

// GroupCn gives offset 2 and logs "Parameter group Cn activated"; like the setup screens, it logs
// before the busy test.
void MainWindow::openGroupPage(MainCommand command)
{
    static const char* const kGroups[] = {"An", "Bn", "Cn", "Sn"};
    if (!isWired(command))
        return;
    m_ctx.log.AddLogEntry(QStringLiteral("Parameter group %1 activated")
                              .arg(QLatin1String(kGroups[int(command) - int(MainCommand::GroupAn)])));
    if (m_ctx.state.TransferBusy)
        return;
    m_actions[command]();
    refreshStatus();
}

// Rebuilds every status panel and the central summary from program memory, preferences and shell
// state; it is cheap enough that most commands call it afterwards.
void MainWindow::refreshStatus()
{
    const DriveSelection& sel = m_ctx.memory.selection;
    const bool online = hook(hooks.isOnline);
    const bool network = hook(hooks.isNetwork);
    m_linkPanel->setText(QStringLiteral(" ") +
                         (online ? QStringLiteral("ONLINE, ") : QStringLiteral("OFFLINE, ")) +
                         (network ? QStringLiteral("NETWORK") : QStringLiteral("SINGLE")));
    m_driveModelPanel->setText(QStringLiteral(" ") + DriveCatalogue::modelText(sel.DriveTypeCode));
    QString firmware = QStringLiteral("---");
    // Flash number 0 means no firmware is chosen; a flash number that is not in the firmware list
    // also shows "---".
    if (sel.FlashNumber != 0) {
        const int position = m_ctx.memory.firmwareList.positionOfFlash(sel.FlashNumber);
        firmware = position >= 0 ? m_ctx.memory.firmwareList.text(position) : QStringLiteral("---");
    }
    m_firmwarePanel->setText(QStringLiteral(" FIRMWARE: ") + firmware);
    m_statusPanelClass->setText(m_ctx.prefs.Motor50Hz ? QStringLiteral(" 220V/440V/50Hz")
                                                      : QStringLiteral(" 230V/460V/60Hz"));
    // Keeps the connection toolbar button's caption in step with the link panel.
    if (QAction* oln = item(QStringLiteral("OLN")))
        oln->setText(online ? QStringLiteral("ONLINE") : QStringLiteral("OFFLINE"));

    const ShellState& st = m_ctx.state;
    // Values go into rich text, so the path and project name are HTML-escaped; an unsaved project
    // shows "(not saved)".
    const QString project = st.CurrentProjectFile.isEmpty()
                                ? QStringLiteral("(not saved)")
                                : QDir::toNativeSeparators(st.CurrentProjectFile).toHtmlEscaped();
    m_memoryPanel->setText(
        QStringLiteral(
            "<div style='color:#1f3c66'><p align='center' style='font-size:20pt; font-weight:bold'>"
            "KX300 Link Software</p><table align='center' cellspacing='6' style='font-size:11pt'>"
            "<tr><td align='right'><b>Project file:</b></td><td>%1</td></tr>"
            "<tr><td align='right'><b>Project name:</b></td><td>%2</td></tr>"
            "<tr><td align='right'><b>Drive:</b></td><td>%3</td></tr>"
            "<tr><td align='right'><b>Firmware:</b></td><td>%4</td></tr>"
            "<tr><td align='right'><b>Program memory:</b></td><td>%5</td></tr></table></div>")
            .arg(project,
                 st.Information.ProjectName.isEmpty() ? QStringLiteral("-")
                                                      : st.Information.ProjectName.toHtmlEscaped(),
                 DriveCatalogue::modelText(sel.DriveTypeCode).toHtmlEscaped(), firmware.toHtmlEscaped(),
                 st.MemoryModified ? QStringLiteral("modified") : QStringLiteral("unchanged")));
}

void MainWindow::updateNetworkBar()
{
    // The network list and Go button are shown only while the isNetwork hook reports a network.
    m_bars[QStringLiteral("Networking Menu")]->setVisible(hook(hooks.isNetwork));
}

void MainWindow::setEventLogVisible(bool visible)
{
    m_infoCenter->setVisible(visible);
    m_showEventLog->setChecked(visible);
    m_showEventLog->setToolTip(visible ? QStringLiteral("Hide event log") : QStringLiteral("Show event log"));
}

void MainWindow::showEventLog()
{
    // Flips the saved preference first, then shows or hides the panel from it, so the panel and
    // the saved value cannot drift apart.
    m_ctx.prefs.store(m_ctx.settings, &Preferences::ShowEventLog, !m_ctx.prefs.ShowEventLog);
    setEventLogVisible(m_ctx.prefs.ShowEventLog);
}

void MainWindow::addToHistory(const QString& path)
{
    m_ctx.history.add(path);
    rebuildHistory();
}

// Indexes captions 0 to 3, so rebuild must return at least four entries; an empty caption hides
// its slot.
void MainWindow::rebuildHistory()
{
    const QStringList captions = m_ctx.history.rebuild();
    for (int i = 0; i < 4; ++i) {
        QAction* his = item(QStringLiteral("HIS%1").arg(i + 1));
        his->setVisible(!captions[i].isEmpty());
        // Doubles each '&' so a path such as "A&B" shows as typed instead of turning "B" into a
        // mnemonic.
        his->setText(QDir::toNativeSeparators(captions[i]).replace(QLatin1Char('&'), QStringLiteral("&&")));
        // A history item is usable when either hook can act on it; with neither hook set the items
        // show but stay disabled.
        his->setEnabled(bool(hooks.openProjectFile) || bool(hooks.reopenHistory));
    }
}

// Takes a 0-based slot, while the history and the reopen hook use 1-based numbers; a set
// reopenHistory hook takes over the whole step, skipping the file-exists test.
void MainWindow::reopen(int index)
{
    if (hooks.reopenHistory) {
        hooks.reopenHistory(index + 1);
        refreshStatus();
        return;
    }
    const QString path = m_ctx.history.entry(index + 1);
    if (!QFileInfo(path).isFile()) {
        m_ctx.prompt.error(QStringLiteral("File does not exist!"));
        return;
    }
    if (hooks.openProjectFile)
        hooks.openProjectFile(path);
    refreshStatus();
}

void MainWindow::showHelp(const QString& topic)
{
    m_help->showHelp(topic);
}

bool MainWindow::openPdf(const QString& fileName)
{
    return m_help->openPdf(fileName);
}

QString MainWindow::driveQuestion()
{
    return QStringLiteral(
        "Is your drive connected to this computer?\n\nMake sure the following has been done:\n\n"
        "* RS485 Cable connected to the drive\n* Main power supply connected and turned ON "
        "(L1,L2,N or L1,L2,L3)\n* Serial parameters in the Sn-group (37,38) setup correctly");
}

// Runs the startup sequence only on the first show, so hiding and showing the window again does
// not repeat it.
void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!m_shownOnce) {
        m_shownOnce = true;
        prepareToShow();
    }
}

// Runs the first-show startup: loads settings, resets program memory, then picks the welcome path,
// the startup questions or the startup file, and finally fills the history items.
void MainWindow::prepareToShow()
{
    refreshStatus();
    setWindowTitle(QStringLiteral("Norvik KX300 Link Software"));
    m_ctx.log.Clear();
    if (hooks.loadSerialSettings)
        hooks.loadSerialSettings();
    // Called again after the layout restore, so the networking bar's visibility follows the
    // network hook instead of whatever the layout step leaves.
    updateNetworkBar();

    Preferences& prefs = m_ctx.prefs;
    SettingsStore& store = m_ctx.settings;
    // Preferences must load before the memory reset below, because the reset reads Motor50Hz
    // through fiftyHzSetting.
    prefs.loadAtStartup(store);
    const QString key = SettingsStore::setupKey();
    store.writeString(key, QStringLiteral("PROGRAM"), QStringLiteral("INSTALLPATH"),
                      QDir::toNativeSeparators(m_ctx.programFolder));
    store.writeString(key, QStringLiteral("PROGRAM"), QStringLiteral("VERSION"), kProgramVersion);
    restoreToolBarLayout(*this, store, layoutPlace());
    updateNetworkBar();

    setEventLogVisible(prefs.ShowEventLog);

    DriveSelection& sel = m_ctx.memory.selection;
    // Both flags must be set to select firmware and flash 1; otherwise both are 0 and the firmware
    // panel shows "---".
    const bool transparent = prefs.StandardSoftware && prefs.TransparentSoftware;
    sel.FirmwareIndex = transparent ? 1 : 0;
    sel.FlashNumber = transparent ? 1 : 0;

    m_ctx.state.MemoryModified = false;
    m_ctx.memory.ResetProgramMemory(true);
    refreshStatus();

    if (QScreen* screen = QGuiApplication::primaryScreen())
        m_ctx.state.colourDepth = screen->depth();

    const QString& startup = m_ctx.state.startupFile;
    // A startup file counts only if it names an existing file; a first run ignores even a valid
    // file and takes the welcome path.
    const bool haveFile = !startup.isEmpty() && QFileInfo(startup).isFile();
    if (!haveFile || prefs.FirstRun) {
        if (prefs.WelcomeAtStartup || prefs.FirstRun) {
            m_welcomeTimer->start();
        } else {
            // The flag stops the questions being queued a second time during the life of the
            // window.
            if (!m_startupQuestionsAsked) {
                m_startupQuestionsAsked = true;
                m_startupQuestionsTimer->start();
            }
            // On the question path the update check starts right away; on the welcome path it
            // starts only after the welcome window closes.
            startUpdatePath();
        }
    } else {
        if (hooks.openProjectFile)
            hooks.openProjectFile(startup);
        refreshStatus();
        startUpdatePath();
    }
    rebuildHistory();
    store.sync();
}

// Starts the 3-second delayed silent check and shows "Checking" with the default style, which also
// clears the red style left by an earlier "Update Available".
void MainWindow::startUpdatePath()
{
    if (m_ctx.prefs.CheckForUpdates) {
        m_checkUpdateStartTimer->start();
        m_updatePanel->setText(kChecking);
        m_updatePanel->setToolTip(QStringLiteral("Check for updates"));
        m_updatePanel->setStyleSheet(QString());
        m_updatePanel->setVisible(true);
    } else {
        m_updatePanel->setVisible(false);
    }
}

void MainWindow::startWelcomePath()
{
    // The timer repeats, so it is stopped first; otherwise the welcome window would open again
    // every 500 ms.
    m_welcomeTimer->stop();
    Preferences& prefs = m_ctx.prefs;
    if (prefs.FirstRun) {
        // FirstRun is saved as false before the question is shown, so the question comes only once
        // even if the program ends during it.
        Preferences::writeStored(m_ctx.settings, &Preferences::FirstRun, false);
        UpdateChoiceWindow question(this);
        m_ctx.runModal(question);
        prefs.store(m_ctx.settings, &Preferences::CheckForUpdates, question.enableUpdates());
        m_ctx.settings.sync();
    }
    if (m_welcome) {
        m_ctx.runModal(*m_welcome);
        m_ctx.state.welcomeChoice = m_welcome->choice();
        // The choice goes through run, so wiring and busy checks apply; code 0 or an unknown code
        // gives NoAction and does nothing.
        run(welcomeCommand(m_ctx.state.welcomeChoice));
    }
    startUpdatePath();
}

void MainWindow::askStartupQuestions()
{
    m_startupQuestionsTimer->stop();
    // Paints the window before the first modal question, so the questions do not appear over a
    // blank window.
    repaint();
    Preferences& prefs = m_ctx.prefs;
    PromptService& prompt = m_ctx.prompt;
    auto ask = [&prompt](const QString& text) {
        return prompt.message(PromptKind::Confirmation, text, PromptButtons::YesNo) == PromptAnswer::Yes;
    };
    auto runWired = [this](MainCommand c) {
        if (isWired(c))
            m_actions[c]();
    };
    // With startup questions on and a yes to the drive question, serial setup runs; when the
    // program should not scan after going online, further questions follow depending on whether a
    // network is in use.
    if (prefs.StartupQuestions && ask(driveQuestion())) {
        runWired(MainCommand::SerialSetup);
        updateNetworkBar();
        if (!prefs.ScanAfterOnline) {
            if (!hook(hooks.isNetwork)) {
                // On a single drive the drive question is asked again: a no opens drive selection,
                // and a yes tries to scan the drive, offering a backup if the scan succeeds or
                // falling back to drive selection if it fails.
                if (!ask(driveQuestion())) {
                    runWired(MainCommand::DriveSelection);
                } else if (hook(hooks.scanDrive)) {
                    if (prefs.OfferBackupAfterStart &&
                        ask(QStringLiteral(
                            "Would you like to make a backup copy of your active drive parameter "
                            "settings?\n\nA backup file is recommended for easy drive recovery.")))
                        hook(hooks.makeBackup);
                } else {
                    runWired(MainCommand::DriveSelection);
                }
            } else if (!hook(hooks.networkScanned) &&
                       ask(QStringLiteral(
                           "Network has not been scanned!, would you like to scan the Drive Network "
                           "now?\nNOTE: It is not possible to use this feature when the Drive Network "
                           "has not been scanned."))) {
                runWired(MainCommand::ScanNetwork);
            }
        }
    }
    refreshStatus();
    // On a network that has not been scanned, no setup screen is offered, since the screens cannot
    // be used then.
    if (hook(hooks.isNetwork) && !hook(hooks.networkScanned))
        return;
    // A visual-setup-first preference opens it without asking; otherwise the question depends on
    // whether startup questions are on.
    if (prefs.VisualSetupFirst) {
        run(MainCommand::VisualSetup);
    } else if (prefs.StartupQuestions) {
        if (ask(QStringLiteral("Open the KX300 Quick setup screen?")))
            run(MainCommand::QuickSetup);
    } else if (ask(QStringLiteral("Open visual setup screen?"))) {
        run(MainCommand::VisualSetup);
    }
}

// Returns true when the caller may discard memory: memory was unchanged, the answer was No, or the
// saveAs hook succeeded; Abort, Cancel, a failed save or a missing saveAs hook give false.
bool MainWindow::offerToSaveMemory()
{
    if (!m_ctx.state.MemoryModified)
        return true;
    const PromptAnswer answer = m_ctx.prompt.message(PromptKind::Confirmation,
                                                     QStringLiteral("Save KX300 active parameter settings?"),
                                                     PromptButtons::YesNoAbort);
    if (answer == PromptAnswer::Abort || answer == PromptAnswer::Cancel)
        return false;
    // A save that failed or was cancelled keeps the changes where they are.
    if (answer == PromptAnswer::Yes)
        return hooks.saveAs && hooks.saveAs();
    return true;
}

void MainWindow::newProject()
{
    ShellState& st = m_ctx.state;
    if (!offerToSaveMemory())
        return;
    // Memory is reset and the project information cleared before the busy test, as commandGuarded
    // notes, so a busy transfer stops only the dialog that follows.
    st.MemoryModified = false;
    m_ctx.memory.ResetProgramMemory(false);
    st.Information.clear();
    if (st.TransferBusy)
        return;
    if (m_userInformation) {
        m_userInformation->setAfterLoad(false);
        const int result = m_ctx.runModal(*m_userInformation);
        // Drive selection follows only when the user accepts the project information window.
        if (result == QDialog::Accepted && isWired(MainCommand::DriveSelection))
            m_actions[MainCommand::DriveSelection]();
    }
    refreshStatus();
    // The project file is cleared only after the dialog and drive selection, so the summary then
    // shows "(not saved)".
    st.CurrentProjectFile.clear();
    refreshStatus();
}

void MainWindow::showProgramSetup()
{
    if (m_setup)
        m_ctx.runModal(*m_setup);
    // The setup window can change the event-log and 50 Hz preferences, so both are applied again
    // after it closes.
    setEventLogVisible(m_ctx.prefs.ShowEventLog);
    refreshStatus();
}

void MainWindow::runStartupUpdateCheck()
{
    m_checkUpdateStartTimer->stop();
    // Marks the check as silent, so onUpdateFinished blinks the panel instead of prompting; if the
    // check does not start, the panel is hidden rather than left on "Checking".
    m_silentCheck = true;
    if (!m_updates->check(m_ctx.prefs.updateUrl))
        m_updatePanel->setVisible(false);
}

void MainWindow::blinkUpdateNotice()
{
    // Switches between "Update Available" and empty text on each 500 ms tick, which makes the
    // panel blink.
    m_updatePanel->setText(m_updatePanel->text() == kUpdateAvailable ? QString() : kUpdateAvailable);
}

void MainWindow::checkForUpdates()
{
    // Stops the blink first; if the panel was blank at that moment it stays blank until the next
    // result.
    m_flashTimer->stop();
    // While the delayed startup check is still pending or running, a click on the "Checking" panel
    // does nothing.
    if (m_updatePanel->isVisible() && m_updatePanel->text() == kChecking)
        return;
    if (m_updates->running()) {
        m_ctx.prompt.information(QStringLiteral("Automatic Update is currently running."));
        return;
    }
    m_silentCheck = false;
    // Per its error message, a false result from check here means the update address is not https.
    if (!m_updates->check(m_ctx.prefs.updateUrl))
        m_ctx.prompt.error(
            QStringLiteral("The update address in the settings is not a secure (https) address:\n") +
            m_ctx.prefs.updateUrl);
}

// Handles both silent and manual checks; only a newer version changes the panel style, and only a
// manual check prompts the user.
void MainWindow::onUpdateFinished(UpdateChecker::Result result, const QString& latest, const QString& reason)
{
    if (result == UpdateChecker::Result::Newer) {
        m_updatePanel->setVisible(true);
        m_updatePanel->setText(kUpdateAvailable);
        m_updatePanel->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
        m_updatePanel->setToolTip(QStringLiteral("Click here to download update."));
        // A silent check only starts the blink; the user reaches the download through the panel
        // click, which runs a manual check.
        if (m_silentCheck) {
            m_flashTimer->start();
            return;
        }
        const PromptAnswer answer = m_ctx.prompt.message(
            PromptKind::Confirmation,
            QStringLiteral("A newer version of the KX300 Link Software is available: %1 (this is %2).\n"
                           "Open the download page now?")
                .arg(latest, kProgramVersion),
            PromptButtons::YesNo);
        if (answer == PromptAnswer::Yes)
            m_help->openWebPage(m_ctx.prefs.downloadPage);
        return;
    }
    if (m_silentCheck) {
        // No news, or no network: the silent check ends quietly.
        m_updatePanel->setVisible(false);
        return;
    }
    // A manual check reports "same" as up to date; any other result shows the reason it gave.
    if (result == UpdateChecker::Result::Same) {
        m_updatePanel->setVisible(false);
        m_ctx.prompt.information(
            QStringLiteral("You are using the latest version of the KX300 Link Software (%1).")
                .arg(kProgramVersion));
    } else {
        m_ctx.prompt.error(QStringLiteral("Unable to check for updates.\n") + reason);
    }
}

// Asks to end the program, offers to save, then stores serial settings, the last folder and the
// toolbar layout, closes the link and ends the process; a cancel at either question keeps the
// window open.
void MainWindow::closeEvent(QCloseEvent* event)
{
    // After one close has been confirmed, any later close event is accepted at once without asking
    // again.
    if (m_closing) {
        event->accept();
        return;
    }
    PromptService& prompt = m_ctx.prompt;
    if (prompt.message(PromptKind::Confirmation, QStringLiteral("End KX300 Link Software?"),
                       PromptButtons::OkCancel) != PromptAnswer::Ok) {
        event->ignore();
        return;
    }
    // A save that failed or was cancelled keeps the program open: ending would lose the work.
    if (prompt.message(PromptKind::Confirmation, QStringLiteral("Save KX300 active parameter settings?"),
                       PromptButtons::YesNo) == PromptAnswer::Yes &&
        hooks.saveAs && !hooks.saveAs()) {
        event->ignore();
        return;
    }
    // Set before the storing and ending steps, so a close event they cause goes through the early
    // accept at the top.
    m_closing = true;
    event->accept();
    if (hooks.storeSerialSettings)
        hooks.storeSerialSettings();
    SettingsStore& store = m_ctx.settings;
    store.writeString(SettingsStore::setupKey(), QStringLiteral("FHIS"), QStringLiteral("SF"),
                      m_ctx.prefs.lastFolder);
    // The layout is stored under the same key and name that prepareToShow restores from.
    storeToolBarLayout(*this, store, layoutPlace());
    store.sync();
    if (hooks.closeLink)
        hooks.closeLink();
    if (hooks.endProcess)
        hooks.endProcess();
}

} // namespace kx
