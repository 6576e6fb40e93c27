/*
 * Drives a software keypad for the drive. The window's buttons and knob only set request flags;
 * poll() serves them one at a time over the link and refreshes lamps, fault texts and monitor
 * values from the drive's registers. Switching control "ON" saves the drive's run source,
 * frequency source and communication fault stop words per station address, then sets all three to
 * serial; "OFF" or closing writes the saved words back. When another poller is running, the keypad
 * acts only on its own turn of the link through PollOwner. Closing may span several polls, so
 * close() can return false, and closeReady() then marks the end.
 */
#include "monitor/KeypadController.h"

#include "comm/DriveLink.h"
#include "comm/PollOwner.h"
#include "comm/RegisterMap.h"
#include "comm/SerialSettings.h"
#include "model/ProgramMemory.h"
#include "model/ValueConventions.h"
#include "monitor/FaultText.h"
#include "services/EventLog.h"
#include "services/PromptService.h"
#include "trend/TrendConversion.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace kx {

namespace {

// Source value for serial control; refreshDisplay compares the run and frequency source registers
// with it to show the ON state.
constexpr quint16 kSerialSource = 2;
// Written to the communication fault stop register while serial control is on; the earlier value
// is saved and written back at "OFF".
constexpr quint16 kCommFaultStopSerial = 3;

const QString kProgramModeText =
    QStringLiteral("Communication control can only be changed when the KX300 is in DRIVE Mode!\n"
                   "Press the OFF Button on this Keypad after that press the ON to go to DRIVE MODE.");

} // namespace

KeypadController::KeypadController(DriveLink& link, ProgramMemory& memory, PromptService& prompt,
                                   EventLog& log, PollOwner& owner, QObject* parent)
    : QObject(parent), m_link(link), m_memory(memory), m_prompt(prompt), m_log(log), m_owner(owner)
{
}

int KeypadController::station() const
{
    return m_link.settings().stationAddress;
}

QString KeypadController::addressText() const
{
    return QStringLiteral(", address: ") + QString::number(station());
}

// Starts a session with cleared requests and state. m_saved is left as it is, so words saved by an
// earlier session that kept LOCAL can still be restored.
void KeypadController::activate()
{
    m_log.AddLogEntry(QStringLiteral("Keypad: ACTIVATED"));
    m_active = true;
    m_closing = false;
    m_requests = {};
    m_state = {};
    m_state.online = m_link.Online();
    fillMonitorList();
    Q_EMIT stateChanged();
}

void KeypadController::fillMonitorList()
{
    // Slot positions index m_monitorList, which holds the trend list indexes of the active analog
    // (U1) signals only.
    m_monitorList.clear();
    const TrendSignalList& list = m_memory.trendSignals;
    for (int i = 0; i < list.count(); ++i) {
        const ParameterRecord& r = list.at(i);
        if (r.Group == 'U' && r.GroupSuffix == '1' && m_memory.isActive(r))
            m_monitorList.push_back(i);
    }
    const int last = int(m_monitorList.size()) - 1;
    // Slot k starts at position k+1, clamped to 0..last. With three entries (last 2) the slots get
    // 1, 2, 2, 2, 2; with one entry or none they all get 0, the "NOT USED" position.
    for (int k = 0; k < 5; ++k)
        m_select[std::size_t(k)] = std::max(0, std::min(k + 1, last));
    m_nextMonitor = 0;
    if (m_monitorList.empty())
        m_prompt.warning(QStringLiteral("No Monitor signals available !"));
}

QStringList KeypadController::monitorNames() const
{
    QStringList names;
    for (int i : m_monitorList)
        names << m_memory.trendSignals.at(i).Title;
    return names;
}

void KeypadController::setSelection(int slot, int position)
{
    if (slot >= 0 && slot < 5 && position >= 0 && position < int(m_monitorList.size()))
        m_select[std::size_t(slot)] = position;
}

