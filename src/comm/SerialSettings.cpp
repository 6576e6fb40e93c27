/*
 * Reads and writes the serial link settings under one key and section of the settings store, and
 * converts between baud rates and their list index. Load checks each stored number against its
 * range. An out-of-range delay is replaced, and a default is written back to the store. Any other
 * out-of-range number leaves the field as the caller had it. Save writes every field and returns
 * what the store reports as writable, and networkAddress builds the address for the network
 * medium.
 */
#include "comm/SerialSettings.h"

#include "services/SettingsStore.h"

namespace kx {

qint32 SerialSettings::baudRateOfIndex(int index)
{
    // Only indexes 0..3 are valid; any other gives 2400, so indexOfBaudRate(baudRateOfIndex(9)) is
    // 1.
    static const qint32 kRates[] = {1200, 2400, 4800, 9600};
    return index >= 0 && index < 4 ? kRates[index] : 2400;
}

int SerialSettings::indexOfBaudRate(qint32 rate)
{
    // A rate that is not in the list, such as 19200, gives -1.
    for (int i = 0; i < 4; ++i) {
        if (baudRateOfIndex(i) == rate)
            return i;
    }
    return -1;
}

QString serialSettingsKey()
{
    // Key "COM\SETTINGS" under the store's base; the doubled backslash is C++ escaping.
    return SettingsStore::keyUnder(QStringLiteral("COM\\SETTINGS"));
}
QString serialSettingsSection()
{
    return QStringLiteral("SETUP");
}

QString SerialSettings::networkAddress() const
{
    // Only medium 3 with a host yields an address; the empty result tells the port to open the
    // device.
    if (medium != 3 || networkHost.isEmpty())
        return {};
    // An IPv6 address needs brackets in an address of this form.
    const QString host = networkHost.contains(QLatin1Char(':')) && !networkHost.startsWith(QLatin1Char('['))
                             ? QLatin1Char('[') + networkHost + QLatin1Char(']')
                             : networkHost;
    // The two strings fill %1 and %2 in one pass, and the port number then fills %3.
    return QStringLiteral("%1://%2:%3")
        .arg(modbusTcp ? QStringLiteral("modbus-tcp") : QStringLiteral("tcp"), host)
        .arg(networkPort);
}

// Range tests are unsigned: a negative stored number is out of range.
static bool inRange(qint64 v, qint64 lo, qint64 hi)
{
    return v >= lo && v <= hi;
}

bool LoadSerialSettings(SerialSettings& s, SettingsStore& store)
{
    const QString key = serialSettingsKey();
    const QString section = serialSettingsSection();
    auto readInt = [&](const char* name, int def) {
        return store.readInt(key, section, QLatin1String(name), def);
    };
    // A stored value outside lo..hi leaves the field with its earlier value, so for example
    // ADDRESS 40 keeps the current station; def is used only when nothing is stored.
    auto keepIfInRange = [&](const char* name, int def, int lo, int hi, int& field) {
        const int v = readInt(name, def);
        if (inRange(v, lo, hi))
            field = v;
    };

    const int response = readInt("RESPONSE_DELAY", 10);
    // A response delay such as 3 becomes 10, and 10 is written back so the next load finds a valid
    // value.
    if (inRange(response, 5, 2000)) {
        s.responseDelay = response;
    } else {
        s.responseDelay = 10;
        store.writeInt(key, section, QStringLiteral("RESPONSE_DELAY"), 10);
    }
    const int transmission = readInt("TRANSMISSION_DELAY", 1);
    // Out of range, the field becomes 0 for now, but 1 is written to the store, so the next load
    // yields 1.
    if (inRange(transmission, 0, 100)) {
        s.transmissionDelay = transmission;
    } else {
        s.transmissionDelay = 0;
        store.writeInt(key, section, QStringLiteral("TRANSMISSION_DELAY"), 1);
    }
    keepIfInRange("MEDIUM", 0, 0, 3, s.medium);
    keepIfInRange("TYPE", 0, 0, 2, s.connectionType);
    keepIfInRange("PORT", 0, 0, 7, s.portIndex);
    keepIfInRange("PARITY", 0, 0, 2, s.parityIndex);
    keepIfInRange("STOPBITS", 2, 1, 2, s.stopBits);
    keepIfInRange("DATABITS", 8, 7, 8, s.dataBits);
    keepIfInRange("BAUDRATE", 1, 0, 3, s.baudIndex);
    keepIfInRange("ADDRESS", 1, 1, 31, s.stationAddress);
    s.echoBack = store.readBool(key, section, QStringLiteral("ECHOBACK"), false);
    s.converter = store.readBool(key, section, QStringLiteral("USB"), false);
    // When nothing is stored, the current host is kept as the default; either way the result is
    // trimmed.
    s.networkHost = store.readString(key, section, QStringLiteral("TCPHOST"), s.networkHost).trimmed();
    keepIfInRange("TCPPORT", 502, 1, 65535, s.networkPort);
    // Modbus TCP framing is the default when nothing is stored.
    s.modbusTcp = store.readBool(key, section, QStringLiteral("TCPMODBUS"), true);
    // Load always reports success; failed reads fall back to defaults.
    return true;
}

bool SaveSerialSettings(const SerialSettings& s, SettingsStore& store)
{
    const QString key = serialSettingsKey();
    const QString section = serialSettingsSection();
    auto writeInt = [&](const char* name, int v) { store.writeInt(key, section, QLatin1String(name), v); };
    // Numbers are written as they stand, except the two delays, which are replaced by 10 and 0
    // when out of range.
    writeInt("MEDIUM", s.medium);
    writeInt("TYPE", s.connectionType);
    writeInt("PORT", s.portIndex);
    writeInt("PARITY", s.parityIndex);
    writeInt("BAUDRATE", s.baudIndex);
    writeInt("ADDRESS", s.stationAddress);
    writeInt("STOPBITS", s.stopBits);
    writeInt("DATABITS", s.dataBits);
    store.writeBool(key, section, QStringLiteral("ECHOBACK"), s.echoBack);
    store.writeBool(key, section, QStringLiteral("USB"), s.converter);
    writeInt("RESPONSE_DELAY", inRange(s.responseDelay, 5, 2000) ? s.responseDelay : 10);
    writeInt("TRANSMISSION_DELAY", inRange(s.transmissionDelay, 0, 100) ? s.transmissionDelay : 0);
    store.writeString(key, section, QStringLiteral("TCPHOST"), s.networkHost);
    writeInt("TCPPORT", s.networkPort);
    store.writeBool(key, section, QStringLiteral("TCPMODBUS"), s.modbusTcp);
    // The result is what isWritable reports after sync, not a check of each value.
    store.sync();
    return store.isWritable();
}

} // namespace kx
