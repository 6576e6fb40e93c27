#include "app/ui/TextPrinting.h"

#include "app/PrinterDialogs.h"
#include "services/PromptService.h"

#include <QFontMetrics>
#include <QPainter>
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
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    QFont font(QStringLiteral("Courier"), 10);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    painter.setFont(font);
    const QFontMetrics metrics(font, &printer);
    const int lineHeight = metrics.lineSpacing();
    const QRect page = painter.viewport();
    int y = metrics.ascent();
    for (const QString& line : lines) {
        if (y > page.height()) {
            if (!printer.newPage())
                return false;
            y = metrics.ascent();
        }
        painter.drawText(0, y, line);
        y += lineHeight;
    }
    return painter.end();
}

} // namespace kx
