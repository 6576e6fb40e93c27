#pragma once

#include <functional>
#include <memory>

namespace kx {

struct AppContext;
class DriveCommands;
class DriveWiring;
class FactoryDefaults;
class LinkWiring;
class TINITMODE;
class TMainForm;
class TPRMVIEW1;
class TStatusWin;
class TransferEngine;

// Parameter transfer in the windowed program: the engine with its Data Transfer window, the
// whole-drive commands of the main window, factory defaults and the default-class window.
class TransferWiring
{
public:
    TransferWiring(TMainForm& mainForm, AppContext& context, LinkWiring& link, DriveWiring& drives);
    ~TransferWiring();

    // The parameter overview the commands open (none: they end after their log line).
    std::function<TPRMVIEW1*()> overview;

    TransferEngine& engine() { return *m_engine; }
    DriveCommands& commands() { return *m_commands; }
    FactoryDefaults& defaults() { return *m_defaults; }
    TStatusWin& statusWindow() { return *m_status; }
    TINITMODE& initWindow() { return *m_init; }

private:
    void wire();
    // The drive commands read the program settings as they are now.
    template <typename F>
    void runCommand(F command);

    TMainForm& m_main;
    AppContext& m_ctx;
    LinkWiring& m_link;
    DriveWiring& m_drives;
    std::unique_ptr<TransferEngine> m_engine;
    std::unique_ptr<DriveCommands> m_commands;
    std::unique_ptr<FactoryDefaults> m_defaults;
    std::unique_ptr<TStatusWin> m_status;
    std::unique_ptr<TINITMODE> m_init;
};

} // namespace kx
