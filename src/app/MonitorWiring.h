#pragma once

#include <memory>

namespace kx {

struct AppContext;
class DriveWiring;
class KeypadWindow;
class LinkWiring;
class MainWindow;
class OperatorWarningWindow;
class TrendRecorderWindow;
class TrendWiring;

// Live monitoring in the windowed program: the one keypad window, shared with the trend
// recorder through its poll token, the main window's "Keypad" command and "Go!" on a node's
// keypad entry.
class MonitorWiring
{
public:
    MonitorWiring(MainWindow& mainWindow, AppContext& context, LinkWiring& link, DriveWiring& drives,
                  TrendWiring& trend, OperatorWarningWindow* warning);
    ~MonitorWiring();

    KeypadWindow& keypad() { return *m_keypad; }
    // "Keypad": the operator warning (unless turned off), then the keypad.
    void openKeypad();

private:
    MainWindow& m_main;
    AppContext& m_ctx;
    OperatorWarningWindow* m_warning;
    TrendRecorderWindow& m_recorder;
    std::unique_ptr<KeypadWindow> m_keypad;
};

} // namespace kx
