/*
 * Shows a drive keypad as a dialog and passes every press, knob turn and monitor choice to a
 * KeypadController, which holds the logic and the state. The constructor builds the panel once;
 * each showing that finds `m_open` clear activates the controller, fills the node and monitor
 * lists and starts a single-shot poll timer. `pollNow` polls the controller and restarts the timer
 * while the window is open. The controller's `stateChanged` signal drives `showState`, which
 * copies the whole state into the widgets. Closing asks the controller first, and either closes at
 * once or waits for its `closeReady` signal; both paths end in `closed`, which clears `m_open` and
 * stops the timers.
 */
#include "monitor/ui/KeypadWindow.h"

#include "comm/DriveLink.h"
#include "comm/PollOwner.h"
#include "comm/SerialSettings.h"
#include "monitor/KeypadController.h"
#include "monitor/ui/NetworkNodes.h"
#include "services/PromptService.h"
#include "services/SettingsStore.h"
#include "widgets/CommandRows.h"
#include "widgets/Knob.h"
#include "widgets/LedIndicator.h"
#include "widgets/SevenSegmentDisplay.h"
#include "widgets/ToolBarLayout.h"
#include "widgets/WindowServices.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace kx {

// The controller and the three timers are children of the window, so Qt deletes them with it;
// every widget pointer is set by buildPanel, called at the end.
KeypadWindow::KeypadWindow(DriveLink& link, ProgramMemory& memory, PromptService& prompt, EventLog& log,
                           PollOwner& owner, const WindowServices& services, QWidget* parent)
    : QDialog(parent), m_link(link), m_prompt(prompt), m_owner(owner), m_services(services),
      m_controller(new KeypadController(link, memory, prompt, log, owner, this)),
      m_pollTimer(new QTimer(this)), m_commLostTimer(new QTimer(this)), m_knobSettle(new QTimer(this))
{
    setObjectName(QStringLiteral("TOPERATOR"));
    setWindowTitle(QStringLiteral("KX300 Keypad : OFFLINE"));
    m_pollTimer->setObjectName(QStringLiteral("Timer1"));
    // Single-shot at 100 ms: pollNow restarts it only after a poll returns, so polls never overlap
    // and the next one starts 100 ms after the last ended.
    m_pollTimer->setInterval(100);
    m_pollTimer->setSingleShot(true);
    m_commLostTimer->setObjectName(QStringLiteral("CommLostTimer"));
    // Repeating at 500 ms; each timeout toggles the comm-lost warning, so it blinks.
    m_commLostTimer->setInterval(500);
    m_knobSettle->setSingleShot(true);
    // Single-shot at 400 ms: the knob counts as released once it has not moved for this long (see
    // knobMoved).
    m_knobSettle->setInterval(400);
    connect(m_pollTimer, &QTimer::timeout, this, &KeypadWindow::pollNow);
    connect(m_commLostTimer, &QTimer::timeout, this, &KeypadWindow::blinkCommLost);
    connect(m_knobSettle, &QTimer::timeout, this, &KeypadWindow::knobReleased);
    // Every state change from the controller redraws the whole panel; closeReady finishes a close
    // the controller could not complete at once.
    connect(m_controller, &KeypadController::stateChanged, this, &KeypadWindow::showState);
    connect(m_controller, &KeypadController::closeReady, this, &KeypadWindow::closed);
    buildPanel();
}

KeypadWindow::~KeypadWindow() = default;

void KeypadWindow::keepToolBarLayout(SettingsStore* store)
{
    // m_bars exists from construction, because the constructor calls buildPanel.
    m_bars->keepLayout(store, layoutPlace());
}

ToolBarLayoutPlace KeypadWindow::layoutPlace()
{
    // The second value matches the object name set in the constructor.
    return {SettingsStore::keyUnder(QStringLiteral("OPR\\SETTINGS")), QStringLiteral("TOPERATOR")};
}

