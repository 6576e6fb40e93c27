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
    if (m_hooks.preparePrinter)
        m_hooks.preparePrinter(m_printer);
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
    if (ReportWriters::paintLines(lines, m_printer))
        return true;
    m_prompt.error(QStringLiteral("An error occurred during printing!"));
    return false;
}

bool ReportPrintout::setup()
{
    return m_hooks.printerSetup && m_hooks.printerSetup(m_printer);
}

} // namespace kx
