#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

namespace kx {

// The link's timers and waits: the reply timer (WatchdogTimer, period = response delay, a
// wait phase expires after ten ticks), Delay (25 ms) and DelayTimer2 (1 ms). Every wait runs
// a local event loop until its condition holds, so the UI stays alive; nothing spins.
class LinkClock : public QObject
{
    Q_OBJECT

public:
    static constexpr int kReplyTicks = 10;
    static constexpr int kDelayPeriodMs = 25;

    explicit LinkClock(QObject* parent = nullptr);

    // The response delay; ignored while a test override is set.
    void setReplyPeriod(int ms);
    int replyPeriod() const { return m_watchdog.interval(); }
    // Tests run the same waits with shorter periods (0 = normal).
    void setTestPeriods(int replyMs, int delayMs);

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
    void onWatchdogTick();

    QTimer m_watchdog;
    QTimer m_delay;
    QTimer m_fine;
    bool m_expired = true;
    int m_ticks = 0;
    quint64 m_delayTicks = 0;
    quint64 m_fineTicks = 0;
    int m_testReplyMs = 0;
};

} // namespace kx
