#include "app/ui/TextPrinting.h"

#include "app/PrinterDialogs.h"
#include "report/ReportWriters.h"
#include "services/PromptService.h"

#include <QPrinter>

namespace kx {

bool TextPrinting::printerReady(PrinterDialogs& dialogs, PromptService& prompt, QPrinter& printer)
{
    dialogs.useDefaultPrinter(printer);
    if (!dialogs.printerAvailable(printer)) {
        prompt.warning(
            QStringLiteral("The printer you are trying to use is currently not available.\nSelect available "
                           "printer in next the window and press \"Print\" button again."));
        dialogs.printDialog(printer);
        return false;
    }
    if (!dialogs.hasDefaultPrinter()) {
        prompt.warning(QStringLiteral("NO DEFAULT PRINTER INSTALLED! UNABLE TO GENERATE A PREVIEW."));
        return false;
    }
    return true;
}

bool TextPrinting::printLines(QPrinter& printer, const QStringList& lines)
{
    return ReportWriters::paintLines(lines, printer);
}

} // namespace kx
