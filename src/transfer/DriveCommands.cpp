/*
 * Carries out the main window's whole-drive commands: read all, write all, compare with memory or
 * with a file, view, backup, drive selection and the steps after going online. Most drive commands
 * pass commonStart (no transfer running, online, network node chosen), then scan the drive through
 * DriveRecognition and check its firmware and type against program memory's selection.
 * TransferEngine then reads or writes. A read leaves the drive's values in Staging; read and
 * backup commit them into program memory, while compare leaves them for buildComparison and
 * differences(). Anything outside this layer goes through the optional Hooks, and the user hears
 * of each failure through PromptService.
 */
#include "transfer/DriveCommands.h"

#include "comm/DriveLink.h"
#include "comm/DrivePreferences.h"
#include "comm/DriveRecognition.h"
#include "comm/NetworkScan.h"
#include "comm/SerialSettings.h"
#include "files/DefinitionFiles.h"
#include "files/FileCommands.h"
#include "files/ProjectFileReader.h"
#include "files/ProjectFileWriter.h"
#include "model/DriveCatalogue.h"
#include "model/ProgramMemory.h"
#include "model/ValueConventions.h"
#include "services/EventLog.h"
#include "services/PromptService.h"
#include "transfer/TransferEngine.h"

#include <QFileInfo>

