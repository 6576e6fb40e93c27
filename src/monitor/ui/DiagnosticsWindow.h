#pragma once

#include "monitor/ui/ReadoutPrintout.h"

#include <QDialog>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QTabWidget;

namespace kx {

class DriveLink;
class EventLog;
class KeypadHost;
class LedIndicator;
class NodeTable;
class PollOwner;
class PromptService;
class SettingsStore;
class StatusReadout;
class ToolBarHost;
struct ToolBarLayoutPlace;
struct WindowServices;
class TerminalStripView;

// Status and fault diagnostics: reads the drive's 17 status registers once or continuously and
// shows lamps, signals, terminals and the active fault and alarm. Created per use.
class DiagnosticsWindow : public QDialog
{
    Q_OBJECT

public:
    // `services` (network scan and tree, help, beep) must outlive the window.
    DiagnosticsWindow(DriveLink& link, PromptService& prompt, EventLog& log, PollOwner& owner,
                      const WindowServices& services, QWidget* parent = nullptr);
    ~DiagnosticsWindow() override;

    StatusReadout& readout() { return *m_readout; }
    void setNodeTable(const NodeTable* nodes) { m_nodes = nodes; }
    // Where the tool-bar arrangement is kept between runs.
    void keepToolBarLayout(SettingsStore* store);
    static ToolBarLayoutPlace layoutPlace();
    void setKeypad(KeypadHost* keypad);

    // The printer dialogs, the preview and the report information text of the program.
    ReportPrinterHooks report;

    void startReadout();
    void stopReadout();
    void runDemo();
    void printReport();
    void setupPrinter();
    bool previewOpen() const { return m_printout.previewOpen(); }

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    QWidget* buildStatusPage();
    QWidget* buildInputsPage();
    QWidget* buildOutputsPage();
    struct AnalogTerminal
    {
        const char* name;
        const char* unit;
    };
    QWidget* terminalPage(const QString& explanation, TerminalStripView* strip);
    QWidget* buildAnalogPage(const char* stripName, const QString& explanation,
                             const std::vector<AnalogTerminal>& terminals);
    LedIndicator* lamp(const char* name, const QString& text, const QColor& colour, QWidget* parent);
    QLabel* value(const char* name, QWidget* parent);
    void fillNodes();
    void nodeChosen(int index);
    void openKeypad();
    void readoutEnded();
    void showValues();
    void updateCommands();

    DriveLink& m_link;
    PromptService& m_prompt;
    EventLog& m_log;
    PollOwner& m_owner;
    const WindowServices& m_services;
    StatusReadout* m_readout;
    const NodeTable* m_nodes = nullptr;
    ToolBarHost* m_bars = nullptr;
    KeypadHost* m_keypad = nullptr;
    std::map<QString, QAction*> m_actions;
    std::map<QString, QLabel*> m_values;
    std::map<QString, LedIndicator*> m_lamps;
    QCheckBox* m_repeat = nullptr;
    QComboBox* m_node = nullptr;
    QProgressBar* m_gauge = nullptr;
    QTabWidget* m_pages = nullptr;
    bool m_demo = false;
    bool m_read = false; // a complete round has been read since the window opened
    ReadoutPrintout m_printout{m_prompt, report, QStringLiteral("status")};
};

} // namespace kx
