/*
 * Moves the chart's time window through a recording loaded into it. setLoadedRecording stores the
 * row count and keeps the window shown at that moment as home. After that, the steps, the playback
 * scroll bar and automatic playback shift the window, and each move ends with a chart refresh.
 * Automatic playback has no timer of its own: toggling it changes the period of the shared display
 * timer, and that timer's owner calls advance on each tick. While m_loading is set, home, the
 * steps, the toggle and advance do nothing.
 */
#include "trend/ui/TrendPlaybackNavigator.h"

#include "trend/ui/StripChart.h"
#include "trend/ui/TrendTopPanel.h"
#include "widgets/SevenSegmentDisplay.h"

#include <QScrollBar>
#include <QSlider>
#include <QTimer>

namespace kx {

namespace {
constexpr int kDisplayPeriod = 250; // ms, the clock's tick without playback

// For example, speed 1 gives 500 ms, speed 10 gives 275 ms and speed 20 gives 25 ms.
int playbackPeriod(int speed) // 1..20 -> 500..25 ms
{
    return 525 - 25 * speed;
}
} // namespace

TrendPlaybackNavigator::TrendPlaybackNavigator(StripChart& chart, TrendTopPanel& panel, QTimer& displayTimer,
                                               QObject* parent)
    : QObject(parent), m_chart(chart), m_panel(panel), m_timer(displayTimer)
{
    // A speed change retimes the timer only during automatic playback. Otherwise the timer keeps
    // the 250 ms display tick.
    connect(panel.speed(), &QSlider::valueChanged, this, [this](int v) {
        if (m_automatic)
            m_timer.setInterval(playbackPeriod(v));
    });
    connect(panel.playbackBar(), &QScrollBar::valueChanged, this, &TrendPlaybackNavigator::track);
}

void TrendPlaybackNavigator::setLoadedRecording(int lines)
{
    m_lines = lines;
    m_homeFrom = m_chart.xMin();
    m_homeSpan = m_chart.xMax() - m_chart.xMin();
    m_panel.setPlaybackRange(lines);
    // The position display starts at the last row.
    m_panel.position()->setValue(lines);
}

void TrendPlaybackNavigator::track(int position)
{
    // This guards the division by m_lines and an empty chart.
    if (m_lines <= 0 || m_chart.rowCount() == 0)
        return;
    const double first = m_chart.firstKey();
    const double last = m_chart.lastKey();
    // The bar position maps linearly onto the recording's time. With keys 0..100 s and 200 lines,
    // position 50 starts the window at 25 s, and the span is the panel's current span.
    m_chart.setXWindow(first + (last - first) / m_lines * position, m_panel.spanSeconds());
    m_panel.position()->setValue(position);
    m_chart.refresh();
}

void TrendPlaybackNavigator::goHome()
{
    if (m_loading)
        return;
    // While playback runs, Home only stops it and leaves the window where it is.
    if (m_automatic) {
        stopAutomatic();
        return;
    }
    if (!recordingLoaded())
        return;
    m_chart.setXWindow(m_homeFrom, m_homeSpan);
    m_chart.refresh();
}

void TrendPlaybackNavigator::stepForward(double seconds)
{
    // Stepping stops once the window's right edge has passed the last sample.
    if (m_loading || !recordingLoaded() || m_chart.xMax() > m_chart.lastKey())
        return;
    m_chart.moveX(seconds);
    m_chart.refresh();
}

void TrendPlaybackNavigator::stepReverse(double seconds)
{
    // Stepping stops once the left edge reaches the first sample.
    if (m_loading || !recordingLoaded() || m_chart.xMin() <= m_chart.firstKey())
        return;
    m_chart.moveX(-seconds);
    m_chart.refresh();
}

void TrendPlaybackNavigator::toggleAutomatic()
{
    if (m_loading || !recordingLoaded())
        return;
    m_automatic = !m_automatic;
    m_timer.setInterval(m_automatic ? playbackPeriod(m_panel.speed()->value()) : kDisplayPeriod);
}

void TrendPlaybackNavigator::stopAutomatic()
{
    m_automatic = false;
    m_timer.setInterval(kDisplayPeriod);
}

void TrendPlaybackNavigator::advance()
{
    if (m_loading)
        return;
    // Past the end, goHome is called. Because playback is automatic, goHome stops playback rather
    // than jumping home.
    if (m_chart.lastKey() < m_chart.xMax()) {
        goHome();
    } else {
        // At speed 20 the timer fires every 25 ms, so 40 ticks of 0.1 s play 4 s of recording per
        // second.
        m_chart.moveX(0.1);
        m_chart.refresh();
    }
}

} // namespace kx
