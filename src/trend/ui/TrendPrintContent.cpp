/*
 * Gathers what the trend print-out needs from the chart, the settings pages and the display
 * settings. build() renders the chart picture first and stops with an error if that picture is
 * null. It then may ask for description lines, stamps the current date and time, and fills each
 * channel's signal text and colour. shownTimeWindow formats the chart's visible key range for a
 * caption.
 */
#include "trend/ui/TrendPrintContent.h"

#include "services/PromptService.h"
#include "trend/TrendDisplaySettings.h"
#include "trend/ui/StripChart.h"
#include "trend/ui/TrendSettingsPages.h"

#include <QComboBox>
#include <QDateTime>
#include <QLocale>

#include <cmath>

namespace kx {

QImage TrendPrintContent::chartPicture() const
{
    // The chart as shown (the time window in view), shaped to fill its box on the page.
    return m_chart.printPicture(TrendReport::chartBox().size().toSize(), 10, 6, 7);
}

QString TrendPrintContent::shownTimeWindow() const
{
    auto at = [](double key) {
        // Keys are seconds since the epoch, shown in local time. Rounding to milliseconds turns
        // 12.9995 s into 13000 ms instead of truncating it.
        return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(key * 1000.0)))
            .toString(QStringLiteral("MM/dd/yyyy hh:mm:ss"));
    };
    return at(m_chart.xMin()) + QStringLiteral(" to ") + at(m_chart.xMax());
}

std::optional<TrendReportContent>
TrendPrintContent::build(bool withNodes,
                         const std::function<std::optional<QStringList>()>& askDescription) const
{
    TrendReportContent content;
    content.picture = chartPicture();
    if (content.picture.isNull()) {
        m_prompt.error(QStringLiteral("An error occurred building the Trend Recorder report!"));
        return std::nullopt;
    }
    // The description is asked for only after a Yes and only when a callback exists. A cancelled
    // description leaves the list empty, but the page is still built.
    if (m_prompt.message(PromptKind::Confirmation,
                         QStringLiteral("Would you like to add additional information to the print-out?"),
                         PromptButtons::YesNo) == PromptAnswer::Yes &&
        askDescription) {
        if (const std::optional<QStringList> lines = askDescription())
            content.description = *lines;
    }
    const QDateTime now = QDateTime::currentDateTime();
    content.date = now.toString(QStringLiteral("MM/dd/yyyy"));
    // The time uses the system locale's short format, while the date has a fixed month/day/year
    // form.
    content.time = QLocale::system().toString(now.time(), QLocale::ShortFormat);
    for (int k = 1; k <= kTrendChannels; ++k) {
        const std::size_t i = std::size_t(k - 1);
        const TrendSettingsPages::Channel& c = m_pages.channels()[i];
        content.signalTexts[i] = TrendReport::signalText(c.signal->currentText(), c.node->currentText(),
                                                         withNodes && c.node->currentIndex() > 0);
        content.colours[i] = QColor::fromRgb(rgbFromWindowsColour(m_settings.colours[i]));
    }
    return content;
}

} // namespace kx
