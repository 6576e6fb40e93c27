#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <utility>
#include <vector>

namespace kx {

class DriveLink;
class DriveRecognition;
class EventLog;
class ProgramMemory;
class PromptService;
class TransferProgress;
struct DrivePreferences;
struct ParameterRecord;

// Write-all modes.
inline constexpr int kWriteAllParameters = 0;
inline constexpr int kWriteSkipClassSpecific = 4;
inline constexpr int kWriteSkipRatingSpecific = 5;

// Moves parameter values between program memory and the drive at the link's station, one
// register per parameter. Reads fill the Staging slots only; committing them is the caller's.
// Every operation returns true on success and has told the user about a failure already.
class TransferEngine
{
public:
    static constexpr int kMaxSelection = 300;

    TransferEngine(DriveLink& link, ProgramMemory& memory, PromptService& prompt, EventLog& log,
                   const DrivePreferences& preferences, DriveRecognition& recognition);

    // The Data Transfer window; none in the command-line tool.
    void setProgress(TransferProgress* progress) { m_progress = progress; }
    void setBeep(std::function<void()> beep) { m_beep = std::move(beep); }

    bool TransferAbort() const { return m_abort; }
    void setTransferAbort(bool on) { m_abort = on; }
    bool ShowEmptyMessages() const { return m_showEmpty; }
    void setShowEmptyMessages(bool on) { m_showEmpty = on; }
    bool skipClassSpecific() const { return m_skipClass; }
    bool skipRatingSpecific() const { return m_skipRating; }

    // How the last write (Write all, a group or one parameter) went, for an honest account of
    // a write that stopped part-way.
    struct WriteReport
    {
        int written = 0;
        QString firstNotWritten;       // "Bn-05 Title", when the write stopped at a parameter
        QStringList verifyDifferences; // "Bn-05 Title: sent 100, the drive holds 90"
    };
    const WriteReport& writeReport() const { return m_report; }
    // Parameters the last transfer left out as its rules allow (a value skipped on read, a
    // parameter not written), one line each.
    const QStringList& skippedByRules() const { return m_skipped; }
    // Reads of the last read all that were ignored (counted as read by the error window).
    int ignoredReads() const { return m_ignored; }

    bool WriteGroups(const QString& groups, const QString& suffixes, int controlMethod,
                     bool skipClassSpecific, bool skipRatingSpecific);
    bool WriteOneParameter(int listNo, int controlMethod);
    bool ReadGroups(const QString& groups, const QString& suffixes, int controlMethod);
    bool WriteAll(int controlMethod, int mode);
    bool ReadAll(int controlMethod);
    // Scans the drive and compares it with the selection; sets the two skip switches.
    bool CheckBeforeTransmit(bool compareControlMethod);

    // The drive's word for a record into its Staging slot, with the range and list rules.
    void registerToStaging(ParameterRecord& record, quint16 word, int controlMethod);

    void ShowTransferWindow();
    void HideTransferWindow();

    // "Bn-06": how messages name a parameter.
    static QString codeOf(const ParameterRecord& record);

private:
    // Step 0, shown, maximum and info: how every transfer opens the Data Transfer window.
    void openTransferWindow(int count, const QString& info);
    // Participation rules 1 to 3 (reads, and the recheck before each exchange).
    bool takesPart(const ParameterRecord& record, const QString& groups, const QString& suffixes,
                   int controlMethod) const;
    bool activeForTransfer(const ParameterRecord& record, int controlMethod) const;
    // Confirmation (L2), status and program mode request; running tells the motor state.
    bool prepareWrite(const QString& question, bool& running);
    bool closeWriteSequence();
    void beep();
    void step(int i, const ParameterRecord& record, float value);
    // Verified download (preference VerifyDownload): reads back what the write sent; false
    // after listing the differences.
    bool verifyWritten(const std::vector<std::pair<ParameterRecord*, quint16>>& written);
    void skipped(const ParameterRecord& record, const QString& why);

    DriveLink& m_link;
    ProgramMemory& m_memory;
    PromptService& m_prompt;
    EventLog& m_log;
    const DrivePreferences& m_preferences;
    DriveRecognition& m_recognition;
    TransferProgress* m_progress = nullptr;
    std::function<void()> m_beep;
    bool m_abort = false;
    bool m_showEmpty = true;
    bool m_skipClass = false;
    bool m_skipRating = false;
    bool m_inWriteAll = false;
    WriteReport m_report;
    QStringList m_skipped;
    int m_ignored = 0;
};

} // namespace kx
