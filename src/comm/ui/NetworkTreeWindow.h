#pragma once

#include <QDialog>

#include <functional>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace kx {

class NodeTable;
class PromptService;

// "Network Tree": the scanned nodes, to view or to pick the drive of the next exchange.
class NetworkTreeWindow : public QDialog
{
    Q_OBJECT

public:
    NetworkTreeWindow(const NodeTable& nodes, PromptService& prompt, QWidget* parent = nullptr);

    // Shows the window modally; tests replace it.
    std::function<int(QDialog&)> runModal = [](QDialog& d) { return d.exec(); };

    // Selection mode: the station address chosen, or -1.
    int SelectNetworkNode();
    // Plain viewing mode.
    void view();

    void selectTreeNode(QTreeWidgetItem* item);
    void selectNode();
    int result() const { return m_result; }

private:
    void rebuild();

    const NodeTable& m_nodes;
    PromptService& m_prompt;
    QTreeWidget* m_tree;
    QPushButton* m_select;
    int m_result = -1;
};

} // namespace kx
