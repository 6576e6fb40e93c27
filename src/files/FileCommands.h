#pragma once

#include "model/ProgramMemory.h"

#include <QString>

#include <array>
#include <functional>
#include <vector>

namespace kx {

class EventLog;
class FileHistory;
class ProgramMemory;
class ProjectFileWriter;
class PromptService;
struct DocumentState;
struct FilePreferences;
struct ProjectInformation;

// How a project file came to be opened; the differences are in the messages and in what is
// remembered afterwards.
enum class OpenKind {
    Project,     // "Open... " after its dialog
    Backup,      // "Open backup" after its dialog
    History,     // a reopen button
    CommandLine, // the file named on the command line at start
};

// The main window's file commands: Open, Open backup, reopen, Save, Save as. Each returns
// whether it succeeded; by then the user has been told about any failure.
class FileCommands
{
public:
    // What lies outside this layer. Every hook may be left empty.
    struct Hooks
    {
        std::function<bool()> isBusy;         // a transfer is running: the command does nothing
        std::function<void()> refreshStatus;  // status panels, and the caption from ProgramMemory::caption
        std::function<void()> historyChanged; // rebuild the reopen buttons
        // Project information window with Accept and Cancel; true when accepted (it has then
        // stored its fields into the information).
        std::function<bool(ProjectInformation&)> editProjectInformation;
        // The same window after a load, with only its close button.
        std::function<void(const ProjectInformation&)> showProjectInformation;
        std::function<void()> openOverview;
        // After a backup file was opened: the whole-drive commands ask "Would you like to download
        // the backup parameters to the drive?" and write all on Yes.
        std::function<void()> offerBackupDownload;
        // Activates the definition file of a firmware list position above the built-in ones.
        std::function<bool(int firmwarePosition)> activateDefinitionFile;
        std::function<void()> beep;
    };

    FileCommands(ProgramMemory& memory, PromptService& prompt, EventLog& log, FilePreferences& preferences,
                 DocumentState& document, FileHistory* history, Hooks hooks = {});

    bool Open();
    bool OpenBackup();
    // Opens a path without a dialog. History and command-line paths that do not exist are
    // refused with a message.
    bool OpenPath(const QString& path, OpenKind kind);
    // n = 1..4; an entry whose file is gone is refused.
    bool ReopenHistory(int n);

    bool Save();
    bool SaveAs();

    // Offers the project information, then writes program memory to the path.
    bool WriteProjectFile(const QString& path);

    // "KX300 Link Software: " and the file name without folder.
    static QString captionFor(const QString& path);
    // "FILE ERROR!", then the file and the cause on a line of their own.
    static QString fileErrorText(const QString& path, const QString& cause);
    // A project or backup file's lines, read once; "FILE ERROR!" with the file and the cause when
    // it cannot be read.
    static bool loadProjectLines(PromptService& prompt, const QString& path, QStringList& lines);
    // Writes through the writer's settings, safely; "FILE ERROR!" with the file and the cause (also
    // into cause) when the save fails. A list value without an option has told its own warning.
    static bool saveProjectFile(ProjectFileWriter& writer, PromptService& prompt, const QString& path,
                                const ProjectInformation* information, QString* cause = nullptr);
    // Opens a project or backup file (by its extension) exactly as Open does, into a program memory
    // of its own that is not the program's, with its messages; for comparing files.
    static bool OpenDetached(ProgramMemory& memory, PromptService& prompt, const QString& path);

    // Program memory as it was before a file was taken in, so a failed or cancelled read can put
    // it back (values are put back into the records, so windows that point at them stay valid).
    struct SavedMemory
    {
        DriveSelection selection;
        QString caption;
        OptionSource optionSource; // a definition file may have installed its own
        std::vector<std::array<float, kControlMethods>> values;
    };
    static SavedMemory saveMemory(const ProgramMemory& memory);
    static void restoreMemory(ProgramMemory& memory, const SavedMemory& saved,
                              const std::function<bool(int)>& activateDefinitionFile);

private:
    bool busy() const { return m_hooks.isBusy && m_hooks.isBusy(); }
    void refresh() const
    {
        if (m_hooks.refreshStatus)
            m_hooks.refreshStatus();
    }
    bool saveTo(const QString& path);
    // Open and Open Backup: the file the user picks under title and filter, opened as kind.
    bool openChosen(const QString& title, const QString& filter, OpenKind kind);

    ProgramMemory& m_memory;
    PromptService& m_prompt;
    EventLog& m_log;
    FilePreferences& m_preferences;
    DocumentState& m_document;
    FileHistory* m_history;
    Hooks m_hooks;
};

} // namespace kx
