#pragma once

#include "trend/TrendCsv.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace kx {

class PromptService;
class StripChart;

// The trend window's "Export trend" and "Copy to clipboard": the chart as a metafile, bitmap or
// JPEG picture, the visible data as CSV, the chart picture on the clipboard.
class TrendChartExport
{
public:
    enum class Picture { Metafile, Bitmap, Jpeg };

    TrendChartExport(StripChart& chart, PromptService& prompt) : m_chart(chart), m_prompt(prompt) {}

    // `project`: the open project's path or name, which proposes the file's name.
    void exportPicture(Picture kind, const QString& project);
    void exportCsv(const std::vector<TrendCsvColumn>& columns, const QString& project);
    void copyToClipboard();
    // The chart as a Windows Metafile ("&Enhanced Metafile (*.WMF)"); empty with `error` set on failure.
    QByteArray chartMetafile(QString* error) const;

    // The save dialog, the extension rule (a wrong one is warned about and replaced) and the replace
    // question; empty when the user declines.
    QString chooseFile(const QString& title, const QString& filter, const QString& extension,
                       const QString& project);

private:
    StripChart& m_chart;
    PromptService& m_prompt;
};

} // namespace kx
