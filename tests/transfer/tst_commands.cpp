/*
 * Drives the transfer commands through TransferRig, which combines program memory, a simulated
 * bus, scripted prompts, an event log and a progress recorder. Each test adds stations to the bus
 * and queues prompt answers in the order the command will ask its questions. Hooks replace the
 * windows a command would open. The test then calls one command and checks the result: program
 * memory, the drive's registers, the prompt texts, the log lines and the step titles the progress
 * recorder saw. Prompt texts pile up across calls until prompt.clear(), so later checks see every
 * question asked since the last clear.
 */
#include "TransferRig.h"

#include "comm/RegisterMap.h"
#include "files/ProjectFileWriter.h"
#include "services/SettingsStore.h"
#include "transfer/FactoryDefaults.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace kx;

namespace {

// The expected texts must match character for character, punctuation included, because they are
// compared whole with the prompts that were shown.
const QString kProceedAnyway =
    QStringLiteral("Firmware Version does not match Firmware Version selected in Program! Proceed anyway?");
const QString kUseDriveSetup =
    QStringLiteral("Firmware Version does not match Firmware Version selected in Program!, "
                   "use Drive Setup to change Firmware Version.");
const QString kOverwrite = QStringLiteral("Overwrite drive settings!");

} // namespace

class TestCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readAllSwitchesSelection_data();
    void readAllSwitchesSelection();
    void offlineMessages();
    void writeAllSameDrive();
    void writeAllOtherCapacity();
    void writeAllFirmwareRules_data();
    void writeAllFirmwareRules();
    void compareFindsDifferences();
    void compareWithFile();
    void backupAppendsExtension();
    void restoreDefaults();
    void networkNodeIsRead();
    void afterGoingOnline();
    void driveSelectionCommand();
    void writeAcrossCapacityAndClass_data();
    void writeAcrossCapacityAndClass();
    void abortDuringReadAllChangesNothing();
    void compareWithFileStopsWhenTheFileFails();
};

void TestCommands::readAllSwitchesSelection_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("firmware");
    QTest::newRow("440 V, 54.0X") << 21 << 4;
    QTest::newRow("220 V, 30.15") << 5 << 2;
    QTest::newRow("440 V, 30.16") << 30 << 3;
    QTest::newRow("220 V, < 30.14") << 11 << 0;
}

void TestCommands::readAllSwitchesSelection()
{
    QFETCH(int, code);
    QFETCH(int, firmware);
    TransferRig rig;
    rig.bus.addStation(1, code, firmware);
    // The program must start with a different drive type, so the test can see that ReadAll
    // switches the selection to the drive's.
    QVERIFY(rig.memory.selection.DriveTypeCode != code);
    // A value the drive holds that its defaults do not.
    ParameterRecord& probe = rig.record("Bn-01");
    const float driveValue = TransferRig::otherValue(probe, probe.Default);
    QCOMPARE(rig.drive().writeRegister(DriveRegister::Command, CommandWord::ProgramMode), quint8(0));
    QCOMPARE(rig.drive().writeRegister(probe.Register, valueToRegister(probe, driveValue)), quint8(0));
    int overviews = 0;
    rig.commands.hooks().openOverview = [&] { ++overviews; };
    QVERIFY(rig.commands.ReadAllCommand());
    QCOMPARE(rig.memory.selection.DriveTypeCode, code);
    QCOMPARE(rig.memory.selection.FirmwareIndex, firmware);
    QCOMPARE(rig.memory.value(rig.record("Bn-01")), driveValue);
    // Every active parameter now holds the drive's word.
    for (int i = 0; i < rig.memory.table.count(); ++i) {
        const ParameterRecord& r = rig.memory.table.at(i);
        if (!rig.memory.isActive(r) || r.AccessLevel > 0)
            continue;
        quint16 word = 0;
        QCOMPARE(rig.drive().readRegister(r.Register, word), quint8(0));
        QVERIFY2(valueToRegister(r, rig.memory.value(r)) == word, qPrintable(TransferEngine::codeOf(r)));
    }
    // A successful read writes exactly one Read settings line, opens the overview once and asks no
    // questions.
    QCOMPARE(rig.logMessages().filter(QStringLiteral("Read settings")),
             QStringList({QStringLiteral("Read settings from drive, address: 1")}));
    QCOMPARE(overviews, 1);
    QVERIFY(rig.prompt.texts().isEmpty());
}

