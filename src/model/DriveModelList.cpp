/*
 * Keeps the drive codes offered for selection as an ordered list capped at kMaxEntries, each code
 * with its text cut to kMaxText characters; lookups scan it in order and answer -1 or an empty
 * string for unknown codes and out-of-range indexes.
 */
#include "model/DriveModelList.h"

#include "model/DriveCatalogue.h"

namespace kx {

void DriveModelList::resetToBuiltIn()
{
    m_entries.clear();
    for (int code = 1; code <= 11; ++code)
        add(code, DriveCatalogue::modelText(code));
    for (int code = 21; code <= 34; ++code)
        add(code, DriveCatalogue::modelText(code));
}

bool DriveModelList::add(int code, const QString& text)
{
    // A full list drops the entry and reports false.
    if (count() >= kMaxEntries)
        return false;
    m_entries.push_back({code, text.left(kMaxText)});
    return true;
}

int DriveModelList::indexOfCode(int code) const
{
    for (int i = 0; i < count(); ++i) {
        if (m_entries[i].code == code)
            return i;
    }
    return -1;
}

int DriveModelList::codeAt(int index) const
{
    return index >= 0 && index < count() ? m_entries[index].code : -1;
}

QString DriveModelList::textAt(int index) const
{
    return index >= 0 && index < count() ? m_entries[index].text : QString();
}

} // namespace kx
