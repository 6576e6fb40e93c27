/*
 * Qt Test cases for the trend recorder wiring on a TrendShell fixture. Each test registers
 * scripts, keyed by dialog object name, that run when that modal opens. It then runs a main
 * command or network-tool entry and checks the recorded modal sequence, log lines or stored state.
 * Scripts run while the modal is open, so they copy results into locals that are asserted after
 * the command returns.
 */
#include "TrendShell.h"

#include "app/DriveWiring.h"
#include "app/LinkWiring.h"
#include "app/TrendWiring.h"
#include "comm/DriveLink.h"
#include "comm/NodeTable.h"
#include "comm/PollOwner.h"
#include "comm/SerialSettings.h"
#include "sim/SimOptions.h"
#include "trend/ui/StripChart.h"
#include "trend/ui/TrendRecorderWindow.h"

#include <QAction>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

using namespace kx;
using namespace kx::test;

class TestTrendWiring : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void trendingOfflineIsPlaybackOnly();
    void trendingOnlineSamplesTheDrive();
    void goOnTrendNodeOpensTheRecorder();
    void printAsksForTheDescriptionAndPreviews();
};

void TestTrendWiring::trendingOfflineIsPlaybackOnly()
{
    TrendShell shell;
    bool playbackOnly = false;
    shell.scripts[QStringLiteral("TOscilloscope")] = [&](QDialog& d) {
        // The script receives the dialog as a QDialog, so it is cast to read recorder-only state;
        // DemoMode must stay enabled even with no drive.
        auto& w = static_cast<TrendRecorderWindow&>(d);
        playbackOnly = w.playbackOnly();
        QVERIFY(w.findChild<QAction*>(QStringLiteral("DemoMode"))->isEnabled());
    };
    // The Trending button is enabled while offline, so the command runs without a link.
    QVERIFY(shell.main->item(QStringLiteral("dxBarLargeButton13"))->isEnabled());
    shell.main->run(MainCommand::Trending);
    QCOMPARE(shell.modals, QStringList{QStringLiteral("TOscilloscope")});
    QVERIFY(playbackOnly);
}

void TestTrendWiring::trendingOnlineSamplesTheDrive()
{
    TrendShell shell;
    shell.link->link().settings().portIndex = 0; // the simulated drive sits on Com1
    shell.link->link().settings().transmissionDelay = 0;
    // Zero transmission delay is applied together with the port index; the test stops here if the
    // settings are rejected.
    QVERIFY(shell.link->link().ApplySerialSettings());
    int rows = 0;
    shell.scripts[QStringLiteral("TOscilloscope")] = [&](QDialog& d) {
        auto& w = static_cast<TrendRecorderWindow&>(d);
        QVERIFY(!w.playbackOnly());
        w.findChild<QComboBox*>(QStringLiteral("Signal1"))->setCurrentIndex(4);
        w.findChild<QAction*>(QStringLiteral("StartB"))->trigger();
        // Waits up to 5000 ms for three completed acquisition cycles, so the chart should hold at
        // least three rows once stopped.
        QVERIFY(QTest::qWaitFor([&] { return w.acquisition().completedCycles() >= 3; }, 5000));
        w.findChild<QAction*>(QStringLiteral("StopB"))->trigger();
        QVERIFY(QTest::qWaitFor([&] { return !w.acquisition().isRunning(); }, 2000));
        rows = w.chart().rowCount();
    };
    shell.main->run(MainCommand::Trending);
    QVERIFY(rows >= 3);
    // Once the recorder closes, the poller owns polling again and the stop is logged exactly once.
    QVERIFY(shell.trend->pollOwner().pollerOwns());
    QVERIFY(shell.log.lines().filter(QStringLiteral("Stop Trend Recorder")).size() == 1);
}

void TestTrendWiring::goOnTrendNodeOpensTheRecorder()
{
    TrendShell shell;
    // The trend-recorder node entry must open the same modal as the Trending command.
    shell.drives->openNetworkTool(NodeTable::EntryKind::TrendRecorder, 1);
    QCOMPARE(shell.modals, QStringList{QStringLiteral("TOscilloscope")});
}

void TestTrendWiring::printAsksForTheDescriptionAndPreviews()
{
    TrendShell shell;
    QString previewTitle;
    shell.scripts[QStringLiteral("TUserInformation2")] = [](QDialog& d) {
        d.findChild<QPlainTextEdit*>(QStringLiteral("AdditionalInformation"))
            ->setPlainText(QStringLiteral("Pump 4\nRun 2"));
        d.findChild<QPushButton*>(QStringLiteral("AcceptButton"))->click();
    };
    shell.scripts[QStringLiteral("TOVRV")] = [&](QDialog& d) { previewTitle = d.windowTitle(); };
    shell.scripts[QStringLiteral("TOscilloscope")] = [&](QDialog& d) {
        // Queued before Print so the prompt raised by printing takes Yes; the description dialog
        // then fills in two lines and accepts.
        shell.prompt.queueAnswer(PromptAnswer::Yes);
        d.findChild<QAction*>(QStringLiteral("Print"))->trigger();
    };
    shell.main->run(MainCommand::Trending);
    QCOMPARE(shell.modals, (QStringList{QStringLiteral("TOscilloscope"), QStringLiteral("TUserInformation2"),
                                        QStringLiteral("TOVRV")}));
    // The preview names the time window the printed chart shows.
    QVERIFY2(previewTitle.startsWith(QLatin1String("Oscilloscope Report: the chart as shown, ")) &&
                 previewTitle.contains(QLatin1String(" to ")),
             qPrintable(previewTitle));
    QCOMPARE(shell.context.state.reportInformation, QStringLiteral("Pump 4\nRun 2"));
}

QTEST_MAIN(TestTrendWiring)
#include "tst_trendwiring.moc"
