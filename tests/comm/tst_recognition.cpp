/*
 * Tests drive recognition and network scanning against a simulated rig that bundles a drive bus,
 * link, preferences, program memory, scripted prompt, event log and node table. Each test puts
 * stations on the bus with addStation(address, drive type code, firmware index). It then calls a
 * recognition or network method and checks the result, the prompt texts, the log lines or the
 * rig's selection. UI calls go through hook callbacks, which the tests replace with lambdas that
 * record the arguments. No rig is shared between tests, so no test depends on another's order.
 */
#include "comm/DriveLink.h"
#include "comm/DrivePreferences.h"
#include "comm/DriveRecognition.h"
#include "comm/NetworkScan.h"
#include "comm/NodeTable.h"
#include "comm/RegisterMap.h"
#include "comm/SerialSettings.h"
#include "comm/SimulatedDriveRig.h"
#include "model/ProgramMemory.h"
#include "services/EventLog.h"
#include "services/ScriptedPrompt.h"
#include "sim/DriveBus.h"
#include "sim/SimulatedDrive.h"
#include "sim/SimulatedPort.h"

#include <QtTest>

using namespace kx;

using Rig = SimulatedDriveRig;

// QtTest runs these private slots in the order they are declared. A slot with a matching _data
// slot runs once per data row.
class TestRecognition : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void probeFirmware_data();
    void probeFirmware();
    void standardSoftwareReadsNoFirmwareRegister();
    void scanShowsRecognitionWindowWithLabels();
    void silentDriveFailsWithoutMessage();
    void scanInWindowModeSelectsAndReenables();
    void unchangedSelectionKeepsProgramMemory();
    void changedSelectionResetsProgramMemory();
    void failedDefinitionFileFallsBackToPositionOne();
    void takeOverRefusesUnknownFirmware();
    void acceptAndCancelSelection();
    void networkScanFindsStationsOneAndThree();
    void networkScanCancelStops();
    void networkScanOfflineEnds();
    void chooseNetworkNode();
    void nodeTexts();
};

// Each row pairs the firmware index given to the simulated station at address 1 with the flash
// number ProbeFirmware must return. Indexes 0 and 1 both give 0, while 2, 3 and 4 give the same
// number back.
void TestRecognition::probeFirmware_data()
{
    QTest::addColumn<int>("firmwareIndex");
    QTest::addColumn<int>("flash");
    // Which of 324, 1323 and 325 answer tells the generation.
    QTest::newRow("< 30.14") << 0 << 0;
    QTest::newRow("30.14") << 1 << 0;
    QTest::newRow("30.15") << 2 << 2;
    QTest::newRow("30.16 - 30.18") << 3 << 3;
    QTest::newRow("54.0X - 74.0X") << 4 << 4;
}

// Besides the flash number, a probe must not leave the link marked as transferring and must not
// raise any prompt.
void TestRecognition::probeFirmware()
{
    QFETCH(int, firmwareIndex);
    QFETCH(int, flash);
    Rig rig;
    rig.bus.addStation(1, 21, firmwareIndex);
    QCOMPARE(rig.recognition.ProbeFirmware(), flash);
    QVERIFY(!rig.link.TransferBusy());
    QVERIFY(rig.prompt.texts().isEmpty());
}

// With StandardSoftware set, the firmware probe sends no frame at all, as the frame count of 0
// shows. A silent scan still succeeds and records flash 0 at position 0. effectiveScannedFlash
// then turns that 0 into 1 for later comparisons.
void TestRecognition::standardSoftwareReadsNoFirmwareRegister()
{
    Rig rig;
    rig.bus.addStation(1, 21, 4);
    rig.preferences.StandardSoftware = true;
    QCOMPARE(rig.recognition.ProbeFirmware(), 0);
    QCOMPARE(rig.bus.stats().frames, 0);
    QVERIFY(rig.recognition.ScanDrive(ScanMode::Silent));
    QCOMPARE(rig.recognition.scanResult().FlashNumber, 0);
    QCOMPARE(rig.recognition.scanResult().FirmwarePosition, 0);
    // The comparisons see firmware 1 under "Transparent Software ++".
    QCOMPARE(rig.recognition.effectiveScannedFlash(), 1);
}

