/*
 * Builds the trend window's top strip as one horizontal row. From left to right it holds a date,
 * time and elapsed grid, the Time Span group (list, knob and span label), the playback speed and
 * tracking bars, the recorder sample counter and two LEDs, then a stretch that keeps them all to
 * the left. The window reaches the controls through the header's getters and drives the readouts
 * through the show and set methods. The knob's reading and the span label both come from TimeSpan,
 * given the list's current index and the knob value. A change to either control shows in the label
 * only after showSpanLabel runs.
 */
#include "trend/ui/TrendTopPanel.h"

#include "trend/TimeSpan.h"
#include "widgets/Knob.h"
#include "widgets/LedIndicator.h"
#include "widgets/SevenSegmentDisplay.h"
#include "widgets/TypingRefusal.h"

#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QSlider>

namespace kx {

TrendTopPanel::TrendTopPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TopPanel"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // Each value label gets an object name; the caption labels beside them stay unnamed.
    auto label = [this](const char* name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    auto* clock = new QGridLayout;
    clock->addWidget(new QLabel(QStringLiteral("Date:"), this), 0, 0);
    clock->addWidget(m_date = label("Datedisplay", QStringLiteral("-")), 0, 1);
    clock->addWidget(new QLabel(QStringLiteral("Time:"), this), 1, 0);
    clock->addWidget(m_time = label("Timedisplay", QStringLiteral("-")), 1, 1);
    clock->addWidget(new QLabel(QStringLiteral("Elapsed:"), this), 2, 0);
    clock->addWidget(m_elapsed = label("Timelabel", QStringLiteral("00:00.00")), 2, 1);
    row->addLayout(clock);

    auto* span = new QGroupBox(QStringLiteral("Time Span"), this);
    auto* spanRow = new QHBoxLayout(span);
    m_timeBase = new QComboBox(span);
    m_timeBase->setObjectName(QStringLiteral("TimeBase"));
    m_timeBase->setAccessibleName(QStringLiteral("Time span range"));
    m_timeBase->addItems(TimeSpan::choices());
    refuseTyping(m_timeBase);
    m_knob = new Knob(span);
    m_knob->setObjectName(QStringLiteral("PKNOB"));
    m_knob->setAccessibleName(QStringLiteral("Time span"));
    // The lambda reads m_timeBase each time it is called, so the knob's reading follows the list's
    // choice with no reformatting; m_timeBase must already exist here.
    m_knob->setReadingFormat([this](int knob) { return TimeSpan::label(m_timeBase->currentIndex(), knob); });
    // Knob positions 1..100 are read within whichever range the list picks; TimeSpan turns the
    // pair into seconds and text.
    m_knob->setRange(1, 100);
    m_knob->setValue(TimeSpan::kDefaultKnob);
    m_timeLabel = new QLabel(span);
    m_timeLabel->setObjectName(QStringLiteral("Timebase_label"));
    m_timeLabel->setMinimumWidth(60);
    spanRow->addWidget(m_timeBase);
    spanRow->addWidget(m_knob);
    spanRow->addWidget(m_timeLabel);
    row->addWidget(span);

    auto* play = new QGridLayout;
    play->addWidget(new QLabel(QStringLiteral("Playback speed:"), this), 0, 0);
    m_speed = new QSlider(Qt::Horizontal, this);
    m_speed->setObjectName(QStringLiteral("Speedbar"));
    m_speed->setAccessibleName(QStringLiteral("Playback speed"));
    m_speed->setRange(1, 20);
    m_speed->setValue(10);
    play->addWidget(m_speed, 0, 1);
    play->addWidget(new QLabel(QStringLiteral("Playback tracking:"), this), 1, 0);
    m_playbackBar = new QScrollBar(Qt::Horizontal, this);
    m_playbackBar->setObjectName(QStringLiteral("PLAYBACKBAR"));
    m_playbackBar->setAccessibleName(QStringLiteral("Playback tracking"));
    // The bar starts with the empty range 0..0, the same state that setPlaybackRange(0) leaves.
    m_playbackBar->setRange(0, 0);
    m_playbackBar->setMinimumWidth(160);
    play->addWidget(m_playbackBar, 1, 1);
    row->addLayout(play);

    auto* counter = new QVBoxLayout;
    counter->addWidget(new QLabel(QStringLiteral("Recorder Sample#"), this));
    m_position = new SevenSegmentDisplay(5, this);
    m_position->setObjectName(QStringLiteral("POSREADOUT"));
    m_position->setAccessibleName(QStringLiteral("Recorder Sample#"));
    counter->addWidget(m_position);
    row->addLayout(counter);

    auto* leds = new QVBoxLayout;
    m_recordLed = new LedIndicator(QStringLiteral("Recording"), this);
    m_recordLed->setObjectName(QStringLiteral("RECORDLED"));
    m_triggerLed = new LedIndicator(QStringLiteral("Triggering"), this);
    m_triggerLed->setObjectName(QStringLiteral("TRGLED"));
    m_triggerLed->setColour(QColor(255, 170, 0));
    leds->addWidget(m_recordLed);
    leds->addWidget(m_triggerLed);
    row->addLayout(leds);
    row->addStretch(1);
}

double TrendTopPanel::spanSeconds() const
{
    return TimeSpan::seconds(m_timeBase->currentIndex(), m_knob->value());
}

void TrendTopPanel::showSpanLabel()
{
    m_timeLabel->setText(TimeSpan::label(m_timeBase->currentIndex(), m_knob->value()));
}

void TrendTopPanel::setSpan(int timeBase, int knob)
{
    // Both controls' signals are blocked, so their listeners don't react to a change made in code;
    // the span label is not updated here.
    const QSignalBlocker b1(m_timeBase);
    const QSignalBlocker b2(m_knob);
    m_timeBase->setCurrentIndex(timeBase);
    m_knob->setValue(knob);
}

void TrendTopPanel::showClock(const QDateTime& now, bool ampm)
{
    // With the ap suffix, Qt shows hh in 12-hour form, so 14:05:09 reads "02:05:09 pm"; otherwise
    // it reads "14:05:09".
    m_time->setText(now.toString(ampm ? QStringLiteral("hh:mm:ss ap") : QStringLiteral("hh:mm:ss")));
    m_date->setText(now.toString(QStringLiteral("MM/dd/yyyy")));
}

void TrendTopPanel::clearClock()
{
    // Only the time and elapsed readouts reset; the date keeps its last value.
    m_time->setText(QStringLiteral("-"));
    showElapsed(0);
}

void TrendTopPanel::showElapsed(int s)
{
    // Hours, minutes and seconds, each at least two digits: 3725 s gives 01:02.05, and past 99
    // hours the first field just widens.
    m_elapsed->setText(QStringLiteral("%1:%2.%3")
                           .arg(s / 3600, 2, 10, QLatin1Char('0'))
                           .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
                           .arg(s % 60, 2, 10, QLatin1Char('0')));
}

void TrendTopPanel::setPlaybackRange(int lines)
{
    const QSignalBlocker block(m_playbackBar);
    // Lines count from 1, so 250 lines gives range 1..250 at value 1; zero or a negative count
    // gives the empty range 0..0 at 0.
    m_playbackBar->setRange(lines > 0 ? 1 : 0, qMax(0, lines));
    m_playbackBar->setValue(lines > 0 ? 1 : 0);
}

} // namespace kx
