/*
 * Compares two project or backup files parameter by parameter. Each file is opened into its own
 * ProgramMemory after the definition files are loaded into it, and diffProgramMemories pairs their
 * parameters. The rows go to stdout as tab-separated lines or as JSON. Opening messages go to
 * stderr through a PrintingPrompt that gives the --answer choice to every OK/Cancel question.
 */
#include "cli/ProjectCommand.h"

#include "cli/CommandLine.h"
#include "cli/JsonOutput.h"
#include "cli/LinkReport.h"
#include "cli/PrintingPrompt.h"
#include "cli/ProjectOpening.h"
#include "files/FilePreferences.h"
#include "model/ProgramMemory.h"
#include "model/ProgramMemoryDiff.h"

#include <QCommandLineParser>
#include <QTextStream>

namespace kx {

namespace {

const QString kDiffUsage = QStringLiteral(
    "usage: kxlink-cli diff A.KX3 B.KX3 [--answer ok|cancel] [--json]\n"
    "Lists the parameters whose settings differ between two project or backup files, one per line:\n"
    "code, title, setting in A, setting in B (tab-separated; \"(absent)\" where a parameter exists in one\n"
    "file's drive only), then \"differences<TAB>N\". Messages from opening the files go to stderr.\n"
    "--json prints {\"a\", \"b\", \"differences\": [{\"code\", \"title\", \"a\", \"b\"}]} (null where "
    "absent).\n"
    "Exit status: 0 the files agree, 4 they differ, 1 a file that did not open, 2 bad options.\n");

} // namespace

int runDiffCommand(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("answer"),
                      QStringLiteral("Answer to OK/Cancel questions: ok or cancel."),
                      QStringLiteral("ANSWER"), QStringLiteral("ok")});
    addJsonOption(parser);
    int status = 0;
    if (!parseCommandLine(parser, QStringLiteral("diff"), arguments, out, err, status, kDiffUsage))
        return status;
    // Lower-cased, so OK and ok are the same answer. Any other word, or a file count other than
    // two, is a usage error with status 2.
    const QString answer = parser.value(QStringLiteral("answer")).toLower();
    if (parser.positionalArguments().size() != 2 ||
        (answer != QLatin1String("ok") && answer != QLatin1String("cancel"))) {
        err << kDiffUsage;
        return 2;
    }
    const PromptAnswer okCancel = answer == QLatin1String("ok") ? PromptAnswer::Ok : PromptAnswer::Cancel;
    ProgramMemory first;
    ProgramMemory second;
    for (int i = 0; i < 2; ++i) {
        const QString path = parser.positionalArguments().at(i);
        ProgramMemory& memory = i == 0 ? first : second;
        // A fresh prompt and FilePreferences for each file, so nothing the first open changes in
        // its preferences reaches the second.
        PrintingPrompt prompt(err, okCancel);
        FilePreferences preferences;
        // The definition files join this memory's firmware list before the project opens, the same
        // order DriveSession keeps between its constructor and loadProject.
        loadDefinitionFiles(memory, prompt);
        // The loop stops at the first file that fails, so B is never opened when A fails.
        if (!openProjectFile(memory, prompt, path, preferences))
            return kExitFailed; // its message named the file
    }
    const QList<ParameterDiff> rows = diffProgramMemories(first, second);
    if (jsonWanted(parser)) {
        QJsonArray differences;
        // A parameter found only in B has a null "a", and one found only in A has a null "b". The
        // text output prints "(absent)" in the same places.
        for (const ParameterDiff& d : rows)
            differences.append(QJsonObject{
                {QStringLiteral("code"), d.code},
                {QStringLiteral("title"), d.title},
                {QStringLiteral("a"),
                 d.presence == ParameterDiff::Presence::OnlySecond ? QJsonValue() : QJsonValue(d.first)},
                {QStringLiteral("b"),
                 d.presence == ParameterDiff::Presence::OnlyFirst ? QJsonValue() : QJsonValue(d.second)}});
        printJson(out, {{QStringLiteral("a"), parser.positionalArguments().at(0)},
                        {QStringLiteral("b"), parser.positionalArguments().at(1)},
                        {QStringLiteral("differences"), differences}});
        return rows.isEmpty() ? kExitOk : kExitDifferences;
    }
    const QString absent = QStringLiteral("(absent)");
    for (const ParameterDiff& d : rows)
        out << d.code << '\t' << d.title << '\t'
            << (d.presence == ParameterDiff::Presence::OnlySecond ? absent : d.first) << '\t'
            << (d.presence == ParameterDiff::Presence::OnlyFirst ? absent : d.second) << '\n';
    // The count line is printed even with no rows, as "differences<TAB>0". Both branches take
    // their status only from whether any row exists.
    out << "differences\t" << rows.size() << '\n';
    return rows.isEmpty() ? kExitOk : kExitDifferences;
}

} // namespace kx
