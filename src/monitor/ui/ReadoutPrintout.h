#pragma once

#include "editing/ui/ReportPrintout.h"

#include <QString>
#include <QStringList>

#include <memory>

class QPrinter;
class QWidget;

namespace kx {

class PromptService;
class ReportPages;

// The print path of the monitor panel and the status window: the preview-open refusal, the
// printer check, the additional-information question and the modal preview, on one printer that
// keeps its settings between commands.
class ReadoutPrintout
{
public:
    // `windowName` ends the refusal: "... try moving the <windowName> window."
    ReadoutPrintout(PromptService& prompt, const ReportPrinterHooks& hooks, const QString& windowName);
    ~ReadoutPrintout();

    bool previewOpen() const { return m_previewOpen; }
    // While a preview is open: tells the user to close it first and returns true.
    bool refuseWhilePreviewOpen();
    // The preview-open refusal, then the printer check; false when the command stops here.
    bool ready();
    // Asks `question`; on Yes the user's information lines (none when the user cancels them).
    QStringList additionalInformation(const QString& question);
    // The report preview, with the preview-open flag set while it shows.
    void preview(const ReportPages& pages, QWidget* parent, const QString& caption);
    void setupPrinter();

private:
    QPrinter& printer();

    PromptService& m_prompt;
    const ReportPrinterHooks& m_hooks;
    QString m_windowName;
    std::unique_ptr<QPrinter> m_printer;
    bool m_previewOpen = false;
    bool m_savesPdf = false; // the last check took a PDF file instead of the printer
};

} // namespace kx
