/*
 * Drives the keypad, status-and-fault diagnostics and monitor panel windows end to end against a
 * simulated drive. A shell adds the monitoring wiring to the trend shell and puts the serial link
 * online. Each test registers scripts under a modal window's name, runs a main command, and then
 * checks the drive's registers, the prompt texts, the log and the order in which windows opened.
 * Helpers in the anonymous namespace find named controls, take screenshots, print previews to PDF
 * and read the PDFs back with pdftotext and pdfimages. Several tests depend on the poll owner
 * passing the link between a running trend or readout and the keypad, and on the keypad handing
 * run and reference control back on exit.
 */
#include "Settle.h"
#include "TrendShell.h"

#include "app/DriveWiring.h"
#include "app/LinkWiring.h"
#include "app/MonitorWiring.h"
#include "app/Preferences.h"
#include "app/TrendWiring.h"
#include "app/ui/OperatorWarningWindow.h"
#include "comm/DriveLink.h"
#include "comm/NodeTable.h"
#include "comm/PollOwner.h"
#include "comm/RegisterMap.h"
#include "comm/SerialSettings.h"
#include "monitor/KeypadController.h"
#include "monitor/MonitorPoller.h"
#include "monitor/MonitorSettings.h"
#include "monitor/PidGraphReport.h"
#include "monitor/StatusReadout.h"
#include "monitor/ui/DiagnosticsWindow.h"
#include "monitor/ui/KeypadWindow.h"
#include "monitor/ui/MonitorPanelWindow.h"
#include "monitor/ui/TerminalStripView.h"
#include "services/SettingsStore.h"
#include "sim/DriveBus.h"
#include "sim/SimOptions.h"
#include "sim/SimulatedDrive.h"
#include "trend/SignalScaling.h"
#include "trend/TrendAcquisition.h"
#include "trend/ui/StripChart.h"
#include "trend/ui/TrendRecorderWindow.h"
#include "widgets/AngularGauge.h"
#include "widgets/Knob.h"
#include "widgets/LedBar.h"
#include "widgets/LedIndicator.h"
#include "widgets/LinearGauge.h"
#include "widgets/SevenSegmentDisplay.h"
#include "widgets/ToolBarLayout.h"
#include "widgets/WindowServices.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

using namespace kx;
using namespace kx::test;

namespace {
// The trend shell online on its simulated drive, with the keypad wired in.
struct MonitorShell : TrendShell
{
    // Built in the constructor after the optional warning window, because it receives a pointer to
    // that window.
    std::unique_ptr<MonitorWiring> monitoring;

    // Stays null unless the constructor is asked for a warning window. MonitorWiring then gets a
    // null pointer and opens the keypad without the operator warning step.
    std::unique_ptr<OperatorWarningWindow> warning;

