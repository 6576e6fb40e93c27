/*
 * Drives TrendRecorderWindow end to end on a simulated drive provided by TrendRig. It covers live
 * sampling into readouts and the strip chart, the recorder's temporary file, playback of
 * recordings opened from disk, bitmap, metafile and CSV export, settings kept in an INI file,
 * printing, and the network and keypad commands. WindowRig owns each part the window needs and
 * replaces modal dialogs, network scans, previews and questions with hooks and a scripted prompt,
 * so every answer a test needs is queued before the action that asks for it. sample() waits on
 * completed acquisition cycles rather than on time, and screenshot() saves the window only after
 * the queued redraw has run.
 */
#include "Settle.h"
#include "TrendRig.h"

#include "model/DriveCatalogue.h"
#include "report/ReportWriters.h"
#include "services/SafeSave.h"
#include "services/SettingsStore.h"
#include "trend/SignalScaling.h"
#include "trend/TrendDisplaySettings.h"
#include "trend/TrendReport.h"
#include "trend/ui/SignalScalingDialog.h"
#include "trend/ui/StripChart.h"
#include "trend/ui/TrendFileChoiceWindow.h"
#include "trend/ui/TrendLoadWindow.h"
#include "trend/ui/TrendRecorderWindow.h"
#include "widgets/LedIndicator.h"
#include "widgets/SevenSegmentDisplay.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

using namespace kx;
using namespace kx::test;

namespace {
// The trend window on a simulated drive, with its settings in a temporary file.
struct WindowRig : TrendRig
{
    // dir comes before store because the INI path is taken from it, and window comes last because
    // it takes references to the rig's other members; members are built in declaration order.
    QTemporaryDir dir;
    SettingsStore store{dir.filePath(QStringLiteral("kx.ini"))};
    WindowServices services;
    TrendRecorderWindow window{link, memory, prompt, store, log, owner};

    // The window is given this services object, so hooks assigned to it later, such as runModal,
    // are the ones the window calls.
    WindowRig() { window.setServices(services); }

    // Same lookup as the pages test: a missing object name ends the run through qFatal instead of
    // returning null.
    template <typename T> T* find(const QString& name)
    {
        T* w = window.findChild<T*>(name);
        if (!w)
            qFatal("no control %s", qPrintable(name));
        return w;
    }
    QAction* action(const QString& name) { return find<QAction>(name); }
    QString text(const QString& label) { return find<QLabel>(label)->text(); }
    void choose(const QString& combo, int index) { find<QComboBox>(combo)->setCurrentIndex(index); }
    void show()
    {
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    // Runs until n more cycles completed, then stops.
    void sample(int cycles)
    {
        // Counts from the cycles completed so far, so sample(2) after 7 cycles waits for 9, and it
        // fails if that takes more than 5 s.
        const quint64 target = window.acquisition().completedCycles() + quint64(cycles);
        QVERIFY(QTest::qWaitFor([&] { return window.acquisition().completedCycles() >= target; }, 5000));
    }
    void screenshot(const QString& name)
    {
        QDir().mkpath(QStringLiteral(KX_SCREENSHOT_DIR));
        const QString path = QDir(QStringLiteral(KX_SCREENSHOT_DIR)).filePath(name);
        // Runs pending events so the chart's queued redraw is in the grab.
        settle(); // the chart's queued redraw
        window.grab().save(path);
        qInfo("screenshot %s", qPrintable(path));
    }
};
} // namespace

class TestTrendWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void offlineOpensForPlaybackAndDemo();
    void liveSamplingFillsReadoutsAndChart();
    void notUsedUnticksItsBox();
    void scalingBoxesShowTheLimitInForce_data();
    void scalingBoxesShowTheLimitInForce();
    void cursorReadoutInRealUnits();
    void bitmapExportFixesExtension();
    void metafileExportReadByAnotherReader();
    void toolBarsOfTheWindow();
    void everyCommandShowsAtTheDefaultSize();
    void csvExportOfVisibleData();
    void settingsStoredOnClose();
    void recorderWritesTemporaryFile();
    void unsavedRecordingIsOfferedBeforeTheNext();
    void signalColorsDialogChangesAtOnce();
    void customSampleRateFromItsDialog();
    void signalScalingDialogKeysLimitsAndAccept();
    void playbackNavigation();
    void realValuesQuestionClearsOnYes();
    void networkNodeSelectors();
    void keypadFromTheWindow();
    void triggerLedBlinksWhileArmed();
    void trendFileChoiceButtons_data();
    void trendFileChoiceButtons();
    void openLastRecordingPlaysItBack();
    void openHandWrittenFileFromDisk();
    void recordingOfAnotherDriveWaitsForUnsavedWork();
    void refusedStartLeavesTheChart();
    void openRefusalsLeaveTheChart_data();
    void openRefusalsLeaveTheChart();
    void abortDuringLoadLeavesAnEmptyChart();
    void recordingBeyondFiftyThousandLinesIsRefused();
    void realValuesAboveTheAxisSwitchOnAutomaticScaling();
    void printPreviewWithSignalList();
    void printRefusals();
};

