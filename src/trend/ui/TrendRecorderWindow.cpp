#include "trend/ui/TrendRecorderWindow.h"

#include "comm/DriveLink.h"
#include "comm/KeypadHost.h"
#include "comm/NodeTable.h"
#include "comm/PollOwner.h"
#include "comm/SerialSettings.h"
#include "model/DriveCatalogue.h"
#include "model/ProgramMemory.h"
#include "services/EventLog.h"
#include "services/PromptService.h"
#include "services/SettingsStore.h"
#include "trend/TimeSpan.h"
#include "trend/TrendCsv.h"
#include "trend/TrendPlayback.h"
#include "trend/TrendRecordingLoader.h"
#include "trend/TrendRecordingSave.h"
#include "trend/TrendReport.h"
#include "trend/ui/SampleRateDialog.h"
#include "trend/ui/SignalColorsDialog.h"
#include "trend/ui/StripChart.h"
#include "trend/ui/TrendChartExport.h"
#include "trend/ui/TrendFileChoiceWindow.h"
#include "trend/ui/TrendLoadWindow.h"
#include "trend/ui/TrendPlaybackNavigator.h"
#include "trend/ui/TrendSettingsPages.h"
#include "trend/ui/TrendTopPanel.h"
#include "widgets/CommandRows.h"
#include "widgets/Knob.h"
#include "widgets/LedIndicator.h"
#include "widgets/ScreenFit.h"
#include "widgets/SevenSegmentDisplay.h"
#include "widgets/ToolBarLayout.h"
#include "widgets/TypingRefusal.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace kx {

namespace {
const WindowServices kNoServices;
const QString kTitle = QStringLiteral("Trend Recorder Norvik KX300 Link Software");
const QString kNoNetwork = QStringLiteral("No Network");
constexpr double kSecondsPerDay = 86400.0;

} // namespace

