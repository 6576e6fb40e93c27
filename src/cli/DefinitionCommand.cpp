#include "cli/DefinitionCommand.h"

#include "cli/CommandLine.h"
#include "cli/PrintingPrompt.h"
#include "files/DefinitionFileReader.h"
#include "files/DefinitionFiles.h"
#include "model/ProgramMemory.h"

#include <QCommandLineParser>
#include <QFileInfo>

namespace kx {

namespace {

const QString kUsage = QStringLiteral("usage: kxlink-cli definition check FILE [--answer ok|cancel]\n");

} // namespace

bool selectDefinitionFile(ProgramMemory& memory, PromptService& prompt, const QString& path,
                          int driveTypeCode)
{
    // The start-up scan's check first, so a broken file is refused before anything changes.
    DefinitionFileReader check(memory, prompt);
    if (!check.read(path))
        return false;
    const DriveDefinition& d = check.definition();
    if (!memory.firmwareList.add(d.FlashName, d.FlashNumber, QFileInfo(path).absoluteFilePath()))
        return false;
    const int position = memory.firmwareList.count() - 1;
    if (!memory.changeSelection(position, driveTypeCode))
        return false;
    if (!ActivateDefinitionFile(memory, prompt, position)) {
        prompt.warning(QStringLiteral("NOT POSSIBLE TO ACTIVATE SELECTED FLASH FILE!"));
        return false;
    }
    return true;
}

int runDefinitionCommand(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    const QString action = arguments.value(0);
    if (action == QLatin1String("--help") || action == QLatin1String("-h")) {
        out << kUsage;
        return 0;
    }
    if (action != QLatin1String("check")) {
        err << kUsage;
        return 2;
    }
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("answer"),
                      QStringLiteral("Answer to OK/Cancel questions: ok or cancel."),
                      QStringLiteral("ANSWER"), QStringLiteral("ok")});
    int status = 0;
    if (!parseCommandLine(parser, QStringLiteral("definition check"), arguments.mid(1), out, err, status,
                          kUsage))
        return status;
    if (parser.positionalArguments().size() != 1) {
        err << kUsage;
        return 2;
    }
    const QString answer = parser.value(QStringLiteral("answer")).toLower();
    if (answer != QLatin1String("ok") && answer != QLatin1String("cancel")) {
        err << "ERROR: --answer takes ok or cancel\n";
        return 2;
    }

    // Checked against a freshly started program memory, as the start-up scan does.
    ProgramMemory memory;
    PrintingPrompt prompt(out, answer == QLatin1String("ok") ? PromptAnswer::Ok : PromptAnswer::Cancel);
    DefinitionFileReader reader(memory, prompt);
    if (!reader.read(parser.positionalArguments().first()))
        return 1;
    const DriveDefinition& d = reader.definition();
    out << "flash=" << d.FlashNumber << '\n'
        << "name=" << d.FlashName << '\n'
        << "titles=" << d.Titles.join(QLatin1Char('|')) << '\n'
        << "parameters=" << d.parameters.size() << '\n'
        << "options=" << d.optionListCount() << '\n'
        << "monitor=" << d.monitors.size() << '\n'
        << "defaults=" << d.defaults.size() << '\n';
    return 0;
}

} // namespace kx