namespace {
// A recording written by hand: the recorder's own header, then data lines one second apart from
// 10:00:00 (the older 84-character layout when `milliseconds` is false).
QString writeRecording(const QString& path, const TrendFileHeader& header, int lines, bool milliseconds,
                       const QString& extraHeader = QString())
{
    // The optional extra header goes in front of the recorder's own header; this is how [INFO]
    // sections and sections out of order are placed in test files.
    QByteArray text = (extraHeader + TrendFileWriter::headerText(header)).toLatin1();
    for (int i = 0; i < lines; ++i) {
        // Row i carries i on channel 1, 60 on channel 2 and 1 on channel 3, timed 10:00:00 plus i
        // seconds, so the third row holds 2.0 and 1.0 on channels 1 and 3.
        QString line =
            TrendFileWriter::dataLine({double(i), 60.0, 1.0, 0.0, 0.0, 0.0}, QTime(10, 0).addSecs(i));
        // Keeping 83 characters and adding a ';' gives the 84-character line without milliseconds.
        if (!milliseconds)
            line = line.left(83) + QLatin1Char(';');
        // Latin-1 bytes with CRLF line ends, as the recorder writes them.
        text += line.toLatin1() + "\r\n";
    }
    if (!SafeSave::write(path, text))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

TrendFileHeader headerFor(const ProgramMemory& memory, std::array<int, 6> signalIndexes)
{
    TrendFileHeader h;
    h.date = QDate::currentDate();
    h.signalIndexes = signalIndexes;
    for (std::size_t i = 0; i < 6; ++i) {
        h.signalNames[i] = memory.trendSignals.at(signalIndexes[i]).Title;
        h.minimumTexts[i] = QStringLiteral("0.00");
        h.maximumTexts[i] = QStringLiteral("100.00");
    }
    h.driveType = DriveCatalogue::modelCode(memory.selection.DriveTypeCode);
    h.flashNumber = memory.selection.FlashNumber;
    return h;
}
} // namespace

void TestTrendWindow::initTestCase()
{
    // The temporary recording goes to a folder of this run, never the user's.
    static QTemporaryDir temp;
    QVERIFY(temp.isValid());
    qputenv("TMPDIR", temp.path().toLocal8Bit());
    // Confirms that temporaryPath follows TMPDIR; otherwise the recorder tests would write outside
    // this run's folder.
    QVERIFY(TrendFileWriter::temporaryPath().startsWith(temp.path()));
}

void TestTrendWindow::offlineOpensForPlaybackAndDemo()
{
    WindowRig rig;
    // Offline, the window is playback-only: start is refused with a message, recording is
    // disabled, and the demonstration is the only live source.
    rig.link.GoOffline();
    rig.show();
    QCOMPARE(rig.window.objectName(), QStringLiteral("TOscilloscope"));
    QVERIFY(rig.window.playbackOnly());
    QVERIFY(rig.action(QStringLiteral("DemoMode"))->isEnabled());
    QVERIFY(!rig.action(QStringLiteral("Recording"))->isEnabled());
    rig.window.startTrending();
    QCOMPARE(rig.prompt.texts(), QStringList{QStringLiteral("Option not active, playback mode only!")});
    // Before any start the legend lists no trace; the demonstration lists its one signal.
    QCOMPARE(rig.window.chart().legend->itemCount(), 0);
    rig.action(QStringLiteral("DemoMode"))->trigger();
    QVERIFY(!rig.action(QStringLiteral("DemoMode"))->isEnabled());
    QCOMPARE(rig.window.chart().legend->itemCount(), 1);
    auto* entry = qobject_cast<QCPPlottableLegendItem*>(rig.window.chart().legend->item(0));
    QVERIFY(entry);
    QCOMPARE(entry->plottable()->name(), QStringLiteral("Output Freq. (Simulation)"));
    // The demonstration adds rows on a timer; more than 70 rows, waited for up to 6 s, let its
    // ramp reach the top.
    QTRY_VERIFY_WITH_TIMEOUT(rig.window.chart().rowCount() > 70, 6000);
    double top = 0;
    // The largest channel-1 value over all rows.
    for (const TrendRow& r : rig.window.chart().rows())
        top = std::max(top, r.values[0]);
    QCOMPARE(top, 60.0); // climbs to 60 and turns back
    QCOMPARE(rig.window.chart().graph(0)->name(), QStringLiteral("Output Freq. (Simulation)"));
    // The demonstration puts signal index 2 on the first channel's combo.
    QCOMPARE(rig.find<QComboBox>(QStringLiteral("Signal1"))->currentIndex(), 2);
    rig.screenshot(QStringLiteral("kx-trend-demo.png"));
    rig.window.close();
    QVERIFY(!rig.window.demoRunning());
    // Opening logs activation exactly once.
    QVERIFY(rig.log.lines().filter(QStringLiteral("Trend Recorder: ACTIVATED")).size() == 1);
}

void TestTrendWindow::liveSamplingFillsReadoutsAndChart()
{
    WindowRig rig;
    rig.drive().setInputTerminals(0x04);
    rig.show();
    // One signal index for each of Signal1..Signal6.
    const int chosen[] = {2, 3, 4, 6, 11, 13};
    for (int k = 1; k <= 6; ++k)
        rig.choose(QStringLiteral("Signal%1").arg(k), chosen[k - 1]);
    rig.choose(QStringLiteral("TimeBase"), 0);
    // Knob position 30 on time base 0 must read 3.0 s.
    rig.find<QAbstractSlider>(QStringLiteral("PKNOB"))->setValue(30);
    QCOMPARE(rig.text(QStringLiteral("Timebase_label")), QStringLiteral("3.0 s"));
    rig.runMotor(1.0);
    // Starting locks the signal combos and the export button until sampling stops.
    rig.action(QStringLiteral("StartB"))->trigger();
    QVERIFY(rig.window.acquisition().isRunning());
    QVERIFY(!rig.action(QStringLiteral("StartB"))->isEnabled());
    QVERIFY(!rig.find<QComboBox>(QStringLiteral("Signal1"))->isEnabled());
    QVERIFY(!rig.find<QToolButton>(QStringLiteral("ExportTrend"))->isEnabled()); // no export mid-sampling
    // Work on a settings page keeps it open: the return to "Signals" starts over.
    auto* pages = rig.find<QTabWidget>(QStringLiteral("PageControl1"));
    auto* revert = rig.window.findChild<QTimer*>(QStringLiteral("PanelRevertBack"));
    pages->setCurrentIndex(2);
    // Waits until the revert timer has run for more than 100 ms, so a restart shows up as a larger
    // remaining time.
    QTRY_VERIFY(revert->remainingTime() < revert->interval() - 100);
    const int left = revert->remainingTime();
    // A click on the page counts as work on it and must restart the timer.
    QTest::mouseClick(pages->currentWidget(), Qt::LeftButton);
    QVERIFY(revert->remainingTime() > left);
    pages->setCurrentIndex(0);
    QVERIFY(rig.settled());                               // up to speed
    rig.drive().writeRegister(DriveRegister::Command, 0); // decelerate
    QVERIFY(rig.settled());
    // One full new cycle after the drive has settled, so the readouts hold current values.
    rig.sample(1);
    QTRY_VERIFY(rig.window.chart().rowCount() > 10);
    QVERIFY(rig.text(QStringLiteral("S1C")).startsWith(QStringLiteral("1: ")));
    QVERIFY(rig.text(QStringLiteral("S1C")).endsWith(QStringLiteral(" Hz")));
    // The scale labels give each signal's 100 % in real units.
    QCOMPARE(rig.text(QStringLiteral("SIG1SCALE")), QStringLiteral("100% = 60.00 Hz"));
    QVERIFY(rig.text(QStringLiteral("SIG3SCALE")).startsWith(QStringLiteral("100% = 800 VDC")));
    // Terminal signals read as Open or Closed with a trailing space instead of a unit.
    QCOMPARE(rig.text(QStringLiteral("S6C")), QStringLiteral("6: Closed "));
    QCOMPARE(rig.text(QStringLiteral("S5C")), QStringLiteral("5: Open ")); // DI1 follows the run command
    rig.screenshot(QStringLiteral("kx-trend-live.png"));
    rig.action(QStringLiteral("StopB"))->trigger();
    QTRY_VERIFY(!rig.window.acquisition().isRunning());
    QVERIFY(rig.action(QStringLiteral("StartB"))->isEnabled());
    // Stopping writes a last log line ending in "Stop Trend Recorder".
    QVERIFY(rig.log.lines().last().endsWith(QStringLiteral("Stop Trend Recorder")));
}

void TestTrendWindow::notUsedUnticksItsBox()
{
    WindowRig rig;
    rig.show();
    // Choosing index 0, not used, for a channel unticks and disables its show box; changing
    // another channel afterwards must not tick it again.
    rig.choose(QStringLiteral("Signal1"), 0);
    rig.choose(QStringLiteral("Signal6"), 4);
    QVERIFY(rig.find<QCheckBox>(QStringLiteral("S6CC"))->isChecked());
    rig.choose(QStringLiteral("Signal6"), 0);
    QVERIFY(!rig.find<QCheckBox>(QStringLiteral("S6CC"))->isChecked());
    QVERIFY(!rig.find<QCheckBox>(QStringLiteral("S6CC"))->isEnabled());
    rig.choose(QStringLiteral("Signal1"), 2);
    QVERIFY(!rig.find<QCheckBox>(QStringLiteral("S6CC"))->isChecked());
}

void TestTrendWindow::scalingBoxesShowTheLimitInForce_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("refused");
    // Defaults are a 0.00 minimum and a 100.00 maximum: a refused entry puts the old text back, an
    // entry equal to the other limit is taken, and values beyond ±2000 are held to ±2000.00
    // without any message.
    QTest::newRow("minimum above maximum") << "MINL1"
                                           << "150"
                                           << "0.00" << true;
    QTest::newRow("maximum below minimum") << "MAXL1"
                                           << "-5"
                                           << "100.00" << true;
    QTest::newRow("minimum equal to maximum") << "MINL1"
                                              << "100"
                                              << "100.00" << false;
    QTest::newRow("maximum past the limit") << "MAXL1"
                                            << "2500"
                                            << "2000.00" << false;
    QTest::newRow("minimum past the limit") << "MINL1"
                                            << "-2500"
                                            << "-2000.00" << false;
}

void TestTrendWindow::scalingBoxesShowTheLimitInForce()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(bool, refused);
    WindowRig rig;
    rig.show();
    // The window is made active so focus and Tab key events reach the box.
    QApplication::setActiveWindow(&rig.window);
    QVERIFY(QTest::qWaitForWindowActive(&rig.window));
    rig.find<QTabWidget>(QStringLiteral("PageControl1"))->setCurrentIndex(1);
    auto* edit = rig.find<QLineEdit>(box);
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    // The boxes take digits only: the old text goes with backspaces, as a user's would.
    edit->end(false);
    while (!edit->text().isEmpty())
        QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, typed);
    // Leaving the box with Tab, as a user does, is what takes the entry.
    QTest::keyClick(edit, Qt::Key_Tab);
    QTRY_VERIFY(!edit->hasFocus());
    QCOMPARE(edit->text(), shown);
    // The stored setting must equal the box, so what is shown is what is in force.
    const QString stored = box == QLatin1String("MINL1") ? rig.window.displaySettings().minimumTexts[0]
                                                         : rig.window.displaySettings().maximumTexts[0];
    QCOMPARE(stored, shown);
    QCOMPARE(rig.prompt.texts(),
             refused ? QStringList{QStringLiteral("Minimum level exceeds maximum level!")} : QStringList{});
    // Only one row takes the screenshot, so the file is written once.
    if (QLatin1String(QTest::currentDataTag()) == QLatin1String("maximum past the limit"))
        rig.screenshot(QStringLiteral("kx-trend-scaling.png"));
}

void TestTrendWindow::cursorReadoutInRealUnits()
{
    WindowRig rig;
    rig.show();
    for (int k = 1; k <= 6; ++k)
        rig.choose(QStringLiteral("Signal%1").arg(k), k == 1 ? 4 : (k == 6 ? 12 : 0));
    rig.window.startTrending();
    rig.sample(3);
    rig.window.stopTrending();
    QTRY_VERIFY(!rig.window.acquisition().isRunning());
    // A 4 s window starting one second before the first row, so all three samples are in view.
    rig.window.chart().setXWindow(rig.window.chart().firstKey() - 1, 4);
    rig.find<QAction>(QStringLiteral("CursorModeOn1"))->trigger();
    // At the last key the readout turns the stored percentage back into volts with no decimals;
    // unused channels read a dash.
    rig.window.chart().setCursorKey(rig.window.chart().lastKey());
    QCOMPARE(rig.text(QStringLiteral("S1C")),
             QStringLiteral("1: 622 VDC")); // percent back to volts, 0 decimals
    QCOMPARE(rig.text(QStringLiteral("S6C")), QStringLiteral("6: Open "));
    QCOMPARE(rig.text(QStringLiteral("S2C")), QStringLiteral("2: -"));
    QVERIFY(rig.text(QStringLiteral("ChartHint")).startsWith(QStringLiteral("CURSOR MODE")));
    // The cursor move and the page switch are only for the screenshot.
    rig.window.chart().setCursorKey(rig.window.chart().firstKey() + 0.05);
    rig.find<QTabWidget>(QStringLiteral("PageControl1"))->setCurrentIndex(5);
    rig.screenshot(QStringLiteral("kx-trend-cursor.png"));
}

void TestTrendWindow::bitmapExportFixesExtension()
{
    WindowRig rig;
    rig.show();
    const QString chosen = rig.dir.filePath(QStringLiteral("scope.png"));
    // The chosen name ends in .png; the export must warn once, change it to .BMP, write a real BMP
    // and leave no .png behind.
    rig.prompt.queueFileName(chosen);
    rig.action(QStringLiteral("BITMAP"))->trigger();
    QCOMPARE(rig.prompt.texts(),
             QStringList{QStringLiteral(
                 "The Extension specified does not match the export file extension, the program "
                 "will automatically update the specified extension to the correct export "
                 "extension.")});
    QCOMPARE(rig.prompt.fileRequests().first().title, QStringLiteral("Export to Bitmap File"));
    QCOMPARE(rig.prompt.fileRequests().first().suggestedName, QStringLiteral("KXPROJECT.BMP"));
    const QString written = rig.dir.filePath(QStringLiteral("scope.BMP"));
    QImageReader reader(written);
    QCOMPARE(reader.format(), QByteArray("bmp"));
    QVERIFY(!QFile::exists(chosen));
    // A second export to the same name asks before replacing; No keeps the file.
    rig.prompt.clear();
    rig.prompt.queueFileName(written);
    rig.prompt.queueAnswer(PromptAnswer::No);
    // An unchanged modification time shows that the No answer kept the file.
    const QDateTime before = QFileInfo(written).lastModified();
    rig.action(QStringLiteral("BITMAP"))->trigger();
    QCOMPARE(rig.prompt.texts(),
             QStringList{written + QStringLiteral(" already exists!\nDo you want to replace it?")});
    QCOMPARE(QFileInfo(written).lastModified(), before);
}