// ShowScanInformation makes a scan call the showRecognitionWindow hook with the drive type text
// and the firmware label. Type code 23 with firmware index 3 yields the label "30.16 - 30.18", the
// same range named in the probe data row for index 3.
void TestRecognition::scanShowsRecognitionWindowWithLabels()
{
    Rig rig;
    rig.bus.addStation(1, 23, 3);
    rig.preferences.ShowScanInformation = true;
    QStringList shown;
    // The lambda captures the local list by reference, so it is only valid while this test's rig
    // is alive.
    rig.recognition.hooks().showRecognitionWindow = [&](const QString& type, const QString& firmware) {
        shown << type << firmware;
    };
    QVERIFY(rig.recognition.ScanDrive(ScanMode::Silent));
    const ScanResult& r = rig.recognition.scanResult();
    QCOMPARE(r.FlashNumber, 3);
    QCOMPARE(r.DriveTypeCode, 23);
    QCOMPARE(r.ControlMethod, 0);
    QCOMPARE(r.FirmwarePosition, 3);
    // DriveTypeIndex is the position of the type code in the drive model list, not the code
    // itself, and ControlMethod stays 0.
    QCOMPARE(r.DriveTypeIndex, rig.memory.driveModels.indexOfCode(23));
    QCOMPARE(shown,
             QStringList({rig.memory.driveModels.textAt(r.DriveTypeIndex), QStringLiteral("30.16 - 30.18")}));
    QCOMPARE(rig.recognition.driveTypeLabel(), shown.first());
}

void TestRecognition::silentDriveFailsWithoutMessage()
{
    // With no station on the bus, the scan returns false and sets FlashNumber and DriveTypeCode to
    // -1. In silent mode it shows no message.
    Rig rig; // nobody at station 1
    QVERIFY(!rig.recognition.ScanDrive(ScanMode::Silent));
    QCOMPARE(rig.recognition.scanResult().FlashNumber, -1);
    QCOMPARE(rig.recognition.scanResult().DriveTypeCode, -1);
    QVERIFY(rig.prompt.texts().isEmpty());
}

// In Window mode the scan disables the scan buttons, then re-enables them, so the hook sees false
// then true. It passes the window a (firmware position, drive type index) pair, here (2, index of
// code 5).
void TestRecognition::scanInWindowModeSelectsAndReenables()
{
    Rig rig;
    rig.bus.addStation(1, 5, 2);
    QList<bool> buttons;
    QList<QPair<int, int>> selected;
    rig.recognition.hooks().setScanButtonsEnabled = [&](bool on) { buttons << on; };
    rig.recognition.hooks().selectInWindow = [&](int f, int t) { selected << qMakePair(f, t); };
    QVERIFY(rig.recognition.ScanDrive(ScanMode::Window));
    QCOMPARE(buttons, QList<bool>({false, true}));
    QCOMPARE(selected, (QList<QPair<int, int>>{{2, rig.memory.driveModels.indexOfCode(5)}}));
    // Silent mode leaves the window alone.
    buttons.clear();
    selected.clear();
    QVERIFY(rig.recognition.ScanDrive(ScanMode::Silent));
    QVERIFY(buttons.isEmpty() && selected.isEmpty());
}

// When the new and old firmware and drive type indexes are equal, UpdateDriveSelection returns
// false and the edited Bn-01 value stays at Default + 1.
void TestRecognition::unchangedSelectionKeepsProgramMemory()
{
    Rig rig;
    ParameterRecord* r = rig.memory.table.findCode(QStringLiteral("Bn-01"));
    rig.memory.setValue(*r, r->Default + 1);
    const DriveSelection s = rig.memory.selection;
    QVERIFY(!rig.recognition.UpdateDriveSelection(s.FirmwareIndex, s.DriveTypeIndex, s.FirmwareIndex,
                                                  s.DriveTypeIndex));
    QCOMPARE(rig.memory.value(*r), r->Default + 1);
}

