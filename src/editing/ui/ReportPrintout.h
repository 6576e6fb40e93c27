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
    std::function<bool()> anyPrinterInstalled; // false on a machine without printers
    std::function<bool(QPrinter&)> printDialog;
    std::function<bool(QPrinter&)> printerSetup;
    std::function<int(QDialog&)> runModal; // the preview; exec() when not set
    std::function<QStringList()> commentLines;
};

// The message of an unusable printer says "in next the window" in the overview and the event log,
// "in the next window" in the monitor, status and trend windows.
enum class PrinterWording { NextThe, TheNext };

// Preview, print and printer setup of a paged print-out (the parameter report, or any other
// ReportPages) on one printer that keeps its settings between commands.
class ReportPrintout
{
public:
    ReportPrintout(PromptService& prompt, const ReportPrinterHooks& hooks, QPrinter& printer);

    // The printer check of every print command: an unusable printer gets its message and the print
    // dialog; no printer at all, or (with `needsDefault`) no default one, gets "NO DEFAULT PRINTER
    // INSTALLED!" and the offer to save the print-out as PDF instead (see savesPdf). False when the
    // command stops here.
    bool printerReady(PrinterWording wording = PrinterWording::NextThe, bool needsDefault = true);
    // Whether the user took the PDF instead of a printer: then the preview's Print, print() and
    // printLines() ask for a file name and save a PDF as the exports do.
    bool savesPdf() const { return m_savesPdf; }
    void setSavesPdf(bool pdf) { m_savesPdf = pdf; }
    static QString pdfOfferText();
    // The preview window (`TOVRV`), opening zoomed to fit the page.
    void preview(const ReportPages& pages, QWidget* parent,
                 const QString& caption = QStringLiteral("Overview"));
    bool print(const ReportPages& pages);
    // Saves the print-out in one of the paged formats (PDF, pictures, metafiles): the save dialog,
    // the extension rule and the replace question, then the safe save; false when nothing was written.
    bool exportPages(const ReportPages& pages, const OverviewExportFormat& format, const QString& caption);
    bool setup();
    // "Quick Print": text lines as they stand, in a fixed-pitch font, on the printer as set up (or
    // into a PDF file the user names).
    bool printLines(const QStringList& lines, const QString& caption = QStringLiteral("Overview"));

private:
    // The save dialog, the extension rule and the replace question for a PDF; empty when declined.
    QString pdfPath(const QString& caption);
    bool savePdf(const ReportPages& pages, const QString& caption);
    void printToPdfFromPreview(QDialog& preview, const ReportPages& pages, const QString& caption);

    PromptService& m_prompt;
    const ReportPrinterHooks& m_hooks;
    QPrinter& m_printer;
    bool m_savesPdf = false;
};

} // namespace kx
