#pragma once

#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <map>
#include <vector>

namespace kx {

class DriveLink;
class EventLog;
class PollOwner;
class PromptService;
class ProgramMemory;

// The program-setup questions the keypad asks.
struct KeypadOptions
{
    bool confirmRun = false;
    bool confirmStop = false;
    bool confirmReset = false;
    bool confirmReference = false;
    bool confirmDirection = false;
    bool askOnExit = true;
};

// What the keypad shows after a poll.
struct KeypadState
{
    bool online = false;
    bool commLost = false;
    double maxFrequency = 60.0;
    bool maxFrequencyRead = false; // the label shows its design value until the drive answers
    bool serialSequence = false;   // CSEQ: Sn-04 = 2
    bool serialReference = false;  // CREF: Sn-05 = 2
    bool runLed = false;
    bool fwdLed = false;
    bool revLed = false;
    bool faultLed = false;
    bool alarmLed = false;
    bool running = false;
    bool reverse = false;
    bool fault = false;
    bool programMode = false;
    bool stopping = false;
    bool faultShown = false;
    QString faultCode;
    QString faultText;
    QString mainText = QStringLiteral("0");
    std::array<QString, 4> monitorTexts{QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-"),
                                        QStringLiteral("-")};
};

// The keypad's logic: keys raise request flags, each poll serves at most one of them and then
// refreshes the state. Run and reference control pass to the serial link with "ON" and go back
// with "OFF" or when the keypad closes. All exchanges are quiet; the user hears of failures
// through the state (communication lost) or, for a failed restore, a message.
class KeypadController : public QObject
{
    Q_OBJECT

public:
    KeypadController(DriveLink& link, ProgramMemory& memory, PromptService& prompt, EventLog& log,
                     PollOwner& owner, QObject* parent = nullptr);

    KeypadOptions options;
    // True while the trend recorder (or another poller) runs: the keypad then polls on its turn.
    std::function<bool()> pollerRunning;

    const KeypadState& state() const { return m_state; }
    PollOwner& owner() { return m_owner; }

    // Showing the window; false when there are no monitor signals.
    void activate();
    // Closing: true when the keypad may go now. When a STOP is still to go out or control is to
    // be handed back (the sources this keypad changed, unless the user chose to keep LOCAL control
    // on exit), that is done on the keypad's next poll and closeReady() follows; a hand-back that
    // fails is said and leaves the keypad active, so the user still has STOP.
    bool close();
    bool closePending() const { return m_requests.close; }
    bool isActive() const { return m_active; }
    // "Exit": true when the window may close now.
    bool exitRequested();

    void pressRun();
    void pressStop();
    void pressDirection();
    void pressReset();
    void pressControlOn() { m_requests.controlOn = true; }
    void pressControlOff() { m_requests.controlOff = true; }
    // A key whose request waits for the next poll stays disabled until it is served.
    bool runPending() const { return m_requests.run; }
    bool stopPending() const { return m_requests.stop; }
    bool directionPending() const { return m_requests.toggle; }
    bool resetPending() const { return m_requests.reset; }
    bool controlOnEnabled() const { return !m_state.serialSequence || !m_state.serialReference; }
    bool controlOffEnabled() const { return m_state.serialSequence && m_state.serialReference; }

    // The reference edit and knob.
    QString referenceText() const { return m_reference; }
    // The reference's unit ("Hz", or the unit of an active definition file's serial reference).
    QString referenceUnit() const;
    // The knob's full scale and the edit's limit, in that unit.
    double referenceMaximum() const;
    // The reference register word for a value in that unit (already limited).
    quint16 referenceWord(double value) const;
    void setReferenceText(const QString& text) { m_reference = text; }
    // Knob turned to a position 0..100 %: the edit follows.
    void knobTurned(int percent);
    // Knob released after a turn.
    void knobReleased();
    // The edit box left; returns the knob position for the entered value (-1: leave the knob).
    int referenceEntered();

    // Monitor selection: names of the selectable signals, and the five selectors' positions.
    QStringList monitorNames() const;
    int selection(int slot) const { return m_select[std::size_t(slot)]; }
    void setSelection(int slot, int position);
    void stepMainMonitor(int delta);

    // One tick of the poll timer.
    void poll();
    // Registers 260, 261 and 295 as they were before "ON", per drive address.
    bool hasSavedSources(int address) const { return m_saved.count(address) != 0; }

Q_SIGNALS:
    void stateChanged();
    // A pending close has been served: the window may go.
    void closeReady();

private:
    struct Requests
    {
        bool stop = false, run = false, reset = false, toggle = false, reference = false, controlOn = false,
             controlOff = false, close = false;
    };

    bool refuseOffline(const QString& text);
    bool refuseWithoutSequence(const QString& keyWord);
    bool confirm(bool ask, const QString& text);
    void pollOnce();
    void serveRequest(quint16 status);
    void serveControlOn();
    void serveControlOff();
    bool restoreSources(int address);
    void serveClose(quint16 status);
    bool handBackAll();
    void finishClosing();
    static QString handBackFailedText(int address);
    void refreshDisplay(quint16 status);
    void readMonitor();
    void fillMonitorList();
    int station() const;
    QString addressText() const;
    bool definitionReference() const;

    DriveLink& m_link;
    ProgramMemory& m_memory;
    PromptService& m_prompt;
    EventLog& m_log;
    PollOwner& m_owner;
    KeypadState m_state;
    Requests m_requests;
    QString m_reference = QStringLiteral("0.00");
    bool m_knobTurned = false;
    std::vector<int> m_monitorList; // selector position -> signal list index
    std::array<int, 5> m_select{1, 2, 3, 4, 5};
    int m_nextMonitor = 0;
    std::map<int, std::array<quint16, 3>> m_saved;
    bool m_active = false;
    bool m_closing = false;
    bool m_keepLocal = false; // "No" to the exit question: LOCAL control stays on the drive
};

} // namespace kx
