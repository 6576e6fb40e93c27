/*
 * Builds the drive-recognition and network-scan parts on the shared link and connects them to the
 * main window. The constructor creates the owned preferences copy and node table, then
 * recognition, scan and their windows. `wire()` then fills every hook with lambdas that capture
 * `this`. Each command entry point first copies the application preferences into the owned copy,
 * so changes take effect at the next scan. The tool bar's network combo is filled by the scan
 * hooks and read back when the user picks a node.
 */
#include "app/DriveWiring.h"

#include "app/AppContext.h"
#include "app/LinkWiring.h"
#include "app/Preferences.h"
#include "app/ShellState.h"
#include "app/ui/MainWindow.h"
#include "comm/DriveLink.h"
#include "comm/DrivePreferences.h"
#include "comm/DriveRecognition.h"
#include "comm/NetworkScan.h"
#include "comm/NodeTable.h"
#include "comm/SerialSettings.h"
#include "comm/ui/DriveRecognitionWindow.h"
#include "comm/ui/DriveSelectionWindow.h"
#include "comm/ui/NetworkScanWindow.h"
#include "comm/ui/NetworkTreeWindow.h"
#include "files/DefinitionFiles.h"
#include "model/ProgramMemory.h"
#include "services/EventLog.h"
#include "services/PromptService.h"
#include "services/SettingsStore.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>

