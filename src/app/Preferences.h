#pragma once

#include "services/ProgramVersion.h"

#include <QString>
#include <QStringList>

namespace kx {

class SettingsStore;

inline const QString kProgramVersion = QString::fromLatin1(kProgramVersionText);

// Every stored preference of the program setup and the shell, as it lives in memory for the
// whole run. Loaded from and saved to the settings store's "SETUP" key.
struct Preferences
{
    // Section "PRG".
    bool L1 = false;     // "Standard software": fixes the firmware selection
    bool L9 = true;      // "Transparent Software ++": firmware entry 1 instead of 0 with L1
    bool L2 = false;     // confirm before writing parameters to the drive
    bool L20 = false;    // confirm before storing edits in program memory
    bool L3 = false;     // scan for the drive type after going online
    bool L4 = true;      // welcome message at start-up
    bool L5 = false;     // start-up questions
    bool L6 = false;     // visual setup first after start-up
    bool L7 = true;      // parameter overview after reading from the drive
    bool L8 = true;      // user information after loading a file
    bool L10 = false;    // list menu
    bool L11 = false;    // event log panel visible
    bool L12 = true;     // information after an automatic drive scan
    bool L13 = true;     // parameter overview after loading a file
    bool L14 = true;     // serial heartbeat
    bool L15 = false;    // advanced parameters
    bool L16 = false;    // RUN confirmation
    bool L17 = false;    // STOP confirmation
    bool L18 = false;    // RESET confirmation
    bool L19 = false;    // reference change confirmation
    bool L21 = true;     // confirm closing the keypad under serial control
    bool L22 = false;    // ignore parameter communication errors
    bool L23 = false;    // direction confirmation
    bool L24 = false;    // 50 Hz motors ("220V/440V")
    bool L26 = true;     // offer a backup after start-up
    bool L27 = false;    // check parameter limits while reading
    bool L28 = true;     // operator warning before the keypad
    bool L50 = true;     // check for updates
    bool VerifyDownload = false; // read written parameters back and compare them
    int NSC = 16;        // nodes to scan, 1..31
    bool KX1TWMC = true; // first run

    // Section "FHIS".
    QString lastFolder;                   // SF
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
    // Writes "FHIS" H1..H4.
    // What the main window re-reads when first shown: its own defaults for L1, L9 and L10.
    void loadAtStartup(const SettingsStore& store);

    bool operator==(const Preferences& other) const;
    bool operator!=(const Preferences& other) const { return !(*this == other); }
};

} // namespace kx