void TestTrendWindow::metafileExportReadByAnotherReader()
{
    WindowRig rig;
    rig.link.GoOffline();
    rig.show();
    // With automatic scaling off the axis runs from 0 to 120 %.
    rig.find<QCheckBox>(QStringLiteral("AutoScaleCheckBox"))->setChecked(false); // 0..120 %
    StripChart& chart = rig.window.chart();
    chart.setChannel(1, true, QStringLiteral("Output Frequency"));
    // A saw tooth from 0 to 150 %: its tops leave the 0..120 % plot and are cut at its edge.
    const double from = QDateTime::currentMSecsSinceEpoch() / 1000.0;
    chart.setXWindow(from, 10.0);
    for (int i = 0; i <= 20; ++i) {
        chart.openRow(from + i * 0.5);
        // (i % 5) * 22.5 steps through 0, 22.5, 45, 67.5 and 90, and against the reference 60 the
        // top is the 150 % named above.
        rig.window.plotChannel(1, (i % 5) * 22.5, 60.0, 0.0, false);
    }
    chart.refresh();
    QCOMPARE(rig.action(QStringLiteral("METAFILE"))->text(), QStringLiteral("&Enhanced Metafile (*.WMF)"));
    // Chosen as .svg, so the extension warning is expected and the file is written as scope.WMF.
    const QString chosen = rig.dir.filePath(QStringLiteral("scope.svg"));
    rig.prompt.queueFileName(chosen);
    rig.action(QStringLiteral("METAFILE"))->trigger();
    QCOMPARE(rig.prompt.texts().size(), 1); // the extension warning
    const FileDialogRequest request = rig.prompt.fileRequests().first();
    QCOMPARE(request.title, QStringLiteral("Export to METAFILE"));
    QCOMPARE(request.filter, QStringLiteral("Meta Files (*.WMF)"));
    QCOMPARE(request.suggestedName, QStringLiteral("KXPROJECT.WMF"));
    const QString written = rig.dir.filePath(QStringLiteral("scope.WMF"));
    QFile wmf(written);
    QVERIFY(wmf.open(QIODevice::ReadOnly));
    QVERIFY(wmf.read(4) == QByteArray::fromHex("d7cdc69a")); // a placeable Windows Metafile
    wmf.close();

    // Read by libwmf, which we did not write.
    const QString reader =
        QStandardPaths::findExecutable(QStringLiteral("wmf2svg"), {QStringLiteral("/usr/bin")});
    // QSKIP marks the rest as skipped, not failed, where the tool is absent; the checks above have
    // already run.
    if (reader.isEmpty())
        QSKIP("wmf2svg (libwmf-bin) is not installed");
    const QString svgPath = rig.dir.filePath(QStringLiteral("scope-read.svg"));
    QProcess process;
    process.start(reader, {QStringLiteral("-o"), svgPath, written});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 0);
    QFile svgFile(svgPath);
    QVERIFY(svgFile.open(QIODevice::ReadOnly));
    const QString svg = QString::fromUtf8(svgFile.readAll());
    QDir().mkpath(QStringLiteral(KX_SCREENSHOT_DIR));
    QFile::remove(QDir(QStringLiteral(KX_SCREENSHOT_DIR)).filePath(QStringLiteral("kx-trend-export.svg")));
    QFile::copy(svgPath,
                QDir(QStringLiteral(KX_SCREENSHOT_DIR)).filePath(QStringLiteral("kx-trend-export.svg")));
    // The axis titles and both ends of the 0..120 range must appear as text.
    for (const char* text : {">Time<", ">Amplitude (%)<", ">120.00<", ">0.00<"})
        QVERIFY2(svg.contains(QLatin1String(text)), text);
    // The value axis title runs upwards.
    QVERIFY(
        QRegularExpression(QStringLiteral("matrix\\(0\\.0+ -1\\.0+ 1\\.0+ 0\\.0+ [^)]*\\)\"\\s*>Amplitude"))
            .match(svg)
            .hasMatch());
    // The trace keeps its colour and twice the grid's width, and stays inside the plot.
    const QRegularExpression line(
        QStringLiteral("<line x1=\"([-\\d.]+)\" y1=\"([-\\d.]+)\" x2=\"([-\\d.]+)\" "
                       "y2=\"([-\\d.]+)\"\\s*style=\"stroke-width:([\\d.]+);[^\"]*stroke:([^;\"]+)"));
    int segments = 0;
    double traceTop = 1e9;
    double traceWidth = 0.0;
    double plotTop = 1e9;
    double gridWidth = 0.0;
    // SVG y grows downwards, so the smallest y seen is the highest point of the trace or of the
    // grid.
    for (auto it = line.globalMatch(svg); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const double y1 = m.captured(2).toDouble();
        const double y2 = m.captured(4).toDouble();
        if (m.captured(6) == QLatin1String("blue")) {
            ++segments;
            traceTop = std::min({traceTop, y1, y2});
            traceWidth = m.captured(5).toDouble();
        } else if (m.captured(1) == m.captured(3) && std::abs(y1 - y2) > 50) { // a vertical grid line
            plotTop = std::min({plotTop, y1, y2});
            gridWidth = m.captured(5).toDouble();
        }
    }
    // At least 10 of the trace's segments must be drawn.
    QVERIFY2(segments >= 10, qPrintable(QString::number(segments)));
    QVERIFY(gridWidth > 0.0);
    // A factor of 1.5 leaves margin around the expected twice the grid width.
    QVERIFY2(traceWidth > 1.5 * gridWidth,
             qPrintable(QStringLiteral("%1 %2").arg(traceWidth).arg(gridWidth)));
    // 0.01 allows for rounding in the reader's coordinates.
    QVERIFY2(traceTop >= plotTop - 0.01, qPrintable(QStringLiteral("%1 %2").arg(traceTop).arg(plotTop)));
}

void TestTrendWindow::toolBarsOfTheWindow()
{
    WindowRig rig;
    QStringList bars;
    // Titles are sorted, so the comparison does not depend on the order in which the bars were
    // created.
    for (QToolBar* bar : rig.window.findChildren<QToolBar*>())
        bars << bar->windowTitle();
    bars.sort();
    QCOMPARE(bars,
             (QStringList{QStringLiteral("Menu Bar"), QStringLiteral("Network"),
                          QStringLiteral("Oscilloscope"), QStringLiteral("Playback"),
                          QStringLiteral("Recorder"), QStringLiteral("Signals"), QStringLiteral("View")}));
    auto* signalsBar = rig.find<QToolBar>(QStringLiteral("Signals"));
    QStringList commands;
    for (QAction* a : signalsBar->actions())
        commands << a->text();
    QCOMPARE(commands, (QStringList{QStringLiteral("Change colors"), QStringLiteral("Change line width"),
                                    QStringLiteral("Set scaling"), QStringLiteral("Triggering")}));
    rig.show();
    QString opened;
    // Stands in for running a dialog: records its title and rejects, so nothing blocks the test.
    rig.services.runModal = [&](QDialog& d) {
        opened = d.windowTitle();
        return int(QDialog::Rejected);
    };
    rig.action(QStringLiteral("ChangeColors"))->trigger();
    QCOMPARE(opened, QStringLiteral("Signal Colors"));
    // Set scaling switches to page 1 of the settings tabs instead of opening a dialog.
    rig.action(QStringLiteral("SetScaling"))->trigger();
    QCOMPARE(rig.find<QTabWidget>(QStringLiteral("PageControl1"))->currentIndex(), 1);
}

void TestTrendWindow::everyCommandShowsAtTheDefaultSize()
{
    WindowRig rig;
    rig.show();
    rig.window.resize(1000, 760); // its size on a 1024x768 screen
    QTRY_COMPARE(rig.window.width(), 1000);
    QStringList hidden;
    // A command pushed behind the bar's "more" button is one the user does not see.
    QTRY_VERIFY2_WITH_TIMEOUT(
        [&] {
            hidden.clear();
            for (QToolBar* bar : rig.window.findChildren<QToolBar*>()) {
                for (QAction* a : bar->actions()) {
                    QWidget* button = bar->widgetForAction(a);
                    // A separator has no button of its own; any other action without a visible
                    // button counts as hidden.
                    if (!a->isSeparator() && (!button || !button->isVisible()))
                        hidden << bar->windowTitle() + QLatin1Char('/') + a->text();
                }
            }
            return hidden.isEmpty();
        }(),
        qPrintable(hidden.join(QStringLiteral(", "))), 5000);
}

void TestTrendWindow::csvExportOfVisibleData()
{
    WindowRig rig;
    rig.show();
    for (int k = 1; k <= 6; ++k)
        rig.choose(QStringLiteral("Signal%1").arg(k), k == 1 ? 4 : (k == 3 ? 11 : 0));
    rig.window.startTrending();
    rig.sample(4);
    rig.window.stopTrending();
    QTRY_VERIFY(!rig.window.acquisition().isRunning());
    const QString path = rig.dir.filePath(QStringLiteral("data.csv"));
    rig.prompt.queueFileName(path);
    // A 60 s window from the first row holds every row, so the export of visible data has one line
    // for each row.
    rig.window.chart().setXWindow(rig.window.chart().firstKey(), 60);
    rig.action(QStringLiteral("CSVEXPORT"))->trigger();
    // The export writes the extension in upper case, as .CSV.
    QFile f(rig.dir.filePath(QStringLiteral("data.CSV")));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QStringList lines =
        QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(lines.first(), QStringLiteral("Time,DC Bus Voltage [VDC],Input terminal DI1"));
    QCOMPARE(lines.size(), 1 + rig.window.chart().rowCount());
    const QStringList cells = lines.at(1).split(QLatin1Char(','));
    QCOMPARE(cells.size(), 3);
    // Times are ISO 8601 with milliseconds; the dot shows the fraction is written.
    QVERIFY(QDateTime::fromString(cells[0], Qt::ISODateWithMs).isValid());
    QVERIFY(cells[0].contains(QLatin1Char('.')));
    // Values are written with two decimals: 622 for the simulated bus voltage and 0 for the
    // terminal channel.
    QCOMPARE(cells[1], QStringLiteral("622.00"));
    QCOMPARE(cells[2], QStringLiteral("0.00"));
}

