#pragma once

#include "comm/KeypadHost.h"
#include "comm/PollOwner.h"
#include "comm/RegisterMap.h"
#include "comm/SimulatedDriveRig.h"
#include "trend/TrendAcquisition.h"
#include "trend/TrendChart.h"

#include <QTest>
#include <QTimer>

#include <vector>

namespace kx::test {

// A chart that remembers what it was handed.
struct RecordingChart : TrendChart
{
    struct Plot
    {
        int row;
        int channel;
        double value;
        double reference;
        double minimum;
    };
    int rows = 0;
    int clears = 0;
    int cycles = 0;
    std::vector<Plot> plots;

    void clearData() override
    {
        rows = 0;
        ++clears;
        plots.clear();
    }
    int openRow(const QDateTime&) override { return rows++; }
    int rowCount() const override { return rows; }
    void plotValue(int channel, double value, double reference, double minimum) override
    {
        plots.push_back({rows - 1, channel, value, reference, minimum});
    }
    void endCycle() override { ++cycles; }
};

// A keypad that, whenever it holds the token, reads the status word once and hands the token back.
struct PollingKeypad : QObject, KeypadHost
{
    PollingKeypad(DriveLink& link, PollOwner& owner) : m_link(link), m_owner(owner)
    {
        connect(&m_owner, &PollOwner::changed, this, [this](int v) {
            if (v == PollOwner::kKeypad && open)
                QTimer::singleShot(0, this, &PollingKeypad::poll);
        });
    }
    bool isOpen() const override { return open; }
    void showKeypad() override
    {
        open = true;
        if (m_owner.keypadOwns())
            QTimer::singleShot(0, this, &PollingKeypad::poll);
    }
    void closeKeypad() override
    {
        open = false;
        m_owner.releaseToPoller();
    }
    void poll()
    {
        if (!open || !m_owner.keypadOwns())
            return;
        quint16 w = 0;
        m_link.ReadRegisterQuiet(m_link.settings().stationAddress, DriveRegister::Status, w);
        ++polls;
        m_owner.releaseToPoller();
    }

    bool open = false;
    int polls = 0;
    DriveLink& m_link;
    PollOwner& m_owner;
};

// One drive (type 21) behind the real transactions, with the acquisition, a recording chart and
// the registers of every request in order.
struct TrendRig : SimulatedDriveRig
{
    PollOwner owner;
    RecordingChart chart;
    TrendAcquisition acquisition{link, memory, prompt, log, owner};
    QList<int> requested; // register of each request sent

    TrendRig()
    {
        bus.addStation(1, 21, 4);
        acquisition.setChart(&chart);
        QObject::connect(&link, &DriveLink::frameSent, [this](const QByteArray& f) {
            if (f.size() >= 4)
                requested << (quint8(f[2]) << 8 | quint8(f[3]));
        });
    }
    SimulatedDrive& drive() { return *bus.station(1); }
    void select(std::initializer_list<int> signalsOfChannels)
    {
        int k = 1;
        for (int s : signalsOfChannels)
            acquisition.channel(k++).signal = s;
    }
    void runCycles(int cycles)
    {
        for (int i = 0; i < cycles * kTrendChannels; ++i)
            acquisition.runPass();
    }
    // Sets a drive parameter the way a program-mode write would.
    bool setParameter(quint16 reg, quint16 value)
    {
        drive().writeRegister(DriveRegister::Command, CommandWord::ProgramMode);
        const bool ok = drive().writeRegister(reg, value) == 0;
        drive().writeRegister(DriveRegister::Command, CommandWord::DriveMode);
        return ok;
    }
    // Runs the drive at full reference with a quick ramp.
    void runMotor(double rampSeconds = 0.01)
    {
        drive().setRampSeconds(rampSeconds);
        drive().writeRegister(DriveRegister::Reference, kFrequencyFullScale);
        drive().writeRegister(DriveRegister::Command, CommandWord::Run);
    }
    // Waits (on the drive's own clock) until the motor has reached its speed.
    bool settled()
    {
        return QTest::qWaitFor([&] { return drive().settled(); }, 10000);
    }
};

} // namespace kx::test
