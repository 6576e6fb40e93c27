#pragma once

#include "app/AppContext.h"
#include "app/PrinterDialogs.h"
#include "editing/ui/ReportPrintout.h"

#include <QPrinter>

namespace kx {

// The program's printer dialogs and modal runner as a print-out needs them; comment lines are
// the caller's.
inline ReportPrinterHooks reportPrinterHooks(AppContext& context)
{
    ReportPrinterHooks hooks;
    PrinterDialogs& printers = context.printers;
    hooks.preparePrinter = [&printers](QPrinter& p) { printers.useDefaultPrinter(p); };
    hooks.printerAvailable = [&printers](const QPrinter& p) { return printers.printerAvailable(p); };
    hooks.hasDefaultPrinter = [&printers] { return printers.hasDefaultPrinter(); };
    hooks.printDialog = [&printers](QPrinter& p) { return printers.printDialog(p); };
    hooks.printerSetup = [&printers](QPrinter& p) { return printers.printerSetup(p); };
    hooks.runModal = context.runModal;
    return hooks;
}

} // namespace kx
