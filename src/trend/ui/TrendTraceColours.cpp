/*
 * Keeps each channel's trace colour in step across the display settings (held in Windows colour
 * form), the strip chart, the settings page swatches and the settings store. Both choose and
 * selectAll end in apply, which stores the dialog's RGB back in Windows form, recolours the chart,
 * saves the colour and repaints.
 */
#include "trend/ui/TrendTraceColours.h"

#include "services/PromptService.h"
#include "trend/TrendDisplaySettings.h"
#include "trend/ui/SignalColorsDialog.h"
#include "trend/ui/StripChart.h"
#include "trend/ui/TrendSettingsPages.h"
#include "widgets/WindowServices.h"

namespace kx {

void TrendTraceColours::choose(int k)
{
    // Channels are numbered from 1, so channel k uses index k-1; a dialog that returns no colour
    // leaves everything unchanged.
    const std::optional<quint32> chosen =
        m_prompt.chooseColour(rgbFromWindowsColour(m_settings.colours[std::size_t(k - 1)]));
    if (chosen)
        apply(k, *chosen, true);
}

void TrendTraceColours::selectAll(QWidget* parent, const WindowServices& services)
{
    SignalColorsDialog::Colours colours{};
    for (int k = 1; k <= TrendDisplaySettings::kChannels; ++k)
        colours[std::size_t(k - 1)] = rgbFromWindowsColour(m_settings.colours[std::size_t(k - 1)]);
    SignalColorsDialog dialog(colours, m_prompt, parent);
    // Trace and stored colour change at once; the window's swatches follow on Accept.
    dialog.colourChanged = [this](int k, quint32 rgb) { apply(k, rgb, false); };
    services.modal(dialog);
    // After the modal dialog returns, every channel's swatch is refreshed, whatever its result,
    // because the live edits passed false and skipped them.
    for (int k = 1; k <= TrendDisplaySettings::kChannels; ++k)
        m_pages.setSwatch(k, true);
}

void TrendTraceColours::apply(int k, quint32 rgb, bool swatch)
{
    const std::size_t i = std::size_t(k - 1);
    m_settings.colours[i] = windowsColourFromRgb(rgb);
    m_chart.setChannelColour(k, QColor::fromRgb(rgb));
    if (swatch)
        m_pages.setSwatch(k, true);
    // The colour is saved on every change, one channel at a time.
    TrendDisplaySettings::saveColour(m_store, k, m_settings.colours[i]);
    m_chart.refresh();
}

} // namespace kx
