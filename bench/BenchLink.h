#pragma once

// What the link benchmarks share: the registers a read all asks for, and a timed read of them
// through our own link on any port.

#include "comm/DriveLink.h"
#include "comm/SerialSettings.h"
#include "model/ProgramMemory.h"
#include "services/EventLog.h"
#include "services/ScriptedPrompt.h"

#include <QElapsedTimer>

#include <vector>

namespace kx::bench {

inline std::vector<quint16> parameterRegisters()
{
    ProgramMemory memory;
    memory.changeSelection(4, 21);
    std::vector<quint16> registers;
    for (int i = 0; i < memory.table.count(); ++i) {
        if (memory.isActive(memory.table.at(i)))
            registers.push_back(memory.table.at(i).Register);
    }
    return registers;
}

struct Run
{
    double ms = 0;
    int failures = 0;
};

// 9600 baud 8N2, station 1; every register read once with the program's ignorable read.
inline Run readAll(SerialPort& port, const std::vector<quint16>& registers, int transmissionDelay)
{
    SerialSettings settings;
    settings.baudIndex = 3;
    settings.parityIndex = 0;
    settings.stopBits = 2;
    settings.dataBits = 8;
    settings.portIndex = 0;
    settings.echoBack = false;
    settings.transmissionDelay = transmissionDelay;
    ScriptedPrompt prompt;
    EventLog log;
    DriveLink link(settings, prompt, log);
    link.setPort(&port);
    Run run;
    if (!link.ApplySerialSettings()) {
        run.failures = int(registers.size());
        return run;
    }
    QElapsedTimer t;
    t.start();
    for (quint16 reg : registers) {
        quint16 value = 0;
        bool ignored = false;
        if (!link.ReadRegisterIgnorable(1, reg, value, ignored) || ignored)
            ++run.failures;
    }
    run.ms = t.nsecsElapsed() / 1e6;
    link.GoOffline();
    return run;
}

} // namespace kx::bench
