/*
 * Keeps the four most recent project paths in memory and in the settings store under section
 * "FHIS", as values H1 to H4. The member functions pass the in-memory list to the static rules, so
 * every holder of such a list follows the same shifting and blanking.
 */
#include "files/FileHistory.h"

#include "services/SettingsStore.h"

#include <QFileInfo>

namespace kx {

static const QString kSection = QStringLiteral("FHIS");

static QString valueName(int index)
{
    // Index 0 gives "H1", index 3 gives "H4".
    return QStringLiteral("H%1").arg(index + 1);
}

FileHistory::FileHistory(SettingsStore& store) : m_store(store)
{
}

void FileHistory::load()
{
    for (int i = 0; i < kEntries; ++i)
        m_entries[i] = m_store.readString(SettingsStore::setupKey(), kSection, valueName(i), QString());
}

void FileHistory::add(const QString& path)
{
    add(m_entries, path);
    for (int i = 0; i < kEntries; ++i)
        m_store.writeString(SettingsStore::setupKey(), kSection, valueName(i), m_entries[i]);
    rebuild();
}

QString FileHistory::entry(int n) const
{
    return n >= 1 && n <= kEntries ? m_entries[n - 1] : QString();
}

QStringList FileHistory::rebuild()
{
    return rebuild(m_entries, [](const QString& path) { return QFileInfo(path).isFile(); });
}

void FileHistory::add(QStringList& history, const QString& path)
{
    // Padding first means inserting and cutting always leave exactly four. Example: [a,b,c,d] plus
    // e gives [e,a,b,c].
    while (history.size() < kEntries)
        history.append(QString());
    history.insert(0, path);
    history = history.mid(0, kEntries);
}

QStringList FileHistory::rebuild(QStringList& history, const std::function<bool(const QString&)>& fileExists)
{
    // Example: adding b to [a,b,c,d] gives [b,a,b,c], and this loop blanks the later b, giving
    // [b,a,"",c].
    while (history.size() < kEntries)
        history.append(QString());
    for (int i = 0; i < kEntries; ++i) {
        for (int j = i + 1; j < kEntries; ++j) {
            if (!history[j].isEmpty() && history[j] == history[i])
                history[j].clear();
        }
    }
    QStringList captions;
    for (int i = 0; i < kEntries; ++i) {
        const QString& path = history[i];
        // A button shows only a path that is not empty, does not begin with '*' and still names an
        // existing file; its position is kept either way.
        const bool shown = !path.isEmpty() && !path.startsWith(QLatin1Char('*')) && fileExists(path);
        captions << (shown ? path : QString());
    }
    return captions;
}

} // namespace kx
