#include "ShellFixture.h"

#include "app/DriveWiring.h"
#include "app/EditingWiring.h"
#include "app/LinkWiring.h"
#include "app/QuickSetupWiring.h"
#include "app/TransferWiring.h"
#include "comm/DriveLink.h"
#include "sim/SimOptions.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace kx;
using namespace kx::test;

namespace {

// The shell with link, drives, transfers, editing and the quick setup wired; the link offline.
struct QuickSetupRig : ShellFixture
{
    std::unique_ptr<LinkWiring> link;
    std::unique_ptr<DriveWiring> drives;
    std::unique_ptr<TransferWiring> transfers;
    std::unique_ptr<EditingWiring> editing;
    std::unique_ptr<QuickSetupWiring> quickSetup;

    QuickSetupRig()
    {
        build();
        SimOptions options;
        options.pacing = false;
        options.latencyMs = 0;
        link = std::make_unique<LinkWiring>(*main, context, &options);
        drives = std::make_unique<DriveWiring>(*main, context, *link);
        transfers = std::make_unique<TransferWiring>(*main, context, *link, *drives);
        editing = std::make_unique<EditingWiring>(context, *main);
        quickSetup = std::make_unique<QuickSetupWiring>(context, *main, *editing, *link, *drives, *transfers);
        scripts[QStringLiteral("TQSetupSelection")] = [](QDialog& d) {
            d.findChild<QPushButton*>(QStringLiteral("OfflineSetup"))->click();
        };
    }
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
};

void TestQuickSetupWiring::offlineSetupIsKeptUntilSaved()
{
    QuickSetupRig rig;
    rig.prefs.L20 = false;
    rig.scripts[QStringLiteral("CTRLMETH")] = [](QDialog& d) {
        d.findChild<QPushButton*>(QStringLiteral("CtrlOK"))->click();
    };
    rig.scripts[QStringLiteral("TQuickSetup")] = [](QDialog& d) {
        d.findChild<QLineEdit*>(QStringLiteral("An_01"))->setText(QStringLiteral("12.00"));
        d.findChild<QPushButton*>(QStringLiteral("GoTransfer"))->click();
    };
    rig.prompt.queueAnswer(PromptAnswer::Ok);  // "Please select a model ..."
    rig.prompt.queueAnswer(PromptAnswer::Yes); // exit the wizard
    rig.prompt.queueAnswer(PromptAnswer::No);  // New: do not save
    QVERIFY(rig.main->item(QStringLiteral("dxBarButton18"))->isEnabled());
    rig.main->item(QStringLiteral("dxBarButton18"))->trigger();
    QCOMPARE(rig.modals, (QStringList{"TQSetupSelection", "CTRLMETH", "TQuickSetup"}));
    QVERIFY(rig.log.lines().last().endsWith(QLatin1String("Quick setup activated")));
    QCOMPARE(rig.memory.value(*rig.memory.table.findCode(QStringLiteral("An-01"))), 12.0f);
    QVERIFY(rig.state.MemoryModified);

    // New asks before it throws the setup away.
    rig.main->newProject();
    QVERIFY(rig.prompt.texts().contains(QStringLiteral("Save KX300 active parameter settings?")));
}

void TestQuickSetupWiring::cancelledDriveSelectionEnds()
{
    QuickSetupRig rig;
    rig.prompt.queueAnswer(PromptAnswer::Ok);
    rig.main->run(MainCommand::QuickSetup);
    QCOMPARE(rig.modals, (QStringList{"TQSetupSelection", "CTRLMETH"}));
    QVERIFY(!rig.state.MemoryModified);
}

QTEST_MAIN(TestQuickSetupWiring)
#include "tst_quicksetupwiring.moc"
