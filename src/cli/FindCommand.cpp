/*
 * Searches a port for drives whose line settings are unknown, handing the station list and
 * response delay to LineFinder, which tries each candidate setting. A SIGINT handler sets an
 * atomic flag that the finder polls through its stop callback, and the previous handler is put
 * back once the run returns. Found drives go to stdout as tab-separated rows or JSON. The budget,
 * progress lines and errors go to stderr.
 */
#include "cli/FindCommand.h"

#include "cli/CommandLine.h"
#include "cli/FleetCommands.h"
#include "cli/JsonOutput.h"
#include "cli/LinkOptions.h"
#include "cli/LinkReport.h"

#include "comm/LineFinder.h"
#include "comm/SerialSettings.h"
#include "comm/SystemSerialPort.h"

#include <QCommandLineParser>

#include <atomic>
#include <csignal>

namespace kx {

namespace {

// Atomic because the signal handler writes it while the finder's stop callback reads it.
std::atomic<bool> g_interrupted{false};

extern "C" void onInterrupt(int)
{
    g_interrupted = true;
}

// 1 is odd, 2 is even, and any other value is none.
const char* parityName(int parity)
{
    return parity == 1 ? "odd" : parity == 2 ? "even" : "none";
}

} // namespace

int runFindCommand(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Finds drives whose line settings are unknown: tries every speed, parity and stop-bit setting the "
        "drives "
        "support, fastest likely first, and prints each drive found as station, baud, parity, data bits, "
        "stop bits "
        "(tab-separated). The time budget is printed before the search starts; Ctrl+C stops it cleanly."));
    parser.addOption({QStringLiteral("stations"), QStringLiteral("Stations to look for (1-31, 1,3,5-7)."),
                      QStringLiteral("LIST"), QStringLiteral("1-31")});
    addLinkOptions(parser);
    addJsonOption(parser);
    parser.setApplicationDescription(parser.applicationDescription() + exitStatusText());
    int exitCode = 0;
    if (!parseCommandLine(parser, QStringLiteral("find"), arguments, out, err, exitCode))
        return exitCode;
    QList<int> stations;
    if (!parseStationList(parser.value(QStringLiteral("stations")), stations)) {
        err << "ERROR: --stations takes stations 1..31 such as 1-31 or 1,3,5-7\n";
        return kExitBadOptions;
    }
    // These are refused only when given explicitly on the command line, since isSet ignores
    // defaults.
    for (const char* fixed : {"baud", "parity", "stop-bits", "data-bits"}) {
        if (parser.isSet(QLatin1String(fixed))) {
            err << "ERROR: find tries every setting itself; --" << fixed << " is not taken\n";
            return kExitBadOptions;
        }
    }
    SerialSettings settings;
    SystemSerialPort port;
    bool echo = false;
    // Still needed for the port, the echo flag and the response delay.
    if (!applyLinkOptions(parser, settings, port, echo, err))
        return kExitBadOptions;
    LineFinder finder(port);
    finder.setEcho(echo);
    const int delay = settings.responseDelay;
    const qint64 budgetUs = LineFinder::budgetUs(int(stations.size()), delay);
    err << "find: " << LineFinder::candidateSettings().size() << " settings x " << stations.size()
        << " station(s), at most " << QString::number(double(budgetUs) / 1e6, 'f', 1) << " s\n";
    err.flush();

    // Reset before the handler goes in, so an interrupt from an earlier run in this process does
    // not stop this one.
    g_interrupted = false;
    auto previous = std::signal(SIGINT, onInterrupt);
    finder.setStopRequested([] { return g_interrupted.load(); });
    LineSettings shown{0, 0, 8, 2};
    // A line is printed only when baud, parity or stop bits differ from the last one printed, so
    // probing many stations at one setting shows a single line. Data bits are not compared.
    finder.setProgress([&err, &shown](const LineFinder::Progress& p) {
        if (shown.baudRate != p.line.baudRate || shown.parity != p.line.parity ||
            shown.stopBits != p.line.stopBits) {
            shown = p.line;
            err << "trying " << LineFinder::settingText(p.line) << '\n';
            err.flush();
        }
    });
    // The finder takes a port number, one above the zero-based portIndex. False means the port did
    // not open, and the old handler is restored before that is reported.
    const bool opened = finder.run(settings.portIndex + 1, stations, delay);
    std::signal(SIGINT, previous);
    if (!opened) {
        err << "ERROR: Unable to open the selected Communication port!";
        if (!port.openErrorDetail().isEmpty())
            err << " (" << port.openErrorDetail() << ')';
        err << '\n';
        return kExitFailed;
    }
    if (!finder.refusedSettings().isEmpty())
        err << "NOTE: the port refused " << finder.refusedSettings().join(QStringLiteral(", "))
            << "; drives set that way cannot be found on it\n";
    if (jsonWanted(parser)) {
        QJsonArray drives;
        for (const LineFinder::Found& f : finder.found())
            drives.append(QJsonObject{{QStringLiteral("station"), f.station},
                                      {QStringLiteral("baud"), int(f.line.baudRate)},
                                      {QStringLiteral("parity"), QLatin1String(parityName(f.line.parity))},
                                      {QStringLiteral("dataBits"), f.line.dataBits},
                                      {QStringLiteral("stopBits"), f.line.stopBits}});
        // "complete" is false after Ctrl+C, when the list holds only the drives found so far.
        printJson(out, {{QStringLiteral("drives"), drives}, {QStringLiteral("complete"), !finder.stopped()}});
    } else {
        for (const LineFinder::Found& f : finder.found())
            out << f.station << '\t' << f.line.baudRate << '\t' << parityName(f.line.parity) << '\t'
                << f.line.dataBits << '\t' << f.line.stopBits << '\n';
    }
    // Checked after printing, so an interrupted search still shows what it found but exits as
    // failed.
    if (finder.stopped()) {
        err << "ERROR: stopped after " << finder.probesDone()
            << " probe(s); the drives above are those found so far\n";
        return kExitFailed;
    }
    if (finder.found().isEmpty()) {
        err << "ERROR: no drive answered at any setting\n";
        return kExitFailed;
    }
    return kExitOk;
}

} // namespace kx
