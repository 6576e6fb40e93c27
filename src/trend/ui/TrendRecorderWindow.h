#pragma once

#include "trend/TrendAcquisition.h"
#include "trend/TrendDisplaySettings.h"
#include "trend/TrendFileWriter.h"
#include "trend/TrendRecorderSwitch.h"
#include "trend/ui/TrendDemo.h"
#include "trend/ui/TrendPlaybackNavigator.h"
#include "trend/ui/TrendSettingsPages.h"
#include "widgets/WindowServices.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QTimer;

namespace kx {

class DriveLink;
class EventLog;
class NodeTable;
class PollOwner;
class ProgramMemory;
class PromptService;
class ReportPages;
class SettingsStore;
class ToolBarHost;
struct ToolBarLayoutPlace;
class TrendLoadWindow;
class StripChart;
class TrendChartExport;
class TrendTopPanel;
class TrendChartFeed;
class TrendChartStyle;
class TrendPrintContent;
class TrendReadouts;
class TrendRecordingView;
class TrendToolBars;
class TrendTraceColours;

// "Trendrecorder" (TOscilloscope): up to six drive signals on a strip chart, live while the
// program is online, playback-only offline. Acquisition and recording are the trend logic's;
// this window owns the controls, the chart and the stored display settings.
class TrendRecorderWindow : public QDialog
{
    Q_OBJECT

public:
    TrendRecorderWindow(DriveLink& link, ProgramMemory& memory, PromptService& prompt,
                        SettingsStore& settings, EventLog& log, PollOwner& owner, QWidget* parent = nullptr);
    ~TrendRecorderWindow() override;

    // The program's services (modal runner, network scan and tree, help, project name); none until set.
    void setServices(const WindowServices& services);
    const WindowServices& services() const { return *m_services; }

    // What other subsystems provide; each may stay empty.
    std::function<void()> setupPrinter;
    // Saves the temporary recording; by default SaveScopeFile1 with the save dialog.
    std::function<bool()> saveRecording;
    // Project information lines from a recording's "[INFO]" section.
    std::function<void(const QStringList&)> setInformationLines;
    // Asked before a recording of another drive resets program memory; false keeps everything.
    std::function<bool()> mayLeaveProgramMemory;
    // Printing: the printer check (it shows its own messages; false stops "Print"), the user
    // information dialog (its lines, nothing when cancelled) and the modal report preview with print
    // and export.
    std::function<bool()> printerReady;
    std::function<std::optional<QStringList>()> askDescription;
    std::function<void(const ReportPages&)> previewReport;
    // Called once the load window is up (tests act on it while a file loads).
    std::function<void(TrendLoadWindow&)> loadWindowShown;
    void setKeypad(KeypadHost* keypad);
    void setNodeTable(const NodeTable* nodes) { m_nodes = nodes; }

    TrendAcquisition& acquisition() { return m_acquisition; }
    TrendFileWriter& writer() { return m_writer; }
    StripChart& chart() { return *m_chart; }
    TrendChartExport& chartExport() { return *m_export; }
    TrendSettingsPages& settingsPages() { return *m_pages; }
    const TrendDisplaySettings& displaySettings() const { return m_settings; }
    bool playbackOnly() const { return m_acquisition.playbackOnly(); }
    bool demoRunning() const { return m_demo->running(); }

