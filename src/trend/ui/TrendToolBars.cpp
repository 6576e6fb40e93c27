/*
 * Builds the trend window's tool bars from tables of command rows, each giving an action's object
 * name, its caption and the window call it runs, and keeps every resulting action in one map keyed
 * by object name. The constructor creates each bar through addBar, which hands the rows to
 * addCommandRows and stores the returned actions through keep. The sample-rate box, the
 * custom-rate command and the export button are added to their bars separately. update then turns
 * a State into enabled or disabled commands by name through enable, which needs every name to have
 * been stored while the bars were built.
 */
#include "trend/ui/TrendToolBars.h"

#include "trend/SampleRate.h"
#include "trend/ui/TrendChartExport.h"
#include "trend/ui/TrendRecorderWindow.h"
#include "trend/ui/TrendSettingsPages.h"
#include "widgets/ToolBarLayout.h"
#include "widgets/TypingRefusal.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace kx {

TrendToolBars::TrendToolBars(TrendRecorderWindow& window, ToolBarHost& host) : m_window(window)
{
    TrendRecorderWindow* w = &window;
    // page(index) returns a command that switches the settings pages to that tab: 1 is "Scaling",
    // 2 is "Triggering" and 3 is "Display", so "Set Y-Axis range" and "Change line width" both
    // open "Display".
    auto page = [w](int index) { return [w, index] { w->settingsPages().setCurrentIndex(index); }; };
    // The sign picks the direction and the size is passed on as a positive step: step(-1.0) runs
    // stepReverse(1.0), and step(0.1) runs stepForward(0.1).
    auto step = [w](double seconds) {
        return [w, seconds] { seconds > 0 ? w->stepForward(seconds) : w->stepReverse(-seconds); };
    };
    // The mode numbers follow the table below: 0 normal, 1 cursor, 2 zoom, 3 scroll.
    auto mode = [w](int m) { return [w, m] { w->setMouseMode(m); }; };
    QToolBar* scope = addBar(QStringLiteral("Oscilloscope"),
                             {{"StartB", QStringLiteral("Start Trending"), {}, [w] { w->startTrending(); }},
                              {"StopB", QStringLiteral("Stop Trending"), {}, [w] { w->stopTrending(); }},
                              {"ClearB", QStringLiteral("Clear trend"), {}, [w] { w->clearTrend(); }},
                              {"DigitalOperator1", QStringLiteral("Keypad"), {}, [w] { w->openKeypad(); }},
                              {"DemoMode", QStringLiteral("Demo mode"), {}, [w] { w->startDemo(); }}});
    QToolBar* recorder =
        addBar(QStringLiteral("Recorder"),
               {{"Recording", QStringLiteral("Recorder On"), {}, [w] { w->switchRecorderOn(); }},
                {"RecordOff", QStringLiteral("Recorder Off"), {}, [w] { w->switchRecorderOff(); }}});
    // The box is parented to the window and placed on the recorder bar, so it comes before the
    // custom-rate command added next.
    m_sampleBox = new QComboBox(w);
    m_sampleBox->setObjectName(QStringLiteral("SampleBox"));
    m_sampleBox->addItems(SampleRate::choices());
    m_sampleBox->setToolTip(QStringLiteral("Sample Rate"));
    refuseTyping(m_sampleBox);
    recorder->addWidget(m_sampleBox);
    // The custom-rate action is kept by name like the others so that update and enable can reach
    // it.
    keep(addCommandRows(recorder, w, {{"CustRate", QStringLiteral("Custom sample rate"), {}, [w] {
                                           w->customSampleRate();
                                       }}}));
    // It starts disabled; update opens it only while idle and while the box shows
    // SampleRate::kCustomIndex.
    enable("CustRate", false);
    QToolBar* playback = addBar(
        QStringLiteral("Playback"),
        {{"HOME", QStringLiteral("Home/Start point"), {}, [w] { w->goHome(); }},
         {"FASTREVERSE", QStringLiteral("Fast reverse <<"), {}, step(-1.0)},
         {"REVNORMAL", QStringLiteral("Reverse <"), {}, step(-0.1)},
         {"FWDNORMAL", QStringLiteral("Forward >"), {}, step(0.1)},
         {"FASTFORWARD", QStringLiteral("Fast forward >>"), {}, step(1.0)},
         {"AUTOMATIC", QStringLiteral("Automatic playback"), {}, [w] { w->toggleAutomaticPlayback(); }}});
    QToolBar* view = addBar(
        QStringLiteral("View"),
        {{"NormalModeOn1", QStringLiteral("Normal mode"), {}, mode(0)},
         {"CursorModeOn1", QStringLiteral("Cursor mode"), {}, mode(1)},
         {"ZoomModeOn1", QStringLiteral("Zoom mode"), {}, mode(2)},
         {"ScrollModeOn1", QStringLiteral("Scroll mode"), {}, mode(3)},
         {"ShowRealValues",
          QStringLiteral("Show real values"),
          {},
          [w] { w->settingsPages().realValues()->click(); }},
         {"Legend", QStringLiteral("Legend On/Off"), {}, [w] { w->settingsPages().legend()->click(); }},
         {"GridStyle",
          QStringLiteral("Change grid style"),
          {},
          [w] {
              // Steps through grid styles 0 to 4 and wraps: index 2 becomes 3, and index 4 (or
              // above) becomes 0.
              QComboBox* grid = w->settingsPages().grid();
              grid->setCurrentIndex(grid->currentIndex() >= 4 ? 0 : grid->currentIndex() + 1);
          }},
         {"YRange", QStringLiteral("Set Y-Axis range"), {}, page(3)}});
    // What the traces show and how: colours, widths, scaling and the trigger page.
    QToolBar* signalsBar =
        addBar(QStringLiteral("Signals"),
               {{"ChangeColors", QStringLiteral("Change colors"), {}, [w] { w->selectColours(); }},
                {"LineWidth", QStringLiteral("Change line width"), {}, page(3)},
                {"SetScaling", QStringLiteral("Set scaling"), {}, page(1)},
                {"Triggering", QStringLiteral("Triggering"), {}, page(2)}});
    QToolBar* network =
        addBar(QStringLiteral("Network"), {{"ScanNetw",
                                            QStringLiteral("Scan network "),
                                            {},
                                            [w] {
                                                // A scan can change which nodes answer, so the node
                                                // selectors are refilled afterwards; "Show network"
                                                // does the same.
                                                w->services().scan();
                                                w->fillNodeSelectors();
                                            }},
                                           {"SHOWNW", QStringLiteral("Show network"), {}, [w] {
                                                w->services().network();
                                                w->fillNodeSelectors();
                                            }}});
    QToolBar* menu = addBar(QStringLiteral("Menu Bar"),
                            {{"Playback", QStringLiteral("Open"), {}, [w] { w->openRecordingCommand(); }},
                             {"SaveRecord", QStringLiteral("Save"), {}, [w] { w->saveRecordingCommand(); }}});
    // The export button sits between "Save" and the rows added next, so it appears before "Copy to
    // clipboard".
    menu->addWidget(buildExportButton());
    keep(addCommandRows(
        menu, w,
        {{"CopytoClipboard1",
          QStringLiteral("Copy to clipboard"),
          {},
          [w] { w->chartExport().copyToClipboard(); }},
         {"Print", QStringLiteral("Print"), {}, [w] { w->printCommand(); }},
         {"SetupPrinter1",
          QStringLiteral("Printer configuration"),
          {},
          [w] {
              // setupPrinter is a callable member; when none is set, the command does nothing.
              if (w->setupPrinter)
                  w->setupPrinter();
          }},
         {"HELP", QStringLiteral("Help"), {}, [w] { w->services().help(QStringLiteral("TrendRecorder")); }},
         {"CloseB", QStringLiteral("Exit"), {}, [w] { w->exitWindow(); }}}));

    // Rows of bars, so every command stays in sight at the window's normal width; the user may
    // rearrange them, and the arrangement is kept. No row is wider than a 1024-pixel screen.
    // The playback bar is the widest: it keeps a row to itself.
    const QList<QList<QToolBar*>> rows{{menu, network}, {scope, signalsBar}, {recorder}, {playback}, {view}};
    for (const QList<QToolBar*>& row : rows) {
        for (QToolBar* b : row)
            host.addToolBar(Qt::TopToolBarArea, b);
        // A break follows every row, the last included, so each listed row starts on its own line.
        host.addToolBarBreak(Qt::TopToolBarArea);
    }
}