TrendRecorderWindow::TrendRecorderWindow(DriveLink& link, ProgramMemory& memory, PromptService& prompt,
                                         SettingsStore& settings, EventLog& log, PollOwner& owner,
                                         QWidget* parent)
    : QDialog(parent), m_link(link), m_memory(memory), m_prompt(prompt), m_store(settings), m_log(log),
      m_owner(owner), m_services(&kNoServices), m_writer(prompt),
      m_acquisition(link, memory, prompt, log, owner)
{
    setObjectName(QStringLiteral("TOscilloscope"));
    setWindowTitle(QStringLiteral("Trendrecorder"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    m_acquisition.setChart(this);
    m_acquisition.setWriter(&m_writer);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_bars = new ToolBarHost(this);
    outer->addWidget(m_bars);
    auto* body = new QWidget(m_bars);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(4, 4, 4, 4);
    // On a small screen the window keeps to the screen and its body scrolls.
    m_bars->setCentralWidget(new FittingScrollArea(body, m_bars));
    fitToScreen(this);
    m_bars->keepLayout(&m_store, layoutPlace());
    buildToolBars();
    m_top = new TrendTopPanel(this);
    layout->addWidget(m_top);
    connectTopPanel();
    m_chart = new StripChart(this);
    m_export = std::make_unique<TrendChartExport>(*m_chart, m_prompt);
    m_chart->setMinimumSize(640, 300);
    layout->addWidget(m_chart, 1);
    m_hint = new QLabel(this);
    m_hint->setObjectName(QStringLiteral("ChartHint"));
    layout->addWidget(m_hint);

    m_pages = new TrendSettingsPages(m_settings, m_prompt, this);
    layout->addWidget(m_pages);
    connectPages();

    m_displayTimer = new QTimer(this);
    m_displayTimer->setObjectName(QStringLiteral("Timer1"));
    m_displayTimer->setInterval(250);
    connect(m_displayTimer, &QTimer::timeout, this, &TrendRecorderWindow::displayTick);
    m_playback = new TrendPlaybackNavigator(*m_chart, *m_top, *m_displayTimer, this);
    m_elapsedTimer = new QTimer(this);
    m_elapsedTimer->setObjectName(QStringLiteral("Elapsedtime"));
    m_elapsedTimer->setInterval(1000);
    connect(m_elapsedTimer, &QTimer::timeout, this, &TrendRecorderWindow::elapsedTick);
    m_demoTimer = new QTimer(this);
    m_demoTimer->setObjectName(QStringLiteral("DemoTimer"));
    m_demoTimer->setInterval(50);
    connect(m_demoTimer, &QTimer::timeout, this, &TrendRecorderWindow::demoTick);
    connect(&m_acquisition, &TrendAcquisition::stopped, this, &TrendRecorderWindow::acquisitionStopped);
    connect(&m_acquisition, &TrendAcquisition::chartRestarted, this, [this] { m_elapsedSeconds = 0; });
    connect(&m_acquisition, &TrendAcquisition::lineWritten, this,
            [this](int n) { m_top->position()->setValue(n); });
    connect(&m_acquisition, &TrendAcquisition::recorderFailed, this, [this] { updateCommands(); });
    connect(m_chart, &StripChart::cursorChanged, this, &TrendRecorderWindow::updateCursorReadout);
    connect(m_chart, &StripChart::clickedForMode, this, &TrendRecorderWindow::chartClicked);

    fillSignalSelectors();
    for (int k = 1; k <= kTrendChannels; ++k)
        channel(k).signal->setCurrentIndex(k - 1); // 0..5 on creation
    resize(1000, 760);
}

void TrendRecorderWindow::setServices(const WindowServices& services)
{
    m_services = &services;
}

TrendRecorderWindow::~TrendRecorderWindow()
{
    m_acquisition.requestStop();
    m_writer.close();
    // The settings pages go before the dialog hides itself: hiding moves the focus, and a number box
    // that loses it takes its value into the window, which by then would be half destroyed.
    delete m_pages;
    m_pages = nullptr;
}

void TrendRecorderWindow::setKeypad(KeypadHost* keypad)
{
    m_keypad = keypad;
    m_acquisition.setKeypad(keypad);
}

bool TrendRecorderWindow::demoRunning() const
{
    return m_demoTimer->isActive();
}

void TrendRecorderWindow::keep(const QList<QAction*>& actions)
{
    for (QAction* action : actions) {
        if (action)
            m_actions[action->objectName()] = action;
    }
}

QToolBar* TrendRecorderWindow::addBar(const QString& title, std::initializer_list<CommandRow> rows)
{
    auto* bar = new QToolBar(title, this);
    bar->setObjectName(title);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    keep(addCommandRows(bar, this, rows));
    return bar;
}

void TrendRecorderWindow::buildToolBars()
{
    auto page = [this](int index) { return [this, index] { m_pages->setCurrentIndex(index); }; };
    auto step = [this](double seconds) {
        return [this, seconds] { seconds > 0 ? stepForward(seconds) : stepReverse(-seconds); };
    };
    auto mode = [this](int m) { return [this, m] { setMouseMode(m); }; };
    QToolBar* scope = addBar(QStringLiteral("Oscilloscope"),
                             {{"StartB", QStringLiteral("Start Trending"), {}, [this] { startTrending(); }},
                              {"StopB", QStringLiteral("Stop Trending"), {}, [this] { stopTrending(); }},
                              {"ClearB", QStringLiteral("Clear trend"), {}, [this] { clearTrend(); }},
                              {"DigitalOperator1", QStringLiteral("Keypad"), {}, [this] { openKeypad(); }},
                              {"DemoMode", QStringLiteral("Demo mode"), {}, [this] { startDemo(); }}});
    QToolBar* recorder =
        addBar(QStringLiteral("Recorder"),
               {{"Recording", QStringLiteral("Recorder On"), {}, [this] { switchRecorderOn(); }},
                {"RecordOff", QStringLiteral("Recorder Off"), {}, [this] { switchRecorderOff(); }}});
    m_sampleBox = new QComboBox(this);
    m_sampleBox->setObjectName(QStringLiteral("SampleBox"));
    m_sampleBox->addItems(SampleRate::choices());
    m_sampleBox->setToolTip(QStringLiteral("Sample Rate"));
    refuseTyping(m_sampleBox);
    connect(m_sampleBox, &QComboBox::currentIndexChanged, this, &TrendRecorderWindow::sampleRateChanged);
    recorder->addWidget(m_sampleBox);
    keep(addCommandRows(recorder, this, {{"CustRate", QStringLiteral("Custom sample rate"), {}, [this] {
                                              customSampleRate();
                                          }}}));
    m_actions[QStringLiteral("CustRate")]->setEnabled(false);
    QToolBar* playback = addBar(
        QStringLiteral("Playback"),
        {{"HOME", QStringLiteral("Home/Start point"), {}, [this] { goHome(); }},
         {"FASTREVERSE", QStringLiteral("Fast reverse <<"), {}, step(-1.0)},
         {"REVNORMAL", QStringLiteral("Reverse <"), {}, step(-0.1)},
         {"FWDNORMAL", QStringLiteral("Forward >"), {}, step(0.1)},
         {"FASTFORWARD", QStringLiteral("Fast forward >>"), {}, step(1.0)},
         {"AUTOMATIC", QStringLiteral("Automatic playback"), {}, [this] { toggleAutomaticPlayback(); }}});
    QToolBar* view =
        addBar(QStringLiteral("View"),
               {{"NormalModeOn1", QStringLiteral("Normal mode"), {}, mode(0)},
                {"CursorModeOn1", QStringLiteral("Cursor mode"), {}, mode(1)},
                {"ZoomModeOn1", QStringLiteral("Zoom mode"), {}, mode(2)},
                {"ScrollModeOn1", QStringLiteral("Scroll mode"), {}, mode(3)},
                {"ShowRealValues",
                 QStringLiteral("Show real values"),
                 {},
                 [this] { m_pages->realValues()->click(); }},
                {"Legend", QStringLiteral("Legend On/Off"), {}, [this] { m_pages->legend()->click(); }},
                {"GridStyle",
                 QStringLiteral("Change grid style"),
                 {},
                 [this] {
                     QComboBox* grid = m_pages->grid();
                     grid->setCurrentIndex(grid->currentIndex() >= 4 ? 0 : grid->currentIndex() + 1);
                 }},
                {"YRange", QStringLiteral("Set Y-Axis range"), {}, page(3)}});
    // What the traces show and how: colours, widths, scaling and the trigger page.
    QToolBar* signalsBar =
        addBar(QStringLiteral("Signals"),
               {{"ChangeColors", QStringLiteral("Change colors"), {}, [this] { selectColours(); }},
                {"LineWidth", QStringLiteral("Change line width"), {}, page(3)},
                {"SetScaling", QStringLiteral("Set scaling"), {}, page(1)},
                {"Triggering", QStringLiteral("Triggering"), {}, page(2)}});
    QToolBar* network =
        addBar(QStringLiteral("Network"), {{"ScanNetw",
                                            QStringLiteral("Scan network "),
                                            {},
                                            [this] {
                                                m_services->scan();
                                                fillNodeSelectors();
                                            }},
                                           {"SHOWNW", QStringLiteral("Show network"), {}, [this] {
                                                m_services->network();
                                                fillNodeSelectors();
                                            }}});
    QToolBar* menu = addBar(QStringLiteral("Menu Bar"),
                            {{"Playback", QStringLiteral("Open"), {}, [this] { openRecordingCommand(); }},
                             {"SaveRecord", QStringLiteral("Save"), {}, [this] { saveRecordingCommand(); }}});
    menu->addWidget(buildExportButton());
    keep(addCommandRows(
        menu, this,
        {{"CopytoClipboard1",
          QStringLiteral("Copy to clipboard"),
          {},
          [this] { m_export->copyToClipboard(); }},
         {"Print", QStringLiteral("Print"), {}, [this] { printCommand(); }},
         {"SetupPrinter1",
          QStringLiteral("Printer configuration"),
          {},
          [this] {
              if (setupPrinter)
                  setupPrinter();
          }},
         {"HELP", QStringLiteral("Help"), {}, [this] { m_services->help(QStringLiteral("TrendRecorder")); }},
         {"CloseB", QStringLiteral("Exit"), {}, [this] { exitWindow(); }}}));

    // Rows of bars, so every command stays in sight at the window's normal width; the user may
    // rearrange them, and the arrangement is kept. No row is wider than a 1024-pixel screen.
    // The playback bar is the widest: it keeps a row to itself.
    const QList<QList<QToolBar*>> rows{{menu, network}, {scope, signalsBar}, {recorder}, {playback}, {view}};
    for (const QList<QToolBar*>& row : rows) {
        for (QToolBar* b : row)
            m_bars->addToolBar(Qt::TopToolBarArea, b);
        m_bars->addToolBarBreak(Qt::TopToolBarArea);
    }
}

QToolButton* TrendRecorderWindow::buildExportButton()
{
    auto* button = new QToolButton(this);
    button->setObjectName(QStringLiteral("ExportTrend"));
    button->setText(QStringLiteral("Export trend"));
    button->setPopupMode(QToolButton::InstantPopup);
    auto* exportMenu = new QMenu(button);
    auto picture = [this](TrendChartExport::Picture kind) {
        return [this, kind] { m_export->exportPicture(kind, m_services->project()); };
    };
    const CommandRow items[] = {
        {"METAFILE",
         QStringLiteral("&Enhanced Metafile (*.WMF)"),
         {},
         picture(TrendChartExport::Picture::Metafile)},
        {"BITMAP", QStringLiteral("Bitmap (*.BMP)"), {}, picture(TrendChartExport::Picture::Bitmap)},
        {"JPEG", QStringLiteral("JPEG File (*.JPG)"), {}, picture(TrendChartExport::Picture::Jpeg)},
        {"CSVEXPORT", QStringLiteral("Visible data as CSV (*.CSV)"), {}, [this] { exportCsv(); }}};
    for (const CommandRow& item : items) {
        QAction* action = exportMenu->addAction(item.caption);
        action->setObjectName(QString::fromLatin1(item.name));
        connect(action, &QAction::triggered, this, item.run);
        m_actions[action->objectName()] = action;
    }
    button->setMenu(exportMenu);
    m_actions[QStringLiteral("ExportTrend")] = exportMenu->menuAction();
    return button;
}

void TrendRecorderWindow::connectTopPanel()
{
    connect(m_top->timeBase(), &QComboBox::currentIndexChanged, this, &TrendRecorderWindow::applyTimeSpan);
    connect(m_top->knob(), &QAbstractSlider::valueChanged, this, &TrendRecorderWindow::applyTimeSpan);
}

void TrendRecorderWindow::connectPages()
{
    for (int k = 1; k <= kTrendChannels; ++k) {
        Channel& c = channel(k);
        connect(c.signal, &QComboBox::currentIndexChanged, this, [this, k] { signalChosen(k); });
        connect(c.visible, &QCheckBox::clicked, this, [this, k] { visibilityClicked(k); });
    }
    connect(m_pages, &TrendSettingsPages::changed, this, &TrendRecorderWindow::settingsChanged);
    connect(m_pages, &TrendSettingsPages::colourRequested, this, &TrendRecorderWindow::chooseColour);
    connect(m_pages, &TrendSettingsPages::coloursRequested, this, &TrendRecorderWindow::selectColours);
    connect(m_pages, &TrendSettingsPages::cursorColourChosen, m_chart, &StripChart::setCursorColour);
    connect(m_pages, &TrendSettingsPages::triggerLevelTaken, this,
            [this](double level) { m_acquisition.trigger().level = level; });
    connect(m_pages->triggerChannel(), &QComboBox::currentIndexChanged, this,
            &TrendRecorderWindow::triggerChannelChanged);
    connect(m_pages->edge(), &QComboBox::currentIndexChanged, this,
            [this](int i) { m_acquisition.trigger().fall = i == 1; });
    connect(m_pages->singleShot(), &QCheckBox::toggled, this,
            [this](bool on) { m_acquisition.trigger().singleShot = on; });
    connect(m_pages->realValues(), &QCheckBox::clicked, this, &TrendRecorderWindow::realValuesChanged);
    connect(m_pages->cursorChannel(), &QComboBox::currentIndexChanged, this,
            [this](int i) { m_chart->setCursorChannel(i + 1); });
}

// The display settings onto the chart. The Y range is set again only when its own settings moved:
// a fixed axis keeps the range a recording gave it.
void TrendRecorderWindow::settingsChanged()
{
    const TrendDisplaySettings& s = m_settings;
    m_chart->setLegendShown(s.legend);
    m_chart->setTimeFormat(s.ampm);
    m_chart->setGridStyle(s.grid);
    for (int k = 1; k <= kTrendChannels; ++k)
        m_chart->setChannelWidth(k, 2 * s.lineWidths[std::size_t(k - 1)] + 2);
    m_chart->setAutoScale(s.autoY, s.maxAdjust, s.minAdjust);
    const bool axisChanged = s.autoY != m_shownAxis.autoY || s.maxAdjust != m_shownAxis.maxAdjust ||
                             s.minAdjust != m_shownAxis.minAdjust;
    const bool rangingChanged = s.yRanging != m_shownAxis.yRanging;
    m_shownAxis = {s.autoY, s.maxAdjust, s.minAdjust, s.yRanging};
    if (rangingChanged || (axisChanged && !s.autoY))
        applyYRanging();
    else
        m_chart->refresh();
}

void TrendRecorderWindow::fillSignalSelectors()
{
    m_filledFirmware = m_memory.selection.FirmwareIndex;
    QStringList names;
    const TrendSignalList& list = m_memory.trendSignals;
    for (int i = 0; i < list.count(); ++i) {
        const ParameterRecord& r = list.at(i);
        const int kind = r.EditType;
        const bool excluded = kind == 1 || kind == 2 || kind == 5 || (kind >= 11 && kind <= 19) || kind >= 33;
        if (r.Group == 'U' && (r.GroupSuffix == '0' || r.GroupSuffix == '1') && m_memory.isActive(r) &&
            !excluded)
            names << r.Title;
    }
    for (Channel& c : m_pages->channels()) {
        const QSignalBlocker block(c.signal);
        c.signal->clear();
        c.signal->addItems(names);
        c.signal->setCurrentIndex(0);
    }
    if (names.isEmpty()) {
        m_prompt.warning(QStringLiteral("No Trend Recorder signals Available!"));
        for (const char* name : {"StartB", "StopB", "Print", "ClearB"})
            m_actions[QString::fromLatin1(name)]->setEnabled(false);
    }
    for (int k = 1; k <= kTrendChannels; ++k)
        signalChosen(k);
}

void TrendRecorderWindow::fillNodeSelectors()
{
    const bool network = m_link.settings().isNetwork() && m_link.Online();
    const QList<int> present =
        m_nodes && m_link.networkScanned() ? m_nodes->presentAddresses() : QList<int>();
    for (Channel& c : m_pages->channels()) {
        c.node->clear();
        for (int address : present)
            c.node->addItem(QStringLiteral("Node %1").arg(address, 3, 10, QLatin1Char('0')), address);
        if (c.node->count() == 0)
            c.node->addItem(kNoNetwork);
        const int current = c.node->findData(m_link.settings().stationAddress);
        c.node->setCurrentIndex(qMax(0, current));
        c.node->setEnabled(network);
    }
    m_actions[QStringLiteral("ScanNetw")]->setEnabled(network);
    m_actions[QStringLiteral("SHOWNW")]->setEnabled(network);
}

ToolBarLayoutPlace TrendRecorderWindow::layoutPlace()
{
    return {SettingsStore::keyUnder(QStringLiteral("OSC\\MENU2B")), QStringLiteral("TOscilloscope")};
}

void TrendRecorderWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    m_previewOpen = false;
    m_keypadCommand = false; // a start enables it
    m_log.AddLogEntry(QStringLiteral("Trend Recorder: ACTIVATED"));
    m_acquisition.setPlaybackOnly(!m_link.Online());
    if (m_filledFirmware != m_memory.selection.FirmwareIndex)
        fillSignalSelectors();
    // A recording left open by an earlier showing ends here; the temporary file keeps it.
    m_writer.close();
    m_acquisition.setRecorderOn(false);
    m_settingsLoaded = false;
    m_settings.load(m_store);
    applySettings();
    m_settingsLoaded = true;
    applyTimeSpan();
    setLoadedRecording(0); // the chart no longer holds a recording
    m_top->position()->setValue(m_writer.lineCount());
    setWindowTitle(kTitle);
    clearData();
    m_chart->refresh();
    resetReadouts();
    m_elapsedSeconds = 0;
    m_top->clearClock();
    m_displayTimer->start();
    m_elapsedTimer->start();
    setMouseMode(0);
    if (m_link.settings().isNetwork() && m_link.Online() && !m_link.networkScanned() &&
        m_prompt.message(PromptKind::Confirmation,
                         QStringLiteral("Network has not been scanned!, would you like to scan it now?"),
                         PromptButtons::YesNo) == PromptAnswer::Yes)
        m_services->scan();
    fillNodeSelectors();
    updateCommands();
}

void TrendRecorderWindow::applySettings()
{
    m_pages->applySettings();
    m_shownAxis = {m_settings.autoY, m_settings.maxAdjust, m_settings.minAdjust, m_settings.yRanging};
    m_chart->setLegendShown(m_settings.legend);
    m_chart->setTimeFormat(m_settings.ampm);
    m_chart->setGridStyle(m_settings.grid);
    {
        const QSignalBlocker b1(m_top->timeBase());
        const QSignalBlocker b2(m_top->knob());
        m_top->timeBase()->setCurrentIndex(m_settings.timeBase);
        m_top->knob()->setValue(m_settings.knob);
    }
    m_chart->setAutoScale(m_settings.autoY, m_settings.maxAdjust, m_settings.minAdjust);
    m_chart->setYTitle(m_settings.realValues ? QStringLiteral("Amplitude (real value)")
                                             : QStringLiteral("Amplitude (%)"));
    applyYRanging();
    for (int k = 1; k <= kTrendChannels; ++k) {
        const std::size_t i = std::size_t(k - 1);
        m_chart->setChannelColour(k, QColor::fromRgb(rgbFromWindowsColour(m_settings.colours[i])));
        m_chart->setChannelWidth(k, 2 * m_settings.lineWidths[i] + 2);
    }
}

void TrendRecorderWindow::resetReadouts()
{
    for (int k = 1; k <= kTrendChannels; ++k) {
        channel(k).readout->setText(QStringLiteral("%1: ").arg(k));
        channel(k).scale->setText(QStringLiteral("-"));
    }
}

void TrendRecorderWindow::closeEvent(QCloseEvent* event)
{
    // The close box asks what "Exit" asks; the window goes only through done().
    exitWindow();
    event->setAccepted(!isVisible());
}

void TrendRecorderWindow::done(int result)
{
    // FormClose: the loop ends after its exchange; settings are kept for the next showing.
    m_acquisition.requestStop();
    if (m_keypad && m_keypad->isOpen())
        m_keypad->closeKeypad();
    stopDemo();
    m_playback->stopAutomatic();
    m_displayTimer->stop();
    m_elapsedTimer->stop();
    m_pages->stopReturning();
    if (m_shown)
        m_settings.save(m_store);
    m_shown = false;
    QDialog::done(result);
}

void TrendRecorderWindow::reject()
{
    exitWindow();
}

void TrendRecorderWindow::exitWindow()
{
    if (m_previewOpen) {
        m_prompt.information(
            QStringLiteral("Close print preview window first!\n\nIf the preview window is not "
                           "visible try moving the trend recorder window."));
        return;
    }
    if (m_loading)
        return;
    if (m_playback->automatic())
        goHome();
    m_displayTimer->setInterval(250);
    m_acquisition.requestStop();
    if (m_acquisition.recorderOn()) {
        if (m_prompt.message(PromptKind::Information, QStringLiteral("Save recorder data?"),
                             PromptButtons::YesNo) == PromptAnswer::Yes) {
            m_writer.close();
            if (m_writer.lineCount() > 0) {
                saveToFile();
            } else {
                m_prompt.information(QStringLiteral("No data recorded!"));
            }
        }
        m_writer.close();
    }
    m_acquisition.setRecorderOn(false);
    for (Channel& c : m_pages->channels())
        c.visible->setEnabled(true);
    done(QDialog::Rejected);
}

void TrendRecorderWindow::setSampling(bool sampling)
{
    m_sampling = sampling;
    updateCommands();
}

void TrendRecorderWindow::updateCommands()
{
    const bool idle = !m_sampling && !m_loading;
    const bool live = !playbackOnly();
    const bool recording = m_acquisition.recorderOn();
    auto enable = [this](const char* name, bool on) { m_actions[QString::fromLatin1(name)]->setEnabled(on); };
    enable("StartB", idle && live);
    enable("StopB", m_sampling);
    enable("ClearB", idle);
    enable("Playback", idle);
    enable("Print", idle);
    enable("SaveRecord", idle && !recording && live);
    enable("ExportTrend", idle && !recording);
    if (auto* exportButton = findChild<QToolButton*>(QStringLiteral("ExportTrend")))
        exportButton->setEnabled(idle && !recording);
    enable("CopytoClipboard1", idle && !recording && live);
    enable("Recording", idle && live && !recording);
    enable("RecordOff", idle && recording);
    enable("DigitalOperator1", m_keypadCommand && m_keypad != nullptr);
    enable("DemoMode", idle && !live && !demoRunning() && !recordingLoaded());
    enable("ShowRealValues", idle);
    enable("Triggering", idle);
    enable("CustRate", idle && m_sampleBox->currentIndex() == SampleRate::kCustomIndex);
    for (const char* name : {"NormalModeOn1", "CursorModeOn1", "ZoomModeOn1", "ScrollModeOn1"})
        enable(name, idle);
    for (const char* name : {"HOME", "FASTREVERSE", "REVNORMAL", "FWDNORMAL", "FASTFORWARD", "AUTOMATIC"})
        enable(name, idle && recordingLoaded());
    m_sampleBox->setEnabled(idle);
    m_top->speed()->setEnabled(idle);
    m_top->playbackBar()->setEnabled(idle && recordingLoaded());
    m_pages->widget(1)->setEnabled(idle);
    m_pages->realValues()->setEnabled(idle);
    for (Channel& c : m_pages->channels())
        c.signal->setEnabled(idle && !recording);
}

void TrendRecorderWindow::startTrending()
{
    // A refused start keeps the chart and a loaded recording as they are.
    if (!m_acquisition.mayStart())
        return;
    if (m_playback->automatic())
        goHome();
    m_actions[QStringLiteral("StartB")]->setEnabled(false);
    resetReadouts();
    for (int k = 1; k <= kTrendChannels; ++k) {
        Channel& c = channel(k);
        TrendChannel& ch = m_acquisition.channel(k);
        ch.signal = c.signal->currentIndex();
        ch.node = c.node->currentData().isValid() ? c.node->currentData().toInt()
                                                  : m_link.settings().stationAddress;
        m_printNames[std::size_t(k - 1)] = c.signal->currentText().left(30);
    }
    m_acquisition.trigger().channel = m_pages->triggerChannel()->currentIndex();
    m_acquisition.trigger().level = m_pages->triggerLevel()->text().left(10).trimmed().toDouble();
    setSampling(true);
    for (int k = 1; k <= kTrendChannels; ++k) {
        Channel& c = channel(k);
        const bool active = m_acquisition.isActive(k);
        m_chart->setChannel(k, active && c.visible->isChecked(),
                            active ? c.signal->currentText() : QStringLiteral("-"));
        c.readout->setEnabled(active);
        c.visible->setEnabled(active);
    }
    setMouseMode(0);
    m_chart->setXWindow(QDateTime::currentMSecsSinceEpoch() / 1000.0, m_top->spanSeconds());
    m_elapsedSeconds = 0;
    m_playback->forget();
    bool anyActive = false;
    for (int k = 1; k <= kTrendChannels; ++k)
        anyActive = anyActive || m_acquisition.isActive(k);
    const bool started = m_acquisition.start();
    // A start that got past its channel check offers the keypad, which then shares the link.
    m_keypadCommand = m_keypadCommand || anyActive;
    updateCommands();
    if (!started) {
        setSampling(false);
        return;
    }
    m_acquisition.run();
}

void TrendRecorderWindow::stopTrending()
{
    m_acquisition.stop();
    setSampling(false);
}

void TrendRecorderWindow::acquisitionStopped()
{
    setSampling(false);
    m_chart->refresh();
}

TrendFileHeader TrendRecorderWindow::recordingHeader() const
{
    TrendFileHeader h;
    h.date = QDate::currentDate();
    for (int k = 1; k <= kTrendChannels; ++k) {
        const std::size_t i = std::size_t(k - 1);
        const Channel& c = m_pages->channels()[i];
        h.signalIndexes[i] = c.signal->currentIndex();
        h.signalNames[i] = c.signal->currentText();
        h.minimumTexts[i] = c.minimum->text();
        h.maximumTexts[i] = c.maximum->text();
        h.units[i] = c.unit->text();
        h.scalingActive[i] = c.scaleActive->isChecked();
    }
    h.driveType = DriveCatalogue::modelCode(m_memory.selection.DriveTypeCode);
    h.flashNumber = m_memory.selection.FlashNumber;
    return h;
}

void TrendRecorderWindow::switchRecorderOn()
{
    if (m_playback->automatic())
        goHome();
    if (playbackOnly()) {
        m_prompt.information(QStringLiteral("Option not active, playback mode only!"));
        return;
    }
    bool any = false;
    for (const Channel& c : m_pages->channels())
        any = any || c.signal->currentIndex() > 0;
    if (!any) {
        m_prompt.information(QStringLiteral("No signal(s) selected!"));
        return;
    }
    if (QFileInfo::exists(TrendFileWriter::temporaryPath()) && m_writer.hasUnsavedData()) {
        const PromptAnswer a = m_prompt.message(
            PromptKind::Information, QStringLiteral("Save previous recording?"), PromptButtons::YesNoCancel);
        if (a == PromptAnswer::Cancel)
            return;
        // A save that did not happen keeps the previous recording: the new one does not start.
        if (a == PromptAnswer::Yes && !saveToFile())
            return;
    }
    if (!m_writer.WriteTrendHeader(TrendFileWriter::temporaryPath(), recordingHeader()))
        return;
    m_writer.setUnsavedData(false);
    m_top->position()->setValue(0);
    m_acquisition.setRecorderOn(true);
    updateCommands();
}

bool TrendRecorderWindow::saveToFile()
{
    if (saveRecording)
        return saveRecording();
    return SaveScopeFile1(m_prompt, m_writer, m_services->project(), TrendFileWriter::temporaryPath());
}

void TrendRecorderWindow::saveRecordingCommand()
{
    if (m_playback->automatic())
        goHome();
    if (!QFileInfo::exists(TrendFileWriter::temporaryPath()) || !m_writer.hasUnsavedData()) {
        m_prompt.message(PromptKind::Information, QStringLiteral("No recording to save!"),
                         PromptButtons::Yes);
        return;
    }
    if (m_prompt.message(PromptKind::Information, QStringLiteral("Save recording?"), PromptButtons::YesNo) !=
        PromptAnswer::Yes)
        return;
    m_writer.close();
    saveToFile();
}

void TrendRecorderWindow::switchRecorderOff()
{
    if (m_playback->automatic())
        goHome();
    m_writer.close();
    m_acquisition.setRecorderOn(false);
    updateCommands();
}

void TrendRecorderWindow::openKeypad()
{
    if (!m_keypad)
        return;
    if (m_keypad->isOpen()) {
        m_keypad->showKeypad();
    } else if (m_acquisition.isRunning()) {
        m_acquisition.requestKeypad();
    } else {
        m_owner.giveToKeypad();
        m_keypad->showKeypad();
    }
}

void TrendRecorderWindow::startDemo()
{
    if (!playbackOnly() || recordingLoaded() || demoRunning())
        return;
    channel(1).signal->setCurrentIndex(2);
    clearData();
    m_chart->setChannel(1, true, QStringLiteral("Output Freq. (Simulation)"));
    for (int k = 2; k <= kTrendChannels; ++k)
        m_chart->setChannel(k, false, QStringLiteral("-"));
    m_chart->setXWindow(QDateTime::currentMSecsSinceEpoch() / 1000.0, m_top->spanSeconds());
    m_demoValue = 0;
    m_demoStep = 1;
    m_demoTimer->start();
    updateCommands();
}

void TrendRecorderWindow::demoTick()
{
    if (rowCount() >= kCapacity)
        clearData();
    openRow(QDateTime::currentDateTime());
    plotChannel(1, m_demoValue, 60.0, 0.0, true);
    m_chart->follow();
    m_chart->refresh();
    if (m_demoValue >= 60)
        m_demoStep = -1;
    else if (m_demoValue <= 0)
        m_demoStep = 1;
    m_demoValue += m_demoStep;
}

void TrendRecorderWindow::stopDemo()
{
    if (!m_demoTimer->isActive())
        return;
    m_demoTimer->stop();
    updateCommands();
}

void TrendRecorderWindow::clearTrend()
{
    m_chart->setYTitle(m_pages->realValues()->isChecked() ? QStringLiteral("Amplitude (real value)")
                                                          : QStringLiteral("Amplitude (%)"));
    if (!m_pages->realValues()->isChecked())
        applyYRanging();
    if (m_playback->automatic())
        goHome();
    clearData();
    m_elapsedSeconds = 0;
    m_chart->refresh();
}

void TrendRecorderWindow::clearData()
{
    m_chart->clearData();
}

int TrendRecorderWindow::openRow(const QDateTime& time)
{
    return m_chart->openRow(time.toMSecsSinceEpoch() / 1000.0);
}

int TrendRecorderWindow::rowCount() const
{
    return m_chart->rowCount();
}

void TrendRecorderWindow::plotValue(int channel, double value, double reference, double minimum)
{
    plotChannel(channel, value, reference, minimum, true);
}

void TrendRecorderWindow::plotChannel(int k, double value, double reference, double minimum, bool readouts)
{
    const ChannelScaling scaling = m_settings.scaling(k);
    double drawn = value;
    if (!m_pages->realValues()->isChecked()) {
        drawn = PercentOf(value, reference, minimum, scaling);
        if (!m_settings.autoY) // drawn with the cycle's one redraw
            m_chart->setYRange(m_settings.yRanging == 1 ? -120.0 : 0.0, 120.0);
    }
    m_chart->addValue(k, drawn, value);
    if (!readouts)
        return;
    Channel& c = channel(k);
    const int index = c.signal->currentIndex();
    const ParameterRecord& record =
        m_memory.trendSignals.at(index >= 0 && index < m_memory.trendSignals.count() ? index : 0);
    const int d = readoutDecimals(record.Scale);
    const QString unit = scaling.active ? scaling.unit : record.Unit;
    c.readout->setText(QStringLiteral("%1: ").arg(k) + readoutValueText(record.EditType, value, d) +
                       QLatin1Char(' ') + unit);
    c.scale->setText(QStringLiteral("100% = ") + QString::number(reference, 'f', d) + QLatin1Char(' ') +
                     unit);
}

void TrendRecorderWindow::endCycle()
{
    if (m_sampling)
        m_chart->follow();
    m_chart->refresh();
}

void TrendRecorderWindow::applyTimeSpan()
{
    m_top->showSpanLabel();
    if (!m_settingsLoaded)
        return;
    m_settings.timeBase = m_top->timeBase()->currentIndex();
    m_settings.knob = m_top->knob()->value();
    const double span = m_top->spanSeconds();
    const double from = recordingLoaded() && m_chart->rowCount()
                            ? m_chart->firstKey()
                            : QDateTime::currentMSecsSinceEpoch() / 1000.0;
    if (m_sampling)
        m_chart->setXWindow(qMax(m_chart->xMax() - span, m_chart->xMin()), span);
    else
        m_chart->setXWindow(from, span);
    m_chart->refresh();
}

void TrendRecorderWindow::signalChosen(int k)
{
    Channel& c = channel(k);
    const bool used = c.signal->currentIndex() > 0;
    c.readout->setEnabled(used);
    c.visible->setChecked(used);
    c.visible->setEnabled(used);
    if (m_sampling && m_pages->triggerChannel()->currentIndex() == k && !used)
        m_acquisition.trigger().disarm();
}

void TrendRecorderWindow::visibilityClicked(int k)
{
    m_chart->setChannelVisible(k, channel(k).visible->isChecked());
    m_chart->refresh();
    if (m_chart->mouseMode() == StripChart::MouseMode::Cursor)
        updateCursorReadout();
}

void TrendRecorderWindow::chooseColour(int k)
{
    const std::optional<quint32> chosen =
        m_prompt.chooseColour(rgbFromWindowsColour(m_settings.colours[std::size_t(k - 1)]));
    if (chosen)
        applyColour(k, *chosen, true);
}

void TrendRecorderWindow::applyColour(int k, quint32 rgb, bool swatch)
{
    const std::size_t i = std::size_t(k - 1);
    m_settings.colours[i] = windowsColourFromRgb(rgb);
    m_chart->setChannelColour(k, QColor::fromRgb(rgb));
    if (swatch)
        m_pages->setSwatch(k, true);
    TrendDisplaySettings::saveColour(m_store, k, m_settings.colours[i]);
    m_chart->refresh();
}

void TrendRecorderWindow::selectColours()
{
    SignalColorsDialog::Colours colours{};
    for (int k = 1; k <= kTrendChannels; ++k)
        colours[std::size_t(k - 1)] = rgbFromWindowsColour(m_settings.colours[std::size_t(k - 1)]);
    SignalColorsDialog dialog(colours, m_prompt, this);
    // Trace and stored colour change at once; the window's swatches follow on Accept.
    dialog.colourChanged = [this](int k, quint32 rgb) { applyColour(k, rgb, false); };
    m_services->modal(dialog);
    for (int k = 1; k <= kTrendChannels; ++k)
        m_pages->setSwatch(k, true);
}

void TrendRecorderWindow::realValuesChanged()
{
    m_settings.realValues = m_pages->realValues()->isChecked();
    if (!m_shown)
        return;
    if (m_prompt.message(PromptKind::Warning,
                         QStringLiteral("Switching the Y-axis readout will clear the current Trend Recorder "
                                        "picture!, Proceed?"),
                         PromptButtons::YesNo) != PromptAnswer::Yes)
        return;
    clearTrend();
}

void TrendRecorderWindow::applyYRanging()
{
    m_chart->setYRange(m_settings.yRanging == 1 ? -120.0 : 0.0, 120.0);
    m_chart->refresh();
}

void TrendRecorderWindow::triggerChannelChanged()
{
    const int t = m_pages->triggerChannel()->currentIndex();
    if ((t == 0 && m_sampling) || (t > 0 && channel(t).signal->currentIndex() == 0))
        m_acquisition.trigger().disarm();
}

void TrendRecorderWindow::sampleRateChanged()
{
    m_acquisition.sampleRate().setIndex(m_sampleBox->currentIndex());
    updateCommands();
}

void TrendRecorderWindow::customSampleRate()
{
    SampleRateDialog dialog(m_acquisition.sampleRate().custom(), this);
    m_services->modal(dialog);
    m_acquisition.sampleRate().setCustom(dialog.value());
}

void TrendRecorderWindow::updateCursorReadout()
{
    const double key = m_chart->cursorKey();
    for (int k = 1; k <= kTrendChannels; ++k) {
        Channel& c = channel(k);
        if (!c.visible->isChecked()) {
            c.readout->setText(QStringLiteral("%1: -").arg(k));
            continue;
        }
        double drawn = 0.0;
        if (!m_chart->drawnValueAt(k, key, &drawn))
            continue;
        const ParameterRecord& record = m_memory.trendSignals.at(qMax(0, c.signal->currentIndex()));
        // Convert back with the references the trace was drawn with: a played-back recording's
        // or the ones the last live start read.
        const TrendBaseValues bases =
            recordingLoaded() ? TrendPlayback::bases(m_memory) : m_acquisition.channel(k).bases;
        const double real = m_pages->realValues()->isChecked()
                                ? drawn
                                : realFromPercent(drawn, percentReference(record, bases),
                                                  percentMinimum(record), m_settings.scaling(k));
        c.readout->setText(QStringLiteral("%1: ").arg(k) +
                           readoutValueText(record.EditType, real, cursorDecimals(record.Scale)) +
                           QLatin1Char(' ') + record.Unit);
    }
}

void TrendRecorderWindow::chartClicked(Qt::MouseButton button, double key)
{
    if (m_sampling)
        return;
    if (button == Qt::LeftButton) {
        if (m_chart->mouseMode() != StripChart::MouseMode::Cursor)
            setMouseMode(1);
        m_chart->setCursorKey(key);
    } else if (button == Qt::RightButton) {
        setMouseMode(0);
    }
}

void TrendRecorderWindow::setMouseMode(int mode)
{
    m_chart->setMouseMode(StripChart::MouseMode(mode));
    if (mode == 1) {
        if (m_chart->cursorKey() < m_chart->xMin() || m_chart->cursorKey() > m_chart->xMax())
            m_chart->setCursorKey((m_chart->xMin() + m_chart->xMax()) / 2);
        updateCursorReadout();
    }
    displayTick();
}

void TrendRecorderWindow::displayTick()
{
    const QDateTime now = QDateTime::currentDateTime();
    m_top->showClock(now, m_settings.ampm);
    static const char* const kHints[] = {"DRAW MODE: Click here to activate the measurement cursor",
                                         "CURSOR MODE: Click right mouse button to hide cursor",
                                         "ZOOM MODE: Hold right mouse button down to draw zoom box",
                                         "Hold left mouse button down to scroll"};
    m_hint->setText(QString::fromLatin1(kHints[int(m_chart->mouseMode())]));
    if (m_playback->automatic()) {
        bool any = false;
        for (const Channel& c : m_pages->channels())
            any = any || (c.signal->currentIndex() > 0 && c.visible->isChecked());
        if (!any) {
            m_playback->stopAutomatic();
            m_prompt.warning(QStringLiteral("NO PLAYBACK SIGNALS SELECTED!"));
            for (Channel& c : m_pages->channels()) {
                c.readout->setEnabled(true);
                c.visible->setEnabled(true);
            }
        } else if (!m_loading) {
            m_playback->advance();
        }
    }
    m_blink = !m_blink;
    const int t = m_acquisition.trigger().channel;
    const bool armed = m_acquisition.trigger().armed();
    m_top->triggerLed()->setOn(armed && m_blink);
    for (int k = 1; k <= kTrendChannels; ++k)
        m_pages->setSwatch(k, !(armed && k == t && m_blink));
    m_top->recordLed()->setOn(m_acquisition.recorderOn() && m_blink);
}

void TrendRecorderWindow::elapsedTick()
{
    if (!m_acquisition.isRunning())
        return;
    ++m_elapsedSeconds;
    m_top->showElapsed(m_elapsedSeconds);
}

bool TrendRecorderWindow::recordingLoaded() const
{
    return m_playback->recordingLoaded();
}

bool TrendRecorderWindow::automaticPlayback() const
{
    return m_playback->automatic();
}

void TrendRecorderWindow::setLoadedRecording(int lines)
{
    m_playback->setLoadedRecording(lines);
    updateCommands();
}

void TrendRecorderWindow::goHome()
{
    if (!m_loading)
        m_playback->goHome();
}

void TrendRecorderWindow::stepForward(double seconds)
{
    if (!m_loading)
        m_playback->stepForward(seconds);
}

void TrendRecorderWindow::stepReverse(double seconds)
{
    if (!m_loading)
        m_playback->stepReverse(seconds);
}

void TrendRecorderWindow::toggleAutomaticPlayback()
{
    if (!m_loading)
        m_playback->toggleAutomatic();
}

void TrendRecorderWindow::exportCsv()
{
    std::vector<TrendCsvColumn> columns;
    for (int k = 1; k <= kTrendChannels; ++k) {
        const Channel& c = channel(k);
        if (c.signal->currentIndex() <= 0)
            continue;
        const ParameterRecord& record = m_memory.trendSignals.at(c.signal->currentIndex());
        const ChannelScaling scaling = m_settings.scaling(k);
        columns.push_back({k, c.signal->currentText(), scaling.active ? scaling.unit : record.Unit});
    }
    m_export->exportCsv(columns, m_services->project());
}

} // namespace kx

