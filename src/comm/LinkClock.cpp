#include "comm/LinkClock.h"

#include <QEventLoop>

namespace kx {

LinkClock::LinkClock(QObject* parent) : QObject(parent)
{
    m_watchdog.setObjectName(QStringLiteral("WatchdogTimer"));
    m_delay.setObjectName(QStringLiteral("Delay"));
    m_fine.setObjectName(QStringLiteral("DelayTimer2"));
    m_watchdog.setTimerType(Qt::PreciseTimer);
    m_watchdog.setInterval(10);
    connect(&m_watchdog, &QTimer::timeout, this, &LinkClock::onWatchdogTick);
    m_watchdog.start();

    m_delay.setInterval(kDelayPeriodMs);
    connect(&m_delay, &QTimer::timeout, this, [this] {
        ++m_delayTicks;
        Q_EMIT delayTick();
        Q_EMIT wake();
    });
    m_delay.start();

    // Runs only while someone waits on it: a 1 ms timer left running costs for nothing.
    m_fine.setTimerType(Qt::PreciseTimer);
    m_fine.setInterval(1);
    connect(&m_fine, &QTimer::timeout, this, [this] {
        ++m_fineTicks;
        Q_EMIT wake();
    });
}

void LinkClock::setReplyPeriod(int ms)
{
    if (m_testReplyMs > 0)
        return;
    m_watchdog.stop();
    m_watchdog.setInterval(qMax(1, ms));
    m_watchdog.start();
}

void LinkClock::setTestPeriods(int replyMs, int delayMs)
{
    m_testReplyMs = replyMs;
    if (replyMs > 0) {
        m_watchdog.setInterval(replyMs);
        m_watchdog.start();
    }
    m_delay.setInterval(delayMs > 0 ? delayMs : kDelayPeriodMs);
    m_delay.start();
}

void LinkClock::onWatchdogTick()
{
    if (!m_expired && ++m_ticks >= kReplyTicks) {
        m_expired = true;
        m_ticks = 0;
    }
    Q_EMIT wake();
}

void LinkClock::restartReplyTimer()
{
    m_expired = true;
    m_ticks = 0;
    m_expired = false;
    // A fresh period, so a phase gets ten whole ones.
    m_watchdog.start();
}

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
    const bool wasRunning = m_fine.isActive();
    if (!wasRunning)
        m_fine.start();
    waitUntil([&] { return m_fineTicks >= target; });
    if (!wasRunning)
        m_fine.stop();
}

void LinkClock::waitUntil(const std::function<bool()>& done)
{
    if (done())
        return;
    QEventLoop loop;
    const QMetaObject::Connection c = connect(this, &LinkClock::wake, &loop, [&] {
        if (done())
            loop.quit();
    });
    loop.exec();
    disconnect(c);
}

} // namespace kx
