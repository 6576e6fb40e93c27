// Printing on a computer without a printer: the offscreen platform, like a CI machine, has none, so
// the system's own answers (QPrinterInfo) are used here, not a stand-in.

#include "DiskFaults.h"
#include "PdfText.h"
#include "ShellFixture.h"
#include "TrendShell.h"

#include "app/MainCommand.h"
#include "app/MonitorWiring.h"

#include "app/ReportHooks.h"
#include "app/ui/InfoCenter.h"
#include "app/ui/WidgetPrompt.h"
#include "editing/ui/ReportPrintout.h"
#include "report/FourBoxReport.h"
#include "services/ScriptedPrompt.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QFile>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace kx;
using namespace kx::test;

namespace {

const QString kNoDefault = QStringLiteral("NO DEFAULT PRINTER INSTALLED! UNABLE TO GENERATE A PREVIEW.");

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The answers that take the PDF: OK to the warning, Yes to the offer.
void takePdf(ScriptedPrompt& prompt)
{
    prompt.queueAnswer(PromptAnswer::Ok);
    prompt.queueAnswer(PromptAnswer::Yes);
}

FourBoxReport readoutReport()
{
    FourBoxContent content;
    content.title = QStringLiteral("Monitor Readout Report");
    content.boxTitles = {QStringLiteral("Output frequency"), QStringLiteral("Output current"),
                         QStringLiteral("DC bus voltage"), QStringLiteral("NOT USED")};
    content.boxLines[0] = {QStringLiteral("60.00 Hz")};
    content.date = QStringLiteral("03/14/2025");
    content.time = QStringLiteral("09:05");
    return FourBoxReport(content);
}

// The system's printers behind the program's printer dialogs (never a dialog here: the checks
// come first), and the scripted prompt for every message.
struct NoPrinterRig
{
    QTemporaryDir dir;
    WidgetPrompt system;
    ScriptedPrompt prompt;
    ReportPrinterHooks hooks = printerHooks(system);
    QPrinter printer{QPrinter::HighResolution};
    QStringList previews;
    const FourBoxReport report = readoutReport();
    ReportPrintout printout{prompt, hooks, printer};

    NoPrinterRig()
    {
        hooks.runModal = [this](QDialog& d) {
            previews << d.objectName();
            return 0;
        };
    }
    QString path(const char* name) const { return dir.filePath(QLatin1String(name)); }
    // The check of a print command, the PDF taken.
    bool choosePdf()
    {
        takePdf(prompt);
        return printout.printerReady(PrinterWording::TheNext, false);
    }
};

} // namespace

// The tests on the system's printers need a computer without one (CI, the offscreen platform).
#define REQUIRE_NO_PRINTER()                                                                                 \
    if (!QPrinterInfo::availablePrinterNames().isEmpty())                                                    \
    QSKIP("this computer has a printer")

class TestPrinting : public QObject
{
    Q_OBJECT

private slots:
    void noPrinterOffersPdf_data();
    void noPrinterOffersPdf();
    void previewSavesPdfSafely();
    void pdfSaveFailureKeepsOldFile();
    void printerChecksWithPrinters_data();
    void printerChecksWithPrinters();
    void eventLogSavesPdf();
    void windowPrintoutSavesPdf_data();
    void windowPrintoutSavesPdf();
};

void TestPrinting::noPrinterOffersPdf_data()
{
    QTest::addColumn<int>("wording");
    QTest::addColumn<bool>("needsDefault");
    QTest::addColumn<int>("answer");
    // Every print path meets the same check, whichever wording and default rule it has.
    QTest::newRow("overview, declined") << int(PrinterWording::NextThe) << true << int(PromptAnswer::No);
    QTest::newRow("overview, PDF") << int(PrinterWording::NextThe) << true << int(PromptAnswer::Yes);
    QTest::newRow("trend, PDF") << int(PrinterWording::TheNext) << false << int(PromptAnswer::Yes);
    QTest::newRow("readout, declined") << int(PrinterWording::TheNext) << false << int(PromptAnswer::No);
}

void TestPrinting::noPrinterOffersPdf()
{
    QFETCH(int, wording);
    QFETCH(bool, needsDefault);
    QFETCH(int, answer);
    REQUIRE_NO_PRINTER();
    NoPrinterRig rig;
    rig.prompt.queueAnswer(PromptAnswer::Ok);
    rig.prompt.queueAnswer(PromptAnswer(answer));
    const bool yes = PromptAnswer(answer) == PromptAnswer::Yes;
    QCOMPARE(rig.printout.printerReady(PrinterWording(wording), needsDefault), yes);
    QCOMPARE(rig.printout.savesPdf(), yes);
    // The Part's message first, as a warning; then the offer, as a question.
    QCOMPARE(rig.prompt.texts(), (QStringList{kNoDefault, ReportPrintout::pdfOfferText()}));
    QCOMPARE(rig.prompt.shown().at(0).kind, PromptKind::Warning);
    QCOMPARE(rig.prompt.shown().at(1).kind, PromptKind::Confirmation);
    QCOMPARE(rig.prompt.shown().at(1).buttons, PromptButtons::YesNo);
    // No file dialog yet: the name is asked when the print-out is saved.
    QVERIFY(rig.prompt.fileRequests().isEmpty());
}

