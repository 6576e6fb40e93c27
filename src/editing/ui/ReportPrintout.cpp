#include "editing/ui/ReportPrintout.h"

#include "report/ReportPages.h"
#include "report/ReportWriters.h"
#include "services/PromptService.h"

#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>

#include <algorithm>

namespace kx {

ReportPrintout::ReportPrintout(PromptService& prompt, const ReportPrinterHooks& hooks, QPrinter& printer)
    : m_prompt(prompt), m_hooks(hooks), m_printer(printer)
{
}

bool ReportPrintout::printerReady()
{
    if (m_hooks.printerAvailable && !m_hooks.printerAvailable(m_printer)) {
        m_prompt.message(
            PromptKind::Warning,
            QStringLiteral("The printer you are trying to use is currently not available.\nSelect "
                           "available printer in next the window and press \"Print\" button again."));
        if (m_hooks.printDialog)
            m_hooks.printDialog(m_printer);
        return false;
    }
    if (m_hooks.hasDefaultPrinter && !m_hooks.hasDefaultPrinter()) {
        m_prompt.warning(QStringLiteral("NO DEFAULT PRINTER INSTALLED! UNABLE TO GENERATE A PREVIEW."));
        return false;
    }
    return true;
}

void ReportPrintout::preview(const ReportPages& pages, QWidget* parent, const QString& caption)
{
    QPrintPreviewDialog dialog(&m_printer, parent);
    dialog.setObjectName(QStringLiteral("TOVRV"));
    dialog.setWindowTitle(caption);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&pages](QPrinter* printer) { ReportWriters::paint(pages, *printer); });
    if (auto* view = dialog.findChild<QPrintPreviewWidget*>())
        view->setZoomMode(QPrintPreviewWidget::FitInView);
    dialog.resize(760, 900);
    if (m_hooks.runModal)
        m_hooks.runModal(dialog);
    else
        dialog.exec();
}

bool ReportPrintout::print(const ReportPages& pages)
{
    if (m_hooks.printDialog && !m_hooks.printDialog(m_printer))
        return true; // cancelled is no failure
    if (!ReportWriters::paint(pages, m_printer)) {
        m_prompt.error(QStringLiteral("An error occurred during printing!"));
        return false;
    }
    return true;
}

bool ReportPrintout::printLines(const QStringList& lines)
{
    QPainter painter;
    bool ok = painter.begin(&m_printer);
    if (ok) {
        QFont font(QStringLiteral("Courier New"), 10);
        font.setStyleHint(QFont::TypeWriter);
        font.setFixedPitch(true);
        // A listing line runs past 100 characters: shrink the type until the longest fits the page.
        qsizetype longest = 0;
        for (const QString& line : lines)
            longest = std::max(longest, line.size());
        const int width = painter.viewport().width();
        const double wide =
            QFontMetricsF(font, &m_printer).horizontalAdvance(QString(longest, QLatin1Char('M')));
        if (wide > width)
            font.setPointSizeF(std::max(5.0, 10.0 * width / wide));
        painter.setFont(font);
        const QFontMetrics metrics(font, &m_printer);
        const int height = painter.viewport().height();
        int y = metrics.ascent();
        for (const QString& line : lines) {
            if (y > height - metrics.descent()) {
                ok = m_printer.newPage();
                if (!ok)
                    break;
                y = metrics.ascent();
            }
            painter.drawText(0, y, line);
            y += metrics.lineSpacing();
        }
        ok = painter.end() && ok;
    }
    if (!ok)
        m_prompt.error(QStringLiteral("An error occurred during printing!"));
    return ok;
}

bool ReportPrintout::setup()
{
    return m_hooks.printerSetup && m_hooks.printerSetup(m_printer);
}

} // namespace kx