// Cycles the main slot through positions 1..count-1 and skips 0: with a count of 4, stepping up
// from 3 wraps to 1, and stepping down from 1 wraps to 3.
void KeypadController::stepMainMonitor(int delta)
{
    const int count = int(m_monitorList.size());
    if (count < 2)
        return;
    int p = m_select[0] + delta;
    if (p > count - 1)
        p = 1;
    if (p < 1)
        p = count - 1;
    m_select[0] = p;
}

bool KeypadController::refuseOffline(const QString& text)
{
    if (m_link.Online())
        return false;
    m_prompt.information(text);
    return true;
}

bool KeypadController::refuseWithoutSequence(const QString& keyWord)
{
    // Drive commands need the run source on serial, as last read by refreshDisplay.
    if (m_state.serialSequence)
        return false;
    m_prompt.information(QStringLiteral("Turn Control to ON before issuing a ") + keyWord +
                         QStringLiteral(" command!"));
    return true;
}

bool KeypadController::confirm(bool ask, const QString& text)
{
    // Asks only when the option is on; any answer other than Yes cancels.
    return !ask || m_prompt.message(PromptKind::Warning, text, PromptButtons::YesAbort) == PromptAnswer::Yes;
}

void KeypadController::pressRun()
{
    if (refuseOffline(QStringLiteral("RUN Command are only available ONLINE!")))
        return;
    if (refuseWithoutSequence(m_state.running ? QStringLiteral("STOP") : QStringLiteral("RUN")))
        return;
    // RUN while the drive is running is dropped once the checks have passed.
    if (m_state.running)
        return;
    if (confirm(options.confirmRun, QStringLiteral("This will send a RUN Command to the drive!, Continue?")))
        m_requests.run = true;
}

void KeypadController::pressStop()
{
    if (refuseOffline(QStringLiteral("STOP Command are only available ONLINE!")))
        return;
    // STOP is accepted whether or not the drive runs; the key word only shapes the message.
    if (refuseWithoutSequence(m_state.running ? QStringLiteral("STOP") : QStringLiteral("RUN")))
        return;
    if (confirm(options.confirmStop,
                QStringLiteral("This will send a STOP Command to the drive!, Continue?")))
        m_requests.stop = true;
}

void KeypadController::pressDirection()
{
    if (refuseOffline(QStringLiteral("FWD/REV Command is only available ONLINE!")))
        return;
    if (refuseWithoutSequence(m_state.reverse ? QStringLiteral("REVERSE") : QStringLiteral("FORWARD")))
        return;
    const QString question =
        m_state.reverse ? QStringLiteral("This will send a FORWARD Command to the drive!, Continue?")
                        : QStringLiteral("This will send a REVERSE Command to the drive!, Continue?");
    if (confirm(options.confirmDirection, question))
        m_requests.toggle = true;
}

void KeypadController::pressReset()
{
    if (refuseOffline(QStringLiteral("RESET Command is only available ONLINE!")))
        return;
    if (refuseWithoutSequence(QStringLiteral("RESET")))
        return;
    if (confirm(options.confirmReset,
                QStringLiteral("This will send a RESET Command to the drive!, Continue?")))
        m_requests.reset = true;
}

bool KeypadController::definitionReference() const
{
    // The definition file's reference scaling applies only when it comes from a definition, the
    // file gave it and its step is positive; otherwise the reference is a frequency.
    return m_memory.reference.fromDefinition && m_memory.reference.givenByFile && m_memory.reference.Step > 0;
}

QString KeypadController::referenceUnit() const
{
    return definitionReference() ? m_memory.reference.Unit : QStringLiteral("Hz");
}

double KeypadController::referenceMaximum() const
{
    if (!definitionReference())
        return m_state.maxFrequency;
    // The word is the value times the file's step; keep it within the 16-bit register, and within
    // the file's own maximum when it names one.
    const double wordLimit = 65535.0 / m_memory.reference.Step;
    // Example: a step of 10 gives a word limit of 6553.5, which the file's maximum lowers when
    // that maximum is positive and smaller.
    return m_memory.reference.Maximum > 0 ? std::min(double(m_memory.reference.Maximum), wordLimit)
                                          : wordLimit;
}

