/*
 * Declares the serial-line options shared by the register commands, turns their parsed values into
 * SerialSettings and a port target, and reads the register and value words of those commands.
 * addLinkOptions must run before parsing, and applyLinkOptions reads the parsed values afterwards,
 * checking each range and stopping at the first bad one with a single ERROR line.
 * parseRegisterCommand chains option setup, parsing and word checks. After the parse it leaves
 * exitCode at 2 for any bad argument and at 0 on success. exitStatusText is appended to each
 * command's description so that --help ends with the status table.
 */
#include "cli/LinkOptions.h"

#include "cli/CommandLine.h"

#include "comm/PortDeviceMap.h"
#include "comm/SerialSettings.h"
#include "comm/SystemSerialPort.h"
#include "services/SettingsStore.h"

#include <QCommandLineParser>
#include <QStringList>
#include <QTextStream>

namespace kx {

void addLinkOptions(QCommandLineParser& parser)
{
    // --port has no default, so applyLinkOptions fails when it is not given.
    parser.addOption({QStringLiteral("port"), QStringLiteral("Device path (/dev/ttyUSB0) or Com1..Com8."),
                      QStringLiteral("DEV")});
    // Every default is text and goes through the same range checks in applyLinkOptions as a typed
    // value.
    parser.addOption({QStringLiteral("station"), QStringLiteral("Station address 1-31."), QStringLiteral("N"),
                      QStringLiteral("1")});
    parser.addOption({QStringLiteral("baud"), QStringLiteral("1200, 2400, 4800 or 9600."),
                      QStringLiteral("RATE"), QStringLiteral("2400")});
    parser.addOption({QStringLiteral("parity"), QStringLiteral("none, odd or even."), QStringLiteral("P"),
                      QStringLiteral("none")});
    parser.addOption(
        {QStringLiteral("data-bits"), QStringLiteral("7 or 8."), QStringLiteral("N"), QStringLiteral("8")});
    parser.addOption(
        {QStringLiteral("stop-bits"), QStringLiteral("1 or 2."), QStringLiteral("N"), QStringLiteral("2")});
    parser.addOption(
        {QStringLiteral("echo"), QStringLiteral("The line echoes every request (two-wire RS485).")});
    parser.addOption({QStringLiteral("response-delay"), QStringLiteral("Reply timer period, 5-2000 ms."),
                      QStringLiteral("MS"), QStringLiteral("10")});
    parser.addOption({QStringLiteral("transmission-delay"),
                      QStringLiteral("Pause before each send, 0-100 ms."), QStringLiteral("MS"),
                      QStringLiteral("1")});
    parser.addOption(
        {QStringLiteral("trace"),
         QStringLiteral("Print every frame sent and received, with a millisecond time stamp and the "
                        "outcome, on stderr.")});
    parser.addOption(
        {QStringLiteral("stats"),
         QStringLiteral("Print the line statistics (exchanges, retries, time-outs, CRC errors, stray "
                        "bytes, refusals, reply times) on stderr at the end.")});
}

QString exitStatusText()
{
    // The two leading line breaks set the table apart from the description it is appended to.
    return QStringLiteral(
        "\n\nExit status (the same for every command):\n"
        "  0  done\n"
        "  1  failed: not done, or not all of it (the reason is on stderr)\n"
        "  2  bad options or arguments (nothing was done)\n"
        "  3  done with warnings: something was left out as the rules allow (a value skipped on\n"
        "     read, a parameter not written whose drive value differs from the file's, a listed\n"
        "     station that did not answer); each is a NOTE line on stderr\n"
        "  4  done, and differences found (compare, diff)\n");
}

bool parseWord(const QString& text, quint16& word)
{
    bool ok = false;
    // A "0x" or "0X" prefix means hex, anything else decimal: "0x1F" gives 31, "65536" fails the
    // range check, and "-1" or an empty string fails the conversion.
    const uint v = text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? text.mid(2).toUInt(&ok, 16)
                                                                             : text.toUInt(&ok, 10);
    if (!ok || v > 0xFFFF)
        return false;
    word = quint16(v);
    return true;
}

bool applyLinkOptions(const QCommandLineParser& parser, SerialSettings& s, SystemSerialPort& port, bool& echo,
                      QTextStream& err)
{
    // On failure out keeps its old value and the message names the option with its inclusive
    // range, e.g. "--station must be 1..31".
    auto intOption = [&](const char* name, int lo, int hi, int& out) {
        bool ok = false;
        const int v = parser.value(QLatin1String(name)).toInt(&ok);
        if (!ok || v < lo || v > hi) {
            err << "ERROR: --" << name << " must be " << lo << ".." << hi << '\n';
            return false;
        }
        out = v;
        return true;
    };
    const QString portText = parser.value(QStringLiteral("port"));
    if (portText.isEmpty()) {
        err << "ERROR: --port is required (a device path or Com1..Com8)\n";
        return false;
    }
    int baud = 0;
    // The || chain stops at the first bad option, so only one error is printed. --baud accepts
    // 1..1000000 here only to reject non-numbers; indexOfBaudRate below decides whether the rate
    // is supported.
    if (!intOption("station", 1, 31, s.stationAddress) || !intOption("baud", 1, 1000000, baud) ||
        !intOption("data-bits", 7, 8, s.dataBits) || !intOption("stop-bits", 1, 2, s.stopBits) ||
        !intOption("response-delay", 5, 2000, s.responseDelay) ||
        !intOption("transmission-delay", 0, 100, s.transmissionDelay))
        return false;
    // A negative index means the rate is not one of the supported ones, e.g. 19200.
    s.baudIndex = SerialSettings::indexOfBaudRate(baud);
    if (s.baudIndex < 0) {
        err << "ERROR: --baud must be 1200, 2400, 4800 or 9600\n";
        return false;
    }
    const QString parity = parser.value(QStringLiteral("parity")).toLower();
    static const QStringList kParities{QStringLiteral("none"), QStringLiteral("odd"), QStringLiteral("even")};
    // The parity index follows kParities: none 0, odd 1, even 2. The text is lower-cased first, so
    // "ODD" is accepted.
    s.parityIndex = int(kParities.indexOf(parity));
    if (s.parityIndex < 0) {
        err << "ERROR: --parity must be none, odd or even\n";
        return false;
    }
    echo = parser.isSet(QStringLiteral("echo"));
    s.echoBack = echo;

    // A positive number from the name selects a mapped port: the device map is loaded from the
    // stored settings and portIndex is that number less one (Com3 gives 2). Any other text is
    // taken as a device path that overrides the map, with portIndex 0.
    const int portNumber = PortDeviceMap::portNumberOfName(portText);
    if (portNumber > 0) {
        SettingsStore store;
        port.deviceMap().load(store);
        s.portIndex = portNumber - 1;
    } else {
        port.setDeviceOverride(portText);
        s.portIndex = 0;
    }
    return true;
}

bool parseRegisterCommand(QCommandLineParser& parser, const QString& name, const QStringList& arguments,
                          QTextStream& out, QTextStream& err, int& exitCode, quint16& reg, quint16* value)
{
    addLinkOptions(parser);
    // The status table is appended before parsing so that --help, handled inside parseCommandLine,
    // already shows it.
    parser.setApplicationDescription(parser.applicationDescription() + exitStatusText());
    parser.addOption({QStringLiteral("register"), QStringLiteral("Register number (decimal or 0x hex)."),
                      QStringLiteral("R")});
    // --value is offered only when the caller passes somewhere to put it.
    if (value)
        parser.addOption({QStringLiteral("value"), QStringLiteral("16-bit value (decimal or 0x hex)."),
                          QStringLiteral("V")});
    // On false, exitCode is whatever parseCommandLine set (help shown or a parse error).
    if (!parseCommandLine(parser, name, arguments, out, err, exitCode))
        return false;
    // From here every failure is a bad argument, so status 2 is set first and reset to 0 only when
    // all checks pass.
    exitCode = 2;
    if (!parser.positionalArguments().isEmpty()) {
        err << "ERROR: unexpected argument " << parser.positionalArguments().first() << '\n';
        return false;
    }
    // An absent --register reads as an empty string, which parseWord rejects, so the option is in
    // effect required.
    if (!parseWord(parser.value(QStringLiteral("register")), reg)) {
        err << "ERROR: --register must be a number 0..65535\n";
        return false;
    }
    if (value && !parseWord(parser.value(QStringLiteral("value")), *value)) {
        err << "ERROR: --value must be a number 0..65535\n";
        return false;
    }
    exitCode = 0;
    return true;
}

} // namespace kx
