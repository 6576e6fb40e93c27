#pragma once

#include "comm/SerialPort.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <random>

namespace kx {

class LinkClock;
class SimulatedDrive;

// Faults the bus can put on a reply. Every random choice they make (which fault, which bytes)
// comes from the bus's seeded source, so a seed replays the same faults.
enum class BusFault {
    None,
    NoReply,
    Late,         // after the master's reply window (see setLateMs)
    Truncated,    // cut short
    CorruptCrc,   // CRC bytes swapped
    WrongStation, // answered in another station's name
    Noise,        // a noise burst of 1 to 3 bytes ahead of the reply
    Duplicate,    // the reply twice, back to back
    Trailing,     // 1 to 4 garbage bytes after the reply
    CutToFive,    // cut to the five bytes of an exception reply
    StaleCopy,    // the reply, and a copy of it again just after the next request (see setStaleCopyUs)
    LateTwice,    // late (as Late), and twice back to back
};

// A multi-drop line with simulated drives on it. Bytes from the master go in through
// receive(); what the line carries back (echo, replies) comes out through transmit(), paced at
// the line's character time when pacing is on. Requests are framed the RTU way: a frame ends
// after 3.5 quiet characters.
class DriveBus : public QObject
{
    Q_OBJECT

public:
    struct Stats
    {
        int frames = 0;    // complete frames seen
        int badFrames = 0; // CRC errors, runts
        int replies = 0;
        int faults = 0; // replies spoiled by fault injection
    };

    explicit DriveBus(QObject* parent = nullptr);
    ~DriveBus() override;

    // False (nothing added) when the address is taken or out of 1..31, or the drive type or
    // firmware is unknown.
    bool addStation(int station, int driveTypeCode, int firmwareIndex);
    SimulatedDrive* station(int address);

    void setLine(const LineSettings& line) { m_line = line; }
    const LineSettings& line() const { return m_line; }
    void setEcho(bool on) { m_echo = on; }
    bool echo() const { return m_echo; }
    void setPacing(bool on) { m_pacing = on; }
    bool pacing() const { return m_pacing; }
    void setLatencyMs(int ms) { m_latencyUs = qint64(qMax(0, ms)) * 1000; }
    int latencyMs() const { return int(m_latencyUs / 1000); }
    // How much later a "late" reply comes.
    void setLateMs(int ms) { m_lateUs = qint64(qMax(0, ms)) * 1000; }
    // How long after the next request's first byte a stale copy comes.
    void setStaleCopyUs(qint64 us) { m_staleCopyUs = qMax<qint64>(0, us); }
    // Probability (0..1) that a reply is spoiled by a randomly chosen fault.
    void setFaultRate(double rate) { m_faultRate = rate; }
    void setSeed(quint32 seed) { m_random.seed(seed); }
    // Faults for the next replies, in order, before any random ones.
    void injectFault(BusFault fault, int times = 1);
    // Chooses a fault from the request itself (without its CRC); None leaves the choice to the
    // injected and random faults. Empty: none.
    void setFaultChooser(std::function<BusFault(const QByteArray& request)> chooser)
    {
        m_chooser = std::move(chooser);
    }

    // Microseconds one character takes on the line (start, data, parity, stop bits).
    qint64 charTimeUs() const;
    // What the wire needs for a request of n and a reply of m characters: both, the two
    // 3.5-character gaps and the drive's latency.
    qint64 wireTimeUs(int requestChars, int replyChars) const;
    const Stats& stats() const { return m_stats; }
    // Takes its time from the link's clock (tests in virtual time) instead of its own timers.
    void setClock(LinkClock* clock);

    // Bytes from the master.
    void receive(const QByteArray& bytes);

Q_SIGNALS:
    void transmit(const QByteArray& bytes);

private:
    struct Outgoing
    {
        qint64 dueUs;
        char byte;
    };

    qint64 nowUs() const;
    qint64 gapUs() const;
    void endOfFrame();
    BusFault nextFault();
    void schedule(const QByteArray& bytes, qint64 startUs);
    void scheduleAt(char byte, qint64 dueUs);
    void armOutput();
    void flushOutput();
    void armGap(qint64 dueUs);

    std::map<int, std::unique_ptr<SimulatedDrive>> m_stations;
    LineSettings m_line{2400, 0, 8, 2};
    bool m_echo = false;
    bool m_pacing = true;
    qint64 m_latencyUs = 2000;
    qint64 m_lateUs = 300000;
    qint64 m_staleCopyUs = 2000;
    QByteArray m_staleCopy; // sent again just after the next request
    double m_faultRate = 0.0;
    std::mt19937 m_random{1};
    std::deque<BusFault> m_injected;
    std::function<BusFault(const QByteArray&)> m_chooser;
    Stats m_stats;

    QElapsedTimer m_clock;
    QByteArray m_frame;
    qint64 m_inFreeUs = 0;   // when the last received character is fully on the line
    qint64 m_frameEndUs = 0; // when the quiet gap after the request is over
    QTimer m_gapTimer;
    QTimer m_outTimer;
    QPointer<LinkClock> m_linkClock; // may go before the bus does
    quint64 m_gapHandle = 0;
    quint64 m_outHandle = 0;
    std::deque<Outgoing> m_out;
};

} // namespace kx