void TestTrendWindow::settingsStoredOnClose()
{
    WindowRig rig;
    // A line width of 7 is stored before the window opens, and the combo must show "Single (1X)"
    // for it.
    rig.store.writeInt(TrendDisplaySettings::key(), QStringLiteral("SIGNAL3"), QStringLiteral("CHANNELLW3"),
                       7);
    rig.show();
    QCOMPARE(rig.find<QComboBox>(QStringLiteral("W3"))->currentText(), QStringLiteral("Single (1X)"));
    rig.choose(QStringLiteral("GridSelect"), 5);
    rig.choose(QStringLiteral("W2"), 3);
    rig.find<QLineEdit>(QStringLiteral("SIG1UNIT"))->setText(QStringLiteral("rpm"));
    // 0xFF123456 is alpha FF, red 12, green 34, blue 56; it is stored as 0x563412, without alpha
    // and with red in the low byte.
    rig.prompt.queueColour(0xFF123456u);
    rig.find<QPushButton>(QStringLiteral("SIGCOLOR4"))->click();
    QCOMPARE(rig.store.readString(TrendDisplaySettings::key(), QStringLiteral("COLORS"),
                                  QStringLiteral("COLORSIG4"), QString()),
             QString::number(0x563412)); // stored at once, blue in the high byte
    // Closing writes the settings, which a fresh TrendDisplaySettings then reads back.
    rig.window.close();
    TrendDisplaySettings loaded;
    loaded.load(rig.store);
    QCOMPARE(loaded.grid, 5);
    QCOMPARE(loaded.lineWidths[1], 3);
    QCOMPARE(loaded.units[0], QStringLiteral("rpm"));
}

void TestTrendWindow::recorderWritesTemporaryFile()
{
    WindowRig rig;
    // With the old file removed, every line checked comes from this run.
    QFile::remove(TrendFileWriter::temporaryPath());
    rig.show();
    for (int k = 1; k <= 6; ++k)
        rig.choose(QStringLiteral("Signal%1").arg(k), k == 2 ? 4 : 0);
    // Recording is switched on before the start, and the start logs the recording state with its
    // rate.
    rig.action(QStringLiteral("Recording"))->trigger();
    QVERIFY(rig.window.acquisition().recorderOn());
    QVERIFY(rig.action(QStringLiteral("RecordOff"))->isEnabled());
    rig.window.startTrending();
    QVERIFY(rig.log.lines().last().contains(QStringLiteral("Recording ON, Rate:Ultra Fast")));
    rig.sample(3);
    rig.window.stopTrending();
    QTRY_VERIFY(!rig.window.acquisition().isRunning());
    rig.action(QStringLiteral("RecordOff"))->trigger();
    QFile f(TrendFileWriter::temporaryPath());
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(f.readAll());
    // The header names each used signal and lists each channel's signal index.
    QVERIFY(text.contains(QStringLiteral("Signal 2 : DC Bus Voltage\r\n")));
    QVERIFY(text.contains(QStringLiteral("S1= 0;S2= 4;S3= 0;S4= 0;S5= 0;S6= 0;\r\n")));
    // Three or more data lines with 622.00 in S2's field, after three sampled cycles.
    QVERIFY(text.count(QStringLiteral(";S2=  622.00;")) >= 3);
    // The position readout shows the writer's line count.
    QCOMPARE(rig.find<SevenSegmentDisplay>(QStringLiteral("POSREADOUT"))->value(),
             rig.window.writer().lineCount());
}

void TestTrendWindow::unsavedRecordingIsOfferedBeforeTheNext()
{
    WindowRig rig;
    QFile::remove(TrendFileWriter::temporaryPath());
    rig.show();
    rig.action(QStringLiteral("Recording"))->trigger();
    rig.window.startTrending();
    rig.sample(2);
    rig.window.stopTrending();
    QTRY_VERIFY(!rig.window.acquisition().isRunning());
    rig.action(QStringLiteral("RecordOff"))->trigger();
    const int lines = rig.window.writer().lineCount();
    QVERIFY(lines >= 2);
    rig.prompt.clear();
    // Yes, then the save dialog is cancelled: the previous recording stays and no new one starts.
    rig.prompt.queueAnswer(PromptAnswer::Yes);
    rig.prompt.queueFileName(QString());
    rig.action(QStringLiteral("Recording"))->trigger();
    QCOMPARE(rig.prompt.texts(), QStringList{QStringLiteral("Save previous recording?")});
    QVERIFY(!rig.window.acquisition().recorderOn());
    QCOMPARE(rig.window.writer().lineCount(), lines);
    // Save it for real through "Save".
    const QString saved = rig.dir.filePath(QStringLiteral("first.KXO"));
    rig.prompt.clear();
    rig.prompt.queueAnswer(PromptAnswer::Yes);
    rig.prompt.queueFileName(saved);
    // Save asks its own question before the file dialog.
    rig.action(QStringLiteral("SaveRecord"))->trigger();
    QCOMPARE(rig.prompt.texts(), QStringList{QStringLiteral("Save recording?")});
    QVERIFY(QFile::exists(saved));
    rig.prompt.clear();
    // Once the recording is saved, nothing is left to save, and the message has a single Yes
    // button.
    rig.action(QStringLiteral("SaveRecord"))->trigger();
    QCOMPARE(rig.prompt.texts(), QStringList{QStringLiteral("No recording to save!")});
    QCOMPARE(rig.prompt.shown().last().kind, PromptKind::Information);
    QCOMPARE(rig.prompt.shown().last().buttons, PromptButtons::Yes); // a single "Yes"
    rig.prompt.clear();
    rig.action(QStringLiteral("Recording"))->trigger(); // nothing unsaved: no question
    QVERIFY(rig.prompt.texts().isEmpty());
    QVERIFY(rig.window.acquisition().recorderOn());
}

void TestTrendWindow::signalColorsDialogChangesAtOnce()
{
    WindowRig rig;
    rig.show();
    QStringList shown;
    // Stands in for the colour dialog: clicks CHANGE2 with green queued and CHANGE3 with no
    // colour, then rejects; the change counts at once, so rejecting does not undo it.
    rig.services.runModal = [&](QDialog& d) {
        shown << d.objectName();
        rig.prompt.queueColour(0xFF00FF00u);
        d.findChild<QPushButton*>(QStringLiteral("CHANGE2"))->click();
        rig.prompt.queueColour(std::nullopt); // cancelled: unchanged
        d.findChild<QPushButton*>(QStringLiteral("CHANGE3"))->click();
        return int(QDialog::Rejected);
    };
    rig.find<QPushButton>(QStringLiteral("SelectColors"))->click();
    QCOMPARE(shown, QStringList{QStringLiteral("TSIGCOLOR")});
    // graph(1) is signal 2, the one given green.
    QCOMPARE(rig.window.chart().graph(1)->pen().color(), QColor(0, 255, 0));
    QCOMPARE(rig.window.displaySettings().colours[1], 0x00FF00u);
    // Channel 3 keeps its colour, since the cancelled pick changed nothing.
    QCOMPARE(rig.window.displaySettings().colours[2], 16776960u);
    QCOMPARE(rig.store.readString(TrendDisplaySettings::key(), QStringLiteral("COLORS"),
                                  QStringLiteral("COLORSIG2"), QString()),
             QString::number(0x00FF00));
}

void TestTrendWindow::customSampleRateFromItsDialog()
{
    WindowRig rig;
    rig.show();
    // The custom rate command is enabled only for SampleBox index 5, whose factor starts at 10.
    QVERIFY(!rig.action(QStringLiteral("CustRate"))->isEnabled());
    rig.choose(QStringLiteral("SampleBox"), 5);
    QVERIFY(rig.action(QStringLiteral("CustRate"))->isEnabled());
    QCOMPARE(int(rig.window.acquisition().sampleRate().factor()), 10);
    // The first run sets 0 and accepts, and leaving the box raises the 0 to 1.
    rig.services.runModal = [](QDialog& d) {
        auto* box = d.findChild<QLineEdit*>(QStringLiteral("SAMPLER"));
        box->setText(QStringLiteral("0"));
        d.findChild<QPushButton*>(QStringLiteral("AcceptB"))->click(); // leaving turns 0 into 1
        return d.result();
    };
    rig.action(QStringLiteral("CustRate"))->trigger();
    QCOMPARE(int(rig.window.acquisition().sampleRate().factor()), 1);

    // -1 is kept as its unsigned form, 65535 cycles, and shown whole, also when reopened.
    QStringList shown;
    // The second run records the box before and after typing -1 and Return, then accepts.
    rig.services.runModal = [&](QDialog& d) {
        d.show();
        auto* box = d.findChild<QLineEdit*>(QStringLiteral("SAMPLER"));
        shown << box->text();
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("-1"));
        QTest::keyClick(box, Qt::Key_Return);
        shown << box->text();
        d.findChild<QPushButton*>(QStringLiteral("AcceptB"))->click();
        return d.result();
    };
    rig.action(QStringLiteral("CustRate"))->trigger();
    QCOMPARE(int(rig.window.acquisition().sampleRate().factor()), 65535);
    // The third run records the reopened value, the value after focus leaves the box and the text
    // after typing six digits, then rejects, so 65535 stays.
    rig.services.runModal = [&](QDialog& d) {
        d.show();
        auto* box = d.findChild<QLineEdit*>(QStringLiteral("SAMPLER"));
        shown << box->text();
        box->setFocus(); // leaving the box reads it again
        d.findChild<QPushButton*>(QStringLiteral("AcceptB"))->setFocus();
        shown << box->text();
        // Typing stops at four characters.
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("123456"));
        shown << box->text();
        return int(QDialog::Rejected);
    };
    rig.action(QStringLiteral("CustRate"))->trigger();
    // 1 is the first run's result, 65535 follows -1, it stays 65535 when reopened and read again,
    // and typing 123456 over it keeps 1234.
    QCOMPARE(shown, (QStringList{QStringLiteral("1"), QStringLiteral("65535"), QStringLiteral("65535"),
                                 QStringLiteral("65535"), QStringLiteral("1234")}));
}

