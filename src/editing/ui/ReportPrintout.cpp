/*
 * Prints, previews and exports ReportPages and plain text lines through one shared QPrinter, or
 * into PDF files instead of a printer. printerReady runs first for every print command: it clears
 * and may set m_savesPdf, and that flag then steers preview, print, printLines and setup. In PDF
 * mode the preview draws on a PDF printer of its own, and its Print action is rewired to the same
 * save-file path that the export menu uses. Every file written goes through the save dialog and
 * settleSaveName before anything is written, and failures are reported through the prompt service.
 */
#include "editing/ui/ReportPrintout.h"

#include "editing/OverviewExport.h"
#include "files/FileSaveCause.h"
#include "report/ReportPages.h"
#include "report/ReportWriters.h"
#include "services/PromptService.h"
#include "services/SaveFileChoice.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QMenu>
#include <QPainter>
#include <QPdfWriter>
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

namespace {

// Renders the lines into a Letter-sized PDF in memory at 600 dpi, so the caller can hand the bytes
// to saveWithCause. Returns an empty array when painting fails.
QByteArray linesPdf(const QStringList& lines)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(600);
    writer.setCreator(QStringLiteral("KX Link"));
    writer.setPageSize(QPageSize(QPageSize::Letter));
    return ReportWriters::paintLines(lines, writer) ? bytes : QByteArray();
}

QString unavailableText(PrinterWording wording)
{
    // The two texts differ only in word order. PrinterWording picks the one each window uses.
    return wording == PrinterWording::NextThe
               ? QStringLiteral("The printer you are trying to use is currently not available.\nSelect "
                                "available printer in next the window and press \"Print\" button again.")
               : QStringLiteral("The printer you are trying to use is currently not available.\nSelect "
                                "available printer in the next window and press \"Print\" button again.");
}

// The preview's own Print action (Qt gives it no name): the one captioned "Print".
QAction* previewPrintAction(QDialog& preview)
{
    // The action is found by its translated caption, so the lookup follows the application's Qt
    // translation. It returns null when no action matches.
    const QString print = QCoreApplication::translate("QPrintPreviewDialog", "Print");
    for (QAction* action : preview.findChildren<QAction*>()) {
        if (action->text() == print)
            return action;
    }
    return nullptr;
}

} // namespace

bool ReportPrintout::printerReady(PrinterWording wording, bool needsDefault)
{
    // The flag is cleared on every check, so a PDF choice from an earlier command never carries
    // over unasked.
    m_savesPdf = false;
    if (m_hooks.preparePrinter)
        m_hooks.preparePrinter(m_printer);
    // Without any printer there is nothing to choose in the print dialog: the default-printer
    // message and the PDF offer are all that helps.
    const bool noPrinter = m_hooks.anyPrinterInstalled && !m_hooks.anyPrinterInstalled();
    // A missing hook counts as available, and the check is skipped when there are no printers at
    // all. The print dialog is only offered here: the command still stops with false whatever the
    // user picks.
    if (!noPrinter && m_hooks.printerAvailable && !m_hooks.printerAvailable(m_printer)) {
        m_prompt.message(PromptKind::Warning, unavailableText(wording));
        if (m_hooks.printDialog)
            m_hooks.printDialog(m_printer);
        return false;
    }
    // With needsDefault false, a missing default printer alone does not lead to the PDF offer.
    // Only the absence of any printer does.
    if (noPrinter || (needsDefault && m_hooks.hasDefaultPrinter && !m_hooks.hasDefaultPrinter())) {
        m_prompt.warning(QStringLiteral("NO DEFAULT PRINTER INSTALLED! UNABLE TO GENERATE A PREVIEW."));
        if (m_prompt.message(PromptKind::Confirmation, pdfOfferText(), PromptButtons::YesNo) !=
            PromptAnswer::Yes)
            return false;
        m_savesPdf = true;
    }
    return true;
}

QString ReportPrintout::pdfOfferText()
{
    return QStringLiteral("Save the print-out as a PDF file instead?");
}

