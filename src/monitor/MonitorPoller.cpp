/*
 * Polls the monitor panel's drives over the shared link. start() checks the network scan and the
 * selected signals, reads each drive's base values and, when the PID function register reads 1..8,
 * the three PID gains, then posts the first pass through PollerSteps. Each posted pass reads one
 * monitor or serves the PID area, then lets PollOwner hand the link to an open keypad before
 * posting the next. A run that gets past the scan check leaves through end(), which drops any
 * keypad request, closes the keypad and emits finished().
 */
#include "monitor/MonitorPoller.h"

#include "comm/DriveLink.h"
#include "comm/KeypadHost.h"
#include "comm/PollOwner.h"
#include "comm/RegisterMap.h"
#include "comm/SerialSettings.h"
#include "model/ProgramMemory.h"
#include "model/ValueConventions.h"
#include "monitor/MonitorSignals.h"
#include "services/PromptService.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace kx {

namespace {
// Shown as a warning when base values or PID gains cannot be read at start.
const QString kCommFailed =
    QStringLiteral("Communication failed, monitor function stopped!, Press Start to Retry.");
}

MonitorPoller::MonitorPoller(DriveLink& link, ProgramMemory& memory, PromptService& prompt, PollOwner& owner,
                             QObject* parent)
    : QObject(parent), m_link(link), m_memory(memory), m_prompt(prompt), m_owner(owner)
{
    // Positions index into m_list, so each rebuild also resets every selector to position 0.
    rebuildSignalList();
}

void MonitorPoller::rebuildSignalList()
{
    m_list = monitorSignalIndexes(m_memory);
    signal.fill(0);
}

const ParameterRecord& MonitorPoller::record(int monitor) const
{
    const int position = signal[std::size_t(monitor)];
    // A position outside the list falls back to index 0 of trendSignals rather than reading past
    // m_list.
    const int index = position >= 0 && position < int(m_list.size()) ? m_list[std::size_t(position)] : 0;
    return m_memory.trendSignals.at(index);
}

bool MonitorPoller::isActive(int monitor) const
{
    // A monitor counts as active only when the list is non-empty and its record has a positive
    // Scale; start() needs at least one active monitor, and pass() reads only active ones.
    return !m_list.empty() && record(monitor).Scale > 0.0f;
}

MeterScale MonitorPoller::scaleOf(int monitor) const
{
    const std::size_t m = std::size_t(monitor);
    // Uses the maximum frequency read at start for this monitor's drive; before readBases succeeds
    // it uses default-constructed bases.
    return meterScale(record(monitor), m_bases[m].RefFrequency, scaling[m]);
}

int MonitorPoller::stationOf(int nodeIndex) const
{
    // Node indexes 1..31 address drives only in network mode; node 0, any other index, or
    // single-drive mode use the configured station address, e.g. node 5 off the network goes to
    // stationAddress.
    return m_link.settings().isNetwork() && nodeIndex >= 1 && nodeIndex <= 31
               ? nodeIndex
               : m_link.settings().stationAddress;
}

PidGainRange MonitorPoller::pidRange(int which) const
{
    PidGainRange range;
    // The first active group-B record numbered 17 + which with a positive Scale defines the range,
    // e.g. which 1 looks for Bn-18; without one, known stays false and the knob is neither set nor
    // written.
    for (int i = 0; i < m_memory.table.count(); ++i) {
        const ParameterRecord& r = m_memory.table.at(i);
        if (r.Group != 'B' || r.Number != 17 + which || !m_memory.isActive(r) || r.Scale <= 0.0f)
            continue;
        range.scale = r.Scale;
        // Counts are clamped to a register word, and the maximum to at least the minimum, so
        // holds() always sees a non-empty range.
        range.minimum = int(std::clamp<qint64>(scaledCounts(r.Min, r.Scale), 0, 65535));
        range.maximum = int(std::clamp<qint64>(scaledCounts(r.Max, r.Scale), range.minimum, 65535));
        range.known = true;
        return range;
    }
    return range;
}

void MonitorPoller::setPidKnob(int which, int counts)
{
    const PidGainRange range = pidRange(which);
    // An unknown range leaves the knob untouched.
    if (range.known)
        pidKnob[std::size_t(which)] = std::clamp(counts, range.minimum, range.maximum);
}

void MonitorPoller::markPidWrite(int which)
{
    const int counts = pidKnob[std::size_t(which)];
    // Pending only for an in-range value that differs from the drive's last known gain.
    m_pidPending[std::size_t(which)] =
        counts != m_pidDrive[std::size_t(which)] && pidRange(which).holds(counts);
}

