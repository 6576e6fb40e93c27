/*
 * Exercises the link wiring of the shell against simulated drives. The areas covered are going
 * online and offline, the serial setup test, network scans and drive selection, parameter
 * transfers with their status window, line statistics and comparing the drive with a file. Each
 * test builds its own LinkRig, which puts the main window on a simulated bus with pacing and
 * latency off and the link's test periods shortened. LinkRig then either counts drive-selection
 * commands or wires the real drive and transfer windows. Tests run MainCommands, queue prompt
 * answers in the order the code asks for them and script modal windows by object name, then check
 * prompts, modal order, log lines, widgets and the simulated drive registers.
 */
#include "ShellFixture.h"

#include "app/DriveWiring.h"
#include "app/FileCommandWiring.h"
#include "app/LinkWiring.h"
#include "app/TransferWiring.h"
#include "app/ui/ProgramSetupWindow.h"
#include "comm/DriveLink.h"
#include "comm/NetworkScan.h"
#include "comm/NodeTable.h"
#include "comm/SerialSettings.h"
#include "comm/ui/DriveSelectionWindow.h"
#include "comm/ui/LineStatisticsWindow.h"
#include "comm/ui/NetworkTreeWindow.h"
#include "comm/ui/SerialSetupWindow.h"
#include "editing/ui/ParameterGroupPage.h"
#include "editing/ui/ParameterOverviewWindow.h"
#include "files/ProjectFileWriter.h"
#include "model/DriveCatalogue.h"
#include "model/ValueConventions.h"
#include "sim/DriveBus.h"
#include "sim/SimOptions.h"
#include "sim/SimulatedDrive.h"
#include "transfer/EngineGroupTransmitter.h"
#include "transfer/TransferEngine.h"
#include "transfer/ui/DataTransferWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLCDNumber>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

using namespace kx;
using namespace kx::test;

namespace {

// The shell with the link wired to a simulated type-1 drive on Com1, timers shortened.
struct LinkRig : ShellFixture
{
    std::unique_ptr<LinkWiring> wiring;
    // Null unless withDrives is set; so is transfers.
    std::unique_ptr<DriveWiring> drives;
    std::unique_ptr<TransferWiring> transfers;
    // Counts DriveSelection commands when the real drive windows are not wired.
    int driveSelections = 0;

    // withDrives: the real recognition and network windows instead of a counting stub.
    explicit LinkRig(QList<int> stations = {1}, int driveType = 1, bool withDrives = false)
    {
        // Runs first: the link wiring below needs the main window and its hooks.
        build();
        SimOptions options;
        options.stations = stations;
        options.driveTypeCode = driveType;
        options.pacing = false;
        options.latencyMs = 0;
        wiring = std::make_unique<LinkWiring>(*main, context, &options);
        wiring->link().clock().setTestPeriods(2, 1);
        // Written to the serial settings before any test goes online, so each exchange starts
        // without a configured delay.
        settings.writeString(serialSettingsKey(), serialSettingsSection(),
                             QStringLiteral("TRANSMISSION_DELAY"), QStringLiteral("0"));
        if (withDrives) {
            drives = std::make_unique<DriveWiring>(*main, context, *wiring);
            transfers = std::make_unique<TransferWiring>(*main, context, *wiring, *drives);
        } else
            main->wire(MainCommand::DriveSelection, [this] { ++driveSelections; });
    }
    // Releases transfers, then drives, then the link, so nothing outlives what it was wired to,
    // and all of them go before the base fixture's main window.
    ~LinkRig()
    {
        transfers.reset();
        drives.reset();
        wiring.reset();
    }
    // Online through "Serial setup" (no scan after it), as a network when asked.
    void goOnline(bool network = false)
    {
        // Saved and restored around the command, so going online here never starts the automatic
        // scan and the caller's choice survives.
        const bool l3 = prefs.ScanAfterOnline;
        prefs.ScanAfterOnline = false;
        acceptSetup([network](QDialog& d) {
            if (network)
                d.findChild<QRadioButton*>(QStringLiteral("RS485L"))->setChecked(true);
        });
        // SerialSetup opens the scripted setup window; its OK takes the link online.
        main->run(MainCommand::SerialSetup);
        prefs.ScanAfterOnline = l3;
        // Drops the setup window and any prompts from the record, so a test's checks start from
        // its own steps.
        modals.clear();
        prompt.clear();
    }
    // The Drive Network window runs its scan and closes by itself.
    void scanNetwork(int nodes)
    {
        prefs.NodesToScan = nodes;
        // The scan window closes itself when the scan ends; the script only waits, for up to 20
        // seconds, so runModal finds it hidden and keeps its own result.
        scripts[QStringLiteral("TNETWSCAN")] = [](QDialog& d) {
            QVERIFY(QTest::qWaitFor([&] { return !d.isVisible(); }, 20000));
        };
        main->run(MainCommand::ScanNetwork);
    }
    // The item data of the NETWORK combo in order: the root text, then each found node followed by
    // its child entries.
    QStringList networkEntries()
    {
        QStringList entries;
        auto* combo = main->findChild<QComboBox*>(QStringLiteral("NETWORK"));
        for (int i = 0; i < combo->count(); ++i)
            entries << combo->itemData(i).toString();
        return entries;
    }
    DriveLink& link() { return wiring->link(); }
    // "The user" runs a test in the setup window, then accepts.
    void acceptSetup(std::function<void(QDialog&)> before = nullptr)
    {
        // The optional step runs inside the open window; OK is clicked last, so the window closes
        // through its own accept path.
        scripts[QStringLiteral("TSerialsetup")] = [before](QDialog& d) {
            if (before)
                before(d);
            d.findChild<QPushButton*>(QStringLiteral("OkBtn"))->click();
        };
    }
    // The main window's online button, whose text, check state and tool tip follow the link state.
    QAction* oln() { return main->item(QStringLiteral("OLN")); }
    QString statusPanel() { return main->findChild<QLabel*>(QStringLiteral("StatusPanel1"))->text(); }
};

} // namespace

