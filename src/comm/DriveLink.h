#pragma once

#include "comm/LinkClock.h"
#include "comm/LinkStatistics.h"
#include "comm/ReceiveBuffer.h"
#include "comm/ReplyCheck.h"
#include "comm/ReplyOutcome.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace kx {

class CommErrorPrompt;
class EventLog;
class ParameterTable;
class PromptService;
class SerialPort;
struct SerialSettings;

// How a reply check ends its last attempt.
enum class CheckMode {
    Read,          // error window, Ignore disabled
    ReadIgnorable, // error window, Ignore yields Ignored (read all)
    ReadQuiet,     // five silent attempts
    ReadQuick,     // two silent attempts
    Write,         // error window; drive error replies decoded
    WriteQuiet,    // five silent attempts
};

// Error window modes.
inline constexpr int kErrorModeNoIgnore = 0;
inline constexpr int kErrorModeIgnoreAccepts = 1;
inline constexpr int kErrorModeIgnoreIgnores = 5;

// The link to the drives: framing and reply checks, the six register transactions, the
// drive helpers, the error window's logic and the online/offline state. Everything runs on
// the UI thread; waits pump the event loop.
class DriveLink : public QObject
{
    Q_OBJECT

public:
    DriveLink(SerialSettings& settings, PromptService& prompt, EventLog& log, QObject* parent = nullptr);
    ~DriveLink() override;

    // Not owned. The port delivers its data-available signal to OnDataAvailable.
    void setPort(SerialPort* port);
    SerialPort* port() const { return m_port; }
    LinkClock& clock() { return m_clock; }
    SerialSettings& settings() { return m_settings; }

    // Labels of drive error replies come from this table (none: "??").
    void setParameterTable(const ParameterTable* table) { m_table = table; }
    // The error window; by default the prompt service's Retry/Abort/Ignore question.
    void setErrorPrompt(CommErrorPrompt* prompt);
    // L22 "Ignore parameter communication errors.".
    void setIgnoreCommErrors(bool on) { m_ignoreCommErrors = on; }
    // The windowed program reads L22 where it lives, so a change in the program setup counts at once.
    void setIgnoreCommErrorsSource(std::function<bool()> source) { m_ignoreSource = std::move(source); }
    bool ignoreCommErrors() const { return m_ignoreSource ? m_ignoreSource() : m_ignoreCommErrors; }
    // Opens the Communications Setup window after an offline refusal (windowed program only).
    void setSetupOpener(std::function<void()> opener) { m_openSetup = std::move(opener); }

    // Link state.
    bool Online() const { return m_online; }
    bool TransferBusy() const { return m_transferBusy; }
    void setTransferBusy(bool busy) { m_transferBusy = busy; }
    bool GoOnline();
    void GoOffline();
    void ShowOnline();
    void ShowOffline();
    // Programs the port and the reply timer from the settings, then reopens the port.
    // True when the link is online afterwards. The echo mode is the caller's to set.
    bool ApplySerialSettings();

    bool echoMode() const { return m_echoMode; }
    void setEchoMode(bool on) { m_echoMode = on; }
    quint16 retryCounter() const { return m_retryCounter; }
    // The keypad shortens a transaction by raising it.
    void setRetryCounter(quint16 value) { m_retryCounter = value; }
    // Network scan state (kept here because going offline clears it).
    bool networkScanned() const { return m_networkScanned; }
    void setNetworkScanned(bool scanned) { m_networkScanned = scanned; }
    // Set whenever a send is refused because the link is offline; the network scan clears it.
    bool offlineRefused() const { return m_offlineRefused; }
    void clearOfflineRefused() { m_offlineRefused = false; }

    // Wire layer.
    bool SendFrame(const QByteArray& frame);
    void OnDataAvailable();
    ReceiveBuffer& receiveBuffer() { return m_rx; }
    ReplyOutcome checkReply(CheckMode mode, quint8 station, quint16 third);
    ReplyOutcome ReportCommError(const QString& text, int mode);

    // Transactions: true on success; reads give 0 on failure.
    bool ReadRegister(int station, quint16 registerNumber, quint16& value);
    bool ReadRegisterIgnorable(int station, quint16 registerNumber, quint16& value, bool& ignored);
    bool ReadRegisterQuiet(int station, quint16 registerNumber, quint16& value);
    bool ReadRegisterQuick(int station, quint16 registerNumber, quint16& value);
    bool WriteRegister(int station, quint16 registerNumber, quint16 value);
    bool WriteRegisterQuiet(int station, quint16 registerNumber, quint16 value);

    // Drive helpers on the station of the settings.
    bool ReadStatusWord(quint16& word);
    bool IsDriveRunning(bool& running);
    bool IsProgramMode(bool& inProgramMode);
    bool EnsureDriveStopped();
    bool IsCnExtendedSet();
    bool SetDriveMode(int mode);

    // Text of the last failed check, also for quiet checks (which show nothing).
    QString lastFailureText() const { return m_lastFailure; }

