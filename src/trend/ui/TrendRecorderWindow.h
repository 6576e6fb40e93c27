#pragma once

#include "trend/TrendAcquisition.h"
#include "trend/TrendChart.h"
#include "trend/TrendDisplaySettings.h"
#include "trend/TrendFileWriter.h"
#include "trend/TrendRecordingLoader.h"
#include "trend/ui/TrendSettingsPages.h"
#include "widgets/CommandRows.h"
#include "widgets/WindowServices.h"

#include <QDialog>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class QAction;
class QComboBox;
class QLabel;
class QTimer;
class QToolBar;
class QToolButton;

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
class TrendPlaybackNavigator;

// "Trendrecorder" (TOscilloscope): up to six drive signals on a strip chart, live while the
// program is online, playback-only offline. Acquisition and recording are the trend logic's;
// this window owns the controls, the chart and the stored display settings.
class TrendRecorderWindow : public QDialog, public TrendChart, private TrendLoadView
{
    Q_OBJECT

public:
    TrendRecorderWindow(DriveLink& link, ProgramMemory& memory, PromptService& prompt,
                        SettingsStore& settings, EventLog& log, PollOwner& owner, QWidget* parent = nullptr);
    ~TrendRecorderWindow() override;

    // The program's services (modal runner, network scan and tree, help, project name); none until set.
    void setServices(const WindowServices& services);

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
    const TrendDisplaySettings& displaySettings() const { return m_settings; }
    bool playbackOnly() const { return m_acquisition.playbackOnly(); }
    bool demoRunning() const;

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
    bool loadingFile() const { return m_loading; }
    // "Print": the chart with its signal list in the report preview.
    void printCommand();
    bool previewOpen() const { return m_previewOpen; }
    // The caption of the print preview: the report's name and the time window the chart shows.
    QString previewCaption() const { return m_previewCaption; }
    // Where the tool-bar arrangement is kept between runs.
    static ToolBarLayoutPlace layoutPlace();
    // The chart picture the print-out carries.
    QImage chartPicture() const;

    // Playback navigation over a loaded recording.
    void setLoadedRecording(int lines);
    bool recordingLoaded() const;
    void goHome();
    void stepForward(double seconds);
    void stepReverse(double seconds);
    void toggleAutomaticPlayback();
    bool automaticPlayback() const;

    // Plot_array without the readouts (playback), or with them (live).
    void plotChannel(int channel, double value, double reference, double minimum, bool readouts);

    // TrendChart.
    void clearData() override;
    int openRow(const QDateTime& time) override;
    int rowCount() const override;
    void plotValue(int channel, double value, double reference, double minimum) override;
    void endCycle() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    void done(int result) override;

private:
    using Channel = TrendSettingsPages::Channel;
    Channel& channel(int k) { return m_pages->channels()[std::size_t(k - 1)]; } // 1..6

    void keep(const QList<QAction*>& actions);
    QToolBar* addBar(const QString& title, std::initializer_list<CommandRow> rows);
    QToolButton* buildExportButton();
    void connectTopPanel();
    void connectPages();
    void settingsChanged();
    void buildToolBars();

    void applySettings();
    void fillSignalSelectors();
    void fillNodeSelectors();
    void resetReadouts();
    void setSampling(bool sampling);
    void updateCommands();
    void applyTimeSpan();
    void signalChosen(int k);
    void visibilityClicked(int k);
    void chooseColour(int k);
    void applyColour(int k, quint32 rgb, bool swatch);
    void selectColours();
    void realValuesChanged();
    void applyYRanging();
    void triggerChannelChanged();
    void sampleRateChanged();
    void customSampleRate();
    void updateCursorReadout();
    void chartClicked(Qt::MouseButton button, double key);
    void setMouseMode(int mode);
    void displayTick();
    void elapsedTick();
    void demoTick();
    void stopDemo();
    void acquisitionStopped();
    TrendFileHeader recordingHeader() const;
    // TrendLoadView: a recording coming in.
    void scalingTaken() override;
    void recordingFound(const QDateTime& modified) override;
    void driveMatched() override;
    std::array<int, kTrendChannels> beginRows(const ScannedTrendFile& file, int lines) override;
    void addRow(const TrendLoadedRow& row) override;
    bool loadProgress(int percent) override;
    void endRows(bool ok, int lines) override;
    bool saveToFile();
    QString shownTimeWindow() const;

    DriveLink& m_link;
    ProgramMemory& m_memory;
    PromptService& m_prompt;
    SettingsStore& m_store;
    ToolBarHost* m_bars = nullptr;
    EventLog& m_log;
    PollOwner& m_owner;
    const WindowServices* m_services; // never null
    TrendFileWriter m_writer;
    TrendAcquisition m_acquisition;
    TrendDisplaySettings m_settings;
    KeypadHost* m_keypad = nullptr;
    const NodeTable* m_nodes = nullptr;

    StripChart* m_chart = nullptr;
    std::unique_ptr<TrendChartExport> m_export;
    TrendSettingsPages* m_pages = nullptr;
    QLabel* m_hint = nullptr;
    TrendTopPanel* m_top = nullptr;
    TrendPlaybackNavigator* m_playback = nullptr;
    QComboBox* m_sampleBox = nullptr;
    std::map<QString, QAction*> m_actions;

    QTimer* m_displayTimer = nullptr;
    QTimer* m_elapsedTimer = nullptr;
    QTimer* m_demoTimer = nullptr;

    bool m_settingsLoaded = false;
    bool m_shown = false;
    bool m_sampling = false;
    bool m_loading = false;
    bool m_previewOpen = false;
    bool m_keypadCommand = false; // "Keypad": off on showing, on from the first start
    bool m_blink = false;
    int m_filledFirmware = -1;
    int m_elapsedSeconds = 0;
    int m_demoValue = 0;
    int m_demoStep = 1;
    struct AxisShown
    {
        bool autoY, maxAdjust, minAdjust;
        int yRanging;
    } m_shownAxis{true, true, true, 0}; // what the chart's Y axis was last set from
    std::array<QString, kTrendChannels> m_printNames;
    QString m_previewCaption;
    TrendLoadWindow* m_loadWindow = nullptr; // while a recording loads
    QString m_loadShownName;
    double m_loadSpan = 0.0;
    double m_loadHome = 0.0;
};

} // namespace kx