class TestLinkWiring : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void transmitGroupReachesTheSimulatedDrive();
    void singleTransmitsRecogniseAKnownDriveQuietly();
    void onlineButtonGoesOnlineAndOffline();
    void testReachesHundredAndRegistersRoundTrip();
    void onlineButtonDoesNothingWhileBusy();
    void busyFlagIsTheLinks();
    void singleDriveQuestionsAfterGoingOnline();
    void networkAsksForTheScan();
    void offlineRefusalOpensSetup();
    void errorWindowAbortsARead();
    void timersAreTheLinkClocks();
    void setupWindowScreenshot();
    void networkScanBuildsTheTree();
    void networkScanCancel();
    void driveSelectionOnNetworkPicksNode();
    void networkTreeNeedsANode();
    void driveSelectionScansAndAccepts();
    void onlineScanTakesTheDrive();
    void goOnParametersTakesTheNode();
    void serialSetupWithAutoScanTakesTheDrive();
    void readAllShowsProgress();
    void abortStopsAWrite();
    void closingTheTransferWindowAborts();
    void turningAwayAsksToAbort_data();
    void turningAwayAsksToAbort();
    void defaultClassWindow_data();
    void defaultClassWindow();
    void restoreDefaultsOffline();
    void driveWindowScreenshots();
    void readAllOpensTheOverview();
    void lineStatisticsCountLiveAndReset();
    void verifiedDownloadIsAProgramSetupChoice();
    void compareWithFileOffersToSave_data();
    void compareWithFileOffersToSave();
};

void TestLinkWiring::onlineButtonGoesOnlineAndOffline()
{
    LinkRig rig;
    rig.prefs.ScanAfterOnline = true; // no scan questions here
    QCOMPARE(rig.oln()->text(), QStringLiteral("OFFLINE"));
    QCOMPARE(rig.oln()->toolTip(), QStringLiteral("Press here to go Online!"));
    rig.acceptSetup();
    // GoOnline toggles: from offline it opens the serial setup, and the scripted OK takes the link
    // online.
    rig.main->run(MainCommand::GoOnline);
    QCOMPARE(rig.modals, QStringList{QStringLiteral("TSerialsetup")});
    QVERIFY(rig.link().Online());
    QCOMPARE(rig.oln()->text(), QStringLiteral("ONLINE"));
    QVERIFY(rig.oln()->isChecked());
    QCOMPARE(rig.oln()->toolTip(), QStringLiteral("Press here to go Offline!"));
    QVERIFY(rig.statusPanel().contains(QStringLiteral("ONLINE, SINGLE")));
    QVERIFY(rig.log.lines().filter(QStringLiteral("Communication ONLINE")).size() >= 1);

    // The second run goes offline with no window and leaves the offline line last in the log.
    rig.main->run(MainCommand::GoOnline);
    QVERIFY(!rig.link().Online());
    QCOMPARE(rig.modals.size(), 1); // going offline opens nothing
    QCOMPARE(rig.oln()->text(), QStringLiteral("OFFLINE"));
    QVERIFY(!rig.oln()->isChecked());
    QVERIFY(rig.statusPanel().contains(QStringLiteral("OFFLINE")));
    QVERIFY(rig.log.lines().last().endsWith(QStringLiteral("Communication OFFLINE")));
}

void TestLinkWiring::testReachesHundredAndRegistersRoundTrip()
{
    LinkRig rig;
    rig.prefs.ScanAfterOnline = true;
    QString percent;
    rig.acceptSetup([&](QDialog& d) {
        // Runs inside the open window, so the percentage is read before OK closes it.
        d.findChild<QPushButton*>(QStringLiteral("TestCom"))->click();
        percent = d.findChild<QLabel*>(QStringLiteral("PERC"))->text();
    });
    rig.main->run(MainCommand::SerialSetup);
    QCOMPARE(percent, QStringLiteral("100 %"));
    QVERIFY(rig.link().Online());

    // Round trip on Bn-01: a read over the link must match the simulated register, and a write
    // lands in that same register.
    const ParameterRecord* record = rig.memory.table.findCode(QStringLiteral("Bn-01"));
    QVERIFY(record);
    SimulatedDrive* drive = rig.wiring->simulatedBus()->station(1);
    quint16 onDrive = 0;
    drive->readRegister(record->Register, onDrive);
    quint16 value = 0;
    QVERIFY(rig.link().ReadRegister(1, record->Register, value));
    QCOMPARE(value, onDrive);
    // The record's Max converted to a register word; the next check makes sure it differs from the
    // current value, so the write shows.
    const quint16 other = valueToRegister(*record, record->Max);
    QVERIFY(other != onDrive);
    QVERIFY(rig.link().WriteRegister(1, record->Register, other));
    drive->readRegister(record->Register, onDrive);
    QCOMPARE(onDrive, other);
}

void TestLinkWiring::onlineButtonDoesNothingWhileBusy()
{
    LinkRig rig;
    // A transfer in progress makes the online button do nothing: no setup window and no change of
    // state.
    rig.link().setTransferBusy(true);
    rig.main->run(MainCommand::GoOnline);
    QVERIFY(rig.modals.isEmpty());
    QVERIFY(!rig.link().Online());
}

void TestLinkWiring::busyFlagIsTheLinks()
{
    LinkRig rig;
    // The shell state's TransferBusy and the link's busy flag are one value: a change on either
    // side shows on the other.
    rig.state.TransferBusy = true;
    QVERIFY(rig.link().TransferBusy());
    rig.link().setTransferBusy(false);
    QVERIFY(!rig.state.TransferBusy);
}

