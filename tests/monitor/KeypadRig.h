/*
 * Test fixture that puts one simulated drive online at station 1 and builds a KeypadController on
 * the rig's link, memory, prompt and log. A PollOwner decides whose turn the link is. Tests change
 * drive registers directly, then call polls() so the keypad reads and writes through the link.
 */
#pragma once

#include "comm/PollOwner.h"
#include "comm/RegisterMap.h"
#include "comm/SimulatedDriveRig.h"
#include "monitor/KeypadController.h"

namespace kx::test {

// One drive (type 21) online behind the real transactions, and the keypad's logic on it.
struct KeypadRig : SimulatedDriveRig
{
    PollOwner owner;
    KeypadController keypad{link, memory, prompt, log, owner};

    KeypadRig()
    {
        bus.addStation(1, 21, 4);
        link.GoOnline();
        drive().setRampSeconds(0.01);
        prompt.clear();
        keypad.activate();
    }
    SimulatedDrive& drive() { return *bus.station(1); }
    quint16 reg(quint16 r)
    {
        quint16 v = 0;
        drive().readRegister(r, v);
        return v;
    }
    // Brackets the write between ProgramMode and DriveMode commands, so the drive is back in drive
    // mode afterwards.
    void setParameterOf(quint16 r, quint16 value)
    {
        drive().writeRegister(DriveRegister::Command, CommandWord::ProgramMode);
        drive().writeRegister(r, value);
        drive().writeRegister(DriveRegister::Command, CommandWord::DriveMode);
    }
    void polls(int n)
    {
        for (int i = 0; i < n; ++i)
            keypad.poll();
    }
    // "ON" served and the display refreshed.
    void controlOn()
    {
        keypad.pressControlOn();
        polls(2);
    }
    QString logText() const { return log.lines().join(QLatin1Char('\n')); }
};

} // namespace kx::test
