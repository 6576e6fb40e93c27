/*
 * Declares the windowed program's one object that serves both as PromptService and as
 * PrinterDialogs, so a single instance can go to code that needs either.
 */
#pragma once

#include "app/PrinterDialogs.h"
#include "services/PromptService.h"

class QWidget;

namespace kx {

// The prompt service of the windowed program: message boxes, file, colour and printer dialogs.
class WidgetPrompt : public PromptService, public PrinterDialogs
{
public:
    PromptAnswer message(PromptKind kind, const QString& text,
                         PromptButtons buttons = PromptButtons::Ok) override;
    QString openFileName(const FileDialogRequest& request) override;
    QString saveFileName(const FileDialogRequest& request) override;
    std::optional<quint32> chooseColour(quint32 initial) override;

    bool printerAvailable(const QPrinter& printer) override;
    bool hasDefaultPrinter() override;
    bool anyPrinterInstalled() override;
    bool printDialog(QPrinter& printer) override;
    bool printerSetup(QPrinter& printer) override;

private:
    // The active window at call time; QApplication returns null when none is active, leaving the
    // dialog without a parent.
    static QWidget* parentWindow();
};

} // namespace kx
