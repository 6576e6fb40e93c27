/*
 * Drives the quick setup and drive selection commands through a fully wired shell whose drive link
 * is offline. Each modal dialog is answered by a script stored under its name, and each question
 * takes the next answer from a queue. QuickSetupRig builds the wirings on top of ShellFixture,
 * each from the ones before it, and tears them down in reverse. Each test runs one command, then
 * checks the windows shown, the log, the parameter memory and the modified flag. The
 * definition-file test scans a folder before the windows exist and activates firmware from it,
 * then deletes the file to see what the next selection falls back to.
 */
#include "ShellFixture.h"

#include "app/DriveWiring.h"
#include "app/EditingWiring.h"
#include "app/LinkWiring.h"
#include "app/QuickSetupWiring.h"
#include "app/TransferWiring.h"
#include "comm/DriveLink.h"
#include "files/DefinitionFiles.h"
#include "sim/SimOptions.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace kx;
using namespace kx::test;

namespace {

// The shell with link, drives, transfers, editing and the quick setup wired; the link offline.
struct QuickSetupRig : ShellFixture
{
    // Each wiring is built from references to the shell and to the wirings made before it, so the
    // order of construction below follows these members.
    std::unique_ptr<LinkWiring> link;
    std::unique_ptr<DriveWiring> drives;
    std::unique_ptr<TransferWiring> transfers;
    std::unique_ptr<EditingWiring> editing;
    std::unique_ptr<QuickSetupWiring> quickSetup;

    // definitionFolder: scanned before the windows exist, as the program does at start.
    explicit QuickSetupRig(const QString& definitionFolder = QString())
    {
        if (!definitionFolder.isEmpty())
            ScanDefinitionFiles(memory, prompt, {definitionFolder});
        build();
        // With pacing off and zero latency the simulated link answers without delay, so no test
        // waits on timers.
        SimOptions options;
        options.pacing = false;
        options.latencyMs = 0;
        link = std::make_unique<LinkWiring>(*main, context, &options);
        drives = std::make_unique<DriveWiring>(*main, context, *link);
        transfers = std::make_unique<TransferWiring>(*main, context, *link, *drives);
        editing = std::make_unique<EditingWiring>(context, *main);
        quickSetup = std::make_unique<QuickSetupWiring>(context, *main, *editing, *link, *drives, *transfers);
        // Every run of the quick setup or drive selection first shows this selection window; the
        // rig always picks the offline choice, so no test touches a live link.
        scripts[QStringLiteral("TQSetupSelection")] = [](QDialog& d) {
            d.findChild<QPushButton*>(QStringLiteral("OfflineSetup"))->click();
        };
    }
    // The resets run the wirings down in the reverse order of their construction, each before the
    // ones it was built from, while the base fixture still exists.
    ~QuickSetupRig()
    {
        quickSetup.reset();
        editing.reset();
        transfers.reset();
        drives.reset();
        link.reset();
    }
};

} // namespace

class TestQuickSetupWiring : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void offlineSetupIsKeptUntilSaved();
    void cancelledDriveSelectionEnds();
    void driveSelectionActivatesDefinitionFirmware();
};

void TestQuickSetupWiring::offlineSetupIsKeptUntilSaved()
{
    QuickSetupRig rig;
    rig.prefs.ConfirmProgramEdit = false;
    // Pressing CtrlOK confirms the drive selection as it stands, which lets the wizard go on to
    // the quick setup window.
    rig.scripts[QStringLiteral("TCTRLMETH")] = [](QDialog& d) {
        d.findChild<QPushButton*>(QStringLiteral("CtrlOK"))->click();
    };
    // The text typed into An_01 must reach parameter An-01 in memory; GoTransfer then leaves the
    // window.
    rig.scripts[QStringLiteral("TQuickSetup")] = [](QDialog& d) {
        d.findChild<QLineEdit*>(QStringLiteral("An_01"))->setText(QStringLiteral("12.00"));
        d.findChild<QPushButton*>(QStringLiteral("GoTransfer"))->click();
    };
    // Answers are consumed one per question in queue order, so this order must match the order in
    // which the program asks.
    rig.prompt.queueAnswer(PromptAnswer::Ok);  // "Please select a model ..."
    rig.prompt.queueAnswer(PromptAnswer::Yes); // exit the wizard
    rig.prompt.queueAnswer(PromptAnswer::No);  // New: do not save
    QVERIFY(rig.main->item(QStringLiteral("dxBarButton18"))->isEnabled());
    rig.main->item(QStringLiteral("dxBarButton18"))->trigger();
    // Exactly these three windows, in this order, show that the selection, the drive choice and
    // the quick setup each ran once.
    QCOMPARE(rig.modals, (QStringList{"TQSetupSelection", "TCTRLMETH", "TQuickSetup"}));
    QVERIFY(rig.log.lines().last().endsWith(QLatin1String("Quick setup activated")));
    // The text 12.00 must arrive as the float 12.0 and mark the memory modified, since nothing has
    // been saved or written yet.
    QCOMPARE(rig.memory.value(*rig.memory.table.findCode(QStringLiteral("An-01"))), 12.0f);
    QVERIFY(rig.state.MemoryModified);

    // New asks before it throws the setup away.
    rig.main->newProject();
    QVERIFY(rig.prompt.texts().contains(QStringLiteral("Save KX300 active parameter settings?")));
}