void KeypadWindow::buildPanel()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Never smaller than the panel needs, whatever happens while it is being shown.
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    m_bars = new ToolBarHost(this);
    layout->addWidget(m_bars);
    auto* bar = new QToolBar(QStringLiteral("Keypad"), this);
    bar->setObjectName(QStringLiteral("KeypadBar"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The first two rows must stay ON and OFF, because actions[0] and actions[1] are kept as m_on
    // and m_off below.
    const QList<QAction*> actions = addCommandRows(
        bar, this,
        {{"ON", QStringLiteral("ON"), QStringLiteral("Local control"), [this] { pressControlOn(); }},
         {"OFF", QStringLiteral("OFF"), QStringLiteral("Drive Control"), [this] { pressControlOff(); }},
         {},
         {"Exit", QStringLiteral("Exit"), QStringLiteral("Exit"), [this] { exitKeypad(); }},
         {"Help", QStringLiteral("Help"), QStringLiteral("Help"), [this] { help(); }},
         {}});
    // The network commands refill the node list through fillNodes once they finish.
    addNetworkCommands(bar, this, m_services, [this] { fillNodes(); });
    m_on = actions[0];
    m_off = actions[1];
    bar->addWidget(new QLabel(QStringLiteral(" Network Node "), bar));
    m_node = new QComboBox(bar);
    m_node->setObjectName(QStringLiteral("NODE1"));
    m_node->setEditable(false); // typing is refused
    m_node->setMinimumContentsLength(10);
    // activated is emitted only for a user's choice, so refilling the list does not change the
    // station address.
    connect(m_node, qOverload<int>(&QComboBox::activated), this, &KeypadWindow::nodeChosen);
    bar->addWidget(m_node);
    m_bars->addToolBar(bar);

    auto* central = new QWidget(m_bars);
    auto* body = new QHBoxLayout(central);
    m_bars->setCentralWidget(central);

    // Monitors: the main display with its keys and selector, and four readouts.
    auto* monitors = new QGroupBox(QStringLiteral("Monitor"), this);
    auto* mg = new QGridLayout(monitors);
    m_display = new SevenSegmentDisplay(6, monitors);
    m_display->setObjectName(QStringLiteral("DISPLAY1"));
    m_display->setAccessibleName(QStringLiteral("Main LED Monitor"));
    m_display->setMinimumSize(200, 56);
    m_display->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    mg->addWidget(m_display, 0, 0, 1, 2);
    auto* upDown = new QVBoxLayout;
    // Builds a keypad button wired to a member slot; autoDefault is off, so Enter in the dialog
    // never presses one of these keys.
    auto key = [this](const char* name, const QString& text, const QString& hint,
                      void (KeypadWindow::*slot)()) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(hint);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    upDown->addWidget(
        key("UPKEY1", QStringLiteral("\u25B2"), QStringLiteral("Main Monitor Up"), &KeypadWindow::pressUp));
    upDown->addWidget(key("DOWNKEY1", QStringLiteral("\u25BC"), QStringLiteral("Main Monitor Down"),
                          &KeypadWindow::pressDown));
    mg->addLayout(upDown, 0, 2);
    // Selector 0 picks what the main display shows; selectors 1 to 4 each sit in a row beside a
    // readout label, stored at m_readouts[i - 1].
    for (int i = 0; i < 5; ++i) {
        auto* box = new QComboBox(monitors);
        box->setObjectName(QStringLiteral("Monitor%1").arg(i + 1));
        box->setToolTip(i == 0 ? QStringLiteral("Main LED Monitor") : QStringLiteral("Monitor %1").arg(i));
        box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        connect(box, qOverload<int>(&QComboBox::activated), this, &KeypadWindow::monitorChosen);
        m_monitors[std::size_t(i)] = box;
        mg->addWidget(box, i + 1, 0);
        if (i > 0) {
            auto* readout = new QLabel(QStringLiteral("-"), monitors);
            readout->setObjectName(QStringLiteral("SIG%1").arg(i));
            readout->setFrameShape(QFrame::Panel);
            readout->setFrameShadow(QFrame::Sunken);
            readout->setMinimumWidth(110);
            readout->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            readout->setAccessibleName(QStringLiteral("Monitor %1 reading").arg(i));
            m_readouts[std::size_t(i - 1)] = readout;
            mg->addWidget(readout, i + 1, 1, 1, 2);
        }
    }
    body->addWidget(monitors);

    // Status lamps, serial control lamps and the fault display.
    auto* status = new QGroupBox(QStringLiteral("Status"), this);
    auto* sg = new QGridLayout(status);
    auto led = [status](const char* name, const QString& text, const QColor& colour) {
        auto* l = new LedIndicator(text, status);
        l->setObjectName(QString::fromLatin1(name));
        l->setAccessibleName(text);
        l->setColour(colour);
        return l;
    };
    m_fwd = led("FWDLED", QStringLiteral("FWD"), Qt::green);
    m_rev = led("REVLED", QStringLiteral("REV"), Qt::green);
    m_run = led("RUNLED", QStringLiteral("RUN"), Qt::green);
    m_alarm = led("ALARMLED", QStringLiteral("ALARM"), QColor(255, 170, 0));
    m_faultLed = led("FAULTLED", QStringLiteral("FAULT"), Qt::red);
    m_cseq = led("CSEQ", QStringLiteral("COMM. SEQ (Sn-04)"), Qt::green);
    m_cseq->setToolTip(QStringLiteral("Serial Communication Sequence Status"));
    m_cref = led("CREF", QStringLiteral("COMM. REF (Sn-05)"), Qt::green);
    m_cref->setToolTip(QStringLiteral("Serial Communication Reference Status"));
    // The dark lamps stand in the lit ones' place while serial control is off.
    m_cseqOff = led("CSEQ2", QStringLiteral("COMM. SEQ (Sn-04)"), Qt::green);
    m_cseqOff->setToolTip(m_cseq->toolTip());
    m_crefOff = led("CREF2", QStringLiteral("COMM. REF (Sn-05)"), Qt::green);
    m_crefOff->setToolTip(m_cref->toolTip());
    // Each lit lamp shares its grid cell with its dark twin; showState shows exactly one of the
    // pair, and the kept size stops the cell from collapsing in between.
    for (LedIndicator* l : {m_cseq, m_cref}) {
        QSizePolicy keep = l->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        l->setSizePolicy(keep);
        l->setVisible(false);
    }
    sg->addWidget(m_fwd, 0, 0);
    sg->addWidget(m_rev, 0, 1);
    sg->addWidget(m_run, 0, 2);
    sg->addWidget(m_alarm, 1, 0);
    sg->addWidget(m_faultLed, 1, 1);
    sg->addWidget(m_cseq, 2, 0, 1, 3);
    sg->addWidget(m_cseqOff, 2, 0, 1, 3);
    sg->addWidget(m_cref, 3, 0, 1, 3);
    sg->addWidget(m_crefOff, 3, 0, 1, 3);
    m_faultPanel = new QGroupBox(QStringLiteral("Fault"), status);
    m_faultPanel->setObjectName(QStringLiteral("FAULTDISPLAY"));
    auto* fl = new QHBoxLayout(m_faultPanel);
    m_faultCode = new QLabel(m_faultPanel);
    m_faultCode->setObjectName(QStringLiteral("FLT0L"));
    m_faultCode->setStyleSheet(QStringLiteral("font-weight: bold; color: #c00000;"));
    // Wide enough for a five-character code such as "CPF05" plus an 8-pixel margin, so the code
    // never shifts the fault text as it changes.
    m_faultCode->setMinimumWidth(m_faultCode->fontMetrics().horizontalAdvance(QStringLiteral("CPF05")) + 8);
    m_faultText = new QLabel(m_faultPanel);
    m_faultText->setObjectName(QStringLiteral("FLT0F"));
    m_faultText->setWordWrap(true);
    fl->addWidget(m_faultCode);
    fl->addWidget(m_faultText, 1);
    m_faultPanel->setMinimumWidth(280);
    // The panel keeps its room while hidden, so a fault does not reflow the window.
    QSizePolicy keep = m_faultPanel->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_faultPanel->setSizePolicy(keep);
    m_faultPanel->setVisible(false);
    sg->addWidget(m_faultPanel, 4, 0, 1, 3);
    m_commLost = new QLabel(QStringLiteral("Warning Communication Lost"), status);
    m_commLost->setObjectName(QStringLiteral("COMMLOSTLABEL"));
    m_commLost->setStyleSheet(QStringLiteral("font-weight: bold; color: #c00000;"));
    keep = m_commLost->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_commLost->setSizePolicy(keep);
    m_commLost->setVisible(false);
    sg->addWidget(m_commLost, 5, 0, 1, 3);
    // The stretch row takes the spare height, keeping the lamps and panels at the top.
    sg->setRowStretch(6, 1);
    body->addWidget(status);

    // Reference knob and edit, and the keys.
    auto* control = new QGroupBox(QStringLiteral("Operation"), this);
    auto* cg = new QGridLayout(control);
    m_knob = new Knob(control);
    m_knob->setObjectName(QStringLiteral("FKNOB"));
    m_knob->setToolTip(QStringLiteral("Frequency reference"));
    m_knob->setAccessibleName(QStringLiteral("Frequency reference"));
    // Knob positions run from 0 to 100; referenceLeft moves the knob to the position the
    // controller works out from typed text.
    m_knob->setRange(0, 100);
    m_knob->setPageStep(10);
    m_knob->setMinimumSize(110, 110);
    connect(m_knob, &QAbstractSlider::valueChanged, this, &KeypadWindow::knobMoved);
    connect(m_knob, &QAbstractSlider::sliderReleased, this, &KeypadWindow::knobReleased);
    cg->addWidget(m_knob, 0, 0, 1, 3, Qt::AlignCenter);
    cg->addWidget(new QLabel(QStringLiteral("Reference"), control), 1, 0);
    m_reference = new QLineEdit(QStringLiteral("0.00"), control);
    m_reference->setObjectName(QStringLiteral("REF1"));
    m_reference->setToolTip(QStringLiteral("Reference"));
    // Only digits and points can be typed; the pattern does not limit how many points appear, so
    // turning the text into a number is left to the controller.
    m_reference->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), this));
    // The filter turns Enter into leaving the box (see eventFilter).
    m_reference->installEventFilter(this);
    // Fires on focus loss as well, so both Enter and clicking away send the typed reference.
    connect(m_reference, &QLineEdit::editingFinished, this, &KeypadWindow::referenceLeft);
    cg->addWidget(m_reference, 1, 1);
    m_referenceUnit = new QLabel(QStringLiteral("Hz"), control);
    m_referenceUnit->setObjectName(QStringLiteral("REFEXT"));
    cg->addWidget(m_referenceUnit, 1, 2);
    cg->addWidget(new QLabel(QStringLiteral("Maximum"), control), 2, 0);
    // 400.0 stays shown until the controller reports that it has read the maximum frequency (see
    // showState).
    m_maxFrequency = new QLabel(QStringLiteral("400.0"), control);
    m_maxFrequency->setObjectName(QStringLiteral("MaxFreqLabel"));
    m_maxFrequency->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cg->addWidget(m_maxFrequency, 2, 1);
    cg->addWidget(new QLabel(QStringLiteral("Hz"), control), 2, 2);
    m_keys[0] = key("RUN1", QStringLiteral("RUN"), QStringLiteral("Run Command"), &KeypadWindow::pressRun);
    m_keys[1] =
        key("STOP1", QStringLiteral("STOP"), QStringLiteral("Stop Command"), &KeypadWindow::pressStop);
    m_keys[2] = key("REV1", QStringLiteral("FWD/REV"), QStringLiteral("Forward/Reverse Run Command"),
                    &KeypadWindow::pressDirection);
    m_keys[3] =
        key("RESET1", QStringLiteral("RESET"), QStringLiteral("Reset Command"), &KeypadWindow::pressReset);
    cg->addWidget(m_keys[0], 3, 0);
    cg->addWidget(m_keys[1], 3, 1, 1, 2);
    cg->addWidget(m_keys[2], 4, 0);
    cg->addWidget(m_keys[3], 4, 1, 1, 2);
    body->addWidget(control);
}

