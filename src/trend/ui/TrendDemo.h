#pragma once

#include <QObject>

class QTimer;

namespace kx {

class StripChart;
class TrendChart;

// "Demo mode" without a drive: channel 1, titled "Output Freq. (Simulation)", draws a triangle wave
// that climbs by 1 every 50 ms from 0 to 60 and falls back, against 60 as its 100 % reference.
class TrendDemo : public QObject
{
public:
    // `feed` takes the values as the acquisition would hand them (readouts included).
    TrendDemo(StripChart& chart, TrendChart& feed, QObject* parent);

    // A fresh chart whose time window, `span` seconds wide, starts now.
    void start(double span);
    void stop();
    bool running() const;

private:
    void tick();

    StripChart& m_chart;
    TrendChart& m_feed;
    QTimer* m_timer;
    int m_value = 0;
    int m_step = 1;
};

} // namespace kx
