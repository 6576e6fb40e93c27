#include "files/DefinitionFiles.h"

#include "files/DefinitionFileReader.h"
#include "model/ProgramMemory.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace kx {

namespace {

constexpr int kLowestDefinitionFlash = 211; // numbers up to 210 belong to the drive maker's own firmware

} // namespace

QString definitionFileName(int flashNumber)
{
    return QStringLiteral("%1.KXF").arg(flashNumber, 4, 10, QLatin1Char('0'));
}

QStringList standardDefinitionFolders(const QString& programFolder)
{
    QStringList folders{programFolder};
#ifdef Q_OS_LINUX
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (!data.isEmpty())
        folders << data + QStringLiteral("/KX Link/definitions");
    folders << QStringLiteral("/usr/share/kxlink/definitions");
#endif
    return folders;
}

int ScanDefinitionFiles(ProgramMemory& memory, PromptService& prompt, const QStringList& folders)
{
    int added = 0;
    for (const QString& folder : folders) {
        const QDir dir(folder);
        const QStringList names = dir.entryList(QDir::Files | QDir::Readable, QDir::Name);
        for (const QString& name : names) {
            if (QFileInfo(name).suffix().toUpper() != QLatin1String("KXF"))
                continue;
            const QString path = dir.filePath(name);
            // A pipe, a device or a file no definition could fill would hang or exhaust the start.
            if (!DefinitionFileReader::isReadableSize(path))
                continue;
            DefinitionFileReader reader(memory, prompt);
            if (!reader.read(path))
                continue;
            const DriveDefinition& d = reader.definition();
            if (d.FlashNumber < kLowestDefinitionFlash ||
                name.toUpper() != definitionFileName(d.FlashNumber) ||
                memory.firmwareList.positionOfFlash(d.FlashNumber) >= 0)
                continue;
            const QString text =
                QString::number(d.FlashNumber / 100.0, 'f', 2) + QLatin1Char(' ') + d.FlashName;
            if (memory.firmwareList.add(text, d.FlashNumber, QFileInfo(path).absoluteFilePath()))
                ++added;
        }
    }
    return added;
}

namespace {

bool readForActivation(ProgramMemory& memory, PromptService& prompt, int firmwarePosition,
                       DriveDefinition& out)
{
    const QString path = memory.firmwareList.definitionFile(firmwarePosition);
    // The caller selects the entry and resets first.
    if (memory.firmwareList.isBuiltIn(firmwarePosition) || path.isEmpty() ||
        memory.selection.FirmwareIndex != firmwarePosition)
        return false;
    DefinitionFileReader reader(memory, prompt);
    if (!reader.read(path))
        return false;
    out = reader.definition();
    // A file edited since the start-up scan may describe another firmware by now.
    return out.FlashNumber == memory.firmwareList.flashNumber(firmwarePosition);
}

} // namespace

bool ActivateDefinitionFile(ProgramMemory& memory, PromptService& prompt, int firmwarePosition)
{
    DriveDefinition definition;
    if (!readForActivation(memory, prompt, firmwarePosition, definition)) {
        // An earlier reading of the same file must not live on in the resets that follow.
        if (memory.definition && memory.definitionPosition == firmwarePosition) {
            memory.definition.reset();
            memory.definitionPosition = -1;
            memory.ResetProgramMemory(true);
        }
        return false;
    }
    memory.activateDefinition(std::make_shared<const DriveDefinition>(std::move(definition)));
    return true;
}

} // namespace kx
