#pragma once

#include "services/ProgramVersion.h"

#include <QString>
#include <QStringList>

namespace kx {

class SettingsStore;

inline const QString kProgramVersion = QString::fromLatin1(kProgramVersionText);

// Every stored preference of the program setup and the shell, as it lives in memory for the
// whole run. Loaded from and saved to the settings store's "SETUP" key; which stored value holds
// which member, and its default, is one table in Preferences.cpp.
struct Preferences
{
    // Section "PRG".
    bool StandardSoftware = false;     // fixes the firmware selection
    bool TransparentSoftware = true;   // with StandardSoftware, firmware entry 1 instead of 0
    bool ConfirmDriveWrite = false;    // confirm before writing parameters to the drive
    bool ConfirmProgramEdit = false;   // confirm before storing edits in program memory
    bool ScanAfterOnline = false;      // scan for the drive type after going online
    bool WelcomeAtStartup = true;      // welcome message at start-up
    bool StartupQuestions = false;     // start-up questions
    bool VisualSetupFirst = false;     // visual setup first after start-up
    bool OverviewAfterRead = true;     // parameter overview after reading from the drive
    bool InformationAfterLoad = true;  // user information after loading a file
    bool ShowListMenu = false;         // list menu
    bool ShowEventLog = false;         // event log panel visible
    bool ShowScanInformation = true;   // information after an automatic drive scan
    bool OverviewAfterFileLoad = true; // parameter overview after loading a file
    bool SerialHeartbeat = true;       // serial heartbeat
    bool AdvancedAccess = false;       // advanced parameters
    bool ConfirmRun = false;           // RUN confirmation
    bool ConfirmStop = false;          // STOP confirmation
    bool ConfirmReset = false;         // RESET confirmation
    bool ConfirmReference = false;     // reference change confirmation
    bool ConfirmKeypadClose = true;    // confirm closing the keypad under serial control
    bool IgnoreCommErrors = false;     // ignore parameter communication errors
    bool ConfirmDirection = false;     // direction confirmation
    bool Motor50Hz = false;            // 50 Hz motors ("220V/440V")
    bool OfferBackupAfterStart = true; // offer a backup after start-up
    bool CheckLimitsOnRead = false;    // check parameter limits while reading
    bool OperatorWarning = true;       // operator warning before the keypad
    bool CheckForUpdates = true;       // check for updates
    bool VerifyDownload = false;       // read written parameters back and compare them
    int NodesToScan = 16;              // 1..31
    bool FirstRun = true;

    // Section "FHIS".
    QString lastFolder;
    // Section "PDF".
    QString manualPdf = QStringLiteral("KX300M.PDF");
    QString convertersPdf = QStringLiteral("KXLINKSC.PDF");
    // Section "UPDATE": where the update check looks and where an update is offered.
    QString updateUrl = defaultUpdateUrl();
    QString downloadPage = defaultHomePage();

    static QString defaultUpdateUrl()
    {
        return QStringLiteral("https://www.norvik.example/kxlink/version.txt");
    }
    static QString defaultHomePage() { return QStringLiteral("https://www.norvik.example/kxlink/"); }

    // Read values above 31 become 31, values of 0 or less become 1.
    static int clampNodeCount(int n) { return n > 31 ? 31 : (n < 1 ? 1 : n); }

    // Every value with the defaults of the program setup.
    void load(const SettingsStore& store);
    // Writes every "PRG" value the program setup owns.
    void saveSetup(SettingsStore& store) const;
    // What the main window re-reads when first shown: its own defaults for StandardSoftware,
    // TransparentSoftware and ShowListMenu.
    void loadAtStartup(const SettingsStore& store);

    // One yes/no preference set in memory and stored at once.
    void store(SettingsStore& store, bool Preferences::*flag, bool value);

    // A yes/no preference as it is stored now, with its default when nothing is; the program setup
    // shows the store, not memory.
    static bool readStored(const SettingsStore& store, bool Preferences::*flag);
    static void writeStored(SettingsStore& store, bool Preferences::*flag, bool value);
    // The node count as stored now, put into its range.
    static int readStoredNodeCount(const SettingsStore& store);
    static void writeStoredNodeCount(SettingsStore& store, int nodes);
    // The stored value name of a yes/no preference; the program setup's check boxes carry it.
    static QString valueName(bool Preferences::*flag);

    bool operator==(const Preferences& other) const;
    bool operator!=(const Preferences& other) const { return !(*this == other); }
};

} // namespace kx
