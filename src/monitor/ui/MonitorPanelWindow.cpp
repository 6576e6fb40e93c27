/*
 * Shows four polled drive signals, each on a face chosen per monitor (angular gauge, bar, sliding
 * scale, digital readout with LED bar, or strip chart), plus a PID area with gain knobs and a
 * reference/output chart. MonitorPoller does the reading: the window writes the operator's choices
 * into its public arrays (signal index, node, scaling, PID knobs and node), and the poller's
 * meterValue, pidRow, finished and pidChecked signals drive the displays. Meter settings live in
 * m_settings; they are loaded from the settings store when the window shows while not polling, and
 * stored back one meter at a time. applyMeter must run after any change of signal, scaling or
 * meter type so the faces match the poller's scale. Every close passes through done, which stops
 * polling and demo mode, closes the keypad and releases the poll owner.
 */
#include "monitor/ui/MonitorPanelWindow.h"

#include "comm/DriveLink.h"
#include "comm/KeypadHost.h"
#include "comm/PollOwner.h"
#include "comm/SerialSettings.h"
#include "files/MonitorSetupFile.h"
#include "model/ProgramMemory.h"
#include "model/ValueConventions.h"
#include "monitor/MonitorPoller.h"
#include "monitor/PidGraphReport.h"
#include "monitor/ui/CommandMenus.h"
#include "monitor/ui/MonitorSetupWindow.h"
#include "monitor/ui/NetworkNodes.h"
#include "services/EventLog.h"
#include "services/PromptService.h"
#include "services/SaveFileChoice.h"
#include "services/SettingsStore.h"
#include "trend/ui/SignalScalingDialog.h"
#include "trend/ui/StripChart.h"
#include "widgets/AngularGauge.h"
#include "widgets/CommandRows.h"
#include "widgets/Knob.h"
#include "widgets/LedBar.h"
#include "widgets/LinearGauge.h"
#include "widgets/ScreenFit.h"
#include "widgets/SevenSegmentDisplay.h"
#include "widgets/TickScale.h"
#include "widgets/ToolBarLayout.h"
#include "widgets/WindowServices.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScopedValueRollback>
#include <QStackedWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace kx {

namespace {

// Digital-face colours, indexed by a meter's digitalColour setting, which applyMeter clamps to
// 0..4; the first and last entries are the same green.
const QColor kDigitalColours[] = {QColor(0, 230, 60), Qt::red, QColor(60, 120, 255), Qt::yellow,
                                  QColor(0, 230, 60)};
// Angular-gauge band colours, indexed by MeterScale::Band::colour, which applyMeter uses without
// clamping, so it has to be 0, 1 or 2.
const QColor kBandColours[] = {QColor(0, 170, 60), QColor(230, 190, 0), QColor(210, 30, 30)};
// The one file-dialog filter that openSetup and saveSetup both use.
const QString kFilter = QStringLiteral("KX300 Monitor Files (*.KXM)");

// Chart key: wall-clock seconds since the epoch as a double, the unit the date-time axis and
// updatePidCursor's key * 1000 conversion expect. For example, 5 000 123 ms gives the key
// 5000.123.
double nowKey()
{
    return QDateTime::currentMSecsSinceEpoch() / 1000.0;
}

// The panel's charts are small: whole seconds keep the time labels short. The chart places the ticks.
void wholeSecondTimes(StripChart& chart)
{
    // Relies on the chart's x axis already carrying a date-time ticker; only the label format
    // changes here.
    qSharedPointerCast<QCPAxisTickerDateTime>(chart.xAxis->ticker())
        ->setDateTimeFormat(QStringLiteral("hh:mm:ss"));
}

// A chart's value axis over [minimum, maximum], labelled with the decimals a round (1-2-5) step over
// it needs, as the gauges are; the chart adds more where a tick would read rounded.
void valueAxis(StripChart& chart, double minimum, double maximum, int maxDecimals)
{
    // Only the decimals of a five-tick round scale are used, capped at maxDecimals; setYRange then
    // sets the actual span. For example, 0..100 with maxDecimals 0 gives whole-number labels.
    chart.yAxis->setNumberPrecision(TickScale::around(minimum, maximum, 5, maxDecimals).decimals);
    chart.setYRange(minimum, maximum);
}

} // namespace

