/*
 * Runs text commands against a DriveBus and its simulated drives, for poking the simulation from a
 * console. execute() splits a line into words and matches the first word, case-insensitively,
 * against fixed commands. It parses station numbers and values in decimal or 0x-hex, then changes
 * one drive or the bus. It answers with "ok", the data asked for, or a usage line. An empty line
 * or an unknown command gets help().
 */
#include "sim/SimConsole.h"

#include "comm/RegisterMap.h"
#include "sim/DriveBus.h"
#include "sim/SimulatedDrive.h"

#include <QStringList>

namespace kx {

QString SimConsole::help()
{
    return QStringLiteral("commands:\n"
                          "  status [STATION]            status word, mode and output frequency\n"
                          "  fault STATION WORD1 [WORD2] raise faults (bits of registers 33, 34)\n"
                          "  alarm STATION WORD          set the alarm word (register 35)\n"
                          "  reset STATION               clear the faults, as command word 8 does\n"
                          "  inject KIND [COUNT]         spoil the next replies: noreply, late, truncated,\n"
                          "                              crc, station, noise, duplicate, trailing, cut5,\n"
                          "                              stale (again after the next request), late2\n"
                          "  dump STATION                every parameter register and its value, one\n"
                          "                              \"register value\" line each, then \"end\"\n"
                          "  program-mode STATION allow|refuse|ignore\n"
                          "                              how the drive takes a request for program mode\n"
                          "  fault-rate R                probability 0..1 of a random spoiled reply\n"
                          "  terminals STATION WORD      close input terminals (bits of register 44)\n"
                          "  load STATION PERCENT        mechanical load, 0..150 % of rated torque\n"
                          "  help");
}

QString SimConsole::execute(const QString& line)
{
    // simplified() collapses runs of whitespace, so a tab or several spaces between words still
    // separate them.
    const QStringList words = line.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return help();
    const QString command = words.first().toLower();
    // A missing word counts as a failed parse and gives 0. "0x1F" and "31" both give 31.
    auto number = [&](int index, bool* ok) -> uint {
        if (index >= words.size()) {
            *ok = false;
            return 0;
        }
        const QString& w = words[index];
        return w.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? w.mid(2).toUInt(ok, 16)
                                                                      : w.toUInt(ok, 10);
    };
    // Word 1 must parse as a number and name a station on the bus. Otherwise ok is false and the
    // result is null.
    auto drive = [&](bool* ok) -> SimulatedDrive* {
        const uint s = number(1, ok);
        SimulatedDrive* d = *ok ? m_bus.station(int(s)) : nullptr;
        *ok = d != nullptr;
        return d;
    };
    bool ok = true;
    if (command == QLatin1String("status")) {
        QStringList lines;
        // Stations are listed in address order. With a filter, only the matching address is
        // listed. A filter that does not parse gives 0, which matches no station and so answers
        // "no such station".
        for (int s = 1; s <= 31; ++s) {
            SimulatedDrive* d = m_bus.station(s);
            if (!d || (words.size() > 1 && number(1, &ok) != uint(s)))
                continue;
            quint16 status = 0;
            quint16 f1 = 0;
            quint16 f2 = 0;
            d->readRegister(DriveRegister::Status, status);
            d->readRegister(DriveRegister::Fault1, f1);
            d->readRegister(DriveRegister::Fault2, f2);
            lines << QStringLiteral("station %1: status 0x%2, %3 mode, %4 Hz, faults 0x%5 0x%6")
                         .arg(s)
                         .arg(status, 4, 16, QLatin1Char('0'))
                         .arg(d->programMode() ? QStringLiteral("program") : QStringLiteral("drive"))
                         .arg(d->outputFrequency(), 0, 'f', 2)
                         .arg(f1, 4, 16, QLatin1Char('0'))
                         .arg(f2, 4, 16, QLatin1Char('0'));
        }
        return lines.isEmpty() ? QStringLiteral("no such station") : lines.join(QLatin1Char('\n'));
    }
    if (command == QLatin1String("fault")) {
        SimulatedDrive* d = drive(&ok);
        // WORD2 is optional and defaults to 0. Both words must fit in 16 bits, since the drive
        // takes them as quint16.
        const uint w1 = ok ? number(2, &ok) : 0;
        bool ok2 = true;
        const uint w2 = words.size() > 3 ? number(3, &ok2) : 0;
        if (!d || !ok || !ok2 || w1 > 0xFFFF || w2 > 0xFFFF)
            return QStringLiteral("usage: fault STATION WORD1 [WORD2]");
        d->raiseFault(quint16(w1), quint16(w2));
        return QStringLiteral("ok");
    }
    if (command == QLatin1String("reset")) {
        SimulatedDrive* d = drive(&ok);
        if (!d)
            return QStringLiteral("usage: reset STATION");
        // The fault is cleared through the same command-register write a master would send, not by
        // changing the fault words directly.
        d->writeRegister(DriveRegister::Command, CommandWord::FaultReset);
        return QStringLiteral("ok");
    }
    if (command == QLatin1String("inject")) {
        static const struct
        {
            const char* name;
            BusFault fault;
        } kKinds[] = {{"noreply", BusFault::NoReply},      {"late", BusFault::Late},
                      {"truncated", BusFault::Truncated},  {"crc", BusFault::CorruptCrc},
                      {"station", BusFault::WrongStation}, {"noise", BusFault::Noise},
                      {"duplicate", BusFault::Duplicate},  {"trailing", BusFault::Trailing},
                      {"cut5", BusFault::CutToFive},       {"stale", BusFault::StaleCopy},
                      {"late2", BusFault::LateTwice}};
        const QString kind = words.value(1).toLower();
        // COUNT defaults to 1 and must be 1 to 1000. A bad count or an unknown kind falls through
        // to the usage line.
        const uint count = words.size() > 2 ? number(2, &ok) : 1;
        for (const auto& k : kKinds) {
            if (kind == QLatin1String(k.name) && ok && count >= 1 && count <= 1000) {
                m_bus.injectFault(k.fault, int(count));
                return QStringLiteral("ok");
            }
        }
        return QStringLiteral(
            "usage: inject noreply|late|truncated|crc|station|noise|duplicate|trailing|cut5|stale|late2 "
            "[COUNT]");
    }
    if (command == QLatin1String("dump")) {
        // What the drive holds, read beside the bus: a check that does not trust the master.
        SimulatedDrive* d = drive(&ok);
        if (!d)
            return QStringLiteral("usage: dump STATION");
        QStringList lines;
        // Registers are printed in decimal with their values, and "end" follows even when the
        // drive holds no parameters.
        for (const auto& [reg, word] : d->parameterWords())
            lines << QStringLiteral("%1 %2").arg(reg).arg(word);
        lines << QStringLiteral("end");
        return lines.join(QLatin1Char('\n'));
    }
    if (command == QLatin1String("program-mode")) {
        SimulatedDrive* d = drive(&ok);
        const QString how = words.value(2).toLower();
        using Requests = SimulatedDrive::ProgramModeRequests;
        if (!d || (how != QLatin1String("allow") && how != QLatin1String("refuse") &&
                   how != QLatin1String("ignore")))
            return QStringLiteral("usage: program-mode STATION allow|refuse|ignore");
        // Only the three listed words get past the check above, so anything not "allow" or
        // "refuse" here is "ignore".
        d->setProgramModeRequests(how == QLatin1String("allow")    ? Requests::Allow
                                  : how == QLatin1String("refuse") ? Requests::Refuse
                                                                   : Requests::Ignore);
        return QStringLiteral("ok");
    }
    // The commands that set one number of one drive.
    static const struct
    {
        const char* name;
        uint maximum;
        const char* usage;
        // Each entry gives the command's name, the largest value it accepts, its usage line and a
        // non-capturing lambda that applies the value. That lets all three commands share one
        // parse-and-check path below.
        void (*apply)(SimulatedDrive&, uint);
    } kSettings[] = {
        {"alarm", 0xFFFF, "usage: alarm STATION WORD",
         [](SimulatedDrive& d, uint w) { d.setAlarm(quint16(w)); }},
        {"terminals", 0xFF, "usage: terminals STATION WORD (0..0xFF)",
         [](SimulatedDrive& d, uint w) { d.setInputTerminals(quint16(w)); }},
        {"load", 150, "usage: load STATION PERCENT (0..150)",
         [](SimulatedDrive& d, uint percent) { d.setLoad(percent / 100.0); }},
    };
    for (const auto& setting : kSettings) {
        if (command != QLatin1String(setting.name))
            continue;
        SimulatedDrive* d = drive(&ok);
        const uint n = ok ? number(2, &ok) : 0;
        // The value must be unsigned and no larger than the entry's maximum: "terminals 1 0x100"
        // is refused, "terminals 1 0xFF" is accepted.
        if (!d || !ok || n > setting.maximum)
            return QString::fromLatin1(setting.usage);
        setting.apply(*d, n);
        return QStringLiteral("ok");
    }
    if (command == QLatin1String("fault-rate")) {
        // A missing rate is an empty word, which does not parse and so gets the usage line.
        const double rate = words.value(1).toDouble(&ok);
        if (!ok || rate < 0.0 || rate > 1.0)
            return QStringLiteral("usage: fault-rate R (0..1)");
        m_bus.setFaultRate(rate);
        return QStringLiteral("ok");
    }
    return help();
}

} // namespace kx
