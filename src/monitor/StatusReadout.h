#pragma once

#include "comm/PollerSteps.h"
#include "monitor/FaultText.h"

#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <random>

namespace kx {

class DriveLink;
class KeypadHost;
class PollOwner;
class PromptService;

inline constexpr int kStatusSteps = 17;

// The registers of the status readout in the order they are read.
const std::array<quint16, kStatusSteps>& statusReadoutRegisters();

// What the diagnostics window shows for one complete round of readings.
struct StatusDisplay
{
    bool stop = false, runForward = false, runReverse = false, ready = false, alarm = false, fault = false;
    QString U01, U02, U03, U04, U05;
    QString VIN_PCT, VIN, AIN_PCT, AIN, AUX_PCT, AUX, AO1_PCT, AO1, AO2_PCT, AO2;
    std::array<bool, 8> inputs{}; // S1..S8
    bool R1A = false, R1B = true, DO1 = false, DO2 = false;
    bool faultActive = false;
    FaultText activeFault{QStringLiteral("-"), QStringLiteral("-")};
    bool alarmActive = false;
    FaultText activeAlarm{QStringLiteral("-"), QStringLiteral("-")};
};

// The raw words of the 17 steps, in step order, as the window shows them.
StatusDisplay describeStatus(const std::array<quint16, kStatusSteps>& raw);

// The readout: one register per pass, posted to the event loop so Stop and the keypad act
// between exchanges; the keypad gets the link after every step while it is open.
class StatusReadout : public QObject
{
    Q_OBJECT

public:
    StatusReadout(DriveLink& link, PromptService& prompt, PollOwner& owner, QObject* parent = nullptr);

    void setKeypad(KeypadHost* keypad) { m_keypad = keypad; }
    // The station read (network: the chosen node); the link's station address by default.
    std::function<int()> station;
    bool continuous = false;

    // False when it cannot start (network not scanned).
    bool start();
    void stop();
    bool isRunning() const { return m_steps.running(); }
    int step() const { return m_step; }
    // Offline: one round of random words 0..254 instead of reads.
    void runDemo();
    const std::array<quint16, kStatusSteps>& raw() const { return m_raw; }

Q_SIGNALS:
    void stepStarted(int step); // before its register is read
    void stepDone(int step);
    void roundCompleted();
    void finished();
    // A read failed and the readout ended; the user was told.
    void failed();

private:
    void pass();
    void handOver();
    void end();

    DriveLink& m_link;
    PromptService& m_prompt;
    PollOwner& m_owner;
    KeypadHost* m_keypad = nullptr;
    std::array<quint16, kStatusSteps> m_raw{};
    std::array<quint16, kStatusSteps> m_round{};
    int m_step = 0;
    PollerSteps m_steps{this, [this] { pass(); }};
    std::mt19937 m_random{std::random_device{}()};
};

} // namespace kx
