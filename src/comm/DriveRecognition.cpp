/*
 * Works out which drive answers on the link and carries a scanned or chosen drive into program
 * memory. ProbeFirmware and ProbeDriveType read probe registers while the link is marked busy, and
 * ScanDrive combines their answers into m_scan and the two labels, then shows and selects the
 * result through the hooks. TakeScannedDrive, UpdateDriveSelection, AcceptSelection and
 * takeOverDrive turn list positions or codes into the selection through applyPositions, which
 * resets program memory. They then activate a definition file for positions that are not built in.
 * The scanned-drive paths read m_scan, so they depend on an earlier ScanDrive.
 */
#include "comm/DriveRecognition.h"

#include "comm/DriveLink.h"
#include "comm/DrivePreferences.h"
#include "comm/RegisterMap.h"
#include "comm/SerialSettings.h"
#include "model/DriveCatalogue.h"
#include "model/ProgramMemory.h"
#include "services/EventLog.h"
#include "services/PromptService.h"

namespace kx {

namespace {

// Shared by ScanDrive's unsupported-model path.
const QString kModelNotSupported = QStringLiteral("DRIVE MODEL NOT SUPPORTED by PROGRAM!");
// Shared by UpdateDriveSelection and takeOverDrive when activateDefinition fails.
const QString kFlashFileFailed = QStringLiteral("NOT POSSIBLE TO ACTIVATE SELECTED FLASH FILE!");

// The probes run with TransferBusy set so no main-window command starts in their waits.
class BusyDuring
{
public:
    // Keeps the earlier busy state, so a guard nested inside another restores true rather than
    // clearing the outer one's flag.
    explicit BusyDuring(DriveLink& link) : m_link(link), m_was(link.TransferBusy())
    {
        link.setTransferBusy(true);
    }
    // Runs on every return, including ProbeFirmware's early returns from inside the probe chain.
    ~BusyDuring() { m_link.setTransferBusy(m_was); }

private:
    DriveLink& m_link;
    bool m_was;
};

} // namespace

DriveRecognition::DriveRecognition(DriveLink& link, ProgramMemory& memory, PromptService& prompt,
                                   const DrivePreferences& preferences)
    : m_link(link), m_memory(memory), m_prompt(prompt), m_preferences(preferences)
{
}

// The first probe that stays silent decides the result: no answer to probe 1 gives 0, to probe 2
// gives 2, to probe 3 gives 3, and all three answering gives 4. With StandardSoftware nothing is
// read and the result is 0.
int DriveRecognition::ProbeFirmware()
{
    if (m_preferences.StandardSoftware)
        return 0;
    BusyDuring busy(m_link);
    const int station = m_link.settings().stationAddress;
    quint16 value = 0;
    // Only whether each probe answers tells the generation; the values mean nothing here.
    if (!m_link.ReadRegisterQuiet(station, DriveRegister::FirmwareProbe1, value))
        return 0;
    if (!m_link.ReadRegisterQuiet(station, DriveRegister::FirmwareProbe2, value))
        return 2;
    if (!m_link.ReadRegisterQuiet(station, DriveRegister::FirmwareProbe3, value))
        return 3;
    return 4;
}

// Busy is held only around the read; the five-tick wait afterwards runs with the earlier busy
// state restored.
int DriveRecognition::ProbeDriveType(int station, bool quick)
{
    quint16 value = 0;
    bool answered = false;
    {
        BusyDuring busy(m_link);
        answered = quick ? m_link.ReadRegisterQuick(station, DriveRegister::DriveType, value)
                         : m_link.ReadRegisterQuiet(station, DriveRegister::DriveType, value);
    }
    int code = -1;
    // An answer whose value is not in driveModels becomes 0; for example, an answer of 7 with no
    // model 7 yields 0. No answer at all keeps -1.
    if (answered)
        code = m_memory.driveModels.indexOfCode(value) >= 0 ? int(value) : 0;
    // Every outcome, answered or silent, waits five delay ticks of the link clock before
    // returning.
    m_link.clock().WaitTicks(5);
    return code;
}

void DriveRecognition::enableButtons(bool on)
{
    if (m_hooks.setScanButtonsEnabled)
        m_hooks.setScanButtonsEnabled(on);
}

bool DriveRecognition::ScanDrive(ScanMode mode)
{
    const bool window = mode == ScanMode::Window;
    if (window)
        enableButtons(false);
    // Clears the previous result first, so a silent drive leaves no stale flash number or type
    // behind.
    m_scan = ScanResult();

    // Recognition.
    const int flash = ProbeFirmware();
    const int flashPosition = m_memory.firmwareList.positionOfFlash(flash);
    // An unknown flash number shows "-" instead of a list entry.
    m_firmwareLabel = flashPosition >= 0 ? m_memory.firmwareList.text(flashPosition) : QStringLiteral("-");
    const int code = ProbeDriveType(m_link.settings().stationAddress, false);
    // A silent drive returns without any message. The labels keep their earlier text except the
    // firmware label, which was already updated.
    if (code < 0) {
        m_scan.FlashNumber = -1;
        m_scan.DriveTypeCode = -1;
        if (window)
            enableButtons(true);
        return false;
    }
    m_scan.FlashNumber = flash;
    m_scan.DriveTypeCode = code;
    m_driveTypeLabel = DriveCatalogue::modelText(code);
    // Shown before the supported check, so the window also appears for a code that later gets the
    // unsupported warning.
    if (m_preferences.ShowScanInformation && m_hooks.showRecognitionWindow)
        m_hooks.showRecognitionWindow(m_driveTypeLabel, m_firmwareLabel);

    // With L1 the recorded flash is 0; effectiveScannedFlash turns it into 1 when L9 is on.
    if (m_preferences.StandardSoftware) {
        m_scan.FlashNumber = 0;
        m_scan.FirmwarePosition = 0;
    } else {
        m_scan.FirmwarePosition = flashPosition;
    }
    m_scan.DriveTypeIndex = m_memory.driveModels.indexOfCode(code);
    // Moves the window's lists even when the type index is -1, which per the hook leaves the type
    // list as it is.
    if (window && m_hooks.selectInWindow)
        m_hooks.selectInWindow(m_scan.FirmwarePosition, m_scan.DriveTypeIndex);
    if (m_scan.DriveTypeIndex < 0) {
        m_prompt.warning(kModelNotSupported);
        if (window)
            enableButtons(true);
        return false;
    }
    if (window)
        enableButtons(true);
    return true;
}

// For example, with L1 and L9 on this gives 1 whatever was probed.
int DriveRecognition::effectiveScannedFlash() const
{
    if (m_preferences.StandardSoftware)
        return m_preferences.TransparentSoftware ? 1 : 0;
    return m_scan.FlashNumber;
}

// Compares flash numbers and type codes, not list positions.
bool DriveRecognition::scanMatchesSelection() const
{
    return effectiveScannedFlash() == m_memory.selection.FlashNumber &&
           m_scan.DriveTypeCode == m_memory.selection.DriveTypeCode;
}

void DriveRecognition::TakeScannedDrive()
{
    // Captured before the hook moves the lists, so UpdateDriveSelection can tell whether the
    // choice really changed.
    const int shownFirmware = m_memory.selection.FirmwareIndex;
    const int shownType = m_memory.selection.DriveTypeIndex;
    int firmware = m_scan.FirmwarePosition;
    // With L1 the firmware list is fixed where the Drive Selection window fixes it.
    if (m_preferences.StandardSoftware)
        firmware = m_preferences.TransparentSoftware ? 1 : 0;
    if (firmware < 0 || m_scan.DriveTypeIndex < 0)
        return; // nothing scanned: the selection stays
    if (m_hooks.selectInWindow)
        m_hooks.selectInWindow(firmware, m_scan.DriveTypeIndex);
    UpdateDriveSelection(firmware, m_scan.DriveTypeIndex, shownFirmware, shownType);
}

// Derives the code and flash number from the two lists at the given positions, so the selection's
// four fields always agree before memory is reset.
void DriveRecognition::applyPositions(int firmwarePosition, int driveTypeIndex, bool refill)
{
    DriveSelection& s = m_memory.selection;
    s.FirmwareIndex = firmwarePosition;
    s.DriveTypeIndex = driveTypeIndex;
    s.DriveTypeCode = m_memory.driveModels.codeAt(driveTypeIndex);
    s.FlashNumber = m_memory.firmwareList.flashNumber(firmwarePosition);
    m_memory.ResetProgramMemory(refill);
}

// Built-in positions need no file; otherwise a missing hook counts as failure.
bool DriveRecognition::activateDefinition(int firmwarePosition)
{
    if (m_memory.firmwareList.isBuiltIn(firmwarePosition))
        return true;
    return m_hooks.activateDefinitionFile && m_hooks.activateDefinitionFile(firmwarePosition);
}

bool DriveRecognition::UpdateDriveSelection(int firmwarePosition, int driveTypeIndex, int shownFirmware,
                                            int shownDriveType)
{
    // Out-of-range positions return false and leave the selection untouched.
    if (firmwarePosition < 0 || firmwarePosition >= m_memory.firmwareList.count() || driveTypeIndex < 0 ||
        driveTypeIndex >= m_memory.driveModels.count())
        return false;
    // Stored even when the early return below follows, so the selection always mirrors the lists.
    m_memory.selection.DriveTypeIndex = driveTypeIndex;
    m_memory.selection.FirmwareIndex = firmwarePosition;
    // The same positions with control method 0 need no reset. CancelSelection sets control method
    // 0, so this also ends a cancelled dialog without work.
    if (firmwarePosition == shownFirmware && driveTypeIndex == shownDriveType &&
        m_memory.selection.ControlMethod == 0)
        return false;
    applyPositions(firmwarePosition, driveTypeIndex, true);
    // A failing file falls back to firmware position 1 with the same type, without refilling. For
    // example, choosing position 5 with a broken file leaves position 1 selected and the window's
    // firmware list on 1.
    if (!activateDefinition(firmwarePosition)) {
        m_prompt.warning(kFlashFileFailed);
        if (m_hooks.selectInWindow)
            m_hooks.selectInWindow(1, -1);
        applyPositions(1, driveTypeIndex, false);
    }
    return true;
}

bool DriveRecognition::AcceptSelection(int firmwarePosition, int driveTypeIndex, int shownFirmware,
                                       int shownDriveType, EventLog& log)
{
    // Only a changed choice is logged and confirmed; answering No returns false so the window
    // stays open.
    if (firmwarePosition != shownFirmware || driveTypeIndex != shownDriveType) {
        log.AddLogEntry(QStringLiteral("Drive setup changed to: ") +
                        m_memory.driveModels.textAt(driveTypeIndex) + QStringLiteral(", Software: ") +
                        m_memory.firmwareList.text(firmwarePosition));
        if (m_prompt.message(
                PromptKind::Warning,
                QStringLiteral("DRIVE SETUP HAS BEEN CHANGED, PROGRAM WILL NOW CHANGE PARAMETERS TO "
                               "DEFAULT SETTINGS! PROCEED?"),
                PromptButtons::YesNo) != PromptAnswer::Yes)
            return false;
    }
    // Its result is not needed here; whether it reset memory or not, the window may close.
    UpdateDriveSelection(firmwarePosition, driveTypeIndex, shownFirmware, shownDriveType);
    return true;
}

void DriveRecognition::CancelSelection(int shownFirmware, int shownDriveType)
{
    // Restores the positions shown when the window opened; control method 0 makes a repeated
    // unchanged update a no-op.
    m_memory.selection.FirmwareIndex = shownFirmware;
    m_memory.selection.DriveTypeIndex = shownDriveType;
    m_memory.selection.ControlMethod = 0;
}

bool DriveRecognition::takeOverScannedDrive()
{
    return takeOverDrive(effectiveScannedFlash(), m_scan.DriveTypeCode);
}

// Looks up by flash number and code rather than by positions. When the definition file fails,
// memory is reset and refilled again instead of falling back to position 1.
bool DriveRecognition::takeOverDrive(int flashNumber, int driveTypeCode)
{
    const int firmware = m_memory.firmwareList.positionOfFlash(flashNumber);
    if (firmware < 0) {
        m_prompt.warning(QStringLiteral("Firmware Version NOT SUPPORTED by PROGRAM!"));
        return false;
    }
    const int type = m_memory.driveModels.indexOfCode(driveTypeCode);
    if (type < 0) {
        m_prompt.warning(QStringLiteral("DRIVE TYPE NOT SUPPORTED by PROGRAM!"));
        return false;
    }
    applyPositions(firmware, type, true);
    if (!activateDefinition(firmware)) {
        m_prompt.warning(kFlashFileFailed);
        m_memory.ResetProgramMemory(true);
        return false;
    }
    return true;
}

} // namespace kx