void TestTrendWindow::signalScalingDialogKeysLimitsAndAccept()
{
    QTemporaryDir dir;
    SettingsStore store(dir.filePath(QStringLiteral("kx.ini")));
    SignalScaling scaling;
    // monitorMaximum counts from zero, so index 2 is signal 3, the one the dialog edits.
    scaling.monitorMaximum[2] = 60.0;
    const QString stored = QStringLiteral("MSCALE3");
    {
        SignalScalingDialog dialog(scaling, store, 3);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Monitor Signal 3 Scaling"));
        QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("Comment"))->text(), QString());
        auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("MaxL"));
        auto* active = dialog.findChild<QCheckBox*>(QStringLiteral("CB1"));
        QCOMPARE(box->text(), QStringLiteral("60.00"));
        QVERIFY(!active->isChecked());
        box->setFocus();
        box->clear();
        // Letters and '-' are refused; Enter rewrites the box and does not close the dialog.
        QTest::keyClicks(box, QStringLiteral("3a-000"));
        QCOMPARE(box->text(), QStringLiteral("3000"));
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY(dialog.isVisible());
        QCOMPARE(box->text(), QStringLiteral("3000.00"));
        active->setFocus(); // leaving the box holds it to 2000
        QCOMPARE(box->text(), QStringLiteral("2000.00"));
        active->setChecked(true);
        // Cancel changes nothing.
        dialog.findChild<QPushButton*>(QStringLiteral("Cancel"))->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(scaling.monitorMaximum[2], 60.0);
        QVERIFY(!scaling.monitorActive[2]);
        // Cancel must also leave the MSCALE3 key unwritten.
        QVERIFY(!store.contains(SignalScaling::key(), QStringLiteral("SCALE"), stored));
    }
    SignalScalingDialog dialog(scaling, store, 3);
    auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("MaxL"));
    box->setText(QStringLiteral("0")); // Accept leaves the box first: 0 becomes 1
    dialog.findChild<QCheckBox*>(QStringLiteral("CB1"))->setChecked(true);
    dialog.findChild<QPushButton*>(QStringLiteral("Accept"))->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // Accept writes both the value and the flag, and stores 1.00 under MSCALE3.
    QCOMPARE(scaling.monitorMaximum[2], 1.0);
    QVERIFY(scaling.monitorActive[2]);
    QCOMPARE(store.readString(SignalScaling::key(), QStringLiteral("SCALE"), stored, QString()),
             QStringLiteral("1.00"));
}

void TestTrendWindow::playbackNavigation()
{
    WindowRig rig;
    rig.link.GoOffline();
    rig.show();
    QVERIFY(!rig.action(QStringLiteral("HOME"))->isEnabled());
    // A recording of 100 rows, 0.1 s apart, as the trend files would load it.
    const double first = QDateTime(QDate(2026, 1, 2), QTime(10, 0)).toMSecsSinceEpoch() / 1000.0;
    for (int i = 0; i < 100; ++i) {
        rig.window.chart().openRow(first + i * 0.1);
        // Channel 2 carries i against a reference of 100.
        rig.window.plotChannel(2, i, 100.0, 0.0, false);
    }
    // A 2 s window from the first row.
    rig.window.chart().setXWindow(first, 2.0);
    // Marks the 100 rows as a loaded recording, which enables the playback commands and disables
    // the demonstration.
    rig.window.setLoadedRecording(100);
    QVERIFY(rig.action(QStringLiteral("HOME"))->isEnabled());
    QVERIFY(!rig.action(QStringLiteral("DemoMode"))->isEnabled());
    QCOMPARE(rig.find<SevenSegmentDisplay>(QStringLiteral("POSREADOUT"))->value(), 100);
    // Fast forward must move the window by 1.0 s, and normal forward by one row of 0.1 s, to first
    // + 1.1.
    rig.action(QStringLiteral("FASTFORWARD"))->trigger();
    QCOMPARE(rig.window.chart().xMin(), first + 1.0);
    rig.action(QStringLiteral("FWDNORMAL"))->trigger();
    QVERIFY(qAbs(rig.window.chart().xMin() - (first + 1.1)) < 1e-6);
    rig.action(QStringLiteral("FASTREVERSE"))->trigger();
    rig.action(QStringLiteral("FASTREVERSE"))->trigger(); // allowed: the window was still after the first row
    rig.action(QStringLiteral("FASTREVERSE"))->trigger(); // refused: at or before the first row now
    // From first + 1.1, the two accepted steps of 1.0 s reach first + 0.1 and then first - 0.9;
    // the third is refused because xMin is already before the first row.
    QVERIFY(qAbs(rig.window.chart().xMin() - (first - 0.9)) < 1e-6);
    rig.action(QStringLiteral("HOME"))->trigger();
    QCOMPARE(rig.window.chart().xMin(), first);
    // Automatic playback with every channel unticked stops with its message.
    for (int k = 1; k <= 6; ++k)
        rig.find<QCheckBox>(QStringLiteral("S%1CC").arg(k))->setChecked(false);
    rig.action(QStringLiteral("AUTOMATIC"))->trigger();
    QVERIFY(rig.window.automaticPlayback());
    QTRY_COMPARE(rig.prompt.texts(), QStringList{QStringLiteral("NO PLAYBACK SIGNALS SELECTED!")});
    QVERIFY(!rig.window.automaticPlayback());
}

void TestTrendWindow::realValuesQuestionClearsOnYes()
{
    WindowRig rig;
    rig.show();
    // One row at key 1000, with channel 1 at 5 against a reference of 10.
    rig.window.chart().openRow(1000.0);
    rig.window.plotChannel(1, 5.0, 10.0, 0.0, false);
    // No keeps the chart as it is but still keeps the box change; Yes clears every row and puts
    // the axis back to percent with an upper bound of 120.
    rig.prompt.queueAnswer(PromptAnswer::No);
    rig.find<QCheckBox>(QStringLiteral("RealVal"))->click();
    QCOMPARE(rig.prompt.texts(),
             QStringList{QStringLiteral("Switching the Y-axis readout will clear the current "
                                        "Trend Recorder picture!, Proceed?")});
    QCOMPARE(rig.window.chart().rowCount(), 1);
    QVERIFY(rig.find<QCheckBox>(QStringLiteral("RealVal"))->isChecked()); // the box stays changed
    rig.prompt.queueAnswer(PromptAnswer::Yes);
    rig.find<QCheckBox>(QStringLiteral("RealVal"))->click();
    QCOMPARE(rig.window.chart().rowCount(), 0);
    QCOMPARE(rig.window.chart().yAxis->label(), QStringLiteral("Amplitude (%)"));
    QCOMPARE(rig.window.chart().yAxis->range().upper, 120.0);
}

void TestTrendWindow::networkNodeSelectors()
{
    WindowRig rig;
    // Connection type 2 with station 3 makes the window ask for a scan when shown; the hook adds
    // nodes 1 and 3 and marks the network scanned.
    rig.settings.connectionType = 2;
    rig.settings.stationAddress = 3;
    rig.window.setNodeTable(&rig.nodes);
    int scans = 0;
    rig.services.scanNetwork = [&] {
        ++scans;
        rig.nodes.setPresent(1, QStringLiteral("a"));
        rig.nodes.setPresent(3, QStringLiteral("b"));
        rig.link.setNetworkScanned(true);
    };
    rig.prompt.queueAnswer(PromptAnswer::Yes);
    rig.show();
    QCOMPARE(rig.prompt.texts(),
             QStringList{QStringLiteral("Network has not been scanned!, would you like to scan it now?")});
    QCOMPARE(scans, 1);
    auto* node = rig.find<QComboBox>(QStringLiteral("NODE4"));
    // Only the two present nodes are offered.
    QCOMPARE(node->count(), 2);
    QCOMPARE(node->itemText(0), QStringLiteral("Node 001"));
    QCOMPARE(node->currentText(), QStringLiteral("Node 003")); // the program's current drive
    QVERIFY(node->isEnabled());
    QVERIFY(rig.action(QStringLiteral("ScanNetw"))->isEnabled());
}

void TestTrendWindow::keypadFromTheWindow()
{
    WindowRig rig;
    // The keypad polls through the same link and owner as the window.
    PollingKeypad keypad(rig.link, rig.owner);
    rig.window.setKeypad(&keypad);
    QAction* keypadCommand = rig.action(QStringLiteral("DigitalOperator1"));
    QAction* triggering = rig.action(QStringLiteral("Triggering"));
    rig.show();
    // Shown online, the window offers the keypad only once a start has shared out the link.
    QVERIFY(!keypadCommand->isEnabled());
    QVERIFY(triggering->isEnabled());
    for (int k = 1; k <= 6; ++k)
        rig.choose(QStringLiteral("Signal%1").arg(k), 0);
    rig.window.startTrending(); // "No signal(s) selected!": not past the channel check
    QVERIFY(!keypadCommand->isEnabled());
    rig.choose(QStringLiteral("Signal1"), 4);
    rig.window.startTrending();
    // Only a start that gets past the channel check enables the keypad command and disables
    // Triggering.
    QVERIFY(keypadCommand->isEnabled());
    QVERIFY(!triggering->isEnabled()); // no trigger page from the tool bar while sampling
    keypadCommand->trigger();
    rig.sample(2);
    QVERIFY(keypad.open);
    QVERIFY(keypad.polls >= 1);
    // Stop closes it; the command stays, and now opens the keypad at once.
    rig.window.stopTrending();
    QVERIFY(!keypad.open);
    QTRY_VERIFY(!rig.window.acquisition().isRunning());
    QVERIFY(triggering->isEnabled());
    QVERIFY(keypadCommand->isEnabled());
    // Opened after the stop, the keypad polls by itself: one more poll is expected, and the poller
    // owns the link.
    const int polls = keypad.polls;
    keypadCommand->trigger();
    QVERIFY(keypad.open);
    QTRY_COMPARE(keypad.polls, polls + 1);
    QVERIFY(rig.owner.pollerOwns());
    rig.window.startTrending();
    QVERIFY(!keypad.open); // Start closes it
    rig.window.stopTrending();
    // Shown again: off until the next start.
    rig.window.close();
    // The window must really be hidden before it is shown again.
    QTRY_VERIFY(!rig.window.isVisible());
    rig.show();
    QVERIFY(!keypadCommand->isEnabled());
}

