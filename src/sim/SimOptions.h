#pragma once

#include "comm/SerialPort.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kx {

class DriveBus;

// What a simulated drive bus is built from; parsed from kx300-sim's command line.
struct SimOptions
{
    QList<int> stations{1};
    int driveTypeCode = 1;
    int firmwareIndex = 4;
    LineSettings line{2400, 0, 8, 2};
    bool echo = false;
    bool pacing = true;
    bool checkLine = true; // a client with other line settings is not understood
    int latencyMs = 2;
    int lateMs = 300;
    double faultRate = 0.0;
    quint32 seed = 1;
    QString linkPath; // a symbolic link to the pty, so a port setting can name it for good
    // Serve on TCP instead of a pty: raw RTU (a serial device server) or Modbus TCP (a gateway).
    enum class Network { None, RawTcp, ModbusTcp } network = Network::None;
    QString listenHost;     // an address of this machine, e.g. 127.0.0.1
    quint16 listenPort = 0; // 0: any free port (the address is printed)

    // False with the reason in error.
    bool parse(const QStringList& arguments, QString& error);
    // Adds the stations and applies the settings; false with the reason in error.
    bool configure(DriveBus& bus, QString& error) const;
    static QString usage();
};

} // namespace kx
