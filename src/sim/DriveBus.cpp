/*
 * Simulates an RTU bus in time: receive() turns the master's bytes into frames by watching for the
 * 3.5-character quiet gap, endOfFrame() checks each frame's CRC and hands it to the addressed
 * drive, and any reply, possibly spoiled by a chosen, injected or random fault, is queued byte by
 * byte with due times. flushOutput() emits whatever is due through transmit(). All times are
 * microseconds from nowUs(), which reads either the bus's own elapsed timer or an attached
 * LinkClock. In the LinkClock case both the gap and the output wait on its callbacks instead of
 * the two QTimers, and each callback clears its handle before it runs.
 */
#include "sim/DriveBus.h"

#include "comm/Crc16.h"
#include "comm/LinkClock.h"
#include "sim/SimulatedDrive.h"

#include <utility>

namespace kx {

namespace {
// Timers aim at whole milliseconds: round to the nearest and let events due within half a
// millisecond go, so timing errors are symmetric instead of always late.
constexpr qint64 kSlackUs = 500;
// Rounds to the nearest millisecond and never goes below zero: 1499 µs left gives 1 ms, 1500 gives
// 2, a past due time gives 0.
int msUntil(qint64 dueUs, qint64 nowUs)
{
    return int(qMax<qint64>(0, (dueUs - nowUs + 500) / 1000));
}
} // namespace

// The elapsed timer has to run from construction, since nowUs() reads it whenever no LinkClock is
// attached.
DriveBus::DriveBus(QObject* parent) : QObject(parent)
{
    m_clock.start();
    m_gapTimer.setSingleShot(true);
    m_gapTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_gapTimer, &QTimer::timeout, this, &DriveBus::endOfFrame);
    m_outTimer.setSingleShot(true);
    m_outTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_outTimer, &QTimer::timeout, this, &DriveBus::flushOutput);
}

DriveBus::~DriveBus()
{
    // The QPointer is null once the link's clock is gone, and then there is nothing left to
    // cancel.
    if (m_linkClock) {
        m_linkClock->cancel(m_gapHandle);
        m_linkClock->cancel(m_outHandle);
    }
}

void DriveBus::setClock(LinkClock* clock)
{
    // Times from the old clock mean nothing on the new one, so the line is taken as free from now
    // on and pending output is armed again on the new time base.
    m_gapTimer.stop();
    m_outTimer.stop();
    m_linkClock = clock;
    m_inFreeUs = m_frameEndUs = nowUs();
    armOutput();
}

qint64 DriveBus::nowUs() const
{
    return m_linkClock ? m_linkClock->nowUs() : m_clock.nsecsElapsed() / 1000;
}

void DriveBus::armGap(qint64 dueUs)
{
    if (!m_linkClock) {
        m_gapTimer.start(msUntil(dueUs, nowUs()));
        return;
    }
    // Only one gap callback is kept pending: the old handle is cancelled and cleared before the
    // new one is stored.
    m_linkClock->cancel(std::exchange(m_gapHandle, 0));
    m_gapHandle = m_linkClock->callAt(dueUs, [this] {
        m_gapHandle = 0;
        endOfFrame();
    });
}

bool DriveBus::addStation(int station, int driveTypeCode, int firmwareIndex)
{
    // Address 0 is the broadcast address that endOfFrame() sends to every drive, and taken
    // addresses are refused; a drive that reports itself invalid is discarded without taking the
    // address.
    if (station < 1 || station > 31 || m_stations.count(station))
        return false;
    auto drive = std::make_unique<SimulatedDrive>(station, driveTypeCode, firmwareIndex);
    if (!drive->isValid())
        return false;
    m_stations[station] = std::move(drive);
    return true;
}

SimulatedDrive* DriveBus::station(int address)
{
    const auto it = m_stations.find(address);
    return it == m_stations.end() ? nullptr : it->second.get();
}

void DriveBus::injectFault(BusFault fault, int times)
{
    for (int i = 0; i < times; ++i)
        m_injected.push_back(fault);
}

qint64 DriveBus::charTimeUs() const
{
    const int bits = 1 + m_line.dataBits + (m_line.parity != 0 ? 1 : 0) + m_line.stopBits;
    // Start bit, data, optional parity and stop bits, rounded up: 2400 baud with 8 data bits, no
    // parity and 2 stop bits is 11 bits, 11,000,000 / 2400 = 4583.3, so 4584 µs.
    return (qint64(bits) * 1000000 + m_line.baudRate - 1) / qMax(1, m_line.baudRate);
}

