/*
 * Tests the overview window's report commands (export menu, toolbar layout, file export, print
 * preview, printer checks, full and quick printouts) and checks that the search window keeps its
 * text. The Fixture wires OverviewContext's report hooks to lambdas that count calls and steer
 * outcomes. These cover printer availability, whether a default printer exists, and a print dialog
 * that redirects output to a PDF path. A runModal hook decides what happens inside modal dialogs.
 * Results are read back through pdfText, image files, the scripted prompt's records and the event
 * log, and screenshots go to KX_SCREENSHOT_DIR.
 */
#include "PdfText.h"
#include "editing/OverviewExport.h"
#include "editing/ParameterSearch.h"
#include "editing/ui/ParameterOverviewWindow.h"
#include "editing/ui/ParameterSearchWindow.h"
#include "editing/ui/ReportPrintout.h"
#include "model/ProgramMemory.h"
#include "services/EventLog.h"
#include "services/ScriptedPrompt.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

using namespace kx;
using kx::test::pdfText;

namespace {

struct Fixture
{
    ProgramMemory memory;
    ScriptedPrompt prompt;
    EventLog log;
    // Returned by the printerAvailable hook; a test clears it to make the chosen printer
    // unavailable.
    bool available = true;
    // Returned by the hasDefaultPrinter hook; false triggers the no-default-printer path.
    bool hasDefault = true;
    // Counts print dialog openings so tests can check the dialog came up exactly once.
    int printDialogs = 0;
    // Counts printer setup calls; stays 0 when setup is declined.
    int setups = 0;
    QString pdfPath; // where the print dialog sends the printout
    // The default returns 0 without showing the dialog; tests replace it to act inside the dialog
    // before it returns.
    std::function<int(QDialog&)> runModal = [](QDialog&) { return 0; };

    OverviewContext context()
    {
        OverviewContext c{GroupPageContext{memory, prompt}};
        c.log = &log;
        c.projectName = [] { return QStringLiteral("Pump 4"); };
        // The hooks capture this, so the Fixture must outlive the window, and each call reads the
        // fields live, letting tests toggle them between commands.
        c.report.printerAvailable = [this](const QPrinter&) { return available; };
        c.report.hasDefaultPrinter = [this] { return hasDefault; };
        // With pdfPath empty the dialog reports cancel; otherwise it sends the printer's output to
        // that PDF file and reports success.
        c.report.printDialog = [this](QPrinter& printer) {
            ++printDialogs;
            if (pdfPath.isEmpty())
                return false;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdfPath);
            return true;
        };
        c.report.printerSetup = [this](QPrinter&) {
            ++setups;
            return true;
        };
        // Forwarding through the member means a runModal assigned after the window is built still
        // takes effect.
        c.report.runModal = [this](QDialog& d) { return runModal(d); };
        // This comment line must appear in exported and printed reports.
        c.report.commentLines = [] { return QStringList{QStringLiteral("Commissioning record, line B")}; };
        return c;
    }
};

} // namespace

class OverviewReportTest : public QObject
{
    Q_OBJECT

private slots:
    void exportMenuOffersElevenFormats();
    void everyBarCommandShows_data();
    void everyBarCommandShows();
    void exportWritesTheCurrentView();
    void previewShowsTheReportAndBlocksEditing();
    void previewSavesThePrintOut();
    void printerChecks();
    void fullPrintoutPrintsEveryRow();
    void quickPrintPrintsTheListing();
    void searchWindowKeepsText();
};

void OverviewReportTest::exportMenuOffersElevenFormats()
{
    Fixture f;
    ParameterOverviewWindow window(f.context());
    const auto* menu = window.findChild<QMenu*>(QStringLiteral("ExportMenu"));
    QVERIFY(menu);
    QCOMPARE(menu->title(), QStringLiteral("E&xport"));
    QStringList captions;
    for (QAction* action : menu->actions())
        captions << action->text();
    // The menu holds exactly these eleven actions, in this order.
    QCOMPARE(captions,
             (QStringList{"&Text Document (*.txt)", "&Microsoft Word  (*.rtf)", "&HTML Document (*.htm)",
                          "&XHTML Document (*.htm)", "&Microsoft Excel Worksheet (*.xls)",
                          "&Adobe Acrobat Document (*.pdf)", "&Bitmap File (*.bmp)",
                          "&GIF Image File (*.gif)", "&JPEG Image File (*.jpg)", "&Windows Metafile (*.wmf)",
                          "Windows &Enhanced Metafile (*.emf)"}));
    const auto* button = window.findChild<QToolButton*>(QStringLiteral("Export"));
    QVERIFY(button);
    // The Export tool button opens this same menu object.
    QCOMPARE(button->menu(), menu);
    window.VIEWPARAMETERTABLE(ViewProgramMemory);
    window.show();
    QDir().mkpath(QStringLiteral(KX_SCREENSHOT_DIR));
    window.grab().save(QStringLiteral(KX_SCREENSHOT_DIR "/overview-report-commands.png"));
}