// TakeScannedDrive copies the scanned type code, firmware index and flash number into the memory
// selection and puts Bn-01 back to its default. The record is looked up again after the take-over
// instead of reusing the earlier pointer.
void TestRecognition::changedSelectionResetsProgramMemory()
{
    Rig rig;
    rig.bus.addStation(1, 21, 2);
    ParameterRecord* r = rig.memory.table.findCode(QStringLiteral("Bn-01"));
    rig.memory.setValue(*r, r->Default + 1);
    QVERIFY(rig.recognition.ScanDrive(ScanMode::Silent));
    rig.recognition.TakeScannedDrive();
    QCOMPARE(rig.memory.selection.DriveTypeCode, 21);
    QCOMPARE(rig.memory.selection.FirmwareIndex, 2);
    QCOMPARE(rig.memory.selection.FlashNumber, 2);
    r = rig.memory.table.findCode(QStringLiteral("Bn-01"));
    QCOMPARE(rig.memory.value(*r), r->Default);
}

// A custom firmware entry with number 17 is appended, so its index is count - 1. The
// definition-file hook refuses it. UpdateDriveSelection still returns true, asks the hook exactly
// once with that position, prompts the error, and falls back to firmware index 1 and flash 1. It
// keeps the requested drive type at model index 3.
void TestRecognition::failedDefinitionFileFallsBackToPositionOne()
{
    Rig rig;
    QVERIFY(rig.memory.firmwareList.add(QStringLiteral("Custom 80.01"), 17));
    const int custom = rig.memory.firmwareList.count() - 1;
    QList<int> asked;
    rig.recognition.hooks().activateDefinitionFile = [&](int position) {
        asked << position;
        return false;
    };
    QVERIFY(rig.recognition.UpdateDriveSelection(custom, 3, 0, 0));
    QCOMPARE(asked, QList<int>({custom}));
    QCOMPARE(rig.prompt.texts(),
             QStringList({QStringLiteral("NOT POSSIBLE TO ACTIVATE SELECTED FLASH FILE!")}));
    QCOMPARE(rig.memory.selection.FirmwareIndex, 1);
    QCOMPARE(rig.memory.selection.FlashNumber, 1);
    QCOMPARE(rig.memory.selection.DriveTypeCode, rig.memory.driveModels.codeAt(3));
}

// Firmware 99 is refused with the firmware message. Firmware 4 with type code 15 is refused with
// the drive-type message. After both refusals the selection keeps its earlier type code and
// firmware index.
void TestRecognition::takeOverRefusesUnknownFirmware()
{
    Rig rig;
    const DriveSelection before = rig.memory.selection;
    QVERIFY(!rig.recognition.takeOverDrive(99, 21));
    QCOMPARE(rig.prompt.texts(), QStringList({QStringLiteral("Firmware Version NOT SUPPORTED by PROGRAM!")}));
    rig.prompt.clear();
    QVERIFY(!rig.recognition.takeOverDrive(4, 15));
    QCOMPARE(rig.prompt.texts(), QStringList({QStringLiteral("DRIVE TYPE NOT SUPPORTED by PROGRAM!")}));
    QCOMPARE(rig.memory.selection.DriveTypeCode, before.DriveTypeCode);
    QCOMPARE(rig.memory.selection.FirmwareIndex, before.FirmwareIndex);
}

// The arguments are (new firmware, new type index, old firmware, old type index, log). A changed
// setup writes its log line before asking, so the line is present even after No. Firmware index 2
// is logged as "30.15".
void TestRecognition::acceptAndCancelSelection()
{
    Rig rig;
    const DriveSelection shown = rig.memory.selection;
    const int otherType = rig.memory.driveModels.indexOfCode(23);
    // Declined: nothing changes, the window stays open.
    rig.prompt.queueAnswer(PromptAnswer::No);
    QVERIFY(
        !rig.recognition.AcceptSelection(2, otherType, shown.FirmwareIndex, shown.DriveTypeIndex, rig.log));
    QCOMPARE(rig.memory.selection.DriveTypeCode, shown.DriveTypeCode);
    QCOMPARE(rig.prompt.texts(),
             QStringList({QStringLiteral("DRIVE SETUP HAS BEEN CHANGED, PROGRAM WILL NOW CHANGE "
                                         "PARAMETERS TO DEFAULT SETTINGS! PROCEED?")}));
    QVERIFY(rig.log.lines().last().endsWith(QStringLiteral("Drive setup changed to: ") +
                                            rig.memory.driveModels.textAt(otherType) +
                                            QStringLiteral(", Software: 30.15")));
    // After Yes the selection takes type code 23 and flash 2, and AcceptSelection returns true.
    rig.prompt.queueAnswer(PromptAnswer::Yes);
    QVERIFY(
        rig.recognition.AcceptSelection(2, otherType, shown.FirmwareIndex, shown.DriveTypeIndex, rig.log));
    QCOMPARE(rig.memory.selection.DriveTypeCode, 23);
    QCOMPARE(rig.memory.selection.FlashNumber, 2);
    // Unchanged: no question.
    rig.prompt.clear();
    QVERIFY(rig.recognition.AcceptSelection(2, otherType, 2, otherType, rig.log));
    QVERIFY(rig.prompt.texts().isEmpty());
    // CancelSelection sets the selection back to the indexes it is given, here 0 and 0.
    rig.recognition.CancelSelection(0, 0);
    QCOMPARE(rig.memory.selection.FirmwareIndex, 0);
    QCOMPARE(rig.memory.selection.DriveTypeIndex, 0);
}

