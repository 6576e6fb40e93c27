/*
 * Puts the stored display settings onto the chart. applyAll sets everything and records in
 * m_shownAxis the axis settings it used. applyChanged compares the settings with that record to
 * decide whether the Y range must be reset, otherwise only refreshing.
 */
#include "trend/ui/TrendChartStyle.h"

#include "trend/TrendDisplaySettings.h"
#include "trend/ui/StripChart.h"

namespace kx {

void TrendChartStyle::applyAll()
{
    const TrendDisplaySettings& s = m_settings;
    m_shownAxis = {s.autoY, s.maxAdjust, s.minAdjust, s.yRanging};
    m_chart.setLegendShown(s.legend);
    m_chart.setTimeFormat(s.ampm);
    m_chart.setGridStyle(s.grid);
    m_chart.setAutoScale(s.autoY, s.maxAdjust, s.minAdjust);
    showYTitle(s.realValues);
    applyYRanging();
    for (int k = 1; k <= TrendDisplaySettings::kChannels; ++k) {
        const std::size_t i = std::size_t(k - 1);
        m_chart.setChannelColour(k, QColor::fromRgb(rgbFromWindowsColour(s.colours[i])));
        // The stored width maps to pixels as 2n+2: setting 0 gives 2 px, setting 3 gives 8 px.
        m_chart.setChannelWidth(k, 2 * s.lineWidths[i] + 2);
    }
}

void TrendChartStyle::applyChanged()
{
    const TrendDisplaySettings& s = m_settings;
    m_chart.setLegendShown(s.legend);
    m_chart.setTimeFormat(s.ampm);
    m_chart.setGridStyle(s.grid);
    for (int k = 1; k <= TrendDisplaySettings::kChannels; ++k)
        m_chart.setChannelWidth(k, 2 * s.lineWidths[std::size_t(k - 1)] + 2);
    m_chart.setAutoScale(s.autoY, s.maxAdjust, s.minAdjust);
    const bool axisChanged = s.autoY != m_shownAxis.autoY || s.maxAdjust != m_shownAxis.maxAdjust ||
                             s.minAdjust != m_shownAxis.minAdjust;
    const bool rangingChanged = s.yRanging != m_shownAxis.yRanging;
    m_shownAxis = {s.autoY, s.maxAdjust, s.minAdjust, s.yRanging};
    // A ranging change always resets the range. Turning autoY off resets it too. Turning autoY on,
    // or changing the adjust flags while it stays on, only refreshes and leaves the range to
    // autoscaling.
    if (rangingChanged || (axisChanged && !s.autoY))
        applyYRanging();
    else
        m_chart.refresh();
}

void TrendChartStyle::applyYRanging()
{
    m_chart.setYRange(m_settings.yRanging == 1 ? -120.0 : 0.0, 120.0);
    m_chart.refresh();
}

void TrendChartStyle::showYTitle(bool realValues)
{
    m_chart.setYTitle(realValues ? QStringLiteral("Amplitude (real value)")
                                 : QStringLiteral("Amplitude (%)"));
}

} // namespace kx
