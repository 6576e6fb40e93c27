/*
 * Builds the parameter-transfer subsystem and connects it to the main window, the link and the
 * drive network. The constructor creates the engine first because the drive commands and the Data
 * Transfer window take references to it, and the factory defaults take the commands. wire() then
 * gives each part its hooks and binds the main window's commands. Every whole-drive command that
 * returns nothing goes through runCommand, so it reads the drive preferences as they are at that
 * moment.
 */
#include "app/TransferWiring.h"

#include "app/AppContext.h"
#include "app/DriveWiring.h"
#include "app/LinkWiring.h"
#include "app/ShellState.h"
#include "app/ui/MainWindow.h"
#include "comm/DriveLink.h"
#include "comm/DrivePreferences.h"
#include "comm/ui/DriveSelectionWindow.h"
#include "editing/ui/ParameterOverviewWindow.h"
#include "model/ProgramMemory.h"
#include "transfer/DriveCommands.h"
#include "transfer/FactoryDefaults.h"
#include "transfer/TransferEngine.h"
#include "transfer/ui/DataTransferWindow.h"
#include "transfer/ui/DriveInitializationWindow.h"

#include <QApplication>
#include <QFileInfo>

namespace kx {

TransferWiring::TransferWiring(MainWindow& mainWindow, AppContext& context, LinkWiring& link,
                               DriveWiring& drives)
    : m_main(mainWindow), m_ctx(context), m_link(link), m_drives(drives)
{
    DriveLink& driveLink = link.link();
    m_engine = std::make_unique<TransferEngine>(driveLink, m_ctx.memory, m_ctx.prompt, m_ctx.log,
                                                drives.preferences(), drives.recognition());
    m_commands = std::make_unique<DriveCommands>(driveLink, m_ctx.memory, m_ctx.prompt, m_ctx.log,
                                                 drives.preferences(), drives.recognition(),
                                                 drives.networkScan(), *m_engine);
    m_defaults =
        std::make_unique<FactoryDefaults>(m_ctx.memory, m_ctx.prompt, m_ctx.log, driveLink, *m_commands);
    m_status = std::make_unique<DataTransferWindow>(*m_engine, m_ctx.prompt, &m_main);
    m_init = std::make_unique<DriveInitializationWindow>(m_ctx.settings, &m_main);
    wire();
}

TransferWiring::~TransferWiring()
{
    // Members are destroyed in reverse order, so m_status is destroyed before m_engine. Clearing
    // the progress pointer first keeps the engine from holding a pointer to a destroyed window
    // during its own teardown.
    m_engine->setProgress(nullptr);
}

template <typename F> void TransferWiring::runCommand(F command)
{
    // Pushes the current program settings into the drive preferences before the command reads
    // them. Without this, a command would work with the values from whatever sync ran earlier.
    m_drives.syncPreferences();
    command();
}

void TransferWiring::wire()
{
    // The engine reports its progress into the Data Transfer window, which the constructor created
    // for that purpose.
    m_engine->setProgress(m_status.get());
    m_engine->setBeep([] { QApplication::beep(); });
    // FactoryDefaults clears the modified flag only through this hook, because it has no access to
    // the shell state.
    m_defaults->setClearModified([this] { m_ctx.state.MemoryModified = false; });

    DriveCommands::Hooks hooks;
    hooks.openSerialSetup = [this] { m_link.showSerialSetup(); };
    hooks.showDriveSelection = [this] { m_ctx.runModal(m_drives.selectionWindow()); };
    hooks.refreshStatus = [this] { m_main.refreshStatus(); };
    // The overview may be unset or may return null. In either case the hook does nothing, and the
    // command ends after its log line.
    hooks.openOverview = [this] {
        if (ParameterOverviewWindow* view = overview ? overview() : nullptr)
            view->openProgramMemory();
    };
    // Only the scanned type code and flash value reach the comparison. The first two arguments are
    // ignored.
    hooks.buildComparison = [this](int, int, int scannedTypeCode, int scannedFlash) {
        if (ParameterOverviewWindow* view = overview ? overview() : nullptr)
            view->showComparison(scannedTypeCode, scannedFlash);
    };
    hooks.showDriveSettings = [this] {
        if (ParameterOverviewWindow* view = overview ? overview() : nullptr)
            view->openDriveMemory();
    };
    // The main window's answer to its save offer decides whether the command may overwrite program
    // memory.
    hooks.mayReplaceMemory = [this] { return m_main.offerToSaveMemory(); };
    // Program memory now holds the file, as after Open: the status line and the next Save say so.
    hooks.fileLoaded = [this](const QString& path, const ProjectInformation& information) {
        ShellState& state = m_ctx.state;
        // QFileInfo resolves a relative path against the current folder. This makes the stored
        // project file absolute, so it stays correct for the next Save.
        state.CurrentProjectFile = QFileInfo(path).absoluteFilePath();
        state.MemoryModified = false;
        state.Information = information;
        m_main.setWindowTitle(m_ctx.memory.caption);
        m_main.addToHistory(path);
        m_main.refreshStatus();
    };
    m_commands->setHooks(std::move(hooks));

    // These commands go through runCommand, so each one syncs the preferences before it starts.
    m_main.wire(MainCommand::ReadAll, [this] { runCommand([this] { m_commands->ReadAllCommand(); }); });
    m_main.wire(MainCommand::WriteAll, [this] { runCommand([this] { m_commands->WriteAllCommand(); }); });
    m_main.wire(MainCommand::CompareMemory, [this] { runCommand([this] { m_commands->CompareCommand(); }); });
    m_main.wire(MainCommand::CompareFile,
                [this] { runCommand([this] { m_commands->CompareWithFileCommand(); }); });
    m_main.wire(MainCommand::RestoreDefault,
                [this] { runCommand([this] { m_defaults->RestoreDefaults(); }); });
    // This hook, automaticScan and goParameters sync the preferences themselves instead of using
    // runCommand. They must return the command's result, and runCommand discards it.
    m_main.hooks.makeBackup = [this] {
        m_drives.syncPreferences();
        return m_commands->BackupDrive();
    };
    m_main.hooks.showDriveInitialization = [this] {
        // The window is switched to default-class mode before it runs modally, so each opening
        // starts in that mode.
        m_init->showDefaultClassMode();
        m_ctx.runModal(*m_init);
    };
    m_main.wire(MainCommand::DriveSelection,
                [this] { runCommand([this] { m_commands->DriveSelectionCommand(); }); });
    m_link.afterGoingOnline = [this] { runCommand([this] { m_commands->AfterGoingOnline(); }); };
    m_link.automaticScan = [this] {
        m_drives.syncPreferences();
        return m_commands->AutomaticScan();
    };
    m_drives.goParameters = [this](int station) {
        m_drives.syncPreferences();
        return m_commands->GoNetworkParameters(station);
    };
}

} // namespace kx
