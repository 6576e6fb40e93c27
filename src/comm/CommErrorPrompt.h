#pragma once

#include <QString>

namespace kx {

class PromptService;

enum class CommErrorChoice { Retry, Abort, Ignore };

// The communication error window ("Error Detected"): shows a reply failure and asks Retry,
// Abort or Ignore. The windowed program plugs its own window in; logic only sees this.
class CommErrorPrompt
{
public:
    virtual ~CommErrorPrompt() = default;
    // ignoreEnabled: whether the Ignore button may be pressed.
    virtual CommErrorChoice ask(const QString& text, bool ignoreEnabled) = 0;
};

// The same questions through the prompt service (Retry/Abort/Ignore buttons), for the
// command-line tool and tests. An answer that is none of the three (the window closed by its
// title bar) repeats the previous Retry/Abort choice, Abort before any; Ignore while it is
// disabled counts as Abort.
class ServiceCommErrorPrompt : public CommErrorPrompt
{
public:
    explicit ServiceCommErrorPrompt(PromptService& prompt) : m_prompt(prompt) {}
    CommErrorChoice ask(const QString& text, bool ignoreEnabled) override;

private:
    PromptService& m_prompt;
    CommErrorChoice m_lastChoice = CommErrorChoice::Abort;
};

} // namespace kx