    // Commands.
    void startTrending();
    void stopTrending();
    void switchRecorderOn();
    void switchRecorderOff();
    // "Save": the temporary recording to a file of the user's.
    void saveRecordingCommand();
    void openKeypad();
    void startDemo();
    void clearTrend();
    void exportCsv();
    void exitWindow();
    // "Open": the last recording or a file from disk into the chart for playback.
    void openRecordingCommand();
    // Scan, drive match and load of one recording; false when nothing was loaded.
    bool openRecording(const QString& path, const QString& shownName, bool temporary);
    bool loadingFile() const { return m_playback->loading(); }
    // "Print": the chart with its signal list in the report preview.
    void printCommand();
    bool previewOpen() const { return m_previewOpen; }
    // The caption of the print preview: the report's name and the time window the chart shows.
    QString previewCaption() const { return m_previewCaption; }
    // Where the tool-bar arrangement is kept between runs.
    static ToolBarLayoutPlace layoutPlace();
    // The chart picture the print-out carries.
    QImage chartPicture() const;
    // Mouse mode 0 plot, 1 cursor, 2 zoom box, 3 scroll.
    void setMouseMode(int mode);
    // "Signal colors": the Signal Colors dialog.
    void selectColours();
    // "Custom sample rate": the Sample Rate dialog.
    void customSampleRate();
    // The node selectors from the network scan's result.
    void fillNodeSelectors();

    // Playback navigation over a loaded recording.
    void setLoadedRecording(int lines);
    bool recordingLoaded() const { return m_playback->recordingLoaded(); }
    void goHome() { m_playback->goHome(); }
    void stepForward(double seconds) { m_playback->stepForward(seconds); }
    void stepReverse(double seconds) { m_playback->stepReverse(seconds); }
    void toggleAutomaticPlayback() { m_playback->toggleAutomatic(); }
    bool automaticPlayback() const { return m_playback->automatic(); }

    // Plot_array without the readouts (playback), or with them (live).
    void plotChannel(int channel, double value, double reference, double minimum, bool readouts);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    void done(int result) override;

private:
    using Channel = TrendSettingsPages::Channel;
    Channel& channel(int k) { return m_pages->channels()[std::size_t(k - 1)]; } // 1..6

    void connectParts();
    void applySettings();
    void fillSignalSelectors();
    void setSampling(bool sampling);
    void updateCommands();
    void applyTimeSpan();
    void signalChosen(int k);
    void visibilityClicked(int k);
    void realValuesChanged();
    void triggerChannelChanged();
    void sampleRateChanged();
    void updateCursorReadout();
    void chartClicked(Qt::MouseButton button, double key);
    void displayTick();
    void elapsedTick();
    void stopDemo();
    void acquisitionStopped();
    TrendFileHeader recordingHeader() const;
    bool saveToFile();

    DriveLink& m_link;
    ProgramMemory& m_memory;
    PromptService& m_prompt;
    SettingsStore& m_store;
    EventLog& m_log;
    const WindowServices* m_services; // never null
    TrendFileWriter m_writer;
    TrendAcquisition m_acquisition;
    TrendRecorderSwitch m_recorder;
    TrendDisplaySettings m_settings;
    KeypadHost* m_keypad = nullptr;
    const NodeTable* m_nodes = nullptr;

    ToolBarHost* m_bars = nullptr;
    std::unique_ptr<TrendToolBars> m_commands;
    StripChart* m_chart = nullptr;
    std::unique_ptr<TrendChartExport> m_export;
    std::unique_ptr<TrendChartStyle> m_style;
    TrendSettingsPages* m_pages = nullptr;
    std::unique_ptr<TrendReadouts> m_readouts;
    std::unique_ptr<TrendChartFeed> m_feed;
    std::unique_ptr<TrendTraceColours> m_colours;
    std::unique_ptr<TrendPrintContent> m_print;
    std::unique_ptr<TrendRecordingView> m_recording;
    QLabel* m_hint = nullptr;
    TrendTopPanel* m_top = nullptr;
    TrendPlaybackNavigator* m_playback = nullptr;
    TrendDemo* m_demo = nullptr;

    QTimer* m_displayTimer = nullptr;
    QTimer* m_elapsedTimer = nullptr;

    bool m_settingsLoaded = false;
    bool m_shown = false;
    bool m_sampling = false;
    bool m_previewOpen = false;
    bool m_keypadCommand = false; // "Keypad": off on showing, on from the first start
    bool m_blink = false;
    int m_filledFirmware = -1;
    int m_elapsedSeconds = 0;
    QString m_previewCaption;
};

} // namespace kx
