#pragma once

#include "comm/DriveLink.h"
#include "comm/DrivePreferences.h"
#include "comm/DriveRecognition.h"
#include "comm/NetworkScan.h"
#include "comm/NodeTable.h"
#include "comm/SerialSettings.h"
#include "model/ProgramMemory.h"
#include "services/EventLog.h"
#include "services/ScriptedPrompt.h"
#include "sim/DriveBus.h"
#include "sim/SimulatedDrive.h"
#include "sim/SimulatedPort.h"

namespace kx {

// Drives on an in-process bus reached through the real transactions, with short timer periods,
// the program's default preferences and the recognition and network scan on top.
struct SimulatedDriveRig
{
    SerialSettings settings;
    ScriptedPrompt prompt;
    EventLog log;
    ProgramMemory memory;
    DrivePreferences preferences;
    DriveBus bus;
    SimulatedPort port{bus, 1};
    DriveLink link{settings, prompt, log};
    DriveRecognition recognition{link, memory, prompt, preferences};
    NodeTable nodes;
    NetworkScan network{link, recognition, nodes, prompt, log, preferences};

    SimulatedDriveRig()
    {
        bus.setPacing(false);
        bus.setLatencyMs(0);
        bus.setLateMs(400);
        settings.portIndex = 0;
        settings.transmissionDelay = 0;
        settings.echoBack = false;
        // The link and the drives share one virtual clock: no verdict depends on how busy the
        // machine is.
        link.clock().setVirtualTime(true);
        bus.setClock(&link.clock());
        link.setPort(&port);
        link.setParameterTable(&memory.table);
        link.clock().setTestPeriods(5, 1);
        link.ApplySerialSettings();
        preferences.ShowScanInformation = false;
        prompt.clear();
    }
};

} // namespace kx