void TestQuickSetupWiring::cancelledDriveSelectionEnds()
{
    QuickSetupRig rig;
    // Standard software chosen in the program setup since start: the firmware list is locked.
    rig.prefs.StandardSoftware = true;
    bool firmwareLocked = false;
    // The script only reads whether FLASHNO is enabled and presses no CtrlOK, so the drive
    // selection ends unconfirmed and no TQuickSetup window follows.
    rig.scripts[QStringLiteral("TCTRLMETH")] = [&](QDialog& d) {
        firmwareLocked = !d.findChild<QComboBox*>(QStringLiteral("FLASHNO"))->isEnabled();
    };
    rig.prompt.queueAnswer(PromptAnswer::Ok);
    rig.main->run(MainCommand::QuickSetup);
    QCOMPARE(rig.modals, (QStringList{"TQSetupSelection", "TCTRLMETH"}));
    QVERIFY(firmwareLocked);
    QVERIFY(!rig.state.MemoryModified);
}

void TestQuickSetupWiring::driveSelectionActivatesDefinitionFirmware()
{
    // The definition file is copied into a fresh folder so the test can delete it later without
    // touching the shipped copy.
    QTemporaryDir folder;
    QVERIFY(
        QFile::copy(QStringLiteral(KX_DEFINITIONS "/1024.KXF"), folder.filePath(QStringLiteral("1024.KXF"))));
    QuickSetupRig rig(folder.path());
    int position = -1;
    rig.scripts[QStringLiteral("TCTRLMETH")] = [&position](QDialog& d) {
        auto* firmware = d.findChild<QComboBox*>(QStringLiteral("FLASHNO"));
        // The scanned definition sits at index 5 of the firmware list; that index becomes
        // FirmwareIndex and the file's number 1024 becomes FlashNumber.
        position = firmware->findText(QStringLiteral("10.24 Pump"));
        firmware->setCurrentIndex(position);
        d.findChild<QPushButton*>(QStringLiteral("CtrlOK"))->click();
    };
    rig.prompt.queueAnswer(PromptAnswer::No);  // offline: stay offline, choose the drive
    rig.prompt.queueAnswer(PromptAnswer::Yes); // the drive setup has changed, proceed
    rig.main->run(MainCommand::DriveSelection);
    QCOMPARE(position, 5);
    QCOMPARE(rig.memory.selection.FirmwareIndex, 5);
    QCOMPARE(rig.memory.selection.FlashNumber, 1024);
    // The parameter title and the reference unit come from the activated definition file.
    QCOMPARE(rig.memory.table.findCode(QStringLiteral("Cn-02"))->Title,
             QStringLiteral("Maximum Pump Frequency"));
    QCOMPARE(rig.memory.reference.Unit, QStringLiteral("RPM"));

    // Broken on disk by the next time: the warning, and firmware entry 1 instead.
    QVERIFY(QFile::remove(folder.filePath(QStringLiteral("1024.KXF"))));
    // FirmwareIndex is preset to 1 so the fallback can be told apart from the index 5 of the first
    // run.
    rig.memory.selection.FirmwareIndex = 1;
    rig.prompt.queueAnswer(PromptAnswer::No);
    rig.prompt.queueAnswer(PromptAnswer::Yes);
    // The script runs as before, but the file is gone: activation fails, the warning is shown, and
    // the selection keeps index 1 with no definition and the unit Hz.
    rig.main->run(MainCommand::DriveSelection);
    QVERIFY(rig.prompt.texts().contains(QStringLiteral("NOT POSSIBLE TO ACTIVATE SELECTED FLASH FILE!")));
    QCOMPARE(rig.memory.selection.FirmwareIndex, 1);
    QVERIFY(!rig.memory.definition);
    QCOMPARE(rig.memory.reference.Unit, QStringLiteral("Hz"));
}

QTEST_MAIN(TestQuickSetupWiring)
#include "tst_quicksetupwiring.moc"
