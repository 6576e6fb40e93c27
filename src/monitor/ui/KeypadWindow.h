#pragma once

#include "comm/KeypadHost.h"
#include "monitor/KeypadController.h"

#include <QDialog>

#include <array>
#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QWidget;

namespace kx {

class DriveLink;
class EventLog;
class Knob;
class LedIndicator;
class NodeTable;
class PollOwner;
class ProgramMemory;
class PromptService;
class SettingsStore;
class SevenSegmentDisplay;
class ToolBarHost;
struct ToolBarLayoutPlace;
struct WindowServices;

// The keypad window: the drive's operator panel on the PC. Keys go to KeypadController as
// requests; Timer1 polls every 100 ms and the controls follow the controller's state.
class KeypadWindow : public QDialog, public KeypadHost
{
    Q_OBJECT

public:
    // `services` (network scan and tree, help) must outlive the window.
    KeypadWindow(DriveLink& link, ProgramMemory& memory, PromptService& prompt, EventLog& log,
                 PollOwner& owner, const WindowServices& services, QWidget* parent = nullptr);
    ~KeypadWindow() override;

    KeypadController& controller() { return *m_controller; }
    void setNodeTable(const NodeTable* nodes) { m_nodes = nodes; }
    // Where the tool-bar arrangement is kept between runs.
    void keepToolBarLayout(SettingsStore* store);
    static ToolBarLayoutPlace layoutPlace();

    // Run before the keypad opens from another window (the operator warning).
    std::function<void()> beforeOpening;
    // The program setup's keypad questions, read each time the keypad opens.
    std::function<KeypadOptions()> optionsSource;

    // KeypadHost
    bool isOpen() const override;
    void showKeypad() override;
    // Closes at once, or once a pending STOP and the hand-back of control have gone out on the
    // keypad's poll; stays open when the hand-back fails.
    void closeKeypad() override;

    // The poll timer's tick (tests call it directly).
    void pollNow();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPanel();
    void pressRun();
    void pressStop();
    void pressDirection();
    void pressReset();
    void pressUp();
    void pressDown();
    void pressControlOn();
    void pressControlOff();
    void exitKeypad();
    void help();
    void knobMoved(int value);
    void knobReleased();
    void referenceLeft();
    void monitorChosen();
    void nodeChosen(int index);
    void blinkCommLost();
    void fillNodes();
    void fillMonitors();
    void showState();
    void showPendingKeys();
    // The controller has closed: the window goes.
    void closed();

    DriveLink& m_link;
    PromptService& m_prompt;
    PollOwner& m_owner;
    const WindowServices& m_services;
    KeypadController* m_controller;
    const NodeTable* m_nodes = nullptr;
    ToolBarHost* m_bars = nullptr;
    QTimer* m_pollTimer;
    QTimer* m_commLostTimer;
    QTimer* m_knobSettle;
    QAction* m_on = nullptr;
    QAction* m_off = nullptr;
    QComboBox* m_node = nullptr;
    SevenSegmentDisplay* m_display = nullptr;
    Knob* m_knob = nullptr;
    QLineEdit* m_reference = nullptr;
    QLabel* m_maxFrequency = nullptr;
    QLabel* m_referenceUnit = nullptr;
    std::array<QComboBox*, 5> m_monitors{};
    std::array<QLabel*, 4> m_readouts{};
    LedIndicator* m_fwd = nullptr;
    LedIndicator* m_rev = nullptr;
    LedIndicator* m_run = nullptr;
    LedIndicator* m_faultLed = nullptr;
    LedIndicator* m_alarm = nullptr;
    LedIndicator* m_cseq = nullptr;
    LedIndicator* m_cref = nullptr;
    LedIndicator* m_cseqOff = nullptr; // CSEQ2
    LedIndicator* m_crefOff = nullptr; // CREF2
    QWidget* m_faultPanel = nullptr;
    QLabel* m_faultCode = nullptr;
    QLabel* m_faultText = nullptr;
    QLabel* m_commLost = nullptr;
    std::array<QPushButton*, 4> m_keys{};
    bool m_open = false;
    bool m_programmaticKnob = false;
};

} // namespace kx
