#pragma once

#include <QString>

#include <vector>

namespace kx {

// The drive types offered for selection and accepted from files: codes 1..11 and 21..34.
// Indexes are 0-based list positions (the selection list shows them from 1).
class DriveModelList
{
public:
    static constexpr int kMaxEntries = 250;
    static constexpr int kMaxText = 35;

    struct Entry
    {
        int code = 0;
        QString text;
    };

    // Empties the list and adds the 25 built-in entries.
    void resetToBuiltIn();
    bool add(int code, const QString& text);

    int count() const { return int(m_entries.size()); }
    // Index of the entry with this code, -1 when the code is not offered.
    int indexOfCode(int code) const;
    int codeAt(int index) const;
    QString textAt(int index) const;

private:
    std::vector<Entry> m_entries;
};

} // namespace kx
