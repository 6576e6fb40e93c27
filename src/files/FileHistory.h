#pragma once

#include <QStringList>

#include <functional>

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
    QStringList entries() const { return m_entries; }
    // Blanks repeats (positions stay) and returns the caption of each reopen button, empty where
    // the button is hidden: blanks, files that no longer exist and entries beginning with '*'.
    QStringList rebuild();

    // The rules on a plain list, for any holder of the four entries.
    static void add(QStringList& history, const QString& path);
    static QStringList rebuild(QStringList& history, const std::function<bool(const QString&)>& fileExists);

private:
    SettingsStore& m_store;
    QStringList m_entries = QStringList(kEntries);
};

} // namespace kx