void TestLinkWiring::singleDriveQuestionsAfterGoingOnline()
{
    struct Case
    {
        PromptAnswer connected;
        QList<int> stations;
        bool selectionWindow;
    };
    // DriveTypeCode stays 1 when the selection window opens (unscripted, so cancelled) and becomes
    // the simulator's 23 only when the drive answers; an empty station list means nobody answers
    // even though the user says it is connected.
    const Case cases[] = {
        {PromptAnswer::No, {1}, true},   // not connected: drive selection
        {PromptAnswer::Yes, {}, true},   // nobody answers: drive selection
        {PromptAnswer::Yes, {1}, false}, // recognised: the backup question
    };
    for (const Case& c : cases) {
        LinkRig rig(c.stations, 23, true);
        rig.prefs.ScanAfterOnline = false;
        rig.prefs.ShowScanInformation = false;
        rig.prefs.OfferBackupAfterStart = true;
        rig.acceptSetup();
        // First answer: the "is the drive connected" question, whose text ends with the checklist
        // checked below; second: the backup offer, reached only when the drive was recognised.
        rig.prompt.queueAnswer(c.connected);
        rig.prompt.queueAnswer(PromptAnswer::No); // no backup
        rig.main->run(MainCommand::GoOnline);
        QVERIFY(rig.prompt.texts().value(0).endsWith(
            QStringLiteral("* Serial parameters in the Sn-group (36,37,38) setup correctly")));
        QCOMPARE(rig.modals.contains(QStringLiteral("TCTRLMETH")), c.selectionWindow);
        QCOMPARE(
            rig.prompt.texts().value(1).startsWith(QStringLiteral("Would you like to make a backup copy")),
            !c.selectionWindow);
        QCOMPARE(rig.memory.selection.DriveTypeCode, c.selectionWindow ? 1 : 23);
    }
}

void TestLinkWiring::networkAsksForTheScan()
{
    LinkRig rig({1}, 1, true);
    rig.prefs.ScanAfterOnline = false;
    rig.prefs.NodesToScan = 1;
    rig.scripts[QStringLiteral("TNETWSCAN")] = [](QDialog& d) {
        QVERIFY(QTest::qWaitFor([&] { return !d.isVisible(); }, 20000));
    };
    rig.acceptSetup(
        [](QDialog& d) { d.findChild<QRadioButton*>(QStringLiteral("RS485L"))->setChecked(true); });
    // Consumed by the information prompt asked after going online.
    rig.prompt.queueAnswer(PromptAnswer::Yes);
    rig.main->run(MainCommand::GoOnline);
    QVERIFY(rig.prompt.texts().value(0).startsWith(QStringLiteral("Network has not been scanned!")));
    QCOMPARE(rig.prompt.shown().value(0).kind, PromptKind::Information);
    QCOMPARE(rig.modals, (QStringList{QStringLiteral("TSerialsetup"), QStringLiteral("TNETWSCAN")}));
    QVERIFY(rig.link().networkScanned());
    QVERIFY(!rig.main->findChild<QToolBar*>(QStringLiteral("NetworkingMenu"))->isHidden());
    // Going offline also clears the scanned flag, so the next network session must scan again.
    rig.main->run(MainCommand::GoOnline); // offline hides the network bar
    QVERIFY(rig.main->findChild<QToolBar*>(QStringLiteral("NetworkingMenu"))->isHidden());
    QVERIFY(!rig.link().networkScanned());
}

void TestLinkWiring::offlineRefusalOpensSetup()
{
    LinkRig rig;
    quint16 value = 1;
    // Offline reads fail and zero the output; the user is told, and the serial setup opens,
    // unscripted here, so it is cancelled.
    QVERIFY(!rig.link().ReadRegister(1, 289, value));
    QCOMPARE(value, quint16(0));
    QCOMPARE(rig.prompt.texts().value(0),
             QStringLiteral("Communication status: OFFLINE, please select communication setup!"));
    QCOMPARE(rig.modals, QStringList{QStringLiteral("TSerialsetup")});
}

void TestLinkWiring::errorWindowAbortsARead()
{
    LinkRig rig;
    rig.prefs.ScanAfterOnline = true;
    rig.acceptSetup();
    rig.main->run(MainCommand::SerialSetup);
    QString shownText;
    // The error window for a silent station: the script reads its message, then presses Abort,
    // which makes the read fail.
    rig.scripts[QStringLiteral("TERRFORM")] = [&](QDialog& d) {
        shownText = d.findChild<QLabel*>(QStringLiteral("ErrMes2"))->text();
        d.findChild<QPushButton*>(QStringLiteral("AbortB"))->click();
    };
    quint16 value = 1;
    QVERIFY(!rig.link().ReadRegister(9, 289, value)); // nobody at station 9
    QCOMPARE(value, quint16(0));
    QCOMPARE(rig.modals.last(), QStringLiteral("TERRFORM"));
    QCOMPARE(shownText, QStringLiteral("No message received!"));
}

void TestLinkWiring::timersAreTheLinkClocks()
{
    LinkRig rig;
    // The main window keeps no reply or delay timers of its own.
    for (const char* name : {"WatchdogTimer", "Delay", "DelayTimer2"})
        QVERIFY2(!rig.main->findChild<QTimer*>(QLatin1String(name)), name);
}

void TestLinkWiring::setupWindowScreenshot()
{
    LinkRig rig;
    SerialSetupWindow& window = rig.wiring->setupWindow();
    window.show();
    // Runs the communication test first, so the grab shows a window that has been used.
    window.testCommunication();
    const QString dir = QStringLiteral(KX_SCREENSHOT_DIR);
    QDir().mkpath(dir);
    QVERIFY(window.grab().save(dir + QStringLiteral("/TSerialsetup.png")));
    // The TCP/IP medium puts the gateway's address where the port was.
    window.findChild<QRadioButton*>(QStringLiteral("SER4"))->setChecked(true);
    QVERIFY(window.grab().save(dir + QStringLiteral("/TSerialsetup-tcp.png")));
    window.findChild<QRadioButton*>(QStringLiteral("SER1"))->setChecked(true);
    window.hide();
}

void TestLinkWiring::networkScanBuildsTheTree()
{
    // Stations 1 and 3 with 3 nodes to scan, so address 2 stays silent and is left out of the
    // tree.
    LinkRig rig({1, 3}, 21, true);
    rig.goOnline(true);
    rig.scanNetwork(3);
    QCOMPARE(rig.modals, QStringList{QStringLiteral("TNETWSCAN")});
    QStringList expected{NodeTable::rootText()};
    // Each present node contributes its own line, rated by the drive table, followed by its child
    // entries; the last child of node 3 is Diagnostics.
    for (int address : {1, 3})
        expected << NodeTable::nodeText(address, rig.drives->nodes().node(address).rating)
                 << NodeTable::childTexts(address);
    QCOMPARE(rig.networkEntries(), expected);
    QVERIFY(expected.at(1).startsWith(QStringLiteral("001 KX300: ")));
    QCOMPARE(expected.last(), QStringLiteral("003: Diagnostics"));
    QVERIFY(rig.link().networkScanned());
    // The log text is compared exactly as the code writes it.
    QVERIFY(rig.log.lines().last().endsWith(QStringLiteral("Network scan succesful")));
}

