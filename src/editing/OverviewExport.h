#pragma once

#include "report/ReportDocument.h"
#include "report/ReportFormat.h"

#include <QList>
#include <QString>

#include <functional>

namespace kx {

class EventLog;
class PromptService;

// One entry of the overview's "E&xport" menu.
struct OverviewExportFormat
{
    ReportFormat format;
    const char* objectName;
    QString menuCaption;
    QString filter; // Qt filter text of the save dialog
    QString dialogTitle;
    QString defaultName;
    QString progressText;
    QString extension; // forced, upper case, with the dot
};

const QList<OverviewExportFormat>& overviewExportFormats();
const OverviewExportFormat& overviewExportFormat(ReportFormat format);

// The steps of every export: the save dialog, the extension rule, the replace question, writing the
// report through the safe save, the log entry and the error message on failure.
class OverviewExport
{
public:
    struct Hooks
    {
        std::function<void(const QString& progressText)> showProgress; // the small "Action:" window
        std::function<void()> closeProgress;
        std::function<void()> showOverview;
    };
    // The report of the current view, built when the file name is settled.
    using Builder = std::function<ReportDocument()>;

    OverviewExport(PromptService& prompt, EventLog* log, Hooks hooks = {});

    // Steps 1 to 6 from the save dialog. The proposed name is the project file, else the project
    // name, else the format's default name. True when the file was written.
    bool run(const OverviewExportFormat& format, int view, const QString& projectFile,
             const QString& projectName, const Builder& build);
    // Steps 3 to 6 for a name already chosen (the command line); `written` gets the final name.
    bool exportTo(const OverviewExportFormat& format, int view, const QString& chosen, const Builder& build,
                  QString* written = nullptr);

    // Why the last export failed to write, for the command line.
    const QString& lastError() const { return m_lastError; }

private:
    PromptService& m_prompt;
    EventLog* m_log;
    Hooks m_hooks;
    QString m_lastError;
};

} // namespace kx
