#pragma once

#include <memory>

namespace kx {

struct AppContext;
class DiagnosticsWindow;
class DriveWiring;
class KeypadWindow;
class LinkWiring;
class MainWindow;
class MonitorPanelWindow;
class OperatorWarningWindow;
class TrendRecorderWindow;
class TrendWiring;

// Live monitoring in the windowed program: the one monitor panel ("Monitor"), the one keypad window, shared
// with the trend recorder through its poll token, the main window's "Keypad" command and "Go!" on a node's
// keypad entry; the status and fault diagnostics window, created per use, with "Diagnostics" and
// "Go!" on a node's diagnostics entry.
class MonitorWiring
{
public:
    MonitorWiring(MainWindow& mainWindow, AppContext& context, LinkWiring& link, DriveWiring& drives,
                  TrendWiring& trend, OperatorWarningWindow* warning);
    ~MonitorWiring();

    KeypadWindow& keypad() { return *m_keypad; }
    MonitorPanelWindow& panel() { return *m_panel; }
    // "Monitor": the monitor panel.
    void openMonitorPanel();
    // "Keypad": the operator warning (unless turned off), then the keypad.
    void openKeypad();
    // "Diagnostics": a fresh status and fault diagnostics window for this use.
    void openDiagnostics();

private:
    // The operator warning before the keypad opens, when the program setup asks for it.
    void warnOperator();

    MainWindow& m_main;
    AppContext& m_ctx;
    OperatorWarningWindow* m_warning;
    TrendRecorderWindow& m_recorder;
    LinkWiring& m_link;
    DriveWiring& m_drives;
    std::unique_ptr<KeypadWindow> m_keypad;
    std::unique_ptr<MonitorPanelWindow> m_panel;
    DiagnosticsWindow* m_diagnostics = nullptr; // while one is open
};

} // namespace kx
