#pragma once

#include "widgets/WindowServices.h"

#include <functional>
#include <memory>

namespace kx {

struct AppContext;
class DriveWiring;
class EditingWiring;
class LinkWiring;
class MainWindow;
class VisualSetupWindow;
enum class VisualCommand;

// The visual programming screen in the windowed program: the one window, the main window's
// "Visual setup" command that shows it, and its menus forwarded to the main window's commands.
class VisualSetupWiring
{
public:
    VisualSetupWiring(AppContext& context, MainWindow& main, EditingWiring& editing);
    ~VisualSetupWiring();

    // The link and the drive network, once they exist; without them the screen runs as offline.
    void attachNetwork(LinkWiring& link, DriveWiring& drives);
    // "Overview parameters in the drive" (ViewDriveSettings of the whole-drive commands).
    std::function<void()> viewDriveSettings;

    VisualSetupWindow& window() { return *m_window; }
    void showVisualSetup();
    void runCommand(VisualCommand command);

private:
    AppContext& m_ctx;
    MainWindow& m_main;
    // The program's services, but the screen's "Scan Network" runs the main window's command (busy
    // guard and status refresh included); created before the window, which keeps a reference.
    WindowServices m_services;
    std::unique_ptr<VisualSetupWindow> m_window;
};

} // namespace kx
