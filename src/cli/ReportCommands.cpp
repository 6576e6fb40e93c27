#include "cli/ReportCommands.h"

#include "cli/CommandLine.h"
#include "cli/PrintingPrompt.h"
#include "editing/OverviewExport.h"
#include "editing/OverviewListing.h"
#include "editing/ParameterReport.h"
#include "editing/ParameterSearch.h"
#include "files/DocumentState.h"
#include "files/FileCommands.h"
#include "files/FilePreferences.h"
#include "files/Windows1252Codec.h"
#include "model/ProgramMemory.h"
#include "report/ReportFormat.h"
#include "services/EventLog.h"

#include <QCommandLineParser>
#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

namespace kx {

namespace {

const QString kExportUsage = QStringLiteral(
    "usage: kxlink-cli export PROJECT.KX3 --format txt|rtf|htm|xhtml|xls|pdf|bmp|gif|jpg|wmf|emf --out FILE\n"
    "                         [--view memory|modified|search] [--search TEXT] [--title-info FILE]\n"
    "                         [--advanced] [--yes]\n");
const QString kSearchUsage = QStringLiteral("usage: kxlink-cli search PROJECT.KX3 TEXT [--advanced]\n");

// Answers the replace question with Yes when --yes was given; otherwise as PrintingPrompt does.
class ExportPrompt : public PrintingPrompt
{
public:
    ExportPrompt(QTextStream& out, bool yes) : PrintingPrompt(out), m_yes(yes) {}
    PromptAnswer message(PromptKind kind, const QString& text, PromptButtons buttons) override
    {
        const PromptAnswer answer = PrintingPrompt::message(kind, text, buttons);
        return m_yes && buttons == PromptButtons::YesNo ? PromptAnswer::Yes : answer;
    }

private:
    bool m_yes;
};

// Opens the project on a fresh program memory exactly as the program's Open does.
bool openProject(const QString& path, ProgramMemory& memory, PromptService& prompt, DocumentState& document)
{
    EventLog log;
    FilePreferences preferences;
    FileCommands commands(memory, prompt, log, preferences, document, nullptr);
    return commands.OpenPath(path, OpenKind::Project);
}

void addAdvanced(QCommandLineParser& parser)
{
    parser.addOption({QStringLiteral("advanced"),
                      QStringLiteral("List advanced parameters too (Edit/View advanced parameters).")});
}

} // namespace

int runExportCommand(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("format"), QStringLiteral("Export format."), QStringLiteral("F")});
    parser.addOption({QStringLiteral("out"),
                      QStringLiteral("File to write; its extension is set by the format."),
                      QStringLiteral("FILE")});
    parser.addOption({QStringLiteral("view"), QStringLiteral("memory, modified or search."),
                      QStringLiteral("VIEW"), QStringLiteral("memory")});
    parser.addOption({QStringLiteral("search"), QStringLiteral("Search text of the search view."),
                      QStringLiteral("TEXT")});
    parser.addOption({QStringLiteral("title-info"),
                      QStringLiteral("Text file whose lines fill the title band."), QStringLiteral("FILE")});
    parser.addOption({QStringLiteral("yes"), QStringLiteral("Replace an existing file.")});
    addAdvanced(parser);
    int status = 0;
    if (!parseCommandLine(parser, QStringLiteral("export"), arguments, out, err, status, kExportUsage))
        return status;
    const std::optional<ReportFormat> format = reportFormatFromKey(parser.value(QStringLiteral("format")));
    if (parser.positionalArguments().size() != 1 || !format || !parser.isSet(QStringLiteral("out"))) {
        err << kExportUsage;
        return 2;
    }
    const QString viewName = parser.value(QStringLiteral("view"));
    int view = ViewProgramMemory;
    if (viewName == QLatin1String("modified"))
        view = ViewModified;
    else if (viewName == QLatin1String("search"))
        view = ViewSearch;
    else if (viewName != QLatin1String("memory")) {
        err << "ERROR: --view takes memory, modified or search\n";
        return 2;
    }
    QStringList comments;
    if (parser.isSet(QStringLiteral("title-info"))) {
        QFile file(parser.value(QStringLiteral("title-info")));
        if (!file.open(QIODevice::ReadOnly)) {
            err << "ERROR: cannot read " << file.fileName() << ": " << file.errorString() << '\n';
            return 1;
        }
        comments =
            Windows1252Codec::decode(file.readAll()).split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
        while (!comments.isEmpty() && comments.last().isEmpty())
            comments.removeLast();
    }

    ProgramMemory memory;
    ExportPrompt prompt(out, parser.isSet(QStringLiteral("yes")));
    DocumentState document;
    if (!openProject(parser.positionalArguments().first(), memory, prompt, document))
        return 1;
    EventLog log;
    ParameterReport report(memory, prompt, parser.isSet(QStringLiteral("advanced")));
    const QString searchText = parser.value(QStringLiteral("search"));
    OverviewExport exporter(prompt, &log);
    QString written;
    const bool ok = exporter.exportTo(
        overviewExportFormat(*format), view, parser.value(QStringLiteral("out")),
        [&] {
            if (view == ViewModified)
                report.VIEWPARAMETERTABLE_DEFAULT();
            else
                report.VIEWPARAMETERTABLE(view, searchText);
            return report.document(view, document.Information.ProjectName, comments,
                                   QDateTime::currentDateTime());
        },
        &written);
    if (!ok) {
        if (!exporter.lastError().isEmpty())
            err << "ERROR: " << written << ": " << exporter.lastError() << '\n';
        return 1;
    }
    out << written << '\n';
    return 0;
}

int runSearchCommand(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QCommandLineParser parser;
    addAdvanced(parser);
    int status = 0;
    if (!parseCommandLine(parser, QStringLiteral("search"), arguments, out, err, status, kSearchUsage))
        return status;
    if (parser.positionalArguments().size() != 2) {
        err << kSearchUsage;
        return 2;
    }
    ProgramMemory memory;
    PrintingPrompt prompt(out);
    DocumentState document;
    if (!openProject(parser.positionalArguments().first(), memory, prompt, document))
        return 1;
    const QString text = parser.positionalArguments().at(1);
    OverviewBuilder builder(memory, prompt, parser.isSet(QStringLiteral("advanced")));
    const OverviewListing listing = builder.VIEWPARAMETERTABLE(
        ViewSearch, [&text](const QString& line) { return ParameterSearch::matches(text, line); });
    if (listing.empty)
        return 1;
    for (const OverviewLine& line : listing.lines)
        out << line.text << '\n';
    return 0;
}

} // namespace kx
