/*
 * Exposes a DriveBus to TCP clients in one of two modes. In raw mode, bytes from any client go
 * straight to the bus, and everything the bus transmits goes to the client that sent most
 * recently. In Modbus TCP mode, each client's stream is cut into MBAP frames, and their RTU
 * requests are queued across all clients and put on the bus one at a time. startNext, onTransmit
 * and finishCurrent hand over through m_busy, and the single-shot gateway timer ends a request
 * that never gets a complete reply.
 */
#include "sim/TcpBusServer.h"

#include "comm/Crc16.h"
#include "comm/ModbusTcpFrames.h"
#include "sim/DriveBus.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace kx {

TcpBusServer::TcpBusServer(DriveBus& bus, Mode mode, QObject* parent)
    : QObject(parent), m_bus(bus), m_mode(mode), m_server(new QTcpServer(this)),
      m_gatewayTimer(new QTimer(this))
{
    m_gatewayTimer->setSingleShot(true);
    connect(m_server, &QTcpServer::newConnection, this, &TcpBusServer::onNewConnection);
    connect(&m_bus, &DriveBus::transmit, this, &TcpBusServer::onTransmit);
    connect(m_gatewayTimer, &QTimer::timeout, this, &TcpBusServer::finishCurrent);
}

TcpBusServer::~TcpBusServer() = default;

bool TcpBusServer::listen(const QHostAddress& host, quint16 port)
{
    if (m_server->listen(host, port))
        return true;
    m_error = QStringLiteral("cannot listen on %1:%2: %3")
                  .arg(host.toString())
                  .arg(port)
                  .arg(m_server->errorString());
    return false;
}

quint16 TcpBusServer::port() const
{
    return m_server->serverPort();
}

QString TcpBusServer::address() const
{
    return QStringLiteral("%1://%2:%3")
        .arg(m_mode == Mode::Raw ? QStringLiteral("tcp") : QStringLiteral("modbus-tcp"),
             m_server->serverAddress().toString())
        .arg(m_server->serverPort());
}

void TcpBusServer::dropConnections()
{
    // abort can lead the disconnected handler to remove the client from m_clients, so the loop
    // walks a copy.
    const QList<QTcpSocket*> clients = m_clients;
    for (QTcpSocket* c : clients)
        c->abort();
}

void TcpBusServer::onNewConnection()
{
    while (QTcpSocket* client = m_server->nextPendingConnection()) {
        client->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        m_clients << client;
        connect(client, &QTcpSocket::readyRead, this, [this, client] { onClientData(client); });
        connect(client, &QTcpSocket::disconnected, this, [this, client] {
            m_clients.removeAll(client);
            m_buffers.remove(client);
            client->deleteLater();
        });
    }
}

void TcpBusServer::onClientData(QTcpSocket* client)
{
    if (m_mode == Mode::Raw) {
        m_rawClient = client;
        m_bus.receive(client->readAll());
        return;
    }
    QByteArray& buffer = m_buffers[client];
    buffer += client->readAll();
    for (;;) {
        bool garbage = false;
        std::optional<MbapFrame> frame = takeMbapFrame(buffer, &garbage);
        if (garbage) {
            // A gateway cannot resynchronise a TCP stream that is not MBAP: it closes it.
            client->abort();
            return;
        }
        if (!frame)
            break;
        // One shared queue serves requests from all clients in arrival order.
        m_queue.append({client, frame->transactionId, frame->rtu});
    }
    startNext();
}

void TcpBusServer::startNext()
{
    if (m_busy || m_queue.isEmpty())
        return;
    m_current = m_queue.takeFirst();
    m_busy = true;
    m_reply.clear();
    // On a two-wire line with echo the request comes back ahead of the reply; the gateway hears both.
    m_echoToSkip = m_bus.echo() ? int(m_current.rtu.size()) : 0;
    // A read reply is the longer one: 7 characters for 8 of the request.
    const int lineMs = int((m_bus.wireTimeUs(8, 7) + 999) / 1000) + m_bus.latencyMs() + 20;
    // The default waits the wire time of those characters, rounded up to whole milliseconds, plus
    // latency and 20 ms. For example, 62500 µs with 2 ms latency gives 63 + 2 + 20 = 85 ms. A
    // positive m_gatewayTimeoutMs overrides it.
    m_gatewayTimer->start(m_gatewayTimeoutMs > 0 ? m_gatewayTimeoutMs : lineMs);
    m_bus.receive(m_current.rtu);
}

void TcpBusServer::onTransmit(const QByteArray& bytes)
{
    if (m_mode == Mode::Raw) {
        if (m_rawClient && m_rawClient->state() == QAbstractSocket::ConnectedState)
            m_rawClient->write(bytes);
        return;
    }
    if (!m_busy)
        return;
    m_reply += bytes;
    if (m_echoToSkip > 0) {
        const int n = qMin(m_echoToSkip, int(m_reply.size()));
        m_reply.remove(0, n);
        m_echoToSkip -= n;
    }
    // A negative length means bytes that are not a recognised reply; 0 means more bytes are needed
    // to tell.
    const int length = rtuReplyLength(m_reply);
    if (length < 0) {
        finishCurrent(); // not a reply of this subset: dropped, as on a noisy line
        return;
    }
    if (length == 0 || m_reply.size() < length)
        return;
    // rtu is the whole reply with its CRC, which the check below reads low byte first from the
    // last two bytes.
    const QByteArray rtu = m_reply.left(length);
    const QByteArray mbap = mbapFromRtu(rtu, m_current.transactionId);
    // A damaged reply is not passed on: a gateway checks the CRC of what the line brings.
    const bool intact = crc16Modbus(rtu.left(length - 2)) ==
                        quint16(quint8(rtu.at(length - 2)) | (quint8(rtu.at(length - 1)) << 8));
    if (intact && m_current.client && m_current.client->state() == QAbstractSocket::ConnectedState)
        m_current.client->write(mbap);
    // A damaged reply still ends the request, so that client hears nothing for it and the next
    // queued request starts.
    finishCurrent();
}

void TcpBusServer::finishCurrent()
{
    m_gatewayTimer->stop();
    m_busy = false;
    m_reply.clear();
    m_current = {};
    startNext();
}

} // namespace kx
