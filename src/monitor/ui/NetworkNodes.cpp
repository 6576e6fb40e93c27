/*
 * Shares the network node list between windows. One helper offers to scan an unscanned network,
 * one fills a combo box from the last scan, and one adds the scan and show commands to a tool bar.
 */
#include "monitor/ui/NetworkNodes.h"

#include "comm/DriveLink.h"
#include "comm/NodeTable.h"
#include "comm/SerialSettings.h"
#include "services/PromptService.h"
#include "widgets/CommandRows.h"
#include "widgets/WindowServices.h"

#include <QAction>
#include <QComboBox>

namespace kx {

void offerNetworkScan(DriveLink& link, PromptService& prompt, const WindowServices& services)
{
    // Returns without asking unless the link uses a network, is online and has not been scanned.
    if (!link.settings().isNetwork() || !link.Online() || link.networkScanned())
        return;
    if (prompt.message(PromptKind::Confirmation,
                       QStringLiteral("Network has not been scanned !, would you like to scan it now?"),
                       PromptButtons::YesNo) == PromptAnswer::Yes)
        services.scan();
}

bool fillNodeList(QComboBox& box, DriveLink& link, const NodeTable* nodes)
{
    // Blocks the box's signals while it is cleared and refilled, so listeners never see the
    // passing indices. The signals come back when the blocker leaves scope.
    const QSignalBlocker block(&box);
    box.clear();
    const bool listed = link.settings().isNetwork() && link.Online() && link.networkScanned() && nodes &&
                        !nodes->presentAddresses().isEmpty();
    if (!listed) {
        box.addItem(QStringLiteral("No Network"), 0);
        return false;
    }
    for (int address : nodes->presentAddresses()) {
        // The address is padded to two digits: 5 gives "Node 05", while 123 stays "Node 123".
        box.addItem(QStringLiteral("Node %1").arg(address, 2, 10, QLatin1Char('0')), address);
        // If the station is absent, the first node stays current, because the first addItem
        // selected it.
        if (address == link.settings().stationAddress)
            box.setCurrentIndex(box.count() - 1);
    }
    return true;
}

QList<QAction*> addNetworkCommands(QToolBar* bar, QObject* context, const WindowServices& services,
                                   std::function<void()> refill)
{
    return addCommandRows(
        bar, context,
        {{"ScanNetwork",
          QStringLiteral("Scan Network"),
          {},
          [&services, refill] {
              services.scan();
              refill();
          }},
         {"ShowNetwork", QStringLiteral("Show Network"), {}, [&services] { services.network(); }}});
}

} // namespace kx
