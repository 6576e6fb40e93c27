#pragma once

#include "app/AppContext.h"
#include "app/PrinterDialogs.h"
#include "editing/ui/ReportPrintout.h"

#include <QPrinter>

namespace kx {

// The program's printer dialogs as a print-out needs them.
inline ReportPrinterHooks printerHooks(PrinterDialogs& printers)
{
    ReportPrinterHooks hooks;
    hooks.preparePrinter = [&printers](QPrinter& p) { printers.useDefaultPrinter(p); };
    hooks.printerAvailable = [&printers](const QPrinter& p) { return printers.printerAvailable(p); };
    hooks.hasDefaultPrinter = [&printers] { return printers.hasDefaultPrinter(); };
    hooks.anyPrinterInstalled = [&printers] { return printers.anyPrinterInstalled(); };
    hooks.printDialog = [&printers](QPrinter& p) { return printers.printDialog(p); };
    hooks.printerSetup = [&printers](QPrinter& p) { return printers.printerSetup(p); };
    return hooks;
}

// The same with the program's modal runner; comment lines are the caller's.
inline ReportPrinterHooks reportPrinterHooks(AppContext& context)
{
    ReportPrinterHooks hooks = printerHooks(context.printers);
    hooks.runModal = context.runModal;
    return hooks;
}

} // namespace kx