void TestTrendWindow::triggerLedBlinksWhileArmed()
{
    WindowRig rig;
    rig.show();
    for (int k = 1; k <= 6; ++k)
        rig.choose(QStringLiteral("Signal%1").arg(k), k == 2 ? 4 : 0);
    // Channel 2 as trigger with a level of 100000, which the bus voltage never reaches, keeps the
    // trigger armed.
    rig.choose(QStringLiteral("Triggerchannel"), 2);
    rig.find<QLineEdit>(QStringLiteral("TRIGGERLEV"))->setText(QStringLiteral("100000"));
    rig.window.startTrending();
    QVERIFY(rig.window.acquisition().trigger().armed());
    auto* led = rig.find<LedIndicator>(QStringLiteral("TRGLED"));
    bool seenOn = false;
    bool seenOff = false;
    // The comma expression records the LED state on each retry and succeeds once it has been seen
    // both on and off within 3 s.
    QTRY_VERIFY_WITH_TIMEOUT((led->isOn() ? seenOn = true : seenOff = true, seenOn && seenOff), 3000);
    QCOMPARE(rig.window.chart().rowCount(), 0); // the level is never reached
    rig.window.stopTrending();
    QTRY_VERIFY(!rig.window.acquisition().isRunning());
    // Two more blink phases, if the display still ticks: the lamp stays dark through both.
    auto* blink = rig.window.findChild<QTimer*>(QStringLiteral("Timer1"));
    // The blink ticks are waited for only if the timer still runs; in both cases the LED must end
    // dark.
    if (blink && blink->isActive()) {
        QSignalSpy ticks(blink, &QTimer::timeout);
        QTRY_VERIFY(ticks.count() >= 2);
    }
    QVERIFY(!led->isOn());
}

void TestTrendWindow::trendFileChoiceButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<int>("result");
    // Each button ends the choice dialog with its own result: 1 for the last recording, 2 for
    // disk, 0 for cancel.
    QTest::newRow("last") << "LastRecording"
                          << "Last recording"
                          << "Open last recording." << 1;
    QTest::newRow("disk") << "OpenFromDisk"
                          << "&Open Trend file from disk"
                          << "Open Trend File from Disk" << 2;
    QTest::newRow("cancel") << "CancelB"
                            << "&Cancel"
                            << "Cancel operation." << 0;
}

void TestTrendWindow::trendFileChoiceButtons()
{
    QFETCH(QString, button);
    QFETCH(QString, text);
    QFETCH(QString, hint);
    QFETCH(int, result);
    TrendFileChoiceWindow choice;
    // Queued with zero delay, so it runs inside exec's event loop once the dialog is up.
    QTimer::singleShot(0, &choice, [&] {
        auto* b = choice.findChild<QPushButton*>(button);
        QCOMPARE(b->text(), text);
        QCOMPARE(b->toolTip(), hint);
        b->click();
    });
    QCOMPARE(choice.exec(), result);
    QCOMPARE(choice.objectName(), QStringLiteral("TOSCTRANSFER"));
    QCOMPARE(choice.windowTitle(), QStringLiteral("Trend File"));
}