namespace kx {

void TrendRecorderWindow::openRecordingCommand()
{
    if (m_sampling || m_loading)
        return;
    if (demoRunning()) {
        stopDemo();
        clearData();
        resetReadouts();
        m_chart->refresh();
    }
    if (m_playback->automatic())
        goHome();
    for (Channel& c : m_pages->channels())
        c.scale->setText(QStringLiteral("-"));
    TrendFileChoiceWindow choice(this);
    const int chosen = m_services->modal(choice);
    if (chosen == TrendFileChoiceWindow::LastRecording) {
        const QString path = TrendFileWriter::temporaryPath();
        if (!QFileInfo::exists(path)) {
            m_prompt.information(QStringLiteral("Data File does not exist"));
            return;
        }
        if (m_acquisition.recorderOn()) {
            m_writer.close();
            m_acquisition.setRecorderOn(false);
            updateCommands();
        }
        openRecording(path, QFileInfo(path).fileName(), true);
    } else if (chosen == TrendFileChoiceWindow::FromDisk) {
        const QString path = m_prompt.openFileName({QStringLiteral("Open KX300 Trend Recorder Files"),
                                                    QStringLiteral("KX300 Trend Recorder Files (*.KXO)"),
                                                    QStringLiteral("*.KXO"), QString()});
        if (!path.isEmpty())
            openRecording(path, QFileInfo(path).fileName(), false);
    }
}

bool TrendRecorderWindow::openRecording(const QString& path, const QString& shownName, bool temporary)
{
    TrendLoadWindow window(this);
    TrendRecordingLoader loader(m_memory, m_prompt, m_log);
    loader.mayLeaveProgramMemory = mayLeaveProgramMemory;
    loader.setInformationLines = setInformationLines;
    connect(&window, &TrendLoadWindow::abortRequested, this, [&loader] { loader.requestAbort(); });
    window.show();
    if (loadWindowShown)
        loadWindowShown(window);
    m_loadWindow = &window;
    m_loadShownName = shownName;
    const bool loaded =
        loader.open(path, temporary, m_settings, *this) == TrendRecordingLoader::Outcome::Loaded;
    m_loadWindow = nullptr;
    window.close();
    return loaded;
}

void TrendRecorderWindow::scalingTaken()
{
    for (int k = 1; k <= kTrendChannels; ++k) {
        const std::size_t i = std::size_t(k - 1);
        Channel& c = m_pages->channels()[i];
        const QSignalBlocker block(c.scaleActive);
        c.scaleActive->setChecked(m_settings.scaleActive[i]);
        c.minimum->setText(m_settings.minimumTexts[i]);
        c.maximum->setText(m_settings.maximumTexts[i]);
        c.unit->setText(m_settings.units[i]);
    }
}

void TrendRecorderWindow::recordingFound(const QDateTime& modified)
{
    setWindowTitle(kTitle + QStringLiteral(" : ") + m_loadShownName + QStringLiteral(" : ") +
                   (modified.isValid() ? modified : QDateTime::currentDateTime())
                       .toString(QStringLiteral("MM/dd/yyyy")));
}

void TrendRecorderWindow::driveMatched()
{
    if (m_filledFirmware != m_memory.selection.FirmwareIndex)
        fillSignalSelectors();
}

std::array<int, kTrendChannels> TrendRecorderWindow::beginRows(const ScannedTrendFile& file, int lines)
{
    setMouseMode(0);
    std::array<int, kTrendChannels> shown{};
    for (int k = 1; k <= kTrendChannels; ++k) {
        const std::size_t i = std::size_t(k - 1);
        Channel& c = m_pages->channels()[i];
        const int index = file.signalIndexes[i];
        c.signal->setCurrentIndex(index >= 0 && index < c.signal->count() ? index : 0);
        shown[i] = c.signal->currentIndex();
        const bool used = shown[i] > 0;
        c.visible->setChecked(used);
        m_chart->setChannel(k, used, used ? c.signal->currentText() : QStringLiteral("-"));
        m_printNames[i] = c.signal->currentText().left(30);
    }
    m_loading = true;
    updateCommands();
    m_top->setPlaybackRange(lines);
    m_top->position()->setValue(lines);
    m_playback->forget();
    clearData();
    if (m_pages->realValues()->isChecked())
        m_chart->setYRange(m_chart->yAxis->range().lower, 0.1);
    m_loadSpan = m_top->spanSeconds();
    m_loadHome = 0.0;
    // Drawing waits for the end of the load: the events pumped for the load window would
    // otherwise redraw the growing chart a hundred times.
    m_chart->setUpdatesEnabled(false);
    m_loadWindow->showWaitCursor();
    return shown;
}

void TrendRecorderWindow::addRow(const TrendLoadedRow& row)
{
    if (row.line == 1) {
        m_loadHome = row.key;
        m_chart->setXWindow(row.key, m_loadSpan);
    }
    m_chart->openRow(row.key);
    const bool fixedY = m_pages->realValues()->isChecked() && !m_settings.autoY;
    for (int k = 1; k <= kTrendChannels; ++k) {
        const std::size_t i = std::size_t(k - 1);
        if (!row.used[i])
            continue;
        if (fixedY && row.values[i] > m_chart->yAxis->range().upper) {
            // Real values beyond the fixed axis: let the chart find its range.
            m_pages->switchOnAutomaticScaling();
        }
        plotChannel(k, row.values[i], row.references[i], row.minimums[i], false);
    }
}

bool TrendRecorderWindow::loadProgress(int percent)
{
    m_loadWindow->setProgress(percent);
    // The window stays alive while a long file loads; Abort is heard here.
    QCoreApplication::processEvents();
    return true;
}

void TrendRecorderWindow::endRows(bool ok, int lines)
{
    m_chart->setUpdatesEnabled(true);
    if (!ok)
        clearData();
    m_loading = false;
    m_chart->setXWindow(m_loadHome, m_loadSpan);
    if (!m_settings.autoY)
        m_chart->setYRange(m_settings.yRanging == 1 ? -120.0 : 0.0, m_chart->yAxis->range().upper);
    setLoadedRecording(ok ? lines : 0);
    m_chart->refresh();
}

QImage TrendRecorderWindow::chartPicture() const
{
    // The chart as shown (the time window in view), shaped to fill its box on the page.
    return m_chart->printPicture(TrendReport::chartBox().size().toSize(), 10, 6, 7);
}

QString TrendRecorderWindow::shownTimeWindow() const
{
    auto at = [](double key) {
        return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(key * 1000.0)))
            .toString(QStringLiteral("MM/dd/yyyy hh:mm:ss"));
    };
    return at(m_chart->xMin()) + QStringLiteral(" to ") + at(m_chart->xMax());
}

