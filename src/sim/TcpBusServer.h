#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QTcpServer;
class QTcpSocket;
class QTimer;

namespace kx {

class DriveBus;

// Serves a drive bus on TCP, as the Ethernet end of an RS-485 line does in a plant:
//  - Raw: a serial device server; bytes pass through both ways, paced like the line.
//  - Mbap: a Modbus TCP gateway; each request's transaction id comes back on its reply, requests
//    are put on the line one at a time, and a request the drives leave unanswered gets no reply.
class TcpBusServer : public QObject
{
    Q_OBJECT

public:
    enum class Mode { Raw, Mbap };

    TcpBusServer(DriveBus& bus, Mode mode, QObject* parent = nullptr);
    ~TcpBusServer() override;

    // Port 0 takes a free port; false with errorText() on failure.
    bool listen(const QHostAddress& host, quint16 port);
    quint16 port() const;
    QString address() const; // "tcp://127.0.0.1:5020" or "modbus-tcp://..."
    QString errorText() const { return m_error; }
    // How long the gateway waits for the drives before it drops a request (ms); 0, the default,
    // waits as long as a reply takes on the line plus 20 ms, so an absent station holds up the
    // requests queued behind it no longer than a real gateway set for that line would.
    void setGatewayTimeoutMs(int ms) { m_gatewayTimeoutMs = ms; }
    // Closes every client connection, as a gateway that drops its links does.
    void dropConnections();
    // No request on the line and none waiting for it.
    bool idle() const { return !m_busy && m_queue.isEmpty(); }
    bool hasClients() const { return !m_clients.isEmpty(); }

private:
    struct Pending
    {
        QPointer<QTcpSocket> client;
        quint16 transactionId = 0;
        QByteArray rtu;
    };

    void onNewConnection();
    void onClientData(QTcpSocket* client);
    void onTransmit(const QByteArray& bytes);
    void startNext();
    void finishCurrent();

    DriveBus& m_bus;
    Mode m_mode;
    QTcpServer* m_server;
    QTimer* m_gatewayTimer;
    QString m_error;
    int m_gatewayTimeoutMs = 0;
    QList<QTcpSocket*> m_clients;
    QHash<QTcpSocket*, QByteArray> m_buffers; // Mbap: bytes not yet a whole frame, per client
    QPointer<QTcpSocket> m_rawClient;         // the client whose request the line answers
    QList<Pending> m_queue;                   // Mbap: requests waiting for the line
    bool m_busy = false;
    Pending m_current;
    QByteArray m_reply;
    int m_echoToSkip = 0;
};

} // namespace kx
