#pragma once

#include <QList>

#include <functional>

class QAction;
class QComboBox;
class QObject;
class QToolBar;

namespace kx {

class DriveLink;
class NodeTable;
class PromptService;
struct WindowServices;

// On an online network that was not scanned yet, asks whether to scan it and scans on Yes.
void offerNetworkScan(DriveLink& link, PromptService& prompt, const WindowServices& services);

// Fills a node list: "Node " + two-digit address for every drive of the last scan (data: the
// address), with the link's station selected; else the one entry "No Network" (data 0). True
// when it lists nodes.
bool fillNodeList(QComboBox& box, DriveLink& link, const NodeTable* nodes);

// "Scan Network" (the scan, then `refill` for the window's node list) and "Show Network" on a
// window's network bar; the two actions in that order.
QList<QAction*> addNetworkCommands(QToolBar* bar, QObject* context, const WindowServices& services,
                                   std::function<void()> refill);

} // namespace kx
