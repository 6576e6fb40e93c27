/*
 * Answers PromptService calls from queues without windows and records what was asked, so callers
 * can be checked afterwards.
 */
#include "services/ScriptedPrompt.h"

namespace kx {

PromptAnswer ScriptedPrompt::message(PromptKind kind, const QString& text, PromptButtons buttons)
{
    // Recorded before answering; the answer comes from the queue, then the fallback, then
    // cautiousAnswer.
    m_shown.append({kind, text, buttons});
    if (!m_answers.isEmpty())
        return m_answers.takeFirst();
    if (m_fallback)
        return *m_fallback;
    return cautiousAnswer(buttons);
}

QString ScriptedPrompt::openFileName(const FileDialogRequest& request)
{
    m_fileRequests.append(request);
    // Open and save take from the same queue; an empty queue gives "", which callers treat as
    // cancelled.
    return m_files.isEmpty() ? QString() : m_files.takeFirst();
}

QString ScriptedPrompt::saveFileName(const FileDialogRequest& request)
{
    m_fileRequests.append(request);
    return m_files.isEmpty() ? QString() : m_files.takeFirst();
}

std::optional<quint32> ScriptedPrompt::chooseColour(quint32)
{
    // A queued nullopt is consumed as a cancelled choice, just as an empty queue is.
    return m_colours.isEmpty() ? std::nullopt : m_colours.takeFirst();
}

QStringList ScriptedPrompt::texts() const
{
    QStringList result;
    for (const Shown& s : m_shown)
        result << s.text;
    return result;
}

void ScriptedPrompt::clear()
{
    m_shown.clear();
    m_answers.clear();
    m_files.clear();
    m_colours.clear();
    // The fallback answer is left as it was.
    m_fileRequests.clear();
}

} // namespace kx
