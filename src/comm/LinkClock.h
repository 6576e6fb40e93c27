#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>
#include <map>

namespace kx {

// The link's timers and waits: the reply timer (WatchdogTimer, period = response delay, a
// wait phase expires after ten ticks), Delay (25 ms) and DelayTimer2 (1 ms). Every wait runs
// a local event loop until its condition holds, so the UI stays alive; nothing spins.
//
// The clock is also the time base of the link (nowUs, callAt) and of a simulated drive bus in the
// same process. In virtual time (tests) the clock moves only while someone waits, straight to
// the next thing due, so what a test sees cannot depend on how busy the machine is.
class LinkClock : public QObject
{
    Q_OBJECT

public:
    static constexpr int kReplyTicks = 10;
    static constexpr int kDelayPeriodMs = 25;

    explicit LinkClock(QObject* parent = nullptr);

    // The response delay; ignored while a test override is set.
    void setReplyPeriod(int ms);
    int replyPeriod() const { return m_replyPeriodMs; }
    // Tests run the same waits with shorter periods (0 = normal).
    void setTestPeriods(int replyMs, int delayMs);
    // Virtual time: on from then on; the real timers stop.
    void setVirtualTime(bool on);
    bool virtualTime() const { return m_virtual; }

    // Microseconds since the clock was made (virtual time: since it was switched on).
    qint64 nowUs() const { return m_virtual ? m_virtualNowUs : m_elapsed.nsecsElapsed() / 1000; }
    // Runs fn once the clock has reached dueUs; the handle cancels it. Real time has the
    // resolution of the platform's timers (rounded to the nearest millisecond).
    quint64 callAt(qint64 dueUs, std::function<void()> fn);
    void cancel(quint64 handle);

    // Zeroes the tick count and clears the expired flag (in that order, so a tick arriving
    // meanwhile cannot count).
    void restartReplyTimer();
    bool replyExpired() const { return m_expired; }

    // Waits for n ticks of Delay (n = 0: the next tick).
    void WaitTicks(int n);
    // Waits for n ticks of DelayTimer2.
    void WaitMs(int n);
    // Pumps events until done() holds; done() is tested on every tick and every poke().
    void waitUntil(const std::function<bool()>& done);
    // Something a wait may be waiting for has happened (bytes arrived).
    void poke() { Q_EMIT wake(); }

Q_SIGNALS:
    void wake();
    // Each tick of Delay, for the main window's own uses of that timer.
    void delayTick();

private:
    struct Entry
    {
        quint64 handle;
        std::function<void()> fn;
    };
    void onWatchdogTick();
    void onDelayTick();
    void onFineTick();
    void armSchedule();
    void runDue();
    // Virtual time: moves to the earliest entry and runs it.
    void advance();
    // Virtual time: the periodic timers as entries that schedule their next tick.
    void scheduleTick(quint64& handle, int periodMs, void (LinkClock::*tick)(), const bool* keepGoing);
    void scheduleWatchdog();
    void scheduleDelay();
    void scheduleFine();

    QTimer m_watchdog;
    QTimer m_delay;
    QTimer m_fine;
    QTimer m_scheduleTimer;
    QElapsedTimer m_elapsed;
    std::multimap<qint64, Entry> m_schedule;
    quint64 m_nextHandle = 1;
    quint64 m_watchdogHandle = 0;
    quint64 m_delayHandle = 0;
    quint64 m_fineHandle = 0;
    bool m_virtual = false;
    bool m_fineRunning = false;
    qint64 m_virtualNowUs = 0;
    int m_replyPeriodMs = 10;
    int m_delayPeriodMs = kDelayPeriodMs;
    bool m_expired = true;
    int m_ticks = 0;
    quint64 m_delayTicks = 0;
    quint64 m_fineTicks = 0;
    int m_testReplyMs = 0;
};

} // namespace kx