bool KeypadWindow::isOpen() const
{
    return m_open;
}

void KeypadWindow::showKeypad()
{
    // A keypad already on screen is only brought forward, so beforeOpening runs only when the
    // window is shown from hidden.
    if (isVisible()) {
        raise();
        activateWindow();
        return;
    }
    if (beforeOpening)
        beforeOpening();
    // show returns at once, so the caller is not blocked the way exec would block it; the modality
    // still keeps the user out of the other windows.
    setWindowModality(Qt::ApplicationModal);
    show();
}

void KeypadWindow::closeKeypad()
{
    // A window that was never activated has nothing to close in the controller; otherwise a false
    // return means the close finishes later, through closeReady.
    if (!m_open) {
        hide();
        return;
    }
    if (m_controller->close())
        closed();
}

void KeypadWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // showEvent also runs when the window is restored from being minimised; m_open limits
    // activation to once per opening, until closed clears it.
    if (m_open)
        return;
    m_open = true;
    // Options are fetched before activate, so the controller starts with the current ones.
    if (optionsSource)
        m_controller->options = optionsSource();
    m_controller->activate();
    m_referenceUnit->setText(m_controller->referenceUnit());
    fillNodes();
    fillMonitors();
    setWindowTitle(m_link.Online() ? QStringLiteral("KX300 Keypad : ONLINE")
                                   : QStringLiteral("KX300 Keypad : OFFLINE"));
    // A question asked while the window was coming up (the network scan) can leave it at a
    // placeholder size: every showing lays out the whole panel.
    layout()->activate();
    resize(size().expandedTo(sizeHint()));
    // The first poll comes 100 ms after the window appears.
    m_pollTimer->start();
}