QToolBar* TrendToolBars::addBar(const QString& title, std::initializer_list<CommandRow> rows)
{
    // The bar's object name is its title, which gives each bar its own name when the arrangement
    // is kept. Buttons show text only.
    auto* bar = new QToolBar(title, &m_window);
    bar->setObjectName(title);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    keep(addCommandRows(bar, &m_window, rows));
    return bar;
}

void TrendToolBars::keep(const QList<QAction*>& actions)
{
    // Null entries are skipped; a later action with the same object name replaces the earlier one
    // in the map.
    for (QAction* action : actions) {
        if (action)
            m_actions[action->objectName()] = action;
    }
}

QToolButton* TrendToolBars::buildExportButton()
{
    TrendRecorderWindow* w = &m_window;
    m_exportButton = new QToolButton(w);
    m_exportButton->setObjectName(QStringLiteral("ExportTrend"));
    m_exportButton->setText(QStringLiteral("Export trend"));
    // InstantPopup opens the menu on any press of the button, since the button has no command of
    // its own.
    m_exportButton->setPopupMode(QToolButton::InstantPopup);
    auto* exportMenu = new QMenu(m_exportButton);
    auto picture = [w](TrendChartExport::Picture kind) {
        return [w, kind] { w->chartExport().exportPicture(kind, w->services().project()); };
    };
    const CommandRow items[] = {
        {"METAFILE",
         QStringLiteral("&Enhanced Metafile (*.WMF)"),
         {},
         picture(TrendChartExport::Picture::Metafile)},
        {"BITMAP", QStringLiteral("Bitmap (*.BMP)"), {}, picture(TrendChartExport::Picture::Bitmap)},
        {"JPEG", QStringLiteral("JPEG File (*.JPG)"), {}, picture(TrendChartExport::Picture::Jpeg)},
        {"CSVEXPORT", QStringLiteral("Visible data as CSV (*.CSV)"), {}, [w] { w->exportCsv(); }}};
    // These items go into the menu instead of a bar, so they are connected and stored here instead
    // of through addCommandRows.
    for (const CommandRow& item : items) {
        QAction* action = exportMenu->addAction(item.caption);
        action->setObjectName(QString::fromLatin1(item.name));
        QObject::connect(action, &QAction::triggered, w, item.run);
        m_actions[action->objectName()] = action;
    }
    m_exportButton->setMenu(exportMenu);
    // "ExportTrend" maps to the menu's own action, so enable("ExportTrend") reaches it; update
    // also sets the button itself.
    m_actions[QStringLiteral("ExportTrend")] = exportMenu->menuAction();
    return m_exportButton;
}

