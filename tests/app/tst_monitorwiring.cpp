#include "TrendShell.h"

#include "app/DriveWiring.h"
#include "app/LinkWiring.h"
#include "app/MonitorWiring.h"
#include "app/Preferences.h"
#include "app/TrendWiring.h"
#include "comm/DriveLink.h"
#include "comm/NodeTable.h"
#include "comm/RegisterMap.h"
#include "comm/SerialSettings.h"
#include "monitor/KeypadController.h"
#include "monitor/StatusReadout.h"
#include "monitor/ui/DiagnosticsWindow.h"
#include "monitor/ui/KeypadWindow.h"
#include "monitor/ui/MonitorPanelWindow.h"
#include "monitor/ui/TerminalStripView.h"
#include "monitor/MonitorPoller.h"
#include "monitor/MonitorSettings.h"
#include "services/SettingsStore.h"
#include "widgets/AngularGauge.h"
#include "widgets/Knob.h"
#include "widgets/LedBar.h"
#include "widgets/LinearGauge.h"
#include "sim/DriveBus.h"
#include "sim/SimOptions.h"
#include "sim/SimulatedDrive.h"
#include "trend/PollOwner.h"
#include "trend/TrendAcquisition.h"
#include "trend/ui/TrendRecorderWindow.h"
#include "widgets/LedIndicator.h"
#include "widgets/SevenSegmentDisplay.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace kx;
using namespace kx::test;

namespace {
// The trend shell online on its simulated drive, with the keypad wired in.
struct MonitorShell : TrendShell
{
    std::unique_ptr<MonitorWiring> monitoring;

    MonitorShell()
    {
        monitoring = std::make_unique<MonitorWiring>(*main, context, *link, *drives, *trend, nullptr);
        link->link().settings().portIndex = 0; // the simulated drive sits on Com1
        link->link().settings().transmissionDelay = 0;
        link->link().ApplySerialSettings();
        link->link().GoOnline();
        drive().setRampSeconds(0.05);
        prompt.clear();
    }
    ~MonitorShell() { monitoring.reset(); }
    SimulatedDrive& drive() { return *link->simulatedBus()->station(1); }
    quint16 reg(quint16 r)
    {
        quint16 v = 0;
        drive().readRegister(r, v);
        return v;
    }
};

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
    auto* dialog = qobject_cast<QPrintPreviewDialog*>(&preview);
    QVERIFY(dialog);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    emit dialog->paintRequested(&printer);
}

// Keeps a print-out beside the screenshots, to look at.
void keepPrintout(const QString& path, const QString& name)
{
    const QDir shots(QStringLiteral(KX_SCREENSHOT_DIR));
    QDir().mkpath(shots.path());
    QFile::remove(shots.filePath(name));
    QFile::copy(path, shots.filePath(name));
}

