/*
 * Searches a serial port for drives whose line settings are unknown. run reopens the port at each
 * candidate setting in likely-first order, skips stations already found, reports progress and
 * calls probe. probe sends one status read and waits in a local event loop until a whole reply
 * arrives, the setting's time-out passes or a stop is asked for. The stop callback is polled
 * between probes and by a 50 ms tick inside each wait. Once it answers true, m_stopped stays set
 * until the next run.
 */
#include "comm/LineFinder.h"

#include "comm/Crc16.h"
#include "comm/ModbusFrames.h"
#include "comm/RegisterMap.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace kx {

namespace {

// Fastest first, so candidateSettings tries the quickest settings before slow ones.
constexpr qint32 kBauds[] = {9600, 4800, 2400, 1200};
// A read request: address, function, two register bytes, two count bytes and the CRC.
constexpr int kRequestBytes = 8;
// One register's reply: address, function, byte count, two data bytes and the CRC.
constexpr int kReplyBytes = 7;
constexpr int kReplyWindowPeriods = 10; // a reply may take ten periods of the reply timer

// A whole reply to the probe from this station: the status word, or an exception reply (a
// drive that refuses still answers on these settings).
bool isReplyFrom(const QByteArray& bytes, int station)
{
    // A frame counts only at its exact size, from this station, with its CRC stored low byte
    // first. A partial frame fails, so the caller keeps reading.
    const auto whole = [&](int size) {
        return bytes.size() == size && quint8(bytes[0]) == station &&
               crc16Modbus(bytes.constData(), size - 2) ==
                   quint16(quint8(bytes[size - 2]) | (quint8(bytes[size - 1]) << 8));
    };
    // A function byte of 0x83 is the Modbus exception reply to function 3, five bytes long.
    if (bytes.size() >= 2 && quint8(bytes[1]) == 0x83)
        return whole(5);
    return bytes.size() >= 3 && quint8(bytes[1]) == 0x03 && quint8(bytes[2]) == 2 && whole(kReplyBytes);
}

} // namespace

// Four speeds times three gives 12 likely settings, then 12 unlikely ones: 24 in all, beginning
// with 9600 8N2.
QList<LineSettings> LineFinder::candidateSettings()
{
    QList<LineSettings> likely;
    QList<LineSettings> unlikely;
    for (qint32 baud : kBauds) {
        likely << LineSettings{baud, 0, 8, 2} << LineSettings{baud, 2, 8, 1} << LineSettings{baud, 1, 8, 1};
        unlikely << LineSettings{baud, 0, 8, 1} << LineSettings{baud, 2, 8, 2} << LineSettings{baud, 1, 8, 2};
    }
    return likely + unlikely;
}

// For example, at 9600 8N1 a character is 10 bits, so 15 bytes take 150 × 1,000,000 / 9600 =
// 15,625 µs. With responseDelayMs 50, ten periods add 500,000 µs, giving 515,625 µs.
qint64 LineFinder::probeTimeoutUs(const LineSettings& line, int responseDelayMs)
{
    const int bitsPerCharacter = 1 + line.dataBits + (line.parity ? 1 : 0) + line.stopBits;
    const qint64 lineUs = qint64(kRequestBytes + kReplyBytes) * bitsPerCharacter * 1000000 / line.baudRate;
    return lineUs + qint64(kReplyWindowPeriods) * responseDelayMs * 1000;
}

qint64 LineFinder::budgetUs(int stations, int responseDelayMs)
{
    qint64 total = 0;
    for (const LineSettings& line : candidateSettings())
        total += stations * probeTimeoutUs(line, responseDelayMs);
    return total;
}

QString LineFinder::settingText(const LineSettings& line)
{
    // Parity 0 is N and 1 is O; any other value shows as E.
    const char parity = line.parity == 0 ? 'N' : line.parity == 1 ? 'O' : 'E';
    return QStringLiteral("%1 %2%3%4")
        .arg(line.baudRate)
        .arg(line.dataBits)
        .arg(QLatin1Char(parity))
        .arg(line.stopBits);
}

// Latches: after the callback first says true it is not asked again during this run.
bool LineFinder::stopRequested()
{
    if (!m_stopped && m_stop && m_stop())
        m_stopped = true;
    return m_stopped;
}

bool LineFinder::run(int portNumber, const QList<int>& stations, int responseDelayMs)
{
    m_found.clear();
    m_refused.clear();
    m_stopped = false;
    m_probesDone = 0;
    const QList<LineSettings> settings = candidateSettings();
    Progress progress;
    // Counts every setting and station, including those skipped later, so probe reaches probes at
    // the end.
    progress.probes = int(settings.size() * stations.size());
    bool opened = false;
    for (const LineSettings& line : settings) {
        // A fresh open per setting: a port that refuses or drops a setting fails to open with it.
        m_port.close();
        m_port.setLineSettings(line);
        if (!m_port.open(portNumber)) {
            // A refused setting still advances progress by its stations, keeping the count in step
            // with probes.
            m_refused << settingText(line);
            progress.probe += int(stations.size());
            continue;
        }
        opened = true;
        const qint64 timeoutUs = probeTimeoutUs(line, responseDelayMs);
        for (int station : stations) {
            // A stop returns true, because the port did open at this setting.
            if (stopRequested()) {
                m_port.close();
                return true;
            }
            ++progress.probe;
            bool known = false;
            for (const Found& f : m_found)
                known = known || f.station == station;
            // A station found at an earlier setting is not probed again. It still counts in
            // progress but not in m_probesDone.
            if (known)
                continue;
            progress.line = line;
            progress.station = station;
            if (m_progress)
                m_progress(progress);
            ++m_probesDone;
            if (probe(station, timeoutUs))
                m_found << Found{station, line};
        }
    }
    m_port.close();
    // False only when no setting opened at all.
    return opened;
}

bool LineFinder::probe(int station, qint64 timeoutUs)
{
    // What an earlier station left on the line is not this station's answer.
    m_port.pollInput();
    // Drops unread bytes before sending.
    m_port.read(m_port.bytesAvailable());
    const QByteArray request = BuildReadRequest(quint8(station), DriveRegister::Status);
    // A short write counts as no answer.
    if (m_port.write(request) != request.size())
        return false;
    QByteArray reply;
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    // Both the deadline and arriving data wake the loop, and each wake re-checks the buffer and
    // the time left.
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&m_port, &SerialPort::dataAvailable, &loop, &QEventLoop::quit);
    // A short tick so Ctrl+C or Abort is heard within a probe.
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        if (stopRequested())
            loop.quit();
    });
    tick.start(50);
    for (;;) {
        m_port.pollInput();
        reply += m_port.read(m_port.bytesAvailable());
        // With echo on, the line returns our own request first, and it is stripped before parsing.
        if (m_echo && reply.startsWith(request))
            reply.remove(0, request.size());
        if (isReplyFrom(reply, station))
            return true;
        const qint64 leftUs = timeoutUs - clock.nsecsElapsed() / 1000;
        if (leftUs <= 0 || m_stopped)
            return false;
        // Rounded up to whole milliseconds so the deadline never fires before the time-out.
        deadline.start(int((leftUs + 999) / 1000));
        loop.exec();
    }
}

} // namespace kx
