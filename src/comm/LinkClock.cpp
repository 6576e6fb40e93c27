/*
 * Provides the timing the link waits on: a watchdog that counts reply periods, a delay tick, a 1
 * ms fine tick that runs only during WaitMs, and a schedule of timed callbacks. In real time
 * QTimers drive the ticks and a single-shot timer fires runDue for the earliest entry. In virtual
 * time the ticks become schedule entries, and waitUntil moves time to the next entry only after
 * pending events have been processed. Every tick emits wake, which makes a real-time waitUntil
 * re-check its condition.
 */
#include "comm/LinkClock.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace kx {

namespace {
// Real timers aim at whole milliseconds: round to the nearest and let entries due within half a
// millisecond run, so timing errors are symmetric instead of always late.
constexpr qint64 kSlackUs = 500;
} // namespace

LinkClock::LinkClock(QObject* parent) : QObject(parent)
{
    m_elapsed.start();
    m_watchdog.setObjectName(QStringLiteral("WatchdogTimer"));
    m_delay.setObjectName(QStringLiteral("Delay"));
    m_fine.setObjectName(QStringLiteral("DelayTimer2"));
    m_watchdog.setTimerType(Qt::PreciseTimer);
    // Watchdog and delay ticks start at once; the fine timer is only prepared here.
    m_watchdog.setInterval(m_replyPeriodMs);
    connect(&m_watchdog, &QTimer::timeout, this, &LinkClock::onWatchdogTick);
    m_watchdog.start();

    m_delay.setInterval(kDelayPeriodMs);
    connect(&m_delay, &QTimer::timeout, this, &LinkClock::onDelayTick);
    m_delay.start();

    // Runs only while someone waits on it: a 1 ms timer left running costs for nothing.
    m_fine.setTimerType(Qt::PreciseTimer);
    m_fine.setInterval(1);
    connect(&m_fine, &QTimer::timeout, this, &LinkClock::onFineTick);

    m_scheduleTimer.setSingleShot(true);
    m_scheduleTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_scheduleTimer, &QTimer::timeout, this, &LinkClock::runDue);
}

void LinkClock::setReplyPeriod(int ms)
{
    // A test reply period set through setTestPeriods overrides every later request; periods below
    // 1 ms become 1.
    if (m_testReplyMs > 0)
        return;
    m_replyPeriodMs = qMax(1, ms);
    if (m_virtual) {
        scheduleWatchdog();
        return;
    }
    m_watchdog.stop();
    m_watchdog.setInterval(m_replyPeriodMs);
    m_watchdog.start();
}

void LinkClock::setTestPeriods(int replyMs, int delayMs)
{
    // A reply period of 0 or below leaves the current one, and a delay of 0 or below restores
    // kDelayPeriodMs.
    m_testReplyMs = replyMs;
    if (replyMs > 0)
        m_replyPeriodMs = replyMs;
    m_delayPeriodMs = delayMs > 0 ? delayMs : kDelayPeriodMs;
    if (m_virtual) {
        scheduleWatchdog();
        scheduleDelay();
        return;
    }
    if (replyMs > 0) {
        m_watchdog.setInterval(replyMs);
        m_watchdog.start();
    }
    m_delay.setInterval(m_delayPeriodMs);
    m_delay.start();
}

void LinkClock::setVirtualTime(bool on)
{
    if (on == m_virtual)
        return;
    // Entries keep their distance from now across the switch.
    const qint64 before = nowUs();
    m_virtual = on;
    m_virtualNowUs = 0;
    // The shift is the difference between the two clocks' current times. For example, an entry due
    // 300 ms ahead is still due 300 ms ahead after the switch.
    const qint64 shift = nowUs() - before;
    std::multimap<qint64, Entry> moved;
    for (auto& e : m_schedule)
        moved.emplace(e.first + shift, std::move(e.second));
    m_schedule.swap(moved);
    // In virtual time the QTimers stop and each tick becomes a schedule entry; the fine tick does
    // so only while a WaitMs is in progress.
    if (on) {
        m_watchdog.stop();
        m_delay.stop();
        m_fine.stop();
        m_scheduleTimer.stop();
        scheduleWatchdog();
        scheduleDelay();
        if (m_fineRunning)
            scheduleFine();
    } else {
        // Back in real time the tick entries are dropped, the QTimers restart and the single-shot
        // timer is aimed at what remains.
        cancel(std::exchange(m_watchdogHandle, 0));
        cancel(std::exchange(m_delayHandle, 0));
        cancel(std::exchange(m_fineHandle, 0));
        m_watchdog.setInterval(m_replyPeriodMs);
        m_watchdog.start();
        m_delay.setInterval(m_delayPeriodMs);
        m_delay.start();
        if (m_fineRunning)
            m_fine.start();
        armSchedule();
    }
}

quint64 LinkClock::callAt(qint64 dueUs, std::function<void()> fn)
{
    const quint64 handle = m_nextHandle++;
    // Entries with the same due time run in insertion order, because multimap emplace places a new
    // key after equal ones.
    m_schedule.emplace(dueUs, Entry{handle, std::move(fn)});
    armSchedule();
    return handle;
}

void LinkClock::cancel(quint64 handle)
{
    // Handle 0 means no entry, which lets callers pass an exchanged handle unchecked.
    if (handle == 0)
        return;
    for (auto it = m_schedule.begin(); it != m_schedule.end(); ++it) {
        if (it->second.handle == handle) {
            m_schedule.erase(it);
            break;
        }
    }
    armSchedule();
}

