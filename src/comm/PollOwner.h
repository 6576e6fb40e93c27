#pragma once

#include <QObject>

namespace kx {

// Who may use the link while a poller (trend, monitor, status) runs: the poller, or the
// keypad. The poller hands the token over after a complete cycle; the keypad hands it back
// after its poll by calling releaseToPoller().
class PollOwner : public QObject
{
    Q_OBJECT

public:
    static constexpr int kPoller = 1;
    static constexpr int kKeypad = 2;

    explicit PollOwner(QObject* parent = nullptr) : QObject(parent) {}

    int value() const { return m_value; }
    bool pollerOwns() const { return m_value <= kPoller; }
    bool keypadOwns() const { return m_value == kKeypad; }

    void set(int value)
    {
        if (value == m_value)
            return;
        m_value = value;
        Q_EMIT changed(value);
    }
    void giveToKeypad() { set(kKeypad); }
    void releaseToPoller() { set(kPoller); }

    // For a poller between two steps: true when it must wait because an open keypad holds the
    // token; `resume` then runs once the keypad hands it back (once, however often this is asked,
    // and not when `waiting` was cleared meanwhile). A keypad that has closed leaves the token to
    // the poller.
    template <typename Resume>
    bool pollerMustWait(bool keypadOpen, QObject* context, bool& waiting, Resume resume)
    {
        if (!keypadOwns())
            return false;
        if (!keypadOpen) {
            releaseToPoller();
            return false;
        }
        if (!waiting) {
            waiting = true;
            connect(
                this, &PollOwner::changed, context,
                [&waiting, resume] {
                    if (!waiting)
                        return;
                    waiting = false;
                    resume();
                },
                Qt::SingleShotConnection);
        }
        return true;
    }

    // After a poller's step (the trend recorder's: a whole scan cycle): a closed keypad leaves the
    // token with the poller, an open one gets its turn.
    template <typename Keypad> void handOver(Keypad* keypad)
    {
        if (!keypad || !keypad->isOpen())
            releaseToPoller();
        else if (pollerOwns())
            giveToKeypad();
    }

    // "Keypad" pressed while a poller runs: the poller opens the keypad after its current step,
    // never in the middle of an exchange.
    void requestKeypad() { m_keypadRequest = true; }
    void dropKeypadRequest() { m_keypadRequest = false; }
    // For a poller between two steps: a pending request gives the keypad the token and opens it.
    template <typename Keypad> void serveKeypadRequest(Keypad* keypad)
    {
        if (!m_keypadRequest)
            return;
        m_keypadRequest = false;
        giveToKeypad();
        if (keypad)
            keypad->showKeypad();
    }

Q_SIGNALS:
    void changed(int value);

private:
    int m_value = kPoller;
    bool m_keypadRequest = false;
};

} // namespace kx
