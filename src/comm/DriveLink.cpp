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

#include <QTimer>

#include <algorithm>

#include <utility>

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
QString hexOf(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex(' ')).toUpper();
}
// RTU's silence between frames, in characters (times two, to stay in whole numbers).
constexpr int kFrameGapHalfChars = 7;
// How long after a read that got no answer the answer may still come, in reply windows.
constexpr int kOwedWindows = 10;
// Whole replies that came too soon, one after another, before a line counts as having no timing.
constexpr int kEarlyRepliesForUntimed = 3;
// A character at the drives' fastest speed (9600 baud, 7 data bits, no parity, 1 stop bit).
constexpr qint64 kFastestDriveCharUs = 9 * 1000000 / 9600;
// How long a line that held bytes back counts as doing so.
constexpr qint64 kIrregularUs = 3000000;
// A line that shows no timing at all still gets a moment for a doubled reply to show.
constexpr qint64 kUntimedQuietUs = 2000;
} // namespace

DriveLink::DriveLink(SerialSettings& settings, PromptService& prompt, EventLog& log, QObject* parent)
    : QObject(parent), m_settings(settings), m_prompt(prompt), m_log(log),
      m_defaultErrorPrompt(std::make_unique<ServiceCommErrorPrompt>(prompt)),
      m_errorPrompt(m_defaultErrorPrompt.get())
{
    m_clock.setReplyPeriod(settings.responseDelay);
}

void DriveLink::resetStatistics()
{
    m_stats = LinkStatistics();
    Q_EMIT statisticsChanged();
}

qint64 DriveLink::earliestReplyUs() const
{
    // Behind a device server the drives' line runs at its own speed, at most the drives' fastest.
    const qint64 c =
        m_port && !m_port->setsLineSpeed() ? qMin(charTimeUs(), kFastestDriveCharUs) : charTimeUs();
    return m_sentUs + c * (kRequestLength * 2 + kFrameGapHalfChars) / 2;
}

bool DriveLink::lineTimed() const
{
    return m_port && m_port->carriesLineTiming() && !m_timingDoubted;
}

qint64 DriveLink::replyWindowUs() const
{
    return qint64(LinkClock::kReplyTicks) * m_clock.replyPeriod() * 1000;
}

qint64 DriveLink::quietGapUs() const
{
    return qMax<qint64>(1000, charTimeUs() * kFrameGapHalfChars / 2) +
           (m_port ? m_port->deliveryLatencyUs() : 0);
}

qint64 DriveLink::charTimeUs() const
{
    const LineSettings line = m_port ? m_port->lineSettings() : LineSettings{};
    const int bits = 1 + line.dataBits + (line.parity != 0 ? 1 : 0) + line.stopBits;
    return (qint64(bits) * 1000000 + line.baudRate - 1) / qMax(1, line.baudRate);
}

