#pragma once

#include <QDialog>

#include <functional>
#include <map>

class QAction;
class QComboBox;
class QToolBar;
class QToolButton;

namespace kx {

class MotorPicture;
class ProgramMemory;
class PromptService;
class TerminalDialog;
class ToolBarHost;
struct WindowServices;

// The main window's commands that the visual programming screen carries in its own menus.
enum class VisualCommand {
    New,
    Open,
    Save, // runs "Save as...": this screen always asks for a name
    SaveAs,
    ProjectInformation,
    ProgramSetup,
    GoOnline,
    DriveSelection,
    SerialSetup,
    ReadAll,
    WriteAll,
    RestoreDefault,
    GroupAn,
    GroupBn,
    GroupCn,
    GroupSn,
    Overview,
    DriveOverview,
    ModifiedParameters,
    CompareMemory,
    CompareFile,
    QuickSetup,
    Keypad,
    Monitor,
    Diagnostics,
    Trending,
    HelpContents,
};

// What the screen asks of the rest of the program; a hook left empty is skipped.
struct VisualSetupHooks
{
    std::function<void(VisualCommand)> runCommand; // the main window's command of that caption
    std::function<void(const QString&)> directSearch;
    std::function<void()> searchParameters; // the search window, then its overview
    std::function<bool()> isNetwork;
    std::function<bool()> isOnline;
    std::function<bool()> networkScanned;
    std::function<QList<int>()> presentNodes;
    std::function<int()> stationAddress;
    std::function<void(int)> setStationAddress;
    // The node-list refresh flag, set by a network scan that finds a drive.
    std::function<bool()> refreshNodeList;
    std::function<void(bool)> setRefreshNodeList;
};

// The visual programming screen: the control terminal strip, each terminal a button whose tool
// tip follows program memory, the large topic buttons and the main window's commands.
class VisualSetupWindow : public QDialog
{
    Q_OBJECT

public:
    // `services` (the terminal dialog's modal runner, network scan and tree) must outlive the window.
    VisualSetupWindow(ProgramMemory& memory, PromptService& prompt, const WindowServices& services,
                      QWidget* parent = nullptr);
    ~VisualSetupWindow() override;

    // The tool bars, which the user may rearrange; the program keeps the arrangement.
    ToolBarHost& toolBars() { return *m_bars; }

    VisualSetupHooks hooks;
    TerminalDialog& terminalDialog() { return *m_dialog; }
    QAction* command(VisualCommand c) const;

    // Rebuilds every tool tip from program memory.
    void refreshToolTips();
    // A terminal's click: the dialog, then its direct search when "Change setting" was chosen.
    void openTerminal(const QString& name);
    void openTopic(const QString& search);
    void runCommand(VisualCommand c);
    void searchParameters();
    void scanNetwork();
    void viewNetwork();
    void chooseNode();
    void fillNodeList();
    void refillNodeList();
    // What FormShow does: tool tips, node list, the network bar.
    void prepareToShow();
    void setOnlineCaption(bool online);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildCommands();
    QWidget* buildPicture();
    bool hook(const std::function<bool()>& f) const { return f && f(); }

    ProgramMemory& m_memory;
    PromptService& m_prompt;
    const WindowServices& m_services;
    TerminalDialog* m_dialog;
    MotorPicture* m_motor = nullptr;
    std::map<QString, QToolButton*> m_terminals;
    std::map<VisualCommand, QAction*> m_commands;
    QToolBar* m_networkBar = nullptr;
    ToolBarHost* m_bars = nullptr;
    QComboBox* m_nodes = nullptr;
    QAction* m_online = nullptr;
    int m_nodePosition = 0; // entry selected at the last fill
};

} // namespace kx
