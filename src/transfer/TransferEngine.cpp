/*
 * Moves parameter values between the program memory table and the drive, one register per record,
 * through DriveLink. Writes select records by group letters, suffix letters and activity rules,
 * filter out class, rating, running and extended-Cn cases, send each value as a register word,
 * close the write sequence and may read the words back to verify. Reads turn each register word
 * into the record's Staging slot. WriteAll and ReadAll run inside WrapperScope. The state shared
 * across calls is m_abort, m_report, m_skipped and m_ignored: a failed exchange sets m_abort, and
 * later loops stop on it until it is cleared.
 */
#include "transfer/TransferEngine.h"

#include "comm/DriveLink.h"
#include "comm/DrivePreferences.h"
#include "comm/DriveRecognition.h"
#include "comm/RegisterMap.h"
#include "comm/SerialSettings.h"
#include "model/DriveCatalogue.h"
#include "model/ProgramMemory.h"
#include "model/ValueConventions.h"
#include "services/EventLog.h"
#include "services/PromptService.h"
#include "transfer/TransferProgress.h"

#include <cmath>
#include <vector>

namespace kx {

namespace {

const QString kNoProgramMode = QStringLiteral("Unable to change drive to program mode!");
const QString kScanError =
    QStringLiteral("An error has occurred while scanning the drive, please try again!");
// Progress values are cut to 10 characters and ignored-read log lines to 98. The tick counts are
// the waits after closing a write sequence and before a single write.
constexpr int kMaxValueText = 10;
constexpr int kMaxLogLine = 98;
constexpr int kClosingTicks = 10;
constexpr int kSingleWriteTicks = 10;

// Matches Cn-02 to Cn-08 inclusive, the records that WriteGroups holds back from a stopped drive
// that is not set to the extended Cn set.
bool isExtendedCn(const ParameterRecord& r)
{
    return r.Group == 'C' && r.GroupSuffix == 'n' && r.Number >= 2 && r.Number <= 8;
}

// RAII for the wrappers: every ending restores the flags and hides the window.
class WrapperScope
{
public:
    // The abort flag is cleared on entry, so an abort left by an earlier transfer does not stop
    // this one. Nothing clears it on exit.
    WrapperScope(DriveLink& link, TransferEngine& engine, bool hideAtEnd)
        : m_link(link), m_engine(engine), m_hide(hideAtEnd)
    {
        m_link.setTransferBusy(true);
        m_engine.setShowEmptyMessages(false);
        m_engine.setTransferAbort(false);
    }
    // Hiding is optional because ReadAll passes false; ReadGroups already hides the window on each
    // path that opened it.
    ~WrapperScope()
    {
        if (m_hide)
            m_engine.HideTransferWindow();
        m_engine.setShowEmptyMessages(true);
        m_link.setTransferBusy(false);
    }

private:
    DriveLink& m_link;
    TransferEngine& m_engine;
    bool m_hide;
};

} // namespace

TransferEngine::TransferEngine(DriveLink& link, ProgramMemory& memory, PromptService& prompt, EventLog& log,
                               const DrivePreferences& preferences, DriveRecognition& recognition)
    : m_link(link), m_memory(memory), m_prompt(prompt), m_log(log), m_preferences(preferences),
      m_recognition(recognition)
{
}

QString TransferEngine::codeOf(const ParameterRecord& record)
{
    return parameterCodeText(record.Group, record.GroupSuffix, record.Number);
}

void TransferEngine::beep()
{
    if (m_beep)
        m_beep();
}

void TransferEngine::ShowTransferWindow()
{
    if (m_progress)
        m_progress->ShowTransferWindow();
}

void TransferEngine::HideTransferWindow()
{
    if (m_progress)
        m_progress->HideTransferWindow();
}

// Nothing is shown when no progress window is set. The value is formatted with the record's Scale,
// cut to kMaxValueText characters, and followed by the unit.
void TransferEngine::step(int i, const ParameterRecord& record, float value)
{
    if (!m_progress)
        return;
    const QString valueText = numberText(value, record.Scale).left(kMaxValueText);
    m_progress->SetTransferStep(i, valueText + QLatin1Char(' ') + record.Unit, record.Title);
}

void TransferEngine::skipped(const ParameterRecord& r, const QString& why)
{
    m_skipped << codeOf(r) + QLatin1Char(' ') + r.Title + QStringLiteral(": ") + why;
}

// Reads back each register that the write sent and compares raw words rather than scaled values.
// Every mismatch becomes a line in the report.
bool TransferEngine::verifyWritten(const std::vector<std::pair<ParameterRecord*, quint16>>& written)
{
    if (m_progress)
        m_progress->SetTransferInfo(QStringLiteral("Verifying Parameters in the KX300"));
    const int station = m_link.settings().stationAddress;
    int i = 0;
    for (const auto& [r, sent] : written) {
        ++i;
        quint16 held = 0;
        // A failed read records that parameter and stops verification, so later records are not
        // read back.
        if (!m_link.ReadRegister(station, r->Register, held)) {
            m_report.verifyDifferences
                << codeOf(*r) + QLatin1Char(' ') + r->Title + QStringLiteral(": could not be read back");
            break;
        }
        if (held != sent)
            m_report.verifyDifferences << QStringLiteral("%1 %2: sent %3, the drive holds %4")
                                              .arg(codeOf(*r), r->Title)
                                              .arg(sent)
                                              .arg(held);
        if (m_progress)
            m_progress->SetTransferStep(i, QString(), r->Title);
    }
    // The whole report list is checked. During WriteAll it keeps lines from the earlier group
    // call, because WriteGroups does not reset the report there.
    if (m_report.verifyDifferences.isEmpty())
        return true;
    m_log.AddLogEntry(QStringLiteral("Verified download found differences: ") +
                      QString::number(m_report.verifyDifferences.size()));
    beep();
    m_prompt.warning(QStringLiteral("The drive does not hold what was written:\n") +
                     m_report.verifyDifferences.join(QLatin1Char('\n')));
    return false;
}

// First the record's own activity for this control method and the selected firmware index is
// checked. Then a record with AccessLevel above 0 also needs the AdvancedAccess preference.
bool TransferEngine::activeForTransfer(const ParameterRecord& r, int controlMethod) const
{
    if (!r.isActive(controlMethod, m_memory.selection.FirmwareIndex))
        return false;
    return r.AccessLevel <= 0 || m_preferences.AdvancedAccess;
}

// Both letters must appear in the strings. For example, with groups "ABS" and suffixes "Nn", a
// B-group record with suffix n takes part and a C-group one does not.
bool TransferEngine::takesPart(const ParameterRecord& r, const QString& groups, const QString& suffixes,
                               int controlMethod) const
{
    return groups.contains(QLatin1Char(r.Group)) && suffixes.contains(QLatin1Char(r.GroupSuffix)) &&
           activeForTransfer(r, controlMethod);
}

// The confirmation is asked only when ConfirmDriveWrite is on. A failed status read returns false
// without a message here. The mode-1 request reports its failure with the program-mode warning. On
// success, running holds the motor state.
bool TransferEngine::prepareWrite(const QString& question, bool& running)
{
    if (m_preferences.ConfirmDriveWrite &&
        m_prompt.message(PromptKind::Warning, question, PromptButtons::YesCancel) != PromptAnswer::Yes)
        return false;
    if (!m_link.IsDriveRunning(running))
        return false;
    if (!m_link.SetDriveMode(1)) {
        m_prompt.warning(kNoProgramMode);
        return false;
    }
    return true;
}

// Waits one tick, then writes 0 to the sequence-end register quietly. The result is whether that
// write succeeded.
bool TransferEngine::closeWriteSequence()
{
    m_link.clock().WaitTicks(1);
    const bool ok =
        m_link.WriteRegisterQuiet(m_link.settings().stationAddress, DriveRegister::WriteSequenceEnd, 0);
    return ok;
}

// The step is reset before the window is shown, so it does not open on the previous transfer's
// last step.
void TransferEngine::openTransferWindow(int count, const QString& info)
{
    if (!m_progress)
        return;
    m_progress->SetTransferStep(0, QString(), QString());
    m_progress->ShowTransferWindow();
    m_progress->SetTransferMax(count);
    m_progress->SetTransferInfo(info);
}

bool TransferEngine::WriteGroups(const QString& groups, const QString& suffixes, int controlMethod,
                                 bool skipClassSpecific, bool skipRatingSpecific)
{
    // Inside WriteAll the report and skipped list accumulate over both group calls; a standalone
    // call starts them afresh.
    if (!m_inWriteAll) {
        m_report = WriteReport();
        m_skipped.clear();
    }
    bool running = false;
    // Runs on every call, so WriteAll's two group calls each confirm and request the mode.
    if (!prepareWrite(QStringLiteral("Change drive parameter values?"), running))
        return false;
    const bool extendedCn = m_link.IsCnExtendedSet();

    // The first pass only selects records and logs the ones held back by the rules. Nothing is
    // sent until the whole selection is known.
    std::vector<ParameterRecord*> selected;
    for (int i = 0; i < m_memory.table.count(); ++i) {
        ParameterRecord& r = m_memory.table.at(i);
        if (!takesPart(r, groups, suffixes, controlMethod))
            continue;
        if (r.ClassSpecific && skipClassSpecific) {
            skipped(r, QStringLiteral("not written, it belongs to the other voltage class"));
            continue;
        }
        if (r.RatingSpecific && skipRatingSpecific) {
            skipped(r, QStringLiteral("not written, it belongs to another capacity"));
            continue;
        }
        if (running && !r.RunChangeable) {
            skipped(r, QStringLiteral("not written, it cannot be changed while the motor runs"));
            continue;
        }
        if (!running && isExtendedCn(r) && !extendedCn) {
            skipped(r, QStringLiteral("not written, the drive's register 258 is not 15"));
            continue;
        }
        // Records past kMaxSelection (300) are left out without a message, whereas ReadGroups
        // refuses the whole read.
        if (int(selected.size()) >= kMaxSelection)
            break;
        selected.push_back(&r);
    }

    // An empty selection counts as success. The warning appears only while m_showEmpty is on, and
    // WrapperScope turns it off during WriteAll.
    if (selected.empty()) {
        if (m_showEmpty) {
            beep();
            m_prompt.warning(
                running ? QStringLiteral(
                              "This page contains no active parameters that can be changed during running")
                        : QStringLiteral("This page contains no active parameters"));
        }
        return true;
    }

    openTransferWindow(int(selected.size()), QStringLiteral("Transmitting Parameters to the KX300"));
    const int station = m_link.settings().stationAddress;
    std::vector<std::pair<ParameterRecord*, quint16>> written;
    // Records where the write stopped, hides the window and yields false for the caller to return.
    auto stopAt = [this](const ParameterRecord& r) {
        m_report.firstNotWritten = codeOf(r) + QLatin1Char(' ') + r.Title;
        HideTransferWindow();
        return false;
    };
    int i = 0;
    for (ParameterRecord* r : selected) {
        ++i;
        // The participation rules are checked again right before each exchange. A record that no
        // longer takes part is passed over, but its progress index still advances.
        if (!takesPart(*r, groups, suffixes, controlMethod))
            continue;
        if (m_abort)
            return stopAt(*r);
        // controlMethod indexes the record's Values, so it must be a valid slot.
        const float value = r->Values[std::size_t(controlMethod)];
        const quint16 word = valueToRegister(*r, value);
        // A failed write sets m_abort, which stops this loop and any later transfer until the flag
        // is cleared.
        if (!m_link.WriteRegister(station, r->Register, word)) {
            m_abort = true;
            return stopAt(*r);
        }
        ++m_report.written;
        written.emplace_back(r, word);
        step(i, *r, value);
    }
    // The log entry is written only if the closing write succeeded. The wait at 516 happens either
    // way.
    bool ok = closeWriteSequence();
    if (ok)
        m_log.AddLogEntry(QStringLiteral("Transmitted Parameters to KX300"));
    m_link.clock().WaitTicks(kClosingTicks);
    // Verification runs only after a successful close and only with VerifyDownload on. It covers
    // only the records actually sent.
    if (ok && m_preferences.VerifyDownload)
        ok = verifyWritten(written);
    HideTransferWindow();
    return ok;
}

bool TransferEngine::WriteOneParameter(int listNo, int controlMethod)
{
    // An unknown list number fails without a message and without touching the report.
    ParameterRecord* r = m_memory.table.byListNo(listNo);
    if (!r)
        return false;
    m_report = WriteReport();
    m_skipped.clear();
    bool running = false;
    if (!prepareWrite(QStringLiteral("Change drive parameter value?"), running))
        return false;
    // Nothing to send is not a failure: this returns true, with a warning only when m_showEmpty is
    // on.
    if (!activeForTransfer(*r, controlMethod) || (running && !r->RunChangeable)) {
        if (m_showEmpty) {
            beep();
            m_prompt.warning(running ? QStringLiteral("This parameter cannot be changed during running")
                                     : QStringLiteral("This parameter is currently not active"));
        }
        return true;
    }
    if (m_progress) {
        m_progress->SetTransferStep(0, QString(), QString());
        m_progress->ShowTransferWindow();
        m_progress->SetTransferMax(1);
        m_progress->SetTransferInfo(QStringLiteral("Transmitting Parameter"));
    }
    // Checked again after the window opens, so an abort raised meanwhile stops the write before
    // any exchange.
    if (m_abort || !activeForTransfer(*r, controlMethod)) {
        HideTransferWindow();
        return false;
    }
    // Records marked ProgramModeOnly need the drive to report program mode. Both a failed query
    // and a drive outside program mode set m_abort.
    if (r->ProgramModeOnly) {
        bool programMode = false;
        if (!m_link.IsProgramMode(programMode)) {
            m_prompt.warning(kScanError);
            m_abort = true;
            HideTransferWindow();
            return false;
        }
        if (!programMode) {
            m_prompt.warning(
                QStringLiteral("This parameter can only be changed when the drive is in PROGRAM MODE!\n"
                               "Press the PRGM/DRIVE key on the KX300 keypad to go to PROGRAM MODE, then "
                               "try again."));
            m_abort = true;
            HideTransferWindow();
            return false;
        }
    }
    m_link.clock().WaitTicks(kSingleWriteTicks);
    const float value = r->Values[std::size_t(controlMethod)];
    const quint16 word = valueToRegister(*r, value);
    if (!m_link.WriteRegister(m_link.settings().stationAddress, r->Register, word)) {
        m_abort = true;
        m_report.firstNotWritten = codeOf(*r) + QLatin1Char(' ') + r->Title;
        HideTransferWindow();
        return false;
    }
    ++m_report.written;
    step(1, *r, value);
    // Unlike WriteGroups, the log entry here comes before the sequence is closed, so it is written
    // even if the close fails.
    m_log.AddLogEntry(QStringLiteral("Transmitted single parameter no: ") + codeOf(*r) + QLatin1Char(' ') +
                      r->Title);
    bool ok = closeWriteSequence();
    m_link.clock().WaitTicks(kClosingTicks);
    if (ok && m_preferences.VerifyDownload)
        ok = verifyWritten({{r, word}});
    HideTransferWindow();
    return ok;
}

// No confirmation and no mode request are made, because reads leave the drive's settings alone.
bool TransferEngine::ReadGroups(const QString& groups, const QString& suffixes, int controlMethod)
{
    std::vector<ParameterRecord*> selected;
    for (int i = 0; i < m_memory.table.count(); ++i) {
        ParameterRecord& r = m_memory.table.at(i);
        if (!takesPart(r, groups, suffixes, controlMethod))
            continue;
        // The limit is checked during selection, so a page with a 301st active record refuses the
        // whole read before any register is read.
        if (int(selected.size()) >= kMaxSelection) {
            beep();
            m_prompt.warning(QStringLiteral("PARAMETER LIST LIMIT EXCEEDED : ") + QLatin1Char(r.Group) +
                             QLatin1Char(r.GroupSuffix) + QStringLiteral(" NO. "));
            return false;
        }
        selected.push_back(&r);
    }
    if (selected.empty()) {
        if (m_showEmpty) {
            beep();
            m_prompt.warning(QStringLiteral("This page contains no active parameters"));
        }
        return true;
    }
    openTransferWindow(int(selected.size()), QStringLiteral("Receiving Parameters from the KX300"));
    const int station = m_link.settings().stationAddress;
    int i = 0;
    for (ParameterRecord* r : selected) {
        ++i;
        if (!takesPart(*r, groups, suffixes, controlMethod))
            continue;
        if (m_abort) {
            HideTransferWindow();
            return false;
        }
        quint16 word = 0;
        bool ignored = false;
        // A link failure aborts the read. An answer the link marks as ignorable only sets ignored.
        if (!m_link.ReadRegisterIgnorable(station, r->Register, word, ignored)) {
            m_abort = true;
            HideTransferWindow();
            return false;
        }
        // An ignored read leaves Staging untouched and does not advance the progress step. The
        // count lets ReadAll refuse the result.
        if (ignored) {
            ++m_ignored;
            const QString line = QStringLiteral("Parameter receive error NO#: ") + codeOf(*r) +
                                 QLatin1Char(' ') + r->Title + QStringLiteral(" IGNORED!");
            m_log.AddLogEntry(line.left(kMaxLogLine));
            continue;
        }
        registerToStaging(*r, word, controlMethod);
        // registerToStaging sets m_abort for a record with a zero Scale, which ends the read here.
        if (m_abort) { // a table entry error
            HideTransferWindow();
            return false;
        }
        step(i, *r, r->Staging);
    }
    m_link.clock().WaitTicks(1);
    HideTransferWindow();
    return true;
}

void TransferEngine::registerToStaging(ParameterRecord& r, quint16 word, int controlMethod)
{
    const QString name = codeOf(r) + QLatin1Char(' ') + r.Title;
    // current is the program's own value, which Staging falls back to whenever the drive's word is
    // rejected.
    const float current = r.Values[std::size_t(controlMethod)];
    // A zero Scale would divide by zero below, so it is reported as a table error and aborts the
    // read.
    if (r.Scale == 0.0f) {
        m_prompt.warning(QStringLiteral("Parameter table entry error! ") + name);
        m_abort = true;
        return;
    }
    switch (r.EditType) {
    case kEditList: {
        // List records take the word itself as the option value.
        const int option = findOption(r, float(word));
        if (option >= 0) {
            // An option with no entry in OptionModes is allowed in every control method. Otherwise
            // its flag for this method decides.
            const bool allowed = std::size_t(option) >= r.OptionModes.size() ||
                                 r.OptionModes[std::size_t(option)][std::size_t(controlMethod)];
            if (allowed) {
                r.Staging = float(word);
                return;
            }
            // A disabled option falls through to the keep-current path below, so the user sees
            // both the disabled warning and the unknown-setting warning.
            beep();
            m_prompt.warning(QStringLiteral("PARAMETER SETTING DISABLED: ") + name);
        }
        r.Staging = current;
        skipped(r, QStringLiteral("skipped on read, the drive holds %1, which no option carries").arg(word));
        beep();
        m_prompt.warning(QStringLiteral("Unknown Parameter Setting: ") + name +
                         QStringLiteral("\nParameter skipped."));
        return;
    }
    // For example, word 600 with Scale 10 gives 60.0.
    case kEditUnsigned:
        r.Staging = float(word) / r.Scale;
        return;
    default: {
        // Words from 32768 up are read as negative only when the record allows negatives. For
        // example, word 65526 with Min -100 gives counts -10, which becomes -1.0 with Scale 10.
        const qint32 counts = (word >= 32768 && r.Min < 0) ? qint32(word) - 65536 : qint32(word);
        const float value = float(counts) / r.Scale;
        // With CheckLimitsOnRead on, the limits are compared in register counts scaled by the same
        // Scale. An out-of-range word keeps the program's value and is listed as skipped.
        if (m_preferences.CheckLimitsOnRead &&
            (counts < scaledCounts(r.Min, r.Scale) || counts > scaledCounts(r.Max, r.Scale))) {
            r.Staging = current;
            skipped(r, QStringLiteral("skipped on read, the drive's value is out of range"));
            beep();
            m_prompt.warning(QStringLiteral("Parameter Setting out of range: ") + name +
                             QStringLiteral("\nParameter skipped."));
            return;
        }
        r.Staging = value;
        return;
    }
    }
}

bool TransferEngine::WriteAll(int controlMethod, int mode)
{
    // The window is hidden at the end, because the WriteGroups calls leave it open on their
    // empty-page path.
    WrapperScope scope(m_link, *this, true);
    m_report = WriteReport();
    m_skipped.clear();
    m_inWriteAll = true;
    // This guard is declared after the scope, so it is destroyed first: m_inWriteAll is cleared on
    // every return before WrapperScope restores the flags.
    struct EndOfWriteAll
    {
        bool& flag;
        ~EndOfWriteAll() { flag = false; }
    } endOfWriteAll{m_inWriteAll};
    bool running = false;
    if (!m_link.IsDriveRunning(running))
        return false;
    if (!m_link.SetDriveMode(1)) {
        m_prompt.warning(kNoProgramMode);
        return false;
    }
    bool programMode = false;
    if (!m_link.IsProgramMode(programMode)) {
        m_prompt.warning(kScanError);
        return false;
    }
    // The whole write needs the drive in program mode, a stricter check than single group writes
    // make.
    if (!programMode) {
        m_prompt.warning(
            QStringLiteral("This function is only active when the drive is in PROGRAM MODE!\n"
                           "Press the PRGM/DRIVE key on the KX300 keypad to go to PROGRAM MODE, then try "
                           "again."));
        return false;
    }
    if (running &&
        m_prompt.message(PromptKind::Confirmation,
                         QStringLiteral("Motor is running, proceed transmitting only enabled parameters?"),
                         PromptButtons::YesNo) != PromptAnswer::Yes)
        return false;
    // Any mode other than the two skip modes, including kWriteAllParameters, skips nothing.
    const bool skipClass = mode == kWriteSkipClassSpecific;
    const bool skipRating = mode == kWriteSkipRatingSpecific;
    const QString suffixes = QStringLiteral("Nn");
    // The && stops after the first group call fails, so the C group is written only after the A, B
    // and S groups succeed.
    return WriteGroups(QStringLiteral("ABS"), suffixes, controlMethod, skipClass, skipRating) &&
           WriteGroups(QStringLiteral("C"), suffixes, controlMethod, skipClass, skipRating);
}

bool TransferEngine::ReadAll(int controlMethod)
{
    WrapperScope scope(m_link, *this, false);
    m_skipped.clear();
    m_ignored = 0;
    // The read covers groups A, B, C and S with suffix n only. m_ignored is reset just before,
    // since ReadGroups only adds to it.
    if (!ReadGroups(QStringLiteral("ABCS"), QStringLiteral("n"), controlMethod))
        return false;
    // A value the link could not bring is not known: taking the rest over would mix the
    // drive's settings with whatever the program held.
    if (m_ignored > 0) {
        beep();
        m_prompt.warning(
            QStringLiteral("%1 parameter(s) could not be read from the drive; nothing was taken over.")
                .arg(m_ignored));
        return false;
    }
    return true;
}

bool TransferEngine::CheckBeforeTransmit(bool compareControlMethod)
{
    // Both switches are reset first, so an early return leaves nothing skipped.
    m_skipClass = false;
    m_skipRating = false;
    // A failed silent scan returns false with no prompt here.
    if (!m_recognition.ScanDrive(ScanMode::Silent))
        return false;
    const ScanResult& scan = m_recognition.scanResult();
    const DriveSelection& selection = m_memory.selection;
    if (!m_preferences.StandardSoftware && scan.FlashNumber != selection.FlashNumber) {
        // A firmware mismatch is allowed, with confirmation, only when the drive's number is in 0
        // to 210 and above the program's. For example, program 200 and drive 205 asks the user,
        // while program 205 and drive 200 refuses.
        if (scan.FlashNumber < 0 || scan.FlashNumber > 210 || selection.FlashNumber >= scan.FlashNumber) {
            m_prompt.warning(
                QStringLiteral("Firmware Version does not match Firmware Version selected in Program!, "
                               "use Drive Setup to change Firmware Version."));
            return false;
        }
        if (m_prompt.message(
                PromptKind::Warning,
                QStringLiteral("Firmware Version does not match Firmware Version selected in Program! "
                               "Proceed anyway?"),
                PromptButtons::YesNo) != PromptAnswer::Yes)
            return false;
    }
    if (compareControlMethod && scan.ControlMethod != selection.ControlMethod &&
        m_prompt.message(
            PromptKind::Warning,
            QStringLiteral("Drive Control Mode does not match CONTROL MODE Selected in Program! Proceed "
                           "anyway?"),
            PromptButtons::YesNo) != PromptAnswer::Yes)
        return false;
    // A matching drive type returns true with both skip switches still off.
    if (scan.DriveTypeCode == selection.DriveTypeCode)
        return true;
    if (m_prompt.message(PromptKind::Confirmation,
                         QStringLiteral("Drive KVA Type does not match Drive KVA Type Selected in Program!\n"
                                        "Transmit KVA independent parameters only? "),
                         PromptButtons::YesAbort) != PromptAnswer::Yes)
        return false;
    const bool proceed =
        m_prompt.message(
            PromptKind::Warning,
            QStringLiteral("Please take into account that some parameters are drive size dependent (e.g. "
                           "motor settings).\nOnce the drive has been programmed, download and save the "
                           "settings to disk."),
            PromptButtons::YesAbort) == PromptAnswer::Yes;
    // The switches are set whatever the last answer was. Class-specific records are always skipped
    // on a type mismatch, and rating-specific ones only when sameVoltageClass holds for the two
    // types.
    m_skipClass = true;
    m_skipRating = DriveCatalogue::sameVoltageClass(scan.DriveTypeCode, selection.DriveTypeCode);
    return proceed;
}

} // namespace kx
