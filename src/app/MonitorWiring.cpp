/*
 * Builds the one keypad window and the one monitor panel on the shared drive link, and wires the
 * main window's Keypad, Diagnostics and Monitor commands and the node table's "Go!" hook to open
 * them. The keypad and panel live as long as this object. A diagnostics window is built on the
 * stack for each use and is recorded in m_diagnostics only while its modal run lasts, so the
 * keypad's pollerRunning check can ask its readout. The trend recorder is handed the keypad here
 * and has it taken back in the destructor.
 */
#include "app/MonitorWiring.h"

#include "app/AppContext.h"
#include "app/DriveWiring.h"
#include "app/LinkWiring.h"
#include "app/MainCommand.h"
#include "app/Preferences.h"
#include "app/ReportHooks.h"
#include "app/ShellState.h"
#include "app/TrendWiring.h"
#include "app/ui/MainWindow.h"
#include "app/ui/OperatorWarningWindow.h"
#include "comm/ui/NetworkTreeWindow.h"
#include "monitor/MonitorPoller.h"
#include "monitor/StatusReadout.h"
#include "monitor/ui/DiagnosticsWindow.h"
#include "monitor/ui/KeypadWindow.h"
#include "monitor/ui/MonitorPanelWindow.h"
#include "trend/TrendAcquisition.h"
#include "trend/ui/TrendRecorderWindow.h"

namespace kx {

MonitorWiring::MonitorWiring(MainWindow& mainWindow, AppContext& context, LinkWiring& link,
                             DriveWiring& drives, TrendWiring& trend, OperatorWarningWindow* warning)
    : m_main(mainWindow), m_ctx(context), m_warning(warning), m_recorder(trend.window()), m_link(link),
      m_drives(drives)
{
    m_keypad = std::make_unique<KeypadWindow>(link.link(), context.memory, context.prompt, context.log,
                                              trend.pollOwner(), drives.windowServices(), &mainWindow);
    m_keypad->setNodeTable(&drives.nodes());
    m_keypad->keepToolBarLayout(&context.settings);
    // The keypad calls this hook before it opens, so the warning follows the OperatorWarning
    // preference as it stands at that moment.
    m_keypad->beforeOpening = [this] { warnOperator(); };
    // The preferences are read at each call, so changes made after construction reach the keypad's
    // confirmations. askOnExit comes from ConfirmKeypadClose.
    m_keypad->optionsSource = [this] {
        const Preferences& p = m_ctx.prefs;
        KeypadOptions o;
        o.confirmRun = p.ConfirmRun;
        o.confirmStop = p.ConfirmStop;
        o.confirmReset = p.ConfirmReset;
        o.confirmReference = p.ConfirmReference;
        o.confirmDirection = p.ConfirmDirection;
        o.askOnExit = p.ConfirmKeypadClose;
        return o;
    };
    m_panel = std::make_unique<MonitorPanelWindow>(link.link(), context.memory, context.prompt,
                                                   context.settings, context.log, trend.pollOwner(),
                                                   drives.windowServices(), &mainWindow);
    m_panel->setNodeTable(&drives.nodes());
    m_panel->setKeypad(m_keypad.get());
    m_panel->report = reportPrinterHooks(context);
    // Cancelled, the print-out carries no lines.
    m_panel->report.commentLines = [this] {
        return askReportInformation(m_ctx, m_panel.get()).value_or(QStringList());
    };
    // Polling counts as running when any of three pollers runs: the trend acquisition, the panel's
    // poller, or the readout of a diagnostics window that is open. m_diagnostics is null outside
    // openDiagnostics, so the last term is then false.
    m_keypad->controller().pollerRunning = [this] {
        return m_recorder.acquisition().isRunning() || m_panel->poller().isRunning() ||
               (m_diagnostics && m_diagnostics->readout().isRunning());
    };
    m_recorder.setKeypad(m_keypad.get());

    m_main.wire(MainCommand::Keypad, [this] { openKeypad(); });
    m_main.wire(MainCommand::Diagnostics, [this] { openDiagnostics(); });
    m_main.wire(MainCommand::Monitor, [this] { openMonitorPanel(); });
    // "Go!" has already made the node the station of the next exchange; other tools keep their hook.
    auto previous = drives.openNetworkTool;
    drives.openNetworkTool = [this, previous](NodeTable::EntryKind kind, int station) {
        if (kind == NodeTable::EntryKind::Keypad)
            openKeypad();
        else if (kind == NodeTable::EntryKind::Diagnostics)
            openDiagnostics();
        else if (kind == NodeTable::EntryKind::Monitors)
            openMonitorPanel();
        else if (previous)
            previous(kind, station);
    };
}

MonitorWiring::~MonitorWiring()
{
    // The recorder outlives the keypad.
    m_recorder.setKeypad(nullptr);
}

void MonitorWiring::warnOperator()
{
    // No warning is shown when no warning window was given or when OperatorWarning is off.
    if (m_warning && m_ctx.prefs.OperatorWarning)
        m_ctx.runModal(*m_warning);
}

void MonitorWiring::openKeypad()
{
    // A keypad that is already open is only brought forward. Neither the warning nor a second
    // modal run happens.
    if (m_keypad->isOpen()) {
        m_keypad->showKeypad();
        return;
    }
    warnOperator();
    m_ctx.runModal(*m_keypad);
}

} // namespace kx

namespace kx {

void MonitorWiring::openMonitorPanel()
{
    m_ctx.runModal(*m_panel);
}

void MonitorWiring::openDiagnostics()
{
    // Built fresh for each use with the keypad controller's owner, so it shares the keypad's
    // polling owner.
    DiagnosticsWindow window(m_link.link(), m_ctx.prompt, m_ctx.log, m_keypad->controller().owner(),
                             m_drives.windowServices(), &m_main);
    window.setNodeTable(&m_drives.nodes());
    window.keepToolBarLayout(&m_ctx.settings);
    window.setKeypad(m_keypad.get());
    window.report = reportPrinterHooks(m_ctx);
    // The lambda captures the local window by reference. The window and these hooks both end when
    // this function returns.
    window.report.commentLines = [this, &window] {
        return askReportInformation(m_ctx, &window).value_or(QStringList());
    };
    // Set only for the modal run and cleared before the window is destroyed, so pollerRunning
    // never reaches a destroyed window.
    m_diagnostics = &window;
    m_ctx.runModal(window);
    m_diagnostics = nullptr;
}

} // namespace kx
