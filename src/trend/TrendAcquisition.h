#pragma once

#include "trend/SampleRate.h"
#include "trend/TrendConversion.h"
#include "trend/TrendFileWriter.h"
#include "trend/TriggerGate.h"

#include <QDateTime>
#include <QObject>

#include <array>

namespace kx {

class DriveLink;
class EventLog;
class KeypadHost;
class PollOwner;
class ProgramMemory;
class PromptService;
class TrendChart;

// One of the six channels: its signal, its node and what the last start read for it.
struct TrendChannel
{
    int signal = 0; // index in the trend signal list, 0 "NOT USED"
    int node = 1;   // station address in network mode
    TrendBaseValues bases;
    int frequencyDivisor = kTrendFrequencyFullScale;
    double current = 0.0; // last converted reading, 0.0 while inactive
};

// Samples up to six drive values, one register per pass in channel order, sharing the link
// with the keypad through the PollOwner token. Each pass is posted to the event loop after the
// previous one completed, so Stop, Exit and settings act between two exchanges and never
// inside one.
class TrendAcquisition : public QObject
{
    Q_OBJECT

public:
    TrendAcquisition(DriveLink& link, ProgramMemory& memory, PromptService& prompt, EventLog& log,
                     PollOwner& owner, QObject* parent = nullptr);

    // Not owned; any may be null.
    void setChart(TrendChart* chart) { m_chart = chart; }
    void setKeypad(KeypadHost* keypad) { m_keypad = keypad; }
    void setWriter(TrendFileWriter* writer) { m_writer = writer; }

    TrendChannel& channel(int k) { return m_channels[std::size_t(k - 1)]; }
    const TrendChannel& channel(int k) const { return m_channels[std::size_t(k - 1)]; }
    bool isActive(int k) const;
    const ParameterRecord& signalRecord(int k) const;
    TrendValues currentValues() const;

    TriggerGate& trigger() { return m_trigger; }
    SampleRate& sampleRate() { return m_rate; }

    // Only files can be viewed (the window opened offline).
    void setPlaybackOnly(bool on) { m_playbackOnly = on; }
    bool playbackOnly() const { return m_playbackOnly; }
    // Lines go to the writer while sampling.
    void setRecorderOn(bool on) { m_recorderOn = on; }
    bool recorderOn() const { return m_recorderOn; }

    // The start sequence: checks, trigger, event log, base values. True when the loop may run;
    // false after its message.
    // The checks of start(), with their messages; a window asks first so a refused start
    // leaves what it shows alone.
    bool mayStart();
    bool start();
    // One pass of the loop (the channel after the current one).
    void runPass();
    // Runs passes from the event loop until a stop request; emits stopped() at the end.
    void run();
    // Stop Trending: logs it, closes the keypad and asks the loop to end after this exchange.
    void stop();
    void requestStop() { m_stopRequest = true; }
    bool stopRequested() const { return m_stopRequest; }
    bool isRunning() const { return m_running; }
    // The keypad command while sampling: the loop opens it at its next pass.
    void requestKeypad();
    // "Keypad" in the trend window: an open keypad comes to the front; while sampling the loop opens
    // it at its next pass; otherwise it takes the token and opens at once.
    void openKeypad();

    // When the last cycle ended in which the drive answered a read (invalid before one did), and
    // how many cycles in a row have asked and got no answer at all since: the window goes on
    // silently as the recorder always has, the command line ends a recording of a drive gone away.
    QDateTime lastAnsweredCycle() const { return m_lastAnswered; }
    int unansweredCycles() const { return m_unansweredCycles; }

    int passChannel() const { return m_pass; }
    int cycleCounter() const { return m_cycles; }
    quint64 completedCycles() const { return m_completedCycles; }

Q_SIGNALS:
    void cycleCompleted();
    // The chart reached its capacity and starts empty again (the elapsed time restarts too).
    void chartRestarted();
    void lineWritten(int count);
    // A line could not be written: the recorder is off now.
    void recorderFailed();
    void stopped();

private:
    bool readBaseValues();
    void finish();
    void scheduleNextPass();
    int nodeOf(int k) const;

    DriveLink& m_link;
    ProgramMemory& m_memory;
    PromptService& m_prompt;
    EventLog& m_log;
    PollOwner& m_owner;
    TrendChart* m_chart = nullptr;
    KeypadHost* m_keypad = nullptr;
    TrendFileWriter* m_writer = nullptr;

    std::array<TrendChannel, kTrendChannels> m_channels{};
    TriggerGate m_trigger;
    SampleRate m_rate;
    int m_rowChannel = 0; // a trigger channel other than 1 opens a second row at its turn
    int m_pass = 0;       // 1..6, 0 before the first pass
    int m_cycles = 0;     // complete plotted cycles since the last recorded line
    quint64 m_completedCycles = 0;
    QDateTime m_lastAnswered;
    int m_unansweredCycles = 0;
    bool m_askedThisCycle = false;
    bool m_answeredThisCycle = false;
    bool m_playbackOnly = false;
    bool m_recorderOn = false;
    bool m_running = false;
    bool m_stopRequest = false;
    bool m_passPosted = false;
    bool m_waitingForToken = false;
    QMetaObject::Connection m_tokenWait;
};

} // namespace kx