void ReportPrintout::preview(const ReportPages& pages, QWidget* parent, const QString& caption)
{
    // Without a printer the preview draws on a PDF printer of its own; the system's stays as it is.
    QPrinter pdfPrinter(QPrinter::HighResolution);
    pdfPrinter.setOutputFormat(QPrinter::PdfFormat);
    QPrintPreviewDialog dialog(m_savesPdf ? &pdfPrinter : &m_printer, parent);
    dialog.setObjectName(QStringLiteral("TOVRV"));
    dialog.setWindowTitle(caption);
    // The lambda keeps pages by reference. That holds because the dialog runs modally and is
    // destroyed before preview returns.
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
        // Only paged formats get a menu entry. Each entry exports through exportPages with the
        // preview's caption.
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
    // Runs after the toolbar is built, so the rewired Print action already exists in the dialog.
    if (m_savesPdf)
        printToPdfFromPreview(dialog, pages, caption);
    // A fixed starting size; FitInView then scales the page to it.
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
    // An empty name means the dialog was cancelled. That returns false without any message.
    if (chosen.isEmpty())
        return false;
    // settleSaveName may still decline, for example when the user refuses to replace a file. That
    // ends quietly too.
    const SaveChoice path = settleSaveName(m_prompt, chosen, exportRule(format.extension));
    if (!path.chosen())
        return false;
    QString why;
    // The namespace-qualified call picks the free exportPages function, not this member of the
    // same name.
    if (kx::exportPages(pages, format.format, path.path, &why))
        return true;
    m_prompt.error(QStringLiteral("An error occurred exporting the print-out!\n") + why);
    return false;
}

void ReportPrintout::printToPdfFromPreview(QDialog& preview, const ReportPages& pages, const QString& caption)
{
    QAction* print = previewPrintAction(preview);
    if (!print)
        return;
    // Qt's preview would write the file itself, without the safe save.
    QObject::disconnect(print, &QAction::triggered, nullptr, nullptr);
    print->setObjectName(QStringLiteral("PreviewSavePdf"));
    print->setText(QStringLiteral("Save as PDF"));
    print->setToolTip(QStringLiteral("Save the print-out as a PDF file"));
    QObject::connect(print, &QAction::triggered, &preview, [this, &preview, &pages, caption] {
        // The preview closes only after a successful save. A cancelled or failed save leaves it
        // open to try again.
        if (savePdf(pages, caption))
            preview.accept();
    });
}

QString ReportPrintout::pdfPath(const QString& caption)
{
    // Shares the PDF entry's filter and default name with the export menu, so both saves offer the
    // same dialog.
    const OverviewExportFormat& format = overviewExportFormat(ReportFormat::Pdf);
    FileDialogRequest request;
    request.title = QStringLiteral("Save ") + caption + QStringLiteral(" as PDF");
    request.filter = format.filter;
    request.suggestedName = format.defaultName;
    const QString chosen = m_prompt.saveFileName(request);
    if (chosen.isEmpty())
        return {};
    const SaveChoice path = settleSaveName(m_prompt, chosen, exportRule(format.extension));
    return path.chosen() ? path.path : QString();
}

bool ReportPrintout::savePdf(const ReportPages& pages, const QString& caption)
{
    const QString path = pdfPath(caption);
    if (path.isEmpty())
        return false;
    QString why;
    if (kx::exportPages(pages, ReportFormat::Pdf, path, &why))
        return true;
    m_prompt.error(QStringLiteral("An error occurred exporting the print-out!\n") + why);
    return false;
}

bool ReportPrintout::print(const ReportPages& pages)
{
    if (m_savesPdf)
        return savePdf(pages, pages.title().isEmpty() ? QStringLiteral("Overview") : pages.title());
    // Without a printDialog hook the pages go straight to the printer. When the dialog is
    // cancelled, nothing prints and true is returned.
    if (m_hooks.printDialog && !m_hooks.printDialog(m_printer))
        return true; // cancelled is no failure
    if (!ReportWriters::paint(pages, m_printer)) {
        m_prompt.error(QStringLiteral("An error occurred during printing!"));
        return false;
    }
    return true;
}

bool ReportPrintout::printLines(const QStringList& lines, const QString& caption)
{
    // In PDF mode the text goes through linesPdf and saveWithCause, not exportPages, because plain
    // lines are not ReportPages.
    if (m_savesPdf) {
        const QString path = pdfPath(caption);
        if (path.isEmpty())
            return false;
        QString why;
        if (saveWithCause(path, linesPdf(lines), &why))
            return true;
        m_prompt.error(QStringLiteral("An error occurred exporting the print-out!\n") + why);
        return false;
    }
    // Unlike print, no dialog is shown: the lines go to the printer with its current settings.
    if (ReportWriters::paintLines(lines, m_printer))
        return true;
    m_prompt.error(QStringLiteral("An error occurred during printing!"));
    return false;
}

bool ReportPrintout::setup()
{
    // A PDF needs no printer setup.
    if (m_savesPdf)
        return false;
    // Returns false when no printerSetup hook is set; otherwise the hook's result.
    return m_hooks.printerSetup && m_hooks.printerSetup(m_printer);
}

} // namespace kx
