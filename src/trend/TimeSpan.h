#pragma once

#include <QString>
#include <QStringList>

namespace kx {

// The chart's time span: one of 20 choices times the knob position / 100.
struct TimeSpan
{
    static constexpr int kDefaultIndex = 1; // "20 s"
    static constexpr int kDefaultKnob = 50;

    static QStringList choices();
    // Seconds of a choice at knob 100.
    static double choiceSeconds(int index);
    // Span in seconds for a choice and knob position 1..100.
    static double seconds(int index, int knob);
    // Timebase_label: knob / 100 x the choice's number, one decimal, " s", " min" or " hr".
    static QString label(int index, int knob);
};

} // namespace kx