void TestCommands::offlineMessages()
{
    TransferRig rig;
    rig.link.GoOffline();
    // Each command returns false and asks its own offline text, in the order the commands are
    // called.
    rig.prompt.clear();
    QVERIFY(!rig.commands.ReadAllCommand());
    QVERIFY(!rig.commands.WriteAllCommand());
    QVERIFY(!rig.commands.CompareCommand());
    QCOMPARE(
        rig.prompt.texts(),
        QStringList(
            {QStringLiteral(
                 "You are currently OFFLINE, please go ONLINE to read all parameters from the drive."),
             QStringLiteral(
                 "You are currently OFFLINE, please go ONLINE to write the parameters to the drive."),
             QStringLiteral("You are currently OFFLINE, please go ONLINE to compare drive parameters.")}));
    // Busy: nothing at all.
    rig.prompt.clear();
    // While a transfer is busy, a command returns false without any prompt.
    rig.link.setTransferBusy(true);
    QVERIFY(!rig.commands.ReadAllCommand());
    QVERIFY(rig.prompt.texts().isEmpty());
}

void TestCommands::writeAllSameDrive()
{
    TransferRig rig;
    rig.bus.addStation(1, 1, 0);
    ParameterRecord& r = rig.record("Bn-02");
    rig.memory.setValue(r, TransferRig::otherValue(r, rig.memory.value(r)));
    // Abort at the overwrite question sends not a single frame. A later Yes writes Bn-02, and both
    // calls' overwrite questions stay in the prompt list.
    rig.prompt.queueAnswer(PromptAnswer::Abort);
    QVERIFY(!rig.commands.WriteAllCommand());
    QCOMPARE(rig.bus.stats().frames, 0);
    rig.prompt.queueAnswer(PromptAnswer::Yes);
    QVERIFY(rig.commands.WriteAllCommand());
    QCOMPARE(rig.driveWord("Bn-02"), valueToRegister(r, rig.memory.value(r)));
    QCOMPARE(rig.prompt.texts(), QStringList({kOverwrite, kOverwrite}));
    QCOMPARE(rig.logMessages().filter(QStringLiteral("Write settings")),
             QStringList({QStringLiteral("Write settings to drive, address: 1")}));
}

void TestCommands::writeAllOtherCapacity()
{
    TransferRig rig;
    rig.bus.addStation(1, 23, 4);
    QVERIFY(rig.memory.changeSelection(4, 21));
    // Abort on the capacity question logs it; nothing is written.
    rig.prompt.queueAnswer(PromptAnswer::Yes);
    rig.prompt.queueAnswer(PromptAnswer::Abort);
    QVERIFY(!rig.commands.WriteAllCommand());
    QCOMPARE(rig.logMessages().filter(QStringLiteral("Write settings")),
             QStringList({QStringLiteral("Write settings to drive aborted!, address: 1")}));
    QVERIFY(rig.progress.steps.isEmpty());
    // Yes twice: the same class, so only the rating-specific parameters stay.
    rig.prompt.queueAnswer(PromptAnswer::Yes);
    rig.prompt.queueAnswer(PromptAnswer::Yes);
    rig.prompt.queueAnswer(PromptAnswer::Yes);
    QVERIFY(rig.commands.WriteAllCommand());
    QVERIFY(!rig.progress.steps.isEmpty());
    for (int i = 0; i < rig.memory.table.count(); ++i) {
        const ParameterRecord& r = rig.memory.table.at(i);
        if (r.RatingSpecific)
            QVERIFY2(!rig.progress.steps.contains(r.Title), qPrintable(r.Title));
    }
    QVERIFY(rig.logMessages().contains(QStringLiteral("Write settings to drive, address: 1")));
}

