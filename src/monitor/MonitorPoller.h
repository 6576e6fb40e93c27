#pragma once

#include "comm/PollerSteps.h"
#include "monitor/MonitorSettings.h"
#include "trend/TrendConversion.h"

#include <QObject>

#include <array>
#include <functional>
#include <vector>

namespace kx {

class DriveLink;
class KeypadHost;
class PollOwner;
class ProgramMemory;
class PromptService;

// A PID gain's knob: its parameter's range in register counts and its scale (counts per shown unit).
struct PidGainRange
{
    int minimum = 0;
    int maximum = 0;
    float scale = 100.0f;
    bool known = false; // false: no such parameter in program memory, nothing is written
    bool holds(int counts) const { return known && counts >= minimum && counts <= maximum; }
};

// The monitor panel's polling: base values and PID gains at start, then passes 1..4 read one
// monitor each and pass 5 serves the PID area; each pass is posted to the event loop and the
// keypad gets the link between passes while it is open.
class MonitorPoller : public QObject
{
    Q_OBJECT

public:
    MonitorPoller(DriveLink& link, ProgramMemory& memory, PromptService& prompt, PollOwner& owner,
                  QObject* parent = nullptr);

    void setKeypad(KeypadHost* keypad) { m_keypad = keypad; }
    // Positions in the monitor signal list (0 "NOT USED") and nodes (network mode; 0: the station).
    std::array<int, kPanelMonitors> signal{};
    std::array<int, kPanelMonitors> node{};
    int pidNode = 0;
    std::array<ChannelScaling, kPanelMonitors> scaling{};
    bool pidOn = true;

    const std::vector<int>& signalList() const { return m_list; }
    void rebuildSignalList();
    const ParameterRecord& record(int monitor) const;
    bool isActive(int monitor) const;
    // The maximum output frequency of monitor n's drive, read at start.
    double maxFrequency(int monitor = 0) const { return m_bases[std::size_t(monitor)].RefFrequency; }
    MeterScale scaleOf(int monitor) const;

    bool start();
    void stop();
    bool isRunning() const { return m_steps.running(); }
    bool pidEnabled() const { return m_pidEnabled; }

    // PID knobs in raw register units (P 1296, I 1297, D 1298) and "Set". pidKnob holds the
    // drive's gain as read until the user turns the knob (setPidKnob).
    std::array<int, 3> pidKnob{10, 10, 0};
    // Gain 0..2 (Bn-17..Bn-19): the range of its parameter in program memory.
    PidGainRange pidRange(int which) const;
    // The user chose a position, within the gain's range.
    void setPidKnob(int which, int counts);
    // "Set": the gain is written at the next PID pass when the user changed it; a gain the user
    // did not touch is never written back (the drive's value may be one the knob cannot show).
    void markPidWrite(int which);
    bool pidWritePending(int which) const { return m_pidPending[std::size_t(which)]; }

Q_SIGNALS:
    void meterValue(int monitor, double value);
    void pidRow(double referencePercent, double outputPercent);
    void pidChecked(bool enabled);
    void finished();

private:
    int stationOf(int nodeIndex) const;
    bool readBases();
    void pass();
    void end();

    DriveLink& m_link;
    ProgramMemory& m_memory;
    PromptService& m_prompt;
    PollOwner& m_owner;
    KeypadHost* m_keypad = nullptr;
    std::vector<int> m_list;
    std::array<TrendBaseValues, kPanelMonitors> m_bases{};
    std::array<bool, 3> m_pidPending{};
    std::array<int, 3> m_pidDrive{-1, -1, -1}; // the gains as last read from or written to the drive
    bool m_pidEnabled = false;
    PollerSteps m_steps{this, [this] { pass(); }};
    int m_pass = 0;
};

} // namespace kx