namespace kx {

// The preferences copy and node table are made in the initialiser list because the body passes
// `*m_prefs` and `*m_nodes` on. Recognition is made before the scan and selection window because
// both take a reference to it.
DriveWiring::DriveWiring(MainWindow& mainWindow, AppContext& context, LinkWiring& link)
    : m_main(mainWindow), m_ctx(context), m_link(link), m_prefs(std::make_unique<DrivePreferences>()),
      m_nodes(std::make_unique<NodeTable>())
{
    DriveLink& driveLink = link.link();
    m_recognition = std::make_unique<DriveRecognition>(driveLink, m_ctx.memory, m_ctx.prompt, *m_prefs);
    m_network =
        std::make_unique<NetworkScan>(driveLink, *m_recognition, *m_nodes, m_ctx.prompt, m_ctx.log, *m_prefs);
    m_winV = std::make_unique<DriveRecognitionWindow>(&m_main);
    m_selection = std::make_unique<DriveSelectionWindow>(m_ctx.memory, *m_recognition, driveLink,
                                                         m_ctx.prompt, m_ctx.log, *m_prefs, &m_main);
    m_tree = std::make_unique<NetworkTreeWindow>(*m_nodes, m_ctx.prompt, &m_main);
    wire();
}

DriveWiring::~DriveWiring() = default;

// Field-by-field copy. A drive preference not listed here keeps its previous value in the drive
// code.
void DriveWiring::syncPreferences()
{
    const Preferences& p = m_ctx.prefs;
    m_prefs->StandardSoftware = p.StandardSoftware;
    m_prefs->TransparentSoftware = p.TransparentSoftware;
    m_prefs->ConfirmDriveWrite = p.ConfirmDriveWrite;
    m_prefs->ScanAfterOnline = p.ScanAfterOnline;
    m_prefs->OfferBackupAfterStart = p.OfferBackupAfterStart;
    m_prefs->OverviewAfterRead = p.OverviewAfterRead;
    m_prefs->ShowScanInformation = p.ShowScanInformation;
    m_prefs->AdvancedAccess = p.AdvancedAccess;
    m_prefs->CheckLimitsOnRead = p.CheckLimitsOnRead;
    m_prefs->VerifyDownload = p.VerifyDownload;
    m_prefs->NodesToScan = p.NodesToScan;
}

// Looked up by object name on each call; it can return null, and every caller checks for that.
QComboBox* DriveWiring::networkCombo() const
{
    return m_main.findChild<QComboBox*>(QStringLiteral("NETWORK"));
}

void DriveWiring::wire()
{
    DriveRecognition::Hooks recognition;
    // The key joins station address, type and firmware. With `m_knownDriveQuiet` set, the same
    // drive on the same station twice (for example station 5 with unchanged type and firmware)
    // opens the window once. The key is updated whenever the window is shown.
    recognition.showRecognitionWindow = [this](const QString& type, const QString& firmware) {
        const QString drive =
            QStringLiteral("%1|%2|%3").arg(m_link.link().settings().stationAddress).arg(type, firmware);
        if (m_knownDriveQuiet && drive == m_lastShownDrive)
            return;
        m_lastShownDrive = drive;
        m_winV->showResult(type, firmware);
        m_ctx.runModal(*m_winV);
    };
    recognition.setScanButtonsEnabled = [this](bool on) { m_selection->setScanButtonsEnabled(on); };
    recognition.selectInWindow = [this](int firmware, int type) {
        m_selection->selectPositions(firmware, type);
    };
    recognition.beep = [] { QApplication::beep(); };
    recognition.activateDefinitionFile = [this](int position) {
        return ActivateDefinitionFile(m_ctx.memory, m_ctx.prompt, position);
    };
    m_recognition->setHooks(std::move(recognition));
    // Saves the setting and also updates the owned copy, so the choice applies at once without
    // waiting for the next sync.
    m_winV->storeShowAgain = [this](bool show) {
        m_ctx.prefs.store(m_ctx.settings, &Preferences::ShowScanInformation, show);
        m_prefs->ShowScanInformation = show;
    };
    m_selection->openSerialSetup = [this] { m_link.showSerialSetup(); };
    m_selection->showHelp = [this](const QString& topic) { m_main.showHelp(topic); };
    m_tree->runModal = [this](QDialog& d) { return m_ctx.runModal(d); };

    NetworkScan::Hooks& network = m_network->hooks();
    // The tool bar's tree combo shows entries indented and keeps each one's own text as its data.
    network.clearTree = [this] {
        if (QComboBox* combo = networkCombo()) {
            combo->clear();
            combo->addItem(NodeTable::rootText(), NodeTable::rootText());
        }
    };
    network.addNode = [this](int, const QString& nodeText, const QStringList& children) {
        if (QComboBox* combo = networkCombo()) {
            // Nodes are indented 3 spaces and their children 6; the indentation is only on the
            // display text.
            combo->addItem(QStringLiteral("   ") + nodeText, nodeText);
            for (const QString& child : children)
                combo->addItem(QStringLiteral("      ") + child, child);
        }
    };
    network.openScanWindow = [this] { scanNetwork(); };
    network.selectNetworkNode = [this] { return m_tree->SelectNetworkNode(); };

    m_services.runModal = [this](QDialog& d) { return m_ctx.runModal(d); };
    m_services.scanNetwork = [this] { scanNetwork(); };
    m_services.showNetwork = [this] { m_tree->view(); };
    m_services.openHelp = [this](const QString& topic) { m_main.showHelp(topic); };
    m_services.beep = [] { QApplication::beep(); };
    m_services.projectName = [this] { return m_ctx.state.CurrentProjectFile; };

    m_main.hooks.scanDrive = [this] { return scanAndTake(); };
    m_main.wire(MainCommand::ScanNetwork, [this] { scanNetwork(); });
    m_main.wire(MainCommand::GoNetwork, [this] { goToNetworkNode(); });
    if (QAction* go = m_main.item(QStringLiteral("GoNetwork")))
        go->setToolTip(QStringLiteral("Select network item and then press 'Go' button"));
}

// Uses the silent scan; the drive is only taken over when it was found.
bool DriveWiring::scanAndTake()
{
    syncPreferences();
    if (!m_recognition->ScanDrive(ScanMode::Silent))
        return false;
    m_recognition->TakeScannedDrive();
    return true;
}

void DriveWiring::scanNetwork()
{
    syncPreferences();
    // Created per scan, as its start timer runs once.
    NetworkScanWindow window(*m_network, &m_main);
    m_ctx.runModal(window);
}

void DriveWiring::goToNetworkNode()
{
    QComboBox* combo = networkCombo();
    // `currentIndex()` is −1 for an empty combo.
    if (!combo || combo->currentIndex() < 0)
        return;
    const QString entry = combo->currentData().toString();
    const int address = NodeTable::addressOf(entry);
    // Entries that yield an address below 1 do nothing.
    if (address < 1)
        return;
    syncPreferences();
    // The link's station address is switched before anything opens, so the following traffic goes
    // to the chosen node, and it stays switched afterwards.
    m_link.link().settings().stationAddress = address;
    switch (NodeTable::kindOf(entry)) {
    // A parameter entry uses the `goParameters` hook if set; otherwise it falls back to a silent
    // scan and takes over the drive when one answers.
    case NodeTable::EntryKind::Parameters:
        if (goParameters)
            goParameters(address);
        else if (m_recognition->ScanDrive(ScanMode::Silent))
            m_recognition->takeOverScannedDrive();
        break;
    default:
        // Monitors, keypad, trend recorder and diagnostics open through their own subsystems.
        if (openNetworkTool)
            openNetworkTool(NodeTable::kindOf(entry), address);
        break;
    }
    // Runs after every path that got past the checks above, whichever branch was taken.
    m_main.refreshStatus();
}

} // namespace kx
