/*
 * Builds the file-command logic with hooks into the main window, the project information window
 * and subsystems set up later. It then binds the file commands and the main window's save,
 * command-line open and reopen hooks to that logic. Every command runs inside withPreferences,
 * which copies the current program preferences in before the command and copies the software
 * choices back afterwards.
 */
#include "app/FileCommandWiring.h"

#include "app/AppContext.h"
#include "app/Preferences.h"
#include "app/ShellState.h"
#include "app/ui/MainWindow.h"
#include "app/ui/ProjectInformationWindow.h"
#include "model/ProgramMemory.h"

#include <QApplication>

namespace kx {

FileCommandWiring::FileCommandWiring(AppContext& context, MainWindow& main,
                                     ProjectInformationWindow* information)
    : m_ctx(context), m_main(main)
{
    FileCommands::Hooks hooks;
    hooks.isBusy = [this] { return bool(m_ctx.state.TransferBusy); };
    hooks.refreshStatus = [this] {
        // The caption comes from program memory, so a command that changes it also changes the
        // window title.
        m_main.setWindowTitle(m_ctx.memory.caption);
        m_main.refreshStatus();
    };
    hooks.historyChanged = [this] { m_main.rebuildHistory(); };
    // Without an information window the two project-information hooks stay unset.
    if (information) {
        hooks.editProjectInformation = [this, information](ProjectInformation&) {
            information->setAfterLoad(false);
            m_ctx.runModal(*information);
            // True lets the command go on; a cancelled window stops it.
            return !information->cancelled();
        };
        hooks.showProjectInformation = [this, information](const ProjectInformation&) {
            information->setAfterLoad(true);
            m_ctx.runModal(*information);
        };
    }
    // The hook reads the public member when it runs, so the overview can be supplied after this
    // constructor; while that member is unset the hook does nothing.
    hooks.openOverview = [this] {
        if (openOverview)
            openOverview();
    };
    hooks.offerBackupDownload = [this] {
        if (offerBackupDownload)
            offerBackupDownload();
    };
    hooks.beep = [] { QApplication::beep(); };
    m_commands = std::make_unique<FileCommands>(m_ctx.memory, m_ctx.prompt, m_ctx.log, m_preferences,
                                                m_ctx.state, &m_ctx.history, std::move(hooks));

    m_main.wire(MainCommand::Open, [this] { withPreferences([this] { return m_commands->Open(); }); });
    m_main.wire(MainCommand::OpenBackup,
                [this] { withPreferences([this] { return m_commands->OpenBackup(); }); });
    m_main.wire(MainCommand::Save, [this] { withPreferences([this] { return m_commands->Save(); }); });
    m_main.wire(MainCommand::SaveAs, [this] { withPreferences([this] { return m_commands->SaveAs(); }); });
    m_main.hooks.saveAs = [this] { return withPreferences([this] { return m_commands->SaveAs(); }); };
    m_main.hooks.openProjectFile = [this](const QString& path) {
        // path is captured by reference; that holds because withPreferences runs the command
        // before it returns.
        return withPreferences([this, &path] { return m_commands->OpenPath(path, OpenKind::CommandLine); });
    };
    m_main.hooks.reopenHistory = [this](int n) {
        return withPreferences([this, n] { return m_commands->ReopenHistory(n); });
    };
    // Fills the reopen items once at start.
    m_main.rebuildHistory();
}

template <typename F> bool FileCommandWiring::withPreferences(F&& command)
{
    Preferences& prefs = m_ctx.prefs;
    m_preferences.StandardSoftware = prefs.StandardSoftware;
    m_preferences.TransparentSoftware = prefs.TransparentSoftware;
    m_preferences.OverviewAfterDriveRead = prefs.OverviewAfterRead;
    m_preferences.OverviewAfterFileLoad = prefs.OverviewAfterFileLoad;
    m_preferences.AdvancedAccess = prefs.AdvancedAccess;
    // Only the two software choices are written back; changes a command makes to the other copied
    // preferences are not kept.
    const bool ok = command();
    prefs.StandardSoftware = m_preferences.StandardSoftware;
    prefs.TransparentSoftware = m_preferences.TransparentSoftware;
    return ok;
}

} // namespace kx