void LinkClock::armSchedule()
{
    // In virtual time waitUntil drives the schedule through advance, so no timer is armed.
    if (m_virtual)
        return;
    if (m_schedule.empty()) {
        m_scheduleTimer.stop();
        return;
    }
    const qint64 due = m_schedule.begin()->first;
    // Rounds to the nearest millisecond: an entry due in 1,600 µs arms 2 ms, and an overdue one
    // arms 0.
    m_scheduleTimer.start(int(qMax<qint64>(0, (due - nowUs() + 500) / 1000)));
}

void LinkClock::runDue()
{
    // Entries may schedule or cancel others: take one at a time.
    for (;;) {
        // Re-reads the first entry on every pass, because a callback may add or remove entries;
        // those due within 500 µs run now.
        if (m_schedule.empty() || m_schedule.begin()->first > nowUs() + kSlackUs)
            break;
        auto it = m_schedule.begin();
        std::function<void()> fn = std::move(it->second.fn);
        m_schedule.erase(it);
        fn();
    }
    armSchedule();
    Q_EMIT wake();
}

void LinkClock::advance()
{
    if (m_schedule.empty())
        return;
    auto it = m_schedule.begin();
    // Time never moves backwards: an overdue entry runs at the current virtual time.
    m_virtualNowUs = qMax(m_virtualNowUs, it->first);
    std::function<void()> fn = std::move(it->second.fn);
    m_schedule.erase(it);
    fn();
}

void LinkClock::scheduleTick(quint64& handle, int periodMs, void (LinkClock::*tick)(), const bool* keepGoing)
{
    // Each tick entry schedules its successor from the moment it fires. A null keepGoing repeats
    // forever, while the fine tick stops once m_fineRunning is cleared.
    cancel(std::exchange(handle, 0));
    handle = callAt(nowUs() + qint64(periodMs) * 1000, [this, &handle, periodMs, tick, keepGoing] {
        handle = 0;
        if (!keepGoing || *keepGoing)
            scheduleTick(handle, periodMs, tick, keepGoing);
        (this->*tick)();
    });
}

void LinkClock::scheduleWatchdog()
{
    scheduleTick(m_watchdogHandle, m_replyPeriodMs, &LinkClock::onWatchdogTick, nullptr);
}

void LinkClock::scheduleDelay()
{
    scheduleTick(m_delayHandle, m_delayPeriodMs, &LinkClock::onDelayTick, nullptr);
}

void LinkClock::scheduleFine()
{
    scheduleTick(m_fineHandle, 1, &LinkClock::onFineTick, &m_fineRunning);
}

void LinkClock::onWatchdogTick()
{
    // Counts up to kReplyTicks, then sets expired once and counts no further until
    // restartReplyTimer.
    if (!m_expired && ++m_ticks >= kReplyTicks) {
        m_expired = true;
        m_ticks = 0;
    }
    Q_EMIT wake();
}

void LinkClock::onDelayTick()
{
    ++m_delayTicks;
    Q_EMIT delayTick();
    Q_EMIT wake();
}

void LinkClock::onFineTick()
{
    ++m_fineTicks;
    Q_EMIT wake();
}

void LinkClock::restartReplyTimer()
{
    m_expired = true;
    m_ticks = 0;
    m_expired = false;
    // A fresh period, so a phase gets ten whole ones.
    if (m_virtual)
        scheduleWatchdog();
    else
        m_watchdog.start();
}

// n of 0 or less waits one tick. Counting starts from the next tick boundary, so the first period
// may be partial.
void LinkClock::WaitTicks(int n)
{
    const quint64 target = m_delayTicks + quint64(qMax(1, n));
    waitUntil([&] { return m_delayTicks >= target; });
}

void LinkClock::WaitMs(int n)
{
    if (n <= 0)
        return;
    const quint64 target = m_fineTicks + quint64(n);
    const bool wasRunning = m_fineRunning;
    // Starts the fine tick only when no other wait runs it, so nested waits share it and only the
    // outermost one stops it.
    if (!wasRunning) {
        m_fineRunning = true;
        if (m_virtual)
            scheduleFine();
        else
            m_fine.start();
    }
    waitUntil([&] { return m_fineTicks >= target; });
    if (!wasRunning) {
        m_fineRunning = false;
        m_fine.stop();
        cancel(std::exchange(m_fineHandle, 0));
    }
}

void LinkClock::waitUntil(const std::function<bool()>& done)
{
    if (done())
        return;
    // Virtual time: pending events run first, and the clock advances only when they leave the
    // condition unmet.
    if (m_virtual) {
        // Whatever the program and the user have to do at this moment runs first; only then
        // does time move on.
        while (!done()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            if (done())
                break;
            advance();
        }
        return;
    }
    QEventLoop loop;
    bool checking = false; // done() may itself take in bytes, which wakes us again
    // The checking flag stops a wake emitted from inside done() from re-entering it.
    const QMetaObject::Connection c = connect(this, &LinkClock::wake, &loop, [&] {
        if (checking)
            return;
        checking = true;
        const bool finished = done();
        checking = false;
        if (finished)
            loop.quit();
    });
    loop.exec();
    // Drops the connection so later wakes do not reach a finished loop.
    disconnect(c);
}

} // namespace kx