qint64 DriveBus::wireTimeUs(int requestChars, int replyChars) const
{
    // At the default 2400 8N2 with 2 ms latency, an 8-character request and 7-character reply take
    // 15 × 4584 + 2 × 16044 + 2000 = 102848 µs.
    return (requestChars + replyChars) * charTimeUs() + 2 * gapUs() + m_latencyUs;
}

// RTU's 3.5 quiet characters; without pacing a short fixed gap still joins split writes.
qint64 DriveBus::gapUs() const
{
    // 3.5 characters rounded up: at 4584 µs per character, (32088 + 1) / 2 = 16044 µs.
    return m_pacing ? (charTimeUs() * 7 + 1) / 2 : 1000;
}

void DriveBus::receive(const QByteArray& bytes)
{
    const qint64 now = nowUs();
    // The line was quiet long enough: what came before is a frame of its own, even if the
    // gap timer has not had its turn yet.
    if (!m_frame.isEmpty() && now >= m_frameEndUs) {
        m_gapTimer.stop();
        if (m_linkClock)
            m_linkClock->cancel(std::exchange(m_gapHandle, 0));
        endOfFrame();
    }
    // A reply spoiled as a stale copy comes again just after the next request begins.
    if (!m_staleCopy.isEmpty() && m_frame.isEmpty())
        schedule(std::exchange(m_staleCopy, QByteArray()),
                 now + m_staleCopyUs - (m_pacing ? charTimeUs() : 0));
    // Bytes that arrive together are treated as sent back to back at the line rate, each one done
    // one character time after the previous one or after now. The echo of each byte is due only
    // when that byte is fully on the line.
    for (char b : bytes) {
        m_inFreeUs = qMax(m_inFreeUs, now) + (m_pacing ? charTimeUs() : 0);
        m_frame.append(b);
        if (m_echo)
            scheduleAt(b, m_inFreeUs);
    }
    // Every new byte pushes the frame's end back, so the gap is measured from the last character.
    m_frameEndUs = m_inFreeUs + gapUs();
    armGap(m_frameEndUs);
}

BusFault DriveBus::nextFault()
{
    if (!m_injected.empty()) {
        const BusFault f = m_injected.front();
        m_injected.pop_front();
        return f;
    }
    // Injected faults come first, in order. After them a reply is spoiled with probability
    // m_faultRate, and the kind is drawn evenly from the eleven kinds NoReply through LateTwice. A
    // rate of 1 or more spoils every reply.
    if (m_faultRate <= 0.0)
        return BusFault::None;
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    if (chance(m_random) >= m_faultRate)
        return BusFault::None;
    std::uniform_int_distribution<int> kind(int(BusFault::NoReply), int(BusFault::LateTwice));
    return BusFault(kind(m_random));
}

