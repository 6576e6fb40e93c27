#pragma once

#include "comm/PollOwner.h"

#include <QObject>
#include <QTimer>

#include <functional>

namespace kx {

// The chain of a poller's steps: one step posted to the event loop at a time, so the user acts
// between two exchanges, and no step while an open keypad holds the token. It also keeps whether
// the poller runs and whether a stop was asked for, which each step looks at first.
class PollerSteps
{
public:
    PollerSteps(QObject* context, std::function<void()> step) : m_context(context), m_step(std::move(step)) {}

    void begin()
    {
        m_running = true;
        m_stopRequest = false;
    }
    void finish()
    {
        m_running = false;
        m_stopRequest = false;
    }
    bool running() const { return m_running; }
    bool stopRequested() const { return m_stopRequest; }
    // A stop takes effect at the next step, at once when the chain waits for the keypad.
    void requestStop()
    {
        m_stopRequest = true;
        wakeUp();
    }
    // At the start of a step, whether it runs: not once the poller has ended, not after a stop was
    // asked for (end is called then), and not while the keypad polls (the step is posted again once
    // it hands the token back).
    bool stepDue(PollOwner& owner, bool keypadOpen, const std::function<void()>& end)
    {
        if (!m_running)
            return false;
        if (m_stopRequest) {
            end();
            return false;
        }
        return !waitForKeypad(owner, keypadOpen);
    }

    // Posts the next step (once, however often asked).
    void post()
    {
        if (m_posted)
            return;
        m_posted = true;
        QTimer::singleShot(0, m_context, [this] {
            m_posted = false;
            m_step();
        });
    }
    // At the start of a step: true when the keypad polls now; the step is posted again once it
    // hands the token back.
    bool waitForKeypad(PollOwner& owner, bool keypadOpen)
    {
        return owner.pollerMustWait(keypadOpen, m_context, m_waiting, [this] { post(); });
    }
    // A stop while waiting for the keypad: the next step runs now and sees the stop.
    void wakeUp()
    {
        if (!m_waiting)
            return;
        m_waiting = false;
        post();
    }

private:
    QObject* m_context;
    std::function<void()> m_step;
    bool m_posted = false;
    bool m_waiting = false;
    bool m_running = false;
    bool m_stopRequest = false;
};

} // namespace kx
