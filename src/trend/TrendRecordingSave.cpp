#include "trend/TrendRecordingSave.h"

#include "services/PromptService.h"
#include "services/SafeSave.h"
#include "trend/TrendFileWriter.h"

#include <QFile>
#include <QFileInfo>

namespace kx {

bool SaveScopeFile1(PromptService& prompt, TrendFileWriter& writer, const QString& projectPath,
                    const QString& temporaryPath)
{
    const QString proposed = projectPath.isEmpty()
                                 ? QStringLiteral("KXPROJECT.KXO")
                                 : QFileInfo(projectPath).path() + QLatin1Char('/') +
                                       QFileInfo(projectPath).completeBaseName() + QStringLiteral(".KXO");
    QString path =
        prompt.saveFileName({QStringLiteral("Save File"),
                             QStringLiteral("KX300 Trend Recorder Files (*.KXO)"), proposed, QString()});
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    if (!info.suffix().isEmpty() && info.suffix() != QLatin1String("KXO"))
        prompt.warning(
            QStringLiteral("The Extension specified does not match the trend recorder's file extension, "
                           "the program will automatically update the specified extension to the correct "
                           "extension."));
    if (!info.suffix().isEmpty())
        path = info.path() + QLatin1Char('/') + info.completeBaseName();
    path += QStringLiteral(".KXO");
    if (QFileInfo::exists(path) &&
        prompt.message(PromptKind::Warning,
                       path + QStringLiteral(" already exists!\nDo you want to replace it?"),
                       PromptButtons::YesNo) != PromptAnswer::Yes)
        return false;
    writer.close();
    // A copy, not a rename: the temporary file keeps the last recording, and the target is
    // replaced only once the whole copy is on disk.
    QFile source(temporaryPath);
    if (!source.open(QIODevice::ReadOnly) || !SafeSave::write(path, source.readAll())) {
        prompt.warning(QStringLiteral("Error saving Trend Recorder file!"));
        return false;
    }
    writer.setUnsavedData(false);
    return true;
}

} // namespace kx
