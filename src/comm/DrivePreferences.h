#pragma once

namespace kx {

// The program settings that drive recognition, the network scan and the transfers read. The
// windowed program keeps one in step with its preferences; the command-line tool fills its own.
struct DrivePreferences
{
    bool StandardSoftware = false;     // L1: fixed firmware, no firmware probes
    bool TransparentSoftware = true;   // L9: with L1, firmware entry 1 instead of 0
    bool ConfirmDriveWrite = false;    // L2: ask before writing to the drive
    bool ScanAfterOnline = false;      // L3: scan for the drive type after going online
    bool OverviewAfterRead = true;     // L7: parameter overview after reading from the drive
    bool ShowScanInformation = true;   // L12: "Automatic drive recognition" window after a scan
    bool AdvancedAccess = false;       // L15: parameters with an access level above 0 take part
    bool OfferBackupAfterStart = true; // L26: offer a backup after the drive was recognised
    bool CheckLimitsOnRead = false;    // L27: out-of-range reads keep the program's value
    int NodesToScan = 16;              // NSC: highest station a network scan probes, 1..31
    bool VerifyDownload = false;       // read every written register back and compare it
};

} // namespace kx
