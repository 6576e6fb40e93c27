#pragma once

#include "trend/TrendConversion.h"

#include <QString>

#include <array>

namespace kx {

class SettingsStore;

// The gauge scaling slots of the "Signal Scaling" dialog (key SCL\SETTINGS, section SCALE): a
// maximum per slot, loaded once, and an active flag that is never stored and starts off. The
// monitor panel uses monitor slots 1..4; the trend slots are only loaded.
struct SignalScaling
{
    static constexpr int kSlots = 6;
    static constexpr double kLargest = 2000.0;
    static constexpr double kSmallest = 1.0; // what 0 or less becomes

    static QString key();

    std::array<double, kSlots> monitorMaximum{100.0, 100.0, 100.0, 100.0, 100.0, 100.0};
    std::array<bool, kSlots> monitorActive{};
    std::array<double, kSlots> trendMaximum{100.0, 100.0, 100.0, 100.0, 100.0, 100.0};
    std::array<bool, kSlots> trendActive{};

    // MSCALE1..6 and OSCALE1..6; a text that is not a number leaves its slot as it was.
    void load(SettingsStore& store);
    // "Accept" for monitor slot 1..6: the box's value and flag, the text stored as MSCALE<slot>.
    void acceptMonitor(SettingsStore& store, int slot, const QString& text, bool active);
    // What the gauges of a monitor take: the slot's maximum while it is active.
    ChannelScaling monitorScaling(int slot) const;

    // The box's text as a number (0 when it is none).
    static double parse(const QString& text);
    // Leaving the box: above 2000 becomes 2000, 0 or less becomes 1.
    static double limit(double value);
    static QString text(double value); // 2 decimals
};

} // namespace kx
