/*
 * Prints the parameter table for a drive selection, as tab-separated lines or as one JSON
 * document. runParamsCommand reads the selection options, then either activates a definition file
 * or calls changeSelection. It hands the resulting memory to one of the two writers. Both writers
 * walk the table by index in table order. For each record they print its limits as scaled text,
 * the value memory holds as display text, and a short flag string.
 */
#include "cli/ParamsCommand.h"

#include "cli/CommandLine.h"
#include "cli/DefinitionCommand.h"
#include "cli/JsonOutput.h"
#include "cli/PrintingPrompt.h"

#include "model/ProgramMemory.h"
#include "model/ValueConventions.h"

#include <QCommandLineParser>

namespace kx {

// Adds one letter per property in a fixed order: L for a list, then R, P, V and K for
// RunChangeable, ProgramModeOnly, ClassSpecific and RatingSpecific. A record with all five set
// gives "LRPVK"; one with none gives "-", so the column is never empty.
static QString flagText(const ParameterRecord& r)
{
    QString flags;
    if (r.isList())
        flags += QLatin1Char('L');
    if (r.RunChangeable)
        flags += QLatin1Char('R');
    if (r.ProgramModeOnly)
        flags += QLatin1Char('P');
    if (r.ClassSpecific)
        flags += QLatin1Char('V');
    if (r.RatingSpecific)
        flags += QLatin1Char('K');
    return flags.isEmpty() ? QStringLiteral("-") : flags;
}

// Prints every record, active or not; the last fixed column says which. For list records the
// option texts follow as further tab-separated fields, so those lines have more fields than number
// lines.
void writeParameterListing(const ProgramMemory& memory, QTextStream& out)
{
    const ParameterTable& table = memory.table;
    for (int i = 0; i < table.count(); ++i) {
        const ParameterRecord& r = table.at(i);
        QStringList fields{table.ParameterCode(r.ListNo),
                           QString::number(r.Register),
                           r.Title,
                           r.Unit,
                           numberText(r.Min, r.Scale),
                           numberText(r.Max, r.Scale),
                           QString::number(double(r.Scale)),
                           displayText(r, memory.value(r)),
                           flagText(r),
                           memory.isActive(r) ? QStringLiteral("1") : QStringLiteral("0")};
        fields += r.OptionTexts;
        out << fields.join(QLatin1Char('\t')) << '\n';
    }
}

void writeParameterJson(const ProgramMemory& memory, QTextStream& out)
{
    const ParameterTable& table = memory.table;
    QJsonArray parameters;
    for (int i = 0; i < table.count(); ++i) {
        const ParameterRecord& r = table.at(i);
        // Min and Max go through numberText with the record's scale and are then read back as
        // doubles, so the JSON numbers come from the same text the listing prints.
        QJsonObject o{{QStringLiteral("code"), table.ParameterCode(r.ListNo)},
                      {QStringLiteral("register"), int(r.Register)},
                      {QStringLiteral("title"), r.Title},
                      {QStringLiteral("unit"), r.Unit},
                      {QStringLiteral("min"), numberText(r.Min, r.Scale).toDouble()},
                      {QStringLiteral("max"), numberText(r.Max, r.Scale).toDouble()},
                      {QStringLiteral("scale"), double(r.Scale)},
                      {QStringLiteral("default"), displayText(r, memory.value(r))},
                      {QStringLiteral("flags"), flagText(r)},
                      {QStringLiteral("active"), memory.isActive(r)}};
        // Only list records get an "options" key; number records have none.
        if (r.isList())
            o.insert(QStringLiteral("options"), QJsonArray::fromStringList(r.OptionTexts));
        parameters.append(o);
    }
    // The selection appears once, beside the records: the type code, the firmware index and the 50
    // Hz flag.
    printJson(out, {{QStringLiteral("type"), memory.selection.DriveTypeCode},
                    {QStringLiteral("firmware"), memory.selection.FirmwareIndex},
                    {QStringLiteral("hz50"), memory.selection.Hz50},
                    {QStringLiteral("parameters"), parameters}});
}

int runParamsCommand(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Prints program memory after a reset for a drive selection."));
    addDriveSelectionOptions(parser);
    parser.addOption(
        {QStringLiteral("definition"),
         QStringLiteral("A drive definition file, activated as the firmware (in place of --firmware)."),
         QStringLiteral("FILE")});
    addJsonOption(parser);
    int exitCode = 0;
    if (!parseCommandLine(parser, QStringLiteral("params"), arguments, out, err, exitCode))
        return exitCode;
    // params takes no positional arguments; the first stray one is named and the status is 2.
    if (!parser.positionalArguments().isEmpty()) {
        err << "ERROR: unexpected argument " << parser.positionalArguments().first() << '\n';
        return 2;
    }

    ProgramMemory memory;
    int type = 0;
    int firmware = 0;
    if (!readDriveSelection(parser, memory, err, type, firmware))
        return 2;
    // On this path the definition file is selected for the type in place of changeSelection, so
    // the firmware index read from the options is not used.
    if (parser.isSet(QStringLiteral("definition"))) {
        // Messages go to err: out carries only the listing.
        PrintingPrompt prompt(err);
        if (!selectDefinitionFile(memory, prompt, parser.value(QStringLiteral("definition")), type))
            return 1;
        jsonWanted(parser) ? writeParameterJson(memory, out) : writeParameterListing(memory, out);
        return 0;
    }
    memory.changeSelection(firmware, type);
    jsonWanted(parser) ? writeParameterJson(memory, out) : writeParameterListing(memory, out);
    return 0;
}

} // namespace kx