// A poppler reader's output (we did not write them; ./kx installs them).
QString reader(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("/usr/bin/") + program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        qWarning() << program << process.readAllStandardError();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// "Report Information" as the user fills it in and accepts it.
std::function<void(QDialog&)> informationOf(const QString& text);

template <class T>
T* child(QWidget& w, const char* name)
{
    T* c = w.findChild<T*>(QLatin1String(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}
std::function<void(QDialog&)> informationOf(const QString& text)
{
    return [text](QDialog& d) {
        child<QPlainTextEdit>(d, "AdditionalInformation")->setPlainText(text);
        child<QPushButton>(d, "AcceptButton")->click();
    };
}
} // namespace

class TestMonitorWiring : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keypadOperatesTheDriveAndRestoresOnExit();
    void keypadTakesTurnsWithARunningTrend();
    void faultShowsInTheKeypad();
    void goOnKeypadNodeOpensTheKeypad();
    void diagnosticsShowTheFaultAndTerminals();
    void diagnosticsOfflineIsDemonstration();
    void diagnosticsPrintWaitsForThePreview();
    void monitorPanelPrintsAndWaitsForThePreview();
    void monitorPanelShowsEachMeterType();
    void monitorPanelMeterSetupIsStored();
    void monitorPanelSavesAndOpensSetupFiles();
};

void TestMonitorWiring::keypadOperatesTheDriveAndRestoresOnExit()
{
    MonitorShell shell;
    const quint16 run0 = shell.reg(DriveRegister::RunSource);
    shell.context.prefs.L21 = true;
    shell.scripts[QStringLiteral("TOPERATOR")] = [&](QDialog& d) {
        auto& w = static_cast<KeypadWindow&>(d);
        QCOMPARE(w.windowTitle(), QStringLiteral("KX300 Keypad : ONLINE"));
        child<QAction>(w, "ON")->trigger();
        QVERIFY(QTest::qWaitFor([&] { return child<LedIndicator>(w, "CSEQ")->isOn(); }, 5000));
        QVERIFY(child<LedIndicator>(w, "CREF")->isOn());
        QVERIFY(!child<QAction>(w, "ON")->isEnabled());
        auto* ref = child<QLineEdit>(w, "REF1");
        ref->setFocus();
        ref->setText(QStringLiteral("45"));
        QTest::keyClick(ref, Qt::Key_Return);
        QVERIFY(QTest::qWaitFor([&] { return shell.reg(DriveRegister::Reference) == 22500; }, 5000));
        child<QPushButton>(w, "RUN1")->click();
        QVERIFY(QTest::qWaitFor([&] { return child<LedIndicator>(w, "RUNLED")->isOn(); }, 5000));
        QVERIFY(child<LedIndicator>(w, "FWDLED")->isOn());
        // Monitor 1 shows the output frequency, which ramps up to the reference.
        QVERIFY(QTest::qWaitFor([&] { return child<QLabel>(w, "SIG1")->text() == QLatin1String("45.00 Hz"); }, 5000));
        QVERIFY(QTest::qWaitFor([&] { return child<SevenSegmentDisplay>(w, "DISPLAY1")->value() == 4500; }, 5000));
        screenshot(w, QStringLiteral("kx-keypad-running.png"));
        child<QPushButton>(w, "STOP1")->click();
        QVERIFY(QTest::qWaitFor([&] { return !(shell.reg(DriveRegister::Status) & StatusBit::Running); }, 5000));
        QVERIFY(QTest::qWaitFor([&] { return !child<LedIndicator>(w, "RUNLED")->isOn(); }, 5000));
        shell.prompt.queueAnswer(PromptAnswer::No); // close now, leave local mode as it is
        child<QAction>(w, "Exit")->trigger();
        QVERIFY(!w.isVisible());
    };
    shell.main->run(MainCommand::Keypad);
    QCOMPARE(shell.modals, QStringList{QStringLiteral("TOPERATOR")});
    QVERIFY(!shell.monitoring->keypad().isOpen());
    QCOMPARE(shell.reg(DriveRegister::RunSource), run0);
    QVERIFY(shell.reg(DriveRegister::FrequencySource) != 2);
    QVERIFY(shell.prompt.texts().first().startsWith(QLatin1String("The keypad is currently in LOCAL mode")));
    const QStringList log = shell.log.lines();
    QCOMPARE(log.filter(QStringLiteral("Keypad: ACTIVATED")).size(), 1);
    QCOMPARE(log.filter(QStringLiteral("Keypad RUN command, address: 1")).size(), 1);
    QCOMPARE(log.filter(QStringLiteral("Keypad: Set reference to 45.00 Hz, address: 1")).size(), 1);
    QCOMPARE(log.filter(QStringLiteral("Keypad: Serial control turned OFF, address: 1")).size(), 1);
}

void TestMonitorWiring::keypadTakesTurnsWithARunningTrend()
{
    MonitorShell shell;
    int keypadPolls = 0;
    QString turns; // K: a keypad poll (or its opening), T: a complete trend cycle
    shell.scripts[QStringLiteral("TOscilloscope")] = [&](QDialog& d) {
        auto& w = static_cast<TrendRecorderWindow&>(d);
        KeypadWindow& keypad = shell.monitoring->keypad();
        QObject::connect(&keypad.controller(), &KeypadController::stateChanged, [&] {
            ++keypadPolls;
            turns += QLatin1Char('K');
        });
        w.findChild<QComboBox*>(QStringLiteral("Signal1"))->setCurrentIndex(4);
        w.findChild<QAction*>(QStringLiteral("StartB"))->trigger();
        QVERIFY(QTest::qWaitFor([&] { return w.acquisition().completedCycles() >= 2; }, 5000));
        QObject::connect(&w.acquisition(), &TrendAcquisition::cycleCompleted, [&] {
            if (!turns.isEmpty())
                turns += QLatin1Char('T');
        });
        w.findChild<QAction*>(QStringLiteral("DigitalOperator1"))->trigger();
        QVERIFY(QTest::qWaitFor([&] { return keypad.isOpen(); }, 5000));
        QVERIFY(QTest::qWaitFor([&] { return keypadPolls >= 4; }, 10000));
        QVERIFY(w.acquisition().isRunning());
        w.findChild<QAction*>(QStringLiteral("StopB"))->trigger();
        QVERIFY(QTest::qWaitFor([&] { return !w.acquisition().isRunning(); }, 5000));
        QVERIFY(!keypad.isOpen());
    };
    shell.main->run(MainCommand::Trending);
    QVERIFY(keypadPolls >= 4);
    // Each keypad turn follows a complete trend cycle.
    // After the opening, keypad polls and complete trend cycles strictly alternate.
    QVERIFY2(turns.startsWith(QLatin1String("KKT")), qPrintable(turns));
    QVERIFY2(!turns.mid(1).contains(QLatin1String("KK")) && !turns.contains(QLatin1String("TT")), qPrintable(turns));
    QVERIFY(shell.trend->pollOwner().pollerOwns());
}

void TestMonitorWiring::faultShowsInTheKeypad()
{
    MonitorShell shell;
    shell.drive().raiseFault(0, 8);
    shell.scripts[QStringLiteral("TOPERATOR")] = [&](QDialog& d) {
        auto& w = static_cast<KeypadWindow&>(d);
        QVERIFY(QTest::qWaitFor([&] { return child<QWidget>(w, "FAULTDISPLAY")->isVisible(); }, 5000));
        QCOMPARE(child<QLabel>(w, "FLT0L")->text(), QStringLiteral("COMM"));
        QCOMPARE(child<QLabel>(w, "FLT0F")->text(), QStringLiteral("RS-485 Communication Fault"));
        screenshot(w, QStringLiteral("kx-keypad-fault.png"));
    };
    shell.main->run(MainCommand::Keypad);
    QVERIFY(!shell.monitoring->keypad().isOpen());
}

void TestMonitorWiring::goOnKeypadNodeOpensTheKeypad()
{
    MonitorShell shell;
    shell.drives->openNetworkTool(NodeTable::EntryKind::Keypad, 1);
    QCOMPARE(shell.modals, QStringList{QStringLiteral("TOPERATOR")});
}

void TestMonitorWiring::diagnosticsShowTheFaultAndTerminals()
{
    MonitorShell shell;
    shell.drive().raiseFault(16);
    shell.drive().setAlarm(32);
    shell.drive().setInputTerminals(0x04);
    shell.scripts[QStringLiteral("TStatFault")] = [&](QDialog& d) {
        auto& w = static_cast<DiagnosticsWindow&>(d);
        QCOMPARE(w.windowTitle(), QStringLiteral("KX300 Status and Fault Diagnostics: ONLINE"));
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
                QVERIFY2(x > clamp.left() && x < clamp.right(), shown[std::size_t(t)]);
            }
        }
        tabs->setCurrentIndex(0);
        shell.prompt.queueAnswer(PromptAnswer::No);
        child<QAction>(w, "PrintReport")->trigger();
    };
    shell.main->run(MainCommand::Diagnostics);
    QCOMPARE(shell.modals, (QStringList{QStringLiteral("TStatFault"), QStringLiteral("TOVRV")}));
    QVERIFY(shell.prompt.texts().contains(
        QStringLiteral("Would you like to add additional information to the status report?")));
    QCOMPARE(shell.log.lines().filter(QStringLiteral("Status and Fault Diagnostics: ACTIVATED")).size(), 1);
    shell.scripts.erase(QStringLiteral("TStatFault"));
    shell.drives->openNetworkTool(NodeTable::EntryKind::Diagnostics, 1);
    QCOMPARE(shell.modals.size(), 3);
}

