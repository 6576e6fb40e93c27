/*
 * Wraps ReportPrintout around one lazily made printer that keeps its settings between commands. A
 * flag stays set for the span of a preview, so other print commands are refused while it shows.
 */
#include "monitor/ui/ReadoutPrintout.h"

#include "services/PromptService.h"

#include <QPrinter>

namespace kx {

ReadoutPrintout::ReadoutPrintout(PromptService& prompt, const ReportPrinterHooks& hooks,
                                 const QString& windowName)
    : m_prompt(prompt), m_hooks(hooks), m_windowName(windowName)
{
}

ReadoutPrintout::~ReadoutPrintout() = default;

QPrinter& ReadoutPrintout::printer()
{
    // Made on first use in high resolution, then reused by every later command.
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_printer;
}

bool ReadoutPrintout::refuseWhilePreviewOpen()
{
    if (!m_previewOpen)
        return false;
    m_prompt.information(
        QStringLiteral("Close print preview window first!\n\nIf the preview window is not visible "
                       "try moving the %1 window.")
            .arg(m_windowName));
    return true;
}

bool ReadoutPrintout::ready()
{
    if (refuseWhilePreviewOpen())
        return false;
    ReportPrintout check(m_prompt, m_hooks, printer());
    const bool ready = check.printerReady(PrinterWording::TheNext, false);
    // Remembered so the next preview takes the same PDF choice as this check.
    m_savesPdf = check.savesPdf();
    return ready;
}

QStringList ReadoutPrintout::additionalInformation(const QString& question)
{
    if (m_prompt.message(PromptKind::Confirmation, question, PromptButtons::YesNo) != PromptAnswer::Yes ||
        !m_hooks.commentLines)
        return {};
    return m_hooks.commentLines();
}

void ReadoutPrintout::preview(const ReportPages& pages, QWidget* parent, const QString& caption)
{
    // Set before the preview call and cleared after it, so any print command reached while the
    // preview runs is refused by refuseWhilePreviewOpen.
    m_previewOpen = true;
    ReportPrintout printout(m_prompt, m_hooks, printer());
    printout.setSavesPdf(m_savesPdf);
    printout.preview(pages, parent, caption);
    m_previewOpen = false;
}

void ReadoutPrintout::setupPrinter()
{
    ReportPrintout(m_prompt, m_hooks, printer()).setup();
}

} // namespace kx
