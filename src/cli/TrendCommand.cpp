#include "cli/TrendCommand.h"

#include "cli/CommandLine.h"
#include "cli/PrintingPrompt.h"
#include "files/TrendFileReader.h"
#include "model/DriveCatalogue.h"
#include "model/ProgramMemory.h"

#include <QCommandLineParser>
#include <QTextStream>

namespace kx {

namespace {

const QString kUsage = QStringLiteral(
    "usage: kxlink-cli trend check FILE.KXO [--answer ok|cancel] [--scaling yes|no]\n"
    "       kxlink-cli trend csv FILE.KXO --out FILE.csv\n"
    "check scans and loads a trend recording as the trend recorder's Open does, prints every message as\n"
    "\"KIND: text\", then lines=, milliseconds=, signals=, minima=, maxima=, scaling= and drive= lines.\n"
    "csv writes the recording as comma-separated values. Exit 0 on success, 1 on failure, 2 on bad options.\n");

// The trend window's scaling boxes as they stand after a fresh start: 0.00 to 100.00.
constexpr double kDefaultMinimum = 0.0;
constexpr double kDefaultMaximum = 100.0;

QString joined(const std::array<double, 6>& values)
{
    QStringList parts;
    for (double v : values)
        parts << QString::number(v, 'f', 2);
    return parts.join(QLatin1Char(','));
}

// Scan, drive match and load, as Open does; false after its messages.
bool openRecording(const QString& path, ProgramMemory& memory, PrintingPrompt& prompt, TrendFileHeader& header)
{
    TrendFileReader reader(prompt);
    if (!reader.ScanTrendFile(path, header))
        return false;
    if (header.lines == 0) {
        prompt.information(QStringLiteral("File contains no data!"));
        return false;
    }
    if (!TrendFileReader::MatchTrendDrive(memory, prompt, header.flashNumber, header.driveTypeCode))
        return false;
    return reader.LoadTrendFile(path, header, 1, qMin(header.lines, TrendFileReader::kMaxLines),
                                [](int, const QDateTime&, const TrendRow&) { return true; });
}

int runCheck(const QCommandLineParser& parser, QTextStream& out, QTextStream& err)
{
    const QString answer = parser.value(QStringLiteral("answer")).toLower();
    const QString scaling = parser.value(QStringLiteral("scaling")).toLower();
    if ((answer != QLatin1String("ok") && answer != QLatin1String("cancel")) ||
        (scaling != QLatin1String("yes") && scaling != QLatin1String("no"))) {
        err << kUsage;
        return 2;
    }
    ProgramMemory memory;
    PrintingPrompt prompt(out, answer == QLatin1String("ok") ? PromptAnswer::Ok : PromptAnswer::Cancel);
    TrendFileHeader header;
    if (!openRecording(parser.positionalArguments().at(1), memory, prompt, header))
        return 1;
    std::array<double, 6> minima;
    std::array<double, 6> maxima;
    minima.fill(kDefaultMinimum);
    maxima.fill(kDefaultMaximum);
    if (header.scalingComplete) {
        minima = header.minima;
        maxima = header.maxima;
    }
    bool special = false;
    for (bool active : header.scaleActive)
        special = special || active;
    if (header.scaleActiveComplete && special) {
        // The window asks; here --scaling answers, and the question is shown like every message.
        out << PrintingPrompt::lineFor(PromptKind::Confirmation,
                                       QStringLiteral("This trend file contains special scaling, would you like to "
                                                      "activate the special scaling?"))
            << '\n';
    }
    QStringList signalIndexes;
    for (int index : header.signalIndexes)
        signalIndexes << QString::number(index);
    out << "lines=" << header.lines << '\n'
        << "milliseconds=" << (header.milliseconds ? "yes" : "no") << '\n'
        << "signals=" << signalIndexes.join(QLatin1Char(',')) << '\n'
        << "minima=" << joined(minima) << '\n'
        << "maxima=" << joined(maxima) << '\n'
        << "scaling=" << (header.scalingComplete ? "applied" : "unchanged") << '\n'
        << "drive=" << DriveCatalogue::modelCode(header.driveTypeCode) << " flash=" << header.flashNumber << '\n';
    return 0;
}

int runCsv(const QCommandLineParser& parser, QTextStream& out, QTextStream& err)
{
    const QString target = parser.value(QStringLiteral("out"));
    if (target.isEmpty()) {
        err << kUsage;
        return 2;
    }
    ProgramMemory memory;
    PrintingPrompt prompt(out, PromptAnswer::Cancel);
    TrendFileHeader header;
    const QString source = parser.positionalArguments().at(1);
    TrendFileReader reader(prompt);
    if (!reader.ScanTrendFile(source, header))
        return 1;
    QStringList names;
    for (int index : header.signalIndexes)
        names << (index >= 0 && index < memory.trendSignals.count() ? memory.trendSignals.at(index).Title
                                                                     : QStringLiteral("?"));
    QString error;
    if (!reader.WriteCsv(source, header, names, target, &error)) {
        err << "ERROR: " << target << ": " << error << '\n';
        return 1;
    }
    out << "wrote\t" << target << '\t' << header.lines << " lines\n";
    return 0;
}

} // namespace

int runTrendCommand(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("answer"), QStringLiteral("Answer to OK/Cancel questions: ok or cancel."),
                      QStringLiteral("ANSWER"), QStringLiteral("ok")});
    parser.addOption({QStringLiteral("scaling"), QStringLiteral("Answer to the special scaling question: yes or no."),
                      QStringLiteral("ANSWER"), QStringLiteral("no")});
    parser.addOption({QStringLiteral("out"), QStringLiteral("CSV file to write."), QStringLiteral("FILE")});
    int status = 0;
    if (!parseCommandLine(parser, QStringLiteral("trend"), arguments, out, err, status, kUsage))
        return status;
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 2) {
        err << kUsage;
        return 2;
    }
    if (positional.first() == QLatin1String("check"))
        return runCheck(parser, out, err);
    if (positional.first() == QLatin1String("csv"))
        return runCsv(parser, out, err);
    err << kUsage;
    return 2;
}

} // namespace kx
