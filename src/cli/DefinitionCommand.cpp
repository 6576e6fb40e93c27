/*
 * Reads drive definition files for two callers. selectDefinitionFile adds a checked file to the
 * firmware list and makes it the active selection. The "definition check" subcommand reads a file
 * against a fresh program memory and prints a summary of its contents. Both read with
 * DefinitionFileReader first, so a file it rejects never reaches the firmware list.
 */
#include "cli/DefinitionCommand.h"

#include "cli/CommandLine.h"
#include "cli/JsonOutput.h"
#include "cli/PrintingPrompt.h"
#include "files/DefinitionFileReader.h"
#include "files/DefinitionFiles.h"
#include "model/ProgramMemory.h"

#include <QFileInfo>

namespace kx {

namespace {

const QString kUsage =
    QStringLiteral("usage: kxlink-cli definition check FILE [--answer ok|cancel] [--json]\n");

} // namespace

bool selectDefinitionFile(ProgramMemory& memory, PromptService& prompt, const QString& path,
                          int driveTypeCode)
{
    // The start-up scan's check first, so a broken file is refused before anything changes.
    DefinitionFileReader check(memory, prompt);
    if (!check.read(path))
        return false;
    const DriveDefinition& d = check.definition();
    // A failed add returns before the selection or the activation is touched.
    if (!memory.firmwareList.add(d.FlashName, d.FlashNumber, QFileInfo(path).absoluteFilePath()))
        return false;
    // The file was appended, so it sits at the last index; with four entries after the add, it is
    // at position 3.
    const int position = memory.firmwareList.count() - 1;
    if (!memory.changeSelection(position, driveTypeCode))
        return false;
    // Only this step warns from here; add and changeSelection failures return false without a
    // message from this function.
    if (!ActivateDefinitionFile(memory, prompt, position)) {
        prompt.warning(QStringLiteral("NOT POSSIBLE TO ACTIVATE SELECTED FLASH FILE!"));
        return false;
    }
    return true;
}

int runDefinitionCommand(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QString path;
    bool answerOk = true;
    int status = 0;
    bool json = false;
    if (!parseCheckCommand(QStringLiteral("definition"), arguments, kUsage, out, err, path, answerOk, status,
                           &json))
        return status;

    // Checked against a freshly started program memory, as the start-up scan does.
    ProgramMemory memory;
    // With --json stdout holds the document alone; the messages go to stderr.
    PrintingPrompt prompt(json ? err : out, answerOk ? PromptAnswer::Ok : PromptAnswer::Cancel);
    // The prompt answers OK/Cancel questions with the --answer choice, and any read failure has
    // already spoken through it, so only status 1 is left to return.
    DefinitionFileReader reader(memory, prompt);
    if (!reader.read(path))
        return 1;
    const DriveDefinition& d = reader.definition();
    // JSON and text carry the same fields; text joins the titles with '|'.
    if (json) {
        printJson(out, {{QStringLiteral("flash"), d.FlashNumber},
                        {QStringLiteral("name"), d.FlashName},
                        {QStringLiteral("titles"), QJsonArray::fromStringList(d.Titles)},
                        {QStringLiteral("parameters"), int(d.parameters.size())},
                        {QStringLiteral("options"), int(d.optionListCount())},
                        {QStringLiteral("monitor"), int(d.monitors.size())},
                        {QStringLiteral("defaults"), int(d.defaults.size())}});
        return 0;
    }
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
