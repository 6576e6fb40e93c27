/*
 * Puts a DriveBus behind a pseudo-terminal: start() creates the master side, sets the slave side
 * raw and keeps it open, and watches the non-blocking master for bytes. onReadable() drains the
 * master and passes each chunk to the bus, or drops it when the client's speed or stop bits differ
 * from the bus's. Each time data comes, the bus takes on the client's parity and data bits. The
 * bus's transmit signal is connected from construction, and onTransmit() writes replies back
 * through the master. Before start() runs, anything transmitted is dropped.
 */
#include "sim/PtyServer.h"

#include "sim/DriveBus.h"

#include "comm/LineFinder.h"

#include <QSocketNotifier>
#include <QStringList>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace kx {

PtyServer::PtyServer(DriveBus& bus, QObject* parent) : QObject(parent), m_bus(bus)
{
    connect(&m_bus, &DriveBus::transmit, this, &PtyServer::onTransmit);
}

PtyServer::~PtyServer()
{
    delete m_notifier;
    if (m_slave >= 0)
        ::close(m_slave);
    if (m_master >= 0)
        ::close(m_master);
}

bool PtyServer::start()
{
    // O_NOCTTY keeps the pty from becoming this process's controlling terminal.
    m_master = posix_openpt(O_RDWR | O_NOCTTY);
    if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0) {
        m_error = QStringLiteral("cannot create a pseudo-terminal: %1")
                      .arg(QString::fromLocal8Bit(strerror(errno)));
        return false;
    }
    const char* name = ptsname(m_master);
    if (!name) {
        m_error = QStringLiteral("pseudo-terminal has no name");
        return false;
    }
    m_path = QString::fromLocal8Bit(name);
    // A slave that cannot be opened does not stop the server. clientLine() then returns an empty
    // string, and the line check is skipped.
    m_slave = ::open(name, O_RDWR | O_NOCTTY);
    if (m_slave >= 0) {
        // Raw until a client sets its own mode: no echo of our replies, no line editing.
        termios t{};
        if (tcgetattr(m_slave, &t) == 0) {
            cfmakeraw(&t);
            tcsetattr(m_slave, TCSANOW, &t);
        }
    }
    // Non-blocking, so onReadable() can read until the master is empty without stalling the event
    // loop.
    fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
    m_notifier = new QSocketNotifier(m_master, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &PtyServer::onReadable);
    return true;
}

QString PtyServer::clientLine() const
{
    termios t{};
    if (m_slave < 0 || tcgetattr(m_slave, &t) != 0)
        return QString();
    static const struct
    {
        speed_t code;
        int rate;
    } kSpeeds[] = {{B300, 300},     {B600, 600},       {B1200, 1200},    {B2400, 2400},
                   {B4800, 4800},   {B9600, 9600},     {B19200, 19200},  {B38400, 38400},
                   {B57600, 57600}, {B115200, 115200}, {B230400, 230400}};
    int rate = 0;
    // Only these speeds are recognised. Any other speed reads as rate 0.
    for (const auto& s : kSpeeds) {
        if (cfgetospeed(&t) == s.code)
            rate = s.rate;
    }
    LineSettings line;
    line.baudRate = rate;
    // Sizes other than 7 or 8 bits read as 0 here, while adoptClientFormat() treats them as 8.
    line.dataBits = (t.c_cflag & CSIZE) == CS7 ? 7 : (t.c_cflag & CSIZE) == CS8 ? 8 : 0;
    line.parity = !(t.c_cflag & PARENB) ? 0 : (t.c_cflag & PARODD) ? 1 : 2;
    line.stopBits = (t.c_cflag & CSTOPB) ? 2 : 1;
    return LineFinder::settingText(line);
}

namespace {
// What a pty carries of the line: the speed and the stop bits.
QString visiblePart(const QString& line)
{
    const QStringList parts = line.split(QLatin1Char(' '));
    // Turns "9600 8N2" into "9600 2" by keeping the speed and the last character of the format.
    // Text not made of two words is compared whole.
    return parts.size() == 2 && !parts[1].isEmpty() ? parts[0] + QLatin1Char(' ') + parts[1].right(1) : line;
}
} // namespace

void PtyServer::onReadable()
{
    char buffer[512];
    for (;;) {
        const ssize_t n = ::read(m_master, buffer, sizeof buffer);
        if (n > 0) {
            // The settings are read again with every chunk, because a client can change them
            // between writes.
            m_lastClientLine = clientLine();
            if (m_checkLine) {
                const QString& client = m_lastClientLine;
                if (!client.isEmpty() &&
                    visiblePart(client) != visiblePart(LineFinder::settingText(m_bus.line()))) {
                    // Reported only when the mismatched setting differs from the last one
                    // reported. A matching chunk clears the record, so a later mismatch is
                    // reported again.
                    if (client != m_reportedLine) {
                        m_reportedLine = client;
                        Q_EMIT lineMismatch(client);
                    }
                    continue; // framing errors at the drives: nothing they can answer
                }
                m_reportedLine.clear();
                adoptClientFormat();
            }
            m_bus.receive(QByteArray(buffer, int(n)));
            continue;
        }
        // When the read is interrupted it is retried. On zero or EAGAIN the loop stops and waits
        // for the next notification.
        if (n < 0 && errno == EINTR)
            continue;
        break;
    }
}

void PtyServer::adoptClientFormat()
{
    termios t{};
    if (m_slave < 0 || tcgetattr(m_slave, &t) != 0)
        return;
    LineSettings line = m_bus.line();
    line.dataBits = (t.c_cflag & CSIZE) == CS7 ? 7 : 8;
    line.parity = !(t.c_cflag & PARENB) ? 0 : (t.c_cflag & PARODD) ? 1 : 2;
    m_bus.setLine(line);
}

void PtyServer::onTransmit(const QByteArray& bytes)
{
    if (m_master < 0)
        return;
    qsizetype done = 0;
    // The write can be partial, so the loop keeps writing what is left and retries when
    // interrupted.
    while (done < bytes.size()) {
        const ssize_t n = ::write(m_master, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0)
            done += n;
        else if (n < 0 && errno == EINTR)
            continue;
        else
            break; // nobody reading and the queue full: the line drops it, as a real one would
    }
}

} // namespace kx