void DriveLink::trace(const QString& text)
{
    if (m_trace)
        m_trace(QStringLiteral("%1 %2").arg(double(nowUs()) / 1000.0, 10, 'f', 1).arg(text));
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
    // A line setting the port refused: the port would only talk noise.
    if (m_port->openError() == PortOpenError::Other &&
        m_port->openErrorDetail().contains(QLatin1String("cannot set")))
        text += QStringLiteral("\n\n") + m_port->openErrorDetail();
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
    m_port->setNetworkAddress(m_settings.networkAddress());
    m_clock.setReplyPeriod(m_settings.responseDelay);
    m_fastestFirstByteUs = -1; // another speed, another drive: learn its answer time again
    m_timingDoubted = false;
    m_earlyValidStreak = 0;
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
    if (m_quietNeeded)
        waitForQuietLine();
    if (m_settings.transmissionDelay > 0)
        m_clock.WaitMs(m_settings.transmissionDelay);
    // The reply window belongs to this request alone: what the line held before it is not ours.
    auto sendNow = [this, &frame] {
        // Noise found while waiting for the quiet line counts as much as noise found now.
        const bool noisyBefore = std::exchange(m_noisyAfterFailure, false);
        discardStrayBytes("before send");
        m_strayBeforeSend = m_strayBeforeSend || noisyBefore;
        // Stamped before the write: the request's characters leave the port after this, so no
        // reply to it can come sooner than they take plus the drive's silence (see earliestReplyUs).
        m_sentUs = nowUs();
        m_firstReplyUs = -1;
        m_earlyBytes = 0;
        m_widestGapUs = 0;
        m_port->write(frame);
        m_exchangeOpen = true;
        m_lastRequest = frame;
        ++m_stats.exchanges;
        trace(QStringLiteral("TX ") + hexOf(frame));
    };
    if (!m_settings.converter) {
        m_port->setRts(true);
        sendNow();
    } else {
        m_port->setRts(true);
        m_clock.restartReplyTimer();
        m_clock.waitUntil([this] { return m_port->cts() || m_clock.replyExpired(); });
        // A frame that does not fit is dropped; the reply wait then fails.
        if (m_port->freeOutputSpace() >= frame.size())
            sendNow();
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
    const qint64 now = nowUs();
    if (m_exchangeOpen && m_firstReplyUs >= 0)
        m_widestGapUs = qMax(m_widestGapUs, now - m_lastByteUs);
    m_lastByteUs = now;
    m_bytesIn += bytes.size();
    m_stats.bytesReceived += bytes.size();
    if (m_exchangeOpen && m_firstReplyUs < 0 && m_rx.count() + bytes.size() > replyStart(m_echoMode)) {
        m_firstReplyUs = m_lastByteUs;
        if (lineTimed() && m_firstReplyUs < earliestReplyUs())
            m_earlyBytes += int(bytes.size());
    }
    m_rx.store(bytes);
    trace(QStringLiteral("RX ") + hexOf(bytes));
    Q_EMIT bytesReceived(bytes);
    m_clock.poke();
}

void DriveLink::discardStrayBytes(const char* when)
{
    if (!m_port)
        return;
    m_port->pollInput(); // may store bytes through OnDataAvailable
    const QByteArray pending = m_port->read(m_port->bytesAvailable());
    const qint64 stray = pending.size() + qMax(0, m_rx.count() - m_rxJudged);
    m_rx.clear();
    m_rxJudged = 0;
    m_strayBeforeSend = stray > 0;
    if (stray > 0) {
        m_stats.strayBytes += stray;
        trace(QStringLiteral("discarded %1 stray bytes %2").arg(stray).arg(QLatin1String(when)));
        Q_EMIT statisticsChanged();
    }
}

bool DriveLink::waitQuiet(qint64 quietUs, qint64 notBeforeUs)
{
    const qint64 startBytes = m_bytesIn;
    quint64 wake = 0;
    qint64 wakeAt = -1;
    m_clock.waitUntil([&] {
        qint64 due = qMax(notBeforeUs, m_lastByteUs + quietUs);
        if (nowUs() >= due) {
            // What the system already holds counts before the line is called quiet: a busy
            // machine may not have handed it over yet.
            const qint64 seen = m_bytesIn;
            if (m_port)
                m_port->pollInput();
            if (m_bytesIn == seen)
                return true;
            due = qMax(notBeforeUs, m_lastByteUs + quietUs);
        }
        if (wakeAt != due) {
            m_clock.cancel(wake);
            wakeAt = due;
            wake = m_clock.callAt(due, [this, &wake] {
                wake = 0;
                m_clock.poke();
            });
        }
        return false;
    });
    m_clock.cancel(wake);
    return m_bytesIn == startBytes;
}

void DriveLink::waitForQuietLine()
{
    m_quietNeeded = false;
    const qint64 quietUs = quietGapUs();
    const qint64 windowUs = replyWindowUs();
    const qint64 before = m_bytesIn;
    const qint64 notBefore =
        qMax(m_lateReplyPossible ? nowUs() + windowUs : 0, std::exchange(m_quietNotBeforeUs, 0));
    waitQuiet(quietUs, notBefore);
    if (m_lateReplyPossible && m_bytesIn > before)
        m_stats.lateBytes += int(m_bytesIn - before);
    m_lateReplyPossible = false;
    discardStrayBytes("after a failed attempt");
    m_noisyAfterFailure = m_strayBeforeSend;
}

void DriveLink::noteDelivery()
{
    // A reply that took a pause inside it, or that began much later than the drive usually
    // answers, shows a line (or a peer, or an adapter) that holds bytes back: a copy of an
    // earlier reply may then turn up well after the line looked quiet.
    const qint64 c = charTimeUs();
    const qint64 slack = 2000 + (m_port ? m_port->deliveryLatencyUs() : 0);
    const qint64 firstByte = m_firstReplyUs - m_sentUs;
    m_fastestFirstByteUs = m_fastestFirstByteUs < 0 ? firstByte : qMin(m_fastestFirstByteUs, firstByte);
    if (m_widestGapUs > 2 * c + slack || firstByte > m_fastestFirstByteUs + 2 * c + slack + 3000) {
        if (nowUs() >= m_irregularUntilUs)
            trace(QStringLiteral("the line holds bytes back: repeated replies are confirmed for a while"));
        m_irregularUntilUs = nowUs() + kIrregularUs;
    }
}

bool DriveLink::repeatsLastRead(int station) const
{
    if ((nowUs() >= m_irregularUntilUs && !m_timingDoubted) ||
        m_lastRead.transaction == m_transactionSerial || m_lastRead.station != station)
        return false;
    return m_rx.contents().mid(replyStart(m_echoMode), kReadReplyLength) == m_lastRead.reply;
}

bool DriveLink::owesReadReply(int station) const
{
    const auto it = m_owed.find(station);
    if (it == m_owed.end())
        return false;
    const qint64 horizon = kOwedWindows * replyWindowUs();
    return std::any_of(it->second.begin(), it->second.end(), [&](const Owed& o) {
        return o.transaction != m_transactionSerial && nowUs() < o.sentUs + horizon;
    });
}

void DriveLink::attemptEnded()
{
    m_exchangeOpen = false;
    m_rxJudged = m_rx.count();
    Q_EMIT statisticsChanged();
}

void DriveLink::countFailure(ReplyFault fault)
{
    const bool timed = lineTimed();
    switch (fault) {
    case ReplyFault::NoData:
        ++m_stats.timeouts;
        if (timed) {
            // Nothing came: the retry may go after a short silence, since a late answer to the
            // same request says the same. What must not happen is that answer being taken for
            // another read of this station's: such reads are confirmed for a while (see
            // readTransaction). A late write answer cannot pass for a read's.
            if (m_lastRequest.size() >= 2 && quint8(m_lastRequest.at(1)) == kFunctionRead) {
                std::vector<Owed>& owed = m_owed[quint8(m_lastRequest.at(0))];
                const qint64 horizon = kOwedWindows * replyWindowUs();
                owed.erase(std::remove_if(owed.begin(), owed.end(),
                                          [&](const Owed& o) { return o.sentUs + horizon <= m_sentUs; }),
                           owed.end());
                owed.push_back(Owed{m_sentUs, m_transactionSerial});
            }
        } else {
            m_lateReplyPossible = true;
        }
        break;
    case ReplyFault::TooShort:
        ++m_stats.shortReplies;
        // Part of a reply came: the rest may still be on its way.
        m_lateReplyPossible = true;
        break;
    case ReplyFault::Crc:
        ++m_stats.crcErrors;
        break;
    case ReplyFault::Stray:
        ++m_stats.strayReplies;
        break;
    case ReplyFault::DriveError:
        ++m_stats.refusals;
        break;
    default:
        ++m_stats.badReplies;
        break;
    }
    // With echo off, a line that echoes hands back our own request first.
    if (!m_echoMode && !m_lastRequest.isEmpty() && m_rx.contents().startsWith(m_lastRequest) &&
        fault != ReplyFault::None)
        ++m_stats.echoedRequests;
    m_quietNeeded = true;
}

ReplyOutcome DriveLink::fail(CheckMode mode, const QString& text, int windowMode)
{
    m_lastFailure = text;
    ++m_retryCounter;
    if (m_retryCounter < attemptLimit(mode)) {
        ++m_stats.retries;
        return ReplyOutcome::AutoRetry;
    }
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

    const bool timed = lineTimed();
    bool stale = false;
    if (timed && m_earlyBytes > 0) {
        // The reply began before the request could have reached the drive: it belongs to an
        // earlier exchange (a doubled or late reply). The genuine one may still be on its way;
        // the retry waits for it to pass.
        stale = true;
        waitQuiet(quietGapUs(), 0);
        m_quietNotBeforeUs = m_sentUs + replyWindowUs();
    } else if (m_rx.count() == expected && m_port) {
        // A reply counts only once the line has fallen quiet behind it, as RTU's gap between
        // frames demands anyway: a doubled reply shows here, before it can meet the next request.
        if (timed)
            waitQuiet(quietGapUs(), 0);
        else if (!m_port->pairsReplies())
            waitQuiet(kUntimedQuietUs, 0);
    }

    ReplyInspection seen =
        inspectReply(m_rx, kind, m_echoMode, station, third,
                     kind == ReplyKind::Write ? std::optional<quint16>(m_lastValue) : std::nullopt);
    if (stale) {
        trace(QStringLiteral("reply began %1 ms after the request, before the drive could answer")
                  .arg(double(m_firstReplyUs - m_sentUs) / 1000.0, 0, 'f', 1));
        // A line that never carried timing (a pty to a peer that answers at once) shows as
        // whole, valid replies that come too soon again and again after a quiet line: stop
        // judging it by a timing it does not have.
        m_earlyValidStreak =
            seen.fault == ReplyFault::None && !m_strayBeforeSend ? m_earlyValidStreak + 1 : 0;
        if (m_earlyValidStreak >= kEarlyRepliesForUntimed) {
            m_timingDoubted = true;
            trace(
                QStringLiteral("replies come sooner than the line could carry them: its timing is not used"));
            m_quietNotBeforeUs = 0; // the reply is taken: nothing is owed to a quiet wait
        } else {
            seen.fault = ReplyFault::Stray;
        }
    } else if (seen.fault == ReplyFault::None) {
        m_earlyValidStreak = 0;
    }
    const int failureMode = mode == CheckMode::ReadIgnorable ? kErrorModeIgnoreIgnores : kErrorModeNoIgnore;
    if (seen.fault == ReplyFault::None) {
        if (timed)
            noteDelivery();
        m_stats.addReplyTime(double(m_lastByteUs - m_sentUs) / 1000.0);
        if (kind == ReplyKind::Read)
            m_lastValue = seen.value;
        trace(QStringLiteral("accepted"));
        attemptEnded();
        return ReplyOutcome::Accepted;
    }
    countFailure(seen.fault);
    attemptEnded();
    trace(QStringLiteral("failed: ") + replyFaultText(seen.fault, kind));
    switch (seen.fault) {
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
    beginTransaction(registerNumber);
    auto failed = [this] { return transactionFailed(); };
    // While this station still owes an answer to an earlier read, a reply could be that answer:
    // the value counts only when a second exchange gives the same.
    // Once a reply of this read was in doubt, every value needs a second exchange that agrees.
    bool doubted = false;
    bool confirming = false;
    quint16 unconfirmed = 0;
    for (;;) {
        const QByteArray frame = BuildReadRequest(quint8(station), registerNumber);
        m_rx.clear();
        m_rxJudged = 0;
        if (!SendFrame(frame))
            return failed();
        ReplyOutcome outcome = checkReply(mode, quint8(station), 2);
        if (outcome == ReplyOutcome::Accepted) {
            doubted = doubted || owesReadReply(station) || repeatsLastRead(station);
            if (doubted && !confirming) {
                confirming = true;
                unconfirmed = m_lastValue;
                trace(QStringLiteral("confirming: the reply may belong to an earlier request"));
                continue;
            }
            if (confirming && unconfirmed != m_lastValue) {
                trace(QStringLiteral("failed: the confirming exchange gave another value"));
                confirming = false;
                countFailure(ReplyFault::Stray);
                outcome =
                    fail(mode, replyFaultText(ReplyFault::Stray, ReplyKind::Read),
                         mode == CheckMode::ReadIgnorable ? kErrorModeIgnoreIgnores : kErrorModeNoIgnore);
            }
        } else {
            confirming = false;
        }
        switch (outcome) {
        case ReplyOutcome::Accepted:
            value = m_lastValue;
            m_lastRead = LastRead{station, m_transactionSerial,
                                  m_rx.contents().mid(replyStart(m_echoMode), kReadReplyLength)};
            return true;
        case ReplyOutcome::AutoRetry:
            continue;
        case ReplyOutcome::UserRetry: // also GaveUp
            if (isQuiet(mode))
                return failed();
            ++m_stats.retries;
            continue;
        case ReplyOutcome::Ignored:
            if (ignored)
                *ignored = true;
            transactionFailed();
            return true;
        case ReplyOutcome::Aborted:
            return failed();
        }
    }
}

bool DriveLink::writeTransaction(CheckMode mode, int station, quint16 registerNumber, quint16 value)
{
    beginTransaction(registerNumber);
    const quint16 wireRegister = quint16(registerNumber + kBaseAddress);
    auto failed = [this] { return transactionFailed(); };
    for (;;) {
        const QByteArray frame = BuildWriteRequest(quint8(station), registerNumber, value);
        m_rx.clear();
        m_rxJudged = 0;
        m_lastValue = value;
        if (!SendFrame(frame))
            return failed();
        ReplyOutcome outcome = checkReply(mode, quint8(station), wireRegister);
        if (outcome == ReplyOutcome::Accepted) {
            m_clock.WaitTicks(1);
            // The line must have fallen quiet behind the reply (a line without timing hands
            // over at once, so a moment does there).
            waitQuiet(lineTimed() ? quietGapUs() : kUntimedQuietUs, 0);
            // Bytes after the reply (a refusal behind an echo we did not expect, a second
            // answer) make the reply doubtful; writing the same value again is harmless.
            if (m_rx.count() > m_rxJudged) {
                trace(QStringLiteral("failed: bytes after the reply"));
                countFailure(ReplyFault::Stray);
                outcome = fail(mode, replyFaultText(ReplyFault::Stray, ReplyKind::Write), kErrorModeNoIgnore);
            }
        }
        switch (outcome) {
        case ReplyOutcome::Accepted:
            return true;
        case ReplyOutcome::AutoRetry:
            continue;
        case ReplyOutcome::UserRetry:
            if (isQuiet(mode))
                return failed();
            ++m_stats.retries;
            continue;
        case ReplyOutcome::Ignored:
        case ReplyOutcome::Aborted:
            return failed();
        }
    }
}

void DriveLink::beginTransaction(quint16 registerNumber)
{
    m_retryCounter = 0;
    m_lastFailure.clear();
    ++m_transactionSerial;
    ++m_stats.transactions;
    m_peerClosuresAtStart = m_port ? m_port->peerClosures() : 0;
    m_lastRegister = registerNumber;
    m_atTransactionStart = m_stats;
}

bool DriveLink::transactionFailed()
{
    ++m_stats.failures;
    const LinkStatistics& a = m_atTransactionStart;
    LinkStatistics& d = m_lastFailedTransaction;
    d = LinkStatistics();
    d.bytesReceived = m_stats.bytesReceived - a.bytesReceived;
    d.timeouts = m_stats.timeouts - a.timeouts;
    d.shortReplies = m_stats.shortReplies - a.shortReplies;
    d.crcErrors = m_stats.crcErrors - a.crcErrors;
    d.badReplies = m_stats.badReplies - a.badReplies;
    d.strayReplies = m_stats.strayReplies - a.strayReplies;
    d.lateBytes = m_stats.lateBytes - a.lateBytes;
    d.echoedRequests = m_stats.echoedRequests - a.echoedRequests;
    d.refusals = m_stats.refusals - a.refusals;
    d.peerClosures = int((m_port ? m_port->peerClosures() : 0) - m_peerClosuresAtStart);
    Q_EMIT statisticsChanged();
    return false;
}

QStringList DriveLink::likelyCauses() const
{
    const LinkStatistics& st = m_lastFailedTransaction;
    if (st.refusals > 0)
        return {}; // the drive answered and said why: no fault of the line
    const int baud = m_port ? m_port->lineSettings().baudRate : m_settings.baudRate();
    // A read's request, the drive's turn-around and the first reply byte: what the reply
    // timer must at least allow.
    const qint64 firstByteMs =
        (charTimeUs() * (kRequestLength * 2 + kFrameGapHalfChars + 2) / 2 + 999) / 1000;
    const qint64 windowMs = qint64(LinkClock::kReplyTicks) * m_settings.responseDelay;
    QStringList causes;
    if (st.peerClosures > 0 && st.bytesReceived == 0)
        return {
            QStringLiteral("the gateway closed the connection: check that it is running, that it serves this "
                           "port, and that no other client holds it")};
    if (st.bytesReceived == 0)
        causes << QStringLiteral(
            "no reply at all: check the wiring, the station address (Sn-36) and the baud rate "
            "(Sn-37)");
    if (st.checkFailures() > 0 || st.echoedRequests > 0) {
        QString text =
            QStringLiteral("replies that fail the checks: check parity and stop bits (Sn-38) and the echo "
                           "setting");
        if (st.echoedRequests > 0 && !m_echoMode)
            text += QStringLiteral(" (the line hands back our own requests: it echoes)");
        causes << text;
    }
    if (st.lateBytes > 0 || windowMs < firstByteMs) {
        QString text =
            QStringLiteral("slow replies: raise the response delay (now %1 ms, a reply may take %2 ms")
                .arg(m_settings.responseDelay)
                .arg(windowMs);
        if (windowMs < firstByteMs)
            text += QStringLiteral("; at %1 baud the first reply byte needs about %2 ms")
                        .arg(baud)
                        .arg(firstByteMs);
        causes << text + QLatin1Char(')');
    }
    if (causes.isEmpty())
        causes << QStringLiteral(
                      "no reply at all: check the wiring, the station address (Sn-36) and the baud rate "
                      "(Sn-37)")
               << QStringLiteral(
                      "replies that fail the checks: check parity and stop bits (Sn-38) and the echo "
                      "setting")
               << QStringLiteral("slow replies: raise the response delay (now %1 ms)")
                      .arg(m_settings.responseDelay);
    return causes;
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
