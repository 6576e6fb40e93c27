#pragma once

#include "services/PromptService.h"

#include <QList>
#include <QStringList>

namespace kx {

// A prompt service without windows: it records everything shown and answers from queues,
// falling back to the cautious answer (and a cancelled dialog) when a queue runs dry.
// Tests script it; the command-line tool uses it with its --yes style flags.
class ScriptedPrompt : public PromptService
{
public:
    struct Shown
    {
        PromptKind kind;
        QString text;
        PromptButtons buttons;
    };

    PromptAnswer message(PromptKind kind, const QString& text,
                         PromptButtons buttons = PromptButtons::Ok) override;
    QString openFileName(const FileDialogRequest& request) override;
    QString saveFileName(const FileDialogRequest& request) override;
    std::optional<quint32> chooseColour(quint32 initial) override;

    // Answers for the next messages, in order.
    void queueAnswer(PromptAnswer answer) { m_answers.append(answer); }
    // Paths for the next file dialogs (open and save share the queue); "" cancels.
    void queueFileName(const QString& path) { m_files.append(path); }
    void queueColour(std::optional<quint32> colour) { m_colours.append(colour); }
    // Used instead of the cautious answer once the queue is empty.
    void setFallbackAnswer(std::optional<PromptAnswer> answer) { m_fallback = answer; }

    const QList<Shown>& shown() const { return m_shown; }
    // Texts of every message shown so far.
    QStringList texts() const;
    QList<FileDialogRequest> fileRequests() const { return m_fileRequests; }
    void clear();

private:
    QList<Shown> m_shown;
    QList<PromptAnswer> m_answers;
    QStringList m_files;
    QList<std::optional<quint32>> m_colours;
    QList<FileDialogRequest> m_fileRequests;
    std::optional<PromptAnswer> m_fallback;
};

} // namespace kx