// The poller is created as a child of the window, so it goes with it, and its signals are
// connected before any widget exists. Construction order matters: the tool bars and the PID tools
// fill m_actions, and buildMenus looks those actions up by name, so it must come after
// buildMonitor and buildPid. The scaling comes last because it is handed straight to the poller.
MonitorPanelWindow::MonitorPanelWindow(DriveLink& link, ProgramMemory& memory, PromptService& prompt,
                                       SettingsStore& settings, EventLog& log, PollOwner& owner,
                                       const WindowServices& services, QWidget* parent)
    : QDialog(parent), m_link(link), m_memory(memory), m_prompt(prompt), m_store(settings), m_log(log),
      m_owner(owner), m_services(services), m_poller(new MonitorPoller(link, memory, prompt, owner, this)),
      m_demoTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("TMoni"));
    setWindowTitle(QStringLiteral("Monitor Panel"));
    // Each demo tick fills one monitor in turn, so with four monitors a given monitor gets a new
    // value every 800 ms.
    m_demoTimer->setInterval(200);
    connect(m_demoTimer, &QTimer::timeout, this, &MonitorPanelWindow::demoTick);
    connect(m_poller, &MonitorPoller::meterValue, this, &MonitorPanelWindow::showValue);
    connect(m_poller, &MonitorPoller::pidRow, this, &MonitorPanelWindow::showPidRow);
    connect(m_poller, &MonitorPoller::finished, this, &MonitorPanelWindow::pollingEnded);
    // pidChecked tells whether the drive's PID function is on. The knobs, the graph switch and the
    // Set buttons follow it, and the gains are shown again because their ranges come from the
    // poller.
    connect(m_poller, &MonitorPoller::pidChecked, this, [this](bool on) {
        m_pidArea->setEnabled(on);
        showPidGains();
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_bars = new ToolBarHost(this);
    layout->addWidget(m_bars, 1);
    // The commands on four movable bars in two rows, so none of them hides behind an overflow arrow.
    auto newBar = [this](const char* name, const QString& title) {
        auto* bar = new QToolBar(title, this);
        bar->setObjectName(QString::fromLatin1(name));
        bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
        m_bars->addToolBar(Qt::TopToolBarArea, bar);
        return bar;
    };
    // The object names given here ("Start", "Stop", "Keypad" and the others) are the keys that
    // updateCommands and buildMenus look up in m_actions. Renaming one here means renaming it in
    // both of those places too.
    keepCommands(m_actions,
                 addCommandRows(newBar("MonitorBar", QStringLiteral("Monitor")), this,
                                {{"Start", QStringLiteral("Start"), {}, [this] { startPolling(); }},
                                 {"Stop", QStringLiteral("Stop"), {}, [this] { stopPolling(); }},
                                 {"DemoMode", QStringLiteral("Demo mode"), {}, [this] { toggleDemo(); }},
                                 {"Keypad", QStringLiteral("Keypad"), {}, [this] { openKeypad(); }}}));
    keepCommands(
        m_actions,
        addCommandRows(newBar("SetupBar", QStringLiteral("Setup")), this,
                       {{"OpenSetup", QStringLiteral("Open setup"), {}, [this] { openSetup(); }},
                        {"SaveSetup", QStringLiteral("Save setup"), {}, [this] { saveSetup(); }},
                        {},
                        {"PrintReport", QStringLiteral("Print report"), {}, [this] { printReport(); }},
                        {"PrintPIDGraph", QStringLiteral("Print PID Graph"), {}, [this] { printPidGraph(); }},
                        {"PrinterSetup", QStringLiteral("Printer setup"), {}, [this] { setupPrinter(); }}}));
    // The break puts the Network and Help bars on a second row under Monitor and Setup.
    m_bars->addToolBarBreak(Qt::TopToolBarArea);
    // Provides the ScanNetwork and ShowNetwork actions that updateCommands enables. The callback
    // given here refills every node list.
    keepCommands(m_actions, addNetworkCommands(newBar("NetworkBar", QStringLiteral("Network")), this,
                                               m_services, [this] { fillNodes(); }));
    keepCommands(m_actions, addCommandRows(newBar("HelpBar", QStringLiteral("Help")), this,
                                           {{"Help",
                                             QStringLiteral("Help"),
                                             {},
                                             [this] { m_services.help(QStringLiteral("MonitorPanel")); }},
                                            {"Exit", QStringLiteral("Exit"), {}, [this] { close(); }}}));

    auto* body = new QWidget(m_bars);
    auto* bodyLayout = new QVBoxLayout(body);
    auto* grid = new QGridLayout;
    // Monitor n goes to row n / 2, column n % 2. For example, index 2 (shown as "Monitor 3") lands
    // at row 1, column 0.
    for (int n = 0; n < kPanelMonitors; ++n)
        grid->addWidget(buildMonitor(n), n / 2, n % 2);
    bodyLayout->addLayout(grid, 1);
    bodyLayout->addWidget(buildPid());
    // On a small screen the window keeps to the screen and its body scrolls.
    m_bars->setCentralWidget(new FittingScrollArea(body, m_bars));
    fitToScreen(this);
    // Runs after all four bars have been added, so the kept arrangement can cover every bar.
    m_bars->keepLayout(&m_store, layoutPlace());
    buildMenus();
    // Scaling entries are numbered from 1, so monitor index n reads monitorScaling(n + 1). The
    // poller gets each entry before any polling can start.
    m_scaling.load(m_store);
    for (int n = 0; n < kPanelMonitors; ++n)
        m_poller->scaling[std::size_t(n)] = m_scaling.monitorScaling(n + 1);
}

MonitorPanelWindow::~MonitorPanelWindow() = default;

// Static, so the saved bar arrangement can be reached by name without a window instance.
ToolBarLayoutPlace MonitorPanelWindow::layoutPlace()
{
    return {SettingsStore::keyUnder(QStringLiteral("MON\\MENU2B")), QStringLiteral("TMoni")};
}

// Builds one readout per monitor from the chosen signal and node texts, asks for optional extra
// lines, and previews a four-box report. Nothing happens when the printout reports that it is not
// ready.
void MonitorPanelWindow::printReport()
{
    if (!m_printout.ready())
        return;
    std::array<MonitorReadout, kPanelMonitors> readouts;
    for (int n = 0; n < kPanelMonitors; ++n) {
        const Monitor& m = m_monitors[std::size_t(n)];
        MonitorReadout& r = readouts[std::size_t(n)];
        r.signal = m.signal->currentText();
        r.node = m.node->currentText();
        // A value read for another signal than the one now chosen is not this signal's value.
        const MonitorReadout& last = m_lastRead[std::size_t(n)];
        // If the last value was read for a different signal, or the monitor is inactive, the
        // readout keeps an empty value and time. For example, after switching monitor 2 to another
        // signal, the report shows only the new signal's name.
        if (last.signal == r.signal && m_poller->isActive(n)) {
            r.value = last.value;
            r.readAt = last.readAt;
        }
    }
    const QStringList information = m_printout.additionalInformation(
        QStringLiteral("Would you like to add additional information to the print-out?"));
    const FourBoxReport page(monitorReadoutReport(readouts, information, QDateTime::currentDateTime()));
    m_printout.preview(page, this, FourBoxReport::caption());
}

// Gathers the chart's two graph names and pen colours, the time span named by the stored index,
// and a picture sized to the report's chart box, then previews the result. Nothing happens when
// the printout reports that it is not ready.
void MonitorPanelWindow::printPidGraph()
{
    if (!m_printout.ready())
        return;
    PidGraphContent content;
    for (int k = 0; k < 2; ++k) {
        content.channels[std::size_t(k)] = m_pidChart->graph(k)->name();
        content.colours[std::size_t(k)] = m_pidChart->graph(k)->pen().color();
    }
    content.timeSpan =
        QStringLiteral("Time Span: ") + MonitorSettings::timeSpans().value(m_settings.pidTimeSpan);
    content.picture = m_pidChart->printPicture(PidGraphReport::chartBox().size().toSize(), 11, 4, 5);
    // Date and time are formatted from a single reading so that they agree with each other.
    const QDateTime now = QDateTime::currentDateTime();
    content.date = reportDate(now);
    content.time = reportTime(now);
    const PidGraphReport page(std::move(content));
    m_printout.preview(page, this, QStringLiteral("PID Graph"));
}

void MonitorPanelWindow::setupPrinter()
{
    m_printout.setupPrinter();
}

// Builds monitor n's group box (0-based internally, shown as 1-based). The order in which the
// faces are added to the stack gives their indices: 0 angular, 1 bar, 2 sliding, 3 digital, 4
// chart. MeterSettings::type selects from these in applyMeter, and the reset button shows only for
// types 0 and 1.
QWidget* MonitorPanelWindow::buildMonitor(int n)
{
    Monitor& m = m_monitors[std::size_t(n)];
    auto* box = new QGroupBox(QStringLiteral("Monitor %1").arg(n + 1), this);
    box->setObjectName(QStringLiteral("MONITOR%1").arg(n + 1));
    auto* v = new QVBoxLayout(box);
    auto* top = new QHBoxLayout;
    m.signal = new QComboBox(box);
    m.signal->setObjectName(QStringLiteral("MonSig%1").arg(n + 1));
    // Four monitors carry the same controls: a screen reader tells them apart by the monitor's number.
    const QString monitor = QStringLiteral("Monitor %1 ").arg(n + 1);
    m.signal->setAccessibleName(monitor + QStringLiteral("signal"));
    // activated fires only on a user's choice, not on setCurrentIndex. The combo index is the
    // position in the poller's signal list, and the meter is re-applied because its scale, unit
    // and decimals depend on the signal.
    connect(m.signal, qOverload<int>(&QComboBox::activated), this, [this, n](int index) {
        m_poller->signal[std::size_t(n)] = index;
        applyMeter(n);
    });
    top->addWidget(m.signal, 1);
    m.node = new QComboBox(box);
    m.node->setObjectName(QStringLiteral("NODE%1").arg(n + 1));
    m.node->setAccessibleName(monitor + QStringLiteral("node"));
    connect(m.node, qOverload<int>(&QComboBox::activated), this, [this, n](int index) {
        // The poller gets the node number stored in the item data, not the combo position.
        m_poller->node[std::size_t(n)] = m_monitors[std::size_t(n)].node->itemData(index).toInt();
    });
    top->addWidget(m.node);
    auto* type = new QPushButton(QStringLiteral("Meter"), box);
    type->setObjectName(QStringLiteral("METERTYPE%1").arg(n + 1));
    type->setAccessibleName(monitor + QStringLiteral("meter type"));
    type->setToolTip(QStringLiteral("Change meter type monitor %1").arg(n + 1));
    // Without this, the focused button in a QDialog would become the default and take the Enter
    // key.
    type->setAutoDefault(false);
    connect(type, &QPushButton::clicked, this, [this, n] { setupMeter(n); });
    top->addWidget(type);
    v->addLayout(top);
    m.caption = new QLabel(box);
    m.caption->setAlignment(Qt::AlignCenter);
    v->addWidget(m.caption);

    // The minimum height stops the stack from squeezing the gauges when the body is small.
    m.meters = new QStackedWidget(box);
    m.meters->setMinimumHeight(170);
    m.angular = new AngularGauge(m.meters);
    m.angular->setObjectName(QStringLiteral("ANGULAR%1").arg(n + 1));
    m.linear = new LinearGauge(LinearGauge::Style::Bar, m.meters);
    m.linear->setObjectName(QStringLiteral("LINEAR%1").arg(n + 1));
    m.sliding = new LinearGauge(LinearGauge::Style::SlidingScale, m.meters);
    m.sliding->setObjectName(QStringLiteral("SLIDING%1").arg(n + 1));
    auto* digital = new QWidget(m.meters);
    auto* dl = new QVBoxLayout(digital);
    m.digital = new SevenSegmentDisplay(6, digital);
    m.digital->setObjectName(QStringLiteral("DIGITAL%1").arg(n + 1));
    m.digital->setMinimumSize(220, 70);
    m.bar = new LedBar(digital);
    m.bar->setObjectName(QStringLiteral("LEDBAR%1").arg(n + 1));
    dl->addStretch();
    dl->addWidget(m.digital, 0, Qt::AlignCenter);
    dl->addWidget(m.bar);
    dl->addStretch();
    m.chart = new StripChart(m.meters);
    m.chart->setObjectName(QStringLiteral("CHART%1").arg(n + 1));
    // A single unnamed channel, so the legend would add nothing and is hidden.
    m.chart->setChannel(1, true, QString());
    m.chart->setLegendShown(false);
    wholeSecondTimes(*m.chart);
    // Each face of the monitor is told apart by name; the reading says the value with its unit.
    const QString title = QStringLiteral("Monitor %1 ").arg(n + 1);
    m.angular->setAccessibleName(title + QStringLiteral("gauge"));
    m.linear->setAccessibleName(title + QStringLiteral("bar"));
    m.sliding->setAccessibleName(title + QStringLiteral("sliding scale"));
    m.digital->setAccessibleName(title + QStringLiteral("digital"));
    m.bar->setAccessibleName(title + QStringLiteral("LED bar"));
    m.chart->setAccessibleName(title + QStringLiteral("chart"));
    // Each page is filtered so that a mouse release on it opens that monitor's meter setup (see
    // eventFilter).
    for (QWidget* w : {static_cast<QWidget*>(m.angular), static_cast<QWidget*>(m.linear),
                       static_cast<QWidget*>(m.sliding), digital, static_cast<QWidget*>(m.chart)}) {
        m.meters->addWidget(w);
        w->installEventFilter(this);
    }
    v->addWidget(m.meters, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m.scale = new QPushButton(QStringLiteral("Scaling"), box);
    // Unlike the other names, this one is padded to two digits: monitor 1 gets "Scale01".
    m.scale->setObjectName(QStringLiteral("Scale%1").arg(n + 1, 2, 10, QLatin1Char('0')));
    m.scale->setAutoDefault(false);
    m.scale->setAccessibleName(monitor + QStringLiteral("scaling"));
    connect(m.scale, &QPushButton::clicked, this, [this, n] { scaleMonitor(n); });
    buttons->addWidget(m.scale);
    m.reset = new QPushButton(QStringLiteral("Reset max pointer"), box);
    m.reset->setObjectName(QStringLiteral("RESET%1").arg(n + 1));
    m.reset->setAutoDefault(false);
    m.reset->setAccessibleName(monitor + QStringLiteral("reset max pointer"));
    // Resets only the angular gauge's max pointer.
    connect(m.reset, &QPushButton::clicked, this,
            [this, n] { m_monitors[std::size_t(n)].angular->resetMaxPointer(); });
    buttons->addWidget(m.reset);
    v->addLayout(buttons);
    return box;
}

// Builds three gain knobs, each with -, + and Set buttons, the graph switch, the node chooser,
// three colour swatches with two value readouts, and the PID chart with its clear and copy tools.
// Everything inside m_pidArea starts disabled until the poller reports pidChecked(true).
QWidget* MonitorPanelWindow::buildPid()
{
    auto* box = new QGroupBox(QStringLiteral("PID Operation"), this);
    box->setObjectName(QStringLiteral("PIDAREA"));
    auto* h = new QHBoxLayout(box);
    // The knobs and the switch follow the drive's PID function; node, chart and its tools stay usable.
    m_pidArea = new QWidget(box);
    m_pidArea->setObjectName(QStringLiteral("PIDCONTROLS"));
    auto* controls = new QHBoxLayout(m_pidArea);
    controls->setContentsMargins(0, 0, 0, 0);
    const char* knobs[] = {"PKNOB", "IKNOB", "DKNOB"};
    const char* labels[] = {"PGAIN_LBL", "ITIME_LBL", "DTIME_LBL"};
    const QString titles[] = {QStringLiteral("P gain"), QStringLiteral("I time"), QStringLiteral("D time")};
    for (int k = 0; k < 3; ++k) {
        auto* col = new QVBoxLayout;
        col->addWidget(new QLabel(titles[k], m_pidArea), 0, Qt::AlignCenter);
        auto* knob = new Knob(m_pidArea);
        knob->setObjectName(QString::fromLatin1(knobs[k]));
        knob->setAccessibleName(titles[k]);
        // The reading is counts divided by the gain's scale. For example, 125 counts over a scale
        // of 10 is 12.5, printed with decimalsForScale(10) decimals.
        knob->setReadingFormat([this, k](int counts) {
            const PidGainRange range = m_poller->pidRange(k);
            return QString::number(counts / double(range.scale), 'f', decimalsForScale(range.scale));
        });
        knob->setMinimumSize(70, 70);
        m_pidKnobs[std::size_t(k)] = knob;
        auto* label = new QLabel(QStringLiteral("0.00"), m_pidArea);
        label->setObjectName(QString::fromLatin1(labels[k]));
        label->setAlignment(Qt::AlignCenter);
        m_pidLabels[std::size_t(k)] = label;
        // valueChanged also fires on the programmatic changes in showPidGains, and m_showingGains
        // stops those from being written back. The label shows the poller's stored count, not v,
        // so it reflects whatever setPidKnob kept.
        connect(knob, &QAbstractSlider::valueChanged, this, [this, k](int v) {
            if (m_showingGains)
                return;
            m_poller->setPidKnob(k, v);
            showPidGain(k, m_poller->pidKnob[std::size_t(k)]);
        });
        col->addWidget(knob, 0, Qt::AlignCenter);
        col->addWidget(label);
        auto* row = new QHBoxLayout;
        auto button = [this, row, title = titles[k]](const QString& text, auto slot) {
            auto* b = new QPushButton(text, m_pidArea);
            b->setAccessibleName(title + QLatin1Char(' ') + text);
            b->setAutoDefault(false);
            b->setMaximumWidth(44);
            connect(b, &QPushButton::clicked, this, slot);
            row->addWidget(b);
            return b;
        };
        // Steps of one count go through valueChanged like a drag does. At either end of the range,
        // setValue clamps the value, so nothing changes.
        button(QStringLiteral("-"), [knob] { knob->setValue(knob->value() - 1); });
        button(QStringLiteral("+"), [knob] { knob->setValue(knob->value() + 1); });
        // Set only marks gain k to be written; the poller sends it.
        button(QStringLiteral("Set"), [this, k] {
            m_poller->markPidWrite(k);
        })->setObjectName(QStringLiteral("SET%1").arg(k + 1));
        col->addLayout(row);
        controls->addLayout(col);
    }
    m_pidOn = new QCheckBox(QStringLiteral("PID graph"), m_pidArea);
    m_pidOn->setObjectName(QStringLiteral("PID_ON"));
    m_pidOn->setChecked(true);
    // The switch only sets the poller's flag; the chart itself keeps its data.
    connect(m_pidOn, &QCheckBox::toggled, this, [this](bool on) { m_poller->pidOn = on; });
    controls->addWidget(m_pidOn, 0, Qt::AlignTop);
    h->addWidget(m_pidArea);

    auto* side = new QVBoxLayout;
    m_pidNode = new QComboBox(box);
    m_pidNode->setObjectName(QStringLiteral("NODE5"));
    m_pidNode->setAccessibleName(QStringLiteral("PID node"));
    connect(m_pidNode, qOverload<int>(&QComboBox::activated), this,
            [this](int index) { m_poller->pidNode = m_pidNode->itemData(index).toInt(); });
    side->addWidget(m_pidNode);
    const QString channelNames[] = {QStringLiteral("Frequency reference"),
                                    QStringLiteral("Output frequency")};
    const QString shapeHints[] = {QStringLiteral("Click here to change the frequency reference color"),
                                  QStringLiteral("Click here to change the output frequency color"),
                                  QStringLiteral("Click here to change the cursor color")};
    // Colours for the reference, output and cursor, in that order. Swatch k calls choosePidColour
    // with the 1-based k + 1.
    m_pidColours = {QColor(Qt::blue), QColor(Qt::red), QColor(0, 150, 60)};
    for (int k = 0; k < 3; ++k) {
        auto* swatch = new QPushButton(box);
        swatch->setObjectName(QStringLiteral("Sig%1Color").arg(k + 1));
        swatch->setFixedSize(22, 14);
        swatch->setAutoDefault(false);
        swatch->setToolTip(shapeHints[k]);
        swatch->setAccessibleName(shapeHints[k]);
        swatch->setStyleSheet(QStringLiteral("background:%1").arg(m_pidColours[std::size_t(k)].name()));
        connect(swatch, &QPushButton::clicked, this, [this, k] { choosePidColour(k + 1); });
        m_pidSwatches[std::size_t(k)] = swatch;
        auto* row = new QHBoxLayout;
        row->addWidget(swatch);
        // Only the reference and output swatches get a value readout; the third swatch colours the
        // cursor.
        if (k < 2) {
            m_pidValues[std::size_t(k)] = new QLabel(QStringLiteral("-"), box);
            m_pidValues[std::size_t(k)]->setObjectName(k == 0 ? QStringLiteral("PIDREF")
                                                              : QStringLiteral("PIDOUT"));
            m_pidValues[std::size_t(k)]->setAccessibleName(channelNames[k]);
            auto* text = new QVBoxLayout;
            text->addWidget(new QLabel(channelNames[k], box));
            text->addWidget(m_pidValues[std::size_t(k)]);
            row->addLayout(text, 1);
        } else {
            row->addWidget(new QLabel(QStringLiteral("Cursor"), box), 1);
        }
        side->addLayout(row);
    }
    side->addStretch();
    h->addLayout(side);

    auto* chartColumn = new QVBoxLayout;
    m_pidChart = new StripChart(box);
    m_pidChart->setObjectName(QStringLiteral("PIDCHART"));
    m_pidChart->setToolTip(QStringLiteral("PID Chart"));
    m_pidChart->setChannel(1, true, channelNames[0]);
    m_pidChart->setChannel(2, true, channelNames[1]);
    m_pidChart->setChannelColour(1, m_pidColours[0]);
    m_pidChart->setChannelColour(2, m_pidColours[1]);
    m_pidChart->setCursorColour(m_pidColours[2]);
    m_pidChart->setMinimumSize(320, 150);
    wholeSecondTimes(*m_pidChart);
    // The PID chart's value axis is 0..100 per cent with whole-number labels.
    valueAxis(*m_pidChart, 0, 100, 0); // whole per cent
    // Clicks switch between cursor and plot mode, and cursor moves refresh the text under the
    // chart.
    connect(m_pidChart, &StripChart::clickedForMode, this, &MonitorPanelWindow::pidChartClicked);
    connect(m_pidChart, &StripChart::cursorChanged, this, &MonitorPanelWindow::updatePidCursor);
    chartColumn->addWidget(m_pidChart, 1);
    m_pidCursor = new QLabel(box);
    m_pidCursor->setObjectName(QStringLiteral("PIDCURSOR"));
    chartColumn->addWidget(m_pidCursor);
    auto* tools = new QHBoxLayout;
    tools->addStretch();
    // Each tool registers its action in m_actions, so buildMenus can list it under PID Operation,
    // and puts a tool button under the chart.
    const auto tool = [this, box, tools](const char* name, const QString& text,
                                         void (MonitorPanelWindow::*slot)()) {
        auto* a = new QAction(text, this);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, slot);
        m_actions[a->objectName()] = a;
        auto* b = new QToolButton(box);
        b->setDefaultAction(a);
        tools->addWidget(b);
    };
    tool("ClearPIDGraph", QStringLiteral("Clear PID graph"), &MonitorPanelWindow::clearPidGraph);
    tool("CopyGraph", QStringLiteral("Copy graph to clipboard"), &MonitorPanelWindow::copyPidGraph);
    chartColumn->addLayout(tools);
    h->addLayout(chartColumn, 1);
    // Disabled until the poller reports that PID is on.
    m_pidArea->setEnabled(false);
    // Needs the knobs created above; it applies the ranges the poller knows at this point.
    showPidGains();
    return box;
}

// Uses the same counts-over-scale formula as the knob reading, so the label and the knob agree.
void MonitorPanelWindow::showPidGain(int k, int counts)
{
    const PidGainRange range = m_poller->pidRange(k);
    m_pidLabels[std::size_t(k)]->setText(
        QString::number(counts / double(range.scale), 'f', decimalsForScale(range.scale)));
}

void MonitorPanelWindow::showPidGains()
{
    // Each knob spans its parameter's range; a gain the knob cannot show keeps its true value in
    // the label while the knob rests at the nearer end.
    const QScopedValueRollback<bool> guard(m_showingGains, true);
    // While m_showingGains is set, the valueChanged emitted by setRange and setValue is not
    // written back to the poller. The rollback restores the previous flag value on return.
    for (int k = 0; k < 3; ++k) {
        const PidGainRange range = m_poller->pidRange(k);
        Knob* knob = m_pidKnobs[std::size_t(k)];
        knob->setRange(range.minimum, range.maximum);
        // While the poller does not know a gain's range, its knob cannot be turned.
        knob->setEnabled(range.known);
        knob->setValue(m_poller->pidKnob[std::size_t(k)]);
        showPidGain(k, m_poller->pidKnob[std::size_t(k)]);
    }
}

// Both the window and the poller use the keypad. It may be null: openKeypad and updateCommands
// check for that.
void MonitorPanelWindow::setKeypad(KeypadHost* keypad)
{
    m_keypad = keypad;
    m_poller->setKeypad(keypad);
}

// Logs the activation, titles the window by link state and refills the nodes every time. The
// settings, signal list, meters, PID readouts and chart span are reloaded only when not polling,
// so a running session's choices and data stay untouched.
void MonitorPanelWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_log.AddLogEntry(QStringLiteral("Monitor Panel: ACTIVATED"));
    setWindowTitle(m_link.Online() ? QStringLiteral("KX300 Monitor Panel : ONLINE")
                                   : QStringLiteral("KX300 Monitor Panel : OFFLINE"));
    fillNodes();
    if (!m_poller->isRunning()) {
        m_settings.load(m_store);
        fillSignals();
        for (int n = 0; n < kPanelMonitors; ++n)
            applyMeter(n);
        for (QLabel* value : m_pidValues)
            value->setText(QStringLiteral("-"));
        showPidGains();
        // The axis runs over the span the title names, from now, until Start sets it again.
        m_pidChart->setTitle(QStringLiteral("Time Span: ") +
                             MonitorSettings::timeSpans().value(m_settings.pidTimeSpan));
        // The span restarts from now only while the chart is empty, so a stopped graph's data
        // stays viewable when the window is shown again.
        if (m_pidChart->rowCount() == 0)
            m_pidChart->setXWindow(nowKey(), MonitorSettings::timeSpanSeconds(m_settings.pidTimeSpan));
        m_pidChart->replot(QCustomPlot::rpQueuedReplot);
    }
    // Comes last because Start's state depends on the signal list just filled.
    updateCommands();
}

