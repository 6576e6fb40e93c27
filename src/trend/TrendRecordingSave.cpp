/*
 * Saves the temporary recording under a user-chosen name, proposing a ".KXO" name beside the
 * project file. The writer is closed first and stays closed; its unsaved flag is cleared only when
 * the saver reports Saved.
 */
#include "trend/TrendRecordingSave.h"

#include "files/TrendRecordingSaver.h"
#include "services/PromptService.h"
#include "trend/TrendFileWriter.h"

#include <QFileInfo>

namespace kx {

bool SaveScopeFile1(PromptService& prompt, TrendFileWriter& writer, const QString& projectPath,
                    const QString& temporaryPath)
{
    // E.g. "/data/plant.v2.prj" proposes "/data/plant.v2.KXO": completeBaseName drops only the
    // last suffix.
    const QString proposed = projectPath.isEmpty()
                                 ? QStringLiteral("KXPROJECT.KXO")
                                 : QFileInfo(projectPath).path() + QLatin1Char('/') +
                                       QFileInfo(projectPath).completeBaseName() + QStringLiteral(".KXO");
    writer.close();
    if (TrendRecordingSaver(prompt).save(temporaryPath, proposed) != TrendRecordingSaver::Result::Saved)
        return false;
    writer.setUnsavedData(false);
    return true;
}

} // namespace kx
