/*
 * Holds the firmware generations in position order, the position being the value the other
 * accessors take. resetToBuiltIn puts five fixed entries at positions 0 to 4, with flash numbers
 * equal to their positions. Later add calls append until kMaxEntries, cutting text to kMaxText
 * characters.
 */
#include "model/FirmwareList.h"

namespace kx {

void FirmwareList::resetToBuiltIn()
{
    m_entries.clear();
    add(QStringLiteral("< 30.14"), 0);
    add(QStringLiteral("30.14"), 1);
    add(QStringLiteral("30.15"), 2);
    add(QStringLiteral("30.16 - 30.18"), 3);
    add(QStringLiteral("54.0X - 74.0X"), 4);
}

bool FirmwareList::add(const QString& text, int flashNumber, const QString& definitionFile)
{
    if (count() >= kMaxEntries)
        return false;
    // definitionFile stays empty for the five entries resetToBuiltIn adds, since they use the
    // default argument.
    m_entries.push_back({flashNumber, text.left(kMaxText), definitionFile});
    return true;
}

int FirmwareList::positionOfFlash(int flashNumber) const
{
    for (int i = 0; i < count(); ++i) {
        if (m_entries[i].flashNumber == flashNumber)
            return i;
    }
    return -1;
}

int FirmwareList::flashNumber(int position) const
{
    return position >= 0 && position < count() ? m_entries[position].flashNumber : -1;
}

QString FirmwareList::text(int position) const
{
    return position >= 0 && position < count() ? m_entries[position].text : QString();
}

QString FirmwareList::definitionFile(int position) const
{
    return position >= 0 && position < count() ? m_entries[position].definitionFile : QString();
}

} // namespace kx