void MonitorPanelWindow::fillSignals()
{
    // The list is rebuilt only when the flash number has changed or the list is empty.
    // m_flashBuilt remembers which flash number the lists were built for.
    if (m_flashBuilt == m_memory.selection.FlashNumber && m_monitors[0].signal->count() > 0)
        return;
    m_flashBuilt = m_memory.selection.FlashNumber;
    m_poller->rebuildSignalList();
    QStringList names;
    // Combo index i corresponds to the poller's signalList()[i], whose entry indexes trendSignals
    // for the title.
    for (int i : m_poller->signalList())
        names << m_memory.trendSignals.at(i).Title;
    for (Monitor& m : m_monitors) {
        const QSignalBlocker block(m.signal);
        m.signal->clear();
        m.signal->addItems(names);
        m.signal->setCurrentIndex(0);
    }
    // With an empty list, updateCommands also keeps Start disabled.
    if (names.isEmpty())
        m_prompt.warning(QStringLiteral("No Monitor signals Available !"));
}

void MonitorPanelWindow::fillNodes()
{
    // A network scan may be offered before the lists are read. Each list's current node is then
    // copied to the poller, so the poller matches what the combos show.
    offerNetworkScan(m_link, m_prompt, m_services);
    for (int n = 0; n < kPanelMonitors; ++n) {
        Monitor& m = m_monitors[std::size_t(n)];
        m.node->setEnabled(fillNodeList(*m.node, m_link, m_nodes));
        m_poller->node[std::size_t(n)] = m.node->currentData().toInt();
    }
    m_pidNode->setEnabled(fillNodeList(*m_pidNode, m_link, m_nodes));
    m_poller->pidNode = m_pidNode->currentData().toInt();
}

