/*
 * Describes the formats the overview can be exported to and runs one export. run asks for a file
 * name through the prompt service and then hands over to exportTo, which can also be called
 * directly with a name already chosen. exportTo settles the name against the format's extension,
 * builds the report, writes it, and logs the path. Hooks let the caller show and close a progress
 * indicator and bring the overview back; each hook is optional and is checked before it is called.
 * The writer's last error message is kept in m_lastError.
 */
#include "editing/OverviewExport.h"

#include "editing/ParameterReport.h"
#include "report/ReportWriters.h"
#include "services/EventLog.h"
#include "services/PromptService.h"
#include "services/SaveFileChoice.h"

namespace kx {

namespace {

// Builds one format record. For "*.TXT" the extension is ".TXT" and the filter is "TXT Files
// (*.TXT *.txt)".
OverviewExportFormat entry(ReportFormat format, const char* name, const char* caption, const char* filterName,
                           const char* pattern, const char* title, const char* defaultName,
                           const char* progress)
{
    const QString extension = QString::fromLatin1(pattern).mid(1); // "*.TXT" gives ".TXT"
    // Qt matches patterns case-sensitively on Linux: offer both spellings.
    const QString filter = QStringLiteral("%1 (%2 %3)")
                               .arg(QString::fromLatin1(filterName), QString::fromLatin1(pattern),
                                    QString::fromLatin1(pattern).toLower());
    return {format,
            name,
            QString::fromLatin1(caption),
            filter,
            QString::fromLatin1(title),
            QString::fromLatin1(defaultName),
            QString::fromLatin1(progress),
            extension};
}

} // namespace

const QList<OverviewExportFormat>& overviewExportFormats()
{
    // Built once on first use. HTML and XHTML share the "*.HTM" pattern and the default name, so
    // only the format value tells them apart.
    static const QList<OverviewExportFormat> list = {
        entry(ReportFormat::Text, "ExportText", "&Text Document (*.txt)", "TXT Files", "*.TXT",
              "Export overview to a Text File", "KXPROJECT.txt", "Export to Text File in progress..."),
        entry(ReportFormat::Rtf, "ExportRtf", "&Microsoft Word  (*.rtf)", "RTF Files", "*.RTF",
              "Export overview to a RTF File", "KXPROJECT.rtf", "Export to a RTF file in progress..."),
        entry(ReportFormat::Html, "ExportHtml", "&HTML Document (*.htm)", "HTML Files", "*.HTM",
              "Export overview to a HTML File", "KXPROJECT.htm", "Export to HTML File in progress..."),
        entry(ReportFormat::Xhtml, "ExportXhtml", "&XHTML Document (*.htm)", "XHTML Files", "*.HTM",
              "Export overview to a XHTML File", "KXPROJECT.htm", "Export to XHTML File in progress..."),
        entry(ReportFormat::Xls, "ExportXls", "&Microsoft Excel Worksheet (*.xls)", "XLS Files", "*.XLS",
              "Export overview to a XLS File", "KXPROJECT.xls", "Export to Excel File in progress..."),
        entry(ReportFormat::Pdf, "ExportPdf", "&Adobe Acrobat Document (*.pdf)", "PDF Files", "*.PDF",
              "Export overview to a PDF File", "KXPROJECT.pdf", "Export to PDF File in progress..."),
        entry(ReportFormat::Bmp, "ExportBmp", "&Bitmap File (*.bmp)", "Bitmap Files", "*.BMP",
              "Export overview to a Bitmap File", "KXPROJECT.BMP", "Export to Bitmap File in progress..."),
        entry(ReportFormat::Gif, "ExportGif", "&GIF Image File (*.gif)", "GIF Files", "*.GIF",
              "Export overview to a GIF File", "KXPROJECT.GIF", "Export to GIF File in progress..."),
        entry(ReportFormat::Jpeg, "ExportJpeg", "&JPEG Image File (*.jpg)", "JPEG Files", "*.JPG",
              "Export overview to a JPEG File", "KXPROJECT.jpg", "Export to JPEG File in progress..."),
        entry(ReportFormat::Wmf, "ExportWmf", "&Windows Metafile (*.wmf)", "Windows Meta Files", "*.WMF",
              "Export overview to a Windows Meta File", "KXPROJECT.wmf",
              "Export to Windows Meta File in progress..."),
        entry(ReportFormat::Emf, "ExportEmf", "Windows &Enhanced Metafile (*.emf)", "Enhanced Meta Files",
              "*.EMF", "Export overview to an Enhanced Meta File", "KXPROJECT.emf",
              "Export to an Enhanced Meta File in progress..."),
    };
    return list;
}

const OverviewExportFormat& overviewExportFormat(ReportFormat format)
{
    for (const OverviewExportFormat& f : overviewExportFormats()) {
        if (f.format == format)
            return f;
    }
    // A format missing from the list falls back to the first entry, the text format, so callers
    // always get a valid reference.
    return overviewExportFormats().first();
}

OverviewExport::OverviewExport(PromptService& prompt, EventLog* log, Hooks hooks)
    : m_prompt(prompt), m_log(log), m_hooks(std::move(hooks))
{
}

bool OverviewExport::run(const OverviewExportFormat& format, int view, const QString& projectFile,
                         const QString& projectName, const Builder& build)
{
    FileDialogRequest request;
    request.title = format.dialogTitle;
    request.filter = format.filter;
    // The suggested name is the project file if there is one, else the project name, else the
    // format's default, such as "KXPROJECT.txt".
    request.suggestedName = !projectFile.isEmpty()   ? projectFile
                            : !projectName.isEmpty() ? projectName
                                                     : format.defaultName;
    const QString chosen = m_prompt.saveFileName(request);
    // An empty name ends the export with false before any progress is shown and before any hook
    // runs.
    if (chosen.isEmpty())
        return false;
    return exportTo(format, view, chosen, build);
}

bool OverviewExport::exportTo(const OverviewExportFormat& format, int view, const QString& chosen,
                              const Builder& build, QString* written)
{
    if (m_hooks.showProgress)
        m_hooks.showProgress(format.progressText);
    // Runs on every exit after progress has been shown: it brings the overview back first, then
    // closes the progress indicator, and passes ok through unchanged.
    auto finish = [this](bool ok) {
        if (m_hooks.showOverview)
            m_hooks.showOverview();
        if (m_hooks.closeProgress)
            m_hooks.closeProgress();
        return ok;
    };
    const SaveChoice settled = settleSaveName(m_prompt, chosen, exportRule(format.extension));
    // If the name is not settled against the extension rule, the export stops with false; finish
    // still closes the progress indicator.
    if (!settled.chosen())
        return finish(false);
    const QString& path = settled.path;
    // The settled path is reported before writing, so a caller gets it even when the write fails.
    if (written)
        *written = path;
    // Cleared so that an error left from an earlier export cannot be read as this export's error.
    m_lastError.clear();
    // The builder is called only after a path is settled, so an export stopped at the name step
    // never builds the report.
    if (!exportReport(build(), format.format, path, &m_lastError)) {
        m_prompt.error(QStringLiteral("An error occurred exporting the overview!"));
        return finish(false);
    }
    const QString prefix = ParameterReport::exportLogPrefix(view);
    // A log entry is made only when a log was passed (m_log may be null) and the view has a
    // non-empty log prefix.
    if (m_log && !prefix.isEmpty())
        m_log->AddLogEntry(prefix + path);
    return finish(true);
}

} // namespace kx
