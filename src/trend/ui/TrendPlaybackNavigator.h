#pragma once

#include <QObject>

class QTimer;

namespace kx {

class StripChart;
class TrendTopPanel;

// Moving through a recording loaded into the chart: home, the steps, the tracking bar and automatic
// playback, which rides the window's display timer (its speed sets the timer's period).
class TrendPlaybackNavigator : public QObject
{
public:
    TrendPlaybackNavigator(StripChart& chart, TrendTopPanel& panel, QTimer& displayTimer, QObject* parent);

    // A recording of `lines` rows is in the chart (0: none); its home is the time window shown now.
    void setLoadedRecording(int lines);
    // The chart is being refilled: no recording to move through until the next setLoadedRecording.
    void forget() { m_lines = 0; }
    bool recordingLoaded() const { return m_lines > 0; }
    bool automatic() const { return m_automatic; }
    // While a recording is being read in, navigation is ignored.
    void setLoading(bool on) { m_loading = on; }
    bool loading() const { return m_loading; }

    // Back to the home window; while automatic playback runs, it only ends that.
    void goHome();
    void stepForward(double seconds);
    void stepReverse(double seconds);
    void toggleAutomatic();
    void stopAutomatic();
    // One tick of automatic playback: 0.1 s on, or home at the recording's end.
    void advance();

private:
    void track(int position);

    StripChart& m_chart;
    TrendTopPanel& m_panel;
    QTimer& m_timer;
    int m_lines = 0;
    double m_homeFrom = 0.0; // s since the epoch
    double m_homeSpan = 0.0; // s
    bool m_automatic = false;
    bool m_loading = false;
};

} // namespace kx
