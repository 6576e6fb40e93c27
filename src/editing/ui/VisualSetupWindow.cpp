/*
 * Builds the visual programming dialog: menus and tool bars whose actions go through runCommand, a
 * picture of the drive's terminal strips with a motor and topic buttons, and a network node
 * chooser. The window holds no drive logic of its own. Each effect goes through the hooks
 * callbacks, WindowServices or the prompt service, and afterwards the window re-reads network
 * mode, online state and program memory to update its bar, caption, tips and node list.
 * buildCommands must create the tool bars before the constructor looks them up by object name.
 * prepareToShow re-reads that state and refills the node chooser.
 */
#include "editing/ui/VisualSetupWindow.h"

#include "editing/VisualProgramming.h"
#include "editing/ui/MotorPicture.h"
#include "editing/ui/TerminalDialog.h"
#include "editing/ui/TerminalStripPicture.h"
#include "model/ProgramMemory.h"
#include "services/PromptService.h"
#include "widgets/CommandRows.h"
#include "widgets/ToolBarLayout.h"
#include "widgets/WindowServices.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace kx {

namespace {

// A menu item: its command row (no run: the screen connects its runCommand), command and short-cut.
struct MenuRow
{
    // The key into m_commands: rows with the same command share one QAction.
    VisualCommand command;
    CommandRow item;
    // Null means no shortcut; otherwise the text is parsed with QKeySequence's portable form.
    const char* shortcut;
};

// Menu items in menu order; a row without a name is a separator.
// Ctrl+C and Ctrl+S belong to two commands each in the main window's design; a shortcut that two
// actions share fires neither, so each goes to the first of its two commands.
const MenuRow kFileMenu[] = {
    {VisualCommand::New, {"VisualNew", "New"}, "Ctrl+N"},
    {VisualCommand::Open, {"VisualOpen", "Open... "}, "F3"},
    {VisualCommand::Save, {"VisualSave", "Save"}, "F2"},
    {VisualCommand::SaveAs, {"VisualSaveAs", "Save as..."}, nullptr},
    {VisualCommand::ProjectInformation, {"VisualProjectInformation", "&Project information"}, "F4"},
    {VisualCommand::ProgramSetup, {"VisualProgramSetup", "Program setup"}, nullptr},
};

// Separator rows fill in VisualCommand::New only as a placeholder; addRows checks the name first,
// so they never touch New's action.
const MenuRow kDriveMenu[] = {
    {VisualCommand::GoOnline, {"VisualGoOnline", "Go Online/Offline"}, "Ctrl+O"},
    {VisualCommand::New, {}, nullptr},
    {VisualCommand::DriveSelection, {"VisualDriveSelection", "Drive selection (voltage and size)"}, "Ctrl+D"},
    {VisualCommand::SerialSetup, {"VisualSerialSetup", "Serial setup"}, "Ctrl+S"},
    {VisualCommand::New, {}, nullptr},
    {VisualCommand::ReadAll, {"VisualReadAll", "Read all parameters from drive"}, "Ctrl+R"},
    {VisualCommand::WriteAll, {"VisualWriteAll", "Write all parameters to drive"}, "Ctrl+W"},
    {VisualCommand::New, {}, nullptr},
    {VisualCommand::RestoreDefault,
     {"VisualRestoreDefault", "Restore program parameters to factory default"},
     nullptr},
    {VisualCommand::New, {}, nullptr},
    {VisualCommand::GroupAn, {"VisualGroupAn", "An Parameters (Preset Frequencies)"}, "Ctrl+A"},
    {VisualCommand::GroupBn, {"VisualGroupBn", "Bn Parameters (Basic)"}, "Ctrl+B"},
    {VisualCommand::GroupCn, {"VisualGroupCn", "Cn Parameters (Control)"}, "Ctrl+C"},
    {VisualCommand::GroupSn, {"VisualGroupSn", "Sn Parameters (System)"}, nullptr},
    {VisualCommand::New, {}, nullptr},
    {VisualCommand::Overview, {"VisualOverview", "Overview parameter settings program memory"}, "Ctrl+V"},
    {VisualCommand::DriveOverview, {"VisualDriveOverview", "Overview parameters in the drive"}, "Ctrl+Alt+V"},
    {VisualCommand::ModifiedParameters, {"VisualModifiedParameters", "Modified parameter list"}, "Ctrl+P"},
};

// The rows after "Search for parameters", which is added by hand between the two arrays because it
// calls searchParameters instead of runCommand.
const MenuRow kDriveMenuEnd[] = {
    {VisualCommand::CompareMemory, {"VisualCompareMemory", "Compare drive settings to memory"}, nullptr},
    {VisualCommand::CompareFile, {"VisualCompareFile", "Compare drive settings to file"}, "Ctrl+Alt+C"},
    {VisualCommand::New, {}, nullptr},
    {VisualCommand::QuickSetup, {"VisualQuickSetup", "Quick setup"}, "Ctrl+Q"},
};

// The same four actions also fill the Startup tool bar, so the menu item and the bar button are
// one action.
const MenuRow kStartupMenu[] = {
    {VisualCommand::Keypad, {"VisualKeypad", "Keypad"}, "Alt+K"},
    {VisualCommand::Monitor, {"VisualMonitor", "Monitor"}, "Alt+M"},
    {VisualCommand::Diagnostics, {"VisualDiagnostics", "Diagnostics"}, "Alt+D"},
    {VisualCommand::Trending, {"VisualTrending", "Trending"}, "Alt+T"},
};

// The tests run in order and the first match wins. For example, "DI3" is an input, "R2C" a relay
// by its first letter, "AO1" analog, and a name such as "GND2" that matches none is Common.
TerminalStripPicture::Kind kindOf(const QString& name)
{
    using K = TerminalStripPicture::Kind;
    if (name.startsWith(QLatin1String("DI")))
        return K::Input;
    if (name == QLatin1String("DO1"))
        return K::Output;
    if (name.startsWith(QLatin1Char('R')))
        return K::Relay;
    if (name == QLatin1String("VIN") || name == QLatin1String("AIN") || name == QLatin1String("AUX") ||
        name.startsWith(QLatin1String("AO")))
        return K::Analog;
    if (name == QLatin1String("PS24") || name == QLatin1String("P12") || name == QLatin1String("IP12"))
        return K::Power;
    return K::Common;
}

QLabel* heading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

} // namespace

