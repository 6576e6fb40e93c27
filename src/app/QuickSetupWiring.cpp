/*
 * Registers the Quick setup command and runs it. QuickSetupStart gets hooks for the online state,
 * the selection window, the online button, the drive selection and the network-node choice, and
 * its prepare decides whether to continue. Only then is the wizard built on the editing page
 * context, with writing through the transfer commands and saving through the main window's save-as
 * hook, and it is run modally.
 */
#include "app/QuickSetupWiring.h"

#include "app/AppContext.h"
#include "app/DriveWiring.h"
#include "app/EditingWiring.h"
#include "app/LinkWiring.h"
#include "app/TransferWiring.h"
#include "app/ui/MainWindow.h"
#include "comm/DriveLink.h"
#include "comm/ui/DriveSelectionWindow.h"
#include "editing/QuickSetupStart.h"
#include "editing/ui/QuickSetupSelectionWindow.h"
#include "editing/ui/QuickSetupWizard.h"
#include "transfer/DriveCommands.h"

namespace kx {

QuickSetupWiring::QuickSetupWiring(AppContext& context, MainWindow& main, EditingWiring& editing,
                                   LinkWiring& link, DriveWiring& drives, TransferWiring& transfers)
    : m_ctx(context), m_main(main), m_editing(editing), m_link(link), m_drives(drives), m_transfers(transfers)
{
    m_main.wire(MainCommand::QuickSetup, [this] { startQuickSetup(); });
}

void QuickSetupWiring::startQuickSetup()
{
    QuickSetupStart::Hooks hooks;
    hooks.isOnline = [this] { return m_link.link().Online(); };
    hooks.showSelection = [this] {
        QuickSetupSelectionWindow selection(&m_main);
        return m_ctx.runModal(selection);
    };
    hooks.goOnline = [this] { m_link.toggleOnline(); };
    // The status is refreshed after the drive selection closes, whatever the outcome. The hook
    // returns true unless the window's cancel mark is set.
    hooks.showDriveSelection = [this] {
        DriveSelectionWindow& window = m_drives.selectionWindow();
        m_ctx.runModal(window);
        m_main.refreshStatus();
        return !window.cancelMark();
    };
    hooks.chooseNetworkNode = m_editing.chooseNetworkNode;
    // When prepare returns false, no wizard is built and nothing is written.
    if (!QuickSetupStart(m_ctx.prompt, std::move(hooks)).prepare())
        return;

    QuickSetupContext context(m_editing.pageContext());
    context.writeAll = [this] {
        m_drives.syncPreferences();
        m_transfers.commands().WriteAllCommand();
    };
    context.saveAs = m_main.hooks.saveAs;
    QuickSetupWizard wizard(std::move(context), &m_main);
    m_ctx.runModal(wizard);
}

} // namespace kx
