#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QDialog;
class QPrinter;
class QWidget;

namespace kx {

class PromptService;
class ReportPages;
struct OverviewExportFormat;

// What printing a report needs from the program: the printer dialogs (kept with the prompt
// service so tests can answer them), a way to run the preview modally, and the comment lines.
struct ReportPrinterHooks
{
    std::function<void(QPrinter&)> preparePrinter; // before the checks: the printer to use
    std::function<bool(const QPrinter&)> printerAvailable;
    std::function<bool()> hasDefaultPrinter;
    std::function<bool(QPrinter&)> printDialog;
    std::function<bool(QPrinter&)> printerSetup;
    std::function<int(QDialog&)> runModal; // the preview; exec() when not set
    std::function<QStringList()> commentLines;
};

// Preview, print and printer setup of a paged print-out (the parameter report, or any other
// ReportPages) on one printer that keeps its settings between commands.
class ReportPrintout
{
public:
    ReportPrintout(PromptService& prompt, const ReportPrinterHooks& hooks, QPrinter& printer);

    // The overview's printer checks; false when the command stops here.
    bool printerReady();
    // The preview window (`TOVRV`), opening zoomed to fit the page.
    void preview(const ReportPages& pages, QWidget* parent,
                 const QString& caption = QStringLiteral("Overview"));
    bool print(const ReportPages& pages);
    // Saves the print-out in one of the paged formats (PDF, pictures, metafiles): the save dialog,
    // the extension rule and the replace question, then the safe save; false when nothing was written.
    bool exportPages(const ReportPages& pages, const OverviewExportFormat& format, const QString& caption);
    bool setup();
    // "Quick Print": text lines as they stand, in a fixed-pitch font, on the printer as set up.
    bool printLines(const QStringList& lines);

private:
    PromptService& m_prompt;
    const ReportPrinterHooks& m_hooks;
    QPrinter& m_printer;
};

} // namespace kx
