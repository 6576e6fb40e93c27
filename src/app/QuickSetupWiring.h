#pragma once

namespace kx {

struct AppContext;
class DriveWiring;
class EditingWiring;
class LinkWiring;
class MainWindow;
class TransferWiring;

// Gives the main window its "Quick setup" command: the selection window while offline, the
// drive selection or the online button as chosen, then the wizard, which writes through the
// transfer engine or saves through "Save as...".
class QuickSetupWiring
{
public:
    QuickSetupWiring(AppContext& context, MainWindow& main, EditingWiring& editing, LinkWiring& link,
                     DriveWiring& drives, TransferWiring& transfers);

    void startQuickSetup();

private:
    AppContext& m_ctx;
    MainWindow& m_main;
    EditingWiring& m_editing;
    LinkWiring& m_link;
    DriveWiring& m_drives;
    TransferWiring& m_transfers;
};

} // namespace kx