quint16 KeypadController::referenceWord(double value) const
{
    if (definitionReference())
        return quint16(std::clamp(std::nearbyint(value * m_memory.reference.Step), 0.0, 65535.0));
    const double max = m_state.maxFrequency;
    // Ties to even, as the drive's own reference scaling rounds.
    const double counts = max > 0 ? std::nearbyint(value * kFrequencyFullScale / max) : 0.0;
    return quint16(std::min(counts, double(kFrequencyFullScale)));
}

void KeypadController::knobTurned(int percent)
{
    // Only the reference text changes here; nothing is sent until the knob is released and the
    // change is confirmed.
    const double max = referenceMaximum();
    const double value = std::min(percent / 100.0 * max, max);
    m_reference = QString::number(value, 'f', 2);
    m_knobTurned = true;
}

void KeypadController::knobReleased()
{
    // A release with no turn since the previous release sends nothing.
    if (!m_knobTurned)
        return;
    m_knobTurned = false;
    if (refuseOffline(QStringLiteral("The Frequency reference can only be changed ONLINE!")))
        return;
    if (!m_state.serialReference) {
        m_prompt.information(QStringLiteral("Turn Control to ON before changing the Frequency reference!"));
        return;
    }
    if (confirm(options.confirmReference,
                QStringLiteral("This will send a change of REFERENCE command to the drive!, Continue?")))
        m_requests.reference = true;
}

// Returns the knob position in percent for the entered value, or -1 when nothing is to be sent.
// With a maximum of 60, an entry of 30 gives 50, and anything above 60 gives 100.
int KeypadController::referenceEntered()
{
    if (!m_link.Online())
        return -1;
    if (!m_state.serialReference) {
        m_prompt.information(QStringLiteral("Turn Control to ON before changing the Frequency reference!"));
        return -1;
    }
    if (!confirm(options.confirmReference,
                 QStringLiteral("This will send a change of REFERENCE command to the drive!, Continue?")))
        return -1;
    m_requests.reference = true;
    const double value = m_reference.toDouble();
    const double max = referenceMaximum();
    return max > 0 ? int(std::lround(std::min(value / max * 100.0, 100.0))) : 0;
}

bool KeypadController::exitRequested()
{
    // True lets the window close now. Questions come only with LOCAL on, the link online and the
    // option enabled: Yes queues STOP and OFF, gives the link to the keypad and keeps the window;
    // No closes and keeps LOCAL; Cancel keeps the window.
    const bool local = m_state.serialSequence || m_state.serialReference;
    if (!local || !m_link.Online() || !options.askOnExit)
        return true;
    const PromptAnswer answer = m_prompt.message(
        PromptKind::Confirmation,
        QStringLiteral(
            "The keypad is currently in LOCAL mode would you like to go back to REMOTE control "
            "before closing the operator?\n\nYes: After the operator switches to REMOTE mode press "
            "the EXIT button.\nNo: Operator window automatically closes and LOCAL mode stays "
            "active.\n\nNOTE: This question can be enabled/disabled in the program setup (Keypad)."),
        PromptButtons::YesNoCancel);
    if (answer == PromptAnswer::Yes) {
        // The stop goes out in drive mode first; "OFF" then switches to program mode itself.
        m_requests.stop = true;
        m_requests.controlOff = true;
        m_owner.giveToKeypad();
        return false;
    }
    // "No": the user keeps LOCAL (serial) control on the drive after the window has gone.
    m_keepLocal = answer == PromptAnswer::No;
    return m_keepLocal;
}