// Sets monitor n's face, colours, chart span and title, scale, bands, decimals and unit from its
// stored settings and the poller's state. For example, a stored type of 7 is clamped to 4 and
// shows the chart; a type of 2 shows the sliding scale and hides the reset button.
void MonitorPanelWindow::applyMeter(int n)
{
    Monitor& m = m_monitors[std::size_t(n)];
    const MeterSettings& s = m_settings.meters[std::size_t(n)];
    m.meters->setCurrentIndex(std::clamp(s.type, 0, 4));
    m.reset->setVisible(s.type == 0 || s.type == 1);
    const QColor digital = kDigitalColours[std::clamp(s.digitalColour, 0, 4)];
    m.digital->setSegmentColour(digital);
    m.bar->setColour(digital);
    m.chart->setChannelColour(1, MonitorSetupWindow::chartColour(s.chartColour));
    m.chart->setXWindow(nowKey(), MonitorSettings::timeSpanSeconds(s.timeSpan));
    m.chart->setTitle(QStringLiteral("Time Span: ") + MonitorSettings::timeSpans().value(s.timeSpan));
    // The scale, decimals, unit and signal name shown below all depend on whether the poller uses
    // this monitor.
    const bool active = m_poller->isActive(n);
    // An unused monitor keeps a plain 0..100 face rather than the placeholder's 0..1 range.
    ChannelScaling plain;
    plain.active = true;
    plain.maximum = 100.0;
    const MeterScale scale = active ? m_poller->scaleOf(n) : meterScale(ParameterRecord(), 0.0, plain);
    m.angular->setRange(scale.minimum, scale.maximum);
    std::vector<AngularGauge::Band> bands;
    for (const MeterScale::Band& b : scale.bands)
        bands.push_back({b.from, b.to, kBandColours[b.colour]});
    m.angular->setBands(bands);
    m.linear->setRange(scale.minimum, scale.maximum);
    m.sliding->setSpan(scale.slidingSpan);

    const ParameterRecord& r = m_poller->record(n);
    // A record scale of zero or less is treated as 1. An inactive monitor shows 0 decimals.
    const int decimals = active ? decimalsForScale(r.Scale > 0 ? r.Scale : 1.0f) : 0;
    m.angular->setDecimals(decimals);
    m.linear->setDecimals(decimals);
    m.sliding->setDecimals(decimals);
    const QString unit = active ? r.Unit : QString();
    const QString signal = active ? m.signal->currentText() : QString();
    m.angular->setUnit(unit);
    m.linear->setUnit(unit);
    m.sliding->setUnit(unit);
    m.digital->setUnit(unit);
    // The signal name goes in the accessible description; it is empty when the monitor is
    // inactive.
    for (QWidget* w : {static_cast<QWidget*>(m.angular), static_cast<QWidget*>(m.linear),
                       static_cast<QWidget*>(m.sliding), static_cast<QWidget*>(m.digital)})
        w->setAccessibleDescription(signal);
    // The chart's axis gets the same range and decimal cap as the gauges.
    valueAxis(*m.chart, scale.minimum, scale.maximum, decimals);
    m.chart->setYTitle(active ? r.Unit : QString());
    // The caption shows only the unit; it is empty for an inactive monitor.
    m.caption->setText(active ? r.Unit : QString());
}

