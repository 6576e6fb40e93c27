#pragma once

#include "comm/NodeTable.h"
#include "widgets/WindowServices.h"

#include <functional>
#include <memory>

class QComboBox;
class QString;

namespace kx {

struct AppContext;
class DriveRecognition;
class LinkWiring;
class NetworkScan;
class DriveSelectionWindow;
class MainWindow;
class NetworkTreeWindow;
class DriveRecognitionWindow;
struct DrivePreferences;

// Drive recognition and the drive network in the windowed program: the Drive Selection,
// Drive Network, Network Tree and recognition windows, the main window's "Scan Network" and
// "Go!" commands, the network tree of its tool bar and the scan the online
// sequence runs.
class DriveWiring
{
public:
    DriveWiring(MainWindow& mainWindow, AppContext& context, LinkWiring& link);
    ~DriveWiring();

    DriveRecognition& recognition() { return *m_recognition; }
    NetworkScan& networkScan() { return *m_network; }
    NodeTable& nodes() { return *m_nodes; }
    // Whoever opens the window, it works with the program setup as it stands now.
    DriveSelectionWindow& selectionWindow()
    {
        syncPreferences();
        return *m_selection;
    }
    NetworkTreeWindow& treeWindow() { return *m_tree; }
    DrivePreferences& preferences() { return *m_prefs; }
    // The services every tool window borrows: modal runs, the network scan and tree, help, the beep
    // and the project's name.
    const WindowServices& windowServices() const { return m_services; }

    // "Scan Network": the Drive Network window runs the scan.
    void scanNetwork();
    // "Go!" on the entry selected in NETWORK.
    void goToNetworkNode();
    // The silent scan of the online sequence; takes the scanned drive on success.
    bool scanAndTake();
    // "Go!" on a node's Parameters entry: take the drive over, read all, commit, overview.
    // Without it the drive is only taken over.
    std::function<bool(int station)> goParameters;
    // "Go!" on a node's monitor, keypad, trend recorder or diagnostics entry.
    std::function<void(NodeTable::EntryKind kind, int station)> openNetworkTool;
    // Copies the program settings the recognition reads.
    void syncPreferences();
    // While on, the recognition window is not shown again for the drive it showed last at the
    // same station (single-parameter transmits check the drive every time).
    void setKnownDriveQuiet(bool quiet) { m_knownDriveQuiet = quiet; }

private:
    void wire();
    QComboBox* networkCombo() const;

    MainWindow& m_main;
    AppContext& m_ctx;
    LinkWiring& m_link;
    std::unique_ptr<DrivePreferences> m_prefs;
    std::unique_ptr<NodeTable> m_nodes;
    std::unique_ptr<DriveRecognition> m_recognition;
    std::unique_ptr<NetworkScan> m_network;
    std::unique_ptr<DriveRecognitionWindow> m_winV;
    std::unique_ptr<DriveSelectionWindow> m_selection;
    std::unique_ptr<NetworkTreeWindow> m_tree;
    WindowServices m_services;
    bool m_knownDriveQuiet = false;
    QString m_lastShownDrive; // station, type and firmware of the last recognition window
};

} // namespace kx