void TrendRecorderWindow::printCommand()
{
    if (printerReady && !printerReady())
        return;
    if (m_previewOpen) {
        m_prompt.information(
            QStringLiteral("Close print preview window first!\n\nIf the preview window is not "
                           "visible try moving the Trend Recorder window."));
        return;
    }
    if (m_playback->automatic())
        goHome();
    TrendReportContent content;
    content.picture = chartPicture();
    if (content.picture.isNull()) {
        m_prompt.error(QStringLiteral("An error occurred building the Trend Recorder report!"));
        return;
    }
    if (m_prompt.message(PromptKind::Confirmation,
                         QStringLiteral("Would you like to add additional information to the print-out?"),
                         PromptButtons::YesNo) == PromptAnswer::Yes &&
        askDescription) {
        if (const std::optional<QStringList> lines = askDescription())
            content.description = *lines;
    }
    const QDateTime now = QDateTime::currentDateTime();
    content.date = now.toString(QStringLiteral("MM/dd/yyyy"));
    content.time = QLocale::system().toString(now.time(), QLocale::ShortFormat);
    const bool withNodes = m_link.settings().isNetwork() && m_link.Online() && !playbackOnly();
    for (int k = 1; k <= kTrendChannels; ++k) {
        const std::size_t i = std::size_t(k - 1);
        const Channel& c = m_pages->channels()[i];
        content.signalTexts[i] = TrendReport::signalText(c.signal->currentText(), c.node->currentText(),
                                                         withNodes && c.node->currentIndex() > 0);
        content.colours[i] = QColor::fromRgb(rgbFromWindowsColour(m_settings.colours[i]));
    }
    const TrendReport report(std::move(content));
    // The page carries the chart as it is shown, not a whole recording: the preview says which part.
    m_previewCaption = QStringLiteral("Oscilloscope Report: the chart as shown, ") + shownTimeWindow();
    m_previewOpen = true;
    if (previewReport)
        previewReport(report);
    m_previewOpen = false;
}

} // namespace kx
