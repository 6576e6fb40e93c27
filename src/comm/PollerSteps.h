#pragma once

#include "comm/PollOwner.h"

#include <QObject>
#include <QTimer>

#include <functional>

namespace kx {

// The chain of a poller's steps: one step posted to the event loop at a time, so the user acts
// between two exchanges, and no step while an open keypad holds the token.
class PollerSteps
{
public:
    PollerSteps(QObject* context, std::function<void()> step) : m_context(context), m_step(std::move(step)) {}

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
};

} // namespace kx