void KeypadWindow::fillNodes()
{
    // The node list is offered only on a network link that is online; otherwise the box is
    // disabled but still filled.
    const bool network = m_link.settings().isNetwork() && m_link.Online();
    m_node->setEnabled(network);
    if (network)
        offerNetworkScan(m_link, m_prompt, m_services);
    fillNodeList(*m_node, m_link, m_nodes);
}

void KeypadWindow::nodeChosen(int index)
{
    const int address = m_node->itemData(index).toInt();
    // Addresses outside 1 to 31 are ignored; item data that is not a number gives 0 from toInt, so
    // it leaves the station address unchanged.
    if (address >= 1 && address <= 31)
        m_link.settings().stationAddress = address;
}

void KeypadWindow::fillMonitors()
{
    const QStringList names = m_controller->monitorNames();
    for (int i = 0; i < 5; ++i) {
        QComboBox* box = m_monitors[std::size_t(i)];
        // The selection comes back from the controller, so a rebuilt list still shows the earlier
        // choice; signals are blocked while the list is rebuilt.
        const QSignalBlocker block(box);
        box->clear();
        box->addItems(names);
        box->setCurrentIndex(m_controller->selection(i));
    }
}

void KeypadWindow::monitorChosen()
{
    // A change in any one selector writes all five indexes back to the controller, not just the
    // changed one.
    for (int i = 0; i < 5; ++i)
        m_controller->setSelection(i, m_monitors[std::size_t(i)]->currentIndex());
}

