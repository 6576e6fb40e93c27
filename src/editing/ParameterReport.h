#pragma once

#include "report/ReportDocument.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

namespace kx {

class ProgramMemory;
class PromptService;
struct ParameterRecord;

// The content of the parameter report: the three row lists for each overview view, and the
// titles, captions and log entries that go with the view.
class ParameterReport
{
public:
    ParameterReport(ProgramMemory& memory, PromptService& prompt, bool advancedEditing);

    // Program-memory, drive-memory and search reports (views 0, 1, 4 and 9).
    void VIEWPARAMETERTABLE(int view, const QString& searchText = QString());
    // The modified-parameter report (view 5).
    void VIEWPARAMETERTABLE_DEFAULT();
    // The comparison report (view 2): drive (Staging) against program, Sn included.
    void COMPARE_TABLE(int driveTypeCode, int driveFlashNumber);

    // The report component's feed: reset before a pass, then one row per call while it returns true.
    void REP1BeforePrint() { m_counter = 0; }
    bool REP1NeedData(ReportRow& row, int& percent);

    int rowCount() const { return int(m_rows.size()); }
    const QList<ReportRow>& rows() const { return m_rows; }

    // The whole document for `view`: bands set from the view, rows pulled through the feed.
    ReportDocument document(int view, const QString& projectName, const QStringList& commentLines,
                            const QDateTime& now);

    static QString title(int view);
    static QString valueCaption(int view);
    static QString value2Caption(int view);
    // Log entry of preview, print and printer setup; empty for view 4.
    static QString printLogEntry(int view);
    // Log entry of an export, followed by the file name.
    static QString exportLogPrefix(int view);
    static QString footerLine();

    std::function<void()> beep; // sounds before a list-value warning, when set

    // "    Cn-05 " + name padded to 55 characters.
    static QString description(const ParameterRecord& record);

private:
    // False ends the building (a list value that matches no option).
    bool value(const ParameterRecord& r, float v, bool checkOption, ReportValue& out);
    void header(const QString& text);
    // The four header rows of the listing reports; false (with the notice row) for an empty table.
    bool startListing();
    void groupRow(char group);
    void parameterRows(const std::function<bool(const ParameterRecord&)>& take,
                       const std::function<float(const ParameterRecord&)>& valueOf,
                       const std::function<bool(const QString&)>& keep);

    ProgramMemory& m_memory;
    PromptService& m_prompt;
    bool m_advanced;
    QList<ReportRow> m_rows;
    int m_counter = 0;
    char m_lastGroup = 0;
    bool m_withNoPrefix = false; // the comparison report's warnings name the number with " NO. "
};

} // namespace kx
