#pragma once

#include <functional>

class QComboBox;

namespace kx {

class DriveLink;
class NodeTable;
class PromptService;

// On an online network that was not scanned yet, asks whether to scan it and scans on Yes.
void offerNetworkScan(DriveLink& link, PromptService& prompt, const std::function<void()>& scan);

// Fills a node list: "Node " + two-digit address for every drive of the last scan (data: the
// address), with the link's station selected; else the one entry "No Network" (data 0). True
// when it lists nodes.
bool fillNodeList(QComboBox& box, DriveLink& link, const NodeTable* nodes);

} // namespace kx