void KeypadWindow::pollNow()
{
    // The timer is stopped first and restarted only if the window is still open, because the poll
    // may end in closed, which must leave the timer off.
    m_pollTimer->stop();
    m_controller->poll();
    if (m_open)
        m_pollTimer->start();
}

void KeypadWindow::showState()
{
    const KeypadState& s = m_controller->state();
    setWindowTitle(s.online ? QStringLiteral("KX300 Keypad : ONLINE")
                            : QStringLiteral("KX300 Keypad : OFFLINE"));
    // Starting an active timer again would restart its 500 ms count, and with states arriving
    // every 100 ms the label would never toggle; so it starts only if not already running.
    if (s.commLost && !m_commLostTimer->isActive()) {
        m_commLostTimer->start();
    } else if (!s.commLost) {
        m_commLostTimer->stop();
        m_commLost->setVisible(false);
    }
    m_maxFrequency->setText(s.maxFrequencyRead ? QString::number(s.maxFrequency, 'f', 1)
                                               : QStringLiteral("400.0"));
    // While the user is typing, polled values do not overwrite the text.
    if (!m_reference->hasFocus())
        m_reference->setText(m_controller->referenceText());
    m_fwd->setOn(s.fwdLed);
    m_rev->setOn(s.revLed);
    m_run->setOn(s.runLed);
    m_faultLed->setOn(s.faultLed);
    m_alarm->setOn(s.alarmLed);
    m_cseq->setOn(s.serialSequence);
    m_cseq->setVisible(s.serialSequence);
    m_cseqOff->setVisible(!s.serialSequence);
    m_cref->setOn(s.serialReference);
    m_cref->setVisible(s.serialReference);
    m_crefOff->setVisible(!s.serialReference);
    m_referenceUnit->setText(m_controller->referenceUnit());
    m_faultPanel->setVisible(s.faultShown);
    m_faultCode->setText(s.faultCode);
    m_faultText->setText(s.faultText);
    bool ok = false;
    const double main = s.mainText.toDouble(&ok);
    const int point = s.mainText.indexOf(QLatin1Char('.'));
    // The number of decimals is the count of characters after the point: "59.80" has its point at
    // index 2 and length 5, so 5 - 2 - 1 = 2 decimals showing 59.8. Text that is not a number
    // shows 0.0.
    m_display->setFixed(ok ? main : 0.0, point < 0 ? 0 : int(s.mainText.size()) - point - 1);
    m_display->setAccessibleDescription(m_monitors[0]->currentText());
    // Readout i shows monitorTexts[i], which belongs to selector i + 1.
    for (int i = 0; i < 4; ++i) {
        // A named readout reads its value in its description.
        m_readouts[std::size_t(i)]->setText(s.monitorTexts[std::size_t(i)]);
        m_readouts[std::size_t(i)]->setAccessibleDescription(s.monitorTexts[std::size_t(i)]);
    }
    m_on->setEnabled(m_controller->controlOnEnabled());
    m_off->setEnabled(m_controller->controlOffEnabled());
    showPendingKeys();
}