void TestLinkWiring::networkScanCancel()
{
    // No stations at all, so every address is silent, and a 31-node scan runs long enough to be
    // cancelled partway.
    LinkRig rig({}, 1, true);
    rig.goOnline(true);
    rig.prefs.NodesToScan = 31;
    int shownAddress = 0;
    rig.scripts[QStringLiteral("TNETWSCAN")] = [&](QDialog& d) {
        // Pressed while the scan waits for the first silent station.
        QTimer::singleShot(20, &d, [&d, &shownAddress] {
            shownAddress = d.findChild<QLCDNumber*>(QStringLiteral("NodeAddressDisplay"))->intValue();
            d.findChild<QPushButton*>(QStringLiteral("ESCCANCEL"))->click();
        });
        QVERIFY(QTest::qWaitFor([&] { return !d.isVisible(); }, 20000));
    };
    rig.main->run(MainCommand::ScanNetwork);
    // The node display had already moved to a scanned address when Cancel was pressed.
    QVERIFY(shownAddress >= 1);
    QVERIFY(rig.drives->networkScan().cancelled());
    QVERIFY(!rig.link().networkScanned());
    QVERIFY(rig.log.lines().filter(QStringLiteral("Network scan succesful")).isEmpty());
    QVERIFY(rig.log.lines().last().endsWith(QStringLiteral(" > Network scan aborted")));
}

void TestLinkWiring::driveSelectionOnNetworkPicksNode()
{
    LinkRig rig({1, 3}, 21, true);
    rig.goOnline(true);
    rig.scanNetwork(3);
    rig.modals.clear();
    // Under the root, child 0 is node 1 and child 1 is node 3; itemClicked is emitted by hand
    // because setCurrentItem alone does not emit it.
    rig.scripts[QStringLiteral("TNWT")] = [](QDialog& d) {
        auto* tree = d.findChild<QTreeWidget*>(QStringLiteral("NETWORK"));
        QTreeWidgetItem* node = tree->topLevelItem(0)->child(1);
        QVERIFY(node->text(0).startsWith(QStringLiteral("003 KX300")));
        tree->setCurrentItem(node);
        Q_EMIT tree->itemClicked(node, 0);
        d.findChild<QPushButton*>(QStringLiteral("SelectDrive"))->click();
    };
    rig.main->run(MainCommand::DriveSelection);
    // The tree window comes first; the drive selection window that follows is unscripted and
    // cancelled, yet the chosen station address is kept.
    QCOMPARE(rig.modals, (QStringList{QStringLiteral("TNWT"), QStringLiteral("TCTRLMETH")}));
    QCOMPARE(rig.wiring->settings().stationAddress, 3);
    QCOMPARE(rig.drives->treeWindow().windowTitle(), QStringLiteral("Select Network Node"));
}

void TestLinkWiring::networkTreeNeedsANode()
{
    LinkRig rig({1}, 1, true);
    // Puts one node in the table, so the tree has something besides the root.
    rig.drives->nodes().setPresent(1, QStringLiteral("x"));
    rig.scripts[QStringLiteral("TNWT")] = [](QDialog& d) {
        auto* tree = d.findChild<QTreeWidget*>(QStringLiteral("NETWORK"));
        Q_EMIT tree->itemClicked(tree->topLevelItem(0), 0); // the root selects nothing
        d.findChild<QPushButton*>(QStringLiteral("SelectDrive"))->click();
    };
    // No node selected: SelectNetworkNode returns -1 after telling the user once.
    QCOMPARE(rig.drives->treeWindow().SelectNetworkNode(), -1);
    QCOMPARE(rig.prompt.texts(), QStringList{QStringLiteral("Please select Network node first!")});
}

void TestLinkWiring::driveSelectionScansAndAccepts()
{
    LinkRig rig({1}, 21, true);
    rig.prefs.ShowScanInformation = true;
    rig.goOnline();
    QString recognised;
    // The recognition window that ScanDrive opens because ShowScanInformation is on; ticking
    // ShowDialog turns that preference off and stores "0" under L12.
    rig.scripts[QStringLiteral("TWinV")] = [&](QDialog& d) {
        recognised = d.findChild<QLabel*>(QStringLiteral("DTLABEL"))->text();
        d.findChild<QCheckBox*>(QStringLiteral("ShowDialog"))->setChecked(true);
        d.findChild<QPushButton*>(QStringLiteral("CloseB"))->click();
    };
    // ScanDrive recognises the simulated type-21 drive; CtrlOK then accepts it, which asks the
    // "setup has changed" question answered below.
    rig.scripts[QStringLiteral("TCTRLMETH")] = [](QDialog& d) {
        d.findChild<QPushButton*>(QStringLiteral("ScanDrive"))->click();
        d.findChild<QPushButton*>(QStringLiteral("CtrlOK"))->click();
    };
    rig.prompt.queueAnswer(PromptAnswer::Yes); // the drive setup has changed: proceed
    rig.main->run(MainCommand::DriveSelection);
    QCOMPARE(recognised, DriveCatalogue::modelText(21));
    QCOMPARE(rig.memory.selection.DriveTypeCode, 21);
    QVERIFY(rig.prompt.texts().value(0).startsWith(QStringLiteral("DRIVE SETUP HAS BEEN CHANGED")));
    QVERIFY(rig.log.lines().filter(QStringLiteral("Drive setup changed to: ")).size() == 1);
    QVERIFY(!rig.prefs.ShowScanInformation); // "Don't show" was ticked
    QCOMPARE(rig.settings.readString(SettingsStore::setupKey(), QStringLiteral("PRG"), QStringLiteral("L12"),
                                     QString()),
             QStringLiteral("0"));
}

