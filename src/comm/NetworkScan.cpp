/*
 * Runs the station scan and the network-node check, reaching the user interface only through the
 * optional hooks, each of which is skipped when empty. ScanNetwork() probes each station in turn,
 * filling the node table and tree and setting the link's scanned flag. ChooseNetworkNode() relies
 * on that flag and writes the chosen station into the link settings.
 */
#include "comm/NetworkScan.h"

#include "comm/DriveLink.h"
#include "comm/DrivePreferences.h"
#include "comm/DriveRecognition.h"
#include "comm/NodeTable.h"
#include "comm/RegisterMap.h"
#include "comm/SerialSettings.h"
#include "model/DriveCatalogue.h"
#include "services/EventLog.h"
#include "services/PromptService.h"

#include <QCoreApplication>

namespace kx {

namespace {
constexpr int kNodeRatingChars = 20;
}

NetworkScan::NetworkScan(DriveLink& link, DriveRecognition& recognition, NodeTable& nodes,
                         PromptService& prompt, EventLog& log, const DrivePreferences& preferences)
    : m_link(link), m_recognition(recognition), m_nodes(nodes), m_prompt(prompt), m_log(log),
      m_preferences(preferences)
{
}

QString NetworkScan::notScannedQuestion()
{
    return QStringLiteral(
        "Network has not been scanned!, would you like to scan the Drive Network now?\n"
        "NOTE: It is not possible to use this feature when the Drive Network has not been scanned.");
}

void NetworkScan::progress(int address, int maximum)
{
    if (m_hooks.showProgress)
        m_hooks.showProgress(address, maximum);
}

NetworkScan::Outcome NetworkScan::ScanNetwork()
{
    m_cancel = false;
    m_link.clearOfflineRefused();
    // NodesToScan is clamped to 1..kStations, so 0 still scans station 1.
    const int maximum = qBound(1, m_preferences.NodesToScan, NodeTable::kStations);
    m_log.AddLogEntry(QStringLiteral("Network scan activated"));
    m_nodes.clear();
    progress(0, maximum);
    if (m_hooks.clearTree)
        m_hooks.clearTree();

    // Events are pumped before each station, so a Cancel clicked during a probe stops the scan
    // before the next station.
    for (int address = 1; address <= maximum; ++address) {
        if (m_hooks.pumpEvents)
            m_hooks.pumpEvents();
        else
            QCoreApplication::processEvents();
        if (m_cancel) {
            progress(0, maximum);
            m_log.AddLogEntry(QStringLiteral("Network scan aborted"));
            return Outcome::Cancelled;
        }
        progress(address, maximum);
        const int code = m_recognition.ProbeDriveType(address, true);
        quint16 status = 0;
        // A station counts as present only when its Status register answers; the type probe alone
        // decides nothing. The scanned flag is set on the first drive found and never cleared
        // here, so a scan that finds none leaves the flag as it was.
        const bool present = m_link.ReadRegisterQuiet(address, DriveRegister::Status, status);
        if (present) {
            m_link.setNetworkScanned(true);
            m_nodes.setRefreshNodeList(true);
            const QString rating = DriveCatalogue::modelText(code).left(kNodeRatingChars);
            m_nodes.setPresent(address, rating);
            if (m_hooks.addNode)
                m_hooks.addNode(address, NodeTable::nodeText(address, rating),
                                NodeTable::childTexts(address));
        } else if (m_link.offlineRefused()) {
            m_prompt.information(QStringLiteral("Click on scan network to restart scan."));
            m_cancel = true;
            return Outcome::Offline;
        }
    }
    progress(0, maximum);
    if (m_hooks.expandRoot)
        m_hooks.expandRoot();
    m_log.AddLogEntry(QStringLiteral("Network scan succesful"));
    return Outcome::Completed;
}

bool NetworkScan::ChooseNetworkNode()
{
    if (!m_link.settings().isNetwork())
        return true;
    if (!m_link.networkScanned()) {
        // The scan window runs the scan itself, so the flag is checked again afterwards. A No, a
        // cancelled scan or a scan that finds no drive ends the command.
        if (m_prompt.message(PromptKind::Information, notScannedQuestion(), PromptButtons::YesNo) ==
                PromptAnswer::Yes &&
            m_hooks.openScanWindow)
            m_hooks.openScanWindow();
        if (!m_link.networkScanned())
            return false;
    }
    // No hook counts as no choice.
    const int address = m_hooks.selectNetworkNode ? m_hooks.selectNetworkNode() : -1;
    if (address < 1 || address > NodeTable::kStations)
        return false;
    m_link.settings().stationAddress = address;
    return true;
}

} // namespace kx
