#pragma once

#include <QDateTime>

namespace kx {

// What acquisition and playback need of the strip chart: rows stamped with PC time, a value per
// channel at the current row, and one repaint per complete cycle.
class TrendChart
{
public:
    static constexpr int kCapacity = 50000; // rows the chart keeps

    virtual ~TrendChart() = default;
    virtual void clearData() = 0;
    // Opens a row at this time; later values go to it. Returns its index.
    virtual int openRow(const QDateTime& time) = 0;
    virtual int rowCount() const = 0;
    // Plot_array: channel 1..6, the real value, its 100 % reference and minimum.
    virtual void plotValue(int channel, double value, double reference, double minimum) = 0;
    // After channel 6: draw what the cycle added.
    virtual void endCycle() = 0;
};

} // namespace kx
