#pragma once

#include <QString>
#include <QtGlobal>

namespace kx {

class SettingsStore;

// The serial link settings, one instance for the program. Defaults are the built-in ones.
struct SerialSettings
{
    int stationAddress = 1; // 1..31 (drive setting Sn-36)
    int baudIndex = 1;      // 0 = 1200, 1 = 2400, 2 = 4800, 3 = 9600 (Sn-37)
    int parityIndex = 0;    // 0 none, 1 odd, 2 even (Sn-38)
    int portIndex = 1;      // 0..7: Com1..Com8
    int stopBits = 2;
    int dataBits = 8;
    bool echoBack = true;         // two-wire RS485 returns every request
    bool converter = false;       // "Additional Converter (USB)": RTS/CTS handshake around each send
    qint32 responseDelay = 10;    // ms, period of the reply timer
    qint32 transmissionDelay = 1; // ms, pause before each send
    int medium = 0;               // 0 direct, 1 modem, 2 radio (stored only), 3 TCP/IP
    int connectionType = 0;       // 0 single drive, 1 RS422 network, 2 RS485 network
    // The gateway of the TCP/IP medium: host name or address, port 1..65535, and whether it speaks
    // Modbus TCP (a gateway) or passes RTU frames through (a serial device server).
    QString networkHost;
    int networkPort = 502;
    bool modbusTcp = true;

    // "modbus-tcp://HOST:PORT" or "tcp://HOST:PORT" for the TCP/IP medium, else empty.
    QString networkAddress() const;

    bool isNetwork() const { return connectionType != 0; }
    qint32 baudRate() const { return baudRateOfIndex(baudIndex); }
    static qint32 baudRateOfIndex(int index);
    // -1 for a rate that is not one of the four.
    static int indexOfBaudRate(qint32 rate);
};

QString serialSettingsKey();     // "SOFTWARE\Norvik\2006\KX300\COM\SETTINGS"
QString serialSettingsSection(); // "SETUP"

// Reads every value, repairs what is out of range (writing back the two delays as the store
// expects). Values out of range otherwise keep what settings held.
bool LoadSerialSettings(SerialSettings& settings, SettingsStore& store);
// Writes all twelve values; false when the store could not be written.
bool SaveSerialSettings(const SerialSettings& settings, SettingsStore& store);

} // namespace kx