void TestLinkWiring::onlineScanTakesTheDrive()
{
    LinkRig rig({1}, 23, true);
    rig.prefs.ScanAfterOnline = false;
    rig.prefs.ShowScanInformation = false;
    rig.prefs.OfferBackupAfterStart = true;
    rig.acceptSetup();
    rig.prompt.queueAnswer(PromptAnswer::Yes); // the drive is connected
    rig.prompt.queueAnswer(PromptAnswer::No);  // no backup
    rig.main->run(MainCommand::GoOnline);
    QCOMPARE(rig.memory.selection.DriveTypeCode, 23);
    QVERIFY(rig.prompt.texts().value(1).startsWith(QStringLiteral("Would you like to make a backup copy")));
    // No recognition window, as ShowScanInformation is off, and no drive selection, as the drive
    // answered.
    QCOMPARE(rig.modals, QStringList{QStringLiteral("TSerialsetup")});
}

void TestLinkWiring::goOnParametersTakesTheNode()
{
    LinkRig rig({1, 3}, 21, true);
    rig.prefs.ShowScanInformation = false;
    rig.goOnline(true);
    rig.scanNetwork(3);
    int reads = 0;
    // Replaces the parameter read with a counter that succeeds only for station 3, so the test
    // sees which node GoNetwork chose and that it read once.
    rig.drives->goParameters = [&](int station) {
        ++reads;
        return station == 3;
    };
    auto* combo = rig.main->findChild<QComboBox*>(QStringLiteral("NETWORK"));
    combo->setCurrentIndex(combo->findData(QStringLiteral("003: Parameters")));
    rig.main->run(MainCommand::GoNetwork);
    QCOMPARE(rig.wiring->settings().stationAddress, 3);
    QCOMPARE(reads, 1);
}

void TestLinkWiring::serialSetupWithAutoScanTakesTheDrive()
{
    LinkRig rig({1}, 23, true);
    rig.prefs.ScanAfterOnline = true;
    rig.prefs.ShowScanInformation = false;
    rig.acceptSetup();
    rig.main->run(MainCommand::SerialSetup);
    QCOMPARE(rig.memory.selection.DriveTypeCode, 23);
    // With ScanAfterOnline on, the drive is taken without a single prompt.
    QVERIFY(rig.prompt.texts().isEmpty()); // no questions with the automatic scan
}

void TestLinkWiring::readAllShowsProgress()
{
    LinkRig rig({1}, 21, true);
    rig.prefs.ShowScanInformation = false;
    rig.prefs.OverviewAfterRead = false;
    rig.goOnline();
    // Every further prompt is answered Yes, so ReadAll runs to its end without scripted answers.
    rig.prompt.setFallbackAnswer(PromptAnswer::Yes);
    DataTransferWindow& status = rig.transfers->statusWindow();
    int shown = 0;
    // Counts frames sent while the status window is up; more than 100 shows it stays up throughout
    // the read of every parameter.
    QObject::connect(&rig.link(), &DriveLink::frameSent, &status,
                     [&] { shown += status.isVisible() ? 1 : 0; });
    rig.main->run(MainCommand::ReadAll);
    QVERIFY2(shown > 100, qPrintable(QString::number(shown))); // every parameter read with the window up
    QVERIFY(!status.isVisible());
    // After the read, the window is hidden but keeps its last state: a full bar and a filled
    // information label.
    QCOMPARE(status.findChild<QProgressBar*>(QStringLiteral("ProgressBar1"))->value(), 100);
    QVERIFY(!status.findChild<QLabel*>(QStringLiteral("PINF"))->text().isEmpty());
    QVERIFY(rig.log.lines().filter(QStringLiteral("Read settings from drive, address: 1")).size() == 1);
    QCOMPARE(rig.memory.selection.DriveTypeCode, 21);
}

void TestLinkWiring::abortStopsAWrite()
{
    LinkRig rig({1}, 1, true);
    rig.prefs.ShowScanInformation = false;
    rig.goOnline();
    rig.prompt.setFallbackAnswer(PromptAnswer::Yes);
    DataTransferWindow& status = rig.transfers->statusWindow();
    int writes = 0;
    // Abort pressed while the third parameter register is being written.
    QObject::connect(&rig.link(), &DriveLink::frameSent, &status, [&](const QByteArray& frame) {
        if (frame.size() > 1 && quint8(frame.at(1)) == 6 && status.isVisible() && ++writes == 3)
            status.findChild<QPushButton*>(QStringLiteral("Cancel"))->click();
    });
    rig.main->run(MainCommand::WriteAll);
    QVERIFY(writes >= 3);
    QVERIFY(writes < 10);
    QVERIFY(!status.isVisible());
}

void TestLinkWiring::closingTheTransferWindowAborts()
{
    LinkRig rig({1}, 1, true);
    DataTransferWindow& status = rig.transfers->statusWindow();
    int beeps = 0;
    // Replaces the beep with a counter, so the test checks that closing beeps exactly once.
    status.beep = [&] { ++beeps; };
    status.ShowTransferWindow();
    // Closing the window sets the engine's abort flag and reports the abort.
    status.close();
    QVERIFY(rig.transfers->engine().TransferAbort());
    QCOMPARE(beeps, 1);
    QCOMPARE(rig.prompt.texts(), QStringList{QStringLiteral("Data Transfer Aborted")});
}

void TestLinkWiring::turningAwayAsksToAbort_data()
{
    // The answer is stored as an int in the data table and cast back to PromptAnswer.
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("aborted");
    QTest::newRow("yes") << int(PromptAnswer::Yes) << true;
    QTest::newRow("no") << int(PromptAnswer::No) << false;
}

void TestLinkWiring::turningAwayAsksToAbort()
{
    QFETCH(int, answer);
    QFETCH(bool, aborted);
    LinkRig rig({1}, 1, true);
    DataTransferWindow& status = rig.transfers->statusWindow();
    status.ShowTransferWindow();
    rig.prompt.queueAnswer(PromptAnswer(answer));
    // While the window is shown, losing focus asks whether to abort: Yes aborts and hides it, No
    // keeps both running.
    status.handleFocusLoss();
    QCOMPARE(rig.prompt.texts(), QStringList{QStringLiteral("Abort Data Transfer?")});
    QCOMPARE(rig.transfers->engine().TransferAbort(), aborted);
    QCOMPARE(status.isVisible(), !aborted);
    status.HideTransferWindow();
    rig.prompt.clear();
    // Hidden, the window asks nothing, so the prompt record stays empty.
    status.handleFocusLoss(); // hidden: nothing to ask
    QVERIFY(rig.prompt.texts().isEmpty());
}