void TestCommands::writeAllFirmwareRules_data()
{
    QTest::addColumn<int>("programFirmware");
    QTest::addColumn<int>("driveFirmware");
    QTest::addColumn<bool>("standardSoftware");
    QTest::addColumn<int>("answer"); // to the question after "Overwrite drive settings!"
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("selectionShown");
    QTest::addColumn<bool>("written");
    // Program firmware older than the drive's asks whether to proceed: Yes writes, No opens the
    // drive selection. Newer program firmware only tells the user to use Drive Setup. With
    // standard software, a mismatch just blocks the write.
    QTest::newRow("older program, proceed")
        << 2 << 4 << false << int(PromptAnswer::Yes) << kProceedAnyway << false << true;
    QTest::newRow("older program, no")
        << 2 << 4 << false << int(PromptAnswer::No) << kProceedAnyway << true << false;
    QTest::newRow("newer program") << 4 << 2 << false << int(PromptAnswer::Ok) << kUseDriveSetup << true
                                   << false;
    QTest::newRow("L1 and L9") << 1 << 4 << true << int(PromptAnswer::Ok)
                               << QStringLiteral(
                                      "Firmware Version does not match Firmware Version selected in this "
                                      "Program! Not possible to write settings to the drive")
                               << false << false;
}

void TestCommands::writeAllFirmwareRules()
{
    QFETCH(int, programFirmware);
    QFETCH(int, driveFirmware);
    QFETCH(bool, standardSoftware);
    QFETCH(int, answer);
    QFETCH(QString, message);
    QFETCH(bool, selectionShown);
    QFETCH(bool, written);
    TransferRig rig;
    rig.bus.addStation(1, 21, driveFirmware);
    QVERIFY(rig.memory.changeSelection(programFirmware, 21));
    rig.preferences.StandardSoftware = standardSoftware;
    bool shown = false;
    rig.commands.hooks().showDriveSelection = [&] { shown = true; };
    rig.prompt.queueAnswer(PromptAnswer::Yes);
    rig.prompt.queueAnswer(PromptAnswer(answer));
    // A write happens exactly when the row says so, and recorded steps are the evidence.
    QCOMPARE(rig.commands.WriteAllCommand(), written);
    QCOMPARE(rig.prompt.texts(), QStringList({kOverwrite, message}));
    QCOMPARE(shown, selectionShown);
    QCOMPARE(!rig.progress.steps.isEmpty(), written);
}

void TestCommands::compareFindsDifferences()
{
    TransferRig rig;
    rig.bus.addStation(1, 1, 0);
    QList<int> built;
    // The four numbers given to the comparison builder are recorded as they are, and compared with
    // the expected list.
    rig.commands.hooks().buildComparison = [&](int cm, int code, int scannedCode, int flash) {
        built = {cm, code, scannedCode, flash};
    };
    // A drive that matches program memory shows no differences.
    QVERIFY(rig.commands.CompareCommand());
    QVERIFY(rig.commands.differences().isEmpty());
    QCOMPARE(built, QList<int>({0, 1, 1, 0}));
    ParameterRecord& r = rig.record("Bn-01");
    const float driveValue = rig.memory.value(r);
    // Changing only Bn-01 in program memory gives exactly one difference, with the drive's text
    // and the program's text formatted by displayText.
    rig.memory.setValue(r, TransferRig::otherValue(r, driveValue));
    QVERIFY(rig.commands.CompareCommand());
    const QList<ParameterDifference> diff = rig.commands.differences();
    QCOMPARE(diff.size(), 1);
    QCOMPARE(diff[0].code, QStringLiteral("Bn-01"));
    QCOMPARE(diff[0].driveText, displayText(r, driveValue));
    QCOMPARE(diff[0].programText, displayText(r, rig.memory.value(r)));
    // One Compare log line per comparison, two in all.
    QCOMPARE(rig.logMessages().filter(QStringLiteral("Compare")).size(), 2);
    // Program memory keeps its own value.
    QVERIFY(rig.memory.value(r) != driveValue);
}

