#pragma once

#include <QString>
#include <QStringList>

#include <array>

namespace kx {

// What the last network scan found at each station address 1..31, and how the network tree
// names its entries (the NetworkScanWindow, NetworkTreeWindow and main-window trees all use these texts).
class NodeTable
{
public:
    static constexpr int kStations = 31;
    static constexpr int kMaxRating = 25;

    struct Node
    {
        bool present = false;
        QString rating; // drive type rating text
    };

    // What a network tree entry leads to.
    enum class EntryKind { None, Drive, Parameters, Monitors, Keypad, TrendRecorder, Diagnostics };

    void clear();
    // address 1..31; others are ignored.
    void setPresent(int address, const QString& rating);
    const Node& node(int address) const;
    QList<int> presentAddresses() const;

    // Set with the network-scanned flag; the visual programming window reads and clears it.
    bool refreshNodeList() const { return m_refresh; }
    void setRefreshNodeList(bool on) { m_refresh = on; }

    static QString rootText() { return QStringLiteral("DRIVE MASTER NETWORK"); }
    // "003 KX300: " and the rating text.
    static QString nodeText(int address, const QString& rating);
    // The five children: "003: Parameters", ... "003: Diagnostics".
    static QStringList childTexts(int address);
    // The number in an entry's first three characters, -1 when there is none.
    static int addressOf(const QString& entryText);
    // Kind of a tree entry by the text it contains, ignoring case.
    static EntryKind kindOf(const QString& entryText);
    // NetworkTreeWindow: entries whose click selects a node (" KX300" or ": Firmware Rev.#").
    static bool selectsNode(const QString& entryText);

private:
    std::array<Node, kStations> m_nodes{};
    bool m_refresh = false;
};

} // namespace kx