    // Stations lists the simulated drive addresses handed to the trend shell. The default is a
    // single drive at address 1.
    explicit MonitorShell(QList<int> stations = {1}, bool withWarning = false) : TrendShell(stations)
    {
        if (withWarning)
            warning = std::make_unique<OperatorWarningWindow>(context);
        // Built after every other part of the shell it is handed, so the wiring can connect to the
        // main window, link, drive tools and trend at construction.
        monitoring = std::make_unique<MonitorWiring>(*main, context, *link, *drives, *trend, warning.get());
        link->link().settings().portIndex = 0; // the simulated drive sits on Com1
        // A zero delay keeps each simulated exchange short, so the tests' waits finish well inside
        // their timeouts.
        link->link().settings().transmissionDelay = 0;
        // The changed settings take effect only once they are applied, so this must come before
        // going online.
        link->link().ApplySerialSettings();
        link->link().GoOnline();
        // A 0.05 s ramp lets the output frequency reach a new reference almost at once. Tests that
        // need the motor still running down set a longer ramp themselves.
        drive().setRampSeconds(0.05);
        // Clears any prompts raised while wiring up and going online, so each test's prompt checks
        // count only its own messages.
        prompt.clear();
    }
    // Resetting here destroys the wiring before the warning window it points to. Members alone
    // would be destroyed in reverse order, warning first, which would leave the wiring briefly
    // holding a dangling pointer.
    ~MonitorShell() { monitoring.reset(); }
    // Dereferences without a check, so the address must be one of the stations the shell was built
    // with.
    SimulatedDrive& drive(int address = 1) { return *link->simulatedBus()->station(address); }
    // A two-wire network, online; scanned over `nodes` addresses when asked.
    void goNetwork(bool scan, int nodes = 3)
    {
        // Switches the link to the two-wire network connection. Like the constructor, it applies
        // the settings and then goes online again.
        link->link().settings().connectionType = 1;
        link->link().ApplySerialSettings();
        link->link().GoOnline();
        if (scan) {
            // The scan probes this many addresses. With stations {1, 3} and three or more nodes,
            // both drives are found.
            context.prefs.NodesToScan = nodes;
            // The scan window closes itself when the scan ends. The script waits up to 20 s for
            // that, so run() returns only once the scan has finished.
            scripts[QStringLiteral("TNETWSCAN")] = [](QDialog& d) {
                QVERIFY(QTest::qWaitFor([&] { return !d.isVisible(); }, 20000));
            };
            main->run(MainCommand::ScanNetwork);
            // Removed so that a later scan in the same test is not driven by this script unless
            // the test registers one again.
            scripts.erase(QStringLiteral("TNETWSCAN"));
        }
        // Forgets the scan window and its prompts, so tests see only the windows and messages that
        // come after the network setup.
        modals.clear();
        prompt.clear();
    }
    // Reads one register of the drive at address 1. It ignores the read's result, so a failed read
    // comes back as 0.
    quint16 reg(quint16 r)
    {
        quint16 v = 0;
        drive().readRegister(r, v);
        return v;
    }
};

// Saves a grab of the window into the build's screenshot directory and logs the path. The
// directory is created on every call, so the first screenshot needs no setup.
void screenshot(QWidget& window, const QString& name)
{
    QDir().mkpath(QStringLiteral(KX_SCREENSHOT_DIR));
    const QString path = QDir(QStringLiteral(KX_SCREENSHOT_DIR)).filePath(name);
    window.grab().save(path);
    qInfo("screenshot %s", qPrintable(path));
}

// What an open preview holds, printed to a PDF file as its print button would print it.
void printPreviewTo(QDialog& preview, const QString& path)
{
    // The scripts receive every modal as a plain QDialog. The cast must succeed for this to be a
    // print preview, otherwise QVERIFY fails the test and returns at once.
    auto* dialog = qobject_cast<QPrintPreviewDialog*>(&preview);
    QVERIFY(dialog);
    // At high resolution the PDF holds what a real printer would get, which the image-size check
    // in the monitor panel test relies on.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    // Emitting the preview's own paint signal with a PDF printer runs the same painting code the
    // preview uses, so the file shows exactly what the print button would print.
    emit dialog->paintRequested(&printer);
}

// Keeps a print-out beside the screenshots, to look at.
void keepPrintout(const QString& path, const QString& name)
{
    const QDir shots(QStringLiteral(KX_SCREENSHOT_DIR));
    QDir().mkpath(shots.path());
    // QFile::copy does not overwrite an existing file, so the previous run's copy is removed
    // first.
    QFile::remove(shots.filePath(name));
    QFile::copy(path, shots.filePath(name));
}

// A poppler reader's output (we did not write them; ./kx installs them).
QString reader(const QString& program, const QStringList& arguments)
{
    QProcess process;
    // Runs the named program from /usr/bin with a 60 s limit.
    process.start(QStringLiteral("/usr/bin/") + program, arguments);
    // On a timeout or a non-zero exit it only warns with the program's error output. It still
    // returns whatever standard output there is, so the callers' contains checks then fail with
    // the text shown.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        qWarning() << program << process.readAllStandardError();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// "Report Information" as the user fills it in and accepts it.
std::function<void(QDialog&)> informationOf(const QString& text);

// Finds a descendant of the given type by object name. A missing control ends the whole test run
// through qFatal, so no caller ever dereferences a null pointer.
template <class T> T* child(QWidget& w, const char* name)
{
    T* c = w.findChild<T*>(QLatin1String(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}
std::function<void(QDialog&)> informationOf(const QString& text)
{
    // Captures the text by value, because the script runs later, when the information window opens
    // during a print.
    return [text](QDialog& d) {
        child<QPlainTextEdit>(d, "AdditionalInformation")->setPlainText(text);
        child<QPushButton>(d, "AcceptButton")->click();
    };
}

constexpr quint16 kOutputFrequency = 37;

// "ON" in the keypad, served: run and reference come from the serial link.
void keypadControlOn(QWidget& keypad)
{
    // ON asks the keypad to take serial control. Both lamps must light, sequence (CSEQ) and
    // reference (CREF), before a reference or RUN is accepted.
    child<QAction>(keypad, "ON")->trigger();
    QVERIFY(QTest::qWaitFor([&] { return child<LedIndicator>(keypad, "CSEQ")->isOn(); }, 10000));
    QVERIFY(QTest::qWaitFor([&] { return child<LedIndicator>(keypad, "CREF")->isOn(); }, 10000));
}

// The reference typed into REF1 and RUN pressed; back when the drive runs at it.
void keypadRunAt(MonitorShell& shell, QWidget& keypad, const QString& hz, quint16 word)
{
    // The caller gives both the Hz text and the word the drive should then hold: 500 counts per
    // Hz, so "30" is 15000 and "60" is 30000.
    auto* ref = child<QLineEdit>(keypad, "REF1");
    ref->setFocus();
    ref->setText(hz);
    // Return sends the typed reference. RUN is pressed only once the drive holds the new
    // reference, so the motor ramps straight to it.
    QTest::keyClick(ref, Qt::Key_Return);
    QVERIFY(QTest::qWaitFor([&] { return shell.reg(DriveRegister::Reference) == word; }, 10000));
    child<QPushButton>(keypad, "RUN1")->click();
    // Returns once the output frequency has ramped up to the same word as the reference.
    QVERIFY(QTest::qWaitFor([&] { return shell.reg(kOutputFrequency) == word; }, 10000));
}
} // namespace

// QtTest runs each private slot as one test case. Slots ending in _data supply the rows for the
// slot of the same name.
class TestMonitorWiring : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keypadOperatesTheDriveAndRestoresOnExit();
    void keypadTakesTurnsWithARunningTrend();
    void keypadKnobDragSendsTheReference();
    void keypadExitNoKeepsLocalControl();
    void keypadStaysWhileTheDriveRunsAfterAFailedHandBack();
    void keypadFromARunningTrendStopsThenHandsBackOnExit();
    void keypadLaysOutWholeAfterDecliningTheScan();
    void pidKnobsSpanEachGainsRange_data();
    void pidKnobsSpanEachGainsRange();
    void pidChartAxisAgreesWithItsTitle();
    void faultShowsInTheKeypad();
    void goOnKeypadNodeOpensTheKeypad();
    void diagnosticsShowTheFaultAndTerminals();
    void diagnosticsOfflineIsDemonstration();
    void diagnosticsProgressShowsTheStepBeingRead();
    void diagnosticsPrintWaitsForThePreview();
    void monitorPanelPrintsAndWaitsForThePreview();
    void monitorPanelShowsEachMeterType();
    void monitorPanelMeterSetupIsStored();
    void monitorPanelSavesAndOpensSetupFiles();
    void keypadAndDiagnosticsListTheScannedNodes();
    void keypadFromARunningReadoutOpensBetweenStepsAfterTheWarning();
    void unscannedNetworkIsOfferedAScan();
    void toolBarArrangementIsKept_data();
    void toolBarArrangementIsKept();
    void monitorScalingSetsTheGaugeRange();
    void pidGraphToolsFollowPolling();
    void meterSetupSamplesSelectAndShowColour();
    void menusHoldTheCommands();
    void nodeListsOfTheNetwork_data();
    void nodeListsOfTheNetwork();
    void commandsReachTheServicesHandedIn();
};

void TestMonitorWiring::keypadOperatesTheDriveAndRestoresOnExit()
{
    // Runs a whole keypad session: ON, a 45 Hz reference, RUN, STOP, then an Exit answered Yes.
    // Run and reference control must end where they began.
    MonitorShell shell;
    const quint16 run0 = shell.reg(DriveRegister::RunSource);
    // With confirmation on, Exit in LOCAL mode asks before handing control back.
    shell.context.prefs.ConfirmKeypadClose = true;
    shell.scripts[QStringLiteral("TOPERATOR")] = [&](QDialog& d) {
        auto& w = static_cast<KeypadWindow&>(d);
        QCOMPARE(w.windowTitle(), QStringLiteral("KX300 Keypad : ONLINE"));
        QCOMPARE(child<QLabel>(w, "REFEXT")->text(), QStringLiteral("Hz"));
        // 400.0 is what the label shows before the first poll. It changes to the drive's own
        // maximum, 60.0, once the drive has answered.
        QCOMPARE(child<QLabel>(w, "MaxFreqLabel")->text(),
                 QStringLiteral("400.0")); // until the drive answers
        // On a single-drive link the node list holds only "No Network".
        QCOMPARE(child<QComboBox>(w, "NODE1")->currentText(), QStringLiteral("No Network"));
        // Serial control off: the dark lamps stand where the lit ones would.
        QVERIFY(QTest::qWaitFor([&] { return child<LedIndicator>(w, "CSEQ2")->isVisible(); }, 5000));
        QVERIFY(!child<LedIndicator>(w, "CSEQ")->isVisible());
        QVERIFY(child<LedIndicator>(w, "CREF2")->isVisible());
        child<QAction>(w, "ON")->trigger();
        QVERIFY(QTest::qWaitFor([&] { return child<LedIndicator>(w, "CSEQ")->isOn(); }, 5000));
        QVERIFY(child<LedIndicator>(w, "CREF")->isOn());
        QVERIFY(child<LedIndicator>(w, "CSEQ")->isVisible() && !child<LedIndicator>(w, "CSEQ2")->isVisible());
        QVERIFY(child<LedIndicator>(w, "CREF")->isVisible() && !child<LedIndicator>(w, "CREF2")->isVisible());
        // ON is disabled while serial control is active, so it cannot be sent twice.
        QVERIFY(!child<QAction>(w, "ON")->isEnabled());
        auto* ref = child<QLineEdit>(w, "REF1");
        ref->setFocus();
        ref->setText(QStringLiteral("45"));
        QTest::keyClick(ref, Qt::Key_Return);
        // 45 Hz at 500 counts per Hz is 22500 counts, half of the 30000 counts for 60 Hz.
        QVERIFY(QTest::qWaitFor([&] { return shell.reg(DriveRegister::Reference) == 22500; }, 5000));
        QCOMPARE(child<QLabel>(w, "MaxFreqLabel")->text(), QStringLiteral("60.0"));
        child<QPushButton>(w, "RUN1")->click();
        // RUN stays disabled from the click until the keypad's poll has sent the command and the
        // RUN lamp reports it.
        QVERIFY(!child<QPushButton>(w, "RUN1")->isEnabled()); // until the poll has served it
        QVERIFY(QTest::qWaitFor([&] { return child<LedIndicator>(w, "RUNLED")->isOn(); }, 5000));
        QVERIFY(child<QPushButton>(w, "RUN1")->isEnabled());
        QVERIFY(child<LedIndicator>(w, "FWDLED")->isOn());
        // Monitor 1 shows the output frequency, which ramps up to the reference.
        QVERIFY(QTest::qWaitFor([&] { return child<QLabel>(w, "SIG1")->text() == QLatin1String("45.00 Hz"); },
                                5000));
        // The seven-segment display holds hundredths of a Hz, so 45.00 Hz reads 4500.
        QVERIFY(QTest::qWaitFor([&] { return child<SevenSegmentDisplay>(w, "DISPLAY1")->value() == 4500; },
                                5000));
        screenshot(w, QStringLiteral("kx-keypad-running.png"));
        child<QPushButton>(w, "STOP1")->click();
        QVERIFY(
            QTest::qWaitFor([&] { return !(shell.reg(DriveRegister::Status) & StatusBit::Running); }, 5000));
        QVERIFY(QTest::qWaitFor([&] { return !child<LedIndicator>(w, "RUNLED")->isOn(); }, 5000));
        // "Yes": back to REMOTE first; the window stays until Exit is pressed again.
        shell.prompt.queueAnswer(PromptAnswer::Yes);
        child<QAction>(w, "Exit")->trigger();
        QVERIFY(w.isVisible());
        // After the Yes, the unlit twin lamp returns, showing that serial control has been given
        // back. The second Exit then closes the window.
        QVERIFY(QTest::qWaitFor([&] { return child<LedIndicator>(w, "CSEQ2")->isVisible(); }, 5000));
        child<QAction>(w, "Exit")->trigger();
        QVERIFY(!w.isVisible());
    };
    shell.main->run(MainCommand::Keypad);
    // Only the keypad opened: the exit question went through the scripted prompt and opened no
    // window.
    QCOMPARE(shell.modals, QStringList{QStringLiteral("TOPERATOR")});
    QVERIFY(!shell.monitoring->keypad().isOpen());
    QCOMPARE(shell.reg(DriveRegister::RunSource), run0);
    // FrequencySource 2 is the value the drive holds while the keypad has serial control (see the
    // No-answer test), so any other value means it was handed back.
    QVERIFY(shell.reg(DriveRegister::FrequencySource) != 2);
    QVERIFY(shell.prompt.texts().first().startsWith(QLatin1String("The keypad is currently in LOCAL mode")));
    QCOMPARE(shell.prompt.texts().size(), 1); // asked once: after the hand-back the keypad is not LOCAL
    const QStringList log = shell.log.lines();
    // Each step of the session is logged exactly once, including the single hand-back.
    QCOMPARE(log.filter(QStringLiteral("Keypad: ACTIVATED")).size(), 1);
    QCOMPARE(log.filter(QStringLiteral("Keypad RUN command, address: 1")).size(), 1);
    QCOMPARE(log.filter(QStringLiteral("Keypad: Set reference to 45.00 Hz, address: 1")).size(), 1);
    QCOMPARE(log.filter(QStringLiteral("Keypad: Serial control turned OFF, address: 1")).size(), 1);
}

void TestMonitorWiring::keypadTakesTurnsWithARunningTrend()
{
    // Opens the keypad from a running trend and records, in order, the keypad's polls and the
    // trend's complete cycles. The two must share the link in turns.
    MonitorShell shell;
    int keypadPolls = 0;
    QString turns; // K: a keypad poll (or its opening), T: a complete trend cycle
    shell.scripts[QStringLiteral("TOscilloscope")] = [&](QDialog& d) {
        auto& w = static_cast<TrendRecorderWindow&>(d);
        KeypadWindow& keypad = shell.monitoring->keypad();
        // Connected before the keypad opens, so its first state change (the opening) is recorded
        // as the first K.
        QObject::connect(&keypad.controller(), &KeypadController::stateChanged, [&] {
            ++keypadPolls;
            turns += QLatin1Char('K');
        });
        // Picks one trend signal so the acquisition has something to read each cycle.
        w.findChild<QComboBox*>(QStringLiteral("Signal1"))->setCurrentIndex(4);
        w.findChild<QAction*>(QStringLiteral("StartB"))->trigger();
        // Two cycles complete before trend cycles are counted, so the recording starts with the
        // trend running steadily.
        QVERIFY(QTest::qWaitFor([&] { return w.acquisition().completedCycles() >= 2; }, 5000));
        QObject::connect(&w.acquisition(), &TrendAcquisition::cycleCompleted, [&] {
            // Trend cycles are counted only after the keypad's first K, so the string begins at
            // the keypad's opening.
            if (!turns.isEmpty())
                turns += QLatin1Char('T');
        });
        w.findChild<QAction*>(QStringLiteral("DigitalOperator1"))->trigger();
        QVERIFY(QTest::qWaitFor([&] { return keypad.isOpen(); }, 5000));
        // Four keypad polls give several alternations to check, while the trend must still be
        // running.
        QVERIFY(QTest::qWaitFor([&] { return keypadPolls >= 4; }, 10000));
        QVERIFY(w.acquisition().isRunning());
        w.findChild<QAction*>(QStringLiteral("StopB"))->trigger();
        QVERIFY(QTest::qWaitFor([&] { return !w.acquisition().isRunning(); }, 5000));
        // Stopping the trend also closes a keypad opened from it.
        QVERIFY(!keypad.isOpen());
    };
    shell.main->run(MainCommand::Trending);
    QVERIFY(keypadPolls >= 4);
    // Each keypad turn follows a complete trend cycle.
    // After the opening, keypad polls and complete trend cycles strictly alternate.
    QVERIFY2(turns.startsWith(QLatin1String("KKT")), qPrintable(turns));
    QVERIFY2(!turns.mid(1).contains(QLatin1String("KK")) && !turns.contains(QLatin1String("TT")),
             qPrintable(turns));
    // After both tools are done, the link belongs to the poller again.
    QVERIFY(shell.trend->pollOwner().pollerOwns());
}

void TestMonitorWiring::keypadKnobDragSendsTheReference()
{
    // Drags the reference knob with the mouse, first without and then with serial reference
    // control. It then turns the knob with a key and the wheel, checking each reference sent.
    MonitorShell shell;
    shell.scripts[QStringLiteral("TOPERATOR")] = [&](QDialog& d) {
        auto& w = static_cast<KeypadWindow&>(d);
        auto* knob = child<Knob>(w, "FKNOB");
        auto* ref = child<QLineEdit>(w, "REF1");
        // With a 270-degree sweep, the top of the knob is half way round (50 %), and the right
        // edge is 225 degrees round, 225/270 = 83 %.
        const QPoint top(knob->width() / 2, 3);                    // half way round: 50 %
        const QPoint right(knob->width() - 3, knob->height() / 2); // 225 of 270 degrees: 83 %
        // Waits for the drive's 60.0 Hz maximum, which the knob's percent-to-Hz conversion uses.
        QVERIFY(QTest::qWaitFor(
            [&] { return child<QLabel>(w, "MaxFreqLabel")->text() == QLatin1String("60.0"); }, 10000));
        // Without serial reference control the release says so and sends nothing.
        QTest::mousePress(knob, Qt::LeftButton, {}, top);
        QTest::mouseMove(knob, right);
        QTest::mouseRelease(knob, Qt::LeftButton, {}, right);
        QVERIFY(!knob->isSliderDown());
        // A release without serial control only raises this message. The drive's reference stays
        // 0.
        QCOMPARE(shell.prompt.texts(),
                 QStringList{QStringLiteral("Turn Control to ON before changing the Frequency reference!")});
        QCOMPARE(shell.reg(DriveRegister::Reference), quint16(0));

        keypadControlOn(w);
        shell.prompt.clear();
        QTest::mousePress(knob, Qt::LeftButton, {}, top);
        // Pressing at the top jumps the knob to 50 %, and the text box follows at once with 50 %
        // of 60 Hz, 30.00.
        QCOMPARE(knob->value(), 50);
        QCOMPARE(ref->text(), QStringLiteral("30.00"));
        QTest::mouseMove(knob, right);
        QCOMPARE(knob->value(), 83);
        // At 83 % the box shows 0.83 × 60 = 49.80. Nothing is sent until the release.
        QCOMPARE(ref->text(), QStringLiteral("49.80"));
        QTest::mouseRelease(knob, Qt::LeftButton, {}, right);
        // On release the reference goes out: 49.80 Hz × 500 counts = 24900.
        QVERIFY(QTest::qWaitFor([&] { return shell.reg(DriveRegister::Reference) == 24900; }, 10000));
        QVERIFY(shell.prompt.texts().isEmpty());
        QCOMPARE(
            shell.log.lines().filter(QStringLiteral("Keypad: Set reference to 49.80 Hz, address: 1")).size(),
            1);

        // After the drag the keys and the wheel turn the knob and send too.
        QTest::keyClick(knob, Qt::Key_Down);
        // Key Down steps the knob one percent, 83 to 82, and sends 82 × 300 = 24600.
        QCOMPARE(knob->value(), 82);
        QVERIFY(QTest::qWaitFor([&] { return shell.reg(DriveRegister::Reference) == 24600; }, 10000));
        const QPointF centre = QRectF(knob->rect()).center();
        // A wheel step of 120 is one notch up. The knob must move above 82, and the amount it
        // moves is left open.
        QWheelEvent wheel(centre, knob->mapToGlobal(centre), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(knob, &wheel);
        QVERIFY(knob->value() > 82);
        // One percent of 60 Hz is 0.6 Hz, which is 300 counts at 500 counts per Hz.
        const quint16 word = quint16(knob->value() * 300); // value % of 60 Hz in 30000 counts
        QVERIFY(QTest::qWaitFor([&] { return shell.reg(DriveRegister::Reference) == word; }, 10000));
        // Three references were sent: the drag's release, the key and the wheel. The refused
        // release before ON is not among them.
        QCOMPARE(shell.log.lines().filter(QStringLiteral("Keypad: Set reference to")).size(), 3);
    };
    shell.main->run(MainCommand::Keypad);
}

void TestMonitorWiring::keypadExitNoKeepsLocalControl()
{
    // Answers No to the exit question while the motor runs at 30 Hz. The window closes at once and
    // leaves the drive under serial control.
    MonitorShell shell;
    shell.context.prefs.ConfirmKeypadClose = true;
    bool closed = false;
    shell.scripts[QStringLiteral("TOPERATOR")] = [&](QDialog& d) {
        auto& w = static_cast<KeypadWindow&>(d);
        keypadControlOn(w);
        // 30 Hz is 15000 counts.
        keypadRunAt(shell, w, QStringLiteral("30"), 15000);
        shell.prompt.clear();
        // Cleared first, so the only prompt left afterwards is the exit question itself.
        shell.prompt.queueAnswer(PromptAnswer::No);
        child<QAction>(w, "Exit")->trigger();
        closed = !w.isVisible();
    };
    shell.main->run(MainCommand::Keypad);
    // "No": the window closes at once and LOCAL (serial) control stays, the motor as it was.
    QVERIFY(closed);
    QVERIFY(!shell.monitoring->keypad().isOpen());
    QCOMPARE(shell.prompt.texts().size(), 1);
    QVERIFY(shell.prompt.texts().first().startsWith(QLatin1String("The keypad is currently in LOCAL mode")));
    // Both sources still read 2, the serial (keypad) setting.
    QCOMPARE(shell.reg(DriveRegister::RunSource), quint16(2));
    QCOMPARE(shell.reg(DriveRegister::FrequencySource), quint16(2));
    QVERIFY(shell.reg(DriveRegister::Status) & StatusBit::Running);
    // No hand-back was attempted, so nothing was logged as turned off.
    QCOMPARE(shell.log.lines().filter(QStringLiteral("Serial control turned OFF")).size(), 0);
    QVERIFY(shell.trend->pollOwner().pollerOwns());
}

void TestMonitorWiring::keypadStaysWhileTheDriveRunsAfterAFailedHandBack()
{
    // Exits without confirmation while the motor runs at 60 Hz. The hand-back is refused, the
    // keypad stays usable, and a second Exit after STOP restores both sources.
    MonitorShell shell;
    const quint16 run0 = shell.reg(DriveRegister::RunSource);
    const quint16 ref0 = shell.reg(DriveRegister::FrequencySource);
    shell.context.prefs.ConfirmKeypadClose = false; // no question: Exit hands control back
    bool stayed = false;
    shell.scripts[QStringLiteral("TOPERATOR")] = [&](QDialog& d) {
        auto& w = static_cast<KeypadWindow&>(d);
        keypadControlOn(w);
        keypadRunAt(shell, w, QStringLiteral("60"), 30000);
        shell.prompt.clear();
        child<QAction>(w, "Exit")->trigger();
        // The hand-back refuses a running drive: the keypad stays, and its STOP still works.
        QVERIFY(QTest::qWaitFor([&] { return shell.prompt.texts().size() >= 2; }, 10000));
        QCOMPARE(shell.prompt.texts().first(), QStringLiteral("STOP DRIVE FIRST!"));
        QVERIFY(shell.prompt.texts().last().contains(
            QLatin1String("could not give run and reference control back")));
        stayed = w.isVisible() && shell.monitoring->keypad().isOpen();
        QVERIFY(stayed);
        // The run source is still the keypad's, 2, so STOP can still act through it.
        QCOMPARE(shell.reg(DriveRegister::RunSource), quint16(2));
        child<QPushButton>(w, "STOP1")->click();
        QVERIFY(
            QTest::qWaitFor([&] { return !(shell.reg(DriveRegister::Status) & StatusBit::Running); }, 10000));
        QVERIFY(QTest::qWaitFor([&] { return !child<LedIndicator>(w, "RUNLED")->isOn(); }, 10000));
        child<QAction>(w, "Exit")->trigger();
        QVERIFY(QTest::qWaitFor([&] { return !w.isVisible(); }, 10000));
    };
    shell.main->run(MainCommand::Keypad);
    QVERIFY(stayed);
    QVERIFY(!shell.monitoring->keypad().isOpen());
    // The values saved before the keypad opened are back, and the hand-back was logged once, after
    // the stop.
    QCOMPARE(shell.reg(DriveRegister::RunSource), run0);
    QCOMPARE(shell.reg(DriveRegister::FrequencySource), ref0);
    QCOMPARE(shell.log.lines().filter(QStringLiteral("Keypad: Serial control turned OFF, address: 1")).size(),
             1);
}

void TestMonitorWiring::keypadFromARunningTrendStopsThenHandsBackOnExit()
{
    // Presses STOP and then Exit at once, from a keypad opened over a running trend, while the
    // motor is still running down. The keypad must wait for the stop and then hand back without
    // any prompt.
    MonitorShell shell;
    const quint16 run0 = shell.reg(DriveRegister::RunSource);
    const quint16 ref0 = shell.reg(DriveRegister::FrequencySource);
    shell.context.prefs.ConfirmKeypadClose = false;
    // A 0.5 s ramp keeps the motor running for a while after STOP, so the Exit reaches a drive
    // that has not stopped yet.
    shell.drive().setRampSeconds(0.5); // the motor takes a moment to run down
    bool keypadClosed = false, trendRanOn = false;
    shell.scripts[QStringLiteral("TOscilloscope")] = [&](QDialog& d) {
        auto& w = static_cast<TrendRecorderWindow&>(d);
        KeypadWindow& keypad = shell.monitoring->keypad();
        // Trend signal index 2 is picked so that the acquisition reads a real signal while the
        // keypad is open.
        w.findChild<QComboBox*>(QStringLiteral("Signal1"))->setCurrentIndex(2);
        w.findChild<QAction*>(QStringLiteral("StartB"))->trigger();
        QVERIFY(QTest::qWaitFor([&] { return w.acquisition().completedCycles() >= 1; }, 10000));
        w.findChild<QAction*>(QStringLiteral("DigitalOperator1"))->trigger();
        QVERIFY(QTest::qWaitFor([&] { return keypad.isOpen(); }, 10000));
        keypadControlOn(keypad);
        keypadRunAt(shell, keypad, QStringLiteral("60"), 30000);
        // STOP and at once Exit, before the keypad's next turn of the link.
        shell.prompt.clear();
        child<QPushButton>(keypad, "STOP1")->click();
        // No wait between the two: the Exit is handled before the keypad's next turn of the link
        // has sent the STOP.
        child<QAction>(keypad, "Exit")->trigger();
        // Allows 20 s for the stop, the run-down and the hand-back to finish.
        QVERIFY(QTest::qWaitFor([&] { return !keypad.isOpen(); }, 20000));
        keypadClosed = !keypad.isVisible();
        // The trend must still be running once the keypad has closed.
        trendRanOn = w.acquisition().isRunning();
        w.findChild<QAction*>(QStringLiteral("StopB"))->trigger();
        QVERIFY(QTest::qWaitFor([&] { return !w.acquisition().isRunning(); }, 10000));
    };
    shell.main->run(MainCommand::Trending);
    QVERIFY(keypadClosed);
    QVERIFY(trendRanOn);
    // Unlike the fixed-ramp test, no refusal prompt may come. The keypad waits for the stop
    // instead of handing back at once.
    QVERIFY2(shell.prompt.texts().isEmpty(), qPrintable(shell.prompt.texts().join(QLatin1Char('|'))));
    QVERIFY(!(shell.reg(DriveRegister::Status) & StatusBit::Running));
    QCOMPARE(shell.reg(DriveRegister::RunSource), run0);
    QCOMPARE(shell.reg(DriveRegister::FrequencySource), ref0);
    const QStringList log = shell.log.lines();
    QCOMPARE(log.filter(QStringLiteral("Keypad STOP command, address: 1")).size(), 1);
    QCOMPARE(log.filter(QStringLiteral("Keypad: Serial control turned OFF, address: 1")).size(), 1);
    QVERIFY(shell.trend->pollOwner().pollerOwns());
}

void TestMonitorWiring::keypadLaysOutWholeAfterDecliningTheScan()
{
    // The scan question as the program asks it: a message box with its own event loop, answered
    // "No" while the keypad is coming up.
    struct MessageBoxPrompt : ScriptedPrompt
    {
        // Records the text through the scripted prompt and then really runs a message box. Its
        // nested event loop runs while the keypad lays itself out, and a 50 ms timer closes it
        // with No.
        PromptAnswer message(PromptKind kind, const QString& text, PromptButtons buttons) override
        {
            ScriptedPrompt::message(kind, text, buttons);
            QMessageBox box(QMessageBox::Question, QStringLiteral("KX Link"), text,
                            QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
            QTimer::singleShot(50, &box, [&box] { box.done(QMessageBox::No); });
            box.exec();
            return PromptAnswer::No;
        }
    };
    MonitorShell shell;
    // A network link without a scan, so every showing of the keypad asks to scan.
    shell.goNetwork(false);
    MessageBoxPrompt prompt;
    // Default services: the keypad's network and help commands do nothing here.
    const WindowServices services;
    KeypadWindow keypad(shell.link->link(), shell.memory, prompt, shell.log, shell.trend->pollOwner(),
                        services);
    // Shown twice, so the second showing must lay out fully too, not only the first one.
    for (int showing = 1; showing <= 2; ++showing) {
        keypad.showKeypad();
        QVERIFY(QTest::qWaitForWindowExposed(&keypad));
        // One scan question per showing: the count grows by one each time.
        QCOMPARE(prompt.texts().size(), showing);
        QCOMPARE(prompt.texts().last(),
                 QStringLiteral("Network has not been scanned !, would you like to scan it now?"));
        // The window must be at least its size hint and hold the whole knob, even though the
        // question's event loop ran while it was coming up.
        const QSize wanted = keypad.sizeHint();
        QVERIFY2(keypad.width() >= wanted.width() && keypad.height() >= wanted.height(),
                 qPrintable(QStringLiteral("%1x%2 < %3x%4")
                                .arg(keypad.width())
                                .arg(keypad.height())
                                .arg(wanted.width())
                                .arg(wanted.height())));
        auto* knob = child<Knob>(keypad, "FKNOB");
        QVERIFY(QRect(QPoint(), keypad.size()).contains(QRect(knob->mapTo(&keypad, QPoint()), knob->size())));
        if (showing == 1)
            screenshot(keypad, QStringLiteral("kx-keypad-network-unscanned.png"));
        keypad.closeKeypad();
        QVERIFY(!keypad.isVisible());
    }
}

void TestMonitorWiring::faultShowsInTheKeypad()
{
    MonitorShell shell;
    // The drive is given a fault, and the keypad's fault display is expected to show it as COMM,
    // RS-485 Communication Fault.
    shell.drive().raiseFault(0, 8);
    shell.scripts[QStringLiteral("TOPERATOR")] = [&](QDialog& d) {
        auto& w = static_cast<KeypadWindow&>(d);
        QVERIFY(QTest::qWaitFor([&] { return child<QWidget>(w, "FAULTDISPLAY")->isVisible(); }, 5000));
        QCOMPARE(child<QLabel>(w, "FLT0L")->text(), QStringLiteral("COMM"));
        QCOMPARE(child<QLabel>(w, "FLT0F")->text(), QStringLiteral("RS-485 Communication Fault"));
        screenshot(w, QStringLiteral("kx-keypad-fault.png"));
    };
    shell.main->run(MainCommand::Keypad);
    // Closing the window returns the keypad tool to closed.
    QVERIFY(!shell.monitoring->keypad().isOpen());
}

void TestMonitorWiring::goOnKeypadNodeOpensTheKeypad()
{
    MonitorShell shell;
    // The node table's keypad entry for address 1 opens the same keypad window as the main
    // command.
    shell.drives->openNetworkTool(NodeTable::EntryKind::Keypad, 1);
    QCOMPARE(shell.modals, QStringList{QStringLiteral("TOPERATOR")});
}

void TestMonitorWiring::diagnosticsShowTheFaultAndTerminals()
{
    // Reads a drive with a fault, an alarm and one input terminal set. It checks the fault page,
    // every terminal strip, and printing without extra information.
    MonitorShell shell;
    shell.drive().raiseFault(16);
    shell.drive().setAlarm(32);
    // With input bit 0x04 set, lamp S3 must light and S1 must stay dark.
    shell.drive().setInputTerminals(0x04);
    shell.scripts[QStringLiteral("TStatFault")] = [&](QDialog& d) {
        auto& w = static_cast<DiagnosticsWindow&>(d);
        QCOMPARE(w.windowTitle(), QStringLiteral("KX300 Status and Fault Diagnostics: ONLINE"));
        // Keypad is disabled until a readout is running: the Repeat test enables it only after
        // Start.
        QVERIFY(!child<QAction>(w, "Keypad")->isEnabled());
        child<QAction>(w, "Start")->trigger();
        QVERIFY(QTest::qWaitFor([&] { return !w.readout().isRunning(); }, 10000));
        QCOMPARE(child<QLabel>(w, "FLTCODE")->text(), QStringLiteral("OL1"));
        QCOMPARE(child<QLabel>(w, "FLTDES")->text(), QStringLiteral("Motor Overload Fault"));
        QCOMPARE(child<QLabel>(w, "ALMDES")->text(), QStringLiteral("Baseblock Alarm"));
        QVERIFY(child<LedIndicator>(w, "ERRLED")->isOn());
        QVERIFY(child<LedIndicator>(w, "FAULT")->isOn());
        QVERIFY(child<LedIndicator>(w, "STOP")->isOn());
        QVERIFY(child<LedIndicator>(w, "S3")->isOn());
        QVERIFY(!child<LedIndicator>(w, "S1")->isOn());
        // A complete readout has 17 steps, and the bar ends on the last one.
        QCOMPARE(child<QProgressBar>(w, "Gauge1")->value(), 17);
        QVERIFY(child<QAction>(w, "Start")->isEnabled());
        screenshot(w, QStringLiteral("kx-diagnostics-fault.png"));
        const char* pages[] = {"kx-diagnostics-inputs.png", "kx-diagnostics-outputs.png",
                               "kx-diagnostics-analog-inputs.png", "kx-diagnostics-analog-outputs.png"};
        auto* tabs = w.findChild<QTabWidget*>();
        // Each page's strip: every lamp or value stands over its own terminal's clamp.
        const std::pair<const char*, std::vector<const char*>> strips[] = {
            {"InputTerminals", {"S1", "S2", "S3", "S4", "S5", "S6", "S7", "S8", nullptr}},
            {"OutputTerminals", {"R1A", "R1B", nullptr, "DO1", "DO2", nullptr}},
            {"AnalogInputTerminals", {"VIN", "AIN", "AUX", nullptr}},
            {"AnalogOutputTerminals", {"AO1", "AO2", nullptr}}};
        for (int i = 0; i < 4; ++i) {
            // Tab 0 is the fault page, so the four strip pages are tabs 1 to 4.
            tabs->setCurrentIndex(i + 1);
            screenshot(w, QString::fromLatin1(pages[i]));
            auto* strip = child<TerminalStripView>(w, strips[i].first);
            const std::vector<const char*>& shown = strips[i].second;
            QCOMPARE(strip->terminalCount(), int(shown.size()));
            for (int t = 0; t < strip->terminalCount(); ++t) {
                if (!shown[std::size_t(t)])
                    continue;
                QCOMPARE(strip->terminalName(t), QString::fromLatin1(shown[std::size_t(t)]));
                const QWidget* state = child<QWidget>(w, shown[std::size_t(t)]);
                const int x = state->mapTo(strip, state->rect().center()).x();
                const QRect clamp = strip->clampRect(t);
                // The centre of a lamp or value, mapped into the strip, must lie strictly inside
                // its clamp's left and right edges.
                QVERIFY2(x > clamp.left() && x < clamp.right(), shown[std::size_t(t)]);
            }
        }
        tabs->setCurrentIndex(0);
        // No to adding information, so the preview (TOVRV) opens without the information window.
        shell.prompt.queueAnswer(PromptAnswer::No);
        child<QAction>(w, "PrintReport")->trigger();
    };
    shell.main->run(MainCommand::Diagnostics);
    // The order shows the preview coming straight after the status window, with no information
    // window between.
    QCOMPARE(shell.modals, (QStringList{QStringLiteral("TStatFault"), QStringLiteral("TOVRV")}));
    QVERIFY(shell.prompt.texts().contains(
        QStringLiteral("Would you like to add additional information to the status report?")));
    QCOMPARE(shell.log.lines().filter(QStringLiteral("Status and Fault Diagnostics: ACTIVATED")).size(), 1);
    shell.scripts.erase(QStringLiteral("TStatFault"));
    // Without a script the next status window is left to the shell's handling. This only checks
    // that the node table's diagnostics entry opens a third window.
    shell.drives->openNetworkTool(NodeTable::EntryKind::Diagnostics, 1);
    QCOMPARE(shell.modals.size(), 3);
}

void TestMonitorWiring::diagnosticsOfflineIsDemonstration()
{
    MonitorShell shell;
    // Offline the status window cannot read, but demo mode can still fill its values.
    shell.link->link().GoOffline();
    shell.scripts[QStringLiteral("TStatFault")] = [&](QDialog& d) {
        auto& w = static_cast<DiagnosticsWindow&>(d);
        QCOMPARE(w.windowTitle(), QStringLiteral("KX300 Status and Fault Diagnostics: OFFLINE"));
        QVERIFY(!child<QAction>(w, "Start")->isEnabled());
        QVERIFY(child<QAction>(w, "DemoMode")->isEnabled());
        child<QAction>(w, "DemoMode")->trigger();
        // A demo value replaces the "-" shown before any reading.
        QVERIFY(child<QLabel>(w, "U05")->text() != QLatin1String("-"));
        QCOMPARE(child<QComboBox>(w, "NODE1")->currentText(), QStringLiteral("No Network"));
    };
    shell.main->run(MainCommand::Diagnostics);
}

void TestMonitorWiring::diagnosticsProgressShowsTheStepBeingRead()
{
    MonitorShell shell;
    // The error window from a failed read is aborted, so the readout ends at the failed step
    // instead of retrying.
    shell.scripts[QStringLiteral("TERRFORM")] = [](QDialog& d) { child<QPushButton>(d, "AbortB")->click(); };
    QList<int> shownAtEachRead;
    int failedAt = -1;
    shell.scripts[QStringLiteral("TStatFault")] = [&](QDialog& d) {
        auto& w = static_cast<DiagnosticsWindow&>(d);
        auto* gauge = child<QProgressBar>(w, "Gauge1");
        // Each read goes out with the bar already on its step.
        const QMetaObject::Connection sent = QObject::connect(&shell.link->link(), &DriveLink::frameSent, &w,
                                                              [&] { shownAtEachRead << gauge->value(); });
        child<QAction>(w, "Start")->trigger();
        QVERIFY(QTest::qWaitFor([&] { return !w.readout().isRunning(); }, 10000));
        // Disconnected before the failing run, so only the complete run's 17 reads are listed.
        QObject::disconnect(sent);
        // A read that fails leaves the bar on the step that failed.
        shell.link->simulatedBus()->injectFault(BusFault::NoReply, 1000);
        child<QAction>(w, "Start")->trigger();
        QVERIFY(QTest::qWaitFor([&] { return !w.readout().isRunning(); }, 20000));
        failedAt = gauge->value();
    };
    shell.main->run(MainCommand::Diagnostics);
    QList<int> steps;
    for (int step = 1; step <= 17; ++step)
        steps << step;
    // One frame per step, with the bar already on that step: 1, 2, ... 17.
    QCOMPARE(shownAtEachRead, steps);
    QCOMPARE(failedAt, 1);
}

void TestMonitorWiring::diagnosticsPrintWaitsForThePreview()
{
    MonitorShell shell;
    shell.drive().raiseFault(16);
    shell.drive().setInputTerminals(0x04);
    // The information window gets two lines of text, and both must appear in the printed report.
    shell.scripts[QStringLiteral("TUserInformation2")] =
        informationOf(QStringLiteral("Checked by R. Vos\nPanel 3"));
    QString text;
    QStringList refusals;
    // Runs while the preview is open. It prints the preview to a PDF, reads its text back, and
    // asks to print again, which must be refused.
    shell.scripts[QStringLiteral("TOVRV")] = [&](QDialog& d) {
        QCOMPARE(d.windowTitle(), QStringLiteral("Fault Status Diagnostics Report"));
        // The preview's parent is the status window, the same dialog the status script received.
        auto& w = static_cast<DiagnosticsWindow&>(*d.parentWidget());
        QVERIFY(w.previewOpen());
        const QString path = shell.dir.filePath(QStringLiteral("status.pdf"));
        printPreviewTo(d, path);
        keepPrintout(path, QStringLiteral("kx-status-report.pdf"));
        text = reader(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
        shell.prompt.clear();
        child<QAction>(w, "PrintReport")->trigger();
        refusals = shell.prompt.texts();
    };
    shell.scripts[QStringLiteral("TStatFault")] = [&](QDialog& d) {
        auto& w = static_cast<DiagnosticsWindow&>(d);
        child<QAction>(w, "Start")->trigger();
        QVERIFY(QTest::qWaitFor([&] { return !w.readout().isRunning(); }, 10000));
        shell.prompt.queueAnswer(PromptAnswer::Yes);
        child<QAction>(w, "PrintReport")->trigger();
        // The preview has been closed by the time the print action returns, so the print waits for
        // it.
        QVERIFY(!w.previewOpen());
    };
    shell.main->run(MainCommand::Diagnostics);
    // Yes to the question brings the information window before the preview.
    QCOMPARE(shell.modals, (QStringList{QStringLiteral("TStatFault"), QStringLiteral("TUserInformation2"),
                                        QStringLiteral("TOVRV")}));
    QCOMPARE(refusals,
             QStringList{QStringLiteral("Close print preview window first!\n\nIf the preview window is not "
                                        "visible try moving the status window.")});
    // Expected lines of the report for a stopped, faulted drive with S3 on. They include both
    // typed information lines and the node line of a single-drive link.
    for (const char* expected : {"Status and Fault Diagnostics Report", "- STOPPED", "- FAULT",
                                 "Active fault: OL1 Motor Overload Fault", "[S3] ON", "[S1] OFF",
                                 "Output frequency: 0.00 Hz", "Checked by R. Vos", "Panel 3", "No Network"})
        QVERIFY2(text.contains(QLatin1String(expected)), expected);
    QVERIFY(!text.contains(QLatin1String("- RUNNING")));
}

void TestMonitorWiring::monitorPanelPrintsAndWaitsForThePreview()
{
    // Prints the readout report and the PID graph from a panel filled by demo mode. Every print,
    // exit and close must wait for an open preview, and an unavailable printer leads to the print
    // dialog.
    MonitorShell shell;
    shell.scripts[QStringLiteral("TUserInformation2")] = informationOf(QStringLiteral("Tuning run 2"));
    QString readout, pid, pidImages;
    QStringList refusals, titles;
    shell.scripts[QStringLiteral("TOVRV")] = [&](QDialog& d) {
        auto& w = static_cast<MonitorPanelWindow&>(*d.parentWidget());
        QVERIFY(w.previewOpen());
        titles << d.windowTitle();
        // Numbered by how many previews have opened, so the second preview does not overwrite the
        // first PDF.
        const QString path = shell.dir.filePath(QStringLiteral("preview%1.pdf").arg(titles.size()));
        printPreviewTo(d, path);
        keepPrintout(path, d.windowTitle() == QLatin1String("PID Graph")
                               ? QStringLiteral("kx-pid-graph.pdf")
                               : QStringLiteral("kx-monitor-report.pdf"));
        if (d.windowTitle() == QLatin1String("PID Graph")) {
            pid = reader(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
            pidImages = reader(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path});
        } else {
            // In layout mode: plain mode takes a "-" at a line's end for a hyphen.
            readout =
                reader(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
        }
        // Printing again and leaving the panel both wait for the preview.
        shell.prompt.clear();
        child<QAction>(w, "PrintReport")->trigger();
        child<QAction>(w, "PrintPIDGraph")->trigger();
        child<QAction>(w, "Exit")->trigger();
        // A close request is refused too: the panel stays visible while the preview is open.
        w.close();
        QVERIFY(w.isVisible());
        // Collected after each of the four refused requests, so both previews must give the same
        // four refusals.
        refusals = shell.prompt.texts();
    };
    QString firstSignal;
    shell.scripts[QStringLiteral("TMoni")] = [&](QDialog& d) {
        auto& w = static_cast<MonitorPanelWindow&>(d);
        // Signal index 0 leaves monitor 3 unused.
        const int choice[] = {2, 6, 0, 1}; // monitor 3 unused
        for (int n = 0; n < 4; ++n) {
            auto* box = child<QComboBox>(w, qPrintable(QStringLiteral("MonSig%1").arg(n + 1)));
            box->setCurrentIndex(choice[n]);
            // setCurrentIndex does not emit activated, which is only emitted for user choices. The
            // panel reacts to activated, so it is emitted by hand.
            emit box->activated(choice[n]);
        }
        firstSignal = child<QComboBox>(w, "MonSig1")->currentText();
        // The demonstration fills the meters and the PID chart without the drive.
        child<QAction>(w, "DemoMode")->trigger();
        QTimer* demo = nullptr;
        // The demo timer is found as the active child timer with a 200 ms interval. If several
        // match, the last one found is kept.
        for (QTimer* t : w.findChildren<QTimer*>())
            demo = t->isActive() && t->interval() == 200 ? t : demo;
        QVERIFY(demo);
        QSignalSpy demoTicks(demo, &QTimer::timeout);
        // Six demo ticks give the meters and the PID chart data to print.
        QVERIFY(QTest::qWaitFor([&] { return demoTicks.count() >= 6; }, 10000));
        child<QAction>(w, "DemoMode")->trigger();
        shell.prompt.queueAnswer(PromptAnswer::Yes);
        child<QAction>(w, "PrintReport")->trigger();
        // Asked after the report's preview has closed, so the PID graph gets a second preview of
        // its own.
        child<QAction>(w, "PrintPIDGraph")->trigger();
        QVERIFY(!w.previewOpen());

        // Printers reported unavailable. The PID print must then give the message and open exactly
        // one print dialog instead of a preview.
        shell.printers.available = false;
        shell.prompt.clear();
        child<QAction>(w, "PrintPIDGraph")->trigger();
        QCOMPARE(shell.prompt.texts(),
                 QStringList{QStringLiteral(
                     "The printer you are trying to use is currently not available.\nSelect "
                     "available printer in the next window and press \"Print\" button again.")});
        QCOMPARE(shell.printers.printDialogs, 1);
    };
    shell.main->run(MainCommand::Monitor);
    QCOMPARE(shell.modals, (QStringList{QStringLiteral("TMoni"), QStringLiteral("TUserInformation2"),
                                        QStringLiteral("TOVRV"), QStringLiteral("TOVRV")}));
    QCOMPARE(titles,
             (QStringList{QStringLiteral("Fault Status Diagnostics Report"), QStringLiteral("PID Graph")}));
    // Four requests were refused during the preview: print report, print PID graph, Exit and
    // close.
    QCOMPARE(refusals,
             QStringList(4, QStringLiteral("Close print preview window first!\n\nIf the preview window is "
                                           "not visible try moving the monitor window.")));

    // The first monitor's signal text was read off the panel's own combo box, so the check does
    // not depend on the signal list.
    for (const QString& expected :
         {QStringLiteral("Monitor Readout Report"), QStringLiteral("Signal: ") + firstSignal,
          QStringLiteral("Signal: NOT USED"), QStringLiteral("Network node: No Network"),
          QStringLiteral("Tuning run 2")})
        QVERIFY2(readout.contains(expected), qPrintable(expected));
    // Three monitors were read: a value and a date each; the unused one has neither.
    QCOMPARE(readout.count(QRegularExpression(QStringLiteral("Value: \\d"))), 3);
    // Only the day/month/year and the hour are matched, so the test works on any date.
    QCOMPARE(readout.count(QRegularExpression(QStringLiteral("Date: \\d\\d/\\d\\d/\\d{4} \\d\\d:"))), 3);
    QCOMPARE(readout.count(QStringLiteral("Value: -")), 1);

    for (const char* expected : {"PID Graph", "Frequency reference", "Output frequency", "Time Span: "})
        QVERIFY2(pid.contains(QLatin1String(expected)), expected);
    // The chart itself is on the page as a picture of print resolution.
    static const QRegularExpression image(QStringLiteral("^\\s*1\\s+\\d+\\s+image\\s+(\\d+)\\s+(\\d+)"),
                                          QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = image.match(pidImages);
    QVERIFY2(m.hasMatch(), qPrintable(pidImages));
    // Drawn for its box (three times as fine), so it fills the page below the signal list.
    const QSize box = PidGraphReport::chartBox().size().toSize();
    // The chart's box takes more than three quarters of a report band, so the chart fills the page
    // below the signal list.
    QVERIFY(box.height() > ReportPages::kBandHeight * 3 / 4);
    // The picture is drawn at three times the box size, so its pixel width and height are exactly
    // three times the box's.
    QCOMPARE(QSize(m.captured(1).toInt(), m.captured(2).toInt()), box * 3);
}

void TestMonitorWiring::monitorPanelShowsEachMeterType()
{
    // Gives each monitor its own meter type over a running 30 Hz drive with PID on. It checks the
    // values on each meter, a P write through Set, values kept after Stop, and a second run in
    // trend meters.
    MonitorShell shell;
    // PID function on, so the PID area takes part.
    shell.drive().writeRegister(DriveRegister::Command, CommandWord::ProgramMode);
    // The write must return 0 for the PID part of the panel to be enabled.
    QCOMPARE(shell.drive().writeRegister(DriveRegister::PidFunction, 3), quint8(0));
    shell.drive().writeRegister(DriveRegister::Command, CommandWord::DriveMode);
    // 15000 counts is 30 Hz.
    shell.drive().writeRegister(DriveRegister::Reference, 15000);
    shell.drive().writeRegister(DriveRegister::Command, CommandWord::Run);
    int meterType = 0;
    shell.scripts[QStringLiteral("TSETMONI")] = [&](QDialog& d) {
        child<QRadioButton>(d, qPrintable(QStringLiteral("METER%1").arg(meterType)))->setChecked(true);
        d.accept();
    };
    shell.scripts[QStringLiteral("TMoni")] = [&](QDialog& d) {
        auto& w = static_cast<MonitorPanelWindow&>(d);
        QCOMPARE(w.windowTitle(), QStringLiteral("KX300 Monitor Panel : ONLINE"));
        const int choice[] = {2, 6, 3, 1}; // output frequency, DC bus voltage, output current, reference
        for (int n = 0; n < 4; ++n) {
            auto* box = child<QComboBox>(w, qPrintable(QStringLiteral("MonSig%1").arg(n + 1)));
            box->setCurrentIndex(choice[n]);
            emit box->activated(choice[n]);
            // Monitor n is set up as meter type n: 0, 1, 2 and 3.
            meterType = n == 3 ? 3 : n;
            w.setupMeter(n);
        }
        child<QAction>(w, "Start")->trigger();
        QVERIFY(w.poller().isRunning());
        QVERIFY(w.poller().pidEnabled());
        // The angular gauge shows the output frequency ramping toward 30 Hz on a 0..60 scale.
        QVERIFY(QTest::qWaitFor([&] { return child<AngularGauge>(w, "ANGULAR1")->value() > 29.0; }, 10000));
        QCOMPARE(child<AngularGauge>(w, "ANGULAR1")->maximum(), 60.0);
        QVERIFY(QTest::qWaitFor([&] { return child<SevenSegmentDisplay>(w, "DIGITAL4")->value() == 3000; },
                                10000));
        // The reference, 30 of 60 Hz, fills half the LED bar.
        QVERIFY(qAbs(child<LedBar>(w, "LEDBAR4")->percent() - 50.0) < 0.01);
        // A sliding gauge spans twice its signal's maximum. The scaling test relies on the same
        // rule: a 100 maximum gives a 200 span.
        QCOMPARE(child<LinearGauge>(w, "SLIDING3")->span(), 2 * w.poller().scaleOf(2).maximum);
        QVERIFY(QTest::qWaitFor([&] { return child<QLabel>(w, "PIDREF")->text() == QLatin1String("50.0 %"); },
                                10000));
        // "Set" under the P knob writes its position at the next PID pass.
        auto* p = child<Knob>(w, "PKNOB");
        p->setValue(p->value() + 5);
        child<QPushButton>(w, "SET1")->click();
        // The P gain register must reach the knob's new position, which is written at the next PID
        // pass.
        QVERIFY(QTest::qWaitFor([&] { return int(shell.reg(DriveRegister::PidGain)) == p->value(); }, 10000));
        settle();
        screenshot(w, QStringLiteral("kx-monitor-gauges.png"));
        // Type 4 is used for the second setup of all four monitors. This adds four setup windows
        // to the first four, eight in all.
        meterType = 4;
        child<QAction>(w, "Stop")->trigger();
        QVERIFY(QTest::qWaitFor([&] { return !w.poller().isRunning(); }, 5000));
        // Stopped, every meter keeps its last value: the angular gauge is not put back to 0.
        QVERIFY(child<AngularGauge>(w, "ANGULAR1")->value() > 29.0);
        QCOMPARE(child<SevenSegmentDisplay>(w, "DIGITAL4")->value(), 3000);
        for (int n = 0; n < 4; ++n)
            w.setupMeter(n);
        QSignalSpy polled(&w.poller(), &MonitorPoller::meterValue);
        child<QAction>(w, "Start")->trigger();
        // Waits for 24 meter values before the trending screenshot.
        QVERIFY(QTest::qWaitFor([&] { return polled.count() >= 24; }, 10000));
        screenshot(w, QStringLiteral("kx-monitor-trending.png"));
        child<QAction>(w, "PrintReport")->trigger();
        child<QAction>(w, "Exit")->trigger();
        QVERIFY(QTest::qWaitFor([&] { return !w.poller().isRunning(); }, 5000));
    };
    shell.main->run(MainCommand::Monitor);
    QCOMPARE(shell.modals.first(), QStringLiteral("TMoni"));
    // Four setups before Start and four after Stop.
    QCOMPARE(shell.modals.count(QStringLiteral("TSETMONI")), 8);
    QCOMPARE(shell.modals.last(), QStringLiteral("TOVRV")); // the readout report's preview
    QCOMPARE(shell.log.lines().filter(QStringLiteral("Monitor Panel: ACTIVATED")).size(), 1);
}

void TestMonitorWiring::monitorPanelMeterSetupIsStored()
{
    // Stores an out-of-range meter type for monitor 2. It then sets monitor 1 through its setup
    // window and checks what the panel writes back to the store.
    MonitorShell shell;
    shell.settings.writeInt(MonitorSettings::key(), QStringLiteral("MENU"), QStringLiteral("MONITORMTR2"), 7);
    shell.scripts[QStringLiteral("TSETMONI")] = [&](QDialog& d) {
        child<QRadioButton>(d, "METER3")->setChecked(true);
        child<QComboBox>(d, "COLORBOX")->setCurrentIndex(1);
        child<QComboBox>(d, "TIMEBASE")->setCurrentIndex(10);
        d.accept();
    };
    shell.scripts[QStringLiteral("TMoni")] = [&](QDialog& d) {
        auto& w = static_cast<MonitorPanelWindow&>(d);
        // Stored 7 is not a meter type, so it is loaded as 0.
        QCOMPARE(w.settings().meters[1].type, 0); // 7 loaded as 0
        QCOMPARE(child<StripChart>(w, "PIDCHART")->title(), QStringLiteral("Time Span: 5 sec"));
        w.setupMeter(0);
        // Meter type 3 is the digital display, which has no maximum pointer and so hides its reset
        // button.
        QVERIFY(!child<QPushButton>(w, "RESET1")->isVisible()); // digital display: no max pointer
        // Timebase index 10 gives a one-minute chart.
        QCOMPARE(child<StripChart>(w, "CHART1")->title(), QStringLiteral("Time Span: 1 min"));
    };
    shell.main->run(MainCommand::Monitor);
    const auto read = [&](const char* name) {
        return shell.settings.readInt(MonitorSettings::key(), QStringLiteral("MENU"), QLatin1String(name),
                                      -1);
    };
    // The corrected 0 is written back in place of the stored 7.
    QCOMPARE(read("MONITORMTR2"), 0);
    QCOMPARE(read("MONITORMTR1"), 3);
    QCOMPARE(read("MONITORLEDC1"), 1);
    QCOMPARE(read("MONITORTB1"), 10);
    // The PID chart's timebase key holds 4 after the run, though the test never set it, so the
    // panel writes it out too.
    QCOMPARE(read("MONITORTB5"), 4);
    shell.drives->openNetworkTool(NodeTable::EntryKind::Monitors, 1);
    // The node table's monitors entry reopens the panel, which is the second TMoni.
    QCOMPARE(shell.modals.count(QStringLiteral("TMoni")), 2);
}

void TestMonitorWiring::monitorPanelSavesAndOpensSetupFiles()
{
    MonitorShell shell;
    // Setup files go into a temporary directory that is removed when the test ends.
    QTemporaryDir dir;
    shell.scripts[QStringLiteral("TMoni")] = [&](QDialog& d) {
        auto& w = static_cast<MonitorPanelWindow&>(d);
        auto* box = child<QComboBox>(w, "MonSig2");
        box->setCurrentIndex(5);
        emit box->activated(5);
        // Saving is at hand while the panel polls; it stops the polling first.
        child<QAction>(w, "Start")->trigger();
        QVERIFY(w.poller().isRunning());
        QVERIFY(child<QAction>(w, "SaveSetup")->isEnabled());
        shell.prompt.queueFileName(dir.filePath(QStringLiteral("panel.txt")));
        child<QAction>(w, "SaveSetup")->trigger();
        QVERIFY(QTest::qWaitFor([&] { return !w.poller().isRunning(); }, 5000));
        // A name ending in .txt is saved with the .KXM extension instead, and the user is told the
        // extension did not match.
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("panel.KXM"))));
        QVERIFY(
            shell.prompt.texts().last().startsWith(QLatin1String("The Extension specified does not match")));
        // Saving over it asks first; No leaves the file alone.
        shell.prompt.queueFileName(dir.filePath(QStringLiteral("panel.KXM")));
        // No to replacing the file keeps the saved signal choice of 5, not the 7 chosen after it.
        shell.prompt.queueAnswer(PromptAnswer::No);
        box->setCurrentIndex(7);
        emit box->activated(7);
        w.saveSetup();
        QVERIFY(shell.prompt.texts().last().endsWith(
            QLatin1String(" already exists!\nDo you want to replace it?")));
        shell.prompt.queueFileName(dir.filePath(QStringLiteral("panel.KXM")));
        w.openSetup();
        // Opening the file restores signal 5 to both the combo box and the poller's signal for
        // monitor 2.
        QCOMPARE(box->currentIndex(), 5);
        QCOMPARE(w.poller().signal[1], 5);
    };
    shell.main->run(MainCommand::Monitor);
}

void TestMonitorWiring::keypadAndDiagnosticsListTheScannedNodes()
{
    // Two drives on a scanned network. The node lists of the keypad and the status window must
    // offer both, and choosing node 3 must move the link to address 3 and show its fault.
    MonitorShell shell({1, 3});
    shell.goNetwork(true);
    QVERIFY(shell.link->link().networkScanned());
    // Node 3 gets a fault, which both windows are expected to show as OC.
    shell.drive(3).raiseFault(2);
    const QStringList nodes{QStringLiteral("Node 01"), QStringLiteral("Node 03")};
    auto items = [](QComboBox* box) {
        QStringList texts;
        for (int i = 0; i < box->count(); ++i)
            texts << box->itemText(i);
        return texts;
    };
    shell.scripts[QStringLiteral("TOPERATOR")] = [&](QDialog& d) {
        auto* node = child<QComboBox>(d, "NODE1");
        QVERIFY(node->isEnabled());
        QCOMPARE(items(node), nodes);
        node->setCurrentIndex(1);
        emit node->activated(1);
        // Choosing a node moves the link's station address straight away.
        QCOMPARE(shell.link->link().settings().stationAddress, 3);
        // The keypad now polls node 3, whose fault shows.
        QVERIFY(
            QTest::qWaitFor([&] { return child<QLabel>(d, "FLT0L")->text() == QLatin1String("OC"); }, 5000));
        child<QAction>(d, "Exit")->trigger();
    };
    shell.main->run(MainCommand::Keypad);
    // Set back to 1 so the status window starts on node 1 and the switch to 3 is really made
    // there.
    shell.link->link().settings().stationAddress = 1;
    shell.scripts[QStringLiteral("TStatFault")] = [&](QDialog& d) {
        auto& w = static_cast<DiagnosticsWindow&>(d);
        auto* node = child<QComboBox>(w, "NODE1");
        QVERIFY(node->isEnabled());
        QCOMPARE(items(node), nodes);
        node->setCurrentIndex(1);
        emit node->activated(1);
        QCOMPARE(shell.link->link().settings().stationAddress, 3);
        child<QAction>(w, "Start")->trigger();
        QVERIFY(QTest::qWaitFor([&] { return !w.readout().isRunning(); }, 10000));
        QCOMPARE(child<QLabel>(w, "FLTCODE")->text(), QStringLiteral("OC"));
    };
    shell.main->run(MainCommand::Diagnostics);
    QCOMPARE(shell.modals, (QStringList{QStringLiteral("TOPERATOR"), QStringLiteral("TStatFault")}));
    // A scanned network raises no scan offer in either window.
    QVERIFY(!shell.prompt.texts().contains(
        QStringLiteral("Network has not been scanned !, would you like to scan it now?")));
}

void TestMonitorWiring::keypadFromARunningReadoutOpensBetweenStepsAfterTheWarning()
{
    // Built with a warning window, so the keypad opens only after the operator warning (TWarning).
    MonitorShell shell({1}, true);
    shell.context.prefs.OperatorWarning = true;
    bool openedWhileReading = false;
    shell.scripts[QStringLiteral("TStatFault")] = [&](QDialog& d) {
        auto& w = static_cast<DiagnosticsWindow&>(d);
        // Repeat keeps the readout running, so the keypad is asked for during a readout.
        child<QCheckBox>(w, "Repeat1")->setChecked(true);
        child<QAction>(w, "Start")->trigger();
        QVERIFY(child<QAction>(w, "Keypad")->isEnabled());
        child<QAction>(w, "Keypad")->trigger();
        // The keypad does not open in the middle of the readout's exchange. It opens between
        // steps.
        QVERIFY(!shell.monitoring->keypad().isOpen()); // not in the middle of the readout's exchange
        QVERIFY(QTest::qWaitFor([&] { return shell.monitoring->keypad().isOpen(); }, 5000));
        // Records that the readout was still running when the keypad opened, so the readout went
        // on around the keypad.
        openedWhileReading = w.readout().isRunning();
        QVERIFY(
            QTest::qWaitFor([&] { return shell.monitoring->keypad().controller().state().online; }, 5000));
        // Rejecting the status window also closes the keypad opened from it.
        w.reject();
    };
    shell.main->run(MainCommand::Diagnostics);
    QVERIFY(openedWhileReading);
    QCOMPARE(shell.modals, (QStringList{QStringLiteral("TStatFault"), QStringLiteral("TWarning")}));
    QVERIFY(!shell.monitoring->keypad().isOpen()); // closing the status window closed it
}

void TestMonitorWiring::unscannedNetworkIsOfferedAScan()
{
    // Two drives on a network that has not been scanned. A declined offer leaves no node list, and
    // an accepted offer runs the scan and fills it.
    MonitorShell shell({1, 3});
    shell.goNetwork(false);
    shell.context.prefs.NodesToScan = 3;
    // Declined: no list of nodes; accepted: the scan runs and the list is filled.
    shell.scripts[QStringLiteral("TStatFault")] = [&](QDialog& d) {
        QCOMPARE(child<QComboBox>(d, "NODE1")->currentText(), QStringLiteral("No Network"));
        child<QAction>(d, "Start")->trigger();
    };
    // Answers the offer raised as the status window opens.
    shell.prompt.queueAnswer(PromptAnswer::No);
    shell.main->run(MainCommand::Diagnostics);
    const QString offer = QStringLiteral("Network has not been scanned !, would you like to scan it now?");
    QCOMPARE(shell.prompt.texts().first(), offer);
    // Start on an unscanned network refuses with "Please scan network first !".
    QVERIFY(shell.prompt.texts().contains(QStringLiteral("Please scan network first !")));
    QVERIFY(!shell.link->link().networkScanned());

    shell.prompt.clear();
    // With Yes, the scan window opens and closes by itself. The script waits for it, so the keypad
    // comes up with the found nodes.
    shell.scripts[QStringLiteral("TNETWSCAN")] = [](QDialog& d) {
        QVERIFY(QTest::qWaitFor([&] { return !d.isVisible(); }, 20000));
    };
    shell.scripts[QStringLiteral("TOPERATOR")] = [&](QDialog& d) {
        // The two found drives: node 3 is the second entry.
        QCOMPARE(child<QComboBox>(d, "NODE1")->count(), 2);
        QCOMPARE(child<QComboBox>(d, "NODE1")->itemText(1), QStringLiteral("Node 03"));
        child<QAction>(d, "Exit")->trigger();
    };
    shell.prompt.queueAnswer(PromptAnswer::Yes);
    shell.main->run(MainCommand::Keypad);
    QCOMPARE(shell.prompt.texts().first(), offer);
    QVERIFY(shell.link->link().networkScanned());
}

void TestMonitorWiring::toolBarArrangementIsKept_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("bar");
    QTest::addColumn<QString>("key");
    // Each row: the main command, the window's name, the tool bar to move, and the settings key
    // under which the window stores its layout.
    QTest::newRow("keypad") << int(MainCommand::Keypad) << "TOPERATOR"
                            << "KeypadBar"
                            << "SOFTWARE\\Norvik\\2006\\KX300\\OPR\\SETTINGS";
    QTest::newRow("monitor panel") << int(MainCommand::Monitor) << "TMoni"
                                   << "NetworkBar"
                                   << "SOFTWARE\\Norvik\\2006\\KX300\\MON\\MENU2B";
    // The status window is made anew for every use: only the stored value can bring the bar back.
    QTest::newRow("status window") << int(MainCommand::Diagnostics) << "TStatFault"
                                   << "NetworkBar"
                                   << "SOFTWARE\\Norvik\\2006\\KX300\\STAT\\SETTINGS";
}

void TestMonitorWiring::toolBarArrangementIsKept()
{
    QFETCH(int, command);
    QFETCH(QString, window);
    QFETCH(QString, bar);
    QFETCH(QString, key);
    MonitorShell shell;
    // Finds the bar by object name each time, because the second and third openings may be new
    // windows.
    auto barOf = [&bar](QDialog& d) { return d.findChild<QToolBar*>(bar); };
    shell.scripts[window] = [&](QDialog& d) {
        auto* host = d.findChild<ToolBarHost*>();
        QVERIFY(host && barOf(d) && host->isAncestorOf(barOf(d)));
        QCOMPARE(host->toolBarArea(barOf(d)), Qt::TopToolBarArea);
        // Docks the bar on the left, as a user would. Closing the window must store that
        // arrangement.
        host->addToolBar(Qt::LeftToolBarArea, barOf(d)); // the user docks the bar on the left
        d.reject();
        // Put back on top after the reject, so the next showing can only get the left dock from
        // the stored value, not from a window kept alive.
        host->addToolBar(Qt::TopToolBarArea, barOf(d)); // what the window shows next comes from the store
    };
    shell.main->run(MainCommand(command));
    // The stored layout is kept under the window's name as group and "Layout" as the entry.
    QVERIFY(!shell.settings.readString(key, window, QStringLiteral("Layout"), QString()).isEmpty());

    Qt::ToolBarArea shown = Qt::NoToolBarArea;
    bool visible = false;
    shell.scripts[window] = [&](QDialog& d) {
        shown = d.findChild<ToolBarHost*>()->toolBarArea(barOf(d));
        visible = barOf(d)->isVisible();
        d.reject();
    };
    shell.main->run(MainCommand(command));
    // The bar comes back on the left from the store.
    QCOMPARE(shown, Qt::LeftToolBarArea);

    // A damaged value is ignored: the window opens with its bars usable.
    shell.settings.writeString(key, window, QStringLiteral("Layout"), QStringLiteral("%%not a layout"));
    visible = false;
    shell.main->run(MainCommand(command));
    QVERIFY(visible);
}

namespace {
// Output frequency on monitor 1 with the PID function of the drive on and a running motor at 30 Hz.
void pidDriveAt30Hz(MonitorShell& shell)
{
    // The PID function is written in program mode, then the drive goes back to drive mode to take
    // the 15000-count (30 Hz) reference and run.
    shell.drive().writeRegister(DriveRegister::Command, CommandWord::ProgramMode);
    shell.drive().writeRegister(DriveRegister::PidFunction, 3);
    shell.drive().writeRegister(DriveRegister::Command, CommandWord::DriveMode);
    shell.drive().writeRegister(DriveRegister::Reference, 15000);
    shell.drive().writeRegister(DriveRegister::Command, CommandWord::Run);
}

// Selects a monitor's signal by index. It emits activated by hand, because setCurrentIndex alone
// does not emit it and the panel acts on that signal.
void chooseSignal(QWidget& w, int monitor, int index)
{
    auto* box = child<QComboBox>(w, qPrintable(QStringLiteral("MonSig%1").arg(monitor)));
    box->setCurrentIndex(index);
    emit box->activated(index);
}
} // namespace

void TestMonitorWiring::monitorScalingSetsTheGaugeRange()
{
    // Scales monitor 1 to a custom maximum and checks that every meter of that monitor follows,
    // also while polling. Turning the scaling off while polling brings the drive's range back.
    MonitorShell shell;
    // The scaling window's script reads these two each time it opens, so changing them between
    // clicks changes what the second opening enters.
    QString maximum = QStringLiteral("100");
    bool active = true;
    shell.scripts[QStringLiteral("TSCALE")] = [&](QDialog& d) {
        QCOMPARE(d.windowTitle(), QStringLiteral("Monitor Signal 1 Scaling"));
        child<QLineEdit>(d, "MaxL")->setText(maximum);
        child<QCheckBox>(d, "CB1")->setChecked(active);
        if (active)
            screenshot(d, QStringLiteral("kx-monitor-scaling.png"));
        child<QPushButton>(d, "Accept")->click();
    };
    shell.scripts[QStringLiteral("TMoni")] = [&](QDialog& d) {
        auto& w = static_cast<MonitorPanelWindow&>(d);
        // Signal index 2 is the output frequency, 0..60 Hz before scaling.
        chooseSignal(w, 1, 2); // output frequency: 0..60 Hz before any scaling
        auto* angular = child<AngularGauge>(w, "ANGULAR1");
        QCOMPARE(angular->maximum(), 60.0);
        const double other = child<LinearGauge>(w, "SLIDING2")->span();
        child<QPushButton>(w, "Scale01")->click();
        QCOMPARE(angular->minimum(), 0.0);
        QCOMPARE(angular->maximum(), 100.0);
        QCOMPARE(child<LinearGauge>(w, "LINEAR1")->maximum(), 100.0);
        // A sliding gauge spans twice the maximum, 2 × 100.
        QCOMPARE(child<LinearGauge>(w, "SLIDING1")->span(), 200.0);
        // The other monitors keep their own scaling.
        QCOMPARE(child<LinearGauge>(w, "SLIDING2")->span(), other); // the other monitors keep their own
        // Polling keeps the custom range against the drive's 60 Hz.
        child<QAction>(w, "Start")->trigger();
        // Polling must not put the drive's 60 Hz maximum back over the custom one.
        QVERIFY(QTest::qWaitFor([&] { return angular->value() > 29.0; }, 10000));
        QCOMPARE(angular->maximum(), 100.0);
        // 30 Hz is about 30 % of the custom 100 maximum.
        QVERIFY(qAbs(child<LedBar>(w, "LEDBAR1")->percent() - 30.0) < 0.5);
        // Switched off while polling: the drive's range comes back at once.
        active = false;
        maximum = QStringLiteral("250");
        child<QPushButton>(w, "Scale01")->click();
        QCOMPARE(angular->maximum(), 60.0);
        // Back to 0..60, and the sliding span is 2 × 60.
        QCOMPARE(child<LinearGauge>(w, "SLIDING1")->span(), 120.0);
        child<QAction>(w, "Stop")->trigger();
        QVERIFY(QTest::qWaitFor([&] { return !w.poller().isRunning(); }, 5000));
    };
    pidDriveAt30Hz(shell);
    shell.main->run(MainCommand::Monitor);
    // Two openings of the scaling window: on, then off.
    QCOMPARE(shell.modals.count(QStringLiteral("TSCALE")), 2);
    const QString stored = shell.settings.readString(SignalScaling::key(), QStringLiteral("SCALE"),
                                                     QStringLiteral("MSCALE1"), QString());
    // The typed maximum is stored with two decimals even though the scaling was turned off.
    QCOMPARE(stored, QStringLiteral("250.00"));
}

void TestMonitorWiring::pidKnobsSpanEachGainsRange_data()
{
    QTest::addColumn<int>("gain");         // 0 P (Bn-17), 1 I (Bn-18), 2 D (Bn-19)
    QTest::addColumn<int>("drive");        // the gain in the drive before Start, register counts
    // Zero leaves the parameter's maximum as built. A positive value replaces it, which can narrow
    // the knob below the drive's value.
    QTest::addColumn<double>("memoryMax"); // program memory's maximum for the gain; 0: as built
    QTest::addColumn<int>("key");          // turned before "Set" (Home, End), or 0: untouched
    QTest::addColumn<QString>("label");    // shown before the turn
    QTest::addColumn<int>("written");      // the drive's register after "Set"
    // Program memory: P 0..10.00, I 0..100.00 s, D 0..1.00 s, all at 100 counts per unit.
    QTest::newRow("P at minimum, turned to maximum") << 0 << 0 << 0.0 << int(Qt::Key_End) << "0.00" << 1000;
    QTest::newRow("P at maximum, turned to minimum") << 0 << 1000 << 0.0 << int(Qt::Key_Home) << "10.00" << 0;
    QTest::newRow("I at minimum, turned to maximum") << 1 << 0 << 0.0 << int(Qt::Key_End) << "0.00" << 10000;
    // Set on a knob that was not turned must write nothing, so the drive keeps its value.
    QTest::newRow("I at maximum, untouched") << 1 << 10000 << 0.0 << 0 << "100.00" << 10000;
    QTest::newRow("I at maximum, turned to minimum")
        << 1 << 10000 << 0.0 << int(Qt::Key_Home) << "100.00" << 0;
    QTest::newRow("I at 50 s, untouched") << 1 << 5000 << 0.0 << 0 << "50.00" << 5000;
    QTest::newRow("D at minimum, turned to maximum") << 2 << 0 << 0.0 << int(Qt::Key_End) << "0.00" << 100;
    QTest::newRow("D at maximum, turned to minimum") << 2 << 100 << 0.0 << int(Qt::Key_Home) << "1.00" << 0;
    // A gain beyond what the knob can show is shown as it is and never written back.
    QTest::newRow("I beyond the knob, untouched") << 1 << 8000 << 50.0 << 0 << "80.00" << 8000;
    QTest::newRow("I beyond the knob, turned to its minimum")
        << 1 << 8000 << 50.0 << int(Qt::Key_Home) << "80.00" << 0;
}

void TestMonitorWiring::pidKnobsSpanEachGainsRange()
{
    QFETCH(int, gain);
    QFETCH(int, drive);
    QFETCH(double, memoryMax);
    QFETCH(int, key);
    QFETCH(QString, label);
    QFETCH(int, written);
    MonitorShell shell;
    pidDriveAt30Hz(shell);
    const quint16 gainRegister = quint16(DriveRegister::PidGain + gain);
    shell.drive().writeRegister(DriveRegister::Command, CommandWord::ProgramMode);
    // Gains can only be written in program mode. The write must return 0 for the row's starting
    // value to be in place.
    QCOMPARE(shell.drive().writeRegister(gainRegister, quint16(drive)), quint8(0));
    shell.drive().writeRegister(DriveRegister::Command, CommandWord::DriveMode);
    if (memoryMax > 0)
        for (ParameterRecord* r : shell.memory.table.findByCode('B', 17 + gain))
            r->Max = float(memoryMax);
    const char* knobs[] = {"PKNOB", "IKNOB", "DKNOB"};
    const char* labels[] = {"PGAIN_LBL", "ITIME_LBL", "DTIME_LBL"};
    shell.scripts[QStringLiteral("TMoni")] = [&](QDialog& d) {
        auto& w = static_cast<MonitorPanelWindow&>(d);
        chooseSignal(w, 1, 2);
        int rows = 0;
        // Counts the PID passes, so the test can wait until the Set writes have had their pass.
        QObject::connect(&w.poller(), &MonitorPoller::pidRow, &w, [&rows] { ++rows; });
        child<QAction>(w, "Start")->trigger();
        QVERIFY(w.poller().pidEnabled());
        auto* knob = child<Knob>(w, knobs[gain]);
        QCOMPARE(child<QLabel>(w, labels[gain])->text(), label);
        // A knob outside its range shows the clamped value, for example 8000 clamped to 5000,
        // while the label above shows the drive's value.
        QVERIFY(knob->value() == std::clamp(drive, knob->minimum(), knob->maximum()));
        if (key != 0) {
            knob->setFocus();
            // Home goes to the knob's minimum and End to its maximum.
            QTest::keyClick(knob, Qt::Key(key));
        }
        // The other two knobs, untouched, are "Set" too: they must write nothing.
        for (int k = 0; k < 3; ++k)
            child<QPushButton>(w, qPrintable(QStringLiteral("SET%1").arg(k + 1)))->click();
        const int after = rows;
        // Four PID passes after the clicks, so any write the Set buttons queued has reached the
        // drive.
        QVERIFY(QTest::qWaitFor([&] { return rows >= after + 4; }, 10000));
        child<QAction>(w, "Stop")->trigger();
        QVERIFY(QTest::qWaitFor([&] { return !w.poller().isRunning(); }, 10000));
    };
    // The gains as they stand before the panel opens. Only the row's gain may differ afterwards.
    const quint16 before[3] = {shell.reg(DriveRegister::PidGain), shell.reg(DriveRegister::PidGain + 1),
                               shell.reg(DriveRegister::PidGain + 2)};
    shell.main->run(MainCommand::Monitor);
    for (int k = 0; k < 3; ++k)
        QCOMPARE(int(shell.reg(quint16(DriveRegister::PidGain + k))), k == gain ? written : int(before[k]));
}

void TestMonitorWiring::pidChartAxisAgreesWithItsTitle()
{
    MonitorShell shell;
    // Timebase index 26 for the PID chart, which the test expects to be titled "Time Span: 24
    // hrs".
    shell.settings.writeInt(MonitorSettings::key(), QStringLiteral("MENU"), QStringLiteral("MONITORTB5"), 26);
    QString title;
    double span = 0;
    QList<double> ticks;
    QStringList labels;
    shell.scripts[QStringLiteral("TMoni")] = [&](QDialog& d) {
        auto* chart = child<StripChart>(d, "PIDCHART");
        title = chart->title();
        span = chart->xMax() - chart->xMin();
        // A replot makes the axis compute its ticks and labels before they are read.
        chart->replot();
        ticks = chart->yAxis->tickVector().toList();
        labels = chart->yAxis->tickVectorLabels().toList();
    };
    shell.main->run(MainCommand::Monitor);
    // Before Start the axis runs over the span its title names.
    QCOMPARE(title, QStringLiteral("Time Span: 24 hrs"));
    // 24 hours is 86400 seconds.
    QCOMPARE(span, 24 * 3600.0);
    // Its per cent axis carries a strip chart's seven ticks over 0..100, both ends labelled, and
    // the labels between say where their ticks are (not rounded to whole per cent).
    QCOMPARE(ticks.size(), StripChart::kValueTicks);
    for (int i = 0; i < ticks.size(); ++i)
        QVERIFY(qAbs(ticks[i] - 100.0 * i / 6) < 1e-9);
    QCOMPARE(labels.first(), QStringLiteral("0.00"));
    QCOMPARE(labels.last(), QStringLiteral("100.00"));
    for (const QString& label : labels)
        QVERIFY2(label.isEmpty() || qAbs(label.toDouble() - ticks[labels.indexOf(label)]) < 0.005,
                 qPrintable(label));
}

void TestMonitorWiring::pidGraphToolsFollowPolling()
{
    // Checks which PID chart tools are locked while the panel polls and usable once it stops.
    // These are clear, the colour shapes, the colour dialog and the cursor, along with copy to the
    // clipboard.
    MonitorShell shell;
    pidDriveAt30Hz(shell);
    shell.scripts[QStringLiteral("TMoni")] = [&](QDialog& d) {
        auto& w = static_cast<MonitorPanelWindow&>(d);
        chooseSignal(w, 1, 2);
        auto* clear = child<QAction>(w, "ClearPIDGraph");
        auto* chart = child<StripChart>(w, "PIDCHART");
        auto* shape = child<QPushButton>(w, "Sig1Color");
        QVERIFY(clear->isEnabled());
        // The PID_ON box stays disabled until a poll reports the drive's PID function as on.
        QVERIFY(!child<QCheckBox>(w, "PID_ON")->isEnabled()); // until the drive says its PID function is on
        child<QAction>(w, "Start")->trigger();
        QVERIFY(child<QCheckBox>(w, "PID_ON")->isEnabled());
        QVERIFY(!clear->isEnabled());
        QVERIFY(!shape->isEnabled());
        auto* output = child<QLabel>(w, "PIDOUT");
        // With a 30 Hz reference on a 60 Hz drive, the PID output reads 50.0 %.
        QVERIFY(QTest::qWaitFor([&] { return output->text() == QLatin1String("50.0 %"); }, 10000));
        // No colour dialog and no cursor while polling.
        shell.prompt.queueColour(0xff00aa00u);
        w.choosePidColour(1);
        QCOMPARE(chart->graph(0)->pen().color(), QColor(Qt::blue));
        const QPoint middle = chart->axisRect()->rect().center();
        QTest::mouseClick(chart, Qt::LeftButton, {}, middle);
        // While polling, a click does not switch the chart to the cursor.
        QCOMPARE(chart->mouseMode(), StripChart::MouseMode::Plot);
        child<QAction>(w, "Stop")->trigger();
        QVERIFY(QTest::qWaitFor([&] { return !w.poller().isRunning(); }, 5000));
        QVERIFY(clear->isEnabled());
        QVERIFY(shape->isEnabled());

        // The colour shapes recolour the two traces.
        shape->click();
        // The colour queued earlier is used by this first dialog: 0xff00aa00 is opaque, red 0,
        // green 0xaa, blue 0.
        QCOMPARE(chart->graph(0)->pen().color(), QColor(0, 0xaa, 0));
        shell.prompt.queueColour(0xffaa00aau);
        child<QPushButton>(w, "Sig2Color")->click();
        QCOMPARE(chart->graph(1)->pen().color(), QColor(0xaa, 0, 0xaa));
        // With no colour queued the dialog counts as cancelled, and the trace keeps its colour.
        child<QPushButton>(w, "Sig2Color")->click(); // cancelled: unchanged
        QCOMPARE(chart->graph(1)->pen().color(), QColor(0xaa, 0, 0xaa));

        // A click on the chart shows the cursor with both traces' values at it.
        QTest::mouseClick(chart, Qt::LeftButton, {}, middle);
        QCOMPARE(chart->mouseMode(), StripChart::MouseMode::Cursor);
        const QString readout = child<QLabel>(w, "PIDCURSOR")->text();
        QVERIFY2(readout.contains(QLatin1String("Reference: 50.0 %")), qPrintable(readout));
        QVERIFY2(readout.contains(QLatin1String("Output: 50.0 %")), qPrintable(readout));
        // The redraw is queued, so it is let through before the screenshot.
        settle(); // the chart's queued redraw
        screenshot(w, QStringLiteral("kx-monitor-pid-cursor.png"));

        QGuiApplication::clipboard()->clear();
        child<QAction>(w, "CopyGraph")->trigger();
        const QImage copied = QGuiApplication::clipboard()->image();
        QVERIFY(!copied.isNull());
        // The copied picture has the chart's own size.
        QCOMPARE(copied.size(), chart->size());

        QVERIFY(chart->rowCount() > 0);
        clear->trigger();
        QCOMPARE(chart->rowCount(), 0);
        // Clearing the chart also clears the cursor's values.
        QVERIFY(!child<QLabel>(w, "PIDCURSOR")->text().contains(QLatin1String("50.0")));
    };
    shell.main->run(MainCommand::Monitor);
}

void TestMonitorWiring::meterSetupSamplesSelectAndShowColour()
{
    // The meter setup window: clicking a sample picture selects that meter type, and the signal
    // colour box recolours the sample shape. Both choices are stored.
    MonitorShell shell;
    shell.scripts[QStringLiteral("TSETMONI")] = [&](QDialog& d) {
        QCOMPARE(d.windowTitle(), QStringLiteral("Monitor Setup"));
        QVERIFY(child<QRadioButton>(d, "METER0")->isChecked());
        // Clicking the sample picture selects its radio button, the same as clicking the button
        // itself.
        QTest::mouseClick(child<QWidget>(d, "SAMPLE2"), Qt::LeftButton);
        QVERIFY(child<QRadioButton>(d, "METER2")->isChecked());
        QTest::mouseClick(child<QWidget>(d, "SAMPLE4"), Qt::LeftButton);
        QVERIFY(child<QRadioButton>(d, "METER4")->isChecked());
        auto* shape = child<QWidget>(d, "Sig1Color");
        QCOMPARE(shape->palette().color(QPalette::Window), QColor(Qt::black));
        child<QComboBox>(d, "SIGCOLORBOX")->setCurrentIndex(2);
        // Colour box index 2 paints the shape blue.
        QCOMPARE(shape->palette().color(QPalette::Window), QColor(Qt::blue));
        screenshot(d, QStringLiteral("kx-monitor-setup.png"));
        d.accept();
    };
    shell.scripts[QStringLiteral("TMoni")] = [&](QDialog& d) {
        static_cast<MonitorPanelWindow&>(d).setupMeter(2);
        // The accepted colour reaches monitor 3's trend chart.
        QCOMPARE(child<StripChart>(d, "CHART3")->graph(0)->pen().color(), QColor(Qt::blue));
    };
    shell.main->run(MainCommand::Monitor);
    const auto read = [&](const char* name) {
        return shell.settings.readInt(MonitorSettings::key(), QStringLiteral("MENU"), QLatin1String(name),
                                      -1);
    };
    // Monitor 3's settings end with meter type 4 and colour index 2.
    QCOMPARE(read("MONITORMTR3"), 4);
    QCOMPARE(read("MONITORSIGC3"), 2);
}

void TestMonitorWiring::menusHoldTheCommands()
{
    MonitorShell shell;
    // The setup window opened from the Setup menu picks meter type 1.
    shell.scripts[QStringLiteral("TSETMONI")] = [&](QDialog& d) {
        child<QRadioButton>(d, "METER1")->setChecked(true);
        d.accept();
    };
    // A menu bar's titles in order, and each menu's commands.
    QStringList titles;
    QMap<QString, QStringList> items;
    // Lists a menu bar's titles in order and, for each title, its commands without separators.
    const auto readMenus = [&](QWidget& d, const char* name) {
        titles.clear();
        items.clear();
        for (QAction* menu : child<QMenuBar>(d, name)->actions()) {
            titles << menu->text();
            for (QAction* a : menu->menu()->actions())
                if (!a->isSeparator())
                    items[menu->text()] << a->text();
        }
    };
    shell.scripts[QStringLiteral("TMoni")] = [&](QDialog& d) {
        readMenus(d, "MonitorMenu");
        QCOMPARE(titles, (QStringList{QStringLiteral("&Monitor"), QStringLiteral("&Control"),
                                      QStringLiteral("&Setup"), QStringLiteral("&Help"),
                                      QStringLiteral("&PID Operation"), QStringLiteral("&Network")}));
        QCOMPARE(
            items[QStringLiteral("&Setup")],
            (QStringList{QStringLiteral("Meter Type Monitor 1"), QStringLiteral("Meter Type Monitor 2"),
                         QStringLiteral("Meter Type Monitor 3"), QStringLiteral("Meter Type Monitor 4")}));
        QVERIFY(items[QStringLiteral("&Control")].contains(QStringLiteral("Start")));
        QVERIFY(items[QStringLiteral("&PID Operation")].contains(QStringLiteral("Copy graph to clipboard")));
        QVERIFY(items[QStringLiteral("&Network")].contains(QStringLiteral("Scan Network")));
        child<QAction>(d, "MeterTypeMonitor4")->trigger();
        // The menu command for monitor 4 opened the setup window, and its choice of type 1 reached
        // the settings.
        QCOMPARE(static_cast<MonitorPanelWindow&>(d).settings().meters[3].type, 1);
    };
    shell.main->run(MainCommand::Monitor);
    QCOMPARE(shell.modals, (QStringList{QStringLiteral("TMoni"), QStringLiteral("TSETMONI")}));

    // The status window: its menus beside its tool bars, each command acting from there.
    bool readByMenu = false;
    shell.scripts[QStringLiteral("TStatFault")] = [&](QDialog& d) {
        auto& w = static_cast<DiagnosticsWindow&>(d);
        readMenus(d, "DiagnosticsMenu");
        QCOMPARE(titles, (QStringList{QStringLiteral("&Diagnostics"), QStringLiteral("&Control"),
                                      QStringLiteral("&Network"), QStringLiteral("&Help")}));
        QCOMPARE(items[QStringLiteral("&Diagnostics")],
                 (QStringList{QStringLiteral("Start"), QStringLiteral("Stop"), QStringLiteral("Print report"),
                              QStringLiteral("Printer setup"), QStringLiteral("Exit")}));
        QCOMPARE(items[QStringLiteral("&Control")],
                 (QStringList{QStringLiteral("Keypad"), QStringLiteral("Demo mode")}));
        QCOMPARE(items[QStringLiteral("&Network")],
                 (QStringList{QStringLiteral("Scan Network"), QStringLiteral("Show Network")}));
        QCOMPARE(items[QStringLiteral("&Help")], QStringList{QStringLiteral("Help")});
        QVERIFY(child<QToolBar>(d, "DiagnosticsBar")->isVisible());
        // Start is taken from the menu, not the tool bar, to show that the menu command runs the
        // readout itself.
        QAction* start = nullptr;
        for (QAction* menu : child<QMenuBar>(d, "DiagnosticsMenu")->actions())
            for (QAction* a : menu->menu()->actions())
                if (a->text() == QLatin1String("Start"))
                    start = a;
        QVERIFY(start);
        start->trigger();
        QVERIFY(QTest::qWaitFor([&] { return !w.readout().isRunning(); }, 10000));
        // A readout run from the menu reaches all 17 steps.
        readByMenu = child<QProgressBar>(w, "Gauge1")->value() == 17;
    };
    shell.main->run(MainCommand::Diagnostics);
    QVERIFY(readByMenu);
}

void TestMonitorWiring::nodeListsOfTheNetwork_data()
{
    QTest::addColumn<bool>("network");
    QTest::addColumn<bool>("scanFirst");
    // -1 means the scan question is not expected. Otherwise it is the answer queued for it.
    QTest::addColumn<int>("answer"); // to the scan question; -1: not asked
    QTest::addColumn<QStringList>("entries");
    const QStringList found{QStringLiteral("Node 01"), QStringLiteral("Node 03")};
    const QStringList none{QStringLiteral("No Network")};
    QTest::newRow("scanned network") << true << true << -1 << found;
    QTest::newRow("unscanned, Yes scans") << true << false << int(PromptAnswer::Yes) << found;
    QTest::newRow("unscanned, No") << true << false << int(PromptAnswer::No) << none;
    // A single-drive link is never offered a scan and lists only "No Network".
    QTest::newRow("single drive") << false << false << -1 << none;
}

void TestMonitorWiring::nodeListsOfTheNetwork()
{
    QFETCH(bool, network);
    QFETCH(bool, scanFirst);
    QFETCH(int, answer);
    QFETCH(QStringList, entries);
    // Two drives on the bus. Four nodes are scanned when the row asks for a scan first.
    MonitorShell shell({1, 3});
    DriveLink& link = shell.link->link();
    if (network)
        shell.goNetwork(scanFirst, 4);
    // Only the scanned row starts scanned. The Yes row is scanned during the panel's opening.
    QCOMPARE(link.networkScanned(), scanFirst);
    // A scan on Yes runs the Drive Network window to its end.
    shell.scripts[QStringLiteral("TNETWSCAN")] = [](QDialog& d) {
        QVERIFY(QTest::qWaitFor([&] { return !d.isVisible(); }, 20000));
    };
    if (answer >= 0)
        shell.prompt.queueAnswer(PromptAnswer(answer));
    shell.scripts[QStringLiteral("TMoni")] = [&](QDialog& d) {
        auto& w = static_cast<MonitorPanelWindow&>(d);
        // Four monitor node lists and the PID node list, NODE5, must all show the same entries.
        for (int n = 1; n <= 5; ++n) {
            auto* box = child<QComboBox>(w, qPrintable(QStringLiteral("NODE%1").arg(n)));
            QStringList shown;
            for (int i = 0; i < box->count(); ++i)
                shown << box->itemText(i);
            QCOMPARE(shown, entries);
            // A list is usable unless its only entry is "No Network".
            QCOMPARE(box->isEnabled(), entries.size() > 1 || entries.first() != QLatin1String("No Network"));
        }
        if (entries.contains(QStringLiteral("Node 03"))) {
            auto* pid = child<QComboBox>(w, "NODE5");
            pid->setCurrentIndex(1);
            emit pid->activated(1);
            // Choosing node 3 in the PID list sets the poller's PID node.
            QCOMPARE(w.poller().pidNode, 3);
        }
    };
    shell.main->run(MainCommand::Monitor);
    const bool asked = shell.prompt.texts().contains(
        QStringLiteral("Network has not been scanned !, would you like to scan it now?"));
    // The question is asked exactly in the rows that queued an answer.
    QCOMPARE(asked, answer >= 0);
}

void TestMonitorWiring::commandsReachTheServicesHandedIn()
{
    // Each window's network and help commands go to the bundle it was built with, help with the
    // window's own topic; the bundle is read when a command runs, not copied at construction.
    MonitorShell shell;
    QStringList calls;
    // Empty at construction. The commands are set only after the windows are built.
    WindowServices services;
    DriveLink& link = shell.link->link();
    PollOwner& owner = shell.trend->pollOwner();
    KeypadWindow keypad(link, shell.memory, shell.prompt, shell.log, owner, services);
    // All three windows share one link, prompt, log and poll owner, and each is given the same
    // services bundle.
    DiagnosticsWindow status(link, shell.prompt, shell.log, owner, services);
    MonitorPanelWindow panel(link, shell.memory, shell.prompt, shell.settings, shell.log, owner, services);
    // Filled in only now, so the calls reach these functions only if each window reads the bundle
    // when a command runs.
    services.scanNetwork = [&] { calls << QStringLiteral("scan"); };
    services.showNetwork = [&] { calls << QStringLiteral("tree"); };
    services.openHelp = [&](const QString& topic) { calls << topic; };
    const std::pair<QWidget*, QString> cases[] = {{&keypad, QStringLiteral("Keypad")},
                                                  {&status, QStringLiteral("StatusandDiagnosticsPanel")},
                                                  {&panel, QStringLiteral("MonitorPanel")}};
    for (const auto& [window, topic] : cases) {
        calls.clear();
        // Scanning last: a single-drive link's node refill then disables the network commands.
        for (const char* name : {"ShowNetwork", "Help", "ScanNetwork"})
            child<QAction>(*window, name)->trigger();
        // Show network, help with the window's own topic, and scan, in the order triggered.
        QCOMPARE(calls, (QStringList{QStringLiteral("tree"), topic, QStringLiteral("scan")}));
    }
}

QTEST_MAIN(TestMonitorWiring)
#include "tst_monitorwiring.moc"
