#pragma once

#include "services/PromptService.h"

class QTextStream;

namespace kx {

// Prints every message as "KIND: text" (line breaks shown as \r) the moment it is shown, and
// answers OK/Cancel questions with a fixed answer; other questions get the cautious answer and
// file dialogs are cancelled.
class PrintingPrompt : public PromptService
{
public:
    PrintingPrompt(QTextStream& out, PromptAnswer okCancelAnswer = PromptAnswer::Ok);

    PromptAnswer message(PromptKind kind, const QString& text,
                         PromptButtons buttons = PromptButtons::Ok) override;
    QString openFileName(const FileDialogRequest& request) override;
    QString saveFileName(const FileDialogRequest& request) override;
    std::optional<quint32> chooseColour(quint32 initial) override;

    static QString lineFor(PromptKind kind, const QString& text);

private:
    QTextStream& m_out;
    PromptAnswer m_okCancelAnswer;
};

} // namespace kx