void TestCommands::compareWithFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plant.KX3"));
    {
        ProgramMemory other;
        QVERIFY(other.changeSelection(4, 23));
        ParameterRecord& r = *other.table.findCode(QStringLiteral("Bn-01"));
        other.setValue(r, TransferRig::otherValue(r, other.value(r)));
        ScriptedPrompt prompt;
        QVERIFY(ProjectFileWriter(other, prompt).WriteProjectFile(path, nullptr));
    }
    TransferRig rig;
    rig.bus.addStation(1, 23, 4);
    QString loaded;
    rig.commands.hooks().fileLoaded = [&](const QString& p, const ProjectInformation&) { loaded = p; };
    // The file is loaded into program memory first: selection, caption and the fileLoaded hook
    // follow it. Then it is compared with the drive, whose defaults differ only in Bn-01.
    QVERIFY(rig.commands.CompareWithFileCommand(path));
    QCOMPARE(loaded, path);
    QCOMPARE(rig.memory.selection.DriveTypeCode, 23);
    QCOMPARE(rig.memory.caption, QStringLiteral("KX300 Link Software: plant.KX3"));
    const QList<ParameterDifference> diff = rig.commands.differences();
    QCOMPARE(diff.size(), 1);
    QCOMPARE(diff[0].code, QStringLiteral("Bn-01"));
}

void TestCommands::backupAppendsExtension()
{
    // .KXB is appended unless the name already ends in it, even when the name has another
    // extension.
    QCOMPARE(DriveCommands::backupFileName(QStringLiteral("/x/BACKUP")), QStringLiteral("/x/BACKUP.KXB"));
    QCOMPARE(DriveCommands::backupFileName(QStringLiteral("/x/pump.TXT")), QStringLiteral("/x/pump.TXT.KXB"));
    QCOMPARE(DriveCommands::backupFileName(QStringLiteral("/x/pump.KXB")), QStringLiteral("/x/pump.KXB"));

    QTemporaryDir dir;
    TransferRig rig;
    rig.bus.addStation(1, 5, 0);
    rig.prompt.queueFileName(dir.filePath(QStringLiteral("pump.TXT")));
    // With no name given, the user is asked for one, with BACKUP suggested. The drive is read
    // first, so the selection becomes its type 5.
    QVERIFY(rig.commands.BackupDrive());
    QCOMPARE(rig.prompt.fileRequests().first().title, QStringLiteral("Save KX300 Program Files"));
    QCOMPARE(rig.prompt.fileRequests().first().suggestedName, QStringLiteral("BACKUP"));
    QCOMPARE(rig.memory.selection.DriveTypeCode, 5);
    QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("pump.TXT.KXB"))));
    // An existing file is overwritten only on OK.
    rig.prompt.clear();
    rig.prompt.queueAnswer(PromptAnswer::Cancel);
    // Cancel at the overwrite question fails the backup, but the report shows the drive was
    // already read before the question came.
    QVERIFY(!rig.commands.BackupDrive(dir.filePath(QStringLiteral("pump.TXT.KXB"))));
    QCOMPARE(rig.prompt.texts(), QStringList({QStringLiteral("File Already Exists!, Overwrite")}));
    QVERIFY(rig.commands.backupReport().read);
    // A name given by the caller (the command line) is the name written.
    rig.prompt.clear();
    // A name passed by the caller is used exactly as given: no .KXB is appended, so no
    // given.TXT.KXB appears.
    QVERIFY(rig.commands.BackupDrive(dir.filePath(QStringLiteral("given.TXT"))));
    QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("given*")}, QDir::Files),
             QStringList{QStringLiteral("given.TXT")});
}

