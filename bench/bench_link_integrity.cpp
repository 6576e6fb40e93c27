// Link integrity under faults, against the in-process simulator (type 21, newest firmware).
//
// fault-rate: read all at 9600 baud 8N2 with byte pacing, fault-free and with one reply in
// twenty spoiled (fault rate 0.05), alternately over a few seeds in the same run; prints both
// times and their ratio (goal: at most 1.3).
//
// soak: read all, then write all of changed values, over many seeds and fault rates from 0.02
// to 0.3. After each command the drive's registers are compared with program memory on the
// simulator's side (not through our read path). Prints runs, silent wrong values (must be 0),
// loud failures and retries per 1,000 exchanges. Unpaced by default (fast); --paced runs it at
// 9600 baud with byte pacing.
//
// usage: bench_link_integrity [fault-rate] [soak] [--seeds N] [--paced]

#include "TransferRig.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <memory>

using namespace kx;

namespace {

// One drive on a bus and the whole transfer layer of the program on top of it (the tests' rig,
// at 9600 baud; paced with the program's own timer periods, or unpaced with short ones).
struct Bench : TransferRig
{
    // Timing needs the real clock; the soak runs in the rig's virtual time, so its verdicts do not
    // depend on how busy the machine is.
    Bench(bool paced, double faultRate, quint32 seed, bool realTime = false)
    {
        if (realTime) {
            bus.setClock(nullptr);
            link.clock().setVirtualTime(false);
        }
        bus.addStation(1, 21, 4);
        bus.setPacing(paced);
        bus.setLatencyMs(paced ? 2 : 0);
        // Late: three reply windows after the drive's time, as kx300-sim's default is.
        bus.setLateMs(paced ? 300 : 150);
        bus.setSeed(seed);
        bus.setFaultRate(faultRate);
        settings.baudIndex = 3;
        settings.transmissionDelay = paced ? 1 : 0;
        if (paced)
            link.clock().setTestPeriods(0, 0);
        link.ApplySerialSettings();
        engine.setProgress(nullptr);
        preferences.OverviewAfterRead = false;
        memory.changeSelection(4, 21);
    }

    // Active parameters whose program value the drive does not hold.
    int differences()
    {
        int n = 0;
        SimulatedDrive& drive = *bus.station(1);
        for (int i = 0; i < memory.table.count(); ++i) {
            const ParameterRecord& r = memory.table.at(i);
            quint16 held = 0;
            if (!memory.isActive(r) || r.AccessLevel > 0 || drive.readRegister(r.Register, held) != 0)
                continue;
            n += held != valueToRegister(r, memory.value(r));
        }
        return n;
    }
};

double readAllMs(bool paced, double rate, quint32 seed)
{
    Bench b(paced, rate, seed, true);
    QElapsedTimer t;
    t.start();
    const bool ok = b.engine.ReadAll(0);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    return ok ? ms : -ms;
}

void faultRate(QTextStream& out, int seeds)
{
    double clean = 0;
    double faulty = 0;
    int failed = 0;
    for (int s = 1; s <= seeds; ++s) {
        clean += std::abs(readAllMs(true, 0.0, quint32(s)));
        const double f = readAllMs(true, 0.05, quint32(s));
        failed += f < 0;
        faulty += std::abs(f);
    }
    out << QStringLiteral(
               "read all, 9600 baud 8N2, paced, %1 seeds: fault-free %2 ms, fault rate 0.05 %3 ms, "
               "ratio %4 (goal <= 1.3); %5 faulty runs failed loudly\n")
               .arg(seeds)
               .arg(clean / seeds, 0, 'f', 0)
               .arg(faulty / seeds, 0, 'f', 0)
               .arg(faulty / clean, 0, 'f', 3)
               .arg(failed);
    out.flush();
}

void soak(QTextStream& out, int seeds, bool paced)
{
    const double rates[] = {0.02, 0.05, 0.1, 0.2, 0.3};
    int runs = 0, silent = 0, loud = 0;
    qint64 exchanges = 0, retries = 0;
    for (const double rate : rates) {
        int rateRuns = 0, rateSilent = 0, rateLoud = 0;
        qint64 rateExchanges = 0, rateRetries = 0;
        for (int s = 1; s <= seeds; ++s) {
            Bench b(paced, rate, quint32(1000 * rate + s));
            // Read all.
            ++rateRuns;
            if (b.commands.ReadAllCommand())
                rateSilent += b.differences() > 0;
            else
                ++rateLoud;
            // Write all of changed values (answering "Overwrite drive settings!").
            for (const char* code : {"Bn-01", "Bn-02", "Cn-09", "Sn-04", "An-01"}) {
                ParameterRecord& r = *b.memory.table.findCode(QLatin1String(code));
                b.memory.setValue(r, r.isList() ? r.Min : (b.memory.value(r) == r.Min ? r.Max : r.Min));
            }
            b.prompt.queueAnswer(PromptAnswer::Yes);
            b.preferences.VerifyDownload = true;
            ++rateRuns;
            if (b.commands.WriteAllCommand())
                rateSilent += b.differences() > 0;
            else
                ++rateLoud;
            rateExchanges += b.link.statistics().exchanges;
            rateRetries += b.link.statistics().retries;
        }
        out << QStringLiteral(
                   "fault rate %1: %2 runs, %3 silent wrong, %4 loud failures, %5 retries per 1000 "
                   "exchanges\n")
                   .arg(rate, 0, 'f', 2)
                   .arg(rateRuns)
                   .arg(rateSilent)
                   .arg(rateLoud)
                   .arg(rateExchanges ? 1000.0 * double(rateRetries) / double(rateExchanges) : 0.0, 0, 'f',
                        1);
        out.flush();
        runs += rateRuns;
        silent += rateSilent;
        loud += rateLoud;
        exchanges += rateExchanges;
        retries += rateRetries;
    }
    out << QStringLiteral(
               "soak (%1): %2 runs over %3 seeds, %4 silent wrong (must be 0), %5 loud failures, %6 retries "
               "per 1000 exchanges\n")
               .arg(paced ? QStringLiteral("paced, 9600 baud") : QStringLiteral("unpaced"))
               .arg(runs)
               .arg(seeds * int(std::size(rates)))
               .arg(silent)
               .arg(loud)
               .arg(exchanges ? 1000.0 * double(retries) / double(exchanges) : 0.0, 0, 'f', 1);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments().mid(1);
    const int index = int(args.indexOf(QStringLiteral("--seeds")));
    const bool all = !args.contains(QStringLiteral("fault-rate")) && !args.contains(QStringLiteral("soak"));
    const bool paced = args.contains(QStringLiteral("--paced"));
    if (all || args.contains(QStringLiteral("fault-rate")))
        faultRate(out, index >= 0 ? qMax(1, args.value(index + 1).toInt()) : 5);
    if (all || args.contains(QStringLiteral("soak")))
        soak(out, index >= 0 ? qMax(1, args.value(index + 1).toInt()) : 20, paced);
    return 0;
}
