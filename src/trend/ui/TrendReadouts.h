#pragma once

#include "trend/TrendConversion.h"
#include "trend/TrendCsv.h"

#include <functional>
#include <vector>

namespace kx {

class ProgramMemory;
class StripChart;
class TrendSettingsPages;
struct TrendDisplaySettings;

// The six channels' value and scale readouts (`S1C`.., `SIG1SCALE`..): what a plotted value reads,
// what the traces read at the cursor, and their blank state.
class TrendReadouts
{
public:
    TrendReadouts(TrendSettingsPages& pages, const ProgramMemory& memory,
                  const TrendDisplaySettings& settings)
        : m_pages(pages), m_memory(memory), m_settings(settings)
    {
    }

    // "1: " .. "6: " and "-".
    void reset();
    // Channel k (1..6) read `value` against its 100 % `reference`.
    void showValue(int k, double value, double reference);
    // Each ticked channel's value at the chart's cursor in real units; `bases(k)` are the references
    // channel k's trace was drawn with.
    void showCursor(const StripChart& chart, bool realValues,
                    const std::function<TrendBaseValues(int)>& bases);
    // The channels with a signal, as columns of a data export: number, signal and the readout's unit.
    std::vector<TrendCsvColumn> csvColumns() const;

private:
    // The custom unit while channel k's custom scaling is active, else the signal's.
    QString unit(int k, const ParameterRecord& record) const;

    TrendSettingsPages& m_pages;
    const ProgramMemory& m_memory;
    const TrendDisplaySettings& m_settings;
};

} // namespace kx
