/*
 * Settles the name a save is written under. chooseSaveFile asks the prompt service for a name;
 * settleSaveName forces the rule's extension with forceExtension, warns on a mismatch, and asks
 * before replacing an existing file.
 */
#include "services/SaveFileChoice.h"

#include "services/PromptService.h"

#include <QFileInfo>

namespace kx {

SaveFileRule exportRule(const QString& extension)
{
    // The extension is stored upper case, and either case of it passes without a warning.
    return {
        extension.toUpper(), ExtensionSpelling::UpperOrLower,
        QStringLiteral("The Extension specified does not match the export file extension, the program will "
                       "automatically update the specified extension to the correct export extension.")};
}

ForcedName forceExtension(const QString& chosen, const SaveFileRule& rule)
{
    // A dot in a folder name is no extension.
    const QString name = QFileInfo(chosen).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    ForcedName result;
    if (dot < 0) {
        // With no dot the extension is appended: with ".TXT", "report" becomes "report.TXT".
        result.path = chosen + rule.extension;
        return result;
    }
    const QString typed = name.mid(dot);
    // With ".TXT" and UpperOrLower, ".txt" passes and ".Txt" or "." is a mismatch.
    result.mismatch = rule.spelling == ExtensionSpelling::Exact
                          ? typed != rule.extension
                          : typed != rule.extension.toUpper() && typed != rule.extension.toLower();
    // The typed extension is the end of `chosen`, so cutting its length off keeps the folder:
    // "a.b/report.txt" becomes "a.b/report.TXT", always in the rule's spelling.
    result.path = chosen.left(chosen.size() - typed.size()) + rule.extension;
    return result;
}

SaveChoice settleSaveName(PromptService& prompt, const QString& chosen, const SaveFileRule& rule)
{
    const ForcedName forced = forceExtension(chosen, rule);
    if (forced.mismatch)
        prompt.warning(rule.mismatchWarning);
    SaveChoice choice;
    choice.path = forced.path;
    choice.outcome = SaveChoice::Outcome::Chosen;
    // Asked only when the forced name exists. With ScriptedPrompt and nothing queued, YesNo gets
    // No, so the outcome is Declined.
    if (QFileInfo::exists(forced.path) &&
        prompt.message(PromptKind::Warning,
                       forced.path + QStringLiteral(" already exists!\nDo you want to replace it?"),
                       PromptButtons::YesNo) != PromptAnswer::Yes)
        choice.outcome = SaveChoice::Outcome::Declined;
    return choice;
}

SaveChoice chooseSaveFile(PromptService& prompt, const FileDialogRequest& request, const SaveFileRule& rule)
{
    const QString chosen = prompt.saveFileName(request);
    if (chosen.isEmpty())
        return {};
    return settleSaveName(prompt, chosen, rule);
}

} // namespace kx