    // Line statistics since the link was made or last reset.
    const LinkStatistics& statistics() const { return m_stats; }
    void resetStatistics();
    // What a failed command tells the user about a station: the likely causes, most likely
    // first (no reply at all, replies that fail the checks, slow replies), from what the line
    // showed during the last failed transaction; one cause per entry.
    QStringList likelyCauses() const;
    // Each frame sent and received, each discard and each outcome, with a millisecond stamp.
    void setTrace(std::function<void(const QString&)> trace) { m_trace = std::move(trace); }
    // Microseconds one character takes with the port's line settings.
    qint64 charTimeUs() const;

Q_SIGNALS:
    // ShowOnline / ShowOffline ran: the main window updates OLN and its panels.
    void onlineShown();
    void offlineShown();
    // For Tx/Rx lights.
    void frameSent(const QByteArray& frame);
    void bytesReceived(const QByteArray& bytes);
    // The line statistics changed.
    void statisticsChanged();
    // The program would beep here ("STOP DRIVE FIRST!").
    void beep();

private:
    bool readTransaction(CheckMode mode, int station, quint16 registerNumber, quint16& value, bool* ignored);
    bool writeTransaction(CheckMode mode, int station, quint16 registerNumber, quint16 value);
    ReplyOutcome fail(CheckMode mode, const QString& text, int windowMode);
    void countFailure(ReplyFault fault);
    qint64 nowUs() const { return m_clock.nowUs(); }
    // When the first byte of a genuine reply can come at the earliest: after the request's
    // characters and RTU's 3.5 characters of silence.
    qint64 earliestReplyUs() const;
    // The silence that ends a frame, plus what the port may hold back before handing bytes over.
    qint64 quietGapUs() const;
    // How long a reply wait phase lasts: ten ticks of the reply timer.
    qint64 replyWindowUs() const;
    void trace(const QString& text);
    // Throws away what the port and the buffer hold beyond the replies already judged.
    void discardStrayBytes(const char* when);
    // After a failed attempt: waits until the line has been quiet for 3.5 characters and, after
    // a reply that never came, for at least one reply window, so a late reply cannot land in
    // the next exchange's window; what came meanwhile is discarded.
    void waitForQuietLine();
    // Waits until no byte has come for quietUs and the clock has reached notBeforeUs; true when
    // nothing came at all.
    bool waitQuiet(qint64 quietUs, qint64 notBeforeUs);
    // The station may still answer a read of an earlier transaction that got no reply.
    bool owesReadReply(int station) const;
    // On a line that holds bytes back: the reply is the same as the last read's of this station.
    bool repeatsLastRead(int station) const;
    // Judges how the accepted reply was delivered (pauses inside it, a late start).
    void noteDelivery();
    // The line's timing tells stale replies from fresh ones.
    bool lineTimed() const;
    void attemptEnded();
    void beginTransaction(quint16 registerNumber);
    bool transactionFailed();

    SerialSettings& m_settings;
    PromptService& m_prompt;
    EventLog& m_log;
    SerialPort* m_port = nullptr;
    const ParameterTable* m_table = nullptr;
    std::unique_ptr<CommErrorPrompt> m_defaultErrorPrompt;
    CommErrorPrompt* m_errorPrompt;
    std::function<void()> m_openSetup;
    std::function<bool()> m_ignoreSource;
    LinkClock m_clock;
    ReceiveBuffer m_rx;
    QString m_lastFailure;
    std::function<void(const QString&)> m_trace;
    LinkStatistics m_stats;
    LinkStatistics m_atTransactionStart;
    LinkStatistics m_lastFailedTransaction; // what the line showed during it
    QByteArray m_lastRequest;
    qint64 m_sentUs = 0;        // when the last request was handed to the port
    qint64 m_firstReplyUs = -1; // when its first reply byte (past any echo) came
    qint64 m_lastByteUs = -1;
    qint64 m_bytesIn = 0;
    int m_earlyBytes = 0;
    struct Owed
    {
        qint64 sentUs = 0;
        quint64 transaction = 0;
    };
    std::map<int, std::vector<Owed>> m_owed; // by station: reads whose answer never came (timed lines)
    struct LastRead
    {
        int station = -1;
        quint64 transaction = 0;
        QByteArray reply;
    };
    LastRead m_lastRead;      // the last read reply taken
    qint64 m_widestGapUs = 0; // the longest pause inside this attempt's reply
    qint64 m_fastestFirstByteUs = -1;
    qint64 m_irregularUntilUs = -1; // until then, repeated read replies are confirmed
    int m_earlyValidStreak = 0;     // whole, valid replies that came too soon, in a row
    bool m_timingDoubted = false;   // the line showed it carries no timing // by station: the last read whose
                                    // answer never came (timed lines)
    quint64 m_transactionSerial = 0;
    quint64 m_peerClosuresAtStart = 0; // bytes of this attempt that came before a reply could
    qint64 m_quietNotBeforeUs = 0;     // the quiet wait before the next send lasts at least until then
    int m_rxJudged = 0;                // buffer bytes that belong to judged attempts
    bool m_exchangeOpen = false;
    bool m_quietNeeded = false; // the last attempt failed: wait for a quiet line before sending
    bool m_lateReplyPossible = false;
    bool m_strayBeforeSend = false;
    bool m_noisyAfterFailure = false;
    quint16 m_lastValue = 0;
    quint16 m_lastRegister = 0;
    quint16 m_retryCounter = 0;
    bool m_online = false;
    bool m_transferBusy = false;
    bool m_echoMode = false;
    bool m_ignoreCommErrors = false;
    bool m_networkScanned = false;
    bool m_offlineRefused = false;
};

} // namespace kx
