/*
 * Runs the export and search commands on a project opened as the program's Open does, with
 * messages on stderr. export checks every option and the output name before the project opens. It
 * then builds a parameter report for the chosen view and writes it in one report format. search
 * filters the overview listing by the given text and prints the matching lines as text or JSON.
 * Both use openProject and the --advanced option, which adds advanced parameters to what is
 * listed.
 */
#include "cli/ReportCommands.h"
#include "cli/JsonOutput.h"

#include "cli/CommandLine.h"
#include "cli/LinkReport.h"
#include "cli/PrintingPrompt.h"
#include "cli/ProjectOpening.h"
#include "editing/OverviewExport.h"
#include "editing/OverviewListing.h"
#include "editing/ParameterReport.h"
#include "editing/ParameterSearch.h"
#include "files/DocumentState.h"
#include "files/FilePreferences.h"
#include "files/Windows1252Codec.h"
#include "model/ProgramMemory.h"
#include "report/ReportFormat.h"
#include "report/ReportWriters.h"

#include <QCommandLineParser>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

namespace kx {

namespace {

const QString kExportUsage = QStringLiteral(
    "usage: kxlink-cli export PROJECT.KX3 --format txt|rtf|htm|xhtml|xls|pdf|bmp|gif|jpg|wmf|emf --out FILE\n"
    "                         [--view memory|modified|search] [--search TEXT] [--title-info FILE]\n"
    "                         [--advanced] [--yes]\n");
const QString kSearchUsage =
    QStringLiteral("usage: kxlink-cli search PROJECT.KX3 TEXT [--advanced] [--json]\n");

// Opens the project on a fresh program memory exactly as the program's Open does.
bool openProject(const QString& path, ProgramMemory& memory, PromptService& prompt, DocumentState& document)
{
    // Uses default preferences that live only for this call.
    FilePreferences preferences;
    loadDefinitionFiles(memory, prompt);
    return openProjectFile(memory, prompt, path, preferences, &document);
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
                      QStringLiteral("File to write, as named; its extension must be the format's."),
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
    // A missing or unknown --format gives no format, which shows the usage with status 2, as a
    // missing --out or a wrong file count does.
    const std::optional<ReportFormat> format = reportFormatFromKey(parser.value(QStringLiteral("format")));
    if (parser.positionalArguments().size() != 1 || !format || !parser.isSet(QStringLiteral("out"))) {
        err << kExportUsage;
        return 2;
    }
    const QString viewName = parser.value(QStringLiteral("view"));
    // memory is the default view; any name other than the three is refused with status 2.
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
        // Reads the title file as Windows-1252 and splits it on CRLF, LF or CR alike, then drops
        // trailing empty lines. For example, "A\r\nB\r\n" splits into "A", "B", "" and ends as
        // "A", "B", so a final newline adds no blank band line.
        comments =
            Windows1252Codec::decode(file.readAll()).split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
        while (!comments.isEmpty() && comments.last().isEmpty())
            comments.removeLast();
    }

    // The path given is the path written: a name that does not say the format is refused rather
    // than changed behind the user's back.
    const OverviewExportFormat& exportFormat = overviewExportFormat(*format);
    const QString path = parser.value(QStringLiteral("out"));
    const QString extension = exportFormat.extension.toUpper();
    // The name must end in the format's extension, case ignored, and must be longer than it, so a
    // file name that is only the extension is refused.
    if (!path.toUpper().endsWith(extension) || QFileInfo(path).fileName().size() <= extension.size()) {
        err << "ERROR: " << path << ": a " << parser.value(QStringLiteral("format")).toLower()
            << " export needs a file name ending in " << extension << '\n';
        return kExitBadOptions;
    }
    // An existing file is refused without --yes before the project is opened, so nothing is read
    // in vain.
    if (QFileInfo::exists(path) && !parser.isSet(QStringLiteral("yes"))) {
        err << "ERROR: " << QDir::toNativeSeparators(path) << ": the file exists; --yes replaces it\n";
        return kExitFailed;
    }

    ProgramMemory memory;
    PrintingPrompt prompt(err);
    DocumentState document;
    if (!openProject(parser.positionalArguments().first(), memory, prompt, document))
        return kExitFailed;
    // The modified view has its own entry point and does not use --search; the memory and search
    // views pass the view and the search text.
    ParameterReport report(memory, prompt, parser.isSet(QStringLiteral("advanced")));
    if (view == ViewModified)
        report.VIEWPARAMETERTABLE_DEFAULT();
    else
        report.VIEWPARAMETERTABLE(view, parser.value(QStringLiteral("search")));
    QString error;
    // The document gets the project name from the opened file, the title lines and the current
    // time.
    if (!exportReport(
            report.document(view, document.Information.ProjectName, comments, QDateTime::currentDateTime()),
            exportFormat.format, path, &error)) {
        err << "ERROR: " << QDir::toNativeSeparators(path) << ": " << error << '\n';
        return kExitFailed;
    }
    // On success only the path goes to stdout.
    out << path << '\n';
    return kExitOk;
}

int runSearchCommand(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QCommandLineParser parser;
    addAdvanced(parser);
    addJsonOption(parser);
    int status = 0;
    if (!parseCommandLine(parser, QStringLiteral("search"), arguments, out, err, status, kSearchUsage))
        return status;
    // search takes exactly two positional arguments: the project file and the search text.
    if (parser.positionalArguments().size() != 2) {
        err << kSearchUsage;
        return 2;
    }
    ProgramMemory memory;
    PrintingPrompt prompt(err);
    DocumentState document;
    if (!openProject(parser.positionalArguments().first(), memory, prompt, document))
        return kExitFailed;
    const QString text = parser.positionalArguments().at(1);
    OverviewBuilder builder(memory, prompt, parser.isSet(QStringLiteral("advanced")));
    // An overview line is kept when ParameterSearch::matches accepts it for the text.
    const OverviewListing listing = builder.VIEWPARAMETERTABLE(
        ViewSearch, [&text](const QString& line) { return ParameterSearch::matches(text, line); });
    if (jsonWanted(parser)) {
        QJsonArray lines;
        // When the listing is marked empty, its lines are not copied, so the JSON carries an empty
        // "lines" array beside "search".
        if (!listing.empty)
            for (const OverviewLine& line : listing.lines)
                lines.append(line.text);
        printJson(out, {{QStringLiteral("search"), text}, {QStringLiteral("lines"), lines}});
        return kExitOk;
    }
    // Nothing found is a search done (its message is on stderr), not a failure: stdout stays empty.
    if (listing.empty)
        return kExitOk;
    for (const OverviewLine& line : listing.lines)
        out << line.text << '\n';
    return kExitOk;
}

} // namespace kx
