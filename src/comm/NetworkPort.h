#pragma once

#include "comm/SerialPort.h"

#include <optional>

class QTcpSocket;

namespace kx {

// A drive line reached over Ethernet, behind the same port seam as a serial port:
//  - "tcp://HOST:PORT": a serial device server that passes RTU frames through unchanged;
//  - "modbus-tcp://HOST:PORT": a Modbus gateway; frames travel as MBAP with a transaction id that
//    every reply must match, and reach the link as RTU frames again, so its checks stay the same.
// A dropped connection fails the exchange in progress like a missing reply (nothing arrives) and is
// reopened by the next send.
class NetworkPort : public SerialPort
{
    Q_OBJECT

public:
    enum class Protocol { RawRtu, ModbusTcp };
    struct Address
    {
        Protocol protocol = Protocol::RawRtu;
        QString host;
        quint16 port = 0;
    };

    static bool isNetworkAddress(const QString& text);
    // std::nullopt with `error` set when the text is not a usable address.
    static std::optional<Address> parseAddress(const QString& text, QString* error = nullptr);

    explicit NetworkPort(QObject* parent = nullptr);
    ~NetworkPort() override;

    void setAddress(const Address& address) { m_address = address; }
    Address address() const { return m_address; }
    void setConnectTimeoutMs(int ms) { m_connectTimeoutMs = ms; } // 100..30000

    // Replies discarded because their transaction id was not the one awaited (a late reply to an
    // earlier, timed-out request) or because the gateway sent bytes that are no MBAP frame.
    quint64 discardedReplies() const { return m_discarded; }

    bool open(int portNumber) override;
    void close() override;
    bool isOpen() const override { return m_open; }
    PortOpenError openError() const override { return m_openError; }
    QString openErrorDetail() const override { return m_openDetail; }

    // A network line has no character format of its own: the server's serial side has one.
    void setLineSettings(const LineSettings& settings) override { m_line = settings; }
    LineSettings lineSettings() const override { return m_line; }

    bool setRts(bool) override { return false; }
    bool setDtr(bool) override { return false; }
    bool cts() const override { return true; }

    qint64 freeOutputSpace() const override { return 65536; }
    qint64 queuedOutputBytes() const override;
    qint64 write(const QByteArray& bytes) override;
    qint64 bytesAvailable() const override { return m_received.size(); }
    QByteArray read(qint64 maxBytes) override;
    void pollInput() override;
    // A serial device server relays the line's own timing; a gateway pairs replies by transaction
    // id and may answer as fast as the network goes.
    bool carriesLineTiming() const override { return m_address.protocol == Protocol::RawRtu; }
    quint64 peerClosures() const override { return m_peerClosures; }
    bool setsLineSpeed() const override { return false; }
    bool pairsReplies() const override { return m_address.protocol != Protocol::RawRtu; }
    // A device server forwards what its line gives it in pieces of its own choosing.
    qint64 deliveryLatencyUs() const override { return m_address.protocol == Protocol::RawRtu ? 1000 : 0; }

private:
    bool connectNow();
    void onReadyRead();

    QTcpSocket* m_socket;
    Address m_address;
    LineSettings m_line;
    int m_connectTimeoutMs = 3000;
    bool m_open = false;
    PortOpenError m_openError = PortOpenError::None;
    QString m_openDetail;
    QByteArray m_received; // what the link reads: RTU bytes
    QByteArray m_incoming; // MBAP bytes not yet a whole frame
    quint16 m_transactionId = 0;
    bool m_awaiting = false;
    quint64 m_discarded = 0;
    quint64 m_peerClosures = 0;
    bool m_closing = false; // we close it ourselves
};

} // namespace kx
