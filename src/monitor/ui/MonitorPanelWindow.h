#pragma once

#include "monitor/MonitorReport.h"
#include "monitor/MonitorSettings.h"
#include "monitor/ui/ReadoutPrintout.h"
#include "trend/SignalScaling.h"

#include <QColor>
#include <QDialog>

#include <array>
#include <functional>
#include <map>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTimer;

namespace kx {

class AngularGauge;
class DriveLink;
class EventLog;
class Knob;
class KeypadHost;
class LedBar;
class LinearGauge;
class MonitorPoller;
class NodeTable;
class PollOwner;
class ProgramMemory;
class PromptService;
class SettingsStore;
class SevenSegmentDisplay;
class StripChart;
class ToolBarHost;
struct ToolBarLayoutPlace;
struct WindowServices;

// The monitor panel: four live values, each on the meter of the user's choice, and the PID
// tuning area. Polling is MonitorPoller's; this window shows what it delivers.
class MonitorPanelWindow : public QDialog
{
    Q_OBJECT

public:
    // `services` (network scan and tree, help, project name, the modal runner of the meter setup and
    // signal scaling windows) must outlive the window.
    MonitorPanelWindow(DriveLink& link, ProgramMemory& memory, PromptService& prompt, SettingsStore& settings,
                       EventLog& log, PollOwner& owner, const WindowServices& services,
                       QWidget* parent = nullptr);
    ~MonitorPanelWindow() override;

    MonitorPoller& poller() { return *m_poller; }
    void setNodeTable(const NodeTable* nodes) { m_nodes = nodes; }
    void setKeypad(KeypadHost* keypad);

    // The printer dialogs and preview of the program.
    ReportPrinterHooks report;

    const MonitorSettings& settings() const { return m_settings; }
    // Where the tool-bar arrangement is kept between runs.
    static ToolBarLayoutPlace layoutPlace();
    // Meter n (0..3) shows type t with its colours, as the meter setup leaves it.
    void applyMeter(int monitor);
    void setupMeter(int monitor);
    // "Scaling" of monitor n (0..3): the Signal Scaling dialog for its slot; the gauges follow at once.
    void scaleMonitor(int monitor);
    void clearPidGraph();
    void copyPidGraph();
    // Colour shape k (1..3): the reference trace, the output trace, the cursor.
    void choosePidColour(int k);
    void startPolling();
    void stopPolling();
    void openSetup();
    void saveSetup();
    void toggleDemo();
    void printReport();
    void printPidGraph();
    void setupPrinter();
    bool previewOpen() const { return m_printout.previewOpen(); }

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    struct Monitor
    {
        QComboBox* signal = nullptr;
        QComboBox* node = nullptr;
        QLabel* caption = nullptr;
        QStackedWidget* meters = nullptr;
        AngularGauge* angular = nullptr;
        LinearGauge* linear = nullptr;
        LinearGauge* sliding = nullptr;
        SevenSegmentDisplay* digital = nullptr;
        LedBar* bar = nullptr;
        StripChart* chart = nullptr;
        QPushButton* reset = nullptr;
        QPushButton* scale = nullptr;
    };

    QWidget* buildMonitor(int n);
    QWidget* buildPid();
    void fillSignals();
    void fillNodes();
    void showValue(int monitor, double value);
    void showPidRow(double reference, double output);
    void showPidGain(int k, int counts);
    void showPidGains();
    void pollingEnded();
    void demoTick();
    void updateCommands();
    void openKeypad();
    void buildMenus();
    void pidChartClicked(Qt::MouseButton button, double key);
    void updatePidCursor();
    bool eventFilter(QObject* watched, QEvent* event) override;

    DriveLink& m_link;
    ProgramMemory& m_memory;
    PromptService& m_prompt;
    SettingsStore& m_store;
    EventLog& m_log;
    PollOwner& m_owner;
    const WindowServices& m_services;
    MonitorPoller* m_poller;
    ToolBarHost* m_bars = nullptr;
    const NodeTable* m_nodes = nullptr;
    KeypadHost* m_keypad = nullptr;
    MonitorSettings m_settings;
    std::array<Monitor, kPanelMonitors> m_monitors{};
    std::map<QString, QAction*> m_actions;
    std::array<Knob*, 3> m_pidKnobs{};
    std::array<QLabel*, 3> m_pidLabels{};
    std::array<QLabel*, 2> m_pidValues{};
    QCheckBox* m_pidOn = nullptr;
    bool m_showingGains = false; // knobs set from the drive, not turned by the user
    QWidget* m_pidArea = nullptr;
    StripChart* m_pidChart = nullptr;
    QComboBox* m_pidNode = nullptr;
    std::array<QPushButton*, 3> m_pidSwatches{};
    std::array<QColor, 3> m_pidColours;
    QLabel* m_pidCursor = nullptr;
    SignalScaling m_scaling;
    QTimer* m_demoTimer;
    int m_demoMonitor = 0;
    int m_flashBuilt = -1;
    std::array<MonitorReadout, kPanelMonitors> m_lastRead{};
    ReadoutPrintout m_printout{m_prompt, report, QStringLiteral("monitor")};
};

} // namespace kx
