#pragma once

#include "trend/TrendChart.h"

namespace kx {

class StripChart;
class TrendReadouts;
class TrendSettingsPages;
struct TrendDisplaySettings;

// What acquisition, playback and the demo hand the strip chart (Plot_array): rows stamped with PC
// time, each value drawn as a percentage or in real units, and, when asked, the channel's readouts.
class TrendChartFeed : public TrendChart
{
public:
    TrendChartFeed(StripChart& chart, const TrendSettingsPages& pages, const TrendDisplaySettings& settings,
                   TrendReadouts& readouts)
        : m_chart(chart), m_pages(pages), m_settings(settings), m_readouts(readouts)
    {
    }

    // While sampling, each cycle's end moves the time window along with the newest row.
    void setSampling(bool on) { m_sampling = on; }
    // Channel k (1..6): `value` in real units against its 100 % `reference` and `minimum`.
    void plot(int k, double value, double reference, double minimum, bool readouts);

    void clearData() override;
    int openRow(const QDateTime& time) override;
    int rowCount() const override;
    void plotValue(int channel, double value, double reference, double minimum) override;
    void endCycle() override;

private:
    StripChart& m_chart;
    const TrendSettingsPages& m_pages;
    const TrendDisplaySettings& m_settings;
    TrendReadouts& m_readouts;
    bool m_sampling = false;
};

} // namespace kx
