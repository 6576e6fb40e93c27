// Scans and loads a full trend recording (50,000 data lines, as the recorder writes them) and
// prints the time of each step and the peak memory of the process. Goal: scan + load under 1 s.
//
// usage: bench_trend_file [--lines N]

#include "PeakMemory.h"

#include "files/TrendFileReader.h"
#include "services/ScriptedPrompt.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTime>

using namespace kx;

namespace {

QByteArray recording(int lines)
{
    QByteArray text =
        "[FILE INFO]\r\n\r\nFILE TYPE  : Norvik KX300 FILE 2.10.00\r\n\r\n[DRIVE TYPE]\r\n\r\n4001\r\n\r\n"
        "[FLASH NO.]\r\n\r\n3\r\n\r\n\r\n[TREND RECORDER SIGNALS KX300]\r\n\r\n"
        "S1= 2;S2= 3;S3= 4;S4= 5;S5= 6;S6= 7;\r\n\r\n[TREND RECORDER DATA]\r\n";
    // Each data line is 90 bytes when the field numbers are single digits: six times "S1=" plus an
    // 8-wide value plus ";" makes 72, and "TM=" plus "hh:mm:ss:zzz" plus ";\r\n" makes 18.
    // Reserving this up front avoids repeated reallocation.
    text.reserve(text.size() + qsizetype(lines) * 90);
    const QTime start(8, 0);
    for (int i = 0; i < lines; ++i) {
        for (int k = 0; k < 6; ++k)
            text += "S" + QByteArray::number(k + 1) + "=" +
                    QByteArray::number((i * (k + 1)) % 6000 / 100.0, 'f', 2).rightJustified(8, ' ') + ";";
        // Time stamps start at 08:00 and advance 20 ms per line.
        text += "TM=" + start.addMSecs(i * 20).toString("hh:mm:ss:zzz").toLatin1() + ";\r\n";
    }
    return text;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    int lines = TrendFileReader::kMaxLines;
    const QStringList args = app.arguments();
    // `--lines` is only recognised as the first argument; otherwise the reader's `kMaxLines` is
    // used.
    if (args.size() > 2 && args.at(1) == QLatin1String("--lines"))
        lines = args.at(2).toInt();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("full.KXO"));
    {
        const QByteArray text = recording(lines);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) {
            out << "cannot write " << path << '\n';
            return 1;
        }
        out << "recording: " << lines << " lines, " << text.size() / 1024 << " KiB\n";
    }
    // Peak memory only ever grows, so the later difference shows how far scanning and loading
    // pushed the peak above what writing the file needed.
    const long before = peakKiB();
    ScriptedPrompt prompt;
    TrendFileReader reader(prompt);
    ScannedTrendFile header;
    QElapsedTimer t;
    t.start();
    if (!reader.ScanTrendFile(path, header)) {
        out << "scan failed\n";
        return 1;
    }
    const double scanMs = t.nsecsElapsed() / 1e6;
    t.restart();
    double sum = 0;
    // Rows 1 to `header.lines` are loaded. The callback adds each row's first value to `sum`, so
    // every parsed row is actually used.
    const bool loaded = reader.LoadTrendFile(path, header, 1, header.lines,
                                             [&](int, const QDateTime&, const TrendDataLine& row) {
                                                 sum += row.values[0];
                                                 return true;
                                             });
    const double loadMs = t.nsecsElapsed() / 1e6;
    out << "scan " << QString::number(scanMs, 'f', 1) << " ms, load " << QString::number(loadMs, 'f', 1)
        << " ms, total " << QString::number(scanMs + loadMs, 'f', 1) << " ms (goal < 1000), lines "
        << header.lines << (loaded ? "" : ", LOAD FAILED") << '\n'
        << "peak memory " << peakKiB() / 1024 << " MiB (" << (peakKiB() - before) / 1024
        << " MiB more than after writing the file)\n";
    // A failed load also shows in the exit status, not only in the printed line.
    return loaded ? 0 : 1;
}
