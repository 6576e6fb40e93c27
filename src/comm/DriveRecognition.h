#pragma once

#include "comm/ScanResult.h"

#include <QString>

#include <functional>

namespace kx {

class DriveLink;
class EventLog;
class ProgramMemory;
class PromptService;
struct DrivePreferences;

enum class ScanMode {
    Window, // the Drive Selection window's Scan Drive: results are selected in its lists
    Silent, // the transfers: results are only recorded
};

// Which drive the link talks to (firmware generation and drive type code), and carrying a
// scanned or chosen drive into program memory. The windows DriveRecognitionWindow and DriveSelectionWindow
// come in through Hooks; everything else is logic.
//
// What DriveSelectionWindow calls:
//  - Scan Drive button: ScanDrive(ScanMode::Window) (hooks: setScanButtonsEnabled, selectInWindow).
//  - Accept: UpdateDriveSelection(FLASHNO position, DriveType position, shown firmware, shown type).
//  - after an online scan: TakeScannedDrive(); selectInWindow moves its lists.
// DriveRecognitionWindow: the showRecognitionWindow hook, given the DTLABEL and FVLABEL texts; its Close
// button stores L12 itself.
class DriveRecognition
{
public:
    struct Hooks
    {
        // DriveRecognitionWindow, shown modally when L12 is on.
        std::function<void(const QString& driveTypeText, const QString& firmwareText)> showRecognitionWindow;
        // Window mode: Accept, Cancel and Scan Drive of the Drive Selection window.
        std::function<void(bool enabled)> setScanButtonsEnabled;
        // Selects positions in FLASHNO and DriveType (-1 leaves a list as it is).
        std::function<void(int firmwarePosition, int driveTypeIndex)> selectInWindow;
        // Loads the definition file of a firmware list position above the built-in ones.
        std::function<bool(int firmwarePosition)> activateDefinitionFile;
        std::function<void()> beep;
    };

    DriveRecognition(DriveLink& link, ProgramMemory& memory, PromptService& prompt,
                     const DrivePreferences& preferences);

    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }
    Hooks& hooks() { return m_hooks; }

    // Flash number from which probe registers answer (0 with L1 on, nothing read).
    int ProbeFirmware();
    // Drive type code of a station: the code, 0 when not in the model list, -1 no answer.
    int ProbeDriveType(int station, bool quick);
    // Recognises the drive at the settings' station; false when it is silent (no message) or
    // its model is not supported (after the message).
    bool ScanDrive(ScanMode mode);
    const ScanResult& scanResult() const { return m_scan; }
    // FVLABEL and DTLABEL after the last scan.
    QString firmwareLabel() const { return m_firmwareLabel; }
    QString driveTypeLabel() const { return m_driveTypeLabel; }

    // The scanned flash number as the comparisons see it: with L1, 1 when L9 is on, else 0.
    int effectiveScannedFlash() const;
    // The scan equals the program's flash number and drive type code.
    bool scanMatchesSelection() const;

    // Makes the scanned drive the selection (shown positions: the current selection).
    void TakeScannedDrive();
    // Applies a choice of the two lists; true when program memory was reset.
    bool UpdateDriveSelection(int firmwarePosition, int driveTypeIndex, int shownFirmware,
                              int shownDriveType);
    // DriveSelectionWindow's Accept: an unchanged choice is applied at once; a changed one is logged and
    // applied only after "DRIVE SETUP HAS BEEN CHANGED, ..." is answered Yes. True when the
    // window may close.
    bool AcceptSelection(int firmwarePosition, int driveTypeIndex, int shownFirmware, int shownDriveType,
                         EventLog& log);
    // DriveSelectionWindow's Cancel: the shown positions back into the selection, control method 0.
    void CancelSelection(int shownFirmware, int shownDriveType);
    // Read all, view and the network's "Go!": looks the scan up (L1/L9 rule), takes it as the
    // selection and resets program memory. False after "Firmware Version NOT SUPPORTED by
    // PROGRAM!", "DRIVE TYPE NOT SUPPORTED by PROGRAM!" or a definition file that fails.
    bool takeOverScannedDrive();
    // The same for a firmware flash number and drive type code read elsewhere (a project file).
    bool takeOverDrive(int flashNumber, int driveTypeCode);

private:
    void enableButtons(bool on);
    // Selection step 3 (and 4); refill only on the first pass.
    void applyPositions(int firmwarePosition, int driveTypeIndex, bool refill);
    bool activateDefinition(int firmwarePosition);

    DriveLink& m_link;
    ProgramMemory& m_memory;
    PromptService& m_prompt;
    const DrivePreferences& m_preferences;
    Hooks m_hooks;
    ScanResult m_scan;
    QString m_firmwareLabel = QStringLiteral("-");
    QString m_driveTypeLabel;
};

} // namespace kx
