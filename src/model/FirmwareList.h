#pragma once

#include <QString>

#include <vector>

namespace kx {

// Firmware generations the program knows: five built in, the rest from definition files.
class FirmwareList
{
public:
    static constexpr int kMaxEntries = 250;
    static constexpr int kLastBuiltIn = 4; // highest built-in position
    static constexpr int kMaxText = 50;

    struct Entry
    {
        int flashNumber = 0;
        QString text;
        QString definitionFile; // path of the definition file an entry beyond the built-in ones came from
    };

    // Empties the list and adds the five built-in entries.
    void resetToBuiltIn();
    // Appends at the next position; false when the list is full.
    bool add(const QString& text, int flashNumber, const QString& definitionFile = QString());

    int count() const { return int(m_entries.size()); }
    // Position of the first entry with this flash number, -1 when none.
    int positionOfFlash(int flashNumber) const;
    int flashNumber(int position) const;
    QString text(int position) const;
    QString definitionFile(int position) const;
    bool isBuiltIn(int position) const { return position >= 0 && position <= kLastBuiltIn; }

private:
    std::vector<Entry> m_entries;
};

} // namespace kx
