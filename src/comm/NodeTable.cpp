/*
 * Keeps presence and a rating for stations 1..kStations in a fixed array indexed by address minus
 * one. Also builds and reads the tree texts, whose first three characters are the zero-padded
 * station address.
 */
#include "comm/NodeTable.h"

namespace kx {

void NodeTable::clear()
{
    m_nodes.fill(Node());
}

void NodeTable::setPresent(int address, const QString& rating)
{
    if (address < 1 || address > kStations)
        return;
    Node& n = m_nodes[std::size_t(address - 1)];
    n.present = true;
    n.rating = rating.left(kMaxRating);
}

const NodeTable::Node& NodeTable::node(int address) const
{
    // Out-of-range addresses get this shared empty node instead of reading outside the array.
    static const Node kNone;
    if (address < 1 || address > kStations)
        return kNone;
    return m_nodes[std::size_t(address - 1)];
}

QList<int> NodeTable::presentAddresses() const
{
    QList<int> addresses;
    for (int a = 1; a <= kStations; ++a) {
        if (node(a).present)
            addresses.append(a);
    }
    return addresses;
}

QString NodeTable::nodeText(int address, const QString& rating)
{
    // Station 7 with rating "X" gives "007 KX300: X".
    return QStringLiteral("%1 KX300: %2").arg(address, 3, 10, QLatin1Char('0')).arg(rating);
}

QStringList NodeTable::childTexts(int address)
{
    const QString prefix = QStringLiteral("%1").arg(address, 3, 10, QLatin1Char('0'));
    return {prefix + QStringLiteral(": Parameters"), prefix + QStringLiteral(": Monitors"),
            prefix + QStringLiteral(": Operator Keypad"), prefix + QStringLiteral(": Trend Recorder"),
            prefix + QStringLiteral(": Diagnostics")};
}

int NodeTable::addressOf(const QString& entryText)
{
    bool ok = false;
    // "012 KX300: ..." gives 12; the root's text fails to parse and gives -1.
    const int n = entryText.left(3).trimmed().toInt(&ok);
    return ok ? n : -1;
}

NodeTable::EntryKind NodeTable::kindOf(const QString& entryText)
{
    const auto has = [&](const char* text) {
        return entryText.contains(QLatin1String(text), Qt::CaseInsensitive);
    };
    // Child labels are tested before selectsNode, so an entry carrying one of them is that child
    // whatever else it contains.
    if (has(": Parameters"))
        return EntryKind::Parameters;
    if (has(": Monitors"))
        return EntryKind::Monitors;
    if (has(": Trend Recorder"))
        return EntryKind::TrendRecorder;
    if (has(": Operator Keypad"))
        return EntryKind::Keypad;
    if (has(": Diagnostics"))
        return EntryKind::Diagnostics;
    if (selectsNode(entryText))
        return EntryKind::Drive;
    return EntryKind::None;
}

bool NodeTable::selectsNode(const QString& entryText)
{
    // A node entry is recognised by its " KX300" text or a firmware revision label, in any letter
    // case.
    return entryText.contains(QLatin1String(" KX300"), Qt::CaseInsensitive) ||
           entryText.contains(QLatin1String(": Firmware Rev.#"), Qt::CaseInsensitive);
}

} // namespace kx