bool MonitorPoller::start()
{
    // An online network that was never scanned stops here with finished() but without end(), since
    // the steps were never begun.
    if (m_link.settings().isNetwork() && m_link.Online() && !m_link.networkScanned()) {
        m_prompt.information(QStringLiteral("Please scan network first !"));
        // Nothing started, but the window's controls come back as after any end.
        Q_EMIT finished();
        return false;
    }
    m_steps.begin();
    // A stale keypad request is dropped, and an already open keypad is given the link before
    // polling starts.
    m_owner.dropKeypadRequest();
    if (m_keypad && m_keypad->isOpen())
        m_owner.giveToKeypad();
    bool any = false;
    for (int m = 0; m < kPanelMonitors; ++m)
        any = any || isActive(m);
    if (!any) {
        m_prompt.information(QStringLiteral("No signal(s) selected !"));
        end();
        return false;
    }
    quint16 pid = 0;
    // PID is enabled only when the function register reads back holding 1..8; a failed read simply
    // disables it.
    m_pidEnabled =
        m_link.ReadRegisterQuiet(stationOf(pidNode), DriveRegister::PidFunction, pid) && pid >= 1 && pid <= 8;
    if (!readBases()) {
        // pidChecked goes out on every path past this point, including before each failure
        // warning.
        Q_EMIT pidChecked(m_pidEnabled);
        m_prompt.warning(kCommFailed);
        end();
        return false;
    }
    if (m_pidEnabled) {
        // On a failed gain read the failing gain's knob and drive copy get its fallback value
        // before the run ends.
        static const int kFallback[3] = {10, 10, 0};
        for (int k = 0; k < 3; ++k) {
            quint16 raw = 0;
            if (!m_link.ReadRegisterQuiet(stationOf(pidNode), quint16(DriveRegister::PidGain + k), raw)) {
                pidKnob[std::size_t(k)] = kFallback[k];
                m_pidDrive[std::size_t(k)] = kFallback[k];
                Q_EMIT pidChecked(m_pidEnabled);
                m_prompt.warning(kCommFailed);
                end();
                return false;
            }
            pidKnob[std::size_t(k)] = raw;
            m_pidDrive[std::size_t(k)] = raw;
        }
    }
    // The knobs show the drive's gains only once they have been read.
    Q_EMIT pidChecked(m_pidEnabled);
    // Pending writes from a previous run are dropped, and m_pass is reset so the first pass reads
    // monitor 1.
    m_pidPending.fill(false);
    m_pass = 0;
    m_steps.post();
    return true;
}

bool MonitorPoller::readBases()
{
    // On a network each monitor converts against its own drive; one read per drive.
    std::map<int, TrendBaseValues> read;
    // Bases are cached per station in read, so monitors on the same drive share one set of three
    // reads.
    for (int m = 0; m < kPanelMonitors; ++m) {
        const int station = stationOf(node[std::size_t(m)]);
        auto known = read.find(station);
        if (known == read.end()) {
            quint16 f = 0, c = 0, v = 0;
            if (!m_link.ReadRegister(station, DriveRegister::MaxFrequency, f) ||
                !m_link.ReadRegister(station, DriveRegister::MotorCurrent, c) ||
                !m_link.ReadRegister(station, DriveRegister::MaxVoltage, v)) {
                // Any failed read resets every monitor's bases to their defaults.
                m_bases.fill(TrendBaseValues());
                return false;
            }
            TrendBaseValues b;
            // Registers hold tenths: a raw 600 gives 60.0.
            b.RefFrequency = f / 10.0f;
            b.RefCurrent = c / 10.0f;
            b.RefVoltage = v / 10.0f;
            known = read.emplace(station, b).first;
        }
        m_bases[std::size_t(m)] = known->second;
    }
    return true;
}

void MonitorPoller::stop()
{
    m_steps.requestStop();
}

void MonitorPoller::pass()
{
    // stepDue decides whether this pass runs; its callback ends the run, and a false result posts
    // nothing further from here.
    if (!m_steps.stepDue(m_owner, m_keypad && m_keypad->isOpen(), [this] { end(); }))
        return;
    // Cycles 1..5: after 5 comes 5 % 5 + 1 = 1. Passes up to kPanelMonitors read one monitor; a
    // later pass serves the PID area when it is enabled and switched on, otherwise it only hands
    // the link over.
    m_pass = m_pass % 5 + 1;
    if (m_pass <= kPanelMonitors) {
        const int m = m_pass - 1;
        quint16 raw = 0;
        // A failed read is skipped: the meter keeps its last value.
        if (isActive(m) && m_link.ReadRegisterQuiet(stationOf(node[std::size_t(m)]), record(m).Register, raw))
            Q_EMIT meterValue(m,
                              RawToReal(record(m), raw, kTrendFrequencyFullScale, m_bases[std::size_t(m)]));
    } else if (m_pidEnabled && pidOn) {
        const int st = stationOf(pidNode);
        for (int k = 0; k < 3; ++k) {
            // Only the first pending gain is handled per pass (break); its flag clears even if the
            // write fails, and m_pidDrive changes only on success.
            if (m_pidPending[std::size_t(k)]) {
                m_pidPending[std::size_t(k)] = false;
                const int counts = pidKnob[std::size_t(k)];
                if (pidRange(k).holds(counts) &&
                    m_link.WriteRegisterQuiet(st, quint16(DriveRegister::PidGain + k), quint16(counts)))
                    m_pidDrive[std::size_t(k)] = counts;
                break;
            }
        }
        quint16 ref = 0, out = 0;
        // Both values are percent of 30000 rounded to tenths: a raw 15000 gives round(500) / 10 =
        // 50.0; if either read fails no row is emitted.
        if (m_link.ReadRegisterQuiet(st, 36, ref) && m_link.ReadRegisterQuiet(st, 37, out))
            Q_EMIT pidRow(std::round(ref / 30000.0 * 1000.0) / 10.0,
                          std::round(out / 30000.0 * 1000.0) / 10.0);
    }
    // Between passes an open keypad gets the link and any waiting keypad request is served before
    // the next pass is posted.
    m_owner.handOver(m_keypad);
    m_owner.serveKeypadRequest(m_keypad);
    m_steps.post();
}

void MonitorPoller::end()
{
    m_steps.finish();
    // Stopping closes the keypad; a request to open it has lapsed.
    m_owner.dropKeypadRequest();
    if (m_keypad && m_keypad->isOpen()) {
        m_keypad->closeKeypad();
    }
    Q_EMIT finished();
}

} // namespace kx