void TestMonitorWiring::diagnosticsOfflineIsDemonstration()
{
    MonitorShell shell;
    shell.link->link().GoOffline();
    shell.scripts[QStringLiteral("TStatFault")] = [&](QDialog& d) {
        auto& w = static_cast<DiagnosticsWindow&>(d);
        QCOMPARE(w.windowTitle(), QStringLiteral("KX300 Status and Fault Diagnostics: OFFLINE"));
        QVERIFY(!child<QAction>(w, "Start")->isEnabled());
        QVERIFY(child<QAction>(w, "DemoMode")->isEnabled());
        child<QAction>(w, "DemoMode")->trigger();
        QVERIFY(child<QLabel>(w, "U05")->text() != QLatin1String("-"));
        QCOMPARE(child<QComboBox>(w, "NODE1")->currentText(), QStringLiteral("No Network"));
    };
    shell.main->run(MainCommand::Diagnostics);
}

void TestMonitorWiring::diagnosticsPrintWaitsForThePreview()
{
    MonitorShell shell;
    shell.drive().raiseFault(16);
    shell.drive().setInputTerminals(0x04);
    shell.scripts[QStringLiteral("TUserInformation2")] =
        informationOf(QStringLiteral("Checked by R. Vos\nPanel 3"));
    QString text;
    QStringList refusals;
    shell.scripts[QStringLiteral("TOVRV")] = [&](QDialog& d) {
        QCOMPARE(d.windowTitle(), QStringLiteral("Fault Status Diagnostics Report"));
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
        QVERIFY(!w.previewOpen());
    };
    shell.main->run(MainCommand::Diagnostics);
    QCOMPARE(shell.modals, (QStringList{QStringLiteral("TStatFault"), QStringLiteral("TUserInformation2"),
                                        QStringLiteral("TOVRV")}));
    QCOMPARE(refusals,
             QStringList{QStringLiteral("Close print preview window first!\n\nIf the preview window is not "
                                        "visible try moving the status window.")});
    for (const char* expected : {"Status and Fault Diagnostics Report", "- STOPPED", "- FAULT",
                                 "Active fault: OL1 Motor Overload Fault", "[S3] ON", "[S1] OFF",
                                 "Output frequency: 0.00 Hz", "Checked by R. Vos", "Panel 3", "No Network"})
        QVERIFY2(text.contains(QLatin1String(expected)), expected);
    QVERIFY(!text.contains(QLatin1String("- RUNNING")));
}

