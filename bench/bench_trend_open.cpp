// "Open" of the trend window on a full recording: scan, drive match and load of 50,000 lines with
// six channels into the strip chart, through the load window, as the user runs it. Prints the
// time and the process's peak memory before and after. Goal: under 1 s.
//
// usage: bench_trend_open [--lines N]   (QT_QPA_PLATFORM=offscreen where there is no display)

#include "PeakMemory.h"

#include "comm/DriveLink.h"
#include "comm/PollOwner.h"
#include "comm/SerialSettings.h"
#include "model/DriveCatalogue.h"
#include "model/ProgramMemory.h"
#include "services/EventLog.h"
#include "services/ScriptedPrompt.h"
#include "services/SettingsStore.h"
#include "trend/TrendFileWriter.h"
#include "trend/ui/StripChart.h"
#include "trend/ui/TrendRecorderWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

using namespace kx;

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QTextStream out(stdout);
    int lines = TrendFileWriter::kMaxLines;
    const QStringList args = app.arguments();
    if (args.size() > 2 && args.at(1) == QLatin1String("--lines"))
        lines = args.at(2).toInt();
    QTemporaryDir dir;
    qputenv("TMPDIR", dir.path().toLocal8Bit());

    SerialSettings settings;
    ScriptedPrompt prompt;
    prompt.setFallbackAnswer(PromptAnswer::No);
    EventLog log;
    ProgramMemory memory;
    DriveLink link(settings, prompt, log);
    SettingsStore store(dir.filePath(QStringLiteral("kx.ini")));
    PollOwner owner;
    TrendRecorderWindow window(link, memory, prompt, store, log, owner);

    // The recording as the recorder's writer makes it: six signals, one line every 20 ms.
    TrendFileHeader header;
    header.date = QDate::currentDate();
    header.signalIndexes = {2, 3, 4, 6, 11, 13};
    for (std::size_t i = 0; i < 6; ++i) {
        header.signalNames[i] = memory.trendSignals.at(header.signalIndexes[i]).Title;
        header.minimumTexts[i] = QStringLiteral("0.00");
        header.maximumTexts[i] = QStringLiteral("100.00");
    }
    header.driveType = DriveCatalogue::modelCode(memory.selection.DriveTypeCode);
    header.flashNumber = memory.selection.FlashNumber;
    const QString path = dir.filePath(QStringLiteral("full.KXO"));
    TrendFileWriter writer(prompt);
    if (!writer.WriteTrendHeader(path, header))
        return 1;
    const QTime start(8, 0);
    for (int i = 0; i < lines; ++i) {
        const TrendValues v{(i % 6000) / 100.0, (i % 300) / 10.0, 600.0 + i % 40, (i % 1000) / 10.0, 0.0,
                            double(i % 2)};
        writer.WriteTrendLine(v, start.addMSecs(i * 20));
    }
    writer.close();

    window.show();
    app.processEvents();
    const long before = peakKiB();
    QElapsedTimer t;
    t.start();
    const bool ok = window.openRecording(path, QStringLiteral("full.KXO"), false);
    const double ms = t.nsecsElapsed() / 1e6;
    out << "open: " << (ok ? "loaded " : "FAILED ") << window.chart().rowCount() << " rows in " << ms
        << " ms (goal under 1000 ms)\n"
        << "peak memory: " << before / 1024 << " MiB before, " << peakKiB() / 1024 << " MiB after\n";
    return ok ? 0 : 1;
}