// When not polling, the setup window runs modally and its result replaces the stored settings.
// While polling, the current settings stay as they are. In both cases they are stored and applied.
void MonitorPanelWindow::setupMeter(int n)
{
    MonitorSetupWindow setup(this);
    setup.setSettings(m_settings.meters[std::size_t(n)]);
    // While polling runs the window is not shown: the stored choice is applied as it stands.
    if (!m_poller->isRunning()) {
        m_services.modal(setup);
        m_settings.meters[std::size_t(n)] = setup.settings();
    }
    m_settings.storeMeter(m_store, n);
    applyMeter(n);
}

bool MonitorPanelWindow::eventFilter(QObject* watched, QEvent* event)
{
    // A mouse release on one of a monitor's filtered face pages opens that monitor's setup and is
    // consumed. Any other event goes to the base filter.
    if (event->type() == QEvent::MouseButtonRelease) {
        for (int n = 0; n < kPanelMonitors; ++n) {
            if (watched->parent() == m_monitors[std::size_t(n)].meters ||
                watched == m_monitors[std::size_t(n)].digital) {
                setupMeter(n);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Clears each chart, restarts its span from now and locks the signal choosers. Start and Stop are
// switched before the attempt. On success, the meters are re-applied with the poller's scales and
// the PID chart restarts in plot mode with no cursor text. updateCommands then sets the commands
// from the real running state.
void MonitorPanelWindow::startPolling()
{
    for (int n = 0; n < kPanelMonitors; ++n) {
        Monitor& m = m_monitors[std::size_t(n)];
        m.chart->clearData();
        m.chart->setXWindow(nowKey(),
                            MonitorSettings::timeSpanSeconds(m_settings.meters[std::size_t(n)].timeSpan));
        m.signal->setEnabled(false);
    }
    m_actions[QStringLiteral("Start")]->setEnabled(false);
    m_actions[QStringLiteral("Stop")]->setEnabled(true);
    if (m_poller->start()) {
        for (int n = 0; n < kPanelMonitors; ++n)
            applyMeter(n);
        m_pidChart->clearData();
        m_pidChart->setXWindow(nowKey(), MonitorSettings::timeSpanSeconds(m_settings.pidTimeSpan));
        m_pidChart->setTitle(QStringLiteral("Time Span: ") +
                             MonitorSettings::timeSpans().value(m_settings.pidTimeSpan));
        m_pidChart->setMouseMode(StripChart::MouseMode::Plot);
        m_pidCursor->clear();
    }
    updateCommands();
}

// Only asks the poller to stop. The controls come back in pollingEnded once the poller signals
// finished.
void MonitorPanelWindow::stopPolling()
{
    m_poller->stop();
}

void MonitorPanelWindow::pollingEnded()
{
    // Signal choices unlock again only after polling has ended.
    for (Monitor& m : m_monitors)
        m.signal->setEnabled(true);
    updateCommands();
}

// Start needs polling stopped, a non-empty signal list and an online link. Keypad needs polling
// running and a keypad. The network commands need network settings and an online link. Clearing
// the PID chart and changing its colours are allowed only while stopped.
void MonitorPanelWindow::updateCommands()
{
    const bool running = m_poller->isRunning();
    const bool any = m_monitors[0].signal->count() > 0;
    m_actions[QStringLiteral("Start")]->setEnabled(!running && any && m_link.Online());
    m_actions[QStringLiteral("Stop")]->setEnabled(running);
    m_actions[QStringLiteral("Keypad")]->setEnabled(running && m_keypad);
    const bool network = m_link.settings().isNetwork() && m_link.Online();
    m_actions[QStringLiteral("ScanNetwork")]->setEnabled(network);
    m_actions[QStringLiteral("ShowNetwork")]->setEnabled(network);
    m_actions[QStringLiteral("ClearPIDGraph")]->setEnabled(!running);
    for (QPushButton* swatch : m_pidSwatches)
        swatch->setEnabled(!running);
}

// Takes monitor n's new value from the poller and updates every face, the LED bar, the chart and
// the last reading kept for printReport.
void MonitorPanelWindow::showValue(int n, double value)
{
    Monitor& m = m_monitors[std::size_t(n)];
    const ParameterRecord& r = m_poller->record(n);
    const int decimals = decimalsForScale(r.Scale > 0 ? r.Scale : 1.0f);
    // Every meter follows, the hidden ones too, so a change of type shows the value at once.
    m.angular->setValue(value);
    m.linear->setValue(value);
    m.sliding->setValue(value);
    m.digital->setFixed(value, decimals);
    // The node is left empty here; printReport takes it from the current combo. For example, 50
    // with 1 decimal and the unit Hz is stored as "50.0 Hz".
    m_lastRead[std::size_t(n)] = {m.signal->currentText(), QString(),
                                  QString::number(value, 'f', decimals) + QLatin1Char(' ') + r.Unit,
                                  QDateTime::currentDateTime()};
    // The LED bar's percentage is taken against the angular gauge's maximum, which applyMeter sets
    // from the monitor's scale.
    m.bar->setPercent(ledBarPercent(value, m.angular->maximum()));
    // A new row at the current time key, after which the view follows the newest data.
    m.chart->openRow(nowKey());
    m.chart->addValue(1, value, value);
    m.chart->follow();
    m.chart->refresh();
}

void MonitorPanelWindow::showPidRow(double reference, double output)
{
    // Both channels share one row and one time key.
    m_pidChart->openRow(nowKey());
    m_pidChart->addValue(1, reference, reference);
    m_pidChart->addValue(2, output, output);
    m_pidChart->follow();
    m_pidChart->refresh();
    const double values[] = {reference, output};
    for (int k = 0; k < 2; ++k) {
        // The named readout reads its value in its description.
        const QString text = QString::number(values[k], 'f', 1) + QStringLiteral(" %");
        m_pidValues[std::size_t(k)]->setText(text);
        m_pidValues[std::size_t(k)]->setAccessibleDescription(text);
    }
}

void MonitorPanelWindow::toggleDemo()
{
    // A second call stops demo mode. Demo runs apart from the poller and only feeds values into
    // the displays.
    if (m_demoTimer->isActive()) {
        m_demoTimer->stop();
        return;
    }
    // Starting demo restarts each chart's span from now but keeps existing data.
    for (int n = 0; n < kPanelMonitors; ++n)
        m_monitors[std::size_t(n)].chart->setXWindow(
            nowKey(), MonitorSettings::timeSpanSeconds(m_settings.meters[std::size_t(n)].timeSpan));
    m_pidChart->setXWindow(nowKey(), MonitorSettings::timeSpanSeconds(m_settings.pidTimeSpan));
    m_demoTimer->start();
}

// Each tick feeds one monitor, in turn, a value drawn uniformly from [minimum, maximum) of its
// angular gauge, plus one PID row.
void MonitorPanelWindow::demoTick()
{
    QRandomGenerator* random = QRandomGenerator::global();
    const int n = m_demoMonitor;
    // Round robin over the monitors: 0, 1, 2, 3, then 0 again.
    m_demoMonitor = (m_demoMonitor + 1) % kPanelMonitors;
    const Monitor& m = m_monitors[std::size_t(n)];
    const double span = m.angular->maximum() - m.angular->minimum();
    showValue(n, m.angular->minimum() + random->bounded(1.0) * span);
    // bounded(1000) gives 0..999, so both PID values fall between 0.0 and 99.9 in steps of 0.1.
    showPidRow(random->bounded(1000) / 10.0, random->bounded(1000) / 10.0);
}

void MonitorPanelWindow::openSetup()
{
    // Polling stops before the dialog opens, whether or not a file is then chosen.
    if (m_link.Online())
        m_poller->stop();
    FileDialogRequest request;
    request.title = QStringLiteral("Open File");
    request.filter = kFilter;
    request.suggestedName = QStringLiteral("*.KXM");
    const QString path = m_prompt.openFileName(request);
    if (path.isEmpty())
        return;
    // The loader gets the size of the current signal list. A cancelled dialog or a failed load
    // leaves everything unchanged.
    const std::optional<MonitorSetup> setup =
        MonitorSetupFile::load(path, int(m_poller->signalList().size()), m_prompt);
    if (!setup)
        return;
    for (int n = 0; n < kPanelMonitors; ++n) {
        // setCurrentIndex does not emit activated, so the poller's signal index is set directly.
        m_poller->signal[std::size_t(n)] = setup->signal[std::size_t(n)];
        m_monitors[std::size_t(n)].signal->setCurrentIndex(setup->signal[std::size_t(n)]);
        // A meter type is taken and stored only when the file carries meters and the entry is not
        // kMeterKept; otherwise the stored type stays.
        if (setup->hasMeters && setup->meter[std::size_t(n)] != kMeterKept) {
            m_settings.meters[std::size_t(n)].type = setup->meter[std::size_t(n)];
            m_settings.storeMeter(m_store, n);
        }
        applyMeter(n);
    }
}

void MonitorPanelWindow::saveSetup()
{
    if (m_link.Online())
        m_poller->stop();
    FileDialogRequest request;
    request.title = QStringLiteral("Save KX300 Monitor Files");
    request.filter = kFilter;
    const QString project = m_services.project();
    // The suggested name comes from the project's complete base name. For example, "line3.prj"
    // gives "line3.KXM" and "a.b.prj" gives "a.b.KXM".
    request.suggestedName = project.isEmpty()
                                ? QStringLiteral("KXPROJECT.KXM")
                                : QFileInfo(project).completeBaseName() + QStringLiteral(".KXM");
    // The chosen path's extension is checked against ".KXM", in upper or lower case, with the
    // given message.
    const SaveChoice choice = chooseSaveFile(
        m_prompt, request,
        {QStringLiteral(".KXM"), ExtensionSpelling::UpperOrLower,
         QStringLiteral(
             "The Extension specified does not match the monitor panel's file extension, the program "
             "will automatically update the specified extension to the correct extension.")});
    if (!choice.chosen())
        return;
    const QString& path = choice.path;
    MonitorSetup setup;
    MonitorSetupContext context;
    for (int n = 0; n < kPanelMonitors; ++n) {
        const Monitor& m = m_monitors[std::size_t(n)];
        // An empty combo has index -1, which is stored as 0.
        setup.signal[std::size_t(n)] = std::max(0, m.signal->currentIndex());
        setup.node[std::size_t(n)] = std::max(0, m.node->currentIndex());
        setup.meter[std::size_t(n)] = m_settings.meters[std::size_t(n)].type;
        context.signalTitles[std::size_t(n)] = m.signal->currentText();
        context.nodeTexts[std::size_t(n)] = m.node->currentText();
    }
    // The context records the drive type, flash number and current date alongside the setup.
    context.driveTypeCode = m_memory.selection.DriveTypeCode;
    context.flashNumber = m_memory.selection.FlashNumber;
    context.date = QDate::currentDate();
    MonitorSetupFile::save(path, setup, context, m_prompt);
}

// A close attempt is refused while a print preview is open. QDialog's close event calls reject,
// which ends here, and a refusal leaves the window visible, so the close is ignored. Otherwise
// polling and demo mode stop, an open keypad is closed, the poll owner is released and the PID
// time span is stored before the dialog finishes.
void MonitorPanelWindow::done(int result)
{
    // The preview shows this window's data: it closes first.
    if (m_printout.refuseWhilePreviewOpen())
        return;
    m_poller->stop();
    m_demoTimer->stop();
    if (m_keypad && m_keypad->isOpen())
        m_keypad->closeKeypad();
    m_owner.releaseToPoller();
    m_settings.storePidTimeSpan(m_store);
    QDialog::done(result);
}

void MonitorPanelWindow::openKeypad()
{
    // Does nothing when no keypad has been set.
    if (!m_keypad)
        return;
    if (m_poller->isRunning() && !m_keypad->isOpen())
        m_owner.requestKeypad(); // opened between two passes
    else
        m_keypad->showKeypad();
}

// Adds one meter-type action per monitor, then builds the menu bar from names in m_actions. Every
// name listed must already be there, which is why this runs after the bars and the PID tools are
// built.
void MonitorPanelWindow::buildMenus()
{
    for (int n = 0; n < kPanelMonitors; ++n) {
        auto* a = new QAction(QStringLiteral("Meter Type Monitor %1").arg(n + 1), this);
        a->setObjectName(QStringLiteral("MeterTypeMonitor%1").arg(n + 1));
        connect(a, &QAction::triggered, this, [this, n] { setupMeter(n); });
        m_actions[a->objectName()] = a;
    }
    layout()->setMenuBar(buildCommandMenus(
        this, QStringLiteral("MonitorMenu"), m_actions,
        {{QStringLiteral("&Monitor"),
          {QStringLiteral("OpenSetup"), QStringLiteral("SaveSetup"), QString(),
           QStringLiteral("PrinterSetup"), QStringLiteral("PrintReport"), QString(), QStringLiteral("Exit")}},
         {QStringLiteral("&Control"),
          {QStringLiteral("Start"), QStringLiteral("Stop"), QString(), QStringLiteral("DemoMode"),
           QStringLiteral("Keypad")}},
         {QStringLiteral("&Setup"),
          {QStringLiteral("MeterTypeMonitor1"), QStringLiteral("MeterTypeMonitor2"),
           QStringLiteral("MeterTypeMonitor3"), QStringLiteral("MeterTypeMonitor4")}},
         {QStringLiteral("&Help"), {QStringLiteral("Help")}},
         {QStringLiteral("&PID Operation"),
          {QStringLiteral("ClearPIDGraph"), QStringLiteral("CopyGraph"), QStringLiteral("PrintPIDGraph")}},
         {QStringLiteral("&Network"), {QStringLiteral("ScanNetwork"), QStringLiteral("ShowNetwork")}}}));
}

// The dialog edits m_scaling for monitor n + 1. Only on Accepted does the poller get the new
// scaling and the face get re-applied.
void MonitorPanelWindow::scaleMonitor(int n)
{
    SignalScalingDialog dialog(m_scaling, m_store, n + 1, this);
    m_services.modal(dialog);
    if (dialog.result() != QDialog::Accepted)
        return;
    m_poller->scaling[std::size_t(n)] = m_scaling.monitorScaling(n + 1);
    applyMeter(n);
}

// Empties the chart and restarts its span from now. In cursor mode, the cursor text is refreshed
// against the empty chart.
void MonitorPanelWindow::clearPidGraph()
{
    m_pidChart->clearData();
    m_pidChart->setXWindow(nowKey(), MonitorSettings::timeSpanSeconds(m_settings.pidTimeSpan));
    m_pidChart->refresh();
    updatePidCursor();
}

// Puts the chart's current picture on the clipboard as a pixmap.
void MonitorPanelWindow::copyPidGraph()
{
    QGuiApplication::clipboard()->setPixmap(m_pidChart->toPixmap());
}

// k is 1-based: 1 is the reference, 2 the output and 3 the cursor. Refused while polling, when the
// swatches are also disabled. No colour is returned when the choice is cancelled.
void MonitorPanelWindow::choosePidColour(int k)
{
    if (m_poller->isRunning())
        return;
    QColor& colour = m_pidColours[std::size_t(k - 1)];
    const std::optional<quint32> chosen = m_prompt.chooseColour(colour.rgb());
    if (!chosen)
        return;
    colour = QColor::fromRgb(*chosen);
    m_pidSwatches[std::size_t(k - 1)]->setStyleSheet(QStringLiteral("background:%1").arg(colour.name()));
    // Channels 1 and 2 take the colour directly; 3 is the cursor.
    if (k < 3)
        m_pidChart->setChannelColour(k, colour);
    else
        m_pidChart->setCursorColour(colour);
    m_pidChart->replot(QCustomPlot::rpQueuedReplot);
}

// Ignored while polling, when the chart plots live. A left click enters cursor mode at the clicked
// key; a right click returns to plot mode and clears the cursor text.
void MonitorPanelWindow::pidChartClicked(Qt::MouseButton button, double key)
{
    if (m_poller->isRunning())
        return;
    if (button == Qt::LeftButton) {
        m_pidChart->setMouseMode(StripChart::MouseMode::Cursor);
        m_pidChart->setCursorKey(key);
    } else if (button == Qt::RightButton) {
        m_pidChart->setMouseMode(StripChart::MouseMode::Plot);
        updatePidCursor();
    }
}

void MonitorPanelWindow::updatePidCursor()
{
    // Outside cursor mode the line under the chart is empty.
    if (m_pidChart->mouseMode() != StripChart::MouseMode::Cursor) {
        m_pidCursor->clear();
        return;
    }
    const double key = m_pidChart->cursorKey();
    // The key in seconds becomes rounded milliseconds. For example, 5000.1234 gives 5000123 ms.
    QString text =
        QDateTime::fromMSecsSinceEpoch(qRound64(key * 1000.0)).toString(QStringLiteral("hh:mm:ss"));
    const QString names[] = {QStringLiteral("Reference"), QStringLiteral("Output")};
    for (int k = 1; k <= 2; ++k) {
        double value = 0.0;
        // A channel without a drawn value at the key shows "-". For example: "12:00:05
        // Reference: 42.3 %   Output: -".
        const bool found = m_pidChart->drawnValueAt(k, key, &value);
        text += QStringLiteral("   ") + names[k - 1] + QStringLiteral(": ") +
                (found ? QString::number(value, 'f', 1) + QStringLiteral(" %") : QStringLiteral("-"));
    }
    m_pidCursor->setText(text);
}

} // namespace kx