void TestLinkWiring::defaultClassWindow_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("stored");
    QTest::newRow("preselected 60 Hz") << ""
                                       << "0";
    QTest::newRow("50 Hz") << "Motor_50Hz"
                           << "1";
    QTest::newRow("closed") << "close"
                            << "<none>";
}

void TestLinkWiring::defaultClassWindow()
{
    QFETCH(QString, choice);
    QFETCH(QString, stored);
    LinkRig rig({1}, 1, true);
    rig.scripts[QStringLiteral("TINITMODE")] = [choice](QDialog& d) {
        if (choice == QLatin1String("close"))
            return;
        if (!choice.isEmpty())
            d.findChild<QRadioButton*>(choice)->setChecked(true);
        d.findChild<QPushButton*>(QStringLiteral("Accept"))->click();
    };
    // Calls the hook directly, without the command that opens it in the shell.
    rig.main->hooks.showDriveInitialization();
    QCOMPARE(rig.stored(QStringLiteral("PRG"), "L24"), stored);
}

void TestLinkWiring::restoreDefaultsOffline()
{
    LinkRig rig({1}, 1, true);
    // The Yes answers the factory-default confirmation; afterwards memory counts as unmodified and
    // the log ends with the restore line.
    rig.prompt.queueAnswer(PromptAnswer::Yes);
    rig.state.MemoryModified = true;
    rig.main->run(MainCommand::RestoreDefault);
    QCOMPARE(rig.prompt.texts(), QStringList{QStringLiteral(
                                     "Restore program parameters to factory default values, are you sure?")});
    QVERIFY(!rig.state.MemoryModified);
    QVERIFY(rig.log.lines().last().endsWith(QStringLiteral("Parameters restored to factory default values")));
}