namespace kx {

namespace {

// Shared by firmwareRule and BackupDrive; the wording is shown to the user exactly as written.
const QString kUseDriveSetup = QStringLiteral("Firmware Version does not match Firmware Version selected in "
                                              "Program!, use Drive Setup to change Firmware Version.");
const QString kProceedAnyway =
    QStringLiteral("Firmware Version does not match Firmware Version selected in Program! Proceed anyway?");
const QString kCompareOffline =
    QStringLiteral("You are currently OFFLINE, please go ONLINE to compare drive parameters.");
// The highest flash number treated as a known firmware; a scan outside 0..kHighestFlash gets only
// the Drive Setup warning, never the proceed offer.
constexpr int kHighestFlash = 210;

} // namespace

DriveCommands::DriveCommands(DriveLink& link, ProgramMemory& memory, PromptService& prompt, EventLog& log,
                             const DrivePreferences& preferences, DriveRecognition& recognition,
                             NetworkScan& network, TransferEngine& engine)
    : m_link(link), m_memory(memory), m_prompt(prompt), m_log(log), m_preferences(preferences),
      m_recognition(recognition), m_network(network), m_engine(engine)
{
}

void DriveCommands::refresh()
{
    if (m_hooks.refreshStatus)
        m_hooks.refreshStatus();
}

// Refreshes afterwards because the selection window may have changed the drive selection.
void DriveCommands::showDriveSelection()
{
    if (m_hooks.showDriveSelection)
        m_hooks.showDriveSelection();
    refresh();
}

QString DriveCommands::stationText() const
{
    return QString::number(m_link.settings().stationAddress);
}

// A running transfer ends the command without a message. When offline, a given text is shown as
// information; an empty text instead offers to go online. Even if the link comes online that way
// the result is false, and the user is asked to choose the option again. When online, the network
// node choice decides.
bool DriveCommands::commonStart(const QString& offlineText)
{
    if (m_link.TransferBusy())
        return false;
    if (!m_link.Online()) {
        if (!offlineText.isEmpty()) {
            m_prompt.information(offlineText);
            return false;
        }
        if (m_prompt.message(PromptKind::Confirmation,
                             QStringLiteral("You are currently OFFLINE!, would you like to go ONLINE?"),
                             PromptButtons::YesNo) == PromptAnswer::Yes) {
            if (m_hooks.openSerialSetup)
                m_hooks.openSerialSetup();
            if (m_link.Online())
                m_prompt.information(
                    QStringLiteral("Please select option again to view/print parameter list."));
        }
        return false;
    }
    return m_network.ChooseNetworkNode();
}

// With StandardSoftware every firmware passes, except write-all combined with TransparentSoftware.
// Otherwise the scanned flash is compared with the program's. Scanned 12 with program 10 (program
// older) gives the proceed question, where No opens drive selection. Scanned 10 with program 12
// gives the warning and drive selection.
bool DriveCommands::firmwareRule(bool writeAll)
{
    if (m_preferences.StandardSoftware) {
        if (writeAll && m_preferences.TransparentSoftware) {
            m_prompt.information(
                QStringLiteral("Firmware Version does not match Firmware Version selected in this "
                               "Program! Not possible to write settings to the drive"));
            return false;
        }
        return true;
    }
    const int scanned = m_recognition.scanResult().FlashNumber;
    const int program = m_memory.selection.FlashNumber;
    if (scanned == program)
        return true;
    // This range check comes before the older/newer comparison, so an unknown firmware is never
    // offered "Proceed anyway".
    if (scanned < 0 || scanned > kHighestFlash) {
        m_prompt.warning(kUseDriveSetup);
        return false;
    }
    if (program < scanned) {
        if (m_prompt.message(PromptKind::Warning, kProceedAnyway, PromptButtons::YesNo) == PromptAnswer::Yes)
            return true;
        showDriveSelection();
        return false;
    }
    m_prompt.warning(kUseDriveSetup);
    showDriveSelection();
    return false;
}

bool DriveCommands::ReadAllCommand()
{
    if (!commonStart(QStringLiteral(
            "You are currently OFFLINE, please go ONLINE to read all parameters from the drive.")))
        return false;
    // A scan that does not match the selection makes the scanned drive the selection before
    // reading, so the read uses its control method.
    bool ok = m_recognition.ScanDrive(ScanMode::Silent);
    if (ok && !m_recognition.scanMatchesSelection())
        ok = m_recognition.takeOverScannedDrive();
    if (ok)
        ok = m_engine.ReadAll(m_memory.selection.ControlMethod);
    if (ok) {
        // The commit comes only after a successful read; a failed read leaves program memory as it
        // was.
        m_memory.CommitStaging();
        m_log.AddLogEntry(QStringLiteral("Read settings from drive, address: ") + stationText());
        // Online is checked again after the read before the overview is opened.
        if (m_preferences.OverviewAfterRead && m_link.Online() && m_hooks.openOverview)
            m_hooks.openOverview();
    }
    refresh();
    return ok;
}

bool DriveCommands::WriteAllCommand()
{
    if (!commonStart(QStringLiteral(
            "You are currently OFFLINE, please go ONLINE to write the parameters to the drive.")))
        return false;
    if (m_prompt.message(PromptKind::Confirmation, QStringLiteral("Overwrite drive settings!"),
                         PromptButtons::YesAbort) != PromptAnswer::Yes)
        return false;
    if (!m_recognition.ScanDrive(ScanMode::Silent))
        return false;
    if (!firmwareRule(true))
        return false;
    const int cm = m_memory.selection.ControlMethod;
    const int scannedCode = m_recognition.scanResult().DriveTypeCode;
    const int programCode = m_memory.selection.DriveTypeCode;
    const QString done = QStringLiteral("Write settings to drive, address: ") + stationText();
    // With the same type code every parameter is written. Otherwise the user must agree twice to
    // send only the parameters that do not depend on the KVA type.
    if (scannedCode == programCode) {
        if (!m_engine.WriteAll(cm, kWriteAllParameters))
            return false;
        m_log.AddLogEntry(done);
        return true;
    }
    const PromptAnswer kva = m_prompt.message(
        PromptKind::Confirmation,
        QStringLiteral("Drive KVA Type does not match Drive KVA Type Selected in this program!\n"
                       "Transmit KVA independent parameters only? \n\n"),
        PromptButtons::YesAbort);
    if (kva != PromptAnswer::Yes) {
        refresh();
        // Only Abort is logged; any other answer ends the command silently.
        if (kva == PromptAnswer::Abort)
            m_log.AddLogEntry(QStringLiteral("Write settings to drive aborted!, address: ") + stationText());
        return false;
    }
    if (m_prompt.message(
            PromptKind::Warning,
            QStringLiteral("Please take into account that some parameters are drive size dependent (e.g. "
                           "motor settings).\nOnce the drive has been programmed, download and save the "
                           "settings to disk.\n\nContinue?"),
            PromptButtons::YesAbort) != PromptAnswer::Yes) {
        refresh();
        return false;
    }
    // The same voltage class skips only rating-specific parameters; a different class also skips
    // the class-specific ones.
    const int mode = DriveCatalogue::sameVoltageClass(scannedCode, programCode) ? kWriteSkipRatingSpecific
                                                                                : kWriteSkipClassSpecific;
    if (!m_engine.WriteAll(cm, mode))
        return false;
    m_log.AddLogEntry(done);
    return true;
}

bool DriveCommands::CompareCommand()
{
    if (!commonStart(kCompareOffline))
        return false;
    if (!m_recognition.ScanDrive(ScanMode::Silent))
        return false;
    // Called before firmwareRule, so the comparison view is cleared even when the rule ends the
    // command.
    if (m_hooks.prepareComparison)
        m_hooks.prepareComparison();
    if (!firmwareRule(false))
        return false;
    // Copied before ReadAll; the drive's type and flash number from this scan go to
    // buildComparison.
    const ScanResult scan = m_recognition.scanResult();
    if (scan.DriveTypeCode != m_memory.selection.DriveTypeCode &&
        m_prompt.message(
            PromptKind::Confirmation,
            QStringLiteral("Drive Type does not match Drive Type Selected in Program!, Proceed? "),
            PromptButtons::YesAbort) != PromptAnswer::Yes)
        return false;
    const int cm = m_memory.selection.ControlMethod;
    // Not committed: the drive's values stay in Staging, next to the program values that
    // buildComparison and differences() compare them with.
    if (!m_engine.ReadAll(cm))
        return false;
    m_log.AddLogEntry(QStringLiteral("Compare settings to drive, address: ") + stationText());
    if (m_hooks.buildComparison)
        m_hooks.buildComparison(cm, m_memory.selection.DriveTypeCode, scan.DriveTypeCode, scan.FlashNumber);
    return true;
}

bool DriveCommands::CompareWithFileCommand(const QString& chosenPath)
{
    if (m_link.TransferBusy())
        return false;
    QString path = chosenPath;
    if (path.isEmpty()) {
        FileDialogRequest request;
        request.title = QStringLiteral("Open KX300 File");
        request.filter = QStringLiteral("KX300 Program Files (*.KX3)");
        path = m_prompt.openFileName(request);
        if (path.isEmpty()) {
            refresh();
            return false;
        }
    }
    // Read once; the header first: a file for an unknown drive changes nothing.
    QStringList lines;
    if (!FileCommands::loadProjectLines(m_prompt, path, lines))
        return false;
    ProjectFileReader headerReader(m_memory, m_prompt);
    // The first pass (false) reads only the header; the full read into Staging happens after the
    // drive of the file is taken over.
    if (!headerReader.readLines(lines, false))
        return false;
    const ProjectFileHeader header = headerReader.header();
    // The offer comes only for a file that can replace program memory; one of an unknown drive
    // is refused below without touching it.
    const bool known = m_memory.firmwareList.positionOfFlash(header.FlashNumber) >= 0 &&
                       m_memory.driveModels.indexOfCode(header.DriveTypeCode) >= 0;
    if (known && m_hooks.mayReplaceMemory && !m_hooks.mayReplaceMemory()) {
        refresh();
        return false;
    }
    // A file that does not load is nothing to compare the drive with, and costs the user nothing:
    // program memory goes back to what it was before the drive of the file was taken over.
    const FileCommands::SavedMemory saved = FileCommands::saveMemory(m_memory);
    const auto putBack = [this, &saved] {
        FileCommands::restoreMemory(m_memory, saved, [this](int position) {
            return ActivateDefinitionFile(m_memory, m_prompt, position);
        });
        refresh();
        return false;
    };
    if (!m_recognition.takeOverDrive(header.FlashNumber, header.DriveTypeCode))
        return putBack();
    ProjectFileReader reader(m_memory, m_prompt);
    if (!reader.readLines(lines, true))
        return putBack();
    // From here on the file is program memory. The busy and online checks below can still end the
    // command, and the file then stays loaded.
    m_memory.CommitStaging();
    m_memory.caption = FileCommands::captionFor(path);
    if (m_hooks.fileLoaded)
        m_hooks.fileLoaded(path, header.Information);
    refresh();
    if (m_link.TransferBusy())
        return false;
    if (!m_link.Online()) {
        m_prompt.information(kCompareOffline);
        return false;
    }
    return CompareCommand();
}

bool DriveCommands::ViewDriveSettings()
{
    if (!commonStart(QString()))
        return false;
    if (!m_recognition.ScanDrive(ScanMode::Silent))
        return false;
    if (m_hooks.prepareDriveSettingsView)
        m_hooks.prepareDriveSettingsView();
    // The read is never committed here; program memory keeps its values.
    if (!m_recognition.scanMatchesSelection() && !m_recognition.takeOverScannedDrive())
        return false;
    if (!m_engine.ReadAll(m_memory.selection.ControlMethod))
        return false;
    m_log.AddLogEntry(QStringLiteral("View drive settings, address: ") + stationText());
    if (m_hooks.showDriveSettings)
        m_hooks.showDriveSettings();
    return true;
}

// "X.KXB" stays as it is, while "X.kxb" becomes "X.kxb.KXB" because the suffix test is
// case-sensitive.
QString DriveCommands::backupFileName(const QString& chosen)
{
    if (chosen.endsWith(QLatin1String(".KXB")))
        return chosen;
    return chosen + QStringLiteral(".KXB");
}

bool DriveCommands::BackupDrive(const QString& chosenPath)
{
    // Reset first, so backupReport() always describes this call.
    m_backup = BackupReport();
    if (m_link.TransferBusy() || !m_recognition.ScanDrive(ScanMode::Silent))
        return false;
    // Unlike write and compare, a firmware difference offers no way to proceed; the flash numbers
    // must be equal.
    if (m_recognition.effectiveScannedFlash() != m_memory.selection.FlashNumber) {
        m_prompt.warning(kUseDriveSetup);
        showDriveSelection();
        return false;
    }
    m_recognition.TakeScannedDrive();
    if (!m_engine.ReadAll(m_memory.selection.ControlMethod))
        return false;
    m_memory.CommitStaging();
    // Program memory already holds the drive's values, even if the save below is cancelled or
    // fails.
    m_backup.read = true;
    QString path = chosenPath;
    if (path.isEmpty()) {
        FileDialogRequest request;
        request.title = QStringLiteral("Save KX300 Program Files");
        request.filter = QStringLiteral("KX300 Program Files (*.KXB)");
        request.suggestedName = QStringLiteral("BACKUP");
        path = m_prompt.saveFileName(request);
        // A cancelled dialog leaves read true and writeError empty.
        if (path.isEmpty())
            return false;
        path = backupFileName(path);
    }
    if (QFileInfo::exists(path) &&
        m_prompt.message(PromptKind::Warning, QStringLiteral("File Already Exists!, Overwrite"),
                         PromptButtons::OkCancel) != PromptAnswer::Ok) {
        m_backup.writeError = QStringLiteral("the file exists and was kept");
        return false;
    }
    ProjectFileWriter writer(m_memory, m_prompt);
    writer.setAdvancedAccess(m_preferences.AdvancedAccess);
    return FileCommands::saveProjectFile(writer, m_prompt, path, nullptr, &m_backup.writeError);
}

bool DriveCommands::OfferBackupDownload()
{
    // WriteAllCommand repeats its own busy, online and node checks and asks its own "Overwrite"
    // question.
    if (m_prompt.message(PromptKind::Confirmation,
                         QStringLiteral("Would you like to download the backup parameters to the drive?"),
                         PromptButtons::YesNo) != PromptAnswer::Yes)
        return false;
    if (!m_link.Online()) {
        if (m_hooks.openSerialSetup)
            m_hooks.openSerialSetup();
        if (!m_link.Online())
            return false;
    }
    return WriteAllCommand();
}

// Offline with Yes opens serial setup and asks the user to choose again, without the window.
// Offline with No opens the window anyway. Online, a refused network node ends it, and a running
// transfer skips the window.
void DriveCommands::DriveSelectionCommand()
{
    if (!m_link.Online()) {
        if (m_prompt.message(PromptKind::Confirmation,
                             QStringLiteral("You are currently OFFLINE!, would you like to go ONLINE?"),
                             PromptButtons::YesNo) == PromptAnswer::Yes) {
            if (m_hooks.openSerialSetup)
                m_hooks.openSerialSetup();
            if (m_link.Online())
                m_prompt.information(
                    QStringLiteral("Please select Drive Setup option again to change or view drive model."));
            return;
        }
        showDriveSelection();
        return;
    }
    if (!m_network.ChooseNetworkNode())
        return;
    if (!m_link.TransferBusy())
        showDriveSelection();
}

void DriveCommands::AfterGoingOnline()
{
    if (!m_link.Online())
        return;
    // On a network the scan is offered only while none has been made; a single drive gets the
    // connection question, a scan and the backup offer.
    if (m_link.settings().isNetwork()) {
        if (!m_link.networkScanned() &&
            m_prompt.message(PromptKind::Information, NetworkScan::notScannedQuestion(),
                             PromptButtons::YesNo) == PromptAnswer::Yes &&
            m_network.hooks().openScanWindow)
            m_network.hooks().openScanWindow();
        return;
    }
    if (m_prompt.message(
            PromptKind::Confirmation,
            QStringLiteral("Is your drive connected to this computer?\n\nMake sure the following has "
                           "been done:\n\n* RS485 Cable connected to the drive\n* Main power supply "
                           "connected and turned ON (L1,L2,N or L1,L2,L3)\n* Serial parameters in the "
                           "Sn-group (36,37,38) setup correctly"),
            PromptButtons::YesNo) != PromptAnswer::Yes) {
        // Answering No, or a failed scan, leaves the choice of drive to the user in the selection
        // window.
        showDriveSelection();
        return;
    }
    if (!m_recognition.ScanDrive(ScanMode::Silent)) {
        showDriveSelection();
        return;
    }
    m_recognition.TakeScannedDrive();
    refresh();
    if (m_preferences.OfferBackupAfterStart &&
        m_prompt.message(PromptKind::Confirmation,
                         QStringLiteral("Would you like to make a backup copy of your active drive parameter "
                                        "settings?\n\nA backup file is recommended for easy drive recovery."),
                         PromptButtons::YesNo) == PromptAnswer::Yes)
        BackupDrive();
}

bool DriveCommands::AutomaticScan()
{
    if (!m_link.Online())
        return false;
    if (m_link.settings().isNetwork()) {
        if (m_network.hooks().openScanWindow)
            m_network.hooks().openScanWindow();
        // The result is the link's scanned state after the hook returns; with no hook it is
        // whatever an earlier scan left.
        return m_link.networkScanned();
    }
    if (!m_recognition.ScanDrive(ScanMode::Silent))
        return false;
    m_recognition.TakeScannedDrive();
    refresh();
    return true;
}

bool DriveCommands::GoNetworkParameters(int station)
{
    if (m_link.TransferBusy())
        return false;
    // Set before the scan so the scan addresses this station; it stays set even when a later step
    // fails.
    m_link.settings().stationAddress = station;
    if (!m_recognition.ScanDrive(ScanMode::Silent))
        return false;
    if (!m_recognition.takeOverScannedDrive())
        return false;
    if (!m_engine.ReadAll(m_memory.selection.ControlMethod))
        return false;
    m_memory.CommitStaging();
    if (m_hooks.openOverview)
        m_hooks.openOverview();
    refresh();
    return true;
}

QList<ParameterDifference> DriveCommands::differences() const
{
    QList<ParameterDifference> list;
    const int cm = m_memory.selection.ControlMethod;
    for (int i = 0; i < m_memory.table.count(); ++i) {
        const ParameterRecord& r = m_memory.table.at(i);
        // Skips parameters inactive for this control method and firmware index, and those with an
        // access level above 0 unless AdvancedAccess is on.
        if (!r.isActive(cm, m_memory.selection.FirmwareIndex) ||
            (r.AccessLevel > 0 && !m_preferences.AdvancedAccess))
            continue;
        const float program = r.Values[std::size_t(cm)];
        // Values are compared as scaledCounts of the record's Scale, not as raw floats.
        if (scaledCounts(program, r.Scale) == scaledCounts(r.Staging, r.Scale))
            continue;
        list.append({TransferEngine::codeOf(r), r.Title, displayText(r, program), displayText(r, r.Staging)});
    }
    return list;
}

} // namespace kx
