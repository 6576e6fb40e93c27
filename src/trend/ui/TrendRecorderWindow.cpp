/*
 * The trend recorder dialog, which wires live acquisition, the recording writer and loader,
 * playback navigation, the demo, printing and export around one strip chart. The constructor
 * builds the parts in dependency order, and connectParts routes their signals into the window's
 * slots. On the first show after each done(), showEvent resets state, reloads settings and starts
 * the 250 ms display timer and the 1 s elapsed timer; done() stops all of it and saves the
 * settings. Many commands first leave automatic playback through goHome, and updateCommands
 * derives the controls' enabled state from the sampling, loading, recorder and playback state.
 */
#include "trend/ui/TrendRecorderWindow.h"

#include "comm/DriveLink.h"
#include "comm/KeypadHost.h"
#include "comm/NodeTable.h"
#include "comm/SerialSettings.h"
#include "model/DriveCatalogue.h"
#include "model/ProgramMemory.h"
#include "services/EventLog.h"
#include "services/PromptService.h"
#include "services/SettingsStore.h"
#include "trend/TrendPlayback.h"
#include "trend/TrendRecordingLoader.h"
#include "trend/TrendRecordingSave.h"
#include "trend/TrendReport.h"
#include "trend/TrendSignalChoices.h"
#include "trend/ui/SampleRateDialog.h"
#include "trend/ui/StripChart.h"
#include "trend/ui/TrendChartExport.h"
#include "trend/ui/TrendChartFeed.h"
#include "trend/ui/TrendChartStyle.h"
#include "trend/ui/TrendDemo.h"
#include "trend/ui/TrendFileChoiceWindow.h"
#include "trend/ui/TrendPlaybackNavigator.h"
#include "trend/ui/TrendPrintContent.h"
#include "trend/ui/TrendReadouts.h"
#include "trend/ui/TrendRecordingView.h"
#include "trend/ui/TrendToolBars.h"
#include "trend/ui/TrendTopPanel.h"
#include "trend/ui/TrendTraceColours.h"
#include "widgets/Knob.h"
#include "widgets/LedIndicator.h"
#include "widgets/ScreenFit.h"
#include "widgets/SevenSegmentDisplay.h"
#include "widgets/ToolBarLayout.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

