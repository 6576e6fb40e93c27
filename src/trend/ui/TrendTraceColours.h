#pragma once

#include <QtGlobal>

class QWidget;

namespace kx {

class PromptService;
class SettingsStore;
class StripChart;
class TrendSettingsPages;
struct TrendDisplaySettings;
struct WindowServices;

// The six trace colours: a swatch's colour dialog and the Signal Colors dialog. A chosen colour goes
// to the trace and into the store at once.
class TrendTraceColours
{
public:
    TrendTraceColours(StripChart& chart, TrendSettingsPages& pages, TrendDisplaySettings& settings,
                      SettingsStore& store, PromptService& prompt)
        : m_chart(chart), m_pages(pages), m_settings(settings), m_store(store), m_prompt(prompt)
    {
    }

    // A click on channel k's swatch (1..6).
    void choose(int k);
    // "Signal colors" / "Change colors", run through `services` over `parent`.
    void selectAll(QWidget* parent, const WindowServices& services);

private:
    void apply(int k, quint32 rgb, bool swatch);

    StripChart& m_chart;
    TrendSettingsPages& m_pages;
    TrendDisplaySettings& m_settings;
    SettingsStore& m_store;
    PromptService& m_prompt;
};

} // namespace kx
