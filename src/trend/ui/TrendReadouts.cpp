/*
 * Writes the per-channel readout and scale labels held by the settings pages. Each value is
 * formatted from the channel's chosen trend signal record: its scale picks the decimals and its
 * edit type picks the text form. The unit is the custom one while the channel's custom scaling is
 * active. showValue writes a live value and its 100 % reference. showCursor reads the drawn traces
 * at the chart cursor and turns percent back into real units. csvColumns lists the channels that
 * have a signal for a data export.
 */
#include "trend/ui/TrendReadouts.h"

#include "model/ProgramMemory.h"
#include "trend/TrendDisplaySettings.h"
#include "trend/ui/StripChart.h"
#include "trend/ui/TrendSettingsPages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

namespace kx {

void TrendReadouts::reset()
{
    for (int k = 1; k <= kTrendChannels; ++k) {
        TrendSettingsPages::Channel& c = m_pages.channels()[std::size_t(k - 1)];
        c.readout->setText(QStringLiteral("%1: ").arg(k));
        c.scale->setText(QStringLiteral("-"));
    }
}

void TrendReadouts::showValue(int k, double value, double reference)
{
    TrendSettingsPages::Channel& c = m_pages.channels()[std::size_t(k - 1)];
    const int index = c.signal->currentIndex();
    // A selection out of range, such as -1 with nothing chosen, falls back to record 0.
    const ParameterRecord& record =
        m_memory.trendSignals.at(index >= 0 && index < m_memory.trendSignals.count() ? index : 0);
    const int d = readoutDecimals(record.Scale);
    const QString shownUnit = unit(k, record);
    c.readout->setText(QStringLiteral("%1: ").arg(k) + readoutValueText(record.EditType, value, d) +
                       QLatin1Char(' ') + shownUnit);
    // For example, a reference of 50 with d = 2 reads "100% = 50.00" followed by the unit.
    c.scale->setText(QStringLiteral("100% = ") + QString::number(reference, 'f', d) + QLatin1Char(' ') +
                     shownUnit);
}

std::vector<TrendCsvColumn> TrendReadouts::csvColumns() const
{
    std::vector<TrendCsvColumn> columns;
    for (int k = 1; k <= kTrendChannels; ++k) {
        const TrendSettingsPages::Channel& c = m_pages.channels()[std::size_t(k - 1)];
        // Index 0 means no signal, so that channel is skipped. The column keeps its channel number
        // k, so gaps show which channels were left out.
        if (c.signal->currentIndex() <= 0)
            continue;
        columns.push_back(
            {k, c.signal->currentText(), unit(k, m_memory.trendSignals.at(c.signal->currentIndex()))});
    }
    return columns;
}

QString TrendReadouts::unit(int k, const ParameterRecord& record) const
{
    const ChannelScaling scaling = m_settings.scaling(k);
    return scaling.active ? scaling.unit : record.Unit;
}

void TrendReadouts::showCursor(const StripChart& chart, bool realValues,
                               const std::function<TrendBaseValues(int)>& bases)
{
    const double key = chart.cursorKey();
    for (int k = 1; k <= kTrendChannels; ++k) {
        TrendSettingsPages::Channel& c = m_pages.channels()[std::size_t(k - 1)];
        if (!c.visible->isChecked()) {
            c.readout->setText(QStringLiteral("%1: -").arg(k));
            continue;
        }
        double drawn = 0.0;
        // A channel with no drawn value at the key keeps its earlier readout text.
        if (!chart.drawnValueAt(k, key, &drawn))
            continue;
        // qMax turns an unset selection (-1) into record 0.
        const ParameterRecord& record = m_memory.trendSignals.at(qMax(0, c.signal->currentIndex()));
        // With real values the trace already holds real units. Otherwise it holds percent, which
        // is turned back using the reference the trace was drawn with (from bases), the signal's
        // minimum and the channel's scaling.
        const double real = realValues ? drawn
                                       : realFromPercent(drawn, percentReference(record, bases(k)),
                                                         percentMinimum(record), m_settings.scaling(k));
        // Here the unit is always the signal record's own, and cursorDecimals sets the precision.
        c.readout->setText(QStringLiteral("%1: ").arg(k) +
                           readoutValueText(record.EditType, real, cursorDecimals(record.Scale)) +
                           QLatin1Char(' ') + record.Unit);
    }
}

} // namespace kx
