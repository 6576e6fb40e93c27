/*
 * Implements the SerialPort interface over one of two backends: a local device driven by a
 * QSerialPort, or a NetworkPort that exists only while the resolved device string is a network
 * address. open picks the device, with the network address first, then the override, then the port
 * map. Every I/O, control-line and query call forwards to the NetworkPort when one is held, and
 * otherwise goes to the QSerialPort. Line settings live in m_line: they are applied on open and on
 * each change while open, and on Unix they are read back through termios. A failed open leaves a
 * PortOpenError and a readable detail for openError and openErrorDetail.
 */
#include "comm/SystemSerialPort.h"

#include "comm/NetworkPort.h"

#include <QFile>
#include <QFileInfo>
#include <QSerialPort>

#ifdef Q_OS_UNIX
#include <termios.h>
#endif

namespace kx {

// QSerialPort has no free-space query; this is the queue we allow ahead of the line.
static constexpr qint64 kOutputCapacity = 4096;

namespace {
// How long a USB adapter may sit on received bytes: FTDI chips say so in their latency timer;
// other USB adapters hand bytes over within a USB frame or two; a plain port or a pty at once.
qint64 deliveryLatencyOf(const QString& device)
{
    // Resolves symlinks such as a by-id alias to the real node first, so the sysfs lookup uses the
    // kernel name (for example ttyUSB0) rather than the alias.
    const QString name = QFileInfo(QFileInfo(device).canonicalFilePath()).fileName();
    QFile timer(QStringLiteral("/sys/class/tty/%1/device/latency_timer").arg(name));
    if (timer.open(QIODevice::ReadOnly)) {
        bool ok = false;
        const int ms = timer.readAll().trimmed().toInt(&ok);
        // Converts the timer's milliseconds to microseconds and adds 1 ms: a timer of 16 gives 16
        // * 1000 + 1000 = 17000 µs.
        if (ok && ms >= 0)
            return qint64(ms) * 1000 + 1000;
    }
    // No readable latency timer: these kernel names mark USB adapters, which get a fixed 2000 µs.
    if (name.startsWith(QLatin1String("ttyUSB")) || name.startsWith(QLatin1String("ttyACM")))
        return 2000;
    return 0;
}
} // namespace

// m_port is parented to this object and is destroyed with it. Its readyRead is turned into
// dataAvailable by onReadyRead.
SystemSerialPort::SystemSerialPort(QObject* parent) : SerialPort(parent), m_port(new QSerialPort(this))
{
    connect(m_port, &QSerialPort::readyRead, this, &SystemSerialPort::onReadyRead);
}

SystemSerialPort::~SystemSerialPort() = default;

QString SystemSerialPort::deviceFor(int portNumber) const
{
    // The network address wins over everything. Without it, a non-empty override is used for every
    // port number, and only then is the map asked.
    if (!m_networkAddress.isEmpty())
        return m_networkAddress;
    return m_override.isEmpty() ? m_map.device(portNumber) : m_override;
}

bool SystemSerialPort::open(int portNumber)
{
    // Clears the error state on each attempt, so a report from an earlier failed open never
    // survives a later one.
    m_openError = PortOpenError::None;
    m_openDetail.clear();
    // open may be called while already open: the local port is closed and any network backend
    // dropped before the new device is resolved.
    if (m_port->isOpen())
        m_port->close();
    m_network.reset();
    const QString device = deviceFor(portNumber);
    if (device.isEmpty()) {
        m_openError = PortOpenError::NotFound;
        m_openDetail = QStringLiteral("Com%1 has no device").arg(portNumber);
        return false;
    }
    if (NetworkPort::isNetworkAddress(device)) {
        QString error;
        const std::optional<NetworkPort::Address> address = NetworkPort::parseAddress(device, &error);
        if (!address) {
            m_openError = PortOpenError::NotFound;
            m_openDetail = error;
            return false;
        }
        m_network = std::make_unique<NetworkPort>();
        m_network->setAddress(*address);
        m_network->setLineSettings(m_line);
        connect(m_network.get(), &SerialPort::dataAvailable, this, &SerialPort::dataAvailable);
        // The error and detail are copied out before reset, because reset destroys the NetworkPort
        // that holds them.
        if (!m_network->open(portNumber)) {
            m_openError = m_network->openError();
            m_openDetail = m_network->openErrorDetail();
            m_network.reset();
            return false;
        }
        return true;
    }
    m_port->setPortName(device);
    if (!m_port->open(QIODevice::ReadWrite)) {
        switch (m_port->error()) {
        case QSerialPort::DeviceNotFoundError:
            m_openError = PortOpenError::NotFound;
            break;
        case QSerialPort::PermissionError:
            // QSerialPort reports a port locked by another program as a permission error too.
            m_openError = m_port->errorString().contains(QLatin1String("lock"), Qt::CaseInsensitive)
                              ? PortOpenError::Busy
                              : PortOpenError::PermissionDenied;
            break;
        default:
            m_openError = PortOpenError::Other;
            break;
        }
        m_openDetail = device + QStringLiteral(": ") + m_port->errorString();
        // Clears the QSerialPort error so it does not leak into later calls on the same object.
        m_port->clearError();
        return false;
    }
    // applyLine has already written the reason into m_openDetail; the line below only prefixes the
    // device name.
    if (!applyLine()) {
        // A port that talks at another speed or format than the one asked for only makes noise.
        m_openError = PortOpenError::Other;
        m_openDetail = device + QStringLiteral(": ") + m_openDetail;
        m_port->close();
        return false;
    }
    // Discards anything buffered before the line settings took effect.
    m_port->clear();
    // Latency is measured only for a local device; with a network backend deliveryLatencyUs asks
    // NetworkPort instead.
    m_deliveryLatencyUs = deliveryLatencyOf(device);
    return true;
}

quint64 SystemSerialPort::peerClosures() const
{
    return m_network ? m_network->peerClosures() : 0;
}

bool SystemSerialPort::setsLineSpeed() const
{
    return !m_network;
}

bool SystemSerialPort::pairsReplies() const
{
    return m_network && m_network->pairsReplies();
}

qint64 SystemSerialPort::deliveryLatencyUs() const
{
    if (m_network)
        return m_network->deliveryLatencyUs();
    return m_deliveryLatencyUs;
}

void SystemSerialPort::close()
{
    if (m_network) {
        m_network->close();
        m_network.reset();
        return;
    }
    if (m_port->isOpen())
        m_port->close();
}

bool SystemSerialPort::isOpen() const
{
    if (m_network)
        return m_network->isOpen();
    return m_port->isOpen();
}

// The settings are stored even while closed, so the next open applies them. While open, a refusal
// from applyLine is not returned; it only leaves its reason in the open detail. With a network
// backend m_port is already closed by open, so only the NetworkPort gets them.
void SystemSerialPort::setLineSettings(const LineSettings& settings)
{
    m_line = settings;
    if (m_network)
        m_network->setLineSettings(settings);
    if (m_port->isOpen())
        applyLine();
}

// Settings are applied in a fixed order (baud, parity, data bits, stop bits, flow control), and
// the first one the system refuses ends the call.
bool SystemSerialPort::applyLine()
{
    static const char* const kParityNames[] = {"no", "odd", "even"};
    auto refused = [this](const QString& what) {
        // A setter that returned false without setting an error code gets a generic reason instead
        // of the error string.
        const QString reason = m_port->error() == QSerialPort::NoError
                                   ? QStringLiteral("the device did not keep it")
                                   : m_port->errorString();
        m_openDetail = QStringLiteral("cannot set %1 (%2)").arg(what, reason);
        m_port->clearError();
        return false;
    };
    if (!m_port->setBaudRate(m_line.baudRate))
        return refused(QStringLiteral("%1 baud").arg(m_line.baudRate));
    // Parity 1 maps to odd, 2 to even and any other value to none. qBound keeps the index for the
    // message inside the three names.
    if (!m_port->setParity(m_line.parity == 1   ? QSerialPort::OddParity
                           : m_line.parity == 2 ? QSerialPort::EvenParity
                                                : QSerialPort::NoParity))
        return refused(
            QStringLiteral("%1 parity").arg(QLatin1String(kParityNames[qBound(0, m_line.parity, 2)])));
    // Only 7 selects seven data bits, and any other value gives eight; likewise only 1 gives one
    // stop bit, otherwise two.
    if (!m_port->setDataBits(m_line.dataBits == 7 ? QSerialPort::Data7 : QSerialPort::Data8))
        return refused(QStringLiteral("%1 data bits").arg(m_line.dataBits));
    if (!m_port->setStopBits(m_line.stopBits == 1 ? QSerialPort::OneStop : QSerialPort::TwoStop))
        return refused(QStringLiteral("%1 stop bits").arg(m_line.stopBits));
    if (!m_port->setFlowControl(QSerialPort::NoFlowControl))
        return refused(QStringLiteral("no flow control"));
    m_port->clearError();
#ifdef Q_OS_UNIX
    // Some devices (a pty on some kernels) take a setting without error and drop it.
    termios t{};
    // If tcgetattr fails, the check is skipped and the settings count as applied. Baud rate is not
    // compared here.
    if (tcgetattr(int(m_port->handle()), &t) == 0) {
        // With parity 0, PARENB must be clear. Otherwise PARENB must be set and PARODD must match
        // the request: even (2) needs PARENB on and PARODD off.
        const bool parityKept =
            m_line.parity == 0 ? !(t.c_cflag & PARENB)
                               : (t.c_cflag & PARENB) && bool(t.c_cflag & PARODD) == (m_line.parity == 1);
        if (!parityKept)
            return refused(
                QStringLiteral("%1 parity").arg(QLatin1String(kParityNames[qBound(0, m_line.parity, 2)])));
        if ((t.c_cflag & CSIZE) != (m_line.dataBits == 7 ? CS7 : CS8))
            return refused(QStringLiteral("%1 data bits").arg(m_line.dataBits));
        if (bool(t.c_cflag & CSTOPB) != (m_line.stopBits == 2))
            return refused(QStringLiteral("%1 stop bits").arg(m_line.stopBits));
    }
#endif
    return true;
}

namespace {

// A pty or a converter without modem-control lines refuses these; the port stays usable.
bool setControlLine(QSerialPort& port, bool (QSerialPort::*setLine)(bool), bool on)
{
    // Returns false on a closed port. On a refusal the error is cleared, so the refusal leaves no
    // error on the port.
    if (!port.isOpen())
        return false;
    const bool ok = (port.*setLine)(on);
    if (!ok)
        port.clearError();
    return ok;
}

} // namespace

bool SystemSerialPort::setRts(bool on)
{
    if (m_network)
        return m_network->setRts(on);
    return setControlLine(*m_port, &QSerialPort::setRequestToSend, on);
}

bool SystemSerialPort::setDtr(bool on)
{
    if (m_network)
        return m_network->setDtr(on);
    return setControlLine(*m_port, &QSerialPort::setDataTerminalReady, on);
}

bool SystemSerialPort::cts() const
{
    if (m_network)
        return m_network->cts();
    if (!m_port->isOpen())
        return false;
    // Reading the pins can set an error on lines without modem control; it is cleared so later
    // calls see a clean state.
    const bool on = m_port->pinoutSignals().testFlag(QSerialPort::ClearToSendSignal);
    m_port->clearError();
    return on;
}

qint64 SystemSerialPort::freeOutputSpace() const
{
    if (m_network)
        return m_network->freeOutputSpace();
    // The free space is the fixed capacity minus what QSerialPort still holds: 100 queued bytes
    // leave 3996.
    return kOutputCapacity - m_port->bytesToWrite();
}

qint64 SystemSerialPort::queuedOutputBytes() const
{
    if (m_network)
        return m_network->queuedOutputBytes();
    return m_port->bytesToWrite();
}

qint64 SystemSerialPort::write(const QByteArray& bytes)
{
    if (m_network)
        return m_network->write(bytes);
    const qint64 n = m_port->write(bytes);
    // Hand the frame to the driver now rather than on the next loop turn.
    m_port->flush();
    return n;
}

qint64 SystemSerialPort::bytesAvailable() const
{
    if (m_network)
        return m_network->bytesAvailable();
    return m_port->bytesAvailable();
}

QByteArray SystemSerialPort::read(qint64 maxBytes)
{
    if (m_network)
        return m_network->read(maxBytes);
    return m_port->read(maxBytes);
}

// Returns the network backend's void result directly.
void SystemSerialPort::pollInput()
{
    if (m_network)
        return m_network->pollInput();
    if (m_port->isOpen())
        m_port->waitForReadyRead(0);
    m_port->clearError(); // a timeout here is no fault
}

bool SystemSerialPort::carriesLineTiming() const
{
    if (m_network)
        return m_network->carriesLineTiming();
    return true;
}

void SystemSerialPort::onReadyRead()
{
    // Reports the total buffered byte count, not only the bytes that just arrived.
    Q_EMIT dataAvailable(m_port->bytesAvailable());
}

} // namespace kx