void TestMonitorWiring::monitorPanelPrintsAndWaitsForThePreview()
{
    MonitorShell shell;
    shell.scripts[QStringLiteral("TUserInformation2")] = informationOf(QStringLiteral("Tuning run 2"));
    QString readout, pid, pidImages;
    QStringList refusals, titles;
    shell.scripts[QStringLiteral("TOVRV")] = [&](QDialog& d) {
        auto& w = static_cast<MonitorPanelWindow&>(*d.parentWidget());
        QVERIFY(w.previewOpen());
        titles << d.windowTitle();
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
        w.close();
        QVERIFY(w.isVisible());
        refusals = shell.prompt.texts();
    };
    QString firstSignal;
    shell.scripts[QStringLiteral("TMoni")] = [&](QDialog& d) {
        auto& w = static_cast<MonitorPanelWindow&>(d);
        const int choice[] = {2, 6, 0, 1}; // monitor 3 unused
        for (int n = 0; n < 4; ++n) {
            auto* box = child<QComboBox>(w, qPrintable(QStringLiteral("MonSig%1").arg(n + 1)));
            box->setCurrentIndex(choice[n]);
            emit box->activated(choice[n]);
        }
        firstSignal = child<QComboBox>(w, "MonSig1")->currentText();
        // The demonstration fills the meters and the PID chart without the drive.
        child<QAction>(w, "DemoMode")->trigger();
        QTest::qWait(1300);
        child<QAction>(w, "DemoMode")->trigger();
        shell.prompt.queueAnswer(PromptAnswer::Yes);
        child<QAction>(w, "PrintReport")->trigger();
        child<QAction>(w, "PrintPIDGraph")->trigger();
        QVERIFY(!w.previewOpen());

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
    QCOMPARE(refusals,
             QStringList(4, QStringLiteral("Close print preview window first!\n\nIf the preview window is "
                                           "not visible try moving the monitor window.")));

    for (const QString& expected :
         {QStringLiteral("Monitor Readout Report"), QStringLiteral("Signal: ") + firstSignal,
          QStringLiteral("Signal: NOT USED"), QStringLiteral("Network node: No Network"),
          QStringLiteral("Tuning run 2")})
        QVERIFY2(readout.contains(expected), qPrintable(expected));
    // Three monitors were read: a value and a date each; the unused one has neither.
    QCOMPARE(readout.count(QRegularExpression(QStringLiteral("Value: \\d"))), 3);
    QCOMPARE(readout.count(QRegularExpression(QStringLiteral("Date: \\d\\d/\\d\\d/\\d{4} \\d\\d:"))), 3);
    QCOMPARE(readout.count(QStringLiteral("Value: -")), 1);

    for (const char* expected : {"PID Graph", "Frequency reference", "Output frequency", "Time Span: "})
        QVERIFY2(pid.contains(QLatin1String(expected)), expected);
    // The chart itself is on the page as a picture of print resolution.
    static const QRegularExpression image(QStringLiteral("^\\s*1\\s+\\d+\\s+image\\s+(\\d+)\\s+(\\d+)"),
                                          QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = image.match(pidImages);
    QVERIFY2(m.hasMatch(), qPrintable(pidImages));
    QVERIFY2(m.captured(1).toInt() >= 1200 && m.captured(2).toInt() >= 700, qPrintable(pidImages));
}

void TestMonitorWiring::monitorPanelShowsEachMeterType()
{
    MonitorShell shell;
    // PID function on, so the PID area takes part.
    shell.drive().writeRegister(DriveRegister::Command, CommandWord::ProgramMode);
    QCOMPARE(shell.drive().writeRegister(DriveRegister::PidFunction, 3), quint8(0));
    shell.drive().writeRegister(DriveRegister::Command, CommandWord::DriveMode);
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
            meterType = n == 3 ? 3 : n;
            w.setupMeter(n);
        }
        child<QAction>(w, "Start")->trigger();
        QVERIFY(w.poller().isRunning());
        QVERIFY(w.poller().pidEnabled());
        QVERIFY(QTest::qWaitFor([&] { return child<AngularGauge>(w, "ANGULAR1")->value() > 29.0; }, 10000));
        QCOMPARE(child<AngularGauge>(w, "ANGULAR1")->maximum(), 60.0);
        QVERIFY(QTest::qWaitFor([&] { return child<SevenSegmentDisplay>(w, "DIGITAL4")->value() == 3000; }, 10000));
        QVERIFY(qAbs(child<LedBar>(w, "LEDBAR4")->percent() - 50.0) < 0.01);
        QCOMPARE(child<LinearGauge>(w, "SLIDING3")->span(), 2 * w.poller().scaleOf(2).maximum);
        QVERIFY(QTest::qWaitFor([&] { return child<QLabel>(w, "PIDREF")->text() == QLatin1String("50.0 %"); }, 10000));
        // "Set" under the P knob writes its position at the next PID pass.
        auto* p = child<Knob>(w, "PKNOB");
        p->setValue(p->value() + 5);
        child<QPushButton>(w, "SET1")->click();
        QVERIFY(QTest::qWaitFor([&] { return int(shell.reg(DriveRegister::PidGain)) == p->value(); }, 10000));
        QTest::qWait(300);
        screenshot(w, QStringLiteral("kx-monitor-gauges.png"));
        meterType = 4;
        child<QAction>(w, "Stop")->trigger();
        QVERIFY(QTest::qWaitFor([&] { return !w.poller().isRunning(); }, 5000));
        for (int n = 0; n < 4; ++n)
            w.setupMeter(n);
        child<QAction>(w, "Start")->trigger();
        QTest::qWait(1500);
        screenshot(w, QStringLiteral("kx-monitor-trending.png"));
        child<QAction>(w, "PrintReport")->trigger();
        child<QAction>(w, "Exit")->trigger();
        QVERIFY(QTest::qWaitFor([&] { return !w.poller().isRunning(); }, 5000));
    };
    shell.main->run(MainCommand::Monitor);
    QCOMPARE(shell.modals.first(), QStringLiteral("TMoni"));
    QCOMPARE(shell.modals.count(QStringLiteral("TSETMONI")), 8);
    QCOMPARE(shell.modals.last(), QStringLiteral("TOVRV")); // the readout report's preview
    QCOMPARE(shell.log.lines().filter(QStringLiteral("Monitor Panel: ACTIVATED")).size(), 1);
}

