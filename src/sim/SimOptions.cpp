/*
 * Turns the simulator's command line into option fields, then applies them to a DriveBus. parse
 * walks the arguments left to right and fills fields in place, so a later copy of an option
 * overrides an earlier one and options not given keep their initialised defaults. It stops at the
 * first bad argument and puts the message in error. configure is meant to run after a successful
 * parse: it adds every station, then copies the line, echo, pacing, timing, fault and seed
 * settings to the bus.
 */
#include "sim/SimOptions.h"

#include "sim/DriveBus.h"

#include <algorithm>
#include <iterator>

namespace kx {

// The defaults this help text names match the field initialisers in SimOptions.
QString SimOptions::usage()
{
    return QStringLiteral(
        "usage: kx300-sim [options]\n"
        "Serves simulated KX300 drives (Modbus RTU, functions 03 and 06) on a pseudo-terminal\n"
        "and prints its device path on the first line.\n\n"
        "  --stations LIST     station addresses, e.g. 1,3 (default 1)\n"
        "  --type CODE         drive type code, Sn-01 (default 1)\n"
        "  --firmware INDEX    firmware generation, firmware list position 0-4 (default 4)\n"
        "  --baud RATE         line speed for byte pacing (default 2400)\n"
        "  --parity P          none|odd|even (default none; see below)\n"
        "  --data-bits N       7 or 8 (default 8; see below)\n"
        "  --stop-bits N       1 or 2 (default 2)\n"
        "  --echo              echo every request ahead of the reply (two-wire RS485)\n"
        "  --no-pacing         send replies at once instead of at the line's speed\n"
        "  --any-line          answer whatever baud rate and stop bits the client sets\n"
        "  --latency-ms MS     drive reply latency after the request (default 2)\n"
        "  --fault-rate R      probability 0..1 that a reply is spoiled (default 0): no reply, late,\n"
        "                      truncated, CRC swapped, wrong station, noise burst ahead, duplicated,\n"
        "                      garbage behind, cut to an exception's five bytes, sent again just after\n"
        "                      the next request (stale), late and duplicated\n"
        "  --late-ms MS        delay of a late reply (default 300)\n"
        "  --seed N            seed of the fault injection; a seed replays the same faults (default 1)\n"
        "  --link PATH         also make PATH a symbolic link to the pty (replaced if it is one)\n"
        "  --tcp HOST:PORT     serve raw RTU frames on TCP instead of a pty, as a serial device\n"
        "                      server does (port 0: any free port)\n"
        "  --modbus-tcp HOST:PORT  serve Modbus TCP (MBAP) instead of a pty, as a gateway does\n"
        "The first line printed is where to connect: the pty's path, or tcp://HOST:PORT or\n"
        "modbus-tcp://HOST:PORT.\n\n"
        "A pseudo-terminal carries the speed and the stop bits a client sets, and the drives judge\n"
        "those; it carries no parity and no data-bit count (many kernels refuse them on a pty), so\n"
        "for these the drives take the client's word, as with --any-line.\n\n"
        "Standard input takes commands while it runs (\"help\" lists them).\n");
}

bool SimOptions::parse(const QStringList& arguments, QString& error)
{
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        // Consumes the argument after the option by advancing i, so the outer loop never reads a
        // value as an option; at the end of the list it reports that the option needs a value.
        auto value = [&](QString& out) {
            if (i + 1 >= arguments.size()) {
                error = a + QStringLiteral(" needs a value");
                return false;
            }
            out = arguments[++i];
            return true;
        };
        // Reads the next argument as a whole number within lo..hi inclusive. For example,
        // --data-bits 9 fails with "--data-bits: 9 is not in 7..8", and text that toInt cannot
        // read fails with the same message.
        auto number = [&](int& out, int lo, int hi) {
            QString text;
            if (!value(text))
                return false;
            bool ok = false;
            const int v = text.toInt(&ok);
            if (!ok || v < lo || v > hi) {
                error = QStringLiteral("%1: %2 is not in %3..%4").arg(a, text).arg(lo).arg(hi);
                return false;
            }
            out = v;
            return true;
        };
        // The options that take a whole number in a range.
        const struct
        {
            const char* name;
            int* field;
            int lo;
            int hi;
        } numbers[] = {{"--type", &driveTypeCode, 0, 255},      {"--firmware", &firmwareIndex, 0, 255},
                       {"--baud", &line.baudRate, 50, 4000000}, {"--data-bits", &line.dataBits, 7, 8},
                       {"--stop-bits", &line.stopBits, 1, 2},   {"--latency-ms", &latencyMs, 0, 60000},
                       {"--late-ms", &lateMs, 0, 60000}};
        // Each table entry points at the field it fills, so one lookup serves every ranged option;
        // a match skips the chain of string options below.
        const auto numeric = std::find_if(std::begin(numbers), std::end(numbers),
                                          [&a](const auto& n) { return a == QLatin1String(n.name); });
        if (numeric != std::end(numbers)) {
            if (!number(*numeric->field, numeric->lo, numeric->hi))
                return false;
            continue;
        }
        QString text;
        if (a == QLatin1String("--stations")) {
            if (!value(text))
                return false;
            // A repeated --stations replaces the earlier list. Empty parts are skipped, so "1,,3"
            // gives stations 1 and 3, while "," gives none and fails below; duplicates pass here
            // and configure reports them.
            stations.clear();
            for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                bool ok = false;
                const int s = part.trimmed().toInt(&ok);
                if (!ok || s < 1 || s > 31) {
                    error = QStringLiteral("--stations: %1 is not a station 1..31").arg(part);
                    return false;
                }
                stations << s;
            }
            if (stations.isEmpty()) {
                error = QStringLiteral("--stations: no station given");
                return false;
            }
        } else if (a == QLatin1String("--parity")) {
            if (!value(text))
                return false;
            // Matched without regard to case and stored as 0 for none, 1 for odd and 2 for even.
            const QString p = text.toLower();
            if (p == QLatin1String("none"))
                line.parity = 0;
            else if (p == QLatin1String("odd"))
                line.parity = 1;
            else if (p == QLatin1String("even"))
                line.parity = 2;
            else {
                error = QStringLiteral("--parity: none, odd or even");
                return false;
            }
        } else if (a == QLatin1String("--echo")) {
            echo = true;
        } else if (a == QLatin1String("--link")) {
            if (!value(linkPath))
                return false;
        } else if (a == QLatin1String("--tcp") || a == QLatin1String("--modbus-tcp")) {
            if (!value(text))
                return false;
            const int colon = int(text.lastIndexOf(QLatin1Char(':')));
            bool ok = false;
            const uint port = text.mid(colon + 1).toUInt(&ok);
            if (colon <= 0 || !ok || port > 65535) {
                error = a + QStringLiteral(": HOST:PORT, e.g. 127.0.0.1:5020");
                return false;
            }
            // Whichever of --tcp and --modbus-tcp comes last sets both the mode and the address.
            network = a == QLatin1String("--tcp") ? Network::RawTcp : Network::ModbusTcp;
            listenHost = text.left(colon);
            listenPort = quint16(port);
        } else if (a == QLatin1String("--any-line")) {
            checkLine = false;
        } else if (a == QLatin1String("--no-pacing")) {
            pacing = false;
        } else if (a == QLatin1String("--fault-rate")) {
            if (!value(text))
                return false;
            bool ok = false;
            // Both ends of the range are inclusive, so 0 and 1 are accepted.
            faultRate = text.toDouble(&ok);
            if (!ok || faultRate < 0.0 || faultRate > 1.0) {
                error = QStringLiteral("--fault-rate: a number from 0 to 1");
                return false;
            }
        } else if (a == QLatin1String("--seed")) {
            if (!value(text))
                return false;
            bool ok = false;
            seed = text.toUInt(&ok);
            if (!ok) {
                error = QStringLiteral("--seed: a whole number");
                return false;
            }
        } else {
            error = QStringLiteral("unknown option ") + a;
            return false;
        }
    }
    return true;
}

// Stations are added in list order, and the loop stops at the first failure, leaving the stations
// already added on the bus. The other settings are applied only when every station was added.
// checkLine, linkPath and the network fields are not applied here.
bool SimOptions::configure(DriveBus& bus, QString& error) const
{
    for (int s : stations) {
        if (!bus.addStation(s, driveTypeCode, firmwareIndex)) {
            // addStation gives no reason for a failure. If a station already exists at that
            // address, the failure is taken as a duplicate; otherwise it is blamed on the type and
            // firmware pair.
            error = bus.station(s) ? QStringLiteral("station %1 given twice").arg(s)
                                   : QStringLiteral("drive type %1 with firmware %2 is not a KX300 drive")
                                         .arg(driveTypeCode)
                                         .arg(firmwareIndex);
            return false;
        }
    }
    bus.setLine(line);
    bus.setEcho(echo);
    bus.setPacing(pacing);
    bus.setLatencyMs(latencyMs);
    bus.setLateMs(lateMs);
    bus.setFaultRate(faultRate);
    bus.setSeed(seed);
    return true;
}

} // namespace kx
