#pragma once

#include <QString>
#include <QStringList>

#include <array>

namespace kx {

class SettingsStore;

// Which platform port each of Com1..Com8 is. On Windows ComN is "COMn"; elsewhere a device
// path the user can set, stored beside the serial settings as DEVICE1..DEVICE8.
class PortDeviceMap
{
public:
    static constexpr int kPorts = 8;

    PortDeviceMap();

    // Device for port number 1..8; empty outside.
    QString device(int portNumber) const;
    void setDevice(int portNumber, const QString& device);

    // Values not stored fall back to the suggestions.
    void load(const SettingsStore& store);
    void save(SettingsStore& store) const;

    // Serial devices present on this computer, most specific first: /dev/serial/by-id,
    // /dev/ttyUSB*, /dev/ttyACM*, /dev/ttyS*. devRoot lets tests use a fake tree.
    static QStringList suggestedDevices(const QString& devRoot = QStringLiteral("/dev"));
    // Com1..Com8 from the suggestions, padded with /dev/ttyS<n-1>.
    static std::array<QString, kPorts> defaultDevices(const QStringList& suggestions);

    // What a user recognises a device by: the path, and for a USB adapter the maker, product and
    // serial number of its stable name in /dev/serial/by-id ("/dev/ttyUSB0 (FTDI FT232R USB UART,
    // serial A12345)"). The path alone when nothing more is known.
    static QString describeDevice(const QString& device, const QString& devRoot = QStringLiteral("/dev"));

    // "Com3" / "com3" -> 3; 0 when the text is not a port name.
    static int portNumberOfName(const QString& name);

private:
    std::array<QString, kPorts> m_devices;
};

} // namespace kx
