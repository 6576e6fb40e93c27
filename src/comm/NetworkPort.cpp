/*
 * Puts a TCP socket behind the serial port interface. write() reconnects when needed, wraps the
 * RTU request in MBAP for a gateway and remembers the transaction id. onReadyRead() either passes
 * raw bytes straight into the read buffer or unpacks MBAP frames, keeping only the one that
 * answers the awaited id. read() and bytesAvailable() serve from that buffer. m_closing marks
 * aborts made here, so that only closures from the far side are counted.
 */
#include "comm/NetworkPort.h"

#include "comm/ModbusTcpFrames.h"

#include <QTcpSocket>
#include <QUrl>

namespace kx {

namespace {

const QString kRawScheme = QStringLiteral("tcp");
const QString kMbapScheme = QStringLiteral("modbus-tcp");

} // namespace

bool NetworkPort::isNetworkAddress(const QString& text)
{
    return text.startsWith(kRawScheme + QLatin1String("://"), Qt::CaseInsensitive) ||
           text.startsWith(kMbapScheme + QLatin1String("://"), Qt::CaseInsensitive);
}

std::optional<NetworkPort::Address> NetworkPort::parseAddress(const QString& text, QString* error)
{
    auto fail = [&](const QString& why) -> std::optional<Address> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != kRawScheme && scheme != kMbapScheme))
        return fail(QStringLiteral("%1 is not tcp://HOST:PORT or modbus-tcp://HOST:PORT").arg(text));
    // port() is -1 when no port was given, so a missing port fails here; a trailing slash makes a
    // path and fails too.
    if (url.host().isEmpty() || url.port() < 1 || !url.path().isEmpty() || !url.userInfo().isEmpty() ||
        url.hasQuery() || url.hasFragment())
        return fail(QStringLiteral("%1 needs a host and a port 1..65535 and nothing else").arg(text));
    Address a;
    a.protocol = scheme == kRawScheme ? Protocol::RawRtu : Protocol::ModbusTcp;
    a.host = url.host();
    a.port = quint16(url.port());
    return a;
}

NetworkPort::NetworkPort(QObject* parent) : SerialPort(parent), m_socket(new QTcpSocket(this))
{
    connect(m_socket, &QTcpSocket::readyRead, this, &NetworkPort::onReadyRead);
    connect(m_socket, &QTcpSocket::disconnected, this, [this] {
        if (!m_closing)
            ++m_peerClosures;
    });
}

NetworkPort::~NetworkPort() = default;

bool NetworkPort::connectNow()
{
    // Aborting with m_closing set keeps this reset out of the peer closure count. Leftover MBAP
    // bytes and the awaited transaction go with the old connection.
    m_closing = true;
    m_socket->abort();
    m_closing = false;
    m_incoming.clear();
    m_awaiting = false;
    m_socket->connectToHost(m_address.host, m_address.port);
    // Blocks for up to the connect timeout. LowDelayOption turns off Nagle's algorithm, so each
    // short request leaves at once.
    if (m_socket->waitForConnected(m_connectTimeoutMs)) {
        m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        return true;
    }
    m_openDetail = QStringLiteral("cannot reach %1:%2: %3")
                       .arg(m_address.host)
                       .arg(m_address.port)
                       .arg(m_socket->errorString());
    m_closing = true;
    m_socket->abort();
    m_closing = false;
    return false;
}

// The port number is ignored; the address comes from setAddress().
bool NetworkPort::open(int)
{
    m_openError = PortOpenError::None;
    m_openDetail.clear();
    m_received.clear();
    if (m_address.host.isEmpty() || m_address.port == 0) {
        m_openError = PortOpenError::NotFound;
        m_openDetail = QStringLiteral("no network address set");
        return m_open = false;
    }
    m_open = connectNow();
    if (!m_open)
        m_openError = PortOpenError::NotFound;
    return m_open;
}

void NetworkPort::close()
{
    m_closing = true;
    m_socket->abort();
    m_closing = false;
    m_open = false;
    m_received.clear();
    m_incoming.clear();
}

qint64 NetworkPort::queuedOutputBytes() const
{
    return m_socket->bytesToWrite();
}

qint64 NetworkPort::write(const QByteArray& bytes)
{
    if (!m_open)
        return -1;
    // The link clears what it has not read before each request; so do we, or a reply to an earlier
    // request could be taken for this one's.
    m_received.clear();
    if (m_socket->state() != QAbstractSocket::ConnectedState && !connectNow())
        return -1; // the exchange then fails like a missing reply; the next send tries again
    QByteArray wire = bytes;
    if (m_address.protocol == Protocol::ModbusTcp) {
        // The id is a quint16, so it wraps from 65535 to 0.
        ++m_transactionId;
        wire = mbapFromRtu(bytes, m_transactionId);
        if (wire.isEmpty())
            return -1;
        m_awaiting = true;
    }
    if (m_socket->write(wire) != wire.size())
        return -1;
    m_socket->flush();
    // Returns the caller's RTU length, not the MBAP length, so the link sees its own frame as
    // fully written.
    return bytes.size();
}

QByteArray NetworkPort::read(qint64 maxBytes)
{
    const QByteArray out = m_received.left(maxBytes);
    m_received.remove(0, out.size());
    return out;
}

void NetworkPort::pollInput()
{
    // A zero wait takes in bytes already there and emits readyRead, so onReadyRead runs without a
    // return to the event loop.
    if (m_socket->state() == QAbstractSocket::ConnectedState)
        m_socket->waitForReadyRead(0);
}

void NetworkPort::onReadyRead()
{
    const QByteArray bytes = m_socket->readAll();
    if (m_address.protocol == Protocol::RawRtu) {
        m_received += bytes;
        Q_EMIT dataAvailable(m_received.size());
        return;
    }
    m_incoming += bytes;
    bool delivered = false;
    for (;;) {
        bool garbage = false;
        std::optional<MbapFrame> frame = takeMbapFrame(m_incoming, &garbage);
        if (garbage)
            ++m_discarded;
        if (!frame)
            break;
        // Once a frame is accepted, m_awaiting is false. Any further frame in the same batch, like
        // an old reply with a stale id, then only counts as discarded.
        if (!m_awaiting || frame->transactionId != m_transactionId) {
            ++m_discarded;
            continue;
        }
        m_awaiting = false;
        m_received += frame->rtu;
        delivered = true;
    }
    // Discarded frames and partial frames raise no signal, so the link is woken only by bytes it
    // can read.
    if (delivered)
        Q_EMIT dataAvailable(m_received.size());
}

} // namespace kx