void TestCommands::restoreDefaults()
{
    TransferRig rig;
    rig.bus.addStation(1, 1, 0);
    FactoryDefaults defaults(rig.memory, rig.prompt, rig.log, rig.link, rig.commands);
    int cleared = 0;
    defaults.setClearModified([&] { ++cleared; });
    ParameterRecord* r = &rig.record("Bn-01");
    rig.memory.setValue(*r, TransferRig::otherValue(*r, r->Default));

    // No at the first question leaves program memory untouched.
    rig.prompt.queueAnswer(PromptAnswer::No);
    QVERIFY(!defaults.RestoreDefaults());
    QVERIFY(rig.memory.value(*r) != r->Default);

    rig.prompt.clear();
    // Three Yes answers in order: restore the defaults, download them, overwrite the drive. The
    // download logs the usual Write settings line, and the clear-modified callback runs once.
    rig.prompt.queueAnswer(PromptAnswer::Yes); // restore
    rig.prompt.queueAnswer(PromptAnswer::Yes); // download
    rig.prompt.queueAnswer(PromptAnswer::Yes); // overwrite
    QVERIFY(defaults.RestoreDefaults());
    r = &rig.record("Bn-01");
    QCOMPARE(rig.memory.value(*r), r->Default);
    QCOMPARE(cleared, 1);
    QCOMPARE(
        rig.prompt.texts(),
        QStringList({QStringLiteral("Restore program parameters to factory default values, are you sure?"),
                     QStringLiteral("Would you like to download default parameters to the drive?"),
                     kOverwrite}));
    QVERIFY(rig.logMessages().contains(QStringLiteral("Parameters restored to factory default values")));
    QVERIFY(rig.logMessages().contains(QStringLiteral("Write settings to drive, address: 1")));

    // Offline: no download question.
    rig.link.GoOffline();
    rig.prompt.clear();
    rig.prompt.queueAnswer(PromptAnswer::Yes);
    QVERIFY(defaults.RestoreDefaults());
    QCOMPARE(rig.prompt.texts().size(), 1);

    // The default class: "1" only for 50 Hz.
    QTemporaryDir dir;
    SettingsStore store(dir.filePath(QStringLiteral("s.ini")));
    // The class is stored as text under PRG/L24: 1 when the argument is true and 0 when it is
    // false.
    FactoryDefaults::StoreDefaultClass(store, false);
    QCOMPARE(
        store.readString(SettingsStore::setupKey(), QStringLiteral("PRG"), QStringLiteral("L24"), QString()),
        QStringLiteral("0"));
    FactoryDefaults::StoreDefaultClass(store, true);
    QCOMPARE(
        store.readString(SettingsStore::setupKey(), QStringLiteral("PRG"), QStringLiteral("L24"), QString()),
        QStringLiteral("1"));
}

void TestCommands::networkNodeIsRead()
{
    TransferRig rig;
    rig.bus.addStation(1, 21, 4);
    rig.bus.addStation(3, 5, 3);
    // Connection type 2 with three nodes to scan sends ReadAll through a network scan. The hooks
    // run the scan directly and pick node 3, so that node's type is read and its address is kept
    // in the settings.
    rig.settings.connectionType = 2;
    rig.preferences.NodesToScan = 3;
    rig.network.hooks().openScanWindow = [&] { rig.network.ScanNetwork(); };
    rig.network.hooks().selectNetworkNode = [] { return 3; };
    rig.prompt.queueAnswer(PromptAnswer::Yes); // scan the network now
    QVERIFY(rig.commands.ReadAllCommand());
    QCOMPARE(rig.settings.stationAddress, 3);
    QCOMPARE(rig.memory.selection.DriveTypeCode, 5);
    QVERIFY(rig.logMessages().contains(QStringLiteral("Read settings from drive, address: 3")));
    // "Go!" on station 1's parameters.
    int overviews = 0;
    rig.commands.hooks().openOverview = [&] { ++overviews; };
    // Go! reads the chosen station, here station 1, replacing the selection with its type and
    // firmware, and opens the overview once.
    QVERIFY(rig.commands.GoNetworkParameters(1));
    QCOMPARE(rig.memory.selection.DriveTypeCode, 21);
    QCOMPARE(rig.memory.selection.FirmwareIndex, 4);
    QCOMPARE(overviews, 1);
}

void TestCommands::afterGoingOnline()
{
    TransferRig rig;
    rig.bus.addStation(1, 30, 3);
    int selections = 0;
    rig.commands.hooks().showDriveSelection = [&] { ++selections; };
    // No to the question whether the drive is connected opens the drive selection and leaves the
    // program's type at 1.
    rig.prompt.queueAnswer(PromptAnswer::No);
    rig.commands.AfterGoingOnline();
    QCOMPARE(selections, 1);
    QCOMPARE(rig.memory.selection.DriveTypeCode, 1);
    QVERIFY(rig.prompt.texts().first().startsWith(
        QLatin1String("Is your drive connected to this computer?\n\n")));

    // Yes: the drive is scanned and taken over; the backup offer comes next.
    rig.prompt.clear();
    // Yes scans the drive and takes its type and firmware. No then declines the backup offer,
    // which is the last question, and the selection window does not open again.
    rig.prompt.queueAnswer(PromptAnswer::Yes);
    rig.prompt.queueAnswer(PromptAnswer::No);
    rig.commands.AfterGoingOnline();
    QCOMPARE(selections, 1);
    QCOMPARE(rig.memory.selection.DriveTypeCode, 30);
    QCOMPARE(rig.memory.selection.FirmwareIndex, 3);
    QCOMPARE(rig.prompt.texts().last(),
             QStringLiteral("Would you like to make a backup copy of your active drive "
                            "parameter settings?\n\nA backup file is recommended for easy "
                            "drive recovery."));
    QCOMPARE(rig.bus.stats().frames > 0, true);

    // A silent drive: the Drive Selection window.
    TransferRig silent;
    int shown = 0;
    silent.commands.hooks().showDriveSelection = [&] { ++shown; };
    silent.prompt.queueAnswer(PromptAnswer::Yes);
    silent.commands.AfterGoingOnline();
    QCOMPARE(shown, 1);
}