VisualSetupWindow::VisualSetupWindow(ProgramMemory& memory, PromptService& prompt,
                                     const WindowServices& services, QWidget* parent)
    : QDialog(parent), m_memory(memory), m_prompt(prompt), m_services(services)
{
    setObjectName(QStringLiteral("TVisu"));
    setWindowTitle(QStringLiteral("Visual Programming"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    m_dialog = new TerminalDialog(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    // buildCommands sets its menu bar on layout(), so the QVBoxLayout above must already exist; it
    // also creates the tool bars the loop below looks up.
    buildCommands();
    m_bars = new ToolBarHost(this);
    // One row would squeeze commands behind the bars' overflow arrows: the large buttons, then the
    // main bar, then (in network mode) the network bar, each command in sight at the default size.
    const QStringList rows[] = {
        {QStringLiteral("Connection"), QStringLiteral("StartupBar"), QStringLiteral("ParametersBar")},
        {QStringLiteral("MainBar")},
        {QStringLiteral("NetworkingMenu")}};
    for (const QStringList& row : rows) {
        // A break goes only before the second and third rows, so the three rows get two breaks.
        if (&row != &rows[0])
            m_bars->addToolBarBreak(Qt::TopToolBarArea);
        for (const QString& name : row)
            m_bars->addToolBar(Qt::TopToolBarArea, findChild<QToolBar*>(name));
    }
    m_bars->setCentralWidget(buildPicture());
    layout->addWidget(m_bars, 1);
    setMinimumSize(900, 620);
}

VisualSetupWindow::~VisualSetupWindow() = default;

QAction* VisualSetupWindow::command(VisualCommand c) const
{
    auto it = m_commands.find(c);
    // Looks the command up without inserting it, so a command that never got an action yields null
    // instead of a new empty map entry.
    return it == m_commands.end() ? nullptr : it->second;
}

void VisualSetupWindow::buildCommands()
{
    auto* menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("VisualMenuBar"));
    static_cast<QVBoxLayout*>(layout())->setMenuBar(menuBar);

    auto addRows = [this](QMenu* menu, const MenuRow* begin, const MenuRow* end) {
        for (const MenuRow* r = begin; r != end; ++r) {
            if (!r->item.name) {
                menu->addSeparator();
                continue;
            }
            // A command listed in two rows reuses the action made for its first row, so that row's
            // caption and shortcut apply in both menus.
            QAction* a = m_commands.count(r->command) ? m_commands[r->command] : nullptr;
            if (!a) {
                a = new QAction(r->item.caption, this);
                a->setObjectName(QLatin1String(r->item.name));
                if (r->shortcut)
                    a->setShortcut(QKeySequence(QLatin1String(r->shortcut)));
                const VisualCommand c = r->command;
                // The command is copied into the lambda, so each action keeps its own value after
                // the loop moves on.
                connect(a, &QAction::triggered, this, [this, c] { runCommand(c); });
                m_commands[c] = a;
            }
            menu->addAction(a);
        }
    };

    QMenu* file = menuBar->addMenu(QStringLiteral("&File"));
    addRows(file, std::begin(kFileMenu), std::end(kFileMenu));
    file->addSeparator();
    QAction* exit = new QAction(QStringLiteral("Exit"), this);
    exit->setObjectName(QStringLiteral("VisualExit"));
    exit->setShortcut(QKeySequence(QStringLiteral("Alt+X")));
    // Exit closes through reject, the same result as closing the window frame.
    connect(exit, &QAction::triggered, this, &QDialog::reject);
    file->addAction(exit);

    QMenu* drive = menuBar->addMenu(QStringLiteral("&Drive "));
    addRows(drive, std::begin(kDriveMenu), std::end(kDriveMenu));
    drive->addSeparator();
    QAction* search = drive->addAction(QStringLiteral("Search for parameters"));
    search->setObjectName(QStringLiteral("VisualSearch"));
    search->setShortcut(QKeySequence(QStringLiteral("F5")));
    connect(search, &QAction::triggered, this, &VisualSetupWindow::searchParameters);
    addRows(drive, std::begin(kDriveMenuEnd), std::end(kDriveMenuEnd));

    QMenu* startup = menuBar->addMenu(QStringLiteral("&Startup"));
    addRows(startup, std::begin(kStartupMenu), std::end(kStartupMenu));

    QMenu* help = menuBar->addMenu(QStringLiteral("&Help"));
    // A local array is enough, because addRows copies the name, caption and shortcut into the
    // action it creates.
    const MenuRow helpRow[] = {{VisualCommand::HelpContents, {"VisualHelp", "Help Contents"}, "F1"}};
    addRows(help, std::begin(helpRow), std::end(helpRow));

    // Tool bars.
    m_networkBar = new QToolBar(QStringLiteral("Networking Menu"), this);
    m_networkBar->setObjectName(QStringLiteral("NetworkingMenu"));
    m_networkBar->addWidget(new QLabel(QStringLiteral("Network Node: "), m_networkBar));
    m_nodes = new QComboBox(m_networkBar);
    m_nodes->setObjectName(QStringLiteral("Node1"));
    m_nodes->setAccessibleName(QStringLiteral("Network Node:"));
    m_nodes->setMinimumContentsLength(10);
    // fillNodeList and prepareToShow block this signal while they rebuild the list, so only a
    // user's pick, or an explicit call, reaches chooseNode.
    connect(m_nodes, &QComboBox::currentIndexChanged, this, &VisualSetupWindow::chooseNode);
    m_networkBar->addWidget(m_nodes);
    addCommandRows(m_networkBar, this,
                   {{"ScanNetw", QStringLiteral("Scan Network"), {}, [this] { scanNetwork(); }},
                    {"ViewNetw", QStringLiteral("View Network"), {}, [this] { viewNetwork(); }}});

    auto* connection = new QToolBar(QStringLiteral("Connection"), this);
    connection->setObjectName(QStringLiteral("Connection"));
    // The single button created here is kept so that setOnlineCaption can relabel it when the
    // online state changes.
    m_online = addCommandRows(connection, this,
                              {{"OLN", QStringLiteral("OFFLINE"), QStringLiteral("Press here to go Online!"),
                                [this] { runCommand(VisualCommand::GoOnline); }}})
                   .constFirst();

    auto* startupBar = new QToolBar(QStringLiteral("Startup"), this);
    startupBar->setObjectName(QStringLiteral("StartupBar"));
    for (const MenuRow& r : kStartupMenu)
        startupBar->addAction(m_commands[r.command]);

    auto* parameters = new QToolBar(QStringLiteral("Parameters"), this);
    parameters->setObjectName(QStringLiteral("ParametersBar"));
    // The large "Overview" button runs nothing on this screen.
    addCommandRows(parameters, this, {{"VisualOverviewButton", QStringLiteral("Overview")}});
    auto* groups = new QMenu(this);
    groups->setObjectName(QStringLiteral("VisualParameterSubMenu"));
    for (VisualCommand c :
         {VisualCommand::GroupAn, VisualCommand::GroupBn, VisualCommand::GroupCn, VisualCommand::GroupSn})
        groups->addAction(m_commands[c]);
    auto* parametersButton = new QToolButton(parameters);
    parametersButton->setObjectName(QStringLiteral("VisualParametersButton"));
    parametersButton->setText(QStringLiteral("Parameters"));
    parametersButton->setMenu(groups);
    // InstantPopup opens the menu on any press, since the button has no action of its own to run.
    parametersButton->setPopupMode(QToolButton::InstantPopup);
    parameters->addWidget(parametersButton);
    addCommandRows(
        parameters, this,
        {{"VisualReadButton", QStringLiteral("Read"), {}, [this] { runCommand(VisualCommand::ReadAll); }},
         {"VisualWriteButton", QStringLiteral("Write"), {}, [this] {
              runCommand(VisualCommand::WriteAll);
          }}});

    auto* mainBar = new QToolBar(QStringLiteral("Main"), this);
    mainBar->setObjectName(QStringLiteral("MainBar"));
    for (VisualCommand c :
         {VisualCommand::New, VisualCommand::Open, VisualCommand::Save, VisualCommand::SerialSetup,
          VisualCommand::DriveSelection, VisualCommand::HelpContents}) {
        // A tool button drops a caption's trailing dots unless told its text: "Open... " keeps them.
        m_commands[c]->setIconText(m_commands[c]->text());
        mainBar->addAction(m_commands[c]);
    }
    for (QToolBar* bar : {m_networkBar, connection, startupBar, parameters, mainBar})
        bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
}

QWidget* VisualSetupWindow::buildPicture()
{
    auto* area = new QFrame(this);
    area->setObjectName(QStringLiteral("VisualArea"));
    auto* grid = new QGridLayout(area);
    grid->setContentsMargins(12, 8, 12, 4);

    auto* framed = new QFrame(area);
    framed->setFrameShape(QFrame::StyledPanel);
    auto* strips = new QGridLayout(framed);
    // The arrays run parallel to rows, and a terminal's row index picks from rows, so each t.row
    // must be 0, 1 or 2.
    const char* rowNames[] = {"UpperRow", "LowerRow", "RelayRow"};
    const char* rowHeadings[] = {"User Terminals (Top Row)", "User Terminals (Bottom Row)", "Relay Outputs"};
    TerminalStripPicture* rows[3];
    for (int i = 0; i < 3; ++i)
        rows[i] = new TerminalStripPicture(QLatin1String(rowNames[i]), framed);
    QStringList spoken;
    for (const VisualTerminal& t : VisualProgramming::terminals()) {
        const QString name = QLatin1String(t.name);
        const QString caption = QLatin1String(t.caption);
        // Terminals that share a dialog (R2C with R2A, GND2, E1) still need names of their own for a
        // screen reader: the name of their own terminal, or a number after the shared one.
        QString accessible = QLatin1String(t.terminal);
        if (spoken.contains(accessible)) {
            // Example: when "X Y Z" is already spoken and the caption is "C", the new name keeps
            // the first word and everything from the third word on, giving "X C Z"; if that is
            // taken too, the result is "X Y Z 2".
            const QString own = accessible.section(QLatin1Char(' '), 0, 0) + QLatin1Char(' ') + caption +
                                QLatin1Char(' ') + accessible.section(QLatin1Char(' '), 2);
            accessible = spoken.contains(own.trimmed()) ? accessible + QStringLiteral(" 2") : own.trimmed();
        }
        spoken << accessible;
        QToolButton* button = rows[t.row]->addTerminal(name, caption, accessible, kindOf(name));
        // The filter lets eventFilter refresh every tip when a tooltip event reaches a terminal
        // button.
        button->installEventFilter(this);
        // The name is copied into the lambda, so each button opens its own terminal.
        connect(button, &QToolButton::clicked, this, [this, name] { openTerminal(name); });
        m_terminals[name] = button;
    }
    strips->addWidget(heading(QLatin1String(rowHeadings[0]), framed), 0, 0, 1, 2);
    strips->addWidget(rows[0], 1, 0, 1, 2);
    strips->addWidget(heading(QLatin1String(rowHeadings[1]), framed), 2, 0, 1, 2);
    strips->addWidget(rows[1], 3, 0, 1, 2);

    auto* relayColumn = new QVBoxLayout;
    relayColumn->addWidget(heading(QLatin1String(rowHeadings[2]), framed));
    relayColumn->addWidget(rows[2]);
    auto* note = new QLabel(QStringLiteral("R2A/R2C => DO2 for drive size 0.5 - 2 HP"), framed);
    note->setObjectName(QStringLiteral("RelayNote"));
    note->setStyleSheet(QStringLiteral("color: grey"));
    relayColumn->addWidget(note);
    relayColumn->addStretch();
    // The relay column takes the lower left cell and the motor row the lower right, under the two
    // full-width strip rows.
    strips->addLayout(relayColumn, 4, 0);

    auto* motorRow = new QHBoxLayout;
    m_motor = new MotorPicture(framed);
    m_motor->installEventFilter(this);
    connect(m_motor, &MotorPicture::clicked, this, [this] { openTopic(QStringLiteral("Motor")); });
    motorRow->addWidget(m_motor, 1);
    auto* motorButtons = new QVBoxLayout;
    motorRow->addLayout(motorButtons);
    strips->addLayout(motorRow, 4, 1);

    auto* topicRow = new QHBoxLayout;
    for (const VisualTopic& topic : VisualProgramming::topics()) {
        auto* button = new QPushButton(QString::fromLatin1(topic.caption), area);
        button->setObjectName(QLatin1String(topic.name));
        button->setToolTip(QString::fromLatin1(topic.hint));
        const QString search = QString::fromLatin1(topic.search);
        connect(button, &QPushButton::clicked, this, [this, search] { openTopic(search); });
        // Motor data and V/f pattern sit beside the motor; the others in the row below.
        const QString name = QLatin1String(topic.name);
        // These two object names are used as they stand to pick the buttons placed beside the
        // motor.
        if (name == QLatin1String("BitBtn2") || name == QLatin1String("BitBtn1"))
            motorButtons->addWidget(button);
        else
            topicRow->addWidget(button);
    }
    motorButtons->addStretch();
    grid->addWidget(framed, 0, 0);
    grid->addLayout(topicRow, 1, 0);
    // Stretching only row 0 gives the picture all extra height, and the topic buttons keep their
    // natural size.
    grid->setRowStretch(0, 1);
    return area;
}

void VisualSetupWindow::refreshToolTips()
{
    for (const VisualTerminal& t : VisualProgramming::terminals())
        m_terminals[QLatin1String(t.name)]->setToolTip(VisualProgramming::toolTip(m_memory, t));
    m_motor->setToolTip(VisualProgramming::motorToolTip(m_memory));
}

bool VisualSetupWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Read program memory as the tip comes up, so a change made anywhere shows at once.
    if (event->type() == QEvent::ToolTip)
        refreshToolTips();
    // The base handler's result is returned, so the tooltip still shows, now with the refreshed
    // text.
    return QDialog::eventFilter(watched, event);
}

void VisualSetupWindow::openTerminal(const QString& name)
{
    const VisualTerminal* t = VisualProgramming::terminal(name);
    // An unknown name ends here without showing the dialog.
    if (!t)
        return;
    // The change button is offered only when the terminal has a search string to jump to.
    m_dialog->setTexts(QString::fromLatin1(t->terminal), VisualProgramming::programmedFor(m_memory, *t),
                       QString::fromLatin1(t->description), t->search != nullptr);
    m_services.modal(*m_dialog);
    // The jump needs the user's choice, a search string and a directSearch hook all present;
    // otherwise the dialog only informs.
    if (m_dialog->changeSetting() && t->search && hooks.directSearch)
        hooks.directSearch(QString::fromLatin1(t->search));
    // Tips are refreshed afterwards because a search opened from here can change program memory.
    refreshToolTips();
}

void VisualSetupWindow::openTopic(const QString& search)
{
    if (hooks.directSearch)
        hooks.directSearch(search);
    refreshToolTips();
}

void VisualSetupWindow::runCommand(VisualCommand c)
{
    if (hooks.runCommand)
        hooks.runCommand(c);
    // "Serial setup" may have changed the link type: the networking bar follows the main window's.
    m_networkBar->setVisible(hook(hooks.isNetwork));
    setOnlineCaption(hook(hooks.isOnline));
    refreshToolTips();
    refillNodeList();
}

void VisualSetupWindow::setOnlineCaption(bool online)
{
    m_online->setText(online ? QStringLiteral("ONLINE") : QStringLiteral("OFFLINE"));
    m_online->setToolTip(online ? QStringLiteral("Press here to go Offline!")
                                : QStringLiteral("Press here to go Online!"));
}

void VisualSetupWindow::searchParameters()
{
    // Node list refreshing is switched off before the search runs.
    if (hooks.setRefreshNodeList)
        hooks.setRefreshNodeList(false);
    if (hooks.searchParameters)
        hooks.searchParameters();
    refreshToolTips();
}

void VisualSetupWindow::scanNetwork()
{
    m_services.scan();
    // The list is rebuilt and a node chosen only when the scan has in fact marked the network
    // scanned.
    if (hook(hooks.networkScanned)) {
        fillNodeList();
        chooseNode();
    }
}

void VisualSetupWindow::viewNetwork()
{
    m_services.network();
}

void VisualSetupWindow::fillNodeList()
{
    // Clearing and adding items would otherwise emit currentIndexChanged and run chooseNode on
    // each passing index.
    const QSignalBlocker block(m_nodes);
    m_nodes->clear();
    const QStringList entries =
        VisualProgramming::nodeEntries(hooks.presentNodes ? hooks.presentNodes() : QList<int>());
    m_nodes->addItems(entries);
    // Without a stationAddress hook, station 0 is looked for.
    const int station = hooks.stationAddress ? hooks.stationAddress() : 0;
    for (int i = 0; i < entries.size(); ++i) {
        // When no entry matches the station, m_nodePosition keeps its earlier value.
        if (VisualProgramming::nodeAddress(entries.at(i)) == station) {
            m_nodePosition = i;
            break;
        }
    }
    // A kept position beyond the new list gives index -1 (no selection), which chooseNode then
    // ignores.
    m_nodes->setCurrentIndex(m_nodePosition < m_nodes->count() ? m_nodePosition : -1);
}

void VisualSetupWindow::chooseNode()
{
    // Choosing a node only sets a station while in network mode and online; otherwise the pick is
    // left without effect.
    if (m_nodes->currentIndex() < 0 || !hook(hooks.isNetwork) || !hook(hooks.isOnline))
        return;
    const int address = VisualProgramming::nodeAddress(m_nodes->currentText());
    // An entry whose text yields no positive address sets nothing.
    if (address > 0 && hooks.setStationAddress)
        hooks.setStationAddress(address);
}

void VisualSetupWindow::refillNodeList()
{
    // The list is rebuilt after a command only when all four conditions hold, so a network that
    // was never scanned is left with its current entries.
    if (hook(hooks.isNetwork) && hook(hooks.isOnline) && hook(hooks.networkScanned) &&
        hook(hooks.refreshNodeList)) {
        fillNodeList();
        chooseNode();
    }
}

void VisualSetupWindow::prepareToShow()
{
    refreshToolTips();
    const bool network = hook(hooks.isNetwork);
    m_networkBar->setVisible(network);
    setOnlineCaption(hook(hooks.isOnline));
    {
        // The placeholder is set with signals blocked, so resetting the list does not call
        // chooseNode.
        const QSignalBlocker block(m_nodes);
        m_nodes->clear();
        m_nodes->addItem(QStringLiteral("No Network"));
        m_nodes->setCurrentIndex(0);
    }
    // Offline or not in network mode, the "No Network" placeholder stays.
    if (!network || !hook(hooks.isOnline))
        return;
    if (hook(hooks.networkScanned)) {
        fillNodeList();
    } else if (m_prompt.message(
                   PromptKind::Confirmation,
                   QStringLiteral("Network has not been scanned!, would you like to scan it now?"),
                   PromptButtons::YesNo) == PromptAnswer::Yes) {
        m_services.scan();
        if (hook(hooks.networkScanned))
            fillNodeList();
    } else {
        // Declining the scan resets the position to 0, which selects the one placeholder entry.
        m_nodePosition = 0;
    }
    {
        const QSignalBlocker block(m_nodes);
        m_nodes->setCurrentIndex(m_nodePosition < m_nodes->count() ? m_nodePosition : -1);
    }
    // This picks the station for the selected entry, if any; an entry without a positive address
    // changes nothing.
    chooseNode();
}

} // namespace kx