void TrendToolBars::enable(const char* name, bool on)
{
    // The name must have been stored while the bars were built.
    m_actions[QString::fromLatin1(name)]->setEnabled(on);
}

void TrendToolBars::update(const State& s)
{
    // Most commands need idle: neither sampling nor reading a recording in.
    const bool idle = !s.sampling && !s.loading;
    enable("StartB", idle && s.live);
    enable("StopB", s.sampling);
    enable("ClearB", idle);
    enable("Playback", idle);
    enable("Print", idle);
    // Saving needs an idle, live window with the recorder off.
    enable("SaveRecord", idle && !s.recording && s.live);
    enable("ExportTrend", idle && !s.recording);
    m_exportButton->setEnabled(idle && !s.recording);
    enable("CopytoClipboard1", idle && !s.recording && s.live);
    enable("Recording", idle && s.live && !s.recording);
    enable("RecordOff", idle && s.recording);
    enable("DigitalOperator1", s.keypad);
    // The demo is offered only offline, when it is not already running and no recording is in the
    // chart.
    enable("DemoMode", idle && !s.live && !s.demo && !s.loaded);
    enable("ShowRealValues", idle);
    enable("Triggering", idle);
    // The box's index is read when update runs, so a later change of the box shows up only at the
    // next update.
    enable("CustRate", idle && m_sampleBox->currentIndex() == SampleRate::kCustomIndex);
    for (const char* name : {"NormalModeOn1", "CursorModeOn1", "ZoomModeOn1", "ScrollModeOn1"})
        enable(name, idle);
    // The playback commands need an idle window with a recording loaded.
    for (const char* name : {"HOME", "FASTREVERSE", "REVNORMAL", "FWDNORMAL", "FASTFORWARD", "AUTOMATIC"})
        enable(name, idle && s.loaded);
    m_sampleBox->setEnabled(idle);
}

} // namespace kx
