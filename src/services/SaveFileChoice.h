#pragma once

#include <QString>

namespace kx {

class PromptService;
struct FileDialogRequest;

// Which spellings of the forced extension a chosen name may carry without the mismatch warning.
enum class ExtensionSpelling {
    Exact,       // our own file formats: ".kx3" is another extension than ".KX3"
    UpperOrLower // exports: ".TXT" and ".txt" pass, ".Txt" does not
};

// How one kind of file is saved: every saved name ends in `extension`, whatever was typed.
struct SaveFileRule
{
    QString extension; // with its dot, upper case: ".KX3"
    ExtensionSpelling spelling = ExtensionSpelling::Exact;
    QString mismatchWarning; // shown when the chosen name carries another extension
};

// The rule of every export (reports, print-outs, charts): the extension in either case passes.
SaveFileRule exportRule(const QString& extension);

struct ForcedName
{
    QString path;
    bool mismatch = false; // the chosen name had another extension
};

// The chosen name with its extension (from the last dot of the file name on, a lone trailing dot
// included) replaced by the rule's, or the rule's appended when it has none.
ForcedName forceExtension(const QString& chosen, const SaveFileRule& rule);

struct SaveChoice
{
    enum class Outcome { Cancelled, Declined, Chosen };
    Outcome outcome = Outcome::Cancelled;
    QString path; // the forced name; also kept when the replace question was declined

    bool chosen() const { return outcome == Outcome::Chosen; }
};

// The steps after the save dialog: the mismatch warning, then "... already exists!" (warning, Yes/No)
// when the forced name exists. Declined unless the answer is Yes.
SaveChoice settleSaveName(PromptService& prompt, const QString& chosen, const SaveFileRule& rule);
// The save dialog, then settleSaveName; Cancelled when the dialog gives no name.
SaveChoice chooseSaveFile(PromptService& prompt, const FileDialogRequest& request, const SaveFileRule& rule);

} // namespace kx