void DriveBus::endOfFrame()
{
    // The timer has millisecond resolution; wait out the rest of the gap if it fired early.
    const qint64 now = nowUs();
    // A millisecond timer may fire up to half a millisecond before the gap is over and still count
    // as on time. A LinkClock fires exactly, so it gets no slack.
    if (now < m_frameEndUs - (m_linkClock ? 0 : kSlackUs)) {
        armGap(m_frameEndUs);
        return;
    }
    const QByteArray frame = m_frame;
    m_frame.clear();
    // A frame needs at least an address, a function and the two CRC bytes. The CRC is stored low
    // byte first.
    if (frame.size() < 4 ||
        crc16Modbus(frame.constData(), frame.size() - 2) !=
            quint16(quint8(frame[frame.size() - 2]) | quint8(frame[frame.size() - 1]) << 8)) {
        ++m_stats.badFrames;
        return;
    }
    ++m_stats.frames;
    const int address = quint8(frame[0]);
    const QByteArray request = frame.left(frame.size() - 2);
    // Every drive handles a broadcast, but none answers it.
    if (address == 0) {
        for (auto& s : m_stations)
            s.second->handle(request);
        return;
    }
    SimulatedDrive* drive = station(address);
    if (!drive)
        return;
    QByteArray reply = drive->handle(request);
    if (reply.isEmpty())
        return;
    // The reply can start only after the request's quiet gap plus the drive's latency.
    qint64 start = qMax(now, m_frameEndUs) + m_latencyUs;
    // When the chooser returns None, the injected queue and the random draw still decide, so an
    // injected fault is used up by the next reply that the chooser leaves alone.
    BusFault fault = m_chooser ? m_chooser(request) : BusFault::None;
    if (fault == BusFault::None)
        fault = nextFault();
    // The faults count includes NoReply, which returns before the replies count goes up.
    if (fault != BusFault::None)
        ++m_stats.faults;
    std::uniform_int_distribution<int> anyByte(0, 255);
    switch (fault) {
    case BusFault::None:
        break;
    case BusFault::NoReply:
        return;
    case BusFault::Late:
        start += m_lateUs;
        break;
    case BusFault::Truncated: {
        std::uniform_int_distribution<int> keep(1, int(reply.size()) - 2);
        reply.truncate(keep(m_random));
        break;
    }
    case BusFault::CorruptCrc: {
        const int n = int(reply.size());
        // Swapping two equal CRC bytes would change nothing, so in that case the last byte is
        // flipped instead, which makes sure the CRC no longer matches.
        if (reply[n - 1] != reply[n - 2])
            std::swap(reply[n - 1], reply[n - 2]);
        else
            reply[n - 1] = char(reply[n - 1] ^ 0x5A);
        break;
    }
    case BusFault::WrongStation:
        reply.chop(2);
        // The reply carries a neighbouring address with a fresh, valid CRC: station 5 answers as
        // 6, and station 31 wraps to 1.
        reply[0] = char(address % 31 + 1);
        appendCrc(reply);
        break;
    case BusFault::Noise: {
        std::uniform_int_distribution<int> count(1, 3);
        QByteArray noise;
        for (int i = count(m_random); i > 0; --i)
            noise.append(char(anyByte(m_random)));
        reply.prepend(noise);
        break;
    }
    case BusFault::Duplicate:
        reply += reply;
        break;
    case BusFault::Trailing: {
        std::uniform_int_distribution<int> count(1, 4);
        for (int i = count(m_random); i > 0; --i)
            reply.append(char(anyByte(m_random)));
        break;
    }
    case BusFault::CutToFive:
        reply.truncate(5);
        break;
    case BusFault::StaleCopy:
        // The reply goes out now as well. receive() sends the stored copy again once the next
        // request starts.
        m_staleCopy = reply;
        break;
    case BusFault::LateTwice:
        start += m_lateUs;
        reply += reply;
        break;
    }
    ++m_stats.replies;
    schedule(reply, start);
}

void DriveBus::schedule(const QByteArray& bytes, qint64 startUs)
{
    // A reply takes the line only while it is sent, at its own time: one due before a late reply
    // still waiting goes out first, and two that meet on the line garble each other, as on a
    // real bus (their characters interleave).
    const qint64 step = m_pacing ? charTimeUs() : 0;
    // The step is added before each byte, so the first byte is due one character time after
    // startUs. receive() takes that into account when it schedules a stale copy. Without pacing,
    // all bytes are due at startUs.
    qint64 t = startUs;
    for (char b : bytes) {
        t += step;
        scheduleAt(b, t);
    }
}

void DriveBus::scheduleAt(char byte, qint64 dueUs)
{
    auto it = m_out.end();
    // Keeps m_out sorted by due time by walking from the back, which is cheap for bytes queued in
    // order. A byte due at the same time as queued ones goes after them, so bytes with the same
    // time keep their order.
    while (it != m_out.begin() && std::prev(it)->dueUs > dueUs)
        --it;
    m_out.insert(it, Outgoing{dueUs, byte});
    armOutput();
}

void DriveBus::armOutput()
{
    if (m_out.empty())
        return;
    if (!m_linkClock) {
        // QTimer::start restarts a running timer, so the timer always aims at the earliest byte.
        m_outTimer.start(msUntil(m_out.front().dueUs, nowUs()));
        return;
    }
    m_linkClock->cancel(std::exchange(m_outHandle, 0));
    m_outHandle = m_linkClock->callAt(m_out.front().dueUs, [this] {
        m_outHandle = 0;
        flushOutput();
    });
}

void DriveBus::flushOutput()
{
    const qint64 now = nowUs();
    const qint64 slack = m_linkClock ? 0 : kSlackUs;
    QByteArray chunk;
    // Every byte due by now, plus the half-millisecond slack on real timers, leaves as one chunk.
    // The next due byte is then armed.
    while (!m_out.empty() && m_out.front().dueUs <= now + slack) {
        chunk.append(m_out.front().byte);
        m_out.pop_front();
    }
    if (!chunk.isEmpty())
        Q_EMIT transmit(chunk);
    armOutput();
}

} // namespace kx
