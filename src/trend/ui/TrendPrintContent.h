#pragma once

#include "trend/TrendReport.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace kx {

class PromptService;
class StripChart;
class TrendSettingsPages;
struct TrendDisplaySettings;

// What the trend print-out carries: the chart as shown, each channel's signal (with its node on a
// network) and trace colour, the description the user may add, and the date and time.
class TrendPrintContent
{
public:
    TrendPrintContent(StripChart& chart, const TrendSettingsPages& pages,
                      const TrendDisplaySettings& settings, PromptService& prompt)
        : m_chart(chart), m_pages(pages), m_settings(settings), m_prompt(prompt)
    {
    }

    // The chart picture, shaped to fill its box on the page.
    QImage chartPicture() const;
    // The time window the chart shows, "mm/dd/yyyy hh:mm:ss to mm/dd/yyyy hh:mm:ss".
    QString shownTimeWindow() const;
    // The page's content; none when the chart picture could not be made (the user has been told).
    // `withNodes`: the entries name their network nodes. `askDescription` gives the description
    // lines, none when cancelled.
    std::optional<TrendReportContent>
    build(bool withNodes, const std::function<std::optional<QStringList>()>& askDescription) const;

private:
    StripChart& m_chart;
    const TrendSettingsPages& m_pages;
    const TrendDisplaySettings& m_settings;
    PromptService& m_prompt;
};

} // namespace kx
