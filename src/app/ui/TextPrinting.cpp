/*
 * Routes plain-text printing through the shared report machinery and keeps no state between calls.
 * printerReady and saveLinesAsPdf each build a ReportPrintout around hooks made from the given
 * dialogs, while printLines hands the lines straight to ReportWriters::paintLines.
 */
#include "app/ui/TextPrinting.h"

#include "app/PrinterDialogs.h"
#include "app/ReportHooks.h"
#include "editing/ui/ReportPrintout.h"
#include "report/ReportWriters.h"
#include "services/PromptService.h"

#include <QPrinter>

namespace kx {

std::optional<bool> TextPrinting::printerReady(PrinterDialogs& dialogs, PromptService& prompt,
                                               QPrinter& printer)
{
    const ReportPrinterHooks hooks = printerHooks(dialogs);
    ReportPrintout printout(prompt, hooks, printer);
    // A printout that is not ready stops the command, and that comes back as an empty optional, so
    // false can still mean the printer and true a PDF file.
    if (!printout.printerReady())
        return std::nullopt;
    return printout.savesPdf();
}

bool TextPrinting::printLines(QPrinter& printer, const QStringList& lines)
{
    return ReportWriters::paintLines(lines, printer);
}

bool TextPrinting::saveLinesAsPdf(PrinterDialogs& dialogs, PromptService& prompt, const QStringList& lines,
                                  const QString& caption)
{
    const ReportPrinterHooks hooks = printerHooks(dialogs);
    QPrinter unused;
    ReportPrintout printout(prompt, hooks, unused);
    // Setting savesPdf before printLines sends the lines to a PDF file the user names rather than
    // to the local printer.
    printout.setSavesPdf(true);
    return printout.printLines(lines, caption);
}

} // namespace kx
