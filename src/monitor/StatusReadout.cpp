/*
 * Reads the drive's status registers one at a time and turns a complete set of words into display
 * text. start hands the link to the keypad or the poller and posts the first pass. Each pass reads
 * the next register into m_round, hands the link over and posts the next pass, so 17 passes fill
 * m_round before it is copied to m_raw. describeStatus works only on m_raw, which holds the last
 * complete round or the demo words.
 */
#include "monitor/StatusReadout.h"

#include "comm/DriveLink.h"
#include "comm/KeypadHost.h"
#include "comm/PollOwner.h"
#include "comm/RegisterMap.h"
#include "comm/SerialSettings.h"
#include "services/PromptService.h"

namespace kx {

// Step 1 reads the status word and steps 2 to 13 read registers 36 to 47. Then come the two fault
// words, the alarm word and the maximum frequency, which describeStatus reads by these positions.
const std::array<quint16, kStatusSteps>& statusReadoutRegisters()
{
    // clang-format off
    static const std::array<quint16, kStatusSteps> registers{
        DriveRegister::Status, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47,
        DriveRegister::Fault1, DriveRegister::Fault2, DriveRegister::Alarm, DriveRegister::MaxFrequency};
    // clang-format on
    return registers;
}

namespace {

QString fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

} // namespace

StatusDisplay describeStatus(const std::array<quint16, kStatusSteps>& raw)
{
    StatusDisplay d;
    const quint16 status = raw[0];
    const bool running = status & StatusBit::Running;
    const bool reverse = status & StatusBit::Reverse;
    d.stop = !running;
    d.runForward = running && !reverse;
    d.runReverse = running && reverse;
    d.ready = status & StatusBit::Ready;
    d.alarm = status & StatusBit::Alarm;
    d.fault = status & StatusBit::Fault;
    // Register 513 counts tenths of a hertz; 3000 x 100 turns counts of 30000 into hertz.
    const double f = raw[16];
    // Example: a reading of 30000 with a maximum frequency word of 600 gives 30000 × 600 / 3000 /
    // 100 = 60.00.
    d.U01 = fixed(raw[1] * f / 3000.0 / 100.0, 2);
    d.U02 = fixed(raw[2] * f / 3000.0 / 100.0, 2);
    d.U03 = fixed(raw[3] / 10.0, 1);
    d.U04 = fixed(raw[4] / 10.0, 1);
    d.U05 = fixed(raw[5], 0);
    d.VIN_PCT = fixed(raw[6] / 10.0, 1);
    d.VIN = fixed(raw[6] / 100.0, 1);
    d.AIN_PCT = fixed(raw[7] / 10.0, 1);
    // AIN scales to 0.02 mA per count, so 1000 counts read 100.0 % and 20.0 mA; VIN and AUX give
    // 10.0 V for the same count.
    d.AIN = fixed(raw[7] * 200.0 / 1000.0 / 10.0, 1);
    d.AUX_PCT = fixed(raw[8] / 10.0, 1);
    d.AUX = fixed(raw[8] / 100.0, 1);
    for (int b = 0; b < 8; ++b)
        d.inputs[std::size_t(b)] = raw[9] & (1 << b);
    d.AO1_PCT = fixed(raw[10] / 10.0, 1);
    d.AO1 = fixed(raw[10] / 100.0, 1);
    d.AO2_PCT = fixed(raw[11] / 10.0, 1);
    d.AO2 = fixed(raw[11] / 100.0, 1);
    // Relay R1 has a single bit, and R1B is always shown as the opposite of R1A.
    d.R1A = raw[12] & 1;
    d.R1B = !d.R1A;
    d.DO1 = raw[12] & 2;
    d.DO2 = raw[12] & 4;
    // Either fault word being nonzero marks a fault; otherwise the "-" defaults of StatusDisplay
    // stay.
    if (raw[13] != 0 || raw[14] != 0) {
        d.faultActive = true;
        d.activeFault = faultText(raw[13], raw[14]);
    }
    if (raw[15] != 0) {
        d.alarmActive = true;
        d.activeAlarm = alarmText(raw[15]);
    }
    return d;
}

StatusReadout::StatusReadout(DriveLink& link, PromptService& prompt, PollOwner& owner, QObject* parent)
    : QObject(parent), m_link(link), m_prompt(prompt), m_owner(owner)
{
}

bool StatusReadout::start()
{
    // Online in network mode without a scan, nothing starts and the caller gets false.
    if (m_link.settings().isNetwork() && m_link.Online() && !m_link.networkScanned()) {
        m_prompt.information(QStringLiteral("Please scan network first !"));
        return false;
    }
    m_steps.begin();
    m_step = 0;
    // A new start clears any partial round and drops a keypad request left from an earlier run,
    // before deciding who holds the link.
    m_round = {};
    m_owner.dropKeypadRequest();
    if (m_keypad && m_keypad->isOpen())
        m_owner.giveToKeypad();
    else
        m_owner.releaseToPoller();
    m_steps.post();
    return true;
}

void StatusReadout::stop()
{
    m_steps.requestStop();
}

void StatusReadout::runDemo()
{
    // Every word, the maximum frequency included, is random, and roundCompleted fires straight
    // from m_raw without any reads.
    std::uniform_int_distribution<int> word(0, 254);
    for (quint16& w : m_raw)
        w = quint16(word(m_random));
    Q_EMIT roundCompleted();
}

void StatusReadout::pass()
{
    if (!m_steps.stepDue(m_owner, m_keypad && m_keypad->isOpen(), [this] { end(); }))
        return;
    ++m_step;
    // The progress bar shows the step being read, so a failed read leaves it on that step.
    Q_EMIT stepStarted(m_step);
    const int st = station ? station() : m_link.settings().stationAddress;
    quint16 value = 0;
    if (!m_link.ReadRegister(st, statusReadoutRegisters()[std::size_t(m_step - 1)], value)) {
        // This is read before end(), so a read that fails after Stop was asked for ends quietly.
        const bool stopped = m_steps.stopRequested();
        end();
        if (!stopped) {
            Q_EMIT failed();
            m_prompt.warning(QStringLiteral("Communication failed no Status Report Available"));
        }
        return;
    }
    m_round[std::size_t(m_step - 1)] = value;
    Q_EMIT stepDone(m_step);
    if (m_step == kStatusSteps) {
        // The display changes only after a complete round.
        m_raw = m_round;
        Q_EMIT roundCompleted();
        // A single round hands the link over once more and then ends. A continuous one starts
        // again at step 1 on the next pass, and each step overwrites its word in m_round.
        if (!continuous) {
            handOver();
            end();
            return;
        }
        m_step = 0;
    }
    handOver();
    m_steps.post();
}

void StatusReadout::handOver()
{
    m_owner.handOver(m_keypad);
    m_owner.serveKeypadRequest(m_keypad);
}

void StatusReadout::end()
{
    m_steps.finish();
    if (m_keypad && m_keypad->isOpen())
        m_owner.giveToKeypad();
    m_owner.serveKeypadRequest(m_keypad);
    Q_EMIT finished();
}

} // namespace kx
