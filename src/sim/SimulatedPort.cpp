/*
 * Stands in for a serial port by handing written bytes straight to a DriveBus and collecting what
 * the bus transmits into m_input, which read drains. Writes are refused, and transmissions
 * dropped, until open succeeds. The line settings reach the bus on open and on each change, so the
 * bus paces replies to the master's format.
 */
#include "sim/SimulatedPort.h"

#include "sim/DriveBus.h"

namespace kx {

SimulatedPort::SimulatedPort(DriveBus& bus, int portNumber, QObject* parent)
    : SerialPort(parent), m_bus(bus), m_portNumber(portNumber)
{
    connect(&m_bus, &DriveBus::transmit, this, &SimulatedPort::onTransmit);
}

bool SimulatedPort::open(int portNumber)
{
    m_openError = PortOpenError::None;
    m_openDetail.clear();
    // Port number 0 accepts whatever number is asked for.
    if (m_portNumber != 0 && portNumber != m_portNumber) {
        m_open = false;
        m_openError = PortOpenError::NotFound;
        m_openDetail = QStringLiteral("Com%1: no simulated drive bus on this port").arg(portNumber);
        return false;
    }
    m_open = true;
    m_input.clear();
    m_bus.setLine(m_line);
    return true;
}

void SimulatedPort::close()
{
    m_open = false;
    m_rts = false;
    m_input.clear();
}

void SimulatedPort::setLineSettings(const LineSettings& settings)
{
    m_line = settings;
    m_bus.setLine(settings);
}

bool SimulatedPort::setRts(bool on)
{
    m_rts = on && m_open;
    return m_open;
}

bool SimulatedPort::setDtr(bool)
{
    return m_open;
}

qint64 SimulatedPort::write(const QByteArray& bytes)
{
    if (!m_open)
        return -1;
    // Once the drives' format is set, a request sent in a different speed, parity, data-bit or
    // stop-bit setting goes unanswered, though write still reports every byte as sent.
    const bool heard =
        !m_drivesLine ||
        (m_drivesLine->baudRate == m_line.baudRate && m_drivesLine->parity == m_line.parity &&
         m_drivesLine->dataBits == m_line.dataBits && m_drivesLine->stopBits == m_line.stopBits);
    if (heard) // else framing errors at the drives: nothing they can answer
        m_bus.receive(bytes);
    return bytes.size();
}

QByteArray SimulatedPort::read(qint64 maxBytes)
{
    const QByteArray out = m_input.left(maxBytes);
    m_input.remove(0, out.size());
    return out;
}

bool SimulatedPort::carriesLineTiming() const
{
    return m_bus.pacing();
}

void SimulatedPort::onTransmit(const QByteArray& bytes)
{
    if (!m_open)
        return;
    // The signal carries the total bytes waiting, not just this chunk.
    m_input.append(bytes);
    Q_EMIT dataAvailable(m_input.size());
}

} // namespace kx