void TestCommands::driveSelectionCommand()
{
    TransferRig rig;
    int shown = 0;
    int setups = 0;
    rig.commands.hooks().showDriveSelection = [&] { ++shown; };
    rig.commands.hooks().openSerialSetup = [&] {
        ++setups;
        rig.link.GoOnline();
    };
    // Online and idle, the command opens the drive selection. While a transfer is busy it does
    // nothing.
    rig.commands.DriveSelectionCommand(); // online, single drive
    QCOMPARE(shown, 1);
    rig.link.setTransferBusy(true);
    rig.commands.DriveSelectionCommand();
    QCOMPARE(shown, 1);
    rig.link.setTransferBusy(false);

    rig.link.GoOffline();
    rig.prompt.clear();
    // Offline, No still opens the selection. Yes opens the serial setup instead and then asks the
    // user to choose Drive Setup again.
    rig.prompt.queueAnswer(PromptAnswer::No);
    rig.commands.DriveSelectionCommand();
    QCOMPARE(shown, 2);
    rig.link.GoOffline();
    rig.prompt.clear();
    rig.prompt.queueAnswer(PromptAnswer::Yes);
    rig.commands.DriveSelectionCommand();
    QCOMPARE(shown, 2);
    QCOMPARE(setups, 1);
    QCOMPARE(rig.prompt.texts(),
             QStringList(
                 {QStringLiteral("You are currently OFFLINE!, would you like to go ONLINE?"),
                  QStringLiteral("Please select Drive Setup option again to change or view drive model.")}));
}

void TestCommands::writeAcrossCapacityAndClass_data()
{
    QTest::addColumn<int>("programCode");
    QTest::addColumn<int>("driveCode");
    QTest::addColumn<bool>("sameClass");
    QTest::newRow("440 V to another 440 V capacity") << 21 << 23 << true;
    QTest::newRow("220 V to another 220 V capacity") << 5 << 3 << true;
    QTest::newRow("440 V to a 220 V drive") << 21 << 5 << false;
    QTest::newRow("220 V to a 440 V drive") << 5 << 21 << false;
}

void TestCommands::writeAcrossCapacityAndClass()
{
    QFETCH(int, programCode);
    QFETCH(int, driveCode);
    QFETCH(bool, sameClass);
    TransferRig rig;
    rig.bus.addStation(1, driveCode, 4);
    QVERIFY(rig.memory.changeSelection(4, programCode));
    // The extended V/f pattern, so Cn-02..Cn-08 (class-specific only) take part.
    QCOMPARE(rig.drive().writeRegister(DriveRegister::Command, CommandWord::ProgramMode), quint8(0));
    QCOMPARE(rig.drive().writeRegister(DriveRegister::VfCurve, kVfCurveExtended), quint8(0));
    for (int i = 0; i < rig.memory.table.count(); ++i) {
        if (rig.memory.table.at(i).Register == DriveRegister::VfCurve)
            rig.memory.setValue(rig.memory.table.at(i), kVfCurveExtended);
    }
    for (int i = 0; i < 4; ++i)
        rig.prompt.queueAnswer(PromptAnswer::Yes); // overwrite, KVA, size-dependent
    QVERIFY(rig.commands.WriteAllCommand());
    // Within a class only the rating-specific parameters stay; across classes the
    // class-specific ones, while the rating-only ones go.
    int classOnly = 0;
    int ratingOnly = 0;
    for (int i = 0; i < rig.memory.table.count(); ++i) {
        const ParameterRecord& r = rig.memory.table.at(i);
        // Only records with exactly one of the two flags tell the rules apart, so records with
        // both flags or neither are skipped.
        if (!rig.memory.isActive(r) || r.AccessLevel > 0 || r.ClassSpecific == r.RatingSpecific)
            continue;
        const bool sent = rig.progress.steps.contains(r.Title);
        // Within one class the rating-specific parameters are skipped. Across classes the
        // class-specific ones are skipped and the rating-only ones are sent.
        const bool skipped = sameClass ? r.RatingSpecific : r.ClassSpecific;
        QVERIFY2(sent != skipped, qPrintable(TransferEngine::codeOf(r)));
        classOnly += r.ClassSpecific;
        ratingOnly += r.RatingSpecific;
    }
    // Both kinds must be present, so that neither side of the rule is checked on an empty set.
    QVERIFY(classOnly > 0 && ratingOnly > 0);
    QVERIFY(!rig.engine.skippedByRules().isEmpty());
}

