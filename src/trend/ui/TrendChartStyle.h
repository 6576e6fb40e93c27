#pragma once

namespace kx {

class StripChart;
struct TrendDisplaySettings;

// The stored display settings on the chart: legend, time format, grid, trace colours and widths,
// automatic scaling, the Y title and the Y range.
class TrendChartStyle
{
public:
    TrendChartStyle(StripChart& chart, const TrendDisplaySettings& settings)
        : m_chart(chart), m_settings(settings)
    {
    }

    // Every setting, as on showing.
    void applyAll();
    // After the settings pages changed one. The Y range is set again only when its own settings
    // moved: a fixed axis keeps the range a recording gave it.
    void applyChanged();
    // 0..120, or -120..120 by the Y ranging choice.
    void applyYRanging();
    // "Amplitude (real value)" or "Amplitude (%)".
    void showYTitle(bool realValues);

private:
    StripChart& m_chart;
    const TrendDisplaySettings& m_settings;
    struct AxisShown
    {
        bool autoY, maxAdjust, minAdjust;
        int yRanging;
    } m_shownAxis{true, true, true, 0}; // what the chart's Y axis was last set from
};

} // namespace kx
