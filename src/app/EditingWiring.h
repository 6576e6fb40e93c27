#pragma once

#include "editing/ParameterSearch.h"

#include <functional>
#include <memory>

namespace kx {

struct AppContext;
struct GroupPageContext;
class GroupTransmitter;
class MainWindow;
class ParameterOverviewWindow;

// Gives the main window its parameter-editing commands: the four group pages, the overview of
// program memory, the modified parameter list and the parameter search.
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
    // "Search for parameters": the search window, then the overview of the hits.
    void searchParameters();
    // "Compare two project files": both chosen and opened as Open does, then the overview lists
    // the settings that differ; program memory is not touched.
    void compareProjectFiles();
    // A search with a given text, without the window (the visual programming screen's buttons).
    void directSearch(const QString& text);
    // What a group page needs, with the preferences as they stand now.
    GroupPageContext pageContext();

private:
    AppContext& m_ctx;
    MainWindow& m_main;
    GroupTransmitter* m_transmitter = nullptr;
    std::unique_ptr<ParameterOverviewWindow> m_overview;
    ParameterSearch m_search;
};

} // namespace kx