void TestTrendWindow::openLastRecordingPlaysItBack()
{
    WindowRig rig;
    QFile::remove(TrendFileWriter::temporaryPath());
    rig.show();
    // Channel 2 gets signal 4 and channel 5 signal 2; after the chart is cleared and all channels
    // reset, the open must restore them from the recording.
    for (int k = 1; k <= 6; ++k)
        rig.choose(QStringLiteral("Signal%1").arg(k), k == 2 ? 4 : (k == 5 ? 2 : 0));
    rig.action(QStringLiteral("Recording"))->trigger();
    rig.window.startTrending();
    rig.sample(4);
    rig.window.stopTrending();
    QTRY_VERIFY(!rig.window.acquisition().isRunning());
    const int lines = rig.window.writer().lineCount();
    QVERIFY(lines >= 4);
    rig.window.clearTrend();
    for (int k = 1; k <= 6; ++k)
        rig.choose(QStringLiteral("Signal%1").arg(k), 0);
    rig.prompt.clear();

    QString shownChoice;
    rig.services.runModal = [&](QDialog& d) {
        shownChoice = d.objectName() + QLatin1Char('|') + d.windowTitle();
        // The result of "Last recording" in the button table above.
        return 1; // "Last recording"
    };
    bool loadWindowUp = false;
    // Checked while the load window is up, before it closes.
    rig.window.loadWindowShown = [&](TrendLoadWindow& w) {
        loadWindowUp = w.objectName() == QLatin1String("TLoadTrendWindow") && w.isVisible() &&
                       w.windowTitle() == QLatin1String("Trend Recorder");
    };
    rig.action(QStringLiteral("Playback"))->trigger();
    QCOMPARE(shownChoice, QStringLiteral("TOSCTRANSFER|Trend File"));
    QVERIFY(loadWindowUp);
    QVERIFY2(rig.prompt.texts().isEmpty(), qPrintable(rig.prompt.texts().join(QLatin1Char('|'))));
    // The recording is closed by the open: it is the last recording now.
    QVERIFY(!rig.window.acquisition().recorderOn());
    // The title holds the file name and ends with the recording's date as MM/dd/yyyy, 10
    // characters.
    QVERIFY(rig.window.windowTitle().startsWith(
        QStringLiteral("Trend Recorder Norvik KX300 Link Software : KX300OSC.TMP : ")));
    QCOMPARE(rig.window.windowTitle().right(10), QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy")));
    QVERIFY(rig.log.lines().last().endsWith(QStringLiteral("Trend Recorder: Load temporary playback file")));
    QCOMPARE(rig.window.chart().rowCount(), lines);
    QCOMPARE(rig.find<QComboBox>(QStringLiteral("Signal2"))->currentIndex(), 4);
    QCOMPARE(rig.find<QComboBox>(QStringLiteral("Signal5"))->currentIndex(), 2);
    QVERIFY(rig.find<QCheckBox>(QStringLiteral("S2CC"))->isChecked());
    QVERIFY(!rig.find<QCheckBox>(QStringLiteral("S1CC"))->isChecked());
    QVERIFY(rig.window.chart().graph(1)->visible());
    QVERIFY(!rig.window.chart().graph(0)->visible());
    // The bus voltage of every row, as recorded.
    for (const TrendRow& r : rig.window.chart().rows())
        QCOMPARE(r.values[1], 622.0);
    QCOMPARE(rig.find<SevenSegmentDisplay>(QStringLiteral("POSREADOUT"))->value(), lines);
    // The readout and the scroll bar both span the number of lines loaded.
    QCOMPARE(rig.find<QScrollBar>(QStringLiteral("PLAYBACKBAR"))->maximum(), lines);
    QVERIFY(rig.window.recordingLoaded());
    QVERIFY(rig.action(QStringLiteral("HOME"))->isEnabled());
    QVERIFY(rig.action(QStringLiteral("Playback"))->isEnabled());
    // Playback starts with the window at the first row.
    QCOMPARE(rig.window.chart().xMin(), rig.window.chart().firstKey());
    QVERIFY(!QApplication::overrideCursor()); // the load window took the wait cursor away
    rig.screenshot(QStringLiteral("kx-trend-playback.png"));
}

void TestTrendWindow::openHandWrittenFileFromDisk()
{
    WindowRig rig;
    rig.link.GoOffline();
    QStringList information;
    rig.window.setInformationLines = [&](const QStringList& lines) { information = lines; };
    rig.show();
    // Another drive model and firmware of the program's lists, no milliseconds, special scaling.
    TrendFileHeader h = headerFor(rig.memory, {2, 0, 13, 0, 0, 0});
    // The last drive model in the program's list, checked to differ from the current one.
    const int otherType = rig.memory.driveModels.codeAt(rig.memory.driveModels.count() - 1);
    QVERIFY(otherType != rig.memory.selection.DriveTypeCode);
    h.driveType = DriveCatalogue::modelCode(otherType);
    // The firmware position other than the current one: 1 if the current is 0, else 0.
    const int otherPosition = rig.memory.selection.FirmwareIndex == 0 ? 1 : 0;
    h.flashNumber = rig.memory.firmwareList.flashNumber(otherPosition);
    h.minimumTexts[0] = QStringLiteral("-10.00");
    h.maximumTexts[0] = QStringLiteral("50.00");
    h.units[0] = QStringLiteral("rpm");
    h.scalingActive[0] = true;
    const QString path = writeRecording(rig.dir.filePath(QStringLiteral("run1.KXO")), h, 3, false,
                                        QStringLiteral("[INFO]\r\nPump station 4\r\nNight shift\r\n\r\n"));
    // 2 is the choice dialog's result for "Open Trend file from disk".
    rig.services.runModal = [](QDialog&) { return 2; };
    rig.prompt.queueFileName(path);
    rig.prompt.queueAnswer(PromptAnswer::Yes); // activate the special scaling
    rig.action(QStringLiteral("Playback"))->trigger();
    QCOMPARE(rig.prompt.fileRequests().first().title, QStringLiteral("Open KX300 Trend Recorder Files"));
    QCOMPARE(rig.prompt.fileRequests().first().suggestedName, QStringLiteral("*.KXO"));
    QCOMPARE(rig.prompt.texts(),
             QStringList{QStringLiteral("This trend file contains special scaling, would you "
                                        "like to activate the special scaling?")});
    QVERIFY(rig.window.windowTitle().startsWith(
        QStringLiteral("Trend Recorder Norvik KX300 Link Software : run1.KXO : ")));
    QVERIFY(rig.log.lines().last().endsWith(QStringLiteral("Trend Recorder: Load playback file, ") + path));
    // The [INFO] lines reach the hook in order, without the blank line that ends the section.
    QCOMPARE(information, (QStringList{QStringLiteral("Pump station 4"), QStringLiteral("Night shift")}));
    QCOMPARE(rig.memory.selection.DriveTypeCode, otherType);
    QCOMPARE(rig.memory.selection.FirmwareIndex, otherPosition);
    QVERIFY(rig.find<QCheckBox>(QStringLiteral("CB1"))->isChecked());
    QVERIFY(!rig.find<QCheckBox>(QStringLiteral("CB2"))->isChecked());
    QCOMPARE(rig.find<QLineEdit>(QStringLiteral("MINL1"))->text(), QStringLiteral("-10.00"));
    QCOMPARE(rig.find<QLineEdit>(QStringLiteral("MAXL1"))->text(), QStringLiteral("50.00"));
    QCOMPARE(rig.find<QLineEdit>(QStringLiteral("SIG1UNIT"))->text(), QStringLiteral("rpm"));
    // Without milliseconds the rows are one millionth of a day apart, whatever the file says.
    const std::vector<TrendRow>& rows = rig.window.chart().rows();
    QCOMPARE(int(rows.size()), 3);
    // One millionth of a day is 86.4 ms, so one row is 86 ms later and two rows 172.8 ms, which
    // round to 173.
    QCOMPARE(rows[1].msecs - rows[0].msecs, qint64(86));
    QCOMPARE(rows[2].msecs - rows[0].msecs, qint64(173));
    // A terminal bit plays back as 0 or 1.
    QCOMPARE(rows[2].values[2], 1.0);
    QCOMPARE(rows[2].values[0], 2.0);
    // Shown again, the window holds no recording: demonstration and not playback.
    rig.action(QStringLiteral("CloseB"))->trigger();
    QVERIFY(!rig.window.isVisible());
    rig.show();
    QVERIFY(!rig.window.recordingLoaded());
    QVERIFY(rig.action(QStringLiteral("DemoMode"))->isEnabled());
    QVERIFY(!rig.action(QStringLiteral("HOME"))->isEnabled());
    // The close box closes it too, with nothing asked.
    const int asked = rig.prompt.texts().size();
    QVERIFY(rig.window.close());
    QVERIFY(!rig.window.isVisible());
    QCOMPARE(rig.prompt.texts().size(), asked);
}

void TestTrendWindow::recordingOfAnotherDriveWaitsForUnsavedWork()
{
    WindowRig rig;
    rig.link.GoOffline();
    bool informationReplaced = false;
    rig.window.setInformationLines = [&](const QStringList&) { informationReplaced = true; };
    int asked = 0;
    bool allow = false;
    // Counts each time the window asks to leave the program's memory, and answers with allow.
    rig.window.mayLeaveProgramMemory = [&] {
        ++asked;
        return allow;
    };
    rig.show();
    rig.services.runModal = [](QDialog&) { return 2; };
    const int type = rig.memory.selection.DriveTypeCode;
    // The same drive: nothing to ask.
    const QString same = writeRecording(rig.dir.filePath(QStringLiteral("same.KXO")),
                                        headerFor(rig.memory, {2, 0, 0, 0, 0, 0}), 3, true);
    rig.prompt.queueFileName(same);
    rig.action(QStringLiteral("Playback"))->trigger();
    QCOMPARE(asked, 0);
    QVERIFY(rig.window.recordingLoaded());
    // Another drive, and the user keeps the work: nothing changes, not even the information.
    TrendFileHeader h = headerFor(rig.memory, {2, 0, 0, 0, 0, 0});
    // The last drive model in the program's list becomes this file's drive, so opening it means
    // changing drive.
    const int otherType = rig.memory.driveModels.codeAt(rig.memory.driveModels.count() - 1);
    h.driveType = DriveCatalogue::modelCode(otherType);
    const QString other = writeRecording(rig.dir.filePath(QStringLiteral("other.KXO")), h, 3, true,
                                         QStringLiteral("[INFO]\r\nPump station 4\r\n"));
    rig.prompt.queueFileName(other);
    rig.action(QStringLiteral("Playback"))->trigger();
    QCOMPARE(asked, 1);
    QCOMPARE(rig.memory.selection.DriveTypeCode, type);
    QVERIFY(!informationReplaced);
    // The last log line must not name other.KXO: no load was logged.
    QVERIFY(!rig.log.lines().last().contains(QStringLiteral("other.KXO")));
    // Once the user lets it go, the recording and its drive are taken.
    allow = true;
    rig.prompt.queueFileName(other);
    rig.action(QStringLiteral("Playback"))->trigger();
    QCOMPARE(asked, 2);
    QCOMPARE(rig.memory.selection.DriveTypeCode, otherType);
    QVERIFY(informationReplaced);
}

void TestTrendWindow::refusedStartLeavesTheChart()
{
    WindowRig rig;
    rig.show();
    rig.window.chart().openRow(1000.0);
    rig.window.plotChannel(1, 5.0, 100.0, 0.0, false);
    rig.window.chart().setXWindow(990.0, 20.0); // the user looks at this row
    const double from = rig.window.chart().xMin();
    // Connection type 1 on a network never scanned refuses the start before anything is cleared,
    // so the row and the view stay.
    rig.link.settings().connectionType = 1; // a network that was never scanned
    rig.action(QStringLiteral("StartB"))->trigger();
    QCOMPARE(rig.prompt.texts(), QStringList{QStringLiteral("Please scan network first!")});
    QVERIFY(!rig.window.acquisition().isRunning());
    QCOMPARE(rig.window.chart().rowCount(), 1);
    QCOMPARE(rig.window.chart().xMin(), from);
    QVERIFY(rig.action(QStringLiteral("StartB"))->isEnabled());
}

void TestTrendWindow::openRefusalsLeaveTheChart_data()
{
    QTest::addColumn<QString>("extraHeader");
    QTest::addColumn<int>("flash");
    QTest::addColumn<int>("lines");
    QTest::addColumn<QStringList>("messages");
    // 99999 is a flash number the program does not support; -1 keeps headerFor's flash; 0 lines
    // gives no data; the extra sections in front of the signals give the order error.
    QTest::newRow("unknown flash") << QString() << 99999 << 2
                                   << QStringList{QStringLiteral("FLASH NUMBER NOT SUPPORTED by PROGRAM!")};
    QTest::newRow("no data") << QString() << -1 << 0 << QStringList{QStringLiteral("File contains no data!")};
    QTest::newRow("data before signals")
        << QStringLiteral("[DRIVE TYPE]\r\n2001\r\n[FLASH NO.]\r\n1\r\n[TREND RECORDER DATA]\r\n") << -1 << 2
        << QStringList{QStringLiteral(" Signal Information must be before osc.data!"),
                       QStringLiteral("File contains no data!")};
}

void TestTrendWindow::openRefusalsLeaveTheChart()
{
    QFETCH(QString, extraHeader);
    QFETCH(int, flash);
    QFETCH(int, lines);
    QFETCH(QStringList, messages);
    WindowRig rig;
    rig.link.GoOffline();
    rig.show();
    rig.window.chart().openRow(1000.0);
    rig.window.plotChannel(1, 5.0, 100.0, 0.0, false);
    TrendFileHeader h = headerFor(rig.memory, {2, 0, 0, 0, 0, 0});
    // -1 in the table means keeping the flash number from headerFor.
    if (flash >= 0)
        h.flashNumber = flash;
    const int type = rig.memory.selection.DriveTypeCode;
    const QString path =
        writeRecording(rig.dir.filePath(QStringLiteral("bad.KXO")), h, lines, true, extraHeader);
    rig.services.runModal = [](QDialog&) { return 2; };
    rig.prompt.queueFileName(path);
    rig.action(QStringLiteral("Playback"))->trigger();
    QCOMPARE(rig.prompt.texts(), messages);
    // Each refusal leaves the row drawn before, the drive type and the log as they were.
    QCOMPARE(rig.window.chart().rowCount(), 1);
    QVERIFY(!rig.window.recordingLoaded());
    QCOMPARE(rig.memory.selection.DriveTypeCode, type);
    QVERIFY(!rig.log.lines().last().contains(QStringLiteral("Load playback file")));
}

void TestTrendWindow::abortDuringLoadLeavesAnEmptyChart()
{
    WindowRig rig;
    rig.link.GoOffline();
    rig.show();
    // 3000 lines keep the load running long enough for the queued abort click to arrive during it.
    const QString path = writeRecording(rig.dir.filePath(QStringLiteral("long.KXO")),
                                        headerFor(rig.memory, {2, 3, 0, 0, 0, 0}), 3000, true);
    rig.services.runModal = [](QDialog&) { return 2; };
    rig.prompt.queueFileName(path);
    QProgressBar* bar = nullptr;
    bool disabledWhileLoading = false;
    rig.window.loadWindowShown = [&](TrendLoadWindow& w) {
        bar = w.findChild<QProgressBar*>(QStringLiteral("LoadBar"));
        QCOMPARE(bar->value(), 0);
        QVERIFY(!QApplication::overrideCursor()); // the scan runs first
        // Pressed once the load has begun: the progress callback pumps the events.
        QTimer::singleShot(0, &w, [&, button = w.findChild<QPushButton*>(QStringLiteral("AbortB"))] {
            // While the load runs, the Playback command is off and the wait cursor is up.
            disabledWhileLoading = rig.window.loadingFile() &&
                                   !rig.action(QStringLiteral("Playback"))->isEnabled() &&
                                   QApplication::overrideCursor();
            QCOMPARE(button->toolTip(), QStringLiteral("Abort transmission!"));
            button->click();
        });
    };
    rig.action(QStringLiteral("Playback"))->trigger();
    QVERIFY(disabledWhileLoading);
    QVERIFY(rig.prompt.texts().isEmpty());
    // The abort empties the chart without any message and gives everything back: Playback on and
    // no cursor.
    QCOMPARE(rig.window.chart().rowCount(), 0);
    QVERIFY(!rig.window.recordingLoaded());
    QVERIFY(!rig.window.loadingFile());
    QVERIFY(rig.action(QStringLiteral("Playback"))->isEnabled());
    QVERIFY(!QApplication::overrideCursor());
}

void TestTrendWindow::recordingBeyondFiftyThousandLinesIsRefused()
{
    WindowRig rig;
    rig.link.GoOffline();
    rig.show();
    rig.services.runModal = [](QDialog&) { return 2; };
    const TrendFileHeader h = headerFor(rig.memory, {2, 0, 0, 0, 0, 0});
    // As many lines as the recorder writes at most: all of them play back.
    const QString full = writeRecording(rig.dir.filePath(QStringLiteral("full.KXO")), h, 50000, true);
    rig.prompt.queueFileName(full);
    rig.action(QStringLiteral("Playback"))->trigger();
    QVERIFY(rig.prompt.texts().isEmpty());
    QCOMPARE(rig.window.chart().rowCount(), 50000);
    QCOMPARE(rig.find<QScrollBar>(QStringLiteral("PLAYBACKBAR"))->maximum(), 50000);

    // One more is a file the recorder never wrote: refused at its 50,001st data line, the chart kept.
    const QString over = writeRecording(rig.dir.filePath(QStringLiteral("over.KXO")), h, 50001, true);
    QFile f(over);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Every written line ends in a newline, so the count of newlines is the number of the last
    // data line, header lines included.
    const int lastLine = int(f.readAll().count('\n'));
    rig.prompt.queueFileName(over);
    rig.prompt.queueAnswer(PromptAnswer::Ok);
    rig.action(QStringLiteral("Playback"))->trigger();
    QCOMPARE(rig.prompt.texts(),
             (QStringList{QStringLiteral("Error Trend Recorder data , line : %1!").arg(lastLine),
                          QStringLiteral("File contains no data!")}));
    // The refused file leaves the 50000 rows of the previous one, still loaded.
    QCOMPARE(rig.window.chart().rowCount(), 50000);
    QVERIFY(rig.window.recordingLoaded());
}

void TestTrendWindow::realValuesAboveTheAxisSwitchOnAutomaticScaling()
{
    WindowRig rig;
    rig.link.GoOffline();
    const QString key = TrendDisplaySettings::key();
    // Real values are on and automatic scaling and both adjusts are off, stored before the show so
    // the window starts with them.
    rig.store.writeBool(key, QStringLiteral("OSC"), QStringLiteral("REALVAL"), true);
    for (const char* name : {"AUTOY", "MAXY", "MINY"})
        rig.store.writeBool(key, QStringLiteral("OSC"), QLatin1String(name), false);
    rig.show();
    QVERIFY(!rig.find<QCheckBox>(QStringLiteral("AutoScaleCheckBox"))->isChecked());
    const QString path = writeRecording(rig.dir.filePath(QStringLiteral("real.KXO")),
                                        headerFor(rig.memory, {2, 0, 0, 0, 0, 0}), 3, true);
    rig.services.runModal = [](QDialog&) { return 2; };
    rig.prompt.queueFileName(path);
    rig.action(QStringLiteral("Playback"))->trigger();
    QCOMPARE(rig.window.chart().rowCount(), 3);
    QCOMPARE(rig.window.chart().rows()[2].values[1], 0.0); // channel 2 unused
    // Opening a recording with real values must switch on all three scaling boxes.
    for (const char* name : {"AutoScaleCheckBox", "MaxScaleAdjust", "MinScaleAdjust"})
        QVERIFY2(rig.find<QCheckBox>(QLatin1String(name))->isChecked(), name);
}

void TestTrendWindow::printPreviewWithSignalList()
{
    WindowRig rig;
    rig.link.GoOffline();
    rig.show();
    // Every channel is unused, so each printed signal text is NOT USED.
    for (int k = 1; k <= 6; ++k)
        rig.choose(QStringLiteral("Signal%1").arg(k), 0);
    rig.window.chart().openRow(QDateTime::currentMSecsSinceEpoch() / 1000.0);
    rig.window.plotChannel(1, 30.0, 60.0, 0.0, false);
    TrendReportContent printed;
    QByteArray pdf;
    QString pdfError;
    QStringList messagesInPreview;
    QString caption;
    QImage page;
    // Stands in for the preview: keeps the report content, caption, page image and PDF, then calls
    // Print again to see it refused while the preview is up.
    rig.window.previewReport = [&](const ReportPages& pages) {
        printed = static_cast<const TrendReport&>(pages).content();
        caption = rig.window.previewCaption();
        page = ReportWriters::pageStrip(pages);
        pdf = ReportWriters::pdf(pages, &pdfError);
        // "Print" again while the preview is up.
        rig.window.printCommand();
        messagesInPreview = rig.prompt.texts();
    };
    rig.prompt.queueAnswer(PromptAnswer::No); // no description
    rig.action(QStringLiteral("Print"))->trigger();
    QCOMPARE(messagesInPreview,
             (QStringList{QStringLiteral("Would you like to add additional information to the print-out?"),
                          QStringLiteral("Close print preview window first!\n\nIf the preview window is not "
                                         "visible try moving the Trend Recorder window.")}));
    // Once the preview hook has returned, the preview is no longer open.
    QVERIFY(!rig.window.previewOpen());
    for (const QString& text : printed.signalTexts)
        QCOMPARE(text, QStringLiteral("NOT USED"));
    QVERIFY(printed.description.isEmpty());
    // The chart fills its box on the page, drawn for it (three times as fine), not a screen grab
    // shrunk to fit.
    const QRectF box = TrendReport::chartBox();
    // The picture is drawn at three times the box size in each direction.
    QCOMPARE(printed.picture.size(), box.size().toSize() * 3);
    QVERIFY(box.height() > ReportPages::kBandHeight / 2);
    // The axis line at the bottom of the box and nothing but white below the box's bottom edge.
    auto darkInRow = [&page](int y, int from, int to) {
        int dark = 0;
        for (int x = from; x < to; ++x)
            dark += qGray(page.pixel(x, y)) < 128;
        return dark;
    };
    int lastDarkRow = -1;
    // Scans from the box top to 10 rows past its bottom; the last dark row must lie within the 12
    // rows up to the bottom, where the axis line is, with nothing dark below.
    for (int y = int(box.top()); y < int(box.bottom()) + 10; ++y)
        if (darkInRow(y, int(box.left()), int(box.right())) > 0)
            lastDarkRow = y;
    QVERIFY2(lastDarkRow > box.bottom() - 12 && lastDarkRow <= box.bottom(),
             qPrintable(QString::number(lastDarkRow)));
    // The preview says the page holds the time window in view.
    const auto at = [](double key) {
        return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(key * 1000.0)))
            .toString(QStringLiteral("MM/dd/yyyy hh:mm:ss"));
    };
    QCOMPARE(caption, QStringLiteral("Oscilloscope Report: the chart as shown, ") +
                          at(rig.window.chart().xMin()) + QStringLiteral(" to ") +
                          at(rig.window.chart().xMax()));
    QCOMPARE(printed.colours[0], QColor(Qt::blue));
    QCOMPARE(printed.date, QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy")));
    QVERIFY2(pdf.startsWith("%PDF"), qPrintable(pdfError));
    QDir().mkpath(QStringLiteral(KX_SCREENSHOT_DIR));
    QVERIFY(SafeSave::write(
        QDir(QStringLiteral(KX_SCREENSHOT_DIR)).filePath(QStringLiteral("kx-trend-report.pdf")), pdf));

    // Yes: the user information dialog's lines become the description.
    rig.window.askDescription = [] {
        return std::optional<QStringList>(QStringList{QStringLiteral("Pump 4 start")});
    };
    rig.prompt.queueAnswer(PromptAnswer::Yes);
    rig.window.previewReport = [&](const ReportPages& pages) {
        printed = static_cast<const TrendReport&>(pages).content();
    };
    rig.window.printCommand();
    QCOMPARE(printed.description, QStringList{QStringLiteral("Pump 4 start")});
}

