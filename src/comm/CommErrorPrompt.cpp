/*
 * Turns the prompt service's button answer into a CommErrorChoice, remembering the last Retry or
 * Abort for answers that are none of the three.
 */
#include "comm/CommErrorPrompt.h"

#include "services/PromptService.h"

namespace kx {

CommErrorChoice ServiceCommErrorPrompt::ask(const QString& text, bool ignoreEnabled)
{
    switch (m_prompt.message(PromptKind::Error, text, PromptButtons::RetryAbortIgnore)) {
    case PromptAnswer::Retry:
        m_lastChoice = CommErrorChoice::Retry;
        return CommErrorChoice::Retry;
    case PromptAnswer::Abort:
        m_lastChoice = CommErrorChoice::Abort;
        return CommErrorChoice::Abort;
    case PromptAnswer::Ignore:
        // Ignore is never stored in m_lastChoice, so a window closed later repeats a Retry or
        // Abort, never an Ignore.
        return ignoreEnabled ? CommErrorChoice::Ignore : CommErrorChoice::Abort;
    default:
        return m_lastChoice;
    }
}

} // namespace kx