// With NodesToScan at 3, addresses 1 to 3 are polled, and only 1 and 3 answer. Each drive becomes
// "NNN KX300: " plus the first 20 characters of its drive type text, with five children prefixed
// by the same three-digit address. The log spells "succesful" this way, so the test matches it as
// written.
void TestRecognition::networkScanFindsStationsOneAndThree()
{
    Rig rig;
    rig.bus.addStation(1, 21, 4);
    rig.bus.addStation(3, 5, 3);
    rig.preferences.NodesToScan = 3;
    QStringList tree;
    QList<int> shownAddresses;
    // The tree is rebuilt from the root text on each clear, and the root text compares equal to
    // "DRIVE MASTER NETWORK" below.
    rig.network.hooks().clearTree = [&] { tree = QStringList{NodeTable::rootText()}; };
    rig.network.hooks().addNode = [&](int, const QString& text, const QStringList& children) {
        tree << text;
        for (const QString& c : children)
            tree << QStringLiteral("  ") + c;
    };
    rig.network.hooks().showProgress = [&](int address, int) { shownAddresses << address; };
    QCOMPARE(rig.network.ScanNetwork(), NetworkScan::Outcome::Completed);
    const QString r1 = rig.memory.driveModels.textAt(rig.memory.driveModels.indexOfCode(21)).left(20);
    const QString r3 = rig.memory.driveModels.textAt(rig.memory.driveModels.indexOfCode(5)).left(20);
    QCOMPARE(tree,
             QStringList({QStringLiteral("DRIVE MASTER NETWORK"), QStringLiteral("001 KX300: ") + r1,
                          QStringLiteral("  001: Parameters"), QStringLiteral("  001: Monitors"),
                          QStringLiteral("  001: Operator Keypad"), QStringLiteral("  001: Trend Recorder"),
                          QStringLiteral("  001: Diagnostics"), QStringLiteral("003 KX300: ") + r3,
                          QStringLiteral("  003: Parameters"), QStringLiteral("  003: Monitors"),
                          QStringLiteral("  003: Operator Keypad"), QStringLiteral("  003: Trend Recorder"),
                          QStringLiteral("  003: Diagnostics")}));
    // Progress starts at 0, runs through each polled address 1 to 3, and returns to 0 when the
    // scan ends.
    QCOMPARE(shownAddresses, QList<int>({0, 1, 2, 3, 0}));
    QCOMPARE(rig.nodes.presentAddresses(), QList<int>({1, 3}));
    QCOMPARE(rig.nodes.node(3).rating, r3);
    QVERIFY(rig.link.networkScanned());
    QVERIFY(rig.nodes.refreshNodeList());
    const QStringList scanLines = rig.log.lines().filter(QStringLiteral("Network scan"));
    QCOMPARE(scanLines.size(), 2);
    QVERIFY(scanLines[0].endsWith(QLatin1String(" > Network scan activated")));
    QVERIFY(scanLines[1].endsWith(QLatin1String(" > Network scan succesful")));
    // Going offline asks for a new scan but keeps the table.
    rig.link.GoOffline();
    QVERIFY(!rig.link.networkScanned());
    QCOMPARE(rig.nodes.presentAddresses(), QList<int>({1, 3}));
}