void TestMonitorWiring::monitorPanelMeterSetupIsStored()
{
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
        QCOMPARE(w.settings().meters[1].type, 0); // 7 loaded as 0
        w.setupMeter(0);
        QVERIFY(!child<QPushButton>(w, "RESET1")->isVisible()); // digital display: no max pointer
    };
    shell.main->run(MainCommand::Monitor);
    const auto read = [&](const char* name) {
        return shell.settings.readInt(MonitorSettings::key(), QStringLiteral("MENU"), QLatin1String(name), -1);
    };
    QCOMPARE(read("MONITORMTR2"), 0);
    QCOMPARE(read("MONITORMTR1"), 3);
    QCOMPARE(read("MONITORLEDC1"), 1);
    QCOMPARE(read("MONITORTB1"), 10);
    QCOMPARE(read("MONITORTB5"), 4);
    shell.drives->openNetworkTool(NodeTable::EntryKind::Monitors, 1);
    QCOMPARE(shell.modals.count(QStringLiteral("TMoni")), 2);
}

void TestMonitorWiring::monitorPanelSavesAndOpensSetupFiles()
{
    MonitorShell shell;
    QTemporaryDir dir;
    shell.scripts[QStringLiteral("TMoni")] = [&](QDialog& d) {
        auto& w = static_cast<MonitorPanelWindow&>(d);
        auto* box = child<QComboBox>(w, "MonSig2");
        box->setCurrentIndex(5);
        emit box->activated(5);
        shell.prompt.queueFileName(dir.filePath(QStringLiteral("panel.txt")));
        w.saveSetup();
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("panel.KXM"))));
        QVERIFY(shell.prompt.texts().last().startsWith(QLatin1String("The Extension specified does not match")));
        // Saving over it asks first; No leaves the file alone.
        shell.prompt.queueFileName(dir.filePath(QStringLiteral("panel.KXM")));
        shell.prompt.queueAnswer(PromptAnswer::No);
        box->setCurrentIndex(7);
        emit box->activated(7);
        w.saveSetup();
        QVERIFY(shell.prompt.texts().last().endsWith(QLatin1String(" already exists!\nDo you want to replace it?")));
        shell.prompt.queueFileName(dir.filePath(QStringLiteral("panel.KXM")));
        w.openSetup();
        QCOMPARE(box->currentIndex(), 5);
        QCOMPARE(w.poller().signal[1], 5);
    };
    shell.main->run(MainCommand::Monitor);
}

QTEST_MAIN(TestMonitorWiring)
#include "tst_monitorwiring.moc"
