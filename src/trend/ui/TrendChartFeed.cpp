/*
 * Adapts the TrendChart interface to the strip chart by passing each call through to StripChart.
 * Time stamps become seconds, and values are drawn as a percentage unless the real-values box on
 * the settings pages is ticked; the real value is stored either way. endCycle moves the window
 * while sampling and then asks for one redraw.
 */
#include "trend/ui/TrendChartFeed.h"

#include "trend/TrendDisplaySettings.h"
#include "trend/ui/StripChart.h"
#include "trend/ui/TrendReadouts.h"
#include "trend/ui/TrendSettingsPages.h"

#include <QCheckBox>

namespace kx {

void TrendChartFeed::plot(int k, double value, double reference, double minimum, bool readouts)
{
    double drawn = value;
    if (!m_pages.realValues()->isChecked()) {
        // The channel's scaling setting picks how PercentOf maps the value; the real value still
        // goes to the chart beside it.
        drawn = PercentOf(value, reference, minimum, m_settings.scaling(k));
        if (!m_settings.autoY) // drawn with the cycle's one redraw
            m_chart.setYRange(m_settings.yRanging == 1 ? -120.0 : 0.0, 120.0);
    }
    m_chart.addValue(k, drawn, value);
    if (readouts)
        m_readouts.showValue(k, value, reference);
}

void TrendChartFeed::clearData()
{
    m_chart.clearData();
}

int TrendChartFeed::openRow(const QDateTime& time)
{
    // Milliseconds become fractional seconds, the axis' key unit: 1,500 ms gives 1.5.
    return m_chart.openRow(time.toMSecsSinceEpoch() / 1000.0);
}

int TrendChartFeed::rowCount() const
{
    return m_chart.rowCount();
}

void TrendChartFeed::plotValue(int channel, double value, double reference, double minimum)
{
    plot(channel, value, reference, minimum, true);
}

void TrendChartFeed::endCycle()
{
    if (m_sampling)
        m_chart.follow();
    m_chart.refresh();
}

} // namespace kx
