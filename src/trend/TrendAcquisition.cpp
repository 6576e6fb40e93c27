/*
 * Samples up to six drive registers through the shared link. start() checks the conditions, arms
 * the trigger, logs and reads the base values. run() then posts one pass at a time through a
 * zero-delay timer. Each pass may read the trigger channel, then reads the next channel in turn, 1
 * to 6. Channel 6 closes a cycle: the line is recorded per the sample-rate factor, answers are
 * counted and the token is handed on. The PollOwner token decides whether a pass may read; while
 * an open keypad owns it, passes wait for its changed() signal. stop() only requests the end; the
 * next posted pass calls finish(), which emits stopped().
 */
#include "trend/TrendAcquisition.h"

#include "comm/DriveLink.h"
#include "comm/KeypadHost.h"
#include "comm/PollOwner.h"
#include "comm/RegisterMap.h"
#include "comm/SerialSettings.h"
#include "model/ProgramMemory.h"
#include "services/EventLog.h"
#include "services/PromptService.h"
#include "trend/TrendChart.h"

#include <QTimer>

namespace kx {

TrendAcquisition::TrendAcquisition(DriveLink& link, ProgramMemory& memory, PromptService& prompt,
                                   EventLog& log, PollOwner& owner, QObject* parent)
    : QObject(parent), m_link(link), m_memory(memory), m_prompt(prompt), m_log(log), m_owner(owner)
{
}

const ParameterRecord& TrendAcquisition::signalRecord(int k) const
{
    const int index = channel(k).signal;
    const TrendSignalList& list = m_memory.trendSignals;
    // An index outside the list falls back to entry 0.
    return list.at(index >= 0 && index < list.count() ? index : 0);
}

bool TrendAcquisition::isActive(int k) const
{
    // Both conditions are needed: a record with a negative Scale counts as inactive whatever its
    // index.
    return signalRecord(k).Scale >= 0.0f && channel(k).signal > 0;
}

TrendValues TrendAcquisition::currentValues() const
{
    TrendValues values{};
    for (int k = 1; k <= kTrendChannels; ++k)
        values[std::size_t(k - 1)] = channel(k).current;
    return values;
}

int TrendAcquisition::nodeOf(int k) const
{
    // Outside network mode every channel reads from the one configured station, so a channel's
    // node is ignored.
    return m_link.settings().isNetwork() ? channel(k).node : m_link.settings().stationAddress;
}

bool TrendAcquisition::mayStart()
{
    // In network mode while online, the network must be scanned before a start. The playback-only
    // refusal is checked after that.
    if (m_link.settings().isNetwork() && m_link.Online() && !m_link.networkScanned()) {
        m_prompt.information(QStringLiteral("Please scan network first!"));
        return false;
    }
    if (m_playbackOnly) {
        m_prompt.information(QStringLiteral("Option not active, playback mode only!"));
        return false;
    }
    return true;
}

bool TrendAcquisition::start()
{
    if (!mayStart())
        return false;
    if (m_keypad && m_keypad->isOpen())
        m_keypad->closeKeypad();
    m_cycles = 0;
    m_stopRequest = false;
    m_owner.dropKeypadRequest();
    m_trigger.disarm();
    // A trigger channel outside 1..6 means no trigger. An inactive trigger channel only shows a
    // message, and the start goes on untriggered.
    if (m_trigger.channel >= 1 && m_trigger.channel <= kTrendChannels) {
        if (isActive(m_trigger.channel))
            m_trigger.arm();
        else
            m_prompt.information(QStringLiteral("Trigger channel selected is not activated!"));
    }
    // A second row per cycle is opened only while the trigger is armed.
    m_rowChannel = m_trigger.armed() ? m_trigger.channel : 0;
    if (m_chart)
        m_chart->clearData();
    m_pass = 0;
    m_completedCycles = 0;
    m_lastAnswered = QDateTime();
    m_unansweredCycles = 0;
    m_askedThisCycle = m_answeredThisCycle = false;
    for (TrendChannel& c : m_channels)
        c.current = 0.0;

    bool any = false;
    for (int k = 1; k <= kTrendChannels; ++k)
        any = any || isActive(k);
    // With no active channel the start ends here, before anything is logged or read.
    if (!any) {
        m_prompt.information(QStringLiteral("No signal(s) selected!"));
        m_stopRequest = true;
        m_trigger.disarm();
        return false;
    }
    if (m_keypad && m_keypad->isOpen())
        m_owner.giveToKeypad();

    if (!m_recorderOn)
        m_log.AddLogEntry(QStringLiteral("Start Trens Recorder: Recording OFF"));
    else if (m_rate.index() == SampleRate::kCustomIndex)
        m_log.AddLogEntry(QStringLiteral("Start Trend Recorder: Recording ON, Custom Rate: ") +
                          QString::number(m_rate.factor()));
    else
        m_log.AddLogEntry(QStringLiteral("Start Trend Recorder: Recording ON, Rate:") + m_rate.text());

    // A failed base read ends the start with the stop request set and the trigger disarmed. The
    // caller should not call run() after false.
    if (!readBaseValues()) {
        m_stopRequest = true;
        m_trigger.disarm();
        m_prompt.warning(
            QStringLiteral("Communication failed, Trendrecorder stopped!, Press Start to Retry."));
        return false;
    }
    return true;
}

bool TrendAcquisition::readBaseValues()
{
    // Read in this order; the first failure leaves its default and ends the start.
    struct Base
    {
        quint16 reg;
        float TrendBaseValues::*field;
        float fallback;
    };
    static const Base kBases[] = {
        {DriveRegister::MaxFrequency, &TrendBaseValues::RefFrequency, TrendBaseValues::kDefaultFrequency},
        {DriveRegister::MotorCurrent, &TrendBaseValues::RefCurrent, TrendBaseValues::kDefaultCurrent},
        {DriveRegister::MaxVoltage, &TrendBaseValues::RefVoltage, TrendBaseValues::kDefaultVoltage}};
    auto readInto = [&](int station, TrendBaseValues& bases) {
        for (const Base& b : kBases) {
            quint16 raw = 0;
            if (!m_link.ReadRegister(station, b.reg, raw)) {
                bases.*b.field = b.fallback;
                return false;
            }
            // The register value is taken in tenths: raw 600 becomes 60.0.
            bases.*b.field = float(raw / 10.0);
        }
        return true;
    };
    bool ok = true;
    // Serial mode reads one set of bases and copies it to all six channels. Network mode reads
    // each active channel from its own node and stops at the first failure, so later channels keep
    // their earlier bases.
    if (!m_link.settings().isNetwork()) {
        TrendBaseValues bases;
        ok = readInto(m_link.settings().stationAddress, bases);
        for (TrendChannel& c : m_channels)
            c.bases = bases;
    } else {
        for (int k = 1; k <= kTrendChannels && ok; ++k) {
            if (isActive(k))
                ok = readInto(channel(k).node, channel(k).bases);
        }
    }
    // Reset on every start, whether the reads succeeded or not.
    for (TrendChannel& c : m_channels)
        c.frequencyDivisor = kTrendFrequencyFullScale;
    return ok;
}

void TrendAcquisition::runPass()
{
    m_running = true;
    bool plot = true;
    // The trigger is tested on every pass before the channel read, and only while the poller holds
    // the token. A failed trigger read counts as not triggered: nothing is plotted or recorded
    // this pass, yet the pass counter still advances.
    if (m_trigger.armed() && m_owner.pollerOwns()) {
        const int t = m_trigger.channel;
        quint16 raw = 0;
        m_askedThisCycle = true;
        if (m_link.ReadRegisterQuiet(nodeOf(t), signalRecord(t).Register, raw)) {
            m_answeredThisCycle = true;
            plot = m_trigger.test(
                RawToReal(signalRecord(t), raw, channel(t).frequencyDivisor, channel(t).bases));
        } else {
            plot = false;
        }
    }
    // The pass counter cycles 0→1, 1→2 … 6→1.
    m_pass = m_pass % kTrendChannels + 1;
    const int p = m_pass;
    TrendChannel& c = channel(p);

    if (m_owner.pollerOwns() && plot && (p == 1 || p == m_rowChannel) && m_chart) {
        // A full chart is cleared only at the start of a cycle, so each row stays within one
        // cycle. The cycle counter restarts with it.
        if (p == 1 && m_chart->rowCount() >= TrendChart::kCapacity) {
            m_chart->clearData();
            m_cycles = 0;
            Q_EMIT chartRestarted();
        }
        m_chart->openRow(QDateTime::currentDateTime());
    }
    if (plot) {
        if (!isActive(p)) {
            // An inactive channel is zeroed so recorded lines show 0 for it.
            c.current = 0.0;
        } else if (m_owner.pollerOwns()) {
            const ParameterRecord& record = signalRecord(p);
            quint16 raw = 0;
            m_askedThisCycle = true;
            // A failed read keeps the channel's last value, without a message.
            if (m_link.ReadRegisterQuiet(nodeOf(p), record.Register, raw)) {
                m_answeredThisCycle = true;
                c.current = RawToReal(record, raw, c.frequencyDivisor, c.bases);
                if (m_chart)
                    m_chart->plotValue(p, c.current, percentReference(record, c.bases),
                                       percentMinimum(record));
            }
        }
    }
    if (plot && m_recorderOn && p == kTrendChannels && m_writer) {
        ++m_cycles;
        // Counts only cycles whose pass 6 was plotted. qMax turns a factor of 0 into 1. With
        // factor 5, every fifth such cycle writes a line.
        if (m_cycles >= qMax<int>(1, m_rate.factor())) {
            m_cycles = 0;
            switch (m_writer->WriteTrendLine(currentValues())) {
            case TrendFileWriter::LineResult::Written:
                Q_EMIT lineWritten(m_writer->lineCount());
                break;
            // A full file ends the loop but leaves the recorder on. A failed write also turns the
            // recorder off and emits recorderFailed().
            case TrendFileWriter::LineResult::Full:
                m_stopRequest = true;
                break;
            case TrendFileWriter::LineResult::Failed:
                m_stopRequest = true;
                m_recorderOn = false;
                Q_EMIT recorderFailed();
                break;
            }
        }
    }
    if (p == kTrendChannels) {
        // A cycle in which nothing was asked, for example while the keypad held the token, changes
        // neither the time of the last answer nor the unanswered count.
        if (m_answeredThisCycle) {
            m_lastAnswered = QDateTime::currentDateTime();
            m_unansweredCycles = 0;
        } else if (m_askedThisCycle) {
            ++m_unansweredCycles;
        }
        m_askedThisCycle = m_answeredThisCycle = false;
        if (m_chart)
            m_chart->endCycle();
        ++m_completedCycles;
        m_owner.handOver(m_keypad);
        Q_EMIT cycleCompleted();
    }
    m_owner.serveKeypadRequest(m_keypad);
}

void TrendAcquisition::requestKeypad()
{
    m_owner.requestKeypad();
}

void TrendAcquisition::openKeypad()
{
    if (!m_keypad)
        return;
    // An open keypad is brought forward. While sampling, the request waits for the loop. When not
    // sampling, the token moves to the keypad at once.
    if (m_keypad->isOpen()) {
        m_keypad->showKeypad();
    } else if (isRunning()) {
        requestKeypad();
    } else {
        m_owner.giveToKeypad();
        m_keypad->showKeypad();
    }
}

void TrendAcquisition::run()
{
    // Set before posting because the posted pass returns at once when not running.
    m_running = true;
    scheduleNextPass();
}

void TrendAcquisition::scheduleNextPass()
{
    // At most one pass is posted at a time, so stop() and the token callback can both call this
    // without starting a second loop.
    if (m_passPosted)
        return;
    m_passPosted = true;
    QTimer::singleShot(0, this, [this] {
        m_passPosted = false;
        if (!m_running)
            return;
        // The stop request is checked before any exchange, so the loop ends between two passes and
        // never inside one.
        if (m_stopRequest) {
            finish();
            return;
        }
        // Without an open keypad, a token left with the keypad is taken back and the pass runs.
        if (m_owner.keypadOwns()) {
            if (m_keypad && m_keypad->isOpen()) {
                // The keypad polls now; the next pass follows when it hands the token back.
                if (!m_waitingForToken) {
                    m_waitingForToken = true;
                    // The connection is dropped after its first emission; it is also kept in
                    // m_tokenWait so finish() can drop it when the loop stops before the token
                    // returns.
                    m_tokenWait = connect(
                        &m_owner, &PollOwner::changed, this,
                        [this] {
                            m_waitingForToken = false;
                            scheduleNextPass();
                        },
                        Qt::SingleShotConnection);
                }
                return;
            }
            m_owner.releaseToPoller();
        }
        runPass();
        scheduleNextPass();
    });
}

void TrendAcquisition::stop()
{
    m_log.AddLogEntry(QStringLiteral("Stop Trend Recorder"));
    m_stopRequest = true;
    if (m_keypad && m_keypad->isOpen())
        m_keypad->closeKeypad();
    // When the loop waits for the token, a pass is posted so the stop request is seen without
    // waiting for the keypad to hand the token back.
    if (m_waitingForToken)
        scheduleNextPass();
}

void TrendAcquisition::finish()
{
    m_running = false;
    // Drops a pending token wait so a later changed() signal cannot restart the finished loop.
    if (m_waitingForToken) {
        disconnect(m_tokenWait);
        m_waitingForToken = false;
    }
    m_trigger.disarm();
    Q_EMIT stopped();
}

} // namespace kx
