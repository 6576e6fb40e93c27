#pragma once

#include <QString>

#include <memory>

class QSettings;

namespace kx {

// Where the program keeps everything it remembers: "key path / section / value name" as text,
// the way the registry store did it ("1"/"0" for yes/no, decimal text for numbers).
// On Windows: HKEY_CURRENT_USER\<key path>\<section>, value <name>. Elsewhere: one INI file per
// user, key "<key path with '/'>/<section>/<name>".
class SettingsStore
{
public:
    // The current user's store.
    SettingsStore();
    // An INI file of one's own: tests point this at a temporary file.
    explicit SettingsStore(const QString& iniPath);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    static QString setupKey() { return QStringLiteral("SOFTWARE\\Norvik\\2006\\KX300\\SETUP"); }
    static QString keyUnder(const QString& relative)
    {
        return QStringLiteral("SOFTWARE\\Norvik\\2006\\KX300\\") + relative;
    }

    QString readString(const QString& keyPath, const QString& section, const QString& name,
                       const QString& defaultValue) const;
    // Decimal text; a value that is not a number reads as the default.
    int readInt(const QString& keyPath, const QString& section, const QString& name, int defaultValue) const;
    // Yes when the stored text begins with "1", else no; an absent value reads as the default.
    bool readBool(const QString& keyPath, const QString& section, const QString& name,
                  bool defaultValue) const;
    bool contains(const QString& keyPath, const QString& section, const QString& name) const;

    void writeString(const QString& keyPath, const QString& section, const QString& name,
                     const QString& value);
    void writeInt(const QString& keyPath, const QString& section, const QString& name, int value);
    void writeBool(const QString& keyPath, const QString& section, const QString& name, bool value);
    void remove(const QString& keyPath, const QString& section, const QString& name);

    // Writes pending changes to disk.
    void sync();
    // False when the last sync failed or the store is read-only.
    bool isWritable() const;
    // File or registry location, for messages.
    QString location() const;

private:
    QString keyFor(const QString& keyPath, const QString& section, const QString& name) const;

    std::unique_ptr<QSettings> m_settings;
};

} // namespace kx
