#pragma once

#include <functional>
#include <memory>

namespace kx {

struct AppContext;
class DriveCommands;
class DriveWiring;
class FactoryDefaults;
class LinkWiring;
class DriveInitializationWindow;
class MainWindow;
class ParameterOverviewWindow;
class DataTransferWindow;
class TransferEngine;

// Parameter transfer in the windowed program: the engine with its Data Transfer window, the
// whole-drive commands of the main window, factory defaults and the default-class window.
class TransferWiring
{
public:
    TransferWiring(MainWindow& mainWindow, AppContext& context, LinkWiring& link, DriveWiring& drives);
    ~TransferWiring();

    // The parameter overview the commands open (none: they end after their log line).
    std::function<ParameterOverviewWindow*()> overview;

    TransferEngine& engine() { return *m_engine; }
    DriveCommands& commands() { return *m_commands; }
    FactoryDefaults& defaults() { return *m_defaults; }
    DataTransferWindow& statusWindow() { return *m_status; }
    DriveInitializationWindow& initWindow() { return *m_init; }

private:
    void wire();
    // The drive commands read the program settings as they are now.
    template <typename F> void runCommand(F command);

    MainWindow& m_main;
    AppContext& m_ctx;
    LinkWiring& m_link;
    DriveWiring& m_drives;
    std::unique_ptr<TransferEngine> m_engine;
    std::unique_ptr<DriveCommands> m_commands;
    std::unique_ptr<FactoryDefaults> m_defaults;
    std::unique_ptr<DataTransferWindow> m_status;
    std::unique_ptr<DriveInitializationWindow> m_init;
};

} // namespace kx
