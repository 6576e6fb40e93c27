/*
 * Hosts the status and fault diagnostics dialog: tool bars and matching menus over one action
 * table, tabbed pages of lamps and value labels, and a progress gauge, all driven by a
 * StatusReadout. lamp() and value() file each widget by object name, and showValues finds them
 * again by those names, which match the fields of StatusDisplay. A renamed widget therefore stops
 * updating. Start, Stop and the keypad go through the readout and PollOwner, and every way out of
 * the dialog stops the readout and returns the link to the poller.
 */
#include "monitor/ui/DiagnosticsWindow.h"

#include "comm/DriveLink.h"
#include "comm/KeypadHost.h"
#include "comm/PollOwner.h"
#include "comm/SerialSettings.h"
#include "monitor/StatusReadout.h"
#include "monitor/StatusReport.h"
#include "monitor/ui/CommandMenus.h"
#include "monitor/ui/NetworkNodes.h"
#include "monitor/ui/TerminalStripView.h"
#include "services/EventLog.h"
#include "services/PromptService.h"
#include "services/SettingsStore.h"
#include "widgets/CommandRows.h"
#include "widgets/LedIndicator.h"
#include "widgets/ToolBarLayout.h"
#include "widgets/WindowServices.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace kx {

DiagnosticsWindow::DiagnosticsWindow(DriveLink& link, PromptService& prompt, EventLog& log, PollOwner& owner,
                                     const WindowServices& services, QWidget* parent)
    : QDialog(parent), m_link(link), m_prompt(prompt), m_log(log), m_owner(owner), m_services(services),
      m_readout(new StatusReadout(link, prompt, owner, this))
{
    setObjectName(QStringLiteral("TStatFault"));
    setWindowTitle(QStringLiteral("Status and Fault Diagnoses"));
    // The station is looked up at each read, so changing the node during a continuous scan moves
    // the next step to it. A node outside 1..31, or any node when not in network mode, falls back
    // to the link's address.
    m_readout->station = [this] {
        const int node = m_node ? m_node->currentData().toInt() : 0;
        return m_link.settings().isNetwork() && node >= 1 && node <= 31 ? node
                                                                        : m_link.settings().stationAddress;
    };
    connect(m_readout, &StatusReadout::stepStarted, this, [this](int step) { m_gauge->setValue(step); });
    // Each complete round repaints the pages. The end of a readout, whether stopped, failed or
    // single, re-enables the commands.
    connect(m_readout, &StatusReadout::roundCompleted, this, &DiagnosticsWindow::showValues);
    connect(m_readout, &StatusReadout::finished, this, &DiagnosticsWindow::readoutEnded);
    connect(m_readout, &StatusReadout::failed, this, [this] { m_services.ring(); });

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_bars = new ToolBarHost(this);
    outer->addWidget(m_bars, 1);
    // Every bar is text-only and sits in the top area of the host.
    auto newBar = [this](const char* name, const QString& title) {
        auto* b = new QToolBar(title, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        m_bars->addToolBar(Qt::TopToolBarArea, b);
        return b;
    };
    QToolBar* bar = newBar("DiagnosticsBar", QStringLiteral("Diagnostics"));
    // Each keepCommands call files that bar's actions in m_actions, where the menus and
    // updateCommands look them up by these names.
    keepCommands(m_actions,
                 addCommandRows(bar, this,
                                {{"Start", QStringLiteral("Start"), {}, [this] { startReadout(); }},
                                 {"Stop", QStringLiteral("Stop"), {}, [this] { stopReadout(); }}}));
    m_repeat = new QCheckBox(QStringLiteral("Continuous scan"), bar);
    m_repeat->setObjectName(QStringLiteral("Repeat1"));
    m_repeat->setToolTip(QStringLiteral("Check for continuous status readout"));
    // The check box sets the readout's mode at once, so unticking it during a scan ends the
    // readout after its current round.
    connect(m_repeat, &QCheckBox::toggled, this, [this](bool on) { m_readout->continuous = on; });
    bar->addWidget(m_repeat);
    keepCommands(m_actions,
                 addCommandRows(bar, this,
                                {{},
                                 {"Keypad", QStringLiteral("Keypad"), {}, [this] { openKeypad(); }},
                                 {"DemoMode", QStringLiteral("Demo mode"), {}, [this] { runDemo(); }}}));
    keepCommands(m_actions,
                 addCommandRows(newBar("HelpBar", QStringLiteral("Help")), this,
                                {{"Help",
                                  QStringLiteral("Help"),
                                  {},
                                  [this] { m_services.help(QStringLiteral("StatusandDiagnosticsPanel")); }},
                                 {"Exit", QStringLiteral("Exit"), {}, [this] { close(); }}}));
    // Two rows at the window's normal width, every command in sight.
    m_bars->addToolBarBreak(Qt::TopToolBarArea);
    keepCommands(
        m_actions,
        addCommandRows(newBar("ReportBar", QStringLiteral("Report")), this,
                       {{"PrintReport", QStringLiteral("Print report"), {}, [this] { printReport(); }},
                        {"PrinterSetup", QStringLiteral("Printer setup"), {}, [this] { setupPrinter(); }}}));
    QToolBar* networkBar = newBar("NetworkBar", QStringLiteral("Network"));
    // The names ScanNetwork and ShowNetwork used below come from this call, which is handed
    // fillNodes as a callback.
    keepCommands(m_actions, addNetworkCommands(networkBar, this, m_services, [this] { fillNodes(); }));
    networkBar->addWidget(new QLabel(QStringLiteral(" Network Node "), networkBar));
    m_node = new QComboBox(networkBar);
    m_node->setObjectName(QStringLiteral("NODE1"));
    m_node->setMinimumContentsLength(10);
    // Choosing a node changes the link's own station address, not just this window's choice.
    connect(m_node, qOverload<int>(&QComboBox::activated), this, &DiagnosticsWindow::nodeChosen);
    // The menus are built after every bar has filed its actions; a name not yet filed would be
    // left out.
    networkBar->addWidget(m_node);
    // The menus carry the tool bars' commands.
    outer->setMenuBar(buildCommandMenus(
        this, QStringLiteral("DiagnosticsMenu"), m_actions,
        {{QStringLiteral("&Diagnostics"),
          {QStringLiteral("Start"), QStringLiteral("Stop"), QString(), QStringLiteral("PrintReport"),
           QStringLiteral("PrinterSetup"), QString(), QStringLiteral("Exit")}},
         {QStringLiteral("&Control"), {QStringLiteral("Keypad"), QStringLiteral("DemoMode")}},
         {QStringLiteral("&Network"), {QStringLiteral("ScanNetwork"), QStringLiteral("ShowNetwork")}},
         {QStringLiteral("&Help"), {QStringLiteral("Help")}}}));

    // The pages sit in the tool-bar host's central area, under the bars.
    auto* body = new QWidget(m_bars);
    auto* layout = new QVBoxLayout(body);
    m_bars->setCentralWidget(body);
    setMinimumWidth(700);

    // Tab order matters here, because the jump buttons below open tabs 1 to 4 by position.
    m_pages = new QTabWidget(this);
    m_pages->setAccessibleName(QStringLiteral("Diagnostics pages"));
    m_pages->addTab(buildStatusPage(), QStringLiteral("Drive Status"));
    m_pages->addTab(buildInputsPage(), QStringLiteral("Digital Inputs"));
    m_pages->addTab(buildOutputsPage(), QStringLiteral("Digital Outputs"));
    m_pages->addTab(
        buildAnalogPage("AnalogInputTerminals",
                        QStringLiteral("VIN is the voltage input (0 to 10 V), AIN the current input "
                                       "(0 to 20 mA) and AUX the auxiliary voltage input (0 to 10 V), "
                                       "all against GND. Each shows its level in per cent of full "
                                       "scale and in volts or milliamperes."),
                        {{"VIN", "V"}, {"AIN", "mA"}, {"AUX", "V"}}),
        QStringLiteral(" Analog Inputs"));
    m_pages->addTab(
        buildAnalogPage("AnalogOutputTerminals",
                        QStringLiteral("AO1 and AO2 are the analog outputs (0 to 10 V) against GND; the "
                                       "signal each one carries is set by the drive's parameters. Each "
                                       "shows its level in per cent and in volts."),
                        {{"AO1", "V"}, {"AO2", "V"}}),
        QStringLiteral("Analog Outputs"));
    layout->addWidget(m_pages);
    auto* jump = new QHBoxLayout;
    const QStringList pages{QStringLiteral("Digital Inputs"), QStringLiteral("Digital Outputs"),
                            QStringLiteral("Analog Inputs"), QStringLiteral("Analog Outputs")};
    // Button i opens tab i + 1, since tab 0 is the status page.
    for (int i = 0; i < pages.size(); ++i) {
        auto* b = new QPushButton(pages[i], this);
        // The tab of the same caption is a control too: the button says where it goes.
        b->setAccessibleName(QStringLiteral("Show ") + pages[i]);
        // Turning off auto-default keeps Enter in the dialog from switching pages.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, i] { m_pages->setCurrentIndex(i + 1); });
        jump->addWidget(b);
    }
    layout->addLayout(jump);
    m_gauge = new QProgressBar(this);
    m_gauge->setObjectName(QStringLiteral("Gauge1"));
    m_gauge->setAccessibleName(QStringLiteral("Status read progress"));
    // The gauge moves one step per register, from 0 to 17.
    m_gauge->setRange(0, kStatusSteps);
    m_gauge->setValue(0);
    layout->addWidget(m_gauge);
}

DiagnosticsWindow::~DiagnosticsWindow() = default;

void DiagnosticsWindow::keepToolBarLayout(SettingsStore* store)
{
    m_bars->keepLayout(store, layoutPlace());
}

ToolBarLayoutPlace DiagnosticsWindow::layoutPlace()
{
    // The place combines the STAT settings key with the dialog's object name.
    return {SettingsStore::keyUnder(QStringLiteral("STAT\\SETTINGS")), QStringLiteral("TStatFault")};
}

void DiagnosticsWindow::printReport()
{
    // Nothing is printed while the printout helper reports that it is not ready.
    if (!m_printout.ready())
        return;
    const QStringList information = m_printout.additionalInformation(
        QStringLiteral("Would you like to add additional information to the status report?"));
    // Before any complete round, m_read is false and every value prints as "-". The chosen node's
    // text goes in as the network line.
    const FourBoxReport page(statusReport(describeStatus(m_readout->raw()), m_read, information,
                                          m_node->currentText(), QDateTime::currentDateTime()));
    m_printout.preview(page, this, FourBoxReport::caption());
}

void DiagnosticsWindow::setupPrinter()
{
    m_printout.setupPrinter();
}

LedIndicator* DiagnosticsWindow::lamp(const char* name, const QString& text, const QColor& colour,
                                      QWidget* parent)
{
    auto* l = new LedIndicator(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    // A lamp without text, as on the terminal strips, takes its object name as its accessible
    // name.
    l->setAccessibleName(text.isEmpty() ? l->objectName() : text);
    l->setColour(colour);
    // Lamps are filed by object name for showValues; a second widget with the same name would
    // replace the first.
    m_lamps[l->objectName()] = l;
    return l;
}

QLabel* DiagnosticsWindow::value(const char* name, QWidget* parent)
{
    // Labels show "-" until the first complete round.
    auto* l = new QLabel(QStringLiteral("-"), parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(90);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_values[l->objectName()] = l;
    return l;
}

QWidget* DiagnosticsWindow::buildStatusPage()
{
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    auto* lamps = new QGroupBox(QStringLiteral("Drive status"), page);
    auto* lg = new QVBoxLayout(lamps);
    lg->addWidget(lamp("STOP", QStringLiteral("Stopped"), Qt::red, lamps));
    lg->addWidget(lamp("RUN", QStringLiteral("Running Foward"), Qt::green, lamps));
    lg->addWidget(lamp("REV", QStringLiteral("Running Reverse"), Qt::green, lamps));
    lg->addWidget(lamp("READY", QStringLiteral("Ready"), Qt::green, lamps));
    lg->addWidget(lamp("ALARM", QStringLiteral("Alarm"), QColor(255, 170, 0), lamps));
    lg->addWidget(lamp("FAULT", QStringLiteral("Fault"), Qt::red, lamps));
    lg->addStretch();
    // The lamp group spans both rows of column 0, while the signals and faults stack in column 1.
    grid->addWidget(lamps, 0, 0, 2, 1);

    auto* signalBox = new QGroupBox(QStringLiteral("Drive signals"), page);
    auto* sf = new QGridLayout(signalBox);
    const char* names[] = {"U01", "U02", "U03", "U04", "U05"};
    const char* titles[] = {"Frequency reference:", "Output frequency:", "PG speed feedback:",
                            "Output current:", "DC bus voltage:"};
    const char* units[] = {"Hz", "Hz", "%", "A.", "V."};
    for (int i = 0; i < 5; ++i) {
        sf->addWidget(new QLabel(QString::fromLatin1(titles[i]), signalBox), i, 0);
        sf->addWidget(value(names[i], signalBox), i, 1);
        sf->addWidget(new QLabel(QString::fromLatin1(units[i]), signalBox), i, 2);
    }
    grid->addWidget(signalBox, 0, 1);

    auto* faults = new QGroupBox(QStringLiteral("Active fault and alarm"), page);
    auto* fg = new QGridLayout(faults);
    // ERRLED and ALMLED follow faultActive and alarmActive, which come from the fault and alarm
    // words, not from the status word's bits.
    fg->addWidget(lamp("ERRLED", QStringLiteral("Fault"), Qt::red, faults), 0, 0);
    auto* code = value("FLTCODE", faults);
    code->setMinimumWidth(60);
    code->setAlignment(Qt::AlignCenter);
    fg->addWidget(code, 0, 1);
    auto* text = value("FLTDES", faults);
    text->setMinimumWidth(280);
    text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    fg->addWidget(text, 0, 2);
    fg->addWidget(lamp("ALMLED", QStringLiteral("Alarm"), QColor(255, 170, 0), faults), 1, 0);
    code = value("ALMCODE", faults);
    code->setMinimumWidth(60);
    code->setAlignment(Qt::AlignCenter);
    fg->addWidget(code, 1, 1);
    text = value("ALMDES", faults);
    text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    fg->addWidget(text, 1, 2);
    fg->setColumnStretch(2, 1);
    grid->addWidget(faults, 1, 1);
    return page;
}

// Every terminal page shows the explanation above its strip, with stretch below to keep the strip
// at the top.
QWidget* DiagnosticsWindow::terminalPage(const QString& explanation, TerminalStripView* strip)
{
    auto* page = new QWidget(this);
    auto* v = new QVBoxLayout(page);
    auto* info = new QLabel(explanation, page);
    info->setWordWrap(true);
    v->addWidget(info);
    v->addSpacing(8);
    v->addWidget(strip);
    v->addStretch();
    return page;
}

QWidget* DiagnosticsWindow::buildInputsPage()
{
    auto* strip = new TerminalStripView(this);
    strip->setObjectName(QStringLiteral("InputTerminals"));
    for (int i = 0; i < 8; ++i) {
        // Lamp names S1 to S8 are the ones showValues looks up by number.
        const QByteArray name = "S" + QByteArray::number(i + 1);
        strip->addTerminal(QString::fromLatin1(name), lamp(name.constData(), QString(), Qt::green, strip));
    }
    // The common terminal has no lamp.
    strip->addTerminal(QStringLiteral("SC"));
    return terminalPage(
        QStringLiteral("The multi-function inputs S1 to S8 switch against the sequence common SC. "
                       "A lit lamp shows a closed input; what each input does is set by the "
                       "drive's parameters."),
        strip);
}

QWidget* DiagnosticsWindow::buildOutputsPage()
{
    auto* strip = new TerminalStripView(this);
    strip->setObjectName(QStringLiteral("OutputTerminals"));
    strip->addTerminal(QStringLiteral("R1A"), lamp("R1A", QString(), Qt::green, strip));
    strip->addTerminal(QStringLiteral("R1B"), lamp("R1B", QString(), Qt::green, strip));
    // R1C and DOG are commons and carry no lamp.
    strip->addTerminal(QStringLiteral("R1C"));
    strip->addTerminal(QStringLiteral("DO1"), lamp("DO1", QString(), Qt::green, strip));
    strip->addTerminal(QStringLiteral("DO2"), lamp("DO2", QString(), Qt::green, strip));
    strip->addTerminal(QStringLiteral("DOG"));
    return terminalPage(
        QStringLiteral("Relay output R1: R1A is the normally open and R1B the normally closed "
                       "contact, both against the common R1C. DO1 and DO2 are transistor "
                       "outputs against their common DOG. A lit lamp shows a closed contact or "
                       "a switched output."),
        strip);
}

// Each analog terminal gets a small frame of two labels instead of a lamp.
QWidget* DiagnosticsWindow::buildAnalogPage(const char* stripName, const QString& explanation,
                                            const std::vector<AnalogTerminal>& terminals)
{
    auto* strip = new TerminalStripView(this);
    strip->setObjectName(QString::fromLatin1(stripName));
    for (const AnalogTerminal& t : terminals) {
        // Per cent of full scale over the value in its unit.
        auto* values = new QFrame(strip);
        values->setFrameShape(QFrame::StyledPanel);
        auto* g = new QGridLayout(values);
        g->setContentsMargins(6, 4, 6, 4);
        const QByteArray name(t.name);
        // The per cent label is named NAME_PCT and the value label NAME, matching StatusDisplay's
        // fields such as VIN_PCT and VIN.
        g->addWidget(value((name + "_PCT").constData(), values), 0, 0);
        g->addWidget(new QLabel(QStringLiteral("%"), values), 0, 1);
        g->addWidget(value(t.name, values), 1, 0);
        g->addWidget(new QLabel(QString::fromLatin1(t.unit), values), 1, 1);
        strip->addTerminal(QString::fromLatin1(t.name), values);
    }
    strip->addTerminal(QStringLiteral("GND"));
    return terminalPage(explanation, strip);
}

void DiagnosticsWindow::setKeypad(KeypadHost* keypad)
{
    m_keypad = keypad;
    // The readout needs the keypad too, so it can hand it the link between steps.
    m_readout->setKeypad(keypad);
}

void DiagnosticsWindow::showEvent(QShowEvent* event)
{
    // Each show logs the activation and resets the gauge.
    QDialog::showEvent(event);
    m_log.AddLogEntry(QStringLiteral("Status and Fault Diagnostics: ACTIVATED"));
    // Online state is checked at every show, so the same window may be offline one time and online
    // the next.
    m_demo = !m_link.Online();
    setWindowTitle(m_demo ? QStringLiteral("KX300 Status and Fault Diagnostics: OFFLINE")
                          : QStringLiteral("KX300 Status and Fault Diagnostics: ONLINE"));
    m_gauge->setValue(0);
    // The poller holds the link while the window is idle.
    m_owner.releaseToPoller();
    fillNodes();
    updateCommands();
}

void DiagnosticsWindow::fillNodes()
{
    // The node list and the network commands are usable only when online in network mode.
    const bool network = m_link.settings().isNetwork() && m_link.Online();
    m_node->setEnabled(network);
    m_actions[QStringLiteral("ScanNetwork")]->setEnabled(network);
    m_actions[QStringLiteral("ShowNetwork")]->setEnabled(network);
    offerNetworkScan(m_link, m_prompt, m_services);
    fillNodeList(*m_node, m_link, m_nodes);
}

void DiagnosticsWindow::nodeChosen(int index)
{
    const int address = m_node->itemData(index).toInt();
    // Only addresses 1 to 31 are taken; any other item data leaves the address unchanged.
    if (address >= 1 && address <= 31)
        m_link.settings().stationAddress = address;
}

void DiagnosticsWindow::startReadout()
{
    // Offline, Start does nothing and Demo mode is the only source of values.
    if (m_demo)
        return;
    // The screen keeps the last complete round until a new one is complete.
    m_gauge->setValue(0);
    // The mode is taken from the check box at each start as well as on each toggle.
    m_readout->continuous = m_repeat->isChecked();
    m_readout->start();
    // The commands follow isRunning(), so a refused start leaves Start enabled.
    updateCommands();
}

void DiagnosticsWindow::stopReadout()
{
    // Stop only asks; the commands change when the readout reports that it has finished.
    m_readout->stop();
}

void DiagnosticsWindow::runDemo()
{
    // Demo words come only offline and appear through roundCompleted, like a real round.
    if (m_demo)
        m_readout->runDemo();
}

void DiagnosticsWindow::openKeypad()
{
    if (!m_keypad)
        return;
    // Otherwise, with no readout running or the keypad already open, the keypad is shown directly.
    if (m_readout->isRunning() && !m_keypad->isOpen())
        m_owner.requestKeypad(); // opened between two steps
    else
        m_keypad->showKeypad();
}

void DiagnosticsWindow::readoutEnded()
{
    // This runs on every finish, a failed read included, so Start comes back.
    updateCommands();
}

void DiagnosticsWindow::updateCommands()
{
    const bool running = m_readout->isRunning();
    // Offline, Start and Stop stay disabled and only Demo mode is enabled.
    m_actions[QStringLiteral("Start")]->setEnabled(!m_demo && !running);
    m_actions[QStringLiteral("Stop")]->setEnabled(!m_demo && running);
    // Keypad is offered only while a readout runs and a keypad host is set.
    m_actions[QStringLiteral("Keypad")]->setEnabled(running && m_keypad);
    m_actions[QStringLiteral("DemoMode")]->setEnabled(m_demo);
}

void DiagnosticsWindow::showValues()
{
    // From the first complete round on, the report prints values instead of dashes.
    m_read = true;
    const StatusDisplay d = describeStatus(m_readout->raw());
    // Lookups go by the object names given in the page builders.
    auto on = [this](const char* name, bool lit) { m_lamps[QString::fromLatin1(name)]->setOn(lit); };
    auto text = [this](const char* name, const QString& t) {
        m_values[QString::fromLatin1(name)]->setText(t);
    };
    on("STOP", d.stop);
    on("RUN", d.runForward);
    on("REV", d.runReverse);
    on("READY", d.ready);
    on("ALARM", d.alarm);
    on("FAULT", d.fault);
    text("U01", d.U01);
    text("U02", d.U02);
    text("U03", d.U03);
    text("U04", d.U04);
    text("U05", d.U05);
    text("VIN_PCT", d.VIN_PCT);
    text("VIN", d.VIN);
    text("AIN_PCT", d.AIN_PCT);
    text("AIN", d.AIN);
    text("AUX_PCT", d.AUX_PCT);
    text("AUX", d.AUX);
    text("AO1_PCT", d.AO1_PCT);
    text("AO1", d.AO1);
    text("AO2_PCT", d.AO2_PCT);
    text("AO2", d.AO2);
    for (int i = 0; i < 8; ++i)
        m_lamps[QStringLiteral("S%1").arg(i + 1)]->setOn(d.inputs[std::size_t(i)]);
    on("R1A", d.R1A);
    on("R1B", d.R1B);
    on("DO1", d.DO1);
    on("DO2", d.DO2);
    on("ERRLED", d.faultActive);
    text("FLTCODE", d.activeFault.code);
    text("FLTDES", d.activeFault.text);
    on("ALMLED", d.alarmActive);
    text("ALMCODE", d.activeAlarm.code);
    text("ALMDES", d.activeAlarm.text);
}

void DiagnosticsWindow::done(int result)
{
    // Every way out (Exit, the close box, Escape) ends the readout and the keypad's turn.
    m_readout->stop();
    // The keypad is closed before the link goes back to the poller, so neither keeps the link past
    // the dialog.
    if (m_keypad && m_keypad->isOpen())
        m_keypad->closeKeypad();
    m_owner.releaseToPoller();
    QDialog::done(result);
}

} // namespace kx
