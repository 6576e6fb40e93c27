/*
 * Names prompt kinds and picks the answer a prompt gets when nobody answers.
 */
#include "services/PromptService.h"

namespace kx {

QString promptKindName(PromptKind kind)
{
    // A value outside the enumerators falls through to an empty name.
    switch (kind) {
    case PromptKind::Error:
        return QStringLiteral("ERROR");
    case PromptKind::Warning:
        return QStringLiteral("WARNING");
    case PromptKind::Information:
        return QStringLiteral("INFORMATION");
    case PromptKind::Confirmation:
        return QStringLiteral("CONFIRMATION");
    }
    return QString();
}

PromptAnswer cautiousAnswer(PromptButtons buttons)
{
    // Ok alone gives Ok and Yes alone gives Yes; any set with Cancel gives Cancel, YesNo gives No,
    // and any set with Abort, RetryAbortIgnore included, gives Abort.
    switch (buttons) {
    case PromptButtons::Ok:
        return PromptAnswer::Ok;
    case PromptButtons::Yes:
        return PromptAnswer::Yes;
    case PromptButtons::OkCancel:
    case PromptButtons::YesCancel:
    case PromptButtons::YesNoCancel:
        return PromptAnswer::Cancel;
    case PromptButtons::YesNo:
        return PromptAnswer::No;
    case PromptButtons::YesNoAbort:
    case PromptButtons::RetryAbortIgnore:
    case PromptButtons::YesAbort:
    case PromptButtons::OkAbort:
        return PromptAnswer::Abort;
    }
    return PromptAnswer::Cancel;
}

} // namespace kx
