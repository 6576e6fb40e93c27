#pragma once

#include <QStringList>

#include <optional>

class QPrinter;

namespace kx {

class PrinterDialogs;
class PromptService;

// Plain text on the printer, as the event log and the overview's quick print put it there.
namespace TextPrinting {

// The printer check of every print path (ReportPrintout::printerReady): nothing when the command
// stops, else whether the user took a PDF file instead of the printer.
std::optional<bool> printerReady(PrinterDialogs& dialogs, PromptService& prompt, QPrinter& printer);
// Every line in fixed-pitch Courier 10 pt, page after page; false when printing failed.
bool printLines(QPrinter& printer, const QStringList& lines);
// The lines as a PDF file the user names, saved as the exports are; false when nothing was written.
bool saveLinesAsPdf(PrinterDialogs& dialogs, PromptService& prompt, const QStringList& lines,
                    const QString& caption);

} // namespace TextPrinting

} // namespace kx
