/*
 * Loads one recording into the trend window while a load window shows its progress. open() puts up
 * the load window and passes this object, as the load view, to the loader; the loader's callbacks
 * then copy the file's scaling, title, signals and rows onto the window's parts. m_loadWindow and
 * m_shownName are set only for the span of open(), so beginRows and loadProgress must be called
 * from inside loader.open(). beginRows clears the chart and stops its redrawing, and endRows turns
 * redrawing back on and restores the time window that starts at the first row.
 */
#include "trend/ui/TrendRecordingView.h"

#include "trend/TrendDisplaySettings.h"
#include "trend/ui/StripChart.h"
#include "trend/ui/TrendLoadWindow.h"
#include "trend/ui/TrendPlaybackNavigator.h"
#include "trend/ui/TrendSettingsPages.h"
#include "trend/ui/TrendTopPanel.h"
#include "widgets/SevenSegmentDisplay.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>

namespace kx {

TrendRecordingView::TrendRecordingView(const Parts& parts, const QString& title, WindowSteps steps)
    : m_parts(parts), m_title(title), m_steps(std::move(steps))
{
}

bool TrendRecordingView::open(TrendRecordingLoader& loader, const QString& path, const QString& shownName,
                              bool temporary, const std::function<void(TrendLoadWindow&)>& shown)
{
    // The load window lives on the stack for the whole load and is closed before open() returns.
    TrendLoadWindow window(&m_parts.window);
    // Abort in the load window only asks the loader to stop; the loader is captured by reference,
    // which is valid because the window dies inside this call.
    QObject::connect(&window, &TrendLoadWindow::abortRequested, &window,
                     [&loader] { loader.requestAbort(); });
    window.show();
    if (shown)
        shown(window);
    m_loadWindow = &window;
    m_shownName = shownName;
    // Only Outcome::Loaded counts as success; every other outcome returns false.
    const bool loaded =
        loader.open(path, temporary, m_parts.settings, *this) == TrendRecordingLoader::Outcome::Loaded;
    // Cleared before closing, so no later callback can reach the destroyed window.
    m_loadWindow = nullptr;
    window.close();
    return loaded;
}

void TrendRecordingView::scalingTaken()
{
    const TrendDisplaySettings& s = m_parts.settings;
    for (int k = 1; k <= kTrendChannels; ++k) {
        const std::size_t i = std::size_t(k - 1);
        TrendSettingsPages::Channel& c = m_parts.pages.channels()[i];
        // Only the check box is blocked: its toggled handler on the pages would otherwise write
        // the value back and emit changed for each channel.
        const QSignalBlocker block(c.scaleActive);
        c.scaleActive->setChecked(s.scaleActive[i]);
        c.minimum->setText(s.minimumTexts[i]);
        c.maximum->setText(s.maximumTexts[i]);
        c.unit->setText(s.units[i]);
    }
}

void TrendRecordingView::recordingFound(const QDateTime& modified)
{
    // An invalid modification time falls back to the current date.
    m_parts.window.setWindowTitle(m_title + QStringLiteral(" : ") + m_shownName + QStringLiteral(" : ") +
                                  (modified.isValid() ? modified : QDateTime::currentDateTime())
                                      .toString(QStringLiteral("MM/dd/yyyy")));
}

void TrendRecordingView::driveMatched()
{
    m_steps.driveChanged();
}

std::array<int, kTrendChannels> TrendRecordingView::beginRows(const ScannedTrendFile& file, int lines)
{
    StripChart& chart = m_parts.chart;
    m_steps.plotMode();
    std::array<int, kTrendChannels> shown{};
    for (int k = 1; k <= kTrendChannels; ++k) {
        const std::size_t i = std::size_t(k - 1);
        TrendSettingsPages::Channel& c = m_parts.pages.channels()[i];
        const int index = file.signalIndexes[i];
        // A file index outside this selector's entries falls back to 0, so with 5 entries an index
        // of 9 shows the channel as unused.
        c.signal->setCurrentIndex(index >= 0 && index < c.signal->count() ? index : 0);
        shown[i] = c.signal->currentIndex();
        // Index 0 is taken to mean no signal; such a channel is hidden and named "-" on the chart.
        const bool used = shown[i] > 0;
        c.visible->setChecked(used);
        chart.setChannel(k, used, used ? c.signal->currentText() : QStringLiteral("-"));
    }
    // Loading is set before commandsChanged so that the command update sees the load in progress.
    m_parts.playback.setLoading(true);
    m_steps.commandsChanged();
    m_parts.top.setPlaybackRange(lines);
    m_parts.top.position()->setValue(lines);
    m_parts.playback.forget();
    chart.clearData();
    // With real values shown, the top of the axis drops to 0.1; in addRow, any real value above it
    // then turns on automatic scaling.
    if (m_parts.pages.realValues()->isChecked())
        chart.setYRange(chart.yAxis->range().lower, 0.1);
    // The span is read once; m_home starts at 0 so that a file with no rows still gets a defined
    // window in endRows.
    m_span = m_parts.top.spanSeconds();
    m_home = 0.0;
    // Drawing waits for the end of the load: the events pumped for the load window would
    // otherwise redraw the growing chart a hundred times.
    chart.setUpdatesEnabled(false);
    m_loadWindow->showWaitCursor();
    return shown;
}

void TrendRecordingView::addRow(const TrendLoadedRow& row)
{
    StripChart& chart = m_parts.chart;
    // The first row fixes the start of playback and places the time window there.
    if (row.line == 1) {
        m_home = row.key;
        chart.setXWindow(row.key, m_span);
    }
    chart.openRow(row.key);
    // Checked on every row, because switching on automatic scaling below changes the check box's
    // partners.
    const bool fixedY = m_parts.pages.realValues()->isChecked() && !m_parts.settings.autoY;
    for (int k = 1; k <= kTrendChannels; ++k) {
        const std::size_t i = std::size_t(k - 1);
        if (!row.used[i])
            continue;
        if (fixedY && row.values[i] > chart.yAxis->range().upper) {
            // Real values beyond the fixed axis: let the chart find its range.
            m_parts.pages.switchOnAutomaticScaling();
        }
        m_steps.plot(k, row.values[i], row.references[i], row.minimums[i]);
    }
}

bool TrendRecordingView::loadProgress(int percent)
{
    m_loadWindow->setProgress(percent);
    // The window stays alive while a long file loads; Abort is heard here.
    QCoreApplication::processEvents();
    // Always true: stopping goes through loader.requestAbort() instead.
    return true;
}

void TrendRecordingView::endRows(bool ok, int lines)
{
    StripChart& chart = m_parts.chart;
    // Turned back on first so that the refresh at the end draws the loaded data.
    chart.setUpdatesEnabled(true);
    // A failed load drops the partial data, and the navigator is then given 0 lines.
    if (!ok)
        chart.clearData();
    m_parts.playback.setLoading(false);
    chart.setXWindow(m_home, m_span);
    // Fixed Y keeps the current top and sets the bottom: -120 for Pos/Neg ranging (index 1),
    // otherwise 0.
    if (!m_parts.settings.autoY)
        chart.setYRange(m_parts.settings.yRanging == 1 ? -120.0 : 0.0, chart.yAxis->range().upper);
    m_parts.playback.setLoadedRecording(ok ? lines : 0);
    m_steps.commandsChanged();
    chart.refresh();
}

} // namespace kx
