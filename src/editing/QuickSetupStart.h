#pragma once

#include <functional>

namespace kx {

class PromptService;

// The start of "Quick setup" before the wizard opens: offline, the selection window asks whether
// to set up a connected drive or prepare a setup offline; online on a drive network, a drive must
// be picked as for the group pages.
class QuickSetupStart
{
public:
    enum Selection { Cancel = 0, Offline = 1, Online = 2 };

    struct Hooks
    {
        std::function<bool()> isOnline;
        std::function<int()> showSelection;       // the selection window's result, a Selection
        std::function<void()> goOnline;           // the online button
        std::function<bool()> showDriveSelection; // the Drive Selection window; false when cancelled
        std::function<bool()> chooseNetworkNode;  // network mode: scanned and a drive chosen; false ends
    };

    QuickSetupStart(PromptService& prompt, Hooks hooks) : m_prompt(prompt), m_hooks(std::move(hooks)) {}

    // True when the wizard may open.
    bool prepare();

private:
    bool online() const { return m_hooks.isOnline && m_hooks.isOnline(); }
    bool offlineSetup();

    PromptService& m_prompt;
    Hooks m_hooks;
};

} // namespace kx