bool KeypadController::close()
{
    // Returns true when the window may close at once; false means closing goes on in later polls
    // or is already pending.
    if (!m_active)
        return true;
    if (m_requests.close)
        return false;
    // Only a STOP and an "OFF" already asked for still go out; the rest lapse with the window.
    m_requests.run = m_requests.reset = m_requests.toggle = m_requests.reference = m_requests.controlOn =
        false;
    const bool keepLocal = m_keepLocal;
    // Offline, nothing can be written back, so unless LOCAL is kept the saved words are dropped
    // after an error message.
    if (!m_link.Online()) {
        if (!keepLocal && !m_saved.empty()) {
            m_prompt.error(
                QStringLiteral("The keypad is OFFLINE and could not give run and reference control "
                               "back to the drive.\nRun Source (Sn-04) and Frequency Source (Sn-05) "
                               "are still set for serial control."));
            m_saved.clear();
        }
        finishClosing();
        return true;
    }
    // A hand-back is needed only when LOCAL is not kept and some address has saved words.
    const bool handBack = !keepLocal && !m_saved.empty();
    // With nothing to hand back and no STOP or OFF queued, the window closes at once.
    if (!handBack && !m_requests.stop && !m_requests.controlOff) {
        finishClosing();
        return true;
    }
    // The last exchanges go out on the keypad's own poll, on its turn of the link like every
    // other request: a STOP pressed just before Exit first, then the hand-back once the drive has
    // stopped. closeReady() follows.
    m_requests.close = true;
    return false;
}

void KeypadController::serveClose(quint16 status)
{
    // Reached only when no other request is queued, because serveRequest checks close last; a
    // queued STOP or OFF therefore goes out in earlier polls. With LOCAL kept, the saved words
    // stay in m_saved and nothing is written.
    if (!m_keepLocal) {
        // A STOP went out and the drive is still running down: hand back once it stands.
        if ((status & StatusBit::Running) && m_state.stopping)
            return;
        // A failed hand-back clears the close request, so the keypad stays open and Exit or OFF
        // can try again.
        if (!handBackAll()) {
            m_requests.close = false;
            return;
        }
    }
    finishClosing();
    Q_EMIT closeReady();
}

bool KeypadController::handBackAll()
{
    m_closing = true;
    // The configured station address is set to each saved address while that address is served,
    // then put back.
    const int keep = m_link.settings().stationAddress;
    std::vector<int> addresses;
    // Addresses are copied first because restoreSources erases map entries during the loop.
    for (const auto& entry : m_saved)
        addresses.push_back(entry.first);
    int failed = 0;
    for (int address : addresses) {
        m_link.settings().stationAddress = address;
        if (restoreSources(address)) {
            m_link.SetDriveMode(0);
            m_log.AddLogEntry(QStringLiteral("Keypad: Serial control turned OFF, address: ") +
                              QString::number(address));
        } else if (failed == 0) {
            // Only the first failing address is reported; the loop still tries the remaining ones.
            failed = address;
        }
    }
    m_link.settings().stationAddress = keep;
    m_closing = false;
    if (failed == 0)
        return true;
    // The drive may be running under serial control: the keypad stays, with its STOP.
    m_prompt.error(handBackFailedText(failed));
    return false;
}

QString KeypadController::handBackFailedText(int address)
{
    return QStringLiteral("The keypad could not give run and reference control back to the drive at address "
                          "%1.\nThe keypad stays open: stop the drive, then press OFF or Exit again.")
        .arg(address);
}

void KeypadController::finishClosing()
{
    // The values taken before "ON" stay known when LOCAL stays on, so a later "OFF" restores them.
    m_closing = true;
    // Setting m_closing also keeps the poll that closed the window from refreshing the display
    // afterwards.
    m_active = false;
    m_keepLocal = false;
    m_requests = {};
    m_owner.releaseToPoller();
}

bool KeypadController::restoreSources(int address)
{
    // True when nothing is saved for this address. Otherwise it stops the drive, enters drive mode
    // 1 and writes the three saved words in order. The words are dropped only when all three
    // writes succeed, so after a failure they stay for a retry. Drive mode is not switched back
    // here.
    const auto it = m_saved.find(address);
    if (it == m_saved.end())
        return true;
    if (!m_link.EnsureDriveStopped() || !m_link.SetDriveMode(1))
        return false;
    const std::array<quint16, 3>& saved = it->second;
    const bool ok = m_link.WriteRegisterQuiet(address, DriveRegister::RunSource, saved[0]) &&
                    m_link.WriteRegisterQuiet(address, DriveRegister::FrequencySource, saved[1]) &&
                    m_link.WriteRegisterQuiet(address, DriveRegister::CommFaultStop, saved[2]);
    if (ok)
        m_saved.erase(it);
    return ok;
}

