/*
 * Handles the user's request to restore factory defaults and the first-start choice of default
 * class. RestoreDefaults asks for confirmation, logs the restore, clears the modified mark through
 * an optional callback, and resets program memory. If the link is online, it then offers a full
 * write to the drive. StoreDefaultClass is static and writes a "1" or "0" flag into the settings
 * store under the setup key's "PRG" section.
 */
#include "transfer/FactoryDefaults.h"

#include "comm/DriveLink.h"
#include "model/ProgramMemory.h"
#include "services/EventLog.h"
#include "services/PromptService.h"
#include "services/SettingsStore.h"
#include "transfer/DriveCommands.h"

namespace kx {

FactoryDefaults::FactoryDefaults(ProgramMemory& memory, PromptService& prompt, EventLog& log, DriveLink& link,
                                 DriveCommands& commands)
    : m_memory(memory), m_prompt(prompt), m_log(log), m_link(link), m_commands(commands)
{
}

bool FactoryDefaults::RestoreDefaults()
{
    // Any answer but Yes leaves program memory untouched and returns false.
    if (m_prompt.message(
            PromptKind::Confirmation,
            QStringLiteral("Restore program parameters to factory default values, are you sure?"),
            PromptButtons::YesNo) != PromptAnswer::Yes)
        return false;
    m_log.AddLogEntry(QStringLiteral("Parameters restored to factory default values"));
    if (m_clearModified)
        m_clearModified();
    // The option lists stay as they are.
    m_memory.ResetProgramMemory(false);
    // The download question is asked only while online. Its answer does not change the result,
    // because memory has already been reset.
    if (m_link.Online() &&
        m_prompt.message(PromptKind::Confirmation,
                         QStringLiteral("Would you like to download default parameters to the drive?"),
                         PromptButtons::YesNo) == PromptAnswer::Yes)
        m_commands.WriteAllCommand();
    return true;
}

void FactoryDefaults::StoreDefaultClass(SettingsStore& store, bool motor50Hz)
{
    // The key is kDefaultClassValue and the value is "1" when motor50Hz is set, otherwise "0".
    store.writeString(SettingsStore::setupKey(), QStringLiteral("PRG"), QLatin1String(kDefaultClassValue),
                      motor50Hz ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace kx
