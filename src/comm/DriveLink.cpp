#include "comm/DriveLink.h"

#include "comm/CommErrorPrompt.h"
#include "comm/DriveErrorText.h"
#include "comm/ModbusFrames.h"
#include "comm/RegisterMap.h"
#include "comm/SerialPort.h"
#include "comm/SerialSettings.h"
#include "model/ParameterTable.h"
#include "services/EventLog.h"
#include "services/PromptService.h"

namespace kx {

namespace {
int attemptLimit(CheckMode mode)
{
    return mode == CheckMode::ReadQuick ? 2 : 5;
}
bool isQuiet(CheckMode mode)
{
    return mode == CheckMode::ReadQuiet || mode == CheckMode::ReadQuick || mode == CheckMode::WriteQuiet;
}
ReplyKind kindOf(CheckMode mode)
{
    return mode == CheckMode::Write || mode == CheckMode::WriteQuiet ? ReplyKind::Write : ReplyKind::Read;
}
} // namespace

DriveLink::DriveLink(SerialSettings& settings, PromptService& prompt, EventLog& log, QObject* parent)
    : QObject(parent), m_settings(settings), m_prompt(prompt), m_log(log),
      m_defaultErrorPrompt(std::make_unique<ServiceCommErrorPrompt>(prompt)),
      m_errorPrompt(m_defaultErrorPrompt.get())
{
    m_clock.setReplyPeriod(settings.responseDelay);
}

DriveLink::~DriveLink() = default;

void DriveLink::setPort(SerialPort* port)
{
    if (m_port)
        disconnect(m_port, nullptr, this, nullptr);
    m_port = port;
    if (m_port)
        connect(m_port, &SerialPort::dataAvailable, this, &DriveLink::OnDataAvailable);
}

void DriveLink::setErrorPrompt(CommErrorPrompt* prompt)
{
    m_errorPrompt = prompt ? prompt : m_defaultErrorPrompt.get();
}

bool DriveLink::GoOnline()
{
    if (!m_port)
        return false;
    const bool opened = m_port->open(m_settings.portIndex + 1);
    if (opened) {
        // Ptys and some converters have no DTR; that is no reason to stay offline.
        m_port->setDtr(true);
        m_online = true;
        ShowOnline();
        return true;
    }
    m_online = false;
    QString text = QStringLiteral("Unable to open the selected Communication port!");
#ifndef Q_OS_WIN
    if (m_port->openError() == PortOpenError::PermissionDenied)
        text += QStringLiteral("\n\n%1\nAsk for your user to be added to the \"dialout\" group "
                               "(sudo usermod -aG dialout $USER), then log in again.")
                    .arg(m_port->openErrorDetail());
#endif
    m_prompt.message(PromptKind::Warning, text);
    ShowOffline();
    return false;
}

void DriveLink::GoOffline()
{
    m_networkScanned = false;
    if (m_port)
        m_port->close();
    m_online = false;
    ShowOffline();
}

void DriveLink::ShowOnline()
{
    m_log.AddLogEntry(QStringLiteral("Communication ONLINE"));
    Q_EMIT onlineShown();
}

void DriveLink::ShowOffline()
{
    m_log.AddLogEntry(QStringLiteral("Communication OFFLINE"));
    Q_EMIT offlineShown();
}

bool DriveLink::ApplySerialSettings()
{
    if (!m_port)
        return false;
    LineSettings line;
    line.baudRate = m_settings.baudRate();
    line.parity = m_settings.parityIndex;
    line.dataBits = m_settings.dataBits;
    line.stopBits = m_settings.stopBits;
    m_port->setLineSettings(line);
    m_clock.setReplyPeriod(m_settings.responseDelay);
    if (m_port->isOpen()) {
        GoOffline();
        m_clock.WaitTicks(20);
    }
    return GoOnline();
}

bool DriveLink::SendFrame(const QByteArray& frame)
{
    if (!m_port || !m_port->isOpen()) {
        m_offlineRefused = true;
        m_prompt.message(PromptKind::Error,
                         QStringLiteral("Communication status: OFFLINE, please select communication setup!"));
        if (m_openSetup)
            m_openSetup();
        return false;
    }
    if (m_settings.transmissionDelay > 0)
        m_clock.WaitMs(m_settings.transmissionDelay);
    if (!m_settings.converter) {
        m_port->setRts(true);
        m_port->write(frame);
    } else {
        m_port->setRts(true);
        m_clock.restartReplyTimer();
        m_clock.waitUntil([this] { return m_port->cts() || m_clock.replyExpired(); });
        // A frame that does not fit is dropped; the reply wait then fails.
        if (m_port->freeOutputSpace() >= frame.size())
            m_port->write(frame);
        m_clock.restartReplyTimer();
        m_clock.waitUntil([this] { return m_port->queuedOutputBytes() == 0 || m_clock.replyExpired(); });
        m_port->setRts(false);
    }
    Q_EMIT frameSent(frame);
    return true;
}

void DriveLink::OnDataAvailable()
{
    if (!m_port)
        return;
    const QByteArray bytes = m_port->read(m_port->bytesAvailable());
    if (bytes.isEmpty())
        return;
    m_rx.store(bytes);
    Q_EMIT bytesReceived(bytes);
    m_clock.poke();
}

ReplyOutcome DriveLink::fail(CheckMode mode, const QString& text, int windowMode)
{
    m_lastFailure = text;
    ++m_retryCounter;
    if (m_retryCounter < attemptLimit(mode))
        return ReplyOutcome::AutoRetry;
    if (isQuiet(mode))
        return ReplyOutcome::GaveUp;
    return ReportCommError(text, windowMode);
}

ReplyOutcome DriveLink::checkReply(CheckMode mode, quint8 station, quint16 third)
{
    const ReplyKind kind = kindOf(mode);
    const int expected = expectedReplyLength(kind, m_echoMode);

    m_clock.restartReplyTimer();
    m_clock.waitUntil([this] { return m_rx.dataArrived() || m_clock.replyExpired(); });
    if (m_rx.dataArrived()) {
        m_clock.restartReplyTimer();
        m_clock.waitUntil([this, expected] { return m_rx.count() >= expected || m_clock.replyExpired(); });
    }

    const ReplyInspection seen = inspectReply(m_rx, kind, m_echoMode, station, third);
    const int failureMode = mode == CheckMode::ReadIgnorable ? kErrorModeIgnoreIgnores : kErrorModeNoIgnore;
    switch (seen.fault) {
    case ReplyFault::None:
        return ReplyOutcome::Accepted;
    case ReplyFault::DriveError:
        if (mode == CheckMode::Write) {
            // Not retried: the drive has said why it refused.
            const QString text = m_table ? driveErrorText(*m_table, third, seen.errorCode)
                                         : driveErrorText(ParameterTable(), third, seen.errorCode);
            m_lastFailure = text;
            return ReportCommError(text, kErrorModeIgnoreAccepts);
        }
        // Quiet writes count it as a short reply; the text still names the drive's reason.
        return fail(mode,
                    m_table ? driveErrorText(*m_table, third, seen.errorCode)
                            : driveErrorText(ParameterTable(), third, seen.errorCode),
                    kErrorModeNoIgnore);
    case ReplyFault::TooShort:
        return fail(mode, replyFaultText(seen.fault, kind),
                    kind == ReplyKind::Write ? kErrorModeIgnoreAccepts : failureMode);
    default:
        return fail(mode, replyFaultText(seen.fault, kind), failureMode);
    }
}

ReplyOutcome DriveLink::ReportCommError(const QString& text, int mode)
{
    const bool ignoreEnabled = mode == kErrorModeIgnoreAccepts || mode == kErrorModeIgnoreIgnores;
    QString logText = text;
    for (QChar& c : logText) {
        if (c == QLatin1Char('\b') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            c = QLatin1Char(' ');
    }
    m_log.AddLogEntry(QStringLiteral("Communication Error: ") + logText);
    const ReplyOutcome ignored =
        mode == kErrorModeIgnoreIgnores ? ReplyOutcome::Ignored : ReplyOutcome::Accepted;
    if (ignoreEnabled && ignoreCommErrors())
        return ignored;
    switch (m_errorPrompt->ask(text, ignoreEnabled)) {
    case CommErrorChoice::Ignore:
        return ignoreEnabled ? ignored : ReplyOutcome::Aborted;
    case CommErrorChoice::Retry:
        return ReplyOutcome::UserRetry;
    case CommErrorChoice::Abort:
        break;
    }
    return ReplyOutcome::Aborted;
}

bool DriveLink::readTransaction(CheckMode mode, int station, quint16 registerNumber, quint16& value,
                                bool* ignored)
{
    value = 0;
    if (ignored)
        *ignored = false;
    m_retryCounter = 0;
    m_lastFailure.clear();
    for (;;) {
        const QByteArray frame = BuildReadRequest(quint8(station), registerNumber);
        m_rx.clear();
        if (!SendFrame(frame))
            return false;
        const ReplyOutcome outcome = checkReply(mode, quint8(station), 2);
        switch (outcome) {
        case ReplyOutcome::Accepted:
            value = inspectReply(m_rx, ReplyKind::Read, m_echoMode, quint8(station), 2).value;
            return true;
        case ReplyOutcome::AutoRetry:
            continue;
        case ReplyOutcome::UserRetry: // also GaveUp
            if (isQuiet(mode))
                return false;
            continue;
        case ReplyOutcome::Ignored:
            if (ignored)
                *ignored = true;
            return true;
        case ReplyOutcome::Aborted:
            return false;
        }
    }
}

bool DriveLink::writeTransaction(CheckMode mode, int station, quint16 registerNumber, quint16 value)
{
    m_retryCounter = 0;
    m_lastFailure.clear();
    const quint16 wireRegister = quint16(registerNumber + kBaseAddress);
    for (;;) {
        const QByteArray frame = BuildWriteRequest(quint8(station), registerNumber, value);
        m_rx.clear();
        if (!SendFrame(frame))
            return false;
        switch (checkReply(mode, quint8(station), wireRegister)) {
        case ReplyOutcome::Accepted:
            m_clock.WaitTicks(1);
            return true;
        case ReplyOutcome::AutoRetry:
            continue;
        case ReplyOutcome::UserRetry:
            if (isQuiet(mode))
                return false;
            continue;
        case ReplyOutcome::Ignored:
        case ReplyOutcome::Aborted:
            return false;
        }
    }
}

bool DriveLink::ReadRegister(int station, quint16 registerNumber, quint16& value)
{
    return readTransaction(CheckMode::Read, station, registerNumber, value, nullptr);
}

bool DriveLink::ReadRegisterIgnorable(int station, quint16 registerNumber, quint16& value, bool& ignored)
{
    return readTransaction(CheckMode::ReadIgnorable, station, registerNumber, value, &ignored);
}

bool DriveLink::ReadRegisterQuiet(int station, quint16 registerNumber, quint16& value)
{
    return readTransaction(CheckMode::ReadQuiet, station, registerNumber, value, nullptr);
}

bool DriveLink::ReadRegisterQuick(int station, quint16 registerNumber, quint16& value)
{
    return readTransaction(CheckMode::ReadQuick, station, registerNumber, value, nullptr);
}

bool DriveLink::WriteRegister(int station, quint16 registerNumber, quint16 value)
{
    return writeTransaction(CheckMode::Write, station, registerNumber, value);
}

bool DriveLink::WriteRegisterQuiet(int station, quint16 registerNumber, quint16 value)
{
    return writeTransaction(CheckMode::WriteQuiet, station, registerNumber, value);
}

bool DriveLink::ReadStatusWord(quint16& word)
{
    return ReadRegisterQuiet(m_settings.stationAddress, DriveRegister::Status, word);
}

bool DriveLink::IsDriveRunning(bool& running)
{
    quint16 word = 0;
    const bool ok = ReadRegister(m_settings.stationAddress, DriveRegister::Status, word);
    running = ok && (word & StatusBit::Running);
    return ok;
}

bool DriveLink::IsProgramMode(bool& inProgramMode)
{
    quint16 word = 0;
    const bool ok = ReadRegisterQuiet(m_settings.stationAddress, DriveRegister::Status, word);
    inProgramMode = ok && !(word & StatusBit::DriveMode);
    return ok;
}

bool DriveLink::EnsureDriveStopped()
{
    quint16 word = 0;
    if (!ReadRegister(m_settings.stationAddress, DriveRegister::Status, word))
        return false;
    if (word & StatusBit::Running) {
        Q_EMIT beep();
        m_prompt.message(PromptKind::Warning, QStringLiteral("STOP DRIVE FIRST!"));
        return false;
    }
    return true;
}

bool DriveLink::IsCnExtendedSet()
{
    quint16 value = 0;
    return ReadRegisterQuiet(m_settings.stationAddress, DriveRegister::VfCurve, value) &&
           value == kVfCurveExtended;
}

bool DriveLink::SetDriveMode(int mode)
{
    return WriteRegisterQuiet(m_settings.stationAddress, DriveRegister::Command,
                              mode == 1 ? CommandWord::ProgramMode : CommandWord::DriveMode);
}

} // namespace kx