// Stations 1 and 2 both answer, but the progress hook asks to cancel while address 1 is shown. The
// scan stops with Cancelled after recording only station 1 and writes no success line.
void TestRecognition::networkScanCancelStops()
{
    Rig rig;
    rig.bus.addStation(1, 21, 4);
    rig.bus.addStation(2, 21, 4);
    rig.preferences.NodesToScan = 31;
    rig.network.hooks().showProgress = [&](int address, int) {
        if (address == 1)
            rig.network.requestCancel();
    };
    QCOMPARE(rig.network.ScanNetwork(), NetworkScan::Outcome::Cancelled);
    QCOMPARE(rig.nodes.presentAddresses(), QList<int>({1}));
    QVERIFY(!rig.log.lines().last().endsWith(QLatin1String("Network scan succesful")));
}

// With the link offline, the scan shows progress 0 and 1 and then ends with Offline. It prompts
// the user to restart and leaves the scan marked cancelled.
void TestRecognition::networkScanOfflineEnds()
{
    Rig rig;
    rig.link.GoOffline();
    rig.prompt.clear();
    rig.preferences.NodesToScan = 5;
    QList<int> shown;
    rig.network.hooks().showProgress = [&](int address, int) { shown << address; };
    QCOMPARE(rig.network.ScanNetwork(), NetworkScan::Outcome::Offline);
    QVERIFY(rig.prompt.texts().contains(QStringLiteral("Click on scan network to restart scan.")));
    QCOMPARE(shown, QList<int>({0, 1}));
    QVERIFY(rig.network.cancelled());
}

// The scan-window hook counts its calls and runs a 3-node scan, so the test can tell whether
// ChooseNetworkNode opened it.
void TestRecognition::chooseNetworkNode()
{
    Rig rig;
    rig.bus.addStation(3, 21, 4);
    // A single drive needs no choice.
    QVERIFY(rig.network.ChooseNetworkNode());
    // Connection type 2 makes ChooseNetworkNode require a scanned network. Answering No to the
    // not-scanned question returns false without opening the scan window.
    rig.settings.connectionType = 2;
    int scans = 0;
    rig.network.hooks().openScanWindow = [&] {
        ++scans;
        rig.preferences.NodesToScan = 3;
        rig.network.ScanNetwork();
    };
    rig.network.hooks().selectNetworkNode = [] { return 3; };
    rig.prompt.queueAnswer(PromptAnswer::No);
    QVERIFY(!rig.network.ChooseNetworkNode());
    QCOMPARE(rig.prompt.texts(), QStringList({NetworkScan::notScannedQuestion()}));
    QCOMPARE(scans, 0);
    // Yes opens the scan window once, and the node chosen by the hook (3) becomes the station
    // address.
    rig.prompt.queueAnswer(PromptAnswer::Yes);
    QVERIFY(rig.network.ChooseNetworkNode());
    QCOMPARE(scans, 1);
    QCOMPARE(rig.settings.stationAddress, 3);
    // Once the network is scanned, no question or scan follows, and a chosen node of -1 makes the
    // call fail.
    rig.network.hooks().selectNetworkNode = [] { return -1; };
    QVERIFY(!rig.network.ChooseNetworkNode());
    QCOMPARE(scans, 1);
}

// addressOf reads the leading three-digit address and gives -1 for the root text. kindOf matches
// "operator keypad" in lower case, so that match ignores case.
void TestRecognition::nodeTexts()
{
    QCOMPARE(NodeTable::addressOf(QStringLiteral("012: Trend Recorder")), 12);
    QCOMPARE(NodeTable::addressOf(QStringLiteral("DRIVE MASTER NETWORK")), -1);
    QCOMPARE(NodeTable::kindOf(QStringLiteral("003: operator keypad")), NodeTable::EntryKind::Keypad);
    QCOMPARE(NodeTable::kindOf(QStringLiteral("003 KX300: x")), NodeTable::EntryKind::Drive);
    QCOMPARE(NodeTable::kindOf(QStringLiteral("DRIVE MASTER NETWORK")), NodeTable::EntryKind::None);
    QVERIFY(NodeTable::selectsNode(QStringLiteral("007: FIRMWARE REV.# 4")));
}

// QTEST_GUILESS_MAIN starts a core application without widgets. The moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestRecognition)
#include "tst_recognition.moc"