void KeypadController::poll()
{
    if (!m_active)
        return;
    m_state.online = m_link.Online();
    const SerialSettings& s = m_link.settings();
    // Skips while offline, or on a network link that has not been scanned yet; with a shared
    // poller the keypad waits for its own turn.
    if (!m_state.online || (s.isNetwork() && !m_link.networkScanned()))
        return;
    const bool shared = pollerRunning && pollerRunning();
    if (shared && !m_owner.keypadOwns())
        return;
    pollOnce();
    if (shared)
        m_owner.releaseToPoller();
    Q_EMIT stateChanged();
}

void KeypadController::pollOnce()
{
    quint16 status = 0;
    // A failed status read marks communication as lost and clears the fault display. A pending
    // close is cancelled and reports the first saved address.
    if (!m_link.ReadStatusWord(status)) {
        m_state.commLost = true;
        m_state.faultLed = false;
        m_state.faultShown = false;
        if (m_requests.close) {
            // No answer, so nothing can be handed back: the keypad stays and says so.
            m_requests.close = false;
            m_keepLocal = false;
            if (!m_saved.empty())
                m_prompt.error(handBackFailedText(m_saved.begin()->first));
        }
        return;
    }
    m_state.commLost = false;
    // Program mode is the absence of the drive-mode status bit; drive commands are refused while
    // it lasts.
    m_state.programMode = !(status & StatusBit::DriveMode);
    serveRequest(status);
    if (!m_closing)
        refreshDisplay(status);
}

void KeypadController::serveRequest(quint16 status)
{
    Requests& r = m_requests;
    const bool driveCommand = r.stop || r.run || r.reset || r.toggle || r.reference;
    // Drive commands are dropped as a group in program mode, while ON, OFF and close are still
    // served.
    if (driveCommand && m_state.programMode) {
        r.stop = r.run = r.reset = r.toggle = r.reference = false;
        m_prompt.information(kProgramModeText);
        return;
    }
    const int st = station();
    quint16 word = 0;
    // One request is served per poll, in this order of priority: STOP, RUN, RESET, direction,
    // reference, ON, OFF, close; the rest wait for later polls.
    if (r.stop) {
        r.stop = false;
        // Read-modify-write keeps the command word's other bits and clears only the run bit; RUN
        // sets it the same way.
        if (m_link.ReadRegisterQuiet(st, DriveRegister::Command, word) &&
            m_link.WriteRegisterQuiet(st, DriveRegister::Command, word & ~CommandWord::Run)) {
            m_log.AddLogEntry(QStringLiteral("Keypad STOP command") + addressText());
            m_state.stopping = true;
        }
    } else if (r.run) {
        r.run = false;
        if (m_link.ReadRegisterQuiet(st, DriveRegister::Command, word) &&
            m_link.WriteRegisterQuiet(st, DriveRegister::Command, word | CommandWord::Run)) {
            m_log.AddLogEntry(QStringLiteral("Keypad RUN command") + addressText());
            m_state.stopping = false;
        }
    } else if (r.reset) {
        r.reset = false;
        // RESET writes the fault-reset word alone, replacing the whole command word rather than
        // changing one bit.
        if (m_link.WriteRegisterQuiet(st, DriveRegister::Command, CommandWord::FaultReset)) {
            m_log.AddLogEntry(QStringLiteral("Keypad RESET command") + addressText());
            m_state.stopping = true;
        }
    } else if (r.toggle) {
        r.toggle = false;
        if (m_link.ReadRegisterQuiet(st, DriveRegister::Command, word)) {
            // A set reverse bit means the drive is commanded in reverse, so the toggle goes to
            // forward.
            const bool toForward = word & CommandWord::Reverse;
            const quint16 next =
                toForward ? quint16(word & ~CommandWord::Reverse) : quint16(word | CommandWord::Reverse);
            if (m_link.WriteRegisterQuiet(st, DriveRegister::Command, next))
                m_log.AddLogEntry((toForward ? QStringLiteral("Keypad FORWARD command")
                                             : QStringLiteral("Keypad REVERSE command")) +
                                  addressText());
        }
    } else if (r.reference) {
        r.reference = false;
        // The text is clamped to 0..maximum and rewritten with two decimals, so the value shown
        // matches the value sent.
        const double value = std::max(0.0, std::min(m_reference.toDouble(), referenceMaximum()));
        m_reference = QString::number(value, 'f', 2);
        if (m_link.WriteRegisterQuiet(st, DriveRegister::Reference, referenceWord(value)))
            m_log.AddLogEntry(QStringLiteral("Keypad: Set reference to ") + m_reference + QLatin1Char(' ') +
                              referenceUnit() + addressText());
    } else if (r.controlOn) {
        r.controlOn = false;
        serveControlOn();
    } else if (r.controlOff) {
        r.controlOff = false;
        serveControlOff();
    } else if (r.close) {
        serveClose(status);
    }
    Q_UNUSED(status)
}

