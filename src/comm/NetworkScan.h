#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace kx {

class DriveLink;
class DriveRecognition;
class EventLog;
class NodeTable;
class PromptService;
struct DrivePreferences;

// The multi-drop network: the station scan that fills the node table and the network tree, and
// the network-mode check every single-drive command makes first.
//
// NetworkScanWindow: its start timer calls ScanNetwork() once the window is on screen, shows the
// progress the showProgress hook gives, and closes when it returns; its Cancel button calls
// requestCancel() and closes. The main window's "Scan Network" command shows NetworkScanWindow and is
// the openScanWindow hook; NetworkTreeWindow's SelectNetworkNode is the selectNetworkNode hook.
class NetworkScan
{
public:
    enum class Outcome { Completed, Cancelled, Offline };

    struct Hooks
    {
        // NodeAddressDisplay and ProgressBar1; (0, max) also resets the bar.
        std::function<void(int address, int maximum)> showProgress;
        // The main window's NETWORK tree: cleared with its root "DRIVE MASTER NETWORK" added.
        std::function<void()> clearTree;
        // A found drive: its entry under the root and the five children under it.
        std::function<void(int address, const QString& nodeText, const QStringList& children)> addNode;
        std::function<void()> expandRoot;
        // Lets the user act between stations; QCoreApplication::processEvents when empty.
        std::function<void()> pumpEvents;
        // "Scan Network": shows NetworkScanWindow, which runs ScanNetwork.
        std::function<void()> openScanWindow;
        // NetworkTreeWindow in selection mode: station address, or -1.
        std::function<int()> selectNetworkNode;
    };

    NetworkScan(DriveLink& link, DriveRecognition& recognition, NodeTable& nodes, PromptService& prompt,
                EventLog& log, const DrivePreferences& preferences);

    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }
    Hooks& hooks() { return m_hooks; }

    // Probes stations 1..NSC.
    Outcome ScanNetwork();
    void requestCancel() { m_cancel = true; }
    bool cancelled() const { return m_cancel; }

    // The check of the commands that talk to one drive: on a network, makes sure it has been
    // scanned (offering the scan) and has the user pick a node, which becomes the station.
    // True on a single-drive link; false when the command must end.
    bool ChooseNetworkNode();

    static QString notScannedQuestion();

private:
    void progress(int address, int maximum);

    DriveLink& m_link;
    DriveRecognition& m_recognition;
    NodeTable& m_nodes;
    PromptService& m_prompt;
    EventLog& m_log;
    const DrivePreferences& m_preferences;
    Hooks m_hooks;
    bool m_cancel = false;
};

} // namespace kx
