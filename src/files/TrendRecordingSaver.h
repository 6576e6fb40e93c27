#pragma once

#include <QString>

namespace kx {

class PromptService;

// "Save" of the trend recorder: the temporary recording is copied to a name the user chooses, with
// the recorder's extension rule and replace question. The copy goes through SafeSave, so a failure
// at any step keeps both the file that was there and the temporary recording ("Last recording").
class TrendRecordingSaver
{
public:
    enum class Result {
        Saved,
        Cancelled, // the dialog was cancelled: the recording counts as dealt with
        Declined,  // the user would not replace an existing file: it stays unsaved
        Failed     // "Error saving Trend Recorder file!" was shown: it stays unsaved
    };

    static constexpr const char* kExtension = ".KXO";

    explicit TrendRecordingSaver(PromptService& prompt) : m_prompt(prompt) {}

    // Asks for the name (proposing `proposedName`), then saves `temporaryPath` under it.
    Result save(const QString& temporaryPath, const QString& proposedName);
    // The same without the dialog: `chosen` is what the user typed.
    Result saveAs(const QString& temporaryPath, const QString& chosen);

    // Copies in blocks through SafeSave and gives the copy the source's modification time.
    static bool copyKeepDate(const QString& from, const QString& to, QString* error = nullptr);

private:
    PromptService& m_prompt;
};

} // namespace kx