void KeypadController::serveControlOn()
{
    const int st = station();
    // The sources can be changed only with the drive stopped in drive mode 1; if reading the old
    // words fails, the mode goes back to 0 and nothing is written.
    if (!m_link.EnsureDriveStopped() || !m_link.SetDriveMode(1))
        return;
    std::array<quint16, 3> before{};
    const bool read = m_link.ReadRegisterQuiet(st, DriveRegister::RunSource, before[0]) &&
                      m_link.ReadRegisterQuiet(st, DriveRegister::FrequencySource, before[1]) &&
                      m_link.ReadRegisterQuiet(st, DriveRegister::CommFaultStop, before[2]);
    if (!read) {
        m_link.SetDriveMode(0);
        return;
    }
    // A second "ON" must not overwrite what the drive had before the first.
    m_saved.emplace(st, before);
    const bool ok = m_link.WriteRegisterQuiet(st, DriveRegister::RunSource, kSerialSource) &&
                    m_link.WriteRegisterQuiet(st, DriveRegister::FrequencySource, kSerialSource) &&
                    m_link.WriteRegisterQuiet(st, DriveRegister::CommFaultStop, kCommFaultStopSerial);
    // Mode 0 returns even when a write failed; the saved words still let "OFF" restore the drive.
    m_link.SetDriveMode(0);
    if (ok)
        m_log.AddLogEntry(QStringLiteral("Keypad: Serial control turned ON") + addressText());
}

void KeypadController::serveControlOff()
{
    const int st = station();
    // Serial control that this keypad did not switch on (left so by an earlier session) still has
    // to go back to the drive: the sources return to their factory settings.
    if (!hasSavedSources(st)) {
        // The factory words come from the defaults of Sn-04, Sn-05 and Sn-39 in the parameter
        // table; if any of them is missing, "OFF" does nothing.
        std::array<quint16, 3> factory{};
        const int numbers[3] = {4, 5, 39};
        for (int i = 0; i < 3; ++i) {
            const std::vector<ParameterRecord*> found = m_memory.table.findByCode('S', numbers[i]);
            if (found.empty())
                return;
            factory[std::size_t(i)] = valueToRegister(*found.front(), found.front()->Default);
        }
        m_saved.emplace(st, factory);
    }
    if (restoreSources(st))
        m_log.AddLogEntry(QStringLiteral("Keypad: Serial control turned OFF") + addressText());
    else
        m_prompt.error(QStringLiteral("The keypad could not give run and reference control back to the drive "
                                      "at address %1.")
                           .arg(st));
}

