/*
 * Lists the nodes of a NodeTable as a one-level tree under a root item, for viewing or for picking
 * a station. SelectNetworkNode and view share one dialog: each resets the result, sets the title,
 * shows or hides the Select button, rebuilds the tree from the table and runs the dialog through
 * runModal. A click on an item records its address in m_result, or -1 when the item's text does
 * not name a node; Select accepts only once a node has been picked.
 */
#include "comm/ui/NetworkTreeWindow.h"

#include "comm/NodeTable.h"
#include "services/PromptService.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kx {

NetworkTreeWindow::NetworkTreeWindow(const NodeTable& nodes, PromptService& prompt, QWidget* parent)
    : QDialog(parent), m_nodes(nodes), m_prompt(prompt)
{
    setObjectName(QStringLiteral("TNWT"));
    auto* top = new QVBoxLayout(this);
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("NETWORK"));
    m_tree->setHeaderHidden(true);
    m_tree->setMinimumSize(300, 240);
    top->addWidget(m_tree);
    auto* buttons = new QHBoxLayout;
    m_select = new QPushButton(QStringLiteral("&Select node"), this);
    m_select->setObjectName(QStringLiteral("SelectDrive"));
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("CloseButton"));
    buttons->addStretch();
    buttons->addWidget(m_select);
    buttons->addWidget(close);
    top->addLayout(buttons);
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { selectTreeNode(item); });
    connect(m_select, &QPushButton::clicked, this, &NetworkTreeWindow::selectNode);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void NetworkTreeWindow::rebuild()
{
    m_tree->clear();
    // The tree is rebuilt on each opening, so it shows the table as it is at that moment.
    auto* root = new QTreeWidgetItem(m_tree, QStringList{NodeTable::rootText()});
    for (int address : m_nodes.presentAddresses())
        new QTreeWidgetItem(root, QStringList{NodeTable::nodeText(address, m_nodes.node(address).rating)});
    root->setExpanded(true);
}

int NetworkTreeWindow::SelectNetworkNode()
{
    // Cleared first, so a pick left over from an earlier opening is never returned.
    m_result = -1;
    setWindowTitle(QStringLiteral("Select Network Node"));
    m_select->setVisible(true);
    rebuild();
    runModal(*this);
    return m_result;
}

void NetworkTreeWindow::view()
{
    m_result = -1;
    setWindowTitle(QStringLiteral("Network Tree"));
    // Without the Select button the dialog can only be closed, so the result stays -1.
    m_select->setVisible(false);
    rebuild();
    runModal(*this);
}

void NetworkTreeWindow::selectTreeNode(QTreeWidgetItem* item)
{
    const QString text = item ? item->text(0) : QString();
    // A click on the root or on any text that does not select a node resets the result to -1, so
    // Select then refuses.
    m_result = NodeTable::selectsNode(text) ? NodeTable::addressOf(text) : -1;
}

void NetworkTreeWindow::selectNode()
{
    // Addresses below 1 are treated as no choice; the dialog stays open after the message.
    if (m_result < 1) {
        m_prompt.message(PromptKind::Information, QStringLiteral("Please select Network node first!"));
        return;
    }
    accept();
}

} // namespace kx
