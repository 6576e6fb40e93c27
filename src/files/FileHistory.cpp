#include "files/FileHistory.h"

#include "services/SettingsStore.h"

#include <QFileInfo>

namespace kx {

static const QString kSection = QStringLiteral("FHIS");

static QString valueName(int index)
{
    return QStringLiteral("H%1").arg(index + 1);
}

FileHistory::FileHistory(SettingsStore& store) : m_store(store)
{
}

void FileHistory::load()
{
    for (int i = 0; i < kEntries; ++i)
        m_entries[std::size_t(i)] =
            m_store.readString(SettingsStore::setupKey(), kSection, valueName(i), QString());
}

void FileHistory::add(const QString& path)
{
    for (int i = kEntries - 1; i > 0; --i)
        m_entries[std::size_t(i)] = m_entries[std::size_t(i - 1)];
    m_entries[0] = path;
    for (int i = 0; i < kEntries; ++i)
        m_store.writeString(SettingsStore::setupKey(), kSection, valueName(i), m_entries[std::size_t(i)]);
    rebuild();
}

QString FileHistory::entry(int n) const
{
    return n >= 1 && n <= kEntries ? m_entries[std::size_t(n - 1)] : QString();
}

std::array<QString, FileHistory::kEntries> FileHistory::rebuild()
{
    for (int i = 0; i < kEntries; ++i) {
        for (int j = i + 1; j < kEntries; ++j) {
            if (!m_entries[std::size_t(i)].isEmpty() &&
                m_entries[std::size_t(j)] == m_entries[std::size_t(i)])
                m_entries[std::size_t(j)].clear();
        }
    }
    std::array<QString, kEntries> shown = m_entries;
    for (QString& caption : shown) {
        if (caption.startsWith(QLatin1Char('*')) || !QFileInfo(caption).isFile())
            caption.clear();
    }
    return shown;
}

} // namespace kx