namespace kx {

namespace {
// This default set of window services is used until setServices supplies one, so m_services always
// points at a services object.
const WindowServices kNoServices;
const QString kTitle = QStringLiteral("Trend Recorder Norvik KX300 Link Software");
} // namespace

TrendRecorderWindow::TrendRecorderWindow(DriveLink& link, ProgramMemory& memory, PromptService& prompt,
                                         SettingsStore& settings, EventLog& log, PollOwner& owner,
                                         QWidget* parent)
    : QDialog(parent), m_link(link), m_memory(memory), m_prompt(prompt), m_store(settings), m_log(log),
      m_services(&kNoServices), m_writer(prompt), m_acquisition(link, memory, prompt, log, owner),
      m_recorder(m_acquisition, m_writer, prompt, [this] { return saveToFile(); })
{
    setObjectName(QStringLiteral("TOscilloscope"));
    setWindowTitle(QStringLiteral("Trendrecorder"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    // The acquisition and the recorder share m_writer.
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
    m_commands = std::make_unique<TrendToolBars>(*this, *m_bars);
    m_top = new TrendTopPanel(this);
    layout->addWidget(m_top);
    m_chart = new StripChart(this);
    m_export = std::make_unique<TrendChartExport>(*m_chart, m_prompt);
    m_style = std::make_unique<TrendChartStyle>(*m_chart, m_settings);
    m_chart->setMinimumSize(640, 300);
    layout->addWidget(m_chart, 1);
    m_hint = new QLabel(this);
    m_hint->setObjectName(QStringLiteral("ChartHint"));
    layout->addWidget(m_hint);

    // The pages come before the readouts, feed, colours and print content, which all keep
    // references to them.
    m_pages = new TrendSettingsPages(m_settings, m_prompt, this);
    layout->addWidget(m_pages);
    m_readouts = std::make_unique<TrendReadouts>(*m_pages, m_memory, m_settings);
    m_feed = std::make_unique<TrendChartFeed>(*m_chart, *m_pages, m_settings, *m_readouts);
    m_acquisition.setChart(m_feed.get());
    m_colours = std::make_unique<TrendTraceColours>(*m_chart, *m_pages, m_settings, m_store, m_prompt);
    m_print = std::make_unique<TrendPrintContent>(*m_chart, *m_pages, m_settings, m_prompt);

    m_displayTimer = new QTimer(this);
    m_displayTimer->setObjectName(QStringLiteral("Timer1"));
    // 250 ms is the same plain period the navigator restores when automatic playback stops.
    m_displayTimer->setInterval(250);
    // The navigator changes this timer's interval for automatic playback. displayTick, driven by
    // this timer, advances playback as well as the clock.
    m_playback = new TrendPlaybackNavigator(*m_chart, *m_top, *m_displayTimer, this);
    m_elapsedTimer = new QTimer(this);
    m_elapsedTimer->setObjectName(QStringLiteral("Elapsedtime"));
    m_elapsedTimer->setInterval(1000);
    m_demo = new TrendDemo(*m_chart, *m_feed, this);
    m_recording = std::make_unique<TrendRecordingView>(
        TrendRecordingView::Parts{*this, *m_chart, *m_pages, m_settings, *m_top, *m_playback}, kTitle,
        TrendRecordingView::WindowSteps{[this] {
                                            // The signal selectors are refilled only when the
                                            // firmware index has changed since the last fill.
                                            if (m_filledFirmware != m_memory.selection.FirmwareIndex)
                                                fillSignalSelectors();
                                        },
                                        [this] { setMouseMode(0); }, [this] { updateCommands(); },
                                        [this](int k, double value, double reference, double minimum) {
                                            m_feed->plot(k, value, reference, minimum, false);
                                        }});
    connectParts();

    fillSignalSelectors();
    // Channel 1 starts on index 0, which counts as no signal. Channels 2..6 start on indices 1..5.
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
    // Acquisition is asked to stop and the writer is closed before the members are destroyed.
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

void TrendRecorderWindow::connectParts()
{
    connect(m_commands->sampleBox(), &QComboBox::currentIndexChanged, this,
            &TrendRecorderWindow::sampleRateChanged);
    // Both the time base and the knob lead to applyTimeSpan, which works out the span again.
    connect(m_top->timeBase(), &QComboBox::currentIndexChanged, this, &TrendRecorderWindow::applyTimeSpan);
    connect(m_top->knob(), &QAbstractSlider::valueChanged, this, &TrendRecorderWindow::applyTimeSpan);
    for (int k = 1; k <= kTrendChannels; ++k) {
        Channel& c = channel(k);
        // Each lambda captures k, so the shared slots learn which channel (1..6) changed.
        connect(c.signal, &QComboBox::currentIndexChanged, this, [this, k] { signalChosen(k); });
        connect(c.visible, &QCheckBox::clicked, this, [this, k] { visibilityClicked(k); });
    }
    connect(m_pages, &TrendSettingsPages::changed, this, [this] { m_style->applyChanged(); });
    connect(m_pages, &TrendSettingsPages::colourRequested, this, [this](int k) { m_colours->choose(k); });
    connect(m_pages, &TrendSettingsPages::coloursRequested, this, &TrendRecorderWindow::selectColours);
    connect(m_pages, &TrendSettingsPages::cursorColourChosen, m_chart, &StripChart::setCursorColour);
    connect(m_pages->triggerChannel(), &QComboBox::currentIndexChanged, this,
            &TrendRecorderWindow::triggerChannelChanged);
    m_pages->bindTrigger(m_acquisition.trigger());
    connect(m_pages->realValues(), &QCheckBox::clicked, this, &TrendRecorderWindow::realValuesChanged);
    connect(m_pages->cursorChannel(), &QComboBox::currentIndexChanged, this,
            [this](int i) { m_chart->setCursorChannel(i + 1); });
    connect(m_displayTimer, &QTimer::timeout, this, &TrendRecorderWindow::displayTick);
    connect(m_elapsedTimer, &QTimer::timeout, this, &TrendRecorderWindow::elapsedTick);
    connect(&m_acquisition, &TrendAcquisition::stopped, this, &TrendRecorderWindow::acquisitionStopped);
    connect(&m_acquisition, &TrendAcquisition::chartRestarted, this, [this] { m_elapsedSeconds = 0; });
    connect(&m_acquisition, &TrendAcquisition::lineWritten, this,
            [this](int n) { m_top->position()->setValue(n); });
    connect(&m_acquisition, &TrendAcquisition::recorderFailed, this, [this] { updateCommands(); });
    connect(m_chart, &StripChart::cursorChanged, this, &TrendRecorderWindow::updateCursorReadout);
    connect(m_chart, &StripChart::clickedForMode, this, &TrendRecorderWindow::chartClicked);
}

void TrendRecorderWindow::fillSignalSelectors()
{
    // The firmware index is recorded first, so the checks in showEvent and the recording view do
    // not refill the selectors again.
    m_filledFirmware = m_memory.selection.FirmwareIndex;
    const QStringList names = trendSignalChoices(m_memory);
    m_pages->setSignalChoices(names);
    // With no signals, start, stop, print and clear are disabled, and the warning comes on each
    // fill that finds none.
    if (names.isEmpty()) {
        m_prompt.warning(QStringLiteral("No Trend Recorder signals Available!"));
        for (const char* name : {"StartB", "StopB", "Print", "ClearB"})
            m_commands->enable(name, false);
    }
    for (int k = 1; k <= kTrendChannels; ++k)
        signalChosen(k);
}

void TrendRecorderWindow::fillNodeSelectors()
{
    // Node choices, the network scan and the network view are offered only for an online network
    // link.
    const bool network = m_link.settings().isNetwork() && m_link.Online();
    // The node list stays empty until the network is scanned, or when there is no node table.
    m_pages->setNodeChoices(m_nodes && m_link.networkScanned() ? m_nodes->presentAddresses() : QList<int>(),
                            m_link.settings().stationAddress, network);
    m_commands->enable("ScanNetw", network);
    m_commands->enable("SHOWNW", network);
}

ToolBarLayoutPlace TrendRecorderWindow::layoutPlace()
{
    return {SettingsStore::keyUnder(QStringLiteral("OSC\\MENU2B")), QStringLiteral("TOscilloscope")};
}

void TrendRecorderWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Later show events leave the state alone until done() clears m_shown.
    if (m_shown)
        return;
    m_shown = true;
    m_previewOpen = false;
    m_keypadCommand = false; // a start enables it
    m_log.AddLogEntry(QStringLiteral("Trend Recorder: ACTIVATED"));
    // When the link is offline, acquisition is limited to playback.
    m_acquisition.setPlaybackOnly(!m_link.Online());
    if (m_filledFirmware != m_memory.selection.FirmwareIndex)
        fillSignalSelectors();
    // A recording left open by an earlier showing ends here; the temporary file keeps it.
    m_writer.close();
    m_acquisition.setRecorderOn(false);
    // m_settingsLoaded stays false while the settings are applied. This makes applyTimeSpan, fired
    // by setSpan, skip writing half-applied values back into m_settings.
    m_settingsLoaded = false;
    m_settings.load(m_store);
    applySettings();
    m_settingsLoaded = true;
    // This explicit call does the span update that was skipped while the settings were loading.
    applyTimeSpan();
    setLoadedRecording(0); // the chart no longer holds a recording
    m_top->position()->setValue(m_writer.lineCount());
    setWindowTitle(kTitle);
    m_chart->clearData();
    m_chart->refresh();
    m_readouts->reset();
    m_elapsedSeconds = 0;
    m_top->clearClock();
    m_displayTimer->start();
    m_elapsedTimer->start();
    setMouseMode(0);
    // Scanning is offered only for an online, unscanned network. fillNodeSelectors follows, so any
    // scanned nodes get listed.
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
    m_top->setSpan(m_settings.timeBase, m_settings.knob);
    m_style->applyAll();
}

void TrendRecorderWindow::closeEvent(QCloseEvent* event)
{
    // The close box asks what "Exit" asks; the window goes only through done().
    exitWindow();
    // exitWindow may refuse, for example while a preview is open or a file is loading. The event
    // is accepted only if done() actually hid the window.
    event->setAccepted(!isVisible());
}

void TrendRecorderWindow::done(int result)
{
    // FormClose: the loop ends after its exchange; settings are kept for the next showing.
    m_acquisition.requestStop();
    // An open keypad is closed along with the window.
    if (m_keypad && m_keypad->isOpen())
        m_keypad->closeKeypad();
    stopDemo();
    m_playback->stopAutomatic();
    m_displayTimer->stop();
    m_elapsedTimer->stop();
    m_pages->stopReturning();
    // Settings are saved only when this showing loaded them, so a done() without a show does not
    // write unloaded values into the store.
    if (m_shown)
        m_settings.save(m_store);
    m_shown = false;
    QDialog::done(result);
}

void TrendRecorderWindow::reject()
{
    // Escape goes through the same checks as Exit.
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
    if (loadingFile())
        return;
    if (m_playback->automatic())
        goHome();
    // This restores the plain display period in case another one was left set.
    m_displayTimer->setInterval(250);
    m_acquisition.requestStop();
    m_recorder.switchOffOnExit();
    // Visibility boxes disabled during a run are enabled again for the next showing.
    for (Channel& c : m_pages->channels())
        c.visible->setEnabled(true);
    done(QDialog::Rejected);
}

void TrendRecorderWindow::setSampling(bool sampling)
{
    m_sampling = sampling;
    m_feed->setSampling(sampling);
    updateCommands();
}

void TrendRecorderWindow::updateCommands()
{
    // Idle means neither sampling nor loading. The speed slider, the playback bar, the second
    // settings page and the real-values box depend on it.
    const bool idle = !m_sampling && !loadingFile();
    const bool recording = m_acquisition.recorderOn();
    m_commands->update({m_sampling, loadingFile(), !playbackOnly(), recording,
                        m_keypadCommand && m_keypad != nullptr, demoRunning(), recordingLoaded()});
    m_top->speed()->setEnabled(idle);
    m_top->playbackBar()->setEnabled(idle && recordingLoaded());
    m_pages->widget(1)->setEnabled(idle);
    m_pages->realValues()->setEnabled(idle);
    // Signals can change only while idle and while the recorder is off.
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
    m_commands->enable("StartB", false);
    m_readouts->reset();
    for (int k = 1; k <= kTrendChannels; ++k) {
        Channel& c = channel(k);
        TrendChannel& ch = m_acquisition.channel(k);
        ch.signal = c.signal->currentIndex();
        // A channel without a node choice reads from the link's own station address.
        ch.node = c.node->currentData().isValid() ? c.node->currentData().toInt()
                                                  : m_link.settings().stationAddress;
    }
    m_acquisition.trigger().channel = m_pages->triggerChannel()->currentIndex();
    // The trigger level reads at most the first 10 characters, trimmed. Text that is not a number
    // reads as 0.
    m_acquisition.trigger().level = m_pages->triggerLevel()->text().left(10).trimmed().toDouble();
    setSampling(true);
    bool anyActive = false;
    for (int k = 1; k <= kTrendChannels; ++k) {
        Channel& c = channel(k);
        const bool active = m_acquisition.isActive(k);
        anyActive = anyActive || active;
        // A channel is drawn only if it is active and ticked. Inactive channels are labelled "-".
        m_chart->setChannel(k, active && c.visible->isChecked(),
                            active ? c.signal->currentText() : QStringLiteral("-"));
        c.readout->setEnabled(active);
        c.visible->setEnabled(active);
    }
    setMouseMode(0);
    // The live window starts at the current time, in seconds since the epoch, and uses the panel's
    // span.
    m_chart->setXWindow(QDateTime::currentMSecsSinceEpoch() / 1000.0, m_top->spanSeconds());
    m_elapsedSeconds = 0;
    // The chart is about to be refilled live, so navigation drops any loaded recording.
    m_playback->forget();
    const bool started = m_acquisition.start();
    // A start that got past its channel check offers the keypad, which then shares the link.
    m_keypadCommand = m_keypadCommand || anyActive;
    updateCommands();
    // A failed start undoes the sampling state set above.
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
    m_pages->describeChannels(h);
    h.driveType = DriveCatalogue::modelCode(m_memory.selection.DriveTypeCode);
    h.flashNumber = m_memory.selection.FlashNumber;
    return h;
}

void TrendRecorderWindow::switchRecorderOn()
{
    if (m_playback->automatic())
        goHome();
    // A refused switch-on leaves the position and the commands untouched.
    if (!m_recorder.switchOn(recordingHeader()))
        return;
    m_top->position()->setValue(0);
    updateCommands();
}

bool TrendRecorderWindow::saveToFile()
{
    // A saveRecording hook, when set, replaces the default save through SaveScopeFile1.
    if (saveRecording)
        return saveRecording();
    return SaveScopeFile1(m_prompt, m_writer, m_services->project(), TrendFileWriter::temporaryPath());
}

void TrendRecorderWindow::saveRecordingCommand()
{
    if (m_playback->automatic())
        goHome();
    m_recorder.saveCommand();
}

void TrendRecorderWindow::switchRecorderOff()
{
    if (m_playback->automatic())
        goHome();
    m_recorder.switchOff();
    updateCommands();
}

void TrendRecorderWindow::openKeypad()
{
    m_acquisition.openKeypad();
}

void TrendRecorderWindow::startDemo()
{
    // The demo runs only offline, with no recording loaded, and not while it is already running.
    if (!playbackOnly() || recordingLoaded() || demoRunning())
        return;
    channel(1).signal->setCurrentIndex(2);
    m_demo->start(m_top->spanSeconds());
    updateCommands();
}

void TrendRecorderWindow::stopDemo()
{
    if (!m_demo->running())
        return;
    m_demo->stop();
    updateCommands();
}

void TrendRecorderWindow::clearTrend()
{
    // The Y title follows the real-values mode. In percent mode the Y ranging is applied again.
    m_style->showYTitle(m_pages->realValues()->isChecked());
    if (!m_pages->realValues()->isChecked())
        m_style->applyYRanging();
    if (m_playback->automatic())
        goHome();
    m_chart->clearData();
    m_elapsedSeconds = 0;
    m_chart->refresh();
}

void TrendRecorderWindow::plotChannel(int k, double value, double reference, double minimum, bool readouts)
{
    m_feed->plot(k, value, reference, minimum, readouts);
}

void TrendRecorderWindow::applyTimeSpan()
{
    m_top->showSpanLabel();
    // Before the settings are loaded only the label changes, so m_settings keeps its loaded span.
    if (!m_settingsLoaded)
        return;
    m_settings.timeBase = m_top->timeBase()->currentIndex();
    m_settings.knob = m_top->knob()->value();
    const double span = m_top->spanSeconds();
    // When not sampling, the window starts at the recording's first key, or at the current time
    // when there is none.
    const double from = recordingLoaded() && m_chart->rowCount()
                            ? m_chart->firstKey()
                            : QDateTime::currentMSecsSinceEpoch() / 1000.0;
    // While sampling, the window keeps its right edge. With xMin 100 and xMax 160, a span of 30
    // starts at 130. A span of 90 gives max(70, 100) = 100, so the window never starts earlier
    // than before.
    if (m_sampling)
        m_chart->setXWindow(qMax(m_chart->xMax() - span, m_chart->xMin()), span);
    else
        m_chart->setXWindow(from, span);
    m_chart->refresh();
}

void TrendRecorderWindow::signalChosen(int k)
{
    Channel& c = channel(k);
    // Index 0 means no signal, so the readout and the visibility box are disabled and the box is
    // unticked.
    const bool used = c.signal->currentIndex() > 0;
    c.readout->setEnabled(used);
    c.visible->setChecked(used);
    c.visible->setEnabled(used);
    // Taking away the trigger channel's signal while sampling disarms the trigger.
    if (m_sampling && m_pages->triggerChannel()->currentIndex() == k && !used)
        m_acquisition.trigger().disarm();
}

void TrendRecorderWindow::visibilityClicked(int k)
{
    m_chart->setChannelVisible(k, channel(k).visible->isChecked());
    m_chart->refresh();
    // In cursor mode the readouts are updated so that hidden channels show "-".
    if (m_chart->mouseMode() == StripChart::MouseMode::Cursor)
        updateCursorReadout();
}

void TrendRecorderWindow::selectColours()
{
    m_colours->selectAll(this, *m_services);
}

void TrendRecorderWindow::realValuesChanged()
{
    m_settings.realValues = m_pages->realValues()->isChecked();
    // Before the window is shown the setting is only stored.
    if (!m_shown)
        return;
    // Declining keeps the new setting in m_settings but leaves the picture as it is.
    if (m_prompt.message(PromptKind::Warning,
                         QStringLiteral("Switching the Y-axis readout will clear the current Trend Recorder "
                                        "picture!, Proceed?"),
                         PromptButtons::YesNo) != PromptAnswer::Yes)
        return;
    clearTrend();
}

void TrendRecorderWindow::triggerChannelChanged()
{
    const int t = m_pages->triggerChannel()->currentIndex();
    // The trigger is disarmed when it is set to 0 during sampling, or when it points at a channel
    // with no signal.
    if ((t == 0 && m_sampling) || (t > 0 && channel(t).signal->currentIndex() == 0))
        m_acquisition.trigger().disarm();
}

void TrendRecorderWindow::sampleRateChanged()
{
    m_acquisition.sampleRate().setIndex(m_commands->sampleBox()->currentIndex());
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
    // Converted back with the references the traces were drawn with: a played-back recording's or
    // the ones the last live start read.
    const bool loaded = recordingLoaded();
    m_readouts->showCursor(*m_chart, m_pages->realValues()->isChecked(), [this, loaded](int k) {
        return loaded ? TrendPlayback::bases(m_memory) : m_acquisition.channel(k).bases;
    });
}

void TrendRecorderWindow::chartClicked(Qt::MouseButton button, double key)
{
    // Clicks are ignored while sampling.
    if (m_sampling)
        return;
    if (button == Qt::LeftButton) {
        // A left click switches to cursor mode (1) if needed and places the cursor. A right click
        // returns to mode 0.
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
        // A cursor outside the view is centred, so a window of 100..160 puts it at 130.
        if (m_chart->cursorKey() < m_chart->xMin() || m_chart->cursorKey() > m_chart->xMax())
            m_chart->setCursorKey((m_chart->xMin() + m_chart->xMax()) / 2);
        updateCursorReadout();
    }
    // The mode hint is updated at once rather than on the next tick.
    displayTick();
}

void TrendRecorderWindow::displayTick()
{
    const QDateTime now = QDateTime::currentDateTime();
    m_top->showClock(now, m_settings.ampm);
    m_hint->setText(m_chart->modeHint());
    // Automatic playback needs a channel that has a signal and is ticked. Without one, playback
    // stops with a warning and the channel controls are enabled again.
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
        } else {
            m_playback->advance();
        }
    }
    // m_blink flips on each display tick, so the LEDs and the trigger swatch blink with one tick
    // on and one tick off.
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
    // Elapsed seconds are counted only while acquisition runs.
    if (!m_acquisition.isRunning())
        return;
    ++m_elapsedSeconds;
    m_top->showElapsed(m_elapsedSeconds);
}

void TrendRecorderWindow::setLoadedRecording(int lines)
{
    m_playback->setLoadedRecording(lines);
    updateCommands();
}

void TrendRecorderWindow::exportCsv()
{
    m_export->exportCsv(m_readouts->csvColumns(), m_services->project());
}

void TrendRecorderWindow::openRecordingCommand()
{
    if (m_sampling || loadingFile())
        return;
    // A running demo is stopped and its traces and readouts are cleared before a file is chosen.
    if (demoRunning()) {
        stopDemo();
        m_chart->clearData();
        m_readouts->reset();
        m_chart->refresh();
    }
    if (m_playback->automatic())
        goHome();
    for (Channel& c : m_pages->channels())
        c.scale->setText(QStringLiteral("-"));
    const std::optional<TrendFileChoice> chosen = TrendFileChoiceWindow::choose(this, *m_services, m_prompt);
    if (!chosen)
        return;
    // Opening the last recording while the recorder is on switches the recorder off first.
    if (chosen->temporary && m_acquisition.recorderOn()) {
        m_recorder.switchOff();
        updateCommands();
    }
    // The shown name is the file name without its directories.
    openRecording(chosen->path, QFileInfo(chosen->path).fileName(), chosen->temporary);
}

bool TrendRecorderWindow::openRecording(const QString& path, const QString& shownName, bool temporary)
{
    TrendRecordingLoader loader(m_memory, m_prompt, m_log);
    // Hooks set on the window are passed to each new loader.
    loader.mayLeaveProgramMemory = mayLeaveProgramMemory;
    loader.setInformationLines = setInformationLines;
    return m_recording->open(loader, path, shownName, temporary, loadWindowShown);
}

QImage TrendRecorderWindow::chartPicture() const
{
    return m_print->chartPicture();
}

void TrendRecorderWindow::printCommand()
{
    // A printerReady hook, when set, can stop the print.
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
    // Nodes are named only on an online network that is not limited to playback.
    const bool withNodes = m_link.settings().isNetwork() && m_link.Online() && !playbackOnly();
    std::optional<TrendReportContent> content = m_print->build(withNodes, askDescription);
    if (!content)
        return;
    const TrendReport report(std::move(*content));
    // The page carries the chart as it is shown, not a whole recording: the preview says which part.
    m_previewCaption =
        QStringLiteral("Oscilloscope Report: the chart as shown, ") + m_print->shownTimeWindow();
    // m_previewOpen is set while the preview hook runs, so exitWindow and a second print refuse
    // meanwhile.
    m_previewOpen = true;
    if (previewReport)
        previewReport(report);
    m_previewOpen = false;
}

} // namespace kx
