#pragma once

#include "comm/DriveLink.h"
#include "comm/SerialSettings.h"
#include "comm/SystemSerialPort.h"
#include "model/ProgramMemory.h"
#include "services/EventLog.h"
#include "services/ScriptedPrompt.h"

class QCommandLineParser;
class QTextStream;

namespace kx {

// One serial link assembled for a single command-line exchange: the same pieces the windowed
// program uses, with prompts recorded instead of shown.
class RegisterSession
{
public:
    RegisterSession();
    // Applies the line options and goes online: 0, or the exit status with the reason on err
    // (2 for a bad option, 1 when the port does not open).
    int open(const QCommandLineParser& parser, QTextStream& err);
    DriveLink& link() { return m_link; }
    int station() const { return m_settings.stationAddress; }

private:
    SerialSettings m_settings;
    ScriptedPrompt m_prompt;
    EventLog m_log;
    ProgramMemory m_memory;
    SystemSerialPort m_port;
    DriveLink m_link;
};

} // namespace kx
