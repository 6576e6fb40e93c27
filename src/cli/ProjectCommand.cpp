/*
 * Handles the project command. check opens a project or backup file as the program's Open does and
 * lists the active values; write saves a fresh drive selection's memory as a project file.
 * runProjectCommand dispatches on the first argument and passes the rest on. Both actions share
 * one parse step that demands exactly one FILE. Prompt messages go to stderr, so stdout carries
 * only the value listing.
 */
#include "cli/ProjectCommand.h"

#include "cli/CommandLine.h"

#include "cli/LinkReport.h"
#include "cli/PrintingPrompt.h"
#include "cli/ProjectOpening.h"
#include "files/FileCommands.h"
#include "files/FilePreferences.h"
#include "files/ProjectFileWriter.h"
#include "model/ProgramMemory.h"
#include "model/ValueConventions.h"

#include <QCommandLineParser>
#include <QTextStream>

namespace kx {

namespace {

const QString kUsage =
    QStringLiteral("usage: kxlink-cli project check FILE [--answer ok|cancel]\n"
                   "       kxlink-cli project write FILE [--type CODE] [--firmware INDEX] [--50hz]\n");

// Both actions share one usage text; anything other than exactly one positional FILE prints it to
// err and sets status 2.
bool parse(QCommandLineParser& parser, const QString& name, const QStringList& arguments, QTextStream& out,
           QTextStream& err, int& status)
{
    if (!parseCommandLine(parser, QStringLiteral("project ") + name, arguments, out, err, status, kUsage))
        return false;
    if (parser.positionalArguments().size() != 1) {
        err << kUsage;
        status = 2;
        return false;
    }
    return true;
}

int runCheck(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("answer"),
                      QStringLiteral("Answer to OK/Cancel questions: ok or cancel."),
                      QStringLiteral("ANSWER"), QStringLiteral("ok")});
    int status = 0;
    if (!parse(parser, QStringLiteral("check"), arguments, out, err, status))
        return status;
    // Case is ignored, so "OK" and "Cancel" are accepted; any other answer exits with 2 before any
    // file is read.
    const QString answer = parser.value(QStringLiteral("answer")).toLower();
    if (answer != QLatin1String("ok") && answer != QLatin1String("cancel")) {
        err << "ERROR: --answer takes ok or cancel\n";
        return 2;
    }

    // The same steps as the program's Open, on a fresh program memory and without windows; its
    // messages on stderr, the values on stdout.
    ProgramMemory memory;
    PrintingPrompt prompt(err, answer == QLatin1String("ok") ? PromptAnswer::Ok : PromptAnswer::Cancel);
    FilePreferences preferences;
    // Loads the definition files before the project opens, since openProjectFile works on a memory
    // that already has them.
    loadDefinitionFiles(memory, prompt);
    if (!openProjectFile(memory, prompt, parser.positionalArguments().first(), preferences))
        return kExitFailed;
    writeValueListing(memory, out);
    return kExitOk;
}

int runWrite(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QCommandLineParser parser;
    addDriveSelectionOptions(parser);
    int status = 0;
    if (!parse(parser, QStringLiteral("write"), arguments, out, err, status))
        return status;

    ProgramMemory memory;
    int type = 0;
    int firmware = 0;
    if (!readDriveSelection(parser, memory, err, type, firmware))
        return 2;
    // Sets the memory to the requested selection before the writer is built, so the file holds the
    // values changeSelection leaves for that selection.
    memory.changeSelection(firmware, type);

    PrintingPrompt prompt(err);
    ProjectFileWriter writer(memory, prompt);
    return FileCommands::saveProjectFile(writer, prompt, parser.positionalArguments().first(), nullptr)
               ? kExitOk
               : kExitFailed;
}

} // namespace

// Skips inactive records. The value text is the record's project-file field, trimmed and with its
// final ';' cut off. A list value is then followed by its option text and a number by its unit; no
// space or text is added when that text is empty.
void writeValueListing(const ProgramMemory& memory, QTextStream& out)
{
    const ParameterTable& table = memory.table;
    for (int i = 0; i < table.count(); ++i) {
        const ParameterRecord& r = table.at(i);
        if (!memory.isActive(r))
            continue;
        const float value = memory.value(r);
        QString valueText = ProjectFileWriter::valueField(r, value).trimmed();
        valueText.chop(1); // the ';'
        const QString text = r.isList() ? displayText(r, value) : r.Unit;
        // Builds the code from the record's group and number with 'n'; it is not looked up in the
        // table.
        out << parameterCodeText(r.Group, 'n', r.Number) << '=' << valueText;
        if (!text.isEmpty())
            out << ' ' << text;
        out << '\n';
    }
}

int runProjectCommand(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    // value(0) gives an empty string when no action is given; that falls through to the usage on
    // err with status 2.
    const QString action = arguments.value(0);
    if (action == QLatin1String("check"))
        return runCheck(arguments.mid(1), out, err);
    if (action == QLatin1String("write"))
        return runWrite(arguments.mid(1), out, err);
    if (action == QLatin1String("--help") || action == QLatin1String("-h")) {
        out << kUsage;
        return 0;
    }
    err << kUsage;
    return 2;
}

} // namespace kx
