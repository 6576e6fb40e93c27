#pragma once

#include "files/FileCommands.h"
#include "files/FilePreferences.h"

#include <functional>
#include <memory>

namespace kx {

struct AppContext;
class MainWindow;
class ProjectInformationWindow;

// Gives the main window its file commands: Open, Open backup, Save, Save as, the reopen items
// and the project named on the command line, all on the file-command logic.
class FileCommandWiring
{
public:
    FileCommandWiring(AppContext& context, MainWindow& main, ProjectInformationWindow* information);

    FileCommands& commands() { return *m_commands; }
    // Set by the subsystems that come later.
    std::function<void()> openOverview;
    std::function<void()> offerBackupDownload;

private:
    // The file commands read the preferences as the program setup holds them, and Open may
    // switch "Standard software" for the rest of the run.
    template <typename F> bool withPreferences(F&& command);

    AppContext& m_ctx;
    MainWindow& m_main;
    FilePreferences m_preferences;
    std::unique_ptr<FileCommands> m_commands;
};

} // namespace kx
