#pragma once

#include <QString>

namespace kx {

class PromptService;
class TrendFileWriter;

// Saving the temporary recording under a name the user chooses (SaveScopeFile1): save dialog,
// ".KXO" enforced, replace question, then a copy through the safe-save path, so the last recording
// and any file being replaced both survive a failure. True when the file was written; false after
// a cancel, a declined replace or a reported failure (the recording stays marked unsaved).
bool SaveScopeFile1(PromptService& prompt, TrendFileWriter& writer, const QString& projectPath,
                    const QString& temporaryPath);

} // namespace kx
