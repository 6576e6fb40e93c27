#pragma once

#include "comm/PortDeviceMap.h"
#include "comm/SerialPort.h"

#include <memory>

class QSerialPort;

namespace kx {
class NetworkPort;
}

namespace kx {

// The serial port of the computer, through QSerialPort. Port numbers resolve through a
// PortDeviceMap; a port can also be pointed straight at a device path. A device given as
// tcp://HOST:PORT or modbus-tcp://HOST:PORT is a line behind Ethernet, reached through NetworkPort.
class SystemSerialPort : public SerialPort
{
    Q_OBJECT

public:
    explicit SystemSerialPort(QObject* parent = nullptr);
    ~SystemSerialPort() override;

    PortDeviceMap& deviceMap() { return m_map; }
    // Used instead of the map for every port number when not empty (command-line --port DEV).
    void setDeviceOverride(const QString& device) { m_override = device; }
    void setNetworkAddress(const QString& address) override { m_networkAddress = address; }
    QString deviceFor(int portNumber) const;

    bool open(int portNumber) override;
    void close() override;
    bool isOpen() const override;
    PortOpenError openError() const override { return m_openError; }
    QString openErrorDetail() const override { return m_openDetail; }

    void setLineSettings(const LineSettings& settings) override;
    LineSettings lineSettings() const override { return m_line; }

    bool setRts(bool on) override;
    bool setDtr(bool on) override;
    bool cts() const override;

    qint64 freeOutputSpace() const override;
    qint64 queuedOutputBytes() const override;
    qint64 write(const QByteArray& bytes) override;
    qint64 bytesAvailable() const override;
    QByteArray read(qint64 maxBytes) override;
    void pollInput() override;
    bool carriesLineTiming() const override;

    qint64 deliveryLatencyUs() const override;
    bool pairsReplies() const override;
    bool setsLineSpeed() const override;
    quint64 peerClosures() const override;

private:
    // False with the reason in the open detail when the system refuses a line setting.
    bool applyLine();
    void onReadyRead();

    QSerialPort* m_port;
    std::unique_ptr<NetworkPort> m_network; // while the open device is a network address
    PortDeviceMap m_map;
    QString m_override;
    QString m_networkAddress;
    LineSettings m_line;
    PortOpenError m_openError = PortOpenError::None;
    QString m_openDetail;
    qint64 m_deliveryLatencyUs = 0;
};

} // namespace kx
