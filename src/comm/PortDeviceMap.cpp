/*
 * Maps Com1..Com8 to the devices the link opens. On Windows the name is built from the number, and
 * elsewhere from an eight-entry array. The constructor fills that array from the serial devices
 * found under /dev. load then overrides entries with non-blank DEVICEn values from the serial
 * settings section, and save writes all eight back. suggestedDevices collects the candidates and
 * defaultDevices pads them to eight. describeDevice turns a path into a label a user recognises,
 * and portNumberOfName reads "ComN" text.
 */
#include "comm/PortDeviceMap.h"

#include "comm/SerialSettings.h"
#include "services/SettingsStore.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace kx {

// The value name follows the 1-based port number, for example 3 gives "DEVICE3".
static QString valueName(int portNumber)
{
    return QStringLiteral("DEVICE%1").arg(portNumber);
}

// The real /dev is scanned once here; if the scan finds two entries, Com1 and Com2 get them and
// Com3..Com8 get /dev/ttyS2../dev/ttyS7.
PortDeviceMap::PortDeviceMap() : m_devices(defaultDevices(suggestedDevices()))
{
}

QString PortDeviceMap::device(int portNumber) const
{
    // Numbers outside 1..8 give an empty string on every platform; on Windows the array is never
    // read, so setDevice and load do not change what this returns there.
    if (portNumber < 1 || portNumber > kPorts)
        return QString();
#ifdef Q_OS_WIN
    return QStringLiteral("COM%1").arg(portNumber);
#else
    return m_devices[std::size_t(portNumber - 1)];
#endif
}

void PortDeviceMap::setDevice(int portNumber, const QString& device)
{
    // Port numbers outside 1..8 are dropped without effect.
    if (portNumber >= 1 && portNumber <= kPorts)
        m_devices[std::size_t(portNumber - 1)] = device;
}

void PortDeviceMap::load(const SettingsStore& store)
{
    // A missing, blank or whitespace-only stored value keeps the current entry (the suggestion or
    // an earlier setDevice); stored values are kept trimmed.
    for (int n = 1; n <= kPorts; ++n) {
        const QString stored =
            store.readString(serialSettingsKey(), serialSettingsSection(), valueName(n), QString());
        if (!stored.trimmed().isEmpty())
            m_devices[std::size_t(n - 1)] = stored.trimmed();
    }
}

void PortDeviceMap::save(SettingsStore& store) const
{
    // All eight entries are written, suggestions included, so after one save a later load reads
    // them back as stored values even when the devices present have changed.
    for (int n = 1; n <= kPorts; ++n)
        store.writeString(serialSettingsKey(), serialSettingsSection(), valueName(n),
                          m_devices[std::size_t(n - 1)]);
}

QStringList PortDeviceMap::suggestedDevices(const QString& devRoot)
{
    // by-id entries go first, in name order, ahead of the numbered nodes.
    QStringList found;
    const QDir byId(devRoot + QStringLiteral("/serial/by-id"));
    // QDir::System lets device nodes and special files be listed, which Files alone would not
    // match.
    for (const QString& name : byId.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot, QDir::Name))
        found << byId.filePath(name);
    const QDir dev(devRoot);
    // Sorts by the number after the prefix (6 for "ttyUSB"/"ttyACM", 4 for "ttyS"), so ttyUSB2
    // comes before ttyUSB10 where a text sort would put it after; a suffix that is no number
    // counts as 0.
    auto byNumber = [](const QStringList& names, int prefix) {
        QStringList sorted = names;
        std::sort(sorted.begin(), sorted.end(), [prefix](const QString& a, const QString& b) {
            return a.mid(prefix).toInt() < b.mid(prefix).toInt();
        });
        return sorted;
    };
    const QDir::Filters filters = QDir::System | QDir::Files | QDir::NoDotAndDotDot;
    for (const QString& name : byNumber(dev.entryList({QStringLiteral("ttyUSB*")}, filters), 6))
        found << dev.filePath(name);
    for (const QString& name : byNumber(dev.entryList({QStringLiteral("ttyACM*")}, filters), 6))
        found << dev.filePath(name);
    for (const QString& name : byNumber(dev.entryList({QStringLiteral("ttyS*")}, filters), 4))
        found << dev.filePath(name);
    // Nothing removes repeats, so a by-id link and the node it resolves to can both be in the
    // list.
    return found;
}

std::array<QString, PortDeviceMap::kPorts> PortDeviceMap::defaultDevices(const QStringList& suggestions)
{
    std::array<QString, kPorts> devices;
    // Index i is Com(i+1) and padding uses i, so an empty list gives /dev/ttyS0../dev/ttyS7;
    // suggestions past the eighth are not used.
    for (int i = 0; i < kPorts; ++i)
        devices[std::size_t(i)] =
            i < suggestions.size() ? suggestions[i] : QStringLiteral("/dev/ttyS%1").arg(i);
    return devices;
}

QString PortDeviceMap::describeDevice(const QString& device, const QString& devRoot)
{
    if (device.isEmpty())
        return device;
    const QDir byId(devRoot + QStringLiteral("/serial/by-id"));
    // canonicalFilePath resolves links and is empty for a path that does not exist; then only a
    // path that itself lies in by-id can get a stable name.
    const QString target = QFileInfo(device).canonicalFilePath();
    QString stableName;
    if (QFileInfo(device).absolutePath() == byId.absolutePath()) {
        stableName = QFileInfo(device).fileName();
    } else if (!target.isEmpty()) {
        // When several by-id links resolve to the same node, the last one in name order is kept.
        for (const QString& name :
             byId.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot, QDir::Name))
            if (QFileInfo(byId.filePath(name)).canonicalFilePath() == target)
                stableName = name;
    }
    if (stableName.isEmpty())
        return device;
    // usb-FTDI_FT232R_USB_UART_A12345-if00-port0: bus, maker and product, serial, interface.
    static const QRegularExpression kStable(QStringLiteral("^(?:usb|pci)-(.+?)(?:-if\\d+)?(?:-port\\d+)?$"));
    const QRegularExpressionMatch m = kStable.match(stableName);
    QString identity = m.hasMatch() ? m.captured(1) : stableName;
    // The last underscore separates the serial number. replace changes identity in place without
    // changing its length, so cut still applies: "Maker_Model_X1" gives cut 11 and "Maker Model,
    // serial X1". With no underscore, or one at position 0, the name is shown without a serial
    // part.
    const int cut = int(identity.lastIndexOf(QLatin1Char('_')));
    QString what = identity.replace(QLatin1Char('_'), QLatin1Char(' '));
    if (cut > 0)
        what = identity.left(cut) + QStringLiteral(", serial ") + identity.mid(cut + 1);
    // A by-id path that resolves is shown as the node it points to, so the label starts with the
    // short node path; otherwise the path is shown as given.
    const QString shown =
        QFileInfo(device).absolutePath() == byId.absolutePath() && !target.isEmpty() ? target : device;
    return QStringLiteral("%1 (%2)").arg(shown, what);
}

int PortDeviceMap::portNumberOfName(const QString& name)
{
    // Only a single digit 1..8 matches, so "Com9", "Com10" and "Com 3" give 0; whitespace around
    // the text is trimmed first.
    static const QRegularExpression pattern(QStringLiteral("^com([1-8])$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = pattern.match(name.trimmed());
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

} // namespace kx
