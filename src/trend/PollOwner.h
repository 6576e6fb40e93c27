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

Q_SIGNALS:
    void changed(int value);

private:
    int m_value = kPoller;
};

} // namespace kx
