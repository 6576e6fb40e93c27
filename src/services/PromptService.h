#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace kx {

enum class PromptKind { Error, Warning, Information, Confirmation };
enum class PromptButtons {
    Ok,
    OkCancel,
    YesNo,
    YesCancel,
    YesNoCancel,
    YesNoAbort,
    RetryAbortIgnore,
    YesAbort,
    OkAbort,
    Yes
};
enum class PromptAnswer { Ok, Cancel, Yes, No, Abort, Retry, Ignore };

// "ERROR", "WARNING", "INFORMATION", "CONFIRMATION": how the command-line tool and the test
// doubles name a kind.
QString promptKindName(PromptKind kind);
// The answer a prompt gets when nobody is there to answer it: the cautious one.
PromptAnswer cautiousAnswer(PromptButtons buttons);

struct FileDialogRequest
{
    QString title;
    QString filter;        // Qt filter text, e.g. "KX300 Project Files (*.KX3)"
    QString suggestedName; // file name or path proposed to the user
    QString directory;
};

// Every message box, question and file or colour dialog goes through one of these, so logic
// never opens a window itself and tests can answer from a script. Printer dialogs belong to the
// windowed program, which extends this interface.
class PromptService
{
public:
    virtual ~PromptService() = default;

    virtual PromptAnswer message(PromptKind kind, const QString& text,
                                 PromptButtons buttons = PromptButtons::Ok) = 0;
    // Chosen path, or an empty string when the user cancelled.
    virtual QString openFileName(const FileDialogRequest& request) = 0;
    virtual QString saveFileName(const FileDialogRequest& request) = 0;
    // Chosen colour as 0xAARRGGBB, or nothing when cancelled.
    virtual std::optional<quint32> chooseColour(quint32 initial) = 0;

    void error(const QString& text) { message(PromptKind::Error, text); }
    void warning(const QString& text) { message(PromptKind::Warning, text); }
    void information(const QString& text) { message(PromptKind::Information, text); }
};

} // namespace kx
