/*
 * Carries out the main window's file commands on one ProgramMemory, asking and warning through
 * PromptService and reaching the rest of the window only through optional hooks. Opening reads a
 * file's lines once. A checking pass of ProjectFileReader maps the header's flash number and drive
 * type onto the firmware list and drive models. Only then is the selection switched, a definition
 * file activated when needed, and the lines applied by a second reader; a failure after the switch
 * restores a snapshot from saveMemory. Saving asks about project information in WriteProjectFile,
 * then composes and writes the bytes inside SafeSave::write in saveProjectFile. The document's
 * file name and modified flag change only after a read or write has succeeded.
 */
#include "files/FileCommands.h"

#include "files/DefinitionFiles.h"
#include "files/DocumentState.h"
#include "files/FileHistory.h"
#include "files/FilePreferences.h"
#include "files/ProjectFileReader.h"
#include "files/ProjectFileWriter.h"
#include "model/ProgramMemory.h"
#include "services/EventLog.h"
#include "services/PromptService.h"
#include "services/SafeSave.h"
#include "services/SaveFileChoice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <array>
#include <cerrno>
#include <vector>

namespace kx {

namespace {

// Required extension handed to chooseSaveFile by SaveAs, spelled exactly, for every saved project.
const QString kProjectExtension = QStringLiteral(".KX3");

// Firmware list position of a file's flash number: the last entry carrying it, except that 0
// always means position 0. -1 when no entry carries it.
int firmwarePositionOf(const ProgramMemory& memory, int flashNumber)
{
    // Flash number 0 gives position 0 even when no list entry carries 0.
    if (flashNumber == 0)
        return 0;
    int position = -1;
    // The loop does not stop at a match, so the last one wins: entries 3 and 7 both carrying 1024
    // give 7.
    for (int i = 0; i < memory.firmwareList.count(); ++i) {
        if (memory.firmwareList.flashNumber(i) == flashNumber)
            position = i;
    }
    return position;
}

} // namespace

// Only the Values array of each record is copied, in table order; the records themselves stay in
// the table and are refilled on restore.
FileCommands::SavedMemory FileCommands::saveMemory(const ProgramMemory& memory)
{
    SavedMemory saved{memory.selection, memory.caption, memory.optionSource, {}};
    for (int i = 0; i < memory.table.count(); ++i)
        saved.values.push_back(memory.table.at(i).Values);
    return saved;
}

void FileCommands::restoreMemory(ProgramMemory& memory, const SavedMemory& saved,
                                 const std::function<bool(int)>& activateDefinitionFile)
{
    // Selection and option source are put back before the reset, so the reset runs with the saved
    // ones.
    memory.selection = saved.selection;
    memory.optionSource = saved.optionSource;
    memory.ResetProgramMemory(true);
    // A saved position beyond the built-in ones reinstalls its definition file; the result is not
    // checked.
    if (!memory.firmwareList.isBuiltIn(saved.selection.FirmwareIndex) && activateDefinitionFile)
        activateDefinitionFile(saved.selection.FirmwareIndex);
    // The shorter of table and snapshot bounds the copy, so a table of another length after the
    // reset is neither overrun nor read past the snapshot.
    for (int i = 0; i < memory.table.count() && std::size_t(i) < saved.values.size(); ++i)
        memory.table.at(i).Values = saved.values[std::size_t(i)];
    memory.caption = saved.caption;
}

FileCommands::FileCommands(ProgramMemory& memory, PromptService& prompt, EventLog& log,
                           FilePreferences& preferences, DocumentState& document, FileHistory* history,
                           Hooks hooks)
    : m_memory(memory), m_prompt(prompt), m_log(log), m_preferences(preferences), m_document(document),
      m_history(history), m_hooks(std::move(hooks))
{
    // The default hook captures this, so it works only while this object lives and always uses
    // this object's memory and prompt.
    if (!m_hooks.activateDefinitionFile)
        m_hooks.activateDefinitionFile = [this](int position) {
            return ActivateDefinitionFile(m_memory, m_prompt, position);
        };
}

QString FileCommands::captionFor(const QString& path)
{
    return QStringLiteral("KX300 Link Software: ") + QFileInfo(path).fileName();
}

bool FileCommands::Open()
{
    return openChosen(QStringLiteral("Open KX300 File"), QStringLiteral("KX300 Program Files (*.KX3)"),
                      OpenKind::Project);
}

bool FileCommands::OpenBackup()
{
    return openChosen(QStringLiteral("Open KX300 Backup File"),
                      QStringLiteral("KX300 Recovery Backup Files (*.KXB)"), OpenKind::Backup);
}

bool FileCommands::openChosen(const QString& title, const QString& filter, OpenKind kind)
{
    // While busy the command ends quietly, with no message.
    if (busy())
        return false;
    const QString path = m_prompt.openFileName({title, filter, QString(), QString()});
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return false;
    return OpenPath(path, kind);
}

bool FileCommands::ReopenHistory(int n)
{
    // Without a history there is nothing to reopen.
    if (busy() || !m_history)
        return false;
    const QString path = m_history->entry(n);
    // Checked here as well so a vanished history entry shows an error rather than OpenPath's
    // information message.
    if (!QFileInfo(path).isFile()) {
        m_prompt.error(QStringLiteral("File does not exist!"));
        return false;
    }
    return OpenPath(path, OpenKind::History);
}

bool FileCommands::OpenPath(const QString& givenPath, OpenKind kind)
{
    // Paths picked in a dialog are not checked here; a failure to read them is reported by
    // loadProjectLines.
    const bool byPath = kind == OpenKind::History || kind == OpenKind::CommandLine;
    if (byPath && !QFileInfo(givenPath).isFile()) {
        m_prompt.information(QStringLiteral("The file you are trying to load does not exist!"));
        return false;
    }
    // Made absolute so the document name, the history and the log all carry the full path; an
    // empty path is passed on as it is.
    const QString path = givenPath.isEmpty() ? givenPath : QFileInfo(givenPath).absoluteFilePath();

    // Read once: the checking pass and the apply pass see the same text.
    QStringList lines;
    if (!loadProjectLines(m_prompt, path, lines))
        return false;
    ProjectFileReader check(m_memory, m_prompt);
    // The false pass only checks the lines and fills the header, so the flash number and drive
    // type are known before memory changes.
    if (!check.readLines(lines, false))
        return false;
    const ProjectFileHeader header = check.header();

    // Example: flash number 1024 with the last entry at 5 gives 5. Number 0 gives 0 and turns on
    // Standard but not Transparent. Number 1 on a history or command-line open is forced to 1 and
    // turns on both. Number 1 from a dialog is looked up like any other number.
    int position = firmwarePositionOf(m_memory, header.FlashNumber);
    if (header.FlashNumber == 0) {
        m_preferences.StandardSoftware = true;
        m_preferences.TransparentSoftware = false;
    } else if (byPath && header.FlashNumber == 1) {
        m_preferences.StandardSoftware = true;
        m_preferences.TransparentSoftware = true;
        position = 1;
    }
    // Preferences are switched only for numbers 0 and 1, which never reach here, so a refused file
    // leaves them unchanged.
    if (position < 0) {
        m_prompt.warning(QStringLiteral("Firmware Version NOT SUPPORTED by PROGRAM!"));
        return false;
    }
    // An unknown drive type code is refused before anything in memory changes.
    if (m_memory.driveModels.indexOfCode(header.DriveTypeCode) < 0) {
        m_prompt.warning(QStringLiteral("DRIVE TYPE NOT SUPPORTED by PROGRAM!"));
        return false;
    }

    // From here on a failure puts the previous program memory back rather than leaving the
    // defaults of a selection the user never got.
    const SavedMemory saved = saveMemory(m_memory);
    // The selection is switched first, so the definition file and the apply pass work on the new
    // position's table.
    m_memory.changeSelection(position, header.DriveTypeCode);
    // A position beyond the built-in ones needs its definition file; a missing hook counts as a
    // failure.
    if (!m_memory.firmwareList.isBuiltIn(position) &&
        !(m_hooks.activateDefinitionFile && m_hooks.activateDefinitionFile(position))) {
        m_prompt.warning(QStringLiteral("NOT POSSIBLE TO ACTIVATE SELECTED FLASH FILE!"));
        restoreMemory(m_memory, saved, m_hooks.activateDefinitionFile);
        return false;
    }
    // A fresh reader applies the lines; the true pass writes values into memory.
    ProjectFileReader reader(m_memory, m_prompt);
    if (!reader.readLines(lines, true)) {
        restoreMemory(m_memory, saved, m_hooks.activateDefinitionFile);
        return false;
    }
    // Parameters without a line keep their defaults: the reset left them in Staging.
    m_memory.CommitStaging();

    // A backup neither becomes the current file nor clears the modified flag, so a later Save does
    // not write over the backup.
    if (kind != OpenKind::Backup) {
        m_document.CurrentProjectFile = path;
        m_document.MemoryModified = false;
    }
    refresh();
    m_log.AddLogEntry(QStringLiteral("Open File: ") + QDir::toNativeSeparators(path));
    m_document.Information = header.Information;
    // Set after the first refresh; the second refresh shows it.
    m_memory.caption = captionFor(path);
    refresh();

    const bool hasInformation = header.Information.hasInformationLines();
    // A backup open is never added to the history. The project information and the overview appear
    // only when OverviewAfterDriveRead is on, and the download is always offered.
    if (kind == OpenKind::Backup) {
        if (m_preferences.OverviewAfterDriveRead) {
            if (hasInformation && m_hooks.showProjectInformation)
                m_hooks.showProjectInformation(m_document.Information);
            if (m_hooks.openOverview)
                m_hooks.openOverview();
        }
        if (m_hooks.offerBackupDownload)
            m_hooks.offerBackupDownload();
        return true;
    }

    if (m_history) {
        m_history->add(path);
        if (m_hooks.historyChanged)
            m_hooks.historyChanged();
    }
    // A command-line open never shows the information window. After other opens it needs
    // OverviewAfterDriveRead, and the overview follows its own preference.
    if (kind != OpenKind::CommandLine && m_preferences.OverviewAfterDriveRead && hasInformation &&
        m_hooks.showProjectInformation)
        m_hooks.showProjectInformation(m_document.Information);
    if (m_preferences.OverviewAfterFileLoad && m_hooks.openOverview)
        m_hooks.openOverview();
    return true;
}

bool FileCommands::WriteProjectFile(const QString& path)
{
    bool withInformation = false;
    const PromptAnswer answer = m_prompt.message(
        PromptKind::Confirmation,
        QStringLiteral("Would you like to change or view the project information before saving this file?"),
        PromptButtons::YesNo);
    // Information goes into the file only when the window was accepted; No, Cancel or a missing
    // hook write the file without it.
    if (answer == PromptAnswer::Yes && m_hooks.editProjectInformation)
        withInformation = m_hooks.editProjectInformation(m_document.Information);

    ProjectFileWriter writer(m_memory, m_prompt);
    writer.setAdvancedAccess(m_preferences.AdvancedAccess);
    writer.setBeep(m_hooks.beep);
    return saveProjectFile(writer, m_prompt, path, withInformation ? &m_document.Information : nullptr);
}

QString FileCommands::fileErrorText(const QString& path, const QString& cause)
{
    // Example: path "C:/p/a.KX3" with cause "Permission denied" gives "FILE ERROR!" and then
    // "C:\p\a.KX3: Permission denied" on Windows.
    return QStringLiteral("FILE ERROR!\n") + QDir::toNativeSeparators(path) + QStringLiteral(": ") + cause;
}

bool FileCommands::loadProjectLines(PromptService& prompt, const QString& path, QStringList& lines)
{
    QString cause;
    // loadFile fills cause with the reason the read failed.
    if (ProjectFileReader::loadFile(path, lines, &cause))
        return true;
    prompt.warning(fileErrorText(path, cause));
    return false;
}

bool FileCommands::saveProjectFile(ProjectFileWriter& writer, PromptService& prompt, const QString& path,
                                   const ProjectInformation* information, QString* cause)
{
    // The lines are composed once the file is open, so a file that cannot be created is told
    // before any list value warning; a list value without an option stops with nothing written.
    bool composed = true;
    QString error;
    QString systemCause;
    const bool saved = SafeSave::write(
        path,
        [&](QIODevice& out) {
            // An empty result means a list value lacks an option; returning false makes SafeSave
            // give up before the target is replaced.
            const std::optional<QByteArray> encoded = writer.composeBytes(information);
            if (!encoded) {
                composed = false;
                return false;
            }
            const QByteArray& bytes = *encoded;
            // Flushed here, while errno still holds the system's reason (a full disk shows at the
            // flush of a small file, and the file device reports it only as "Unknown error").
            errno = 0;
            // A device that is not a file has no flush, so a full write counts as success.
            auto* file = qobject_cast<QFileDevice*>(&out);
            if (out.write(bytes) == bytes.size() && (!file || file->flush()))
                return true;
            // errno is read only when it changed during this write, so an older value cannot show
            // as the cause.
            if (errno != 0)
                systemCause = qt_error_string(errno);
            return false;
        },
        &error);
    if (saved)
        return true;
    // The system's reason outranks SafeSave's text, which may only say the write failed.
    if (!systemCause.isEmpty())
        error = systemCause;
    // A composing failure is not warned here, because the writer has already told the user; cause
    // still receives a short text.
    if (!composed)
        error = QStringLiteral("a list value has no option");
    else
        prompt.warning(fileErrorText(path, error));
    if (cause)
        *cause = error;
    return false;
}

bool FileCommands::saveTo(const QString& path)
{
    // The flag and the current name change only once the file is safely written.
    if (!WriteProjectFile(path))
        return false;
    // Flag and name are set only after WriteProjectFile succeeded.
    m_document.MemoryModified = false;
    m_document.CurrentProjectFile = path;
    refresh();
    m_log.AddLogEntry(QStringLiteral("Save File: ") + QDir::toNativeSeparators(path));
    return true;
}

bool FileCommands::SaveAs()
{
    if (busy())
        return false;
    // The suggested name is the current file, else the project name, else "KXPROJECT.KX3".
    QString suggested = m_document.CurrentProjectFile;
    if (suggested.isEmpty())
        suggested = m_document.Information.ProjectName;
    if (suggested.isEmpty())
        suggested = QStringLiteral("KXPROJECT.KX3");
    const SaveChoice choice = chooseSaveFile(
        m_prompt,
        {QStringLiteral("Save KX300 File"), QStringLiteral("KX300 Program Files (*.KX3)"), suggested,
         QString()},
        {kProjectExtension, ExtensionSpelling::Exact,
         QStringLiteral(
             "The Extension specified does not match the program's file extension, the program will "
             "automatically update the specified extension to the correct extension.")});
    // A cancelled dialog returns at once and leaves the history unchanged.
    if (choice.outcome == SaveChoice::Outcome::Cancelled)
        return false;
    const QString& path = choice.path;
    // The file is written only when the choice holds a chosen path.
    const bool saved = choice.chosen() && saveTo(path);

    if (m_history) {
        m_history->add(path);
        if (m_hooks.historyChanged)
            m_hooks.historyChanged();
    }
    return saved;
}

bool FileCommands::Save()
{
    if (busy())
        return false;
    const QString path = m_document.CurrentProjectFile;
    // With no current name, or a file deleted since, Save falls back to SaveAs.
    if (path.isEmpty() || !QFileInfo::exists(path))
        return SaveAs();
    // Save keeps the current name and does not touch the history.
    if (!WriteProjectFile(path))
        return false;
    m_document.MemoryModified = false;
    m_log.AddLogEntry(QStringLiteral("File Saved: ") + QDir::toNativeSeparators(path));
    refresh();
    return true;
}

// Everything but memory and prompt is a throwaway local, so preferences switched by flash number 0
// or 1, document state and log entries do not reach the program. With no history and no hooks,
// nothing is shown and the open is never busy.
bool FileCommands::OpenDetached(ProgramMemory& memory, PromptService& prompt, const QString& path)
{
    EventLog log; // the program's log records what the program's memory does, not this
    FilePreferences preferences;
    DocumentState document;
    FileCommands commands(memory, prompt, log, preferences, document, nullptr);
    // Neither kind checks for a missing file in advance, and flash number 1 is looked up in the
    // list like any other number.
    return commands.OpenPath(path, path.endsWith(QLatin1String(".KXB"), Qt::CaseInsensitive)
                                       ? OpenKind::Backup
                                       : OpenKind::Project);
}

} // namespace kx
