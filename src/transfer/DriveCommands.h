#pragma once

#include <QList>
#include <QString>

#include <functional>

namespace kx {

class DriveLink;
class DriveRecognition;
class EventLog;
class NetworkScan;
class ProgramMemory;
class PromptService;
class TransferEngine;
struct DrivePreferences;
struct ProjectInformation;

// One parameter whose program value and drive value (Staging) differ after a compare.
struct ParameterDifference
{
    QString code;
    QString title;
    QString programText;
    QString driveText;
};

// The main window's whole-drive commands. Each runs to its end inside the call, returns true
// when it did its work, and has told the user about every failure by then.
class DriveCommands
{
public:
    // What lies outside this layer; every hook may be left empty.
    struct Hooks
    {
        std::function<void()> openSerialSetup;    // the "Serial setup" command
        std::function<void()> showDriveSelection; // DriveSelectionWindow, modal
        std::function<void()> refreshStatus;      // menus, captions, status panels
        std::function<void()> openOverview;       // parameter overview of program memory (L7)
        // Overview in its comparison view, listing cleared (before the compare reads).
        std::function<void()> prepareComparison;
        // The comparison builder: control method, program's type code, drive's type code and
        // flash number; the drive's values are in Staging.
        std::function<void(int controlMethod, int driveTypeCode, int scannedTypeCode, int scannedFlash)>
            buildComparison;
        // Overview in its "drive settings" view (before the read), then shown modally (after it).
        std::function<void()> prepareDriveSettingsView;
        std::function<void()> showDriveSettings;
        // Compare with file, before the file replaces program memory: the offer to save modified
        // memory that Open makes; false (Abort, or a save that failed) keeps everything as it was.
        std::function<bool()> mayReplaceMemory;
        // Compare with file: after the file's values became program memory, which now holds that
        // file (current file, project information, caption, file history).
        std::function<void(const QString& path, const ProjectInformation& information)> fileLoaded;
    };

    DriveCommands(DriveLink& link, ProgramMemory& memory, PromptService& prompt, EventLog& log,
                  const DrivePreferences& preferences, DriveRecognition& recognition, NetworkScan& network,
                  TransferEngine& engine);

    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }
    Hooks& hooks() { return m_hooks; }

    // "Read all parameters from drive" (Readsettingsfromdrive1Click).
    bool ReadAllCommand();
    // "Write all parameters to drive"; also the restore-defaults and backup downloads.
    bool WriteAllCommand();
    // "Compare drive settings to memory".
    bool CompareCommand();
    // "Compare drive settings to file"; the open dialog when path is empty.
    bool CompareWithFileCommand(const QString& path = QString());
    bool ViewDriveSettings();
    // Reads the drive into program memory and saves it; the save dialog when path is empty (its
    // name gets ".KXB" as the Part says), a given path is written as it is.
    bool BackupDrive(const QString& path = QString());
    // How the last BackupDrive ended: whether the drive was read, and why the file was not written.
    struct BackupReport
    {
        bool read = false;
        QString writeError; // the cause, when the read succeeded and the save failed
    };
    const BackupReport& backupReport() const { return m_backup; }
    // After Open backup: "Would you like to download the backup parameters to the drive?".
    bool OfferBackupDownload();
    // "Drive selection (voltage and size)": the offline question, the network node, then the
    // Drive Selection window (showDriveSelection hook).
    void DriveSelectionCommand();
    // The online button's and the start-up's questions once the link is online with L3 off:
    // "Is your drive connected...", the scan and the backup offer (single drive), or the offer
    // to scan the network.
    void AfterGoingOnline();
    // With L3 on, after the serial setup left the link online: the network scan (network) or
    // the drive scan taken over as the selection (single drive). True when that scan succeeded.
    bool AutomaticScan();
    // The network tree's "Go!" on a ": Parameters" entry of a station.
    bool GoNetworkParameters(int station);

    // Active parameters whose program value and Staging differ, in table order.
    QList<ParameterDifference> differences() const;
    // The name a backup is saved under: ".KXB" appended unless the name ends in exactly that.
    static QString backupFileName(const QString& chosen);

private:
    // Steps 1 to 3 of every drive command; offlineText empty: ViewDriveSettings' question.
    bool commonStart(const QString& offlineText);
    // Firmware rule of write all (writeAll) and compare; false ends the command.
    bool firmwareRule(bool writeAll);
    void refresh();
    void showDriveSelection();
    QString stationText() const;

    DriveLink& m_link;
    ProgramMemory& m_memory;
    PromptService& m_prompt;
    EventLog& m_log;
    const DrivePreferences& m_preferences;
    DriveRecognition& m_recognition;
    NetworkScan& m_network;
    TransferEngine& m_engine;
    Hooks m_hooks;
    BackupReport m_backup;
};

} // namespace kx
