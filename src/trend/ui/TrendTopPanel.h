#pragma once

#include <QWidget>

class QComboBox;
class QDateTime;
class QLabel;
class QScrollBar;
class QSlider;

namespace kx {

class Knob;
class LedIndicator;
class SevenSegmentDisplay;

// The trend window's top panel: the clock and elapsed time, the time span (`TimeBase` list and
// `PKNOB`), the playback speed and tracking bars, the recorder's sample counter and the recording and
// trigger LEDs. The window acts on its controls.
class TrendTopPanel : public QWidget
{
    Q_OBJECT

public:
    explicit TrendTopPanel(QWidget* parent = nullptr);

    QComboBox* timeBase() const { return m_timeBase; }
    Knob* knob() const { return m_knob; }
    QSlider* speed() const { return m_speed; }
    QScrollBar* playbackBar() const { return m_playbackBar; }
    SevenSegmentDisplay* position() const { return m_position; }
    LedIndicator* recordLed() const { return m_recordLed; }
    LedIndicator* triggerLed() const { return m_triggerLed; }

    // The span the list and knob choose, in seconds; its label follows.
    double spanSeconds() const;
    void showSpanLabel();
    // The time span list and knob at these positions, without announcing the change.
    void setSpan(int timeBase, int knob);
    void showClock(const QDateTime& now, bool ampm);
    void clearClock();
    void showElapsed(int seconds);
    // The tracking bar over `lines` of a recording (none: empty), at its first line, without signals.
    void setPlaybackRange(int lines);

private:
    QLabel* m_date = nullptr;
    QLabel* m_time = nullptr;
    QLabel* m_elapsed = nullptr;
    QComboBox* m_timeBase = nullptr;
    Knob* m_knob = nullptr;
    QLabel* m_timeLabel = nullptr;
    QSlider* m_speed = nullptr;
    QScrollBar* m_playbackBar = nullptr;
    SevenSegmentDisplay* m_position = nullptr;
    LedIndicator* m_recordLed = nullptr;
    LedIndicator* m_triggerLed = nullptr;
};

} // namespace kx