void TestLinkWiring::driveWindowScreenshots()
{
    LinkRig rig({1, 3}, 21, true);
    rig.goOnline(true);
    rig.scanNetwork(3);
    const QString dir = QStringLiteral(KX_SCREENSHOT_DIR);
    QDir().mkpath(dir);
    auto shoot = [&](QWidget& w, const char* name) {
        w.show();
        QVERIFY(w.grab().save(dir + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png")));
        w.hide();
    };
    shoot(rig.drives->selectionWindow(), "TCTRLMETH");
    DataTransferWindow& status = rig.transfers->statusWindow();
    // Sample values, step 3 of 4, so the screenshot shows a partly filled bar.
    status.SetTransferInfo(QStringLiteral("Reading parameters from drive"));
    status.SetTransferMax(4);
    status.SetTransferStep(3, QStringLiteral("10.0 s"), QStringLiteral("Bn-01 Acceleration time 1"));
    shoot(status, "TStatusWin");
    // The grab happens inside the script, while view() holds the tree window modal.
    rig.scripts[QStringLiteral("TNWT")] = [&](QDialog& d) {
        QVERIFY(d.grab().save(dir + QStringLiteral("/TNWT.png")));
    };
    rig.drives->treeWindow().view();
    QVERIFY(rig.main->grab().save(dir + QStringLiteral("/MainOnline.png")));
}

void TestLinkWiring::readAllOpensTheOverview()
{
    LinkRig rig({1}, 21, true);
    rig.prefs.ShowScanInformation = false;
    rig.prefs.OverviewAfterRead = true;
    rig.goOnline();
    rig.prompt.setFallbackAnswer(PromptAnswer::Yes);
    // A separate overview window on the rig's memory, handed to the transfers through their
    // overview hook so the test can watch it.
    OverviewContext context{GroupPageContext{rig.memory, rig.prompt}};
    context.log = &rig.log;
    ParameterOverviewWindow view(std::move(context));
    rig.transfers->overview = [&view] { return &view; };
    QString title;
    QTimer closer;
    closer.setInterval(10);
    // Polls every 10 ms; when the overview is visible it records the title and closes it.
    QObject::connect(&closer, &QTimer::timeout, &view, [&] {
        if (view.isVisible()) {
            title = view.windowTitle();
            view.closeOverview();
        }
    });
    closer.start();
    rig.main->run(MainCommand::ReadAll);
    QCOMPARE(title, QStringLiteral("Active Parameters: Program Memory"));
}

void TestLinkWiring::transmitGroupReachesTheSimulatedDrive()
{
    LinkRig rig({1}, 1, true);
    rig.prefs.ShowScanInformation = false;
    rig.goOnline();
    QVERIFY(rig.memory.changeSelection(4, 1)); // the simulated drive's generation
    rig.prompt.setFallbackAnswer(PromptAnswer::Yes);
    EngineGroupTransmitter transmitter(rig.wiring->link(), rig.transfers->engine());
    GroupPageContext pages{rig.memory, rig.prompt};
    pages.transmitter = &transmitter;
    // A 'B' group page bound to program memory, transmitting through the link's engine.
    ParameterGroupPage page('B', pages);
    BindGroupPage('B', page, rig.memory, {});
    page.show();
    page.findChild<QLineEdit*>(QStringLiteral("Bn_02"))->setText(QStringLiteral("33.3"));
    // Sends the page's edited value to the drive; discardChanges then drops the edit from the
    // page.
    page.transmitGroup();
    page.discardChanges();

    quint16 word = 0;
    QVERIFY(rig.wiring->link().ReadRegister(1, 1281, word));
    // The text 33.3 arrives as the word 333, the page value times ten; program memory keeps 10.0
    // and stays unmodified, so transmitting never writes memory.
    QCOMPARE(int(word), 333); // the drive holds the page's value
    QCOMPARE(rig.memory.value(*rig.memory.table.findCode(QStringLiteral("Bn-02"))), 10.0f); // memory does not
    QVERIFY(!rig.state.MemoryModified);
}

void TestLinkWiring::singleTransmitsRecogniseAKnownDriveQuietly()
{
    LinkRig rig({1}, 1, true);
    rig.prefs.ShowScanInformation = false;
    rig.goOnline();
    QVERIFY(rig.memory.changeSelection(4, 1)); // the simulated drive's generation
    rig.prefs.ShowScanInformation = true;
    // ShowScanInformation was off while going online; syncPreferences hands the new value to the
    // drive wiring before the transmits.
    rig.drives->syncPreferences();
    rig.prompt.setFallbackAnswer(PromptAnswer::Yes);
    EngineGroupTransmitter transmitter(rig.wiring->link(), rig.transfers->engine());
    // Lets the transmitter ask the drive wiring to stay quiet once the drive is known, which is
    // what keeps the later single transmits from showing the recognition window.
    transmitter.setKnownDriveQuiet([&rig](bool quiet) { rig.drives->setKnownDriveQuiet(quiet); });
    GroupPageContext pages{rig.memory, rig.prompt};
    pages.transmitter = &transmitter;
    ParameterGroupPage page('B', pages);
    BindGroupPage('B', page, rig.memory, {});
    page.show();
    const auto recognitionWindows = [&rig] { return rig.modals.count(QStringLiteral("TWinV")); };
    const int before = recognitionWindows();
    for (const char* value : {"33.3", "44.4", "55.5"}) {
        page.findChild<QLineEdit*>(QStringLiteral("Bn_02"))->setText(QLatin1String(value));
        page.transmitRow(page.findChild<QToolButton*>(QStringLiteral("Bn_02TR")));
    }
    // Shown for the first transmit only: the drive has not changed since.
    QCOMPARE(recognitionWindows(), before + 1);
    quint16 word = 0;
    QVERIFY(rig.wiring->link().ReadRegister(1, 1281, word));
    // The last of the three values, 55.5, reached the drive as 555.
    QCOMPARE(int(word), 555);
    // A group transmit still shows what it found.
    page.transmitGroup();
    QCOMPARE(recognitionWindows(), before + 2);
    page.discardChanges();
}

void TestLinkWiring::lineStatisticsCountLiveAndReset()
{
    LinkRig rig;
    rig.goOnline();
    // Tools > Line statistics: a window beside the main window, not a modal one.
    QAction* item = rig.main->item(QStringLiteral("LineStatistics"));
    QVERIFY(item);
    QCOMPARE(item->text(), QStringLiteral("&Line statistics"));
    item->trigger();
    LineStatisticsWindow& window = rig.wiring->statisticsWindow();
    QVERIFY(window.isVisible());
    QVERIFY(rig.modals.isEmpty());
    QCOMPARE(window.windowTitle(), QStringLiteral("Line statistics"));
    auto value = [&](const char* name) { return window.findChild<QLabel*>(QLatin1String(name))->text(); };
    // Starts the counters from zero with the window already open, so the following counts come
    // only from the read below.
    rig.link().resetStatistics();
    QCOMPARE(value("Exchanges"), QStringLiteral("0"));

    // One corrupted reply: the first exchange fails its CRC and the retry succeeds, giving 2
    // exchanges, 1 retry and 1 CRC error.
    rig.wiring->simulatedBus()->injectFault(BusFault::CorruptCrc);
    quint16 word = 0;
    QVERIFY(rig.link().ReadRegisterQuiet(1, 257, word));
    // Counted while the window is open, without reopening it.
    QCOMPARE(value("Exchanges"), QStringLiteral("2"));
    QCOMPARE(value("Retries"), QStringLiteral("1"));
    QCOMPARE(value("CrcErrors"), QStringLiteral("1"));
    QVERIFY(value("ReplyTime").contains(QLatin1String(" / ")));

    const QString dir = QStringLiteral(KX_SCREENSHOT_DIR);
    QDir().mkpath(dir);
    window.adjustSize();
    QVERIFY(window.grab().save(dir + QStringLiteral("/LineStatistics.png")));

    // The window's button resets the link's own statistics, not just the labels; with no exchange
    // the reply time shows "-".
    window.findChild<QPushButton*>(QStringLiteral("ResetStatistics"))->click();
    QCOMPARE(value("Exchanges"), QStringLiteral("0"));
    QCOMPARE(value("CrcErrors"), QStringLiteral("0"));
    QCOMPARE(value("ReplyTime"), QStringLiteral("-"));
    QCOMPARE(rig.link().statistics().exchanges, 0);
    window.hide();
}

void TestLinkWiring::verifiedDownloadIsAProgramSetupChoice()
{
    LinkRig rig({1}, 1, true);
    // Off by default in the program setup.
    rig.setup->show();
    auto* box = rig.setup->findChild<QCheckBox*>(QStringLiteral("VerifyDownload"));
    QVERIFY(box);
    QVERIFY(!box->isChecked());
    rig.setup->hide();
    QVERIFY(!rig.prefs.VerifyDownload);

    rig.prefs.ShowScanInformation = false;
    rig.goOnline();
    rig.prompt.setFallbackAnswer(PromptAnswer::Yes);
    int reads = 0;
    // Counts frames with 3 in their second byte, the ones this test counts as reads; the first
    // WriteAll gives the count without verification.
    QObject::connect(&rig.link(), &DriveLink::frameSent, &rig.link(),
                     [&](const QByteArray& frame) { reads += frame.size() > 1 && quint8(frame.at(1)) == 3; });
    rig.main->run(MainCommand::WriteAll);
    const int plainReads = reads;
    QVERIFY(rig.log.lines().filter(QStringLiteral("Write settings to drive, address: 1")).size() == 1);

    // On: every written register is read back.
    rig.prefs.VerifyDownload = true;
    reads = 0;
    rig.main->run(MainCommand::WriteAll);
    // With verification, more than 100 extra reads, one for each written register read back.
    QVERIFY2(reads > plainReads + 100, qPrintable(QStringLiteral("%1 / %2").arg(reads).arg(plainReads)));
    QVERIFY(rig.log.lines().filter(QStringLiteral("Write settings to drive, address: 1")).size() == 2);
}

void TestLinkWiring::compareWithFileOffersToSave_data()
{
    // The answer to the save question; whether the Save as dialog gets a file name; whether the
    // comparison runs; whether the project file ends up holding the unsaved edit. Only Yes with a
    // confirmed save, or No, lets the comparison run.
    QTest::addColumn<PromptAnswer>("answer"); // to "Save KX300 active parameter settings?"
    QTest::addColumn<bool>("saveDialogConfirmed");
    QTest::addColumn<bool>("compared");
    QTest::addColumn<bool>("projectHoldsEdit");
    QTest::newRow("Yes, saved") << PromptAnswer::Yes << true << true << true;
    QTest::newRow("Yes, save cancelled") << PromptAnswer::Yes << false << false << false;
    QTest::newRow("No") << PromptAnswer::No << false << true << false;
    QTest::newRow("Abort") << PromptAnswer::Abort << false << false << false;
}

// Compare drive settings to file replaces program memory with the file: unsaved edits are offered
// a save first, Abort or a cancelled save keeps everything, and afterwards the status line names
// the file that memory now holds.
void TestLinkWiring::compareWithFileOffersToSave()
{
    QFETCH(PromptAnswer, answer);
    QFETCH(bool, saveDialogConfirmed);
    QFETCH(bool, compared);
    QFETCH(bool, projectHoldsEdit);
    LinkRig rig({1}, 21, true);
    FileCommandWiring files(rig.context, *rig.main, rig.userInformation);
    rig.prefs.ShowScanInformation = false;
    rig.prefs.OverviewAfterRead = false;
    rig.prefs.OverviewAfterFileLoad = false;
    QVERIFY(rig.memory.changeSelection(4, 21));
    ParameterRecord& bn01 = *rig.memory.table.findCode(QStringLiteral("Bn-01"));
    // Writes a project file from a separate memory whose Bn-01 holds value, with its own quiet
    // prompt, so the rig's prompts and memory stay untouched.
    auto writeWith = [&](const QString& name, float value) {
        ProgramMemory other;
        other.changeSelection(4, 21);
        other.setValue(*other.table.findCode(QStringLiteral("Bn-01")), value);
        ScriptedPrompt quiet;
        const QString path = rig.dir.filePath(name);
        // QVERIFY returns from its function, so it sits in a void lambda inside writeWith, which
        // returns the path.
        [&] { QVERIFY(ProjectFileWriter(other, quiet).WriteProjectFile(path, nullptr)); }();
        return path;
    };
    // The project holds 20 and the older file 40; memory is then edited to 30, so each value in a
    // file shows where that file's content came from.
    const QString project = writeWith(QStringLiteral("pump.KX3"), 20.0f);
    const QString older = writeWith(QStringLiteral("older.KX3"), 40.0f);
    QVERIFY(files.commands().OpenPath(project, OpenKind::Project));
    rig.goOnline();
    rig.memory.setValue(bn01, 30.0f); // the user's edit, not saved
    rig.state.MemoryModified = true;
    auto fileHolds = [](const QString& path, const QString& text) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) && file.readAll().contains(text.toLatin1());
    };

    // Queued in the order the command asks: the file to compare with, the save question, and on
    // Yes the Save as name (empty cancels it), the replace confirmation and the project
    // information question.
    rig.prompt.queueFileName(older); // the command's open dialog
    rig.prompt.queueAnswer(answer);
    if (answer == PromptAnswer::Yes) {
        rig.prompt.queueFileName(saveDialogConfirmed ? project : QString()); // Save as
        rig.prompt.queueAnswer(PromptAnswer::Yes);                           // replace it
        rig.prompt.queueAnswer(PromptAnswer::No);                            // no project information
    }
    rig.prompt.setFallbackAnswer(PromptAnswer::Yes);
    rig.main->run(MainCommand::CompareFile);

    QVERIFY(!rig.prompt.shown().isEmpty());
    QCOMPARE(rig.prompt.shown().first().text, QStringLiteral("Save KX300 active parameter settings?"));
    QCOMPARE(rig.prompt.shown().first().buttons, PromptButtons::YesNoAbort);
    // The project holds 30 only when the save went through; otherwise it still holds 20.
    QCOMPARE(fileHolds(project, QStringLiteral("Bn-01=30.0;")), projectHoldsEdit);
    QCOMPARE(fileHolds(project, QStringLiteral("Bn-01=20.0;")), !projectHoldsEdit);
    QVERIFY(fileHolds(older, QStringLiteral("Bn-01=40.0;")));
    const QString panel = rig.main->findChild<QLabel*>(QStringLiteral("ProgramMemoryPanel"))->text();
    // Abort or a cancelled save keeps the edit, the modified flag, the project as the current file
    // and the title that names it.
    if (!compared) {
        QCOMPARE(rig.memory.value(bn01), 30.0f);
        QVERIFY(rig.state.MemoryModified);
        QCOMPARE(rig.state.CurrentProjectFile, project);
        QCOMPARE(rig.main->windowTitle(), QStringLiteral("KX300 Link Software: pump.KX3"));
        QVERIFY(rig.log.lines().filter(QStringLiteral("Compare settings to drive")).isEmpty());
        return;
    }
    // Memory holds the older file, and everything that shows it says so.
    QCOMPARE(rig.memory.value(bn01), 40.0f);
    QVERIFY(!rig.state.MemoryModified);
    QCOMPARE(rig.state.CurrentProjectFile, older);
    QCOMPARE(rig.main->windowTitle(), QStringLiteral("KX300 Link Software: older.KX3"));
    QVERIFY2(panel.contains(QDir::toNativeSeparators(older)) && panel.contains(QLatin1String("unchanged")),
             qPrintable(panel));
    QCOMPARE(rig.log.lines().filter(QStringLiteral("Compare settings to drive, address: 1")).size(), 1);
    // The next Save writes the file memory holds, never the project it came from.
    rig.prompt.clear();
    rig.prompt.setFallbackAnswer(PromptAnswer::No);
    rig.main->run(MainCommand::Save);
    QCOMPARE(fileHolds(project, QStringLiteral("Bn-01=30.0;")), projectHoldsEdit);
    QVERIFY(fileHolds(older, QStringLiteral("Bn-01=40.0;")));
}

QTEST_MAIN(TestLinkWiring)
#include "tst_linkwiring.moc"