void KeypadController::refreshDisplay(quint16 status)
{
    const int st = station();
    quint16 value = 0;
    // The register holds tenths, so 600 gives a maximum of 60.0. A zero keeps the previous
    // maximum. A reference above a lowered maximum is pulled down to it.
    if (m_link.ReadRegisterQuiet(st, DriveRegister::MaxFrequency, value) && value > 0) {
        m_state.maxFrequency = value / 10.0;
        m_state.maxFrequencyRead = true;
        if (m_reference.toDouble() > referenceMaximum())
            m_reference = QString::number(referenceMaximum(), 'f', 2);
    }
    // Each source is shown separately: a serial run source enables drive commands, and a serial
    // frequency source enables reference changes.
    if (m_link.ReadRegisterQuiet(st, DriveRegister::RunSource, value))
        m_state.serialSequence = value == kSerialSource;
    if (m_link.ReadRegisterQuiet(st, DriveRegister::FrequencySource, value))
        m_state.serialReference = value == kSerialSource;
    // Under serial sequence the direction lamps follow the commanded direction even at a stop;
    // otherwise they follow the status and go dark when the drive stops.
    if (m_state.serialSequence && m_link.ReadRegisterQuiet(st, DriveRegister::Command, value)) {
        m_state.reverse = value & CommandWord::Reverse;
        m_state.revLed = m_state.reverse;
        m_state.fwdLed = !m_state.reverse;
    }

    m_state.running = status & StatusBit::Running;
    if (m_state.running) {
        // A stop request makes the RUN lamp blink until the drive reports stopped.
        m_state.runLed = m_state.stopping ? !m_state.runLed : true;
        if (!m_state.serialSequence) {
            m_state.reverse = status & StatusBit::Reverse;
            m_state.revLed = m_state.reverse;
            m_state.fwdLed = !m_state.reverse;
        }
    } else {
        m_state.runLed = false;
        m_state.stopping = false;
        if (!m_state.serialSequence)
            m_state.fwdLed = m_state.revLed = false;
    }
    m_state.fault = status & StatusBit::Fault;
    // A fault makes the fault lamp blink by toggling it each poll and forces the RUN lamp off; the
    // alarm lamp keeps its last value meanwhile.
    if (m_state.fault) {
        m_state.faultLed = !m_state.faultLed;
        m_state.runLed = false;
        quint16 f1 = 0, f2 = 0;
        // The second fault word is read only when the first is zero, which is also the only case
        // in which faultText uses it.
        m_link.ReadRegisterQuiet(st, DriveRegister::Fault1, f1);
        if (f1 == 0)
            m_link.ReadRegisterQuiet(st, DriveRegister::Fault2, f2);
        const FaultText t = faultText(f1, f2);
        m_state.faultShown = true;
        m_state.faultCode = t.code;
        m_state.faultText = t.text;
    } else {
        m_state.faultLed = false;
        m_state.alarmLed = status & StatusBit::Alarm;
        m_state.faultShown = false;
        m_state.faultCode.clear();
        m_state.faultText.clear();
    }
    readMonitor();
}

void KeypadController::readMonitor()
{
    // One slot is read per poll, round-robin over the five slots, so each displayed value updates
    // every fifth poll.
    const int slot = m_nextMonitor;
    m_nextMonitor = (m_nextMonitor + 1) % 5;
    const int position = m_select[std::size_t(slot)];
    QString text;
    // Position 0 is "NOT USED".
    if (position <= 0 || position >= int(m_monitorList.size())) {
        // Slot 0 is the main display and shows 0 when unused; the four small displays show a dash.
        text = slot == 0 ? QStringLiteral("0") : QStringLiteral("-");
    } else {
        const ParameterRecord& record = m_memory.trendSignals.at(m_monitorList[std::size_t(position)]);
        quint16 raw = 0;
        // On a failed read the slot keeps its previous text.
        if (!m_link.ReadRegisterQuiet(station(), record.Register, raw))
            return;
        TrendBaseValues bases;
        // The last maximum frequency read is passed as the frequency base of the conversion.
        bases.RefFrequency = float(m_state.maxFrequency);
        const double value = RawToReal(record, raw, kTrendFrequencyFullScale, bases);
        // The main display uses two decimals from 100 upward; otherwise the signal's scale
        // decides, e.g. scale 10 gives "45.3".
        const int decimals = slot == 0 && std::abs(value) >= 100.0 ? 2 : decimalsForScale(record.Scale);
        text = QString::number(value, 'f', decimals);
        if (slot != 0)
            text += QLatin1Char(' ') + record.Unit;
    }
    if (slot == 0)
        m_state.mainText = text;
    else
        m_state.monitorTexts[std::size_t(slot - 1)] = text;
}

} // namespace kx