void TestTrendWindow::printRefusals()
{
    WindowRig rig;
    rig.show();
    int checks = 0;
    int previews = 0;
    // The check speaks for itself (its messages are the print-out helper's); a refusal stops Print
    // before the description question.
    rig.window.printerReady = [&] {
        ++checks;
        return false;
    };
    rig.window.previewReport = [&](const ReportPages&) { ++previews; };
    rig.window.printCommand();
    QCOMPARE(rig.prompt.texts(), QStringList());
    QCOMPARE(checks, 1);
    QCOMPARE(previews, 0);
    // Exit while the preview is up stays.
    rig.window.printerReady = [] { return true; };
    rig.prompt.clear();
    rig.prompt.queueAnswer(PromptAnswer::No);
    // Exit during the preview is refused with a message, and the window stays visible.
    rig.window.previewReport = [&](const ReportPages&) {
        ++previews;
        rig.window.exitWindow();
    };
    rig.window.printCommand();
    QCOMPARE(previews, 1);
    QVERIFY(rig.window.isVisible());
    // This message spells trend recorder in lower case, unlike the one checked in
    // printPreviewWithSignalList.
    QCOMPARE(rig.prompt.texts().last(),
             QStringLiteral("Close print preview window first!\n\nIf the preview window is "
                            "not visible try moving the trend recorder window."));
}

QTEST_MAIN(TestTrendWindow)
#include "tst_trendwindow.moc"
