#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

namespace kx {

// Character format of the line.
struct LineSettings
{
    qint32 baudRate = 2400;
    int parity = 0; // 0 none, 1 odd, 2 even
    int dataBits = 8;
    int stopBits = 2;
};

enum class PortOpenError { None, NotFound, PermissionDenied, Busy, Other };

// What the link needs from a serial port. Data-available is delivered on the UI thread.
class SerialPort : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~SerialPort() override = default;

    // portNumber 1..8 (Com1..Com8).
    virtual bool open(int portNumber) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual PortOpenError openError() const = 0;
    // What the system said about the last failed open, and which device it was.
    virtual QString openErrorDetail() const = 0;

    virtual void setLineSettings(const LineSettings& settings) = 0;
    virtual LineSettings lineSettings() const = 0;

    // Lines a pty or a bare converter lacks report false; that does not close the port.
    virtual bool setRts(bool on) = 0;
    virtual bool setDtr(bool on) = 0;
    virtual bool cts() const = 0;

    virtual qint64 freeOutputSpace() const = 0;
    virtual qint64 queuedOutputBytes() const = 0;
    virtual qint64 write(const QByteArray& bytes) = 0;
    virtual qint64 bytesAvailable() const = 0;
    virtual QByteArray read(qint64 maxBytes) = 0;
    // Takes in what the system already holds for us (data-available may not have run yet), so
    // a drain before a send sees it.
    virtual void pollInput() {}
    // True when characters take their time on the line (a real port, a paced simulator), so a
    // reply byte cannot come sooner than the request's own characters take to go out.
    virtual bool carriesLineTiming() const { return true; }
    // False when the drives' line runs at a speed of its own (behind a serial device server).
    virtual bool setsLineSpeed() const { return true; }
    // True when the port itself pairs each reply with its request (a Modbus TCP gateway's
    // transaction ids), so no reply to an earlier request can reach the link.
    virtual bool pairsReplies() const { return false; }
    // How often the far end of a network line has closed the connection.
    virtual quint64 peerClosures() const { return 0; }
    // How long the port may hold received bytes back before handing them over (a USB adapter's
    // latency timer); the link waits that much longer before it calls the line quiet.
    virtual qint64 deliveryLatencyUs() const { return 0; }
    // A line behind Ethernet ("tcp://HOST:PORT", "modbus-tcp://HOST:PORT") to open instead of the
    // port number's device; empty for the device. Ports that cannot reach a network ignore it.
    virtual void setNetworkAddress(const QString& address) { Q_UNUSED(address) }

Q_SIGNALS:
    void dataAvailable(qint64 count);
};

} // namespace kx