void OverviewReportTest::everyBarCommandShows_data()
{
    QTest::addColumn<bool>("search");
    // An invalid QSize keeps the window's own size; the last row uses 1024 by 696 (768 - 32 - 40).
    QTest::addColumn<QSize>("size"); // empty: the window's own
    QTest::newRow("program memory, default size") << false << QSize();
    QTest::newRow("search results, default size") << true << QSize();
    QTest::newRow("search results, full 1024x768 screen") << true << QSize(1024, 768 - 32 - 40);
}

void OverviewReportTest::everyBarCommandShows()
{
    QFETCH(bool, search);
    QFETCH(QSize, size);
    Fixture f;
    ParameterOverviewWindow window(f.context());
    if (search) {
        window.setSearchMatcher([](const QString& line) { return line.contains(QLatin1String("Motor")); });
        window.showViewCaption(9);
        window.VIEWPARAMETERTABLE(9);
    } else {
        window.VIEWPARAMETERTABLE(ViewProgramMemory);
    }
    if (size.isValid())
        window.resize(size);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(window.width() <= 1024);
    QStringList shown;
    // QTRY_ retries while the layout settles, so each button must end up visible and inside both
    // its bar and the window.
    for (QToolBar* bar : window.findChildren<QToolBar*>()) {
        // No command waits behind the overflow arrow.
        for (auto* more : bar->findChildren<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
            QTRY_VERIFY2(!more->isVisible(), qPrintable(bar->objectName()));
        for (QAction* a : bar->actions()) {
            QWidget* button = bar->widgetForAction(a);
            if (!button)
                continue;
            QTRY_VERIFY2(button->isVisible(), qPrintable(a->text()));
            QVERIFY2(bar->rect().contains(button->geometry()), qPrintable(a->text()));
            QVERIFY2(window.rect().contains(QRect(button->mapTo(&window, QPoint()), button->size())),
                     qPrintable(a->text()));
            // Records the action's name, or the button's name when the action has none, for the
            // required-command check below.
            shown << (a->objectName().isEmpty() ? button->objectName() : a->objectName());
        }
    }
    // These nine commands must each be shown on some toolbar.
    for (const char* name : {"FullPrintout", "QuickPrint", "PrintPreview", "SetupPrinter", "Exit",
                             "EditParameter", "Copy", "Export", "HelpContents"})
        QVERIFY2(shown.contains(QLatin1String(name)), name);
    if (search) {
        QDir().mkpath(QStringLiteral(KX_SCREENSHOT_DIR));
        window.grab().save(
            QStringLiteral(KX_SCREENSHOT_DIR "/overview-search-bars-%1.png").arg(window.width()));
    }
}

void OverviewReportTest::exportWritesTheCurrentView()
{
    QTemporaryDir dir;
    Fixture f;
    // Changing Cn-10 gives the modified view exactly one entry.
    f.memory.setValue(*f.memory.table.findCode(QStringLiteral("Cn-10")), 35);
    ParameterOverviewWindow window(f.context());
    window.VIEWPARAMETERTABLE_DEFAULT();
    // The queued name has no extension, so the export adds ".PDF", giving modified.PDF.
    f.prompt.queueFileName(dir.filePath(QStringLiteral("modified")));
    window.findChild<QAction*>(QStringLiteral("ExportPdf"))->trigger();
    const QString path = dir.filePath(QStringLiteral("modified.PDF"));
    QCOMPARE(f.prompt.fileRequests().last().title, QStringLiteral("Export overview to a PDF File"));
    // The suggested file name comes from the context's projectName.
    QCOMPARE(f.prompt.fileRequests().last().suggestedName, QStringLiteral("Pump 4"));
    QCOMPARE(f.log.lines().last().section(QStringLiteral(" > "), 1),
             QStringLiteral("Overview modified parameter settings export to ") + path);
    const QString text = pdfText(path);
    QVERIFY2(text.contains(QStringLiteral("Modified Parameters")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("Commissioning record, line B")));
    QVERIFY(text.contains(QStringLiteral("Project: Pump 4")));
    QVERIFY(text.contains(QStringLiteral("Cn-10 No Load Current of Motor")));
    // Unchanged Cn-09 stays out, so the export writes only the current view.
    QVERIFY(!text.contains(QStringLiteral("Cn-09")));
}

void OverviewReportTest::previewShowsTheReportAndBlocksEditing()
{
    Fixture f;
    ParameterOverviewWindow window(f.context());
    window.VIEWPARAMETERTABLE(ViewProgramMemory);
    window.selectLine(3);
    int pages = 0;
    // The inner lambda exists because QCOMPARE and QVERIFY return void on failure, which the
    // int-returning hook cannot do directly.
    f.runModal = [&](QDialog& dialog) {
        [&] {
            QCOMPARE(dialog.objectName(), QStringLiteral("TOVRV"));
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Overview"));
            // The window reports an open preview for as long as the modal hook runs.
            QVERIFY(window.previewOpen());
            dialog.show();
            QApplication::processEvents();
            auto* view = dialog.findChild<QPrintPreviewWidget*>();
            QVERIFY(view);
            QCOMPARE(view->zoomMode(), QPrintPreviewWidget::FitInView);
            pages = view->pageCount();
            // Pictures to look at: the first and the last page as the preview shows them.
            const QString shots = QStringLiteral(KX_SCREENSHOT_DIR);
            QDir().mkpath(shots);
            dialog.grab().save(shots + QStringLiteral("/report-preview-page1.png"));
            view->setCurrentPage(pages);
            QApplication::processEvents();
            dialog.grab().save(shots + QStringLiteral("/report-preview-last.png"));
            // Editing and closing wait for the preview.
            window.editParameter();
            window.printPreview();
            QVERIFY(!window.close());
        }();
        return 0;
    };
    window.printPreview();
    // The listing fills at least three pages, and the preview counts as closed once runModal
    // returns.
    QVERIFY(pages >= 3);
    QVERIFY(!window.previewOpen());
    const QString closeFirst = QStringLiteral("Close print preview window first!\n\nIf the preview window is "
                                              "not visible try moving the overview window.");
    QCOMPARE(f.prompt.texts(), (QStringList{closeFirst, closeFirst, closeFirst}));
    QVERIFY(f.log.lines().last().endsWith(QStringLiteral(" > Overview parameter settings print preview")));
}

void OverviewReportTest::previewSavesThePrintOut()
{
    QTemporaryDir dir;
    Fixture f;
    ParameterOverviewWindow window(f.context());
    window.VIEWPARAMETERTABLE(ViewProgramMemory);
    QStringList exports;
    // Runs inside the preview; a dialog without the PreviewExport button is left alone.
    f.runModal = [&](QDialog& dialog) {
        auto* button = dialog.findChild<QToolButton*>(QStringLiteral("PreviewExport"));
        if (!button)
            return 0;
        for (QAction* a : button->menu()->actions())
            exports << a->objectName();
        // A name with another extension is corrected, and the document holds the print-out.
        f.prompt.queueFileName(dir.filePath(QStringLiteral("listing.txt")));
        // Naming a .txt file for a PDF export raises the extension mismatch message, and the file
        // is written as listing.PDF.
        button->menu()->findChild<QAction*>(QStringLiteral("ExportPdf"))->trigger();
        f.prompt.queueFileName(dir.filePath(QStringLiteral("listing")));
        // An extension-less name gives listing.JPG.
        button->menu()->findChild<QAction*>(QStringLiteral("ExportJpeg"))->trigger();
        // Declining to replace leaves the file as it was.
        const QByteArray before = [&] {
            QFile file(dir.filePath(QStringLiteral("listing.PDF")));
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        f.prompt.queueFileName(dir.filePath(QStringLiteral("listing.pdf")));
        // Answering No to the replace question must leave the earlier PDF's bytes unchanged.
        f.prompt.queueAnswer(PromptAnswer::No);
        button->menu()->findChild<QAction*>(QStringLiteral("ExportPdf"))->trigger();
        QFile again(dir.filePath(QStringLiteral("listing.PDF")));
        [&] { QVERIFY(again.open(QIODevice::ReadOnly) && again.readAll() == before && !before.isEmpty()); }();
        return 0;
    };
    window.printPreview();
    // The preview offers six export formats, only PDF and images.
    QCOMPARE(exports,
             (QStringList{"ExportPdf", "ExportBmp", "ExportGif", "ExportJpeg", "ExportWmf", "ExportEmf"}));
    QVERIFY(f.prompt.texts().first().startsWith(QStringLiteral("The Extension specified does not match")));
    QVERIFY(QImage(dir.filePath(QStringLiteral("listing.JPG"))).width() > 500);
    const QString text = pdfText(dir.filePath(QStringLiteral("listing.PDF")));
    // pdfText returns empty when the text extractor is absent, and the test then skips.
    if (text.isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    QVERIFY(text.contains(QStringLiteral("An-01")));
}

void OverviewReportTest::printerChecks()
{
    Fixture f;
    ParameterOverviewWindow window(f.context());
    window.VIEWPARAMETERTABLE(ViewProgramMemory);
    f.available = false;
    // An unavailable printer shows the message and opens the print dialog once so another printer
    // can be chosen.
    window.printPreview();
    QCOMPARE(f.prompt.texts(),
             QStringList{QStringLiteral("The printer you are trying to use is currently not available.\n"
                                        "Select available printer in next the window and press "
                                        "\"Print\" button again.")});
    QCOMPARE(f.printDialogs, 1);
    f.available = true;
    f.hasDefault = false;
    f.prompt.clear();
    // With no default printer, setup shows two messages and the scripted prompt declines the PDF
    // offer.
    window.setupPrinter();
    // The PDF offer declined (the cautious answer): no setup.
    QCOMPARE(f.prompt.texts(),
             (QStringList{QStringLiteral("NO DEFAULT PRINTER INSTALLED! UNABLE TO GENERATE A PREVIEW."),
                          ReportPrintout::pdfOfferText()}));
    QCOMPARE(f.setups, 0);
    f.hasDefault = true;
    window.setupPrinter();
    QCOMPARE(f.setups, 1);
    // The printer commands left at least one log entry.
    QVERIFY(f.log.lines().isEmpty() == false);
}

void OverviewReportTest::fullPrintoutPrintsEveryRow()
{
    QTemporaryDir dir;
    Fixture f;
    // Setting pdfPath lets the print dialog accept, so the full printout lands in this file.
    f.pdfPath = dir.filePath(QStringLiteral("printout.pdf"));
    f.memory.SnapshotValues();
    // Both Sn-05 and Bn-01 differ from the snapshot; the printout includes Sn-05, unlike the
    // screen.
    f.memory.table.findCode(QStringLiteral("Sn-05"))->Staging = 1;
    f.memory.table.findCode(QStringLiteral("Bn-01"))->Staging = 20;
    ParameterOverviewWindow window(f.context());
    window.showComparison(21, 1024);
    // Hiding the window does not stop fullPrintout from printing.
    window.hide();
    window.fullPrintout();
    const QString text = pdfText(f.pdfPath);
    QVERIFY2(text.contains(QStringLiteral("Parameter Settings Comparison")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("Drive Setting")));
    QVERIFY(text.contains(QStringLiteral("Bn-01 Acceleration Time 1")));
    QVERIFY(text.contains(QStringLiteral("Sn-05"))); // the report compares Sn, the screen does not
    QVERIFY(text.contains(QStringLiteral("Firmware Version: 10.24")));
    QVERIFY(f.log.lines().last().endsWith(
        QStringLiteral("Overview parameter settings comparison print preview")));
}

void OverviewReportTest::quickPrintPrintsTheListing()
{
    QTemporaryDir dir;
    Fixture f;
    OverviewContext c = f.context();
    const QString path = dir.filePath(QStringLiteral("quick.pdf"));
    // This setup hook replaces the fixture's, so quickPrint writes to quick.pdf through the
    // printer prepared by setupPrinter.
    c.report.printerSetup = [&path](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        return true;
    };
    ParameterOverviewWindow window(std::move(c));
    window.VIEWPARAMETERTABLE(ViewProgramMemory);
    window.setupPrinter();
    window.quickPrint();
    // The PDF reader collapses the blank padding; every listing line is there word for word.
    const QString text = pdfText(path).simplified();
    for (const QString& line : window.lines())
        QVERIFY2(text.contains(line.simplified()), qPrintable(line));
    QVERIFY(!text.contains(QStringLiteral("Parameter Settings Overview"))); // the listing only, no report
}

void OverviewReportTest::searchWindowKeepsText()
{
    // The search object outlives both windows, carrying the typed text from the first to the
    // second.
    ParameterSearch search;
    {
        ParameterSearchWindow window(search);
        window.show();
        auto* box = window.findChild<QComboBox*>(QStringLiteral("SearchBox"));
        QVERIFY(box);
        // The box starts empty with 26 items already sorted case-insensitively.
        QCOMPARE(box->count(), 26);
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        QStringList sorted = items;
        sorted.sort(Qt::CaseInsensitive);
        QCOMPARE(items, sorted);
        QCOMPARE(box->currentText(), QString());
        box->setEditText(QStringLiteral("motor+current"));
        // Return in the edit field requests a search with the typed text.
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
        QVERIFY(search.requested);
        QCOMPARE(search.text, QStringLiteral("motor+current"));
    }
    ParameterSearchWindow again(search);
    again.show();
    // A new window on the same search starts with requested false and shows the previous text.
    QVERIFY(!search.requested);
    QCOMPARE(again.findChild<QComboBox*>(QStringLiteral("SearchBox"))->currentText(),
             QStringLiteral("motor+current"));
    // Clicking F3OK here leaves requested false and the text unchanged.
    again.findChild<QPushButton*>(QStringLiteral("F3OK"))->click();
    QVERIFY(!search.requested);
    QCOMPARE(search.text, QStringLiteral("motor+current"));
}

QTEST_MAIN(OverviewReportTest)
#include "tst_overviewreport.moc"