void TestPrinting::previewSavesPdfSafely()
{
    REQUIRE_NO_PRINTER();
    NoPrinterRig rig;
    QVERIFY(rig.choosePdf());

    // The preview shows the rig.report; its Print button saves the PDF through the export path.
    const QString chosen = rig.path("readout"); // no extension: the PDF rule gives it one
    int pages = 0;
    bool closed = false;
    rig.hooks.runModal = [&](QDialog& d) {
        auto* preview = qobject_cast<QPrintPreviewDialog*>(&d);
        if (!preview)
            return 0;
        QPrinter probe(QPrinter::HighResolution);
        probe.setOutputFormat(QPrinter::PdfFormat);
        probe.setOutputFileName(rig.path("probe.pdf"));
        emit preview->paintRequested(&probe);
        pages = pdfText(rig.path("probe.pdf")).contains(QStringLiteral("Monitor Readout Report")) ? 1 : 0;
        QAction* print = d.findChild<QAction*>(QStringLiteral("PreviewSavePdf"));
        if (!print)
            return 0;
        rig.prompt.queueFileName(chosen);
        d.show();
        print->trigger();
        closed = !d.isVisible();
        return 0;
    };
    rig.printout.preview(rig.report, nullptr, FourBoxReport::caption());
    QCOMPARE(pages, 1);
    QCOMPARE(rig.prompt.fileRequests().size(), 1);
    QVERIFY(rig.prompt.fileRequests().first().filter.contains(QStringLiteral("pdf"), Qt::CaseInsensitive));
    const QString written = chosen + QStringLiteral(".PDF");
    QVERIFY2(QFile::exists(written), qPrintable(QDir(rig.dir.path()).entryList().join(QLatin1Char(' '))));
    const QString text = pdfText(written);
    QVERIFY2(text.contains(QStringLiteral("Monitor Readout Report")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("60.00 Hz")));
    // Saved, the preview closes as after printing.
    QCOMPARE(closed, true);
    // Nothing but the PDF: no temporary file left beside it.
    QCOMPARE(QDir(rig.dir.path()).entryList(QDir::Files),
             (QStringList{QStringLiteral("probe.pdf"), QStringLiteral("readout.PDF")}));
}

void TestPrinting::pdfSaveFailureKeepsOldFile()
{
    REQUIRE_NO_PRINTER();
    NoPrinterRig rig;
    QVERIFY(rig.choosePdf());

    // Declining to replace an existing file keeps it.
    const QString existing = rig.path("old.PDF");
    QFile file(existing);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("previous print-out");
    file.close();
    rig.prompt.queueFileName(existing);
    rig.prompt.queueAnswer(PromptAnswer::No);
    QVERIFY(!rig.printout.print(rig.report));
    QCOMPARE(contents(existing), QByteArray("previous print-out"));

    // A device that gives up part-way (no file may grow past 1 KiB): a clear message naming the
    // cause, the old file as it was and no temporary file beside it.
    rig.prompt.clear();
    rig.prompt.queueFileName(existing);
    rig.prompt.queueAnswer(PromptAnswer::Yes); // replace it
    {
        FileSizeLimit limit(1024);
        QVERIFY(!rig.printout.print(rig.report));
    }
    QCOMPARE(rig.prompt.shown().last().kind, PromptKind::Error);
    QVERIFY2(
        rig.prompt.texts().last().startsWith(QStringLiteral("An error occurred exporting the print-out!\n")),
        qPrintable(rig.prompt.texts().last()));
    QVERIFY2(rig.prompt.texts().last().contains(QStringLiteral("File too large")),
             qPrintable(rig.prompt.texts().last()));
    QCOMPARE(contents(existing), QByteArray("previous print-out"));
    QCOMPARE(strayFiles(rig.dir.path(), {QStringLiteral("old.PDF")}), QStringList());
}

