/*
 * Implements a prompt for commands that writes each message as one line on a stream and answers at
 * once, without waiting for a user.
 */
#include "cli/PrintingPrompt.h"

#include <QTextStream>

namespace kx {

PrintingPrompt::PrintingPrompt(QTextStream& out, PromptAnswer okCancelAnswer)
    : m_out(out), m_okCancelAnswer(okCancelAnswer)
{
}

// Replaces each line break with the two characters \r, so a message stays on one line: "A\r\nB"
// and "A\nB" both become "A\rB". CRLF is replaced first; otherwise it would become two markers.
QString PrintingPrompt::lineFor(PromptKind kind, const QString& text)
{
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\\r"));
    shown.replace(QLatin1Char('\n'), QStringLiteral("\\r"));
    shown.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    return promptKindName(kind) + QStringLiteral(": ") + shown;
}

PromptAnswer PrintingPrompt::message(PromptKind kind, const QString& text, PromptButtons buttons)
{
    m_out << lineFor(kind, text) << '\n';
    // Flushes the line right away, before the answer is returned to the caller.
    m_out.flush();
    if (buttons == PromptButtons::OkCancel)
        return m_okCancelAnswer;
    return cautiousAnswer(buttons);
}

QString PrintingPrompt::openFileName(const FileDialogRequest&)
{
    return QString();
}

QString PrintingPrompt::saveFileName(const FileDialogRequest&)
{
    return QString();
}

std::optional<quint32> PrintingPrompt::chooseColour(quint32)
{
    return std::nullopt;
}

} // namespace kx