void KeypadWindow::showPendingKeys()
{
    // A key stays disabled while its command is pending and is enabled again by the next state
    // update once the controller clears it.
    m_keys[0]->setEnabled(!m_controller->runPending());
    m_keys[1]->setEnabled(!m_controller->stopPending());
    m_keys[2]->setEnabled(!m_controller->directionPending());
    m_keys[3]->setEnabled(!m_controller->resetPending());
}

void KeypadWindow::blinkCommLost()
{
    m_commLost->setVisible(!m_commLost->isVisible());
}

void KeypadWindow::pressRun()
{
    m_controller->pressRun();
    showPendingKeys();
}

void KeypadWindow::pressStop()
{
    m_controller->pressStop();
    showPendingKeys();
}

void KeypadWindow::pressDirection()
{
    m_controller->pressDirection();
    showPendingKeys();
}

void KeypadWindow::pressReset()
{
    m_controller->pressReset();
    showPendingKeys();
}

void KeypadWindow::pressUp()
{
    m_controller->stepMainMonitor(+1);
    // Stepping changes the controller's main selection; the selector is synced with signals
    // blocked so the change is not written back.
    const QSignalBlocker block(m_monitors[0]);
    m_monitors[0]->setCurrentIndex(m_controller->selection(0));
}

void KeypadWindow::pressDown()
{
    m_controller->stepMainMonitor(-1);
    const QSignalBlocker block(m_monitors[0]);
    m_monitors[0]->setCurrentIndex(m_controller->selection(0));
}

void KeypadWindow::pressControlOn()
{
    m_controller->pressControlOn();
}

void KeypadWindow::pressControlOff()
{
    m_controller->pressControlOff();
}

void KeypadWindow::help()
{
    m_services.help(QStringLiteral("Keypad"));
}

void KeypadWindow::knobMoved(int value)
{
    // referenceLeft sets this flag while it moves the knob, so a typed reference is not sent back
    // to the controller as a knob turn.
    if (m_programmaticKnob)
        return;
    m_controller->knobTurned(value);
    m_reference->setText(m_controller->referenceText());
    // Keys and the wheel have no release: the reference goes out once the knob rests.
    if (!m_knob->isSliderDown())
        m_knobSettle->start();
}

void KeypadWindow::knobReleased()
{
    // Stopping the timer keeps a mouse release and a pending settle from both reporting one
    // release.
    m_knobSettle->stop();
    m_controller->knobReleased();
}

void KeypadWindow::referenceLeft()
{
    m_controller->setReferenceText(m_reference->text());
    // A negative result means no knob position follows from the text, and the knob stays where it
    // is.
    const int position = m_controller->referenceEntered();
    if (position >= 0) {
        m_programmaticKnob = true;
        m_knob->setValue(position);
        m_programmaticKnob = false;
    }
}

bool KeypadWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in the reference box acts as leaving it and goes no further.
    if (watched == m_reference && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Clearing the focus emits editingFinished and so calls referenceLeft; returning true
            // keeps Enter from reaching the dialog's default-button handling.
            m_reference->clearFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void KeypadWindow::exitKeypad()
{
    close();
}

void KeypadWindow::reject()
{
    // Escape calls reject, so routing it to close makes every way out pass through closeEvent.
    close();
}

void KeypadWindow::closeEvent(QCloseEvent* event)
{
    // While a close waits for the keypad's poll, a second Exit changes nothing.
    if (m_open &&
        (m_controller->closePending() || !m_controller->exitRequested() || !m_controller->close())) {
        event->ignore();
        return;
    }
    closed();
}

void KeypadWindow::closed()
{
    // m_open is cleared first so a pollNow already under way does not restart the timer; the base
    // reject hides the dialog without passing through this class's reject again.
    m_open = false;
    m_pollTimer->stop();
    m_commLostTimer->stop();
    m_commLost->setVisible(false);
    QDialog::reject();
}

} // namespace kx