void TestPrinting::printerChecksWithPrinters_data()
{
    QTest::addColumn<bool>("installed");
    QTest::addColumn<bool>("available");
    QTest::addColumn<bool>("hasDefault");
    QTest::addColumn<bool>("needsDefault");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("printDialogs");
    const QString unavailable = QStringLiteral(
        "The printer you are trying to use is currently not available.\nSelect available printer in next "
        "the window and press \"Print\" button again.");
    const QStringList offer{kNoDefault, ReportPrintout::pdfOfferText()};
    QTest::newRow("ready") << true << true << true << true << QStringList() << 0;
    QTest::newRow("unusable printer") << true << false << true << true << QStringList{unavailable} << 1;
    QTest::newRow("no default") << true << true << false << true << offer << 0;
    QTest::newRow("no default, not asked") << true << true << false << false << QStringList() << 0;
    // With no printer at all the print dialog has nothing to offer: the PDF does.
    QTest::newRow("no printer") << false << false << false << false << offer << 0;
}

void TestPrinting::printerChecksWithPrinters()
{
    QFETCH(bool, installed);
    QFETCH(bool, available);
    QFETCH(bool, hasDefault);
    QFETCH(bool, needsDefault);
    QFETCH(QStringList, texts);
    QFETCH(int, printDialogs);
    FakePrinters printers;
    printers.installed = installed;
    printers.available = available;
    printers.hasDefault = hasDefault;
    ScriptedPrompt prompt;
    const ReportPrinterHooks hooks = printerHooks(printers);
    QPrinter printer;
    ReportPrintout printout(prompt, hooks, printer);
    QCOMPARE(printout.printerReady(PrinterWording::NextThe, needsDefault), texts.isEmpty());
    QCOMPARE(prompt.texts(), texts);
    QCOMPARE(printers.printDialogs, printDialogs);
}

void TestPrinting::eventLogSavesPdf()
{
    ShellFixture f;
    f.printers.installed = false;
    f.build();
    f.log.Clear();
    f.log.AddLogEntry(QStringLiteral("Read settings from drive, address: 1"));
    const QString chosen = f.dir.filePath(QStringLiteral("log.pdf"));
    takePdf(f.prompt);
    f.prompt.queueFileName(chosen);
    auto* print = f.main->infoCenter()->findChild<QAbstractButton*>(QStringLiteral("SpeedButton3"));
    QVERIFY(print);
    QTest::mouseClick(print, Qt::LeftButton);
    QCOMPARE(f.prompt.texts().mid(0, 2), (QStringList{kNoDefault, ReportPrintout::pdfOfferText()}));
    // No printer setup without a printer.
    QCOMPARE(f.printers.setups, 0);
    const QString written = f.dir.filePath(QStringLiteral("log.PDF"));
    const QString text = pdfText(written);
    QVERIFY2(text.contains(QStringLiteral("Read settings from drive, address: 1")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("End of event log")));
}

void TestPrinting::windowPrintoutSavesPdf_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("print");
    QTest::addColumn<QString>("title");
    // The PDF choice of the check reaches the preview that the wiring opens afterwards.
    QTest::newRow("trend recorder") << int(MainCommand::Trending) << QStringLiteral("TOscilloscope")
                                    << QStringLiteral("Print") << QStringLiteral("Trend Recorder Report");
    QTest::newRow("monitor panel") << int(MainCommand::Monitor) << QStringLiteral("TMoni")
                                   << QStringLiteral("PrintReport")
                                   << QStringLiteral("Monitor Readout Report");
}

void TestPrinting::windowPrintoutSavesPdf()
{
    QFETCH(int, command);
    QFETCH(QString, window);
    QFETCH(QString, print);
    QFETCH(QString, title);
    TrendShell shell;
    MonitorWiring monitoring(*shell.main, shell.context, *shell.link, *shell.drives, *shell.trend, nullptr);
    shell.printers.installed = false;
    const QString chosen = shell.dir.filePath(QStringLiteral("printout"));
    shell.scripts[QStringLiteral("TOVRV")] = [&](QDialog& d) {
        shell.prompt.queueFileName(chosen);
        QAction* save = d.findChild<QAction*>(QStringLiteral("PreviewSavePdf"));
        QVERIFY(save);
        save->trigger();
    };
    shell.scripts[window] = [&](QDialog& d) {
        takePdf(shell.prompt);
        shell.prompt.queueAnswer(PromptAnswer::No); // no additional information
        d.findChild<QAction*>(print)->trigger();
    };
    shell.main->run(MainCommand(command));
    QCOMPARE(shell.modals, (QStringList{window, QStringLiteral("TOVRV")}));
    QCOMPARE(shell.prompt.texts().mid(0, 2), (QStringList{kNoDefault, ReportPrintout::pdfOfferText()}));
    const QString text = pdfText(chosen + QStringLiteral(".PDF"));
    QVERIFY2(text.contains(title), qPrintable(text));
}

QTEST_MAIN(TestPrinting)
#include "tst_printing.moc"