void TestCommands::abortDuringReadAllChangesNothing()
{
    TransferRig rig;
    rig.bus.addStation(1, 1, 0);
    ParameterRecord& r = rig.record("Bn-01");
    rig.memory.setValue(r, TransferRig::otherValue(r, rig.memory.value(r)));
    QList<float> before;
    for (int i = 0; i < rig.memory.table.count(); ++i)
        before << rig.memory.value(rig.memory.table.at(i));
    // The recorder presses Abort when step 3 is reported, so three steps are recorded. Program
    // memory must still hold every value it had, so nothing read is kept after an abort.
    rig.progress.abortAtStep = 3;
    QVERIFY(!rig.commands.ReadAllCommand());
    QCOMPARE(rig.progress.steps.size(), 3);
    for (int i = 0; i < rig.memory.table.count(); ++i)
        QCOMPARE(rig.memory.value(rig.memory.table.at(i)), before[i]);
    QVERIFY(rig.logMessages().filter(QStringLiteral("Read settings")).isEmpty());
    // The aborted read leaves no log line and releases the busy flag.
    QVERIFY(!rig.link.TransferBusy());
}

void TestCommands::compareWithFileStopsWhenTheFileFails()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bad.KX3"));
    {
        ProgramMemory other;
        QVERIFY(other.changeSelection(4, 21));
        ScriptedPrompt prompt;
        QVERIFY(ProjectFileWriter(other, prompt).WriteProjectFile(path, nullptr));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray text = file.readAll();
        file.close();
        const int at = int(text.indexOf("An-01="));
        QVERIFY(at >= 0);
        // Replaces the text from An-01= up to the next ; with a value the load reports as out of
        // range, so the file no longer loads.
        text.replace(at, text.indexOf(';', at) - at, QByteArray("An-01=9999.00"));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }
    TransferRig rig;
    rig.bus.addStation(1, 21, 4);
    // Program memory holds the user's work for another drive: it must survive the failed load.
    QVERIFY(rig.memory.changeSelection(4, 23));
    ParameterRecord& edited = *rig.memory.table.findCode(QStringLiteral("Bn-01"));
    const float mine = TransferRig::otherValue(edited, rig.memory.value(edited));
    rig.memory.setValue(edited, mine);
    rig.memory.caption = QStringLiteral("KX300 Link Software: mine.KX3");
    // Cancel at the range error stops the command before any frame is sent. The selection, Bn-01
    // and the caption keep the user's own values.
    rig.prompt.queueAnswer(PromptAnswer::Cancel); // on "out of range!"
    QVERIFY(!rig.commands.CompareWithFileCommand(path));
    QVERIFY(rig.prompt.texts().first().contains(QStringLiteral("out of range!")));
    QCOMPARE(rig.bus.stats().frames, 0);
    QVERIFY(rig.logMessages().filter(QStringLiteral("Compare")).isEmpty());
    QCOMPARE(rig.memory.selection.DriveTypeCode, 23);
    QCOMPARE(rig.memory.value(*rig.memory.table.findCode(QStringLiteral("Bn-01"))), mine);
    QCOMPARE(rig.memory.caption, QStringLiteral("KX300 Link Software: mine.KX3"));
}

QTEST_GUILESS_MAIN(TestCommands)
#include "tst_commands.moc"
