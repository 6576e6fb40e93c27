#pragma once

#include <functional>
#include <memory>

namespace kx {

struct AppContext;
struct GroupPageContext;
class GroupTransmitter;
class MainWindow;
class ParameterOverviewWindow;

// Gives the main window its parameter-editing commands: the four group pages, the overview of
// program memory and the modified parameter list.
class EditingWiring
{
public:
    EditingWiring(AppContext& context, MainWindow& main);
    ~EditingWiring();

    // On a network link, has the user pick the drive a page talks to; false ends the command.
    std::function<bool()> chooseNetworkNode;
    // The drive side of the pages' transmit buttons, once the link and the engine exist.
    void setTransmitter(GroupTransmitter* transmitter) { m_transmitter = transmitter; }
    // The overview window, created once and reused (the modified list makes a fresh one); it
    // reads the preferences as they are when it is asked for.
    ParameterOverviewWindow& overview();
    void openProgramMemoryOverview();
    void openModifiedList();
    // What a group page needs, with the preferences as they stand now.
    GroupPageContext pageContext();

private:
    AppContext& m_ctx;
    MainWindow& m_main;
    GroupTransmitter* m_transmitter = nullptr;
    std::unique_ptr<ParameterOverviewWindow> m_overview;
};

} // namespace kx
