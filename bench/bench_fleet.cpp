// Fleet backup over two lines at once: two kx300-sim lines of four drives each (9600 baud 8N2,
// paced) backed up by kxlink-cli alone and then together, and the time together as a ratio to the
// slower line alone. Goal: at most 1.1 (the lines run side by side, not one after the other).
//
// usage: bench_fleet [--cli PATH] [--sim PATH]

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

QString startLine(QProcess& sim, const QString& path)
{
    sim.start(path, {"--stations", "1,2,3,4", "--type", "21", "--firmware", "4", "--baud", "9600",
                     "--latency-ms", "2"});
    if (!sim.waitForStarted(5000) || !sim.waitForReadyRead(5000))
        return {};
    return QString::fromLocal8Bit(sim.readLine()).trimmed();
}

// Seconds for one backup run over the given lines; negative when it failed.
double backup(const QString& cli, const QStringList& lines, const QString& dir)
{
    QStringList args{"backup", "--network", "1-4", "--out-dir", dir, "--baud", "9600"};
    for (const QString& line : lines)
        args << "--port" << line;
    QProcess p;
    QElapsedTimer t;
    t.start();
    p.start(cli, args);
    if (!p.waitForFinished(600000) || p.exitCode() != 0)
        return -1;
    return t.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QString bin = QCoreApplication::applicationDirPath();
    QString cli = bin + QStringLiteral("/../src/cli/kxlink-cli");
    QString simPath = bin + QStringLiteral("/../src/sim/kx300-sim");
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--cli"))
            cli = args[++i];
        else if (args[i] == QLatin1String("--sim"))
            simPath = args[++i];
    }
    QProcess simA;
    QProcess simB;
    const QString a = startLine(simA, simPath);
    const QString b = startLine(simB, simPath);
    if (a.isEmpty() || b.isEmpty()) {
        out << "kx300-sim did not start (" << simPath << ")\n";
        return 1;
    }
    QTemporaryDir dir;
    const double aloneA = backup(cli, {a}, dir.filePath("a"));
    const double aloneB = backup(cli, {b}, dir.filePath("b"));
    const double both = backup(cli, {a, b}, dir.filePath("both"));
    out << "line A alone " << QString::number(aloneA, 'f', 2) << " s, line B alone "
        << QString::number(aloneB, 'f', 2) << " s, both together " << QString::number(both, 'f', 2) << " s\n"
        << "ratio to the slower line alone: " << QString::number(both / qMax(aloneA, aloneB), 'f', 3)
        << " (goal at most 1.1)\n";
    simA.terminate();
    simB.terminate();
    simA.waitForFinished(2000);
    simB.waitForFinished(2000);
    return aloneA > 0 && aloneB > 0 && both > 0 ? 0 : 1;
}
