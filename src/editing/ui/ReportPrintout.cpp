#include "editing/ui/ReportPrintout.h"

#include "editing/OverviewExport.h"
#include "report/ReportPages.h"
#include "report/ReportWriters.h"
#include "services/PromptService.h"

#include <QMenu>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>
#include <QToolButton>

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
    // The preview is where a print-out is also saved as a document or picture.
    if (auto* bar = dialog.findChild<QToolBar*>()) {
        auto* button = new QToolButton(bar);
        button->setObjectName(QStringLiteral("PreviewExport"));
        button->setText(QStringLiteral("Export"));
        button->setToolTip(QStringLiteral("Save the print-out as a document or picture"));
        button->setPopupMode(QToolButton::InstantPopup);
        auto* menu = new QMenu(button);
        for (const OverviewExportFormat& f : overviewExportFormats()) {
            if (!isPagedFormat(f.format))
                continue;
            QAction* action = menu->addAction(f.menuCaption);
            action->setObjectName(QLatin1String(f.objectName));
            QObject::connect(action, &QAction::triggered, &dialog,
                             [this, &pages, &f, caption] { exportPages(pages, f, caption); });
        }
        button->setMenu(menu);
        bar->addSeparator();
        bar->addWidget(button);
    }
    dialog.resize(760, 900);
    if (m_hooks.runModal)
        m_hooks.runModal(dialog);
    else
        dialog.exec();
}

bool ReportPrintout::exportPages(const ReportPages& pages, const OverviewExportFormat& format,
                                 const QString& caption)
{
    FileDialogRequest request;
    request.title = QStringLiteral("Export ") + caption;
    request.filter = format.filter;
    request.suggestedName = format.defaultName;
    const QString chosen = m_prompt.saveFileName(request);
    if (chosen.isEmpty())
        return false;
    const std::optional<QString> path = OverviewExport::settledPath(m_prompt, chosen, format.extension);
    if (!path)
        return false;
    QString why;
    if (kx::exportPages(pages, format.format, *path, &why))
        return true;
    m_prompt.error(QStringLiteral("An error occurred exporting the print-out!\n") + why);
    return false;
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
