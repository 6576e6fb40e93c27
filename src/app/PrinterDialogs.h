#pragma once

class QPrinter;

namespace kx {

// The printer dialogs, kept beside the prompt service so that windows never open one
// themselves and tests can answer them.
class PrinterDialogs
{
public:
    virtual ~PrinterDialogs() = default;
    // Points a printer at the default printer, for printing without a dialog; QPrinter starts
    // there already, tests point it at a file.
    virtual void useDefaultPrinter(QPrinter&) {}
    // Whether the printer can be used at all.
    virtual bool printerAvailable(const QPrinter& printer) = 0;
    virtual bool hasDefaultPrinter() = 0;
    // False on a machine without any printer.
    virtual bool anyPrinterInstalled() { return true; }
    // True when the user confirmed.
    virtual bool printDialog(QPrinter& printer) = 0;
    virtual bool printerSetup(QPrinter& printer) = 0;
};

} // namespace kx
