/*
 * Connects the visual programming window to the main window. The screen's commands map to main
 * commands, its state questions go to the main window's hooks, and after attachNetwork its node
 * and station hooks reach the node table and serial settings. m_services is declared before
 * m_window, so it exists when the window is built with a reference to it. attachNetwork later
 * reassigns it in place, and the window sees the new services through that same reference.
 */
#include "app/VisualSetupWiring.h"

#include "app/AppContext.h"
#include "app/DriveWiring.h"
#include "app/EditingWiring.h"
#include "app/LinkWiring.h"
#include "app/MainCommand.h"
#include "app/ui/MainWindow.h"
#include "comm/DriveLink.h"
#include "comm/NodeTable.h"
#include "comm/SerialSettings.h"
#include "comm/ui/NetworkTreeWindow.h"
#include "editing/ui/VisualSetupWindow.h"
#include "services/SettingsStore.h"
#include "widgets/ToolBarLayout.h"

namespace kx {

namespace {

// The main window's command behind each of the screen's own; NoAction where it is no main command.
MainCommand mainCommand(VisualCommand c)
{
    // A one-to-one mapping, except that Save goes to SaveAs because this screen's Save always asks
    // for a name.
    switch (c) {
    case VisualCommand::New:
        return MainCommand::New;
    case VisualCommand::Open:
        return MainCommand::Open;
    case VisualCommand::Save: // this screen's "Save" always asks for a name
    case VisualCommand::SaveAs:
        return MainCommand::SaveAs;
    case VisualCommand::ProjectInformation:
        return MainCommand::ProjectInformation;
    case VisualCommand::ProgramSetup:
        return MainCommand::ProgramSetup;
    case VisualCommand::GoOnline:
        return MainCommand::GoOnline;
    case VisualCommand::DriveSelection:
        return MainCommand::DriveSelection;
    case VisualCommand::SerialSetup:
        return MainCommand::SerialSetup;
    case VisualCommand::ReadAll:
        return MainCommand::ReadAll;
    case VisualCommand::WriteAll:
        return MainCommand::WriteAll;
    case VisualCommand::RestoreDefault:
        return MainCommand::RestoreDefault;
    case VisualCommand::GroupAn:
        return MainCommand::GroupAn;
    case VisualCommand::GroupBn:
        return MainCommand::GroupBn;
    case VisualCommand::GroupCn:
        return MainCommand::GroupCn;
    case VisualCommand::GroupSn:
        return MainCommand::GroupSn;
    case VisualCommand::Overview:
        return MainCommand::Overview;
    case VisualCommand::ModifiedParameters:
        return MainCommand::ModifiedParameters;
    case VisualCommand::CompareMemory:
        return MainCommand::CompareMemory;
    case VisualCommand::CompareFile:
        return MainCommand::CompareFile;
    case VisualCommand::QuickSetup:
        return MainCommand::QuickSetup;
    case VisualCommand::Keypad:
        return MainCommand::Keypad;
    case VisualCommand::Monitor:
        return MainCommand::Monitor;
    case VisualCommand::Diagnostics:
        return MainCommand::Diagnostics;
    case VisualCommand::Trending:
        return MainCommand::Trending;
    case VisualCommand::DriveOverview:
    // These two have no main command. runCommand handles both before calling this mapping, and
    // they reach this point only as NoAction.
    case VisualCommand::HelpContents:
        break;
    }
    // Any value not listed in the switch also becomes NoAction.
    return MainCommand::NoAction;
}

} // namespace

VisualSetupWiring::VisualSetupWiring(AppContext& context, MainWindow& main, EditingWiring& editing)
    : m_ctx(context), m_main(main),
      m_window(std::make_unique<VisualSetupWindow>(context.memory, context.prompt, m_services, &main))
{
    // Looks up the context's modal runner at each call instead of copying it.
    m_services.runModal = [this](QDialog& d) { return m_ctx.runModal(d); };
    // Scan Network runs the main window's command, which includes its busy guard and status
    // refresh.
    m_services.scanNetwork = [this] { m_main.run(MainCommand::ScanNetwork); };
    // The screen's toolbar layout is saved and restored in the settings under this key and the
    // name "TVisu".
    m_window->toolBars().keepLayout(
        &context.settings,
        {SettingsStore::keyUnder(QStringLiteral("VISUAL\\MENU2B")), QStringLiteral("TVisu")});
    VisualSetupHooks& h = m_window->hooks;
    h.runCommand = [this](VisualCommand c) { runCommand(c); };
    // The editing wiring is captured by reference, so it must outlive this window's hooks.
    h.directSearch = [&editing](const QString& text) { editing.directSearch(text); };
    h.searchParameters = [this] { m_main.run(MainCommand::Search); };
    // Each state question answers false while the main window's hook is unset. Until those hooks
    // exist, the screen behaves as offline and not on a network.
    h.isNetwork = [this] { return m_main.hooks.isNetwork && m_main.hooks.isNetwork(); };
    h.isOnline = [this] { return m_main.hooks.isOnline && m_main.hooks.isOnline(); };
    h.networkScanned = [this] { return m_main.hooks.networkScanned && m_main.hooks.networkScanned(); };
    m_main.wire(MainCommand::VisualSetup, [this] { showVisualSetup(); });
}

VisualSetupWiring::~VisualSetupWiring() = default;

void VisualSetupWiring::attachNetwork(LinkWiring& link, DriveWiring& drives)
{
    VisualSetupHooks& h = m_window->hooks;
    NodeTable& nodes = drives.nodes();
    SerialSettings& settings = link.link().settings();
    // The node table and serial settings are captured by reference, so the drive and link wiring
    // must outlive the window.
    h.presentNodes = [&nodes] { return nodes.presentAddresses(); };
    h.refreshNodeList = [&nodes] { return nodes.refreshNodeList(); };
    h.setRefreshNodeList = [&nodes](bool on) { nodes.setRefreshNodeList(on); };
    h.stationAddress = [&settings] { return settings.stationAddress; };
    h.setStationAddress = [&settings](int address) { settings.stationAddress = address; };
    // The whole services object is replaced by the drive network's, which drops the constructor's
    // scanNetwork. The next line sets it again.
    m_services = drives.windowServices();
    m_services.scanNetwork = [this] { m_main.run(MainCommand::ScanNetwork); };
}

void VisualSetupWiring::showVisualSetup()
{
    // The window is prepared before each modal run, so every showing starts from the current
    // state.
    m_window->prepareToShow();
    m_ctx.runModal(*m_window);
}

void VisualSetupWiring::runCommand(VisualCommand command)
{
    if (command == VisualCommand::HelpContents) {
        m_main.showHelp(QStringLiteral("VisualSetup"));
        return;
    }
    if (command == VisualCommand::DriveOverview) {
        // Drive overview is optional. The status line is refreshed whether or not it ran.
        if (viewDriveSettings)
            viewDriveSettings();
        m_main.refreshStatus();
        return;
    }
    // NoAction is passed on as well; what the main window does with it is up to its run().
    m_main.run(mainCommand(command));
}

} // namespace kx
