/*
 * Reads and writes settings addressed by a key path, a section and a name through one QSettings
 * object. keyFor joins the three into one key for each reader and writer. Numbers and flags are
 * stored as text, so the typed readers parse what the typed writers wrote.
 */
#include "services/SettingsStore.h"

#include <QSettings>

namespace kx {

SettingsStore::SettingsStore()
{
#ifdef Q_OS_WIN
    // On Windows the keys go under the current user's registry hive, so a key path such as
    // Software\X starts at that hive.
    m_settings = std::make_unique<QSettings>(QStringLiteral("HKEY_CURRENT_USER"), QSettings::NativeFormat);
#else
    // Elsewhere an INI file in the user's settings folder.
    m_settings = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                             QStringLiteral("Norvik"), QStringLiteral("KXLink"));
#endif
}

SettingsStore::SettingsStore(const QString& iniPath)
    : m_settings(std::make_unique<QSettings>(iniPath, QSettings::IniFormat))
{
}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::keyFor(const QString& keyPath, const QString& section, const QString& name) const
{
    QString path = keyPath;
    // Example: key path "Software\X", section "Main", name "Size" give "Software/X/Main/Size".
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // In INI files QSettings takes '/' as the group separator; the registry back end maps it to '\'.
    return path + QLatin1Char('/') + section + QLatin1Char('/') + name;
}

QString SettingsStore::readString(const QString& keyPath, const QString& section, const QString& name,
                                  const QString& defaultValue) const
{
    const QVariant v = m_settings->value(keyFor(keyPath, section, name));
    return v.isValid() ? v.toString() : defaultValue;
}

int SettingsStore::readInt(const QString& keyPath, const QString& section, const QString& name,
                           int defaultValue) const
{
    bool ok = false;
    // Read as text and trimmed: " 42 " gives 42, while "4x", an empty value or a missing key give
    // the default.
    const int value = readString(keyPath, section, name, QString()).trimmed().toInt(&ok);
    return ok ? value : defaultValue;
}

bool SettingsStore::readBool(const QString& keyPath, const QString& section, const QString& name,
                             bool defaultValue) const
{
    const QVariant v = m_settings->value(keyFor(keyPath, section, name));
    if (!v.isValid())
        return defaultValue;
    // Yes is any text that begins with "1" ("1", "10", "1 "); every other text is no.
    return v.toString().startsWith(QLatin1Char('1'));
}

bool SettingsStore::contains(const QString& keyPath, const QString& section, const QString& name) const
{
    return m_settings->contains(keyFor(keyPath, section, name));
}

void SettingsStore::writeString(const QString& keyPath, const QString& section, const QString& name,
                                const QString& value)
{
    m_settings->setValue(keyFor(keyPath, section, name), value);
}

void SettingsStore::writeInt(const QString& keyPath, const QString& section, const QString& name, int value)
{
    // Stored as decimal text, which readInt parses back.
    writeString(keyPath, section, name, QString::number(value));
}

void SettingsStore::writeBool(const QString& keyPath, const QString& section, const QString& name, bool value)
{
    // "1" and "0", the spellings readBool tells apart.
    writeString(keyPath, section, name, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void SettingsStore::remove(const QString& keyPath, const QString& section, const QString& name)
{
    m_settings->remove(keyFor(keyPath, section, name));
}

void SettingsStore::sync()
{
    m_settings->sync();
}

bool SettingsStore::isWritable() const
{
    // False also when the store reported an access or format error, even though it is not
    // read-only.
    return m_settings->isWritable() && m_settings->status() == QSettings::NoError;
}

QString SettingsStore::location() const
{
    // The INI file's path, or the registry path on Windows.
    return m_settings->fileName();
}

} // namespace kx
