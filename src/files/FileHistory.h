#pragma once

#include <QString>

#include <array>

namespace kx {

class SettingsStore;

// The four most recent project files, H1 (newest) to H4, kept in the settings store.
class FileHistory
{
public:
    static constexpr int kEntries = 4;

    explicit FileHistory(SettingsStore& store);

    // Reads H1..H4 from the store.
    void load();
    // Shifts the entries down, puts the path first, stores all four, then blanks repeats.
    void add(const QString& path);

    // 1-based, as the buttons are numbered; empty outside 1..4.
    QString entry(int n) const;
    // Blanks every entry equal to an earlier one (positions stay) and returns the caption of
    // each reopen button, empty where the button is hidden: blanks, paths of files that no
    // longer exist and entries beginning with '*'.
    std::array<QString, kEntries> rebuild();

private:
    SettingsStore& m_store;
    std::array<QString, kEntries> m_entries;
};

} // namespace kx
