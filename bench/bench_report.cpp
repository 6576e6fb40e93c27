// A 200-row parameter report exported to each of the eleven formats through the safe save: the
// time of each format (best of five) and the total. Goal: all eleven together under 1 s.
//
// usage: bench_report [OUTPUT_FOLDER]

#include "editing/ParameterReport.h"
#include "model/ProgramMemory.h"
#include "report/ReportLayout.h"
#include "report/ReportWriters.h"
#include "services/ScriptedPrompt.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

using namespace kx;

int main(int argc, char* argv[])
{
    // Defaults the Qt platform to offscreen only when none is set. This must happen before
    // QGuiApplication is built, because that is when the platform is picked.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir temporary;
    // The optional first argument is the output folder, created if needed; otherwise the files go
    // into a temporary folder that is removed at exit.
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporary.path();
    QDir().mkpath(folder);

    // The program-memory report of a full parameter set, its parameter rows repeated to 200.
    ProgramMemory memory;
    ScriptedPrompt prompt;
    ParameterReport report(memory, prompt, true);
    report.VIEWPARAMETERTABLE(0);
    ReportDocument document = report.document(0, QStringLiteral("Bench"), {QStringLiteral("200-row report")},
                                              QDateTime::currentDateTime());
    QList<ReportRow> parameters;
    // Keeps only the parameter rows, then repeats them in order until there are 200; with 150
    // parameter rows, rows 0 to 149 are followed by rows 0 to 49 again.
    for (const ReportRow& row : std::as_const(document.rows)) {
        if (row.kind == ReportRow::Parameter)
            parameters << row;
    }
    document.rows.clear();
    for (int i = 0; i < 200; ++i)
        document.rows << parameters[i % parameters.size()];
    out << "rows: " << document.rows.size() << ", pages: " << ReportLayout(document).pageCount() << "\n\n";

    double total = 0;
    for (ReportFormat format : kReportFormats) {
        const QString path = folder + QStringLiteral("/bench.") + reportFormatKey(format);
        double best = 1e9;
        // Each of the five runs writes to the same path, and the fastest run counts. A failed
        // export aborts the bench with exit code 1.
        for (int run = 0; run < 5; ++run) {
            QElapsedTimer timer;
            timer.start();
            QString error;
            if (!exportReport(document, format, path, &error)) {
                out << reportFormatKey(format) << ": FAILED " << error << '\n';
                return 1;
            }
            best = std::min(best, timer.nsecsElapsed() / 1e6);
        }
        total += best;
        // The size shown is that of the last file written for the format.
        out << qSetFieldWidth(6) << Qt::left << reportFormatKey(format) << qSetFieldWidth(0) << Qt::right
            << QString::number(best, 'f', 1).rightJustified(8) << " ms "
            << QString::number(QFileInfo(path).size() / 1024.0, 'f', 0).rightJustified(7) << " KiB\n";
    }
    out << "\ntotal  " << QString::number(total, 'f', 1).rightJustified(8) << " ms (goal: under 1000 ms)\n";
    // The exit code is 0 only when the best times of all formats add up to under 1000 ms.
    return total < 1000 ? 0 : 1;
}
