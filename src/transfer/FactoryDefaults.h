#pragma once

#include <functional>

namespace kx {

class DriveCommands;
class DriveLink;
class EventLog;
class ProgramMemory;
class PromptService;
class SettingsStore;

// Program memory back to factory state, and the default class chosen on the first start.
class FactoryDefaults
{
public:
    FactoryDefaults(ProgramMemory& memory, PromptService& prompt, EventLog& log, DriveLink& link,
                    DriveCommands& commands);

    // Clears the memory-modified mark (the main window's).
    void setClearModified(std::function<void()> clear) { m_clearModified = std::move(clear); }

    // "Restore program parameters to factory default": true when program memory was reset.
    bool RestoreDefaults();

    // The stored value the default class goes to: the program setup's 50 Hz setting, whose table of
    // stored values names it from here (this layer writes it and cannot see the setup's table).
    static constexpr char kDefaultClassValue[] = "L24";

    // DriveInitializationWindow's Accept in its default-class mode: "1" for the 50 Hz class.
    static void StoreDefaultClass(SettingsStore& store, bool motor50Hz);

private:
    ProgramMemory& m_memory;
    PromptService& m_prompt;
    EventLog& m_log;
    DriveLink& m_link;
    DriveCommands& m_commands;
    std::function<void()> m_clearModified;
};

} // namespace kx
