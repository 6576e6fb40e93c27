#pragma once

#include <QStringList>

class QPrinter;

namespace kx {

class PrinterDialogs;
class PromptService;

// Plain text on the printer, as the event log and the overview's quick print put it there.
namespace TextPrinting {

// The printer checks with their messages: an unusable printer gets its message and the print
// dialog, a missing default printer its warning. True when printing may go on.
bool printerReady(PrinterDialogs& dialogs, PromptService& prompt, QPrinter& printer);
// Every line in fixed-pitch Courier 10 pt, page after page; false when printing failed.
bool printLines(QPrinter& printer, const QStringList& lines);

} // namespace TextPrinting

} // namespace kx
