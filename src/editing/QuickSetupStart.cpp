/*
 * Decides whether the quick setup wizard may open, using prompts and the hook callbacks. Offline,
 * the selection window either leads to an offline setup that starts with picking a model, or to an
 * attempt to go online. Once online, a network node may still have to be chosen.
 */
#include "editing/QuickSetupStart.h"

#include "services/PromptService.h"

namespace kx {

bool QuickSetupStart::prepare()
{
    if (!online()) {
        // Without a selection hook the answer counts as Cancel, so prepare returns false.
        const int selection = m_hooks.showSelection ? m_hooks.showSelection() : Cancel;
        if (selection == Offline)
            return offlineSetup();
        if (selection != Online)
            return false;
        if (m_prompt.message(PromptKind::Confirmation,
                             QStringLiteral("You are currently OFFLINE!, would you like to go ONLINE?"),
                             PromptButtons::YesNo) != PromptAnswer::Yes) {
            if (m_prompt.message(PromptKind::Confirmation,
                                 QStringLiteral("Would you like to create a Quick Setup File Offline?"),
                                 PromptButtons::YesNo) != PromptAnswer::Yes)
                return false;
            return offlineSetup();
        }
        if (m_hooks.goOnline)
            m_hooks.goOnline();
        // The online button's hook returns nothing, so the state is asked again.
        if (!online())
            return false;
    }
    // With no node hook the wizard may open; with one, its answer decides.
    return !m_hooks.chooseNetworkNode || m_hooks.chooseNetworkNode();
}

bool QuickSetupStart::offlineSetup()
{
    if (m_prompt.message(PromptKind::Information,
                         QStringLiteral("Please select a model for the Quick Setup in the next screen."),
                         PromptButtons::OkAbort) != PromptAnswer::Ok)
        return false;
    return m_hooks.showDriveSelection && m_hooks.showDriveSelection();
}

} // namespace kx
