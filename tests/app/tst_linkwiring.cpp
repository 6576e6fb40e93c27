#include "ShellFixture.h"

#include "app/LinkWiring.h"
#include "comm/DriveLink.h"
#include "comm/SerialSettings.h"
#include "comm/TSerialsetup.h"
#include "model/ValueConventions.h"
#include "sim/DriveBus.h"
#include "sim/SimOptions.h"
#include "sim/SimulatedDrive.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QtTest>

using namespace kx;
using namespace kx::test;

namespace {

// The shell with the link wired to a simulated type-1 drive on Com1, timers shortened.
struct LinkRig : ShellFixture
{
    std::unique_ptr<LinkWiring> wiring;
    int driveSelections = 0;

    explicit LinkRig(QList<int> stations = {1})
    {
        build();
        SimOptions options;
        options.stations = stations;
        options.pacing = false;
        options.latencyMs = 0;
        wiring = std::make_unique<LinkWiring>(*main, context, &options);
        wiring->link().clock().setTestPeriods(2, 1);
        settings.writeString(serialSettingsKey(), serialSettingsSection(), QStringLiteral("TRANSMISSION_DELAY"),
                             QStringLiteral("0"));
        main->wire(MainCommand::DriveSelection, [this] { ++driveSelections; });
    }
    ~LinkRig()
    {
        wiring.reset();
    }
    DriveLink& link() { return wiring->link(); }
    // "The user" runs a test in the setup window, then accepts.
    void acceptSetup(std::function<void(QDialog&)> before = nullptr)
    {
        scripts[QStringLiteral("Serialsetup")] = [before](QDialog& d) {
            if (before)
                before(d);
            d.findChild<QPushButton*>(QStringLiteral("OkBtn"))->click();
        };
    }
    QAction* oln() { return main->item(QStringLiteral("OLN")); }
    QString statusPanel() { return main->findChild<QLabel*>(QStringLiteral("StatusPanel1"))->text(); }
};

} // namespace

class TestLinkWiring : public QObject
{
    Q_OBJECT

private Q_SLOTS:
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
};

void TestLinkWiring::onlineButtonGoesOnlineAndOffline()
{
    LinkRig rig;
    rig.prefs.L3 = true; // no scan questions here
    QCOMPARE(rig.oln()->text(), QStringLiteral("OFFLINE"));
    QCOMPARE(rig.oln()->toolTip(), QStringLiteral("Press here to go Online!"));
    rig.acceptSetup();
    rig.main->run(MainCommand::GoOnline);
    QCOMPARE(rig.modals, QStringList{QStringLiteral("Serialsetup")});
    QVERIFY(rig.link().Online());
    QCOMPARE(rig.oln()->text(), QStringLiteral("ONLINE"));
    QVERIFY(rig.oln()->isChecked());
    QCOMPARE(rig.oln()->toolTip(), QStringLiteral("Press here to go Offline!"));
    QVERIFY(rig.statusPanel().contains(QStringLiteral("ONLINE, SINGLE")));
    QVERIFY(rig.log.lines().filter(QStringLiteral("Communication ONLINE")).size() >= 1);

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
    rig.prefs.L3 = true;
    QString percent;
    rig.acceptSetup([&](QDialog& d) {
        d.findChild<QPushButton*>(QStringLiteral("TestCom"))->click();
        percent = d.findChild<QLabel*>(QStringLiteral("PERC"))->text();
    });
    rig.main->run(MainCommand::SerialSetup);
    QCOMPARE(percent, QStringLiteral("100 %"));
    QVERIFY(rig.link().Online());

    const ParameterRecord* record = rig.memory.table.findCode(QStringLiteral("Bn-01"));
    QVERIFY(record);
    SimulatedDrive* drive = rig.wiring->simulatedBus()->station(1);
    quint16 onDrive = 0;
    drive->readRegister(record->Register, onDrive);
    quint16 value = 0;
    QVERIFY(rig.link().ReadRegister(1, record->Register, value));
    QCOMPARE(value, onDrive);
    const quint16 other = valueToRegister(*record, record->Max);
    QVERIFY(other != onDrive);
    QVERIFY(rig.link().WriteRegister(1, record->Register, other));
    drive->readRegister(record->Register, onDrive);
    QCOMPARE(onDrive, other);
}

void TestLinkWiring::onlineButtonDoesNothingWhileBusy()
{
    LinkRig rig;
    rig.link().setTransferBusy(true);
    rig.main->run(MainCommand::GoOnline);
    QVERIFY(rig.modals.isEmpty());
    QVERIFY(!rig.link().Online());
}

void TestLinkWiring::busyFlagIsTheLinks()
{
    LinkRig rig;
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
        bool scanResult;
        int selections;
        int scans;
    };
    const Case cases[] = {
        {PromptAnswer::No, true, 1, 0},  // not connected: drive selection
        {PromptAnswer::Yes, false, 1, 1}, // scan failed: drive selection
        {PromptAnswer::Yes, true, 0, 1},  // scanned: backup question
    };
    for (const Case& c : cases) {
        LinkRig rig;
        rig.prefs.L3 = false;
        rig.prefs.L26 = true;
        int scans = 0;
        int backups = 0;
        rig.main->hooks.scanDrive = [&] {
            ++scans;
            return c.scanResult;
        };
        rig.main->hooks.makeBackup = [&] {
            ++backups;
            return true;
        };
        rig.acceptSetup();
        rig.prompt.queueAnswer(c.connected);
        rig.prompt.queueAnswer(PromptAnswer::Yes);
        rig.main->run(MainCommand::GoOnline);
        QCOMPARE(rig.prompt.texts().value(0), TMainForm::driveQuestion());
        QCOMPARE(rig.driveSelections, c.selections);
        QCOMPARE(scans, c.scans);
        QCOMPARE(backups, c.selections == 0 ? 1 : 0);
    }
}

void TestLinkWiring::networkAsksForTheScan()
{
    LinkRig rig;
    rig.prefs.L3 = false;
    int scans = 0;
    rig.main->wire(MainCommand::ScanNetwork, [&] { ++scans; });
    rig.acceptSetup([](QDialog& d) { d.findChild<QRadioButton*>(QStringLiteral("RS485L"))->setChecked(true); });
    rig.prompt.queueAnswer(PromptAnswer::Yes);
    rig.main->run(MainCommand::GoOnline);
    QVERIFY(rig.prompt.texts().value(0).startsWith(QStringLiteral("Network has not been scanned!")));
    QCOMPARE(rig.prompt.shown().value(0).kind, PromptKind::Information);
    QCOMPARE(scans, 1);
    QVERIFY(!rig.main->findChild<QToolBar*>(QStringLiteral("NetworkingMenu"))->isHidden());
    rig.main->run(MainCommand::GoOnline); // offline hides the network bar
    QVERIFY(rig.main->findChild<QToolBar*>(QStringLiteral("NetworkingMenu"))->isHidden());
}

void TestLinkWiring::offlineRefusalOpensSetup()
{
    LinkRig rig;
    quint16 value = 1;
    QVERIFY(!rig.link().ReadRegister(1, 289, value));
    QCOMPARE(value, quint16(0));
    QCOMPARE(rig.prompt.texts().value(0),
             QStringLiteral("Communication status: OFFLINE, please select communication setup!"));
    QCOMPARE(rig.modals, QStringList{QStringLiteral("Serialsetup")});
}

void TestLinkWiring::errorWindowAbortsARead()
{
    LinkRig rig;
    rig.prefs.L3 = true;
    rig.acceptSetup();
    rig.main->run(MainCommand::SerialSetup);
    QString shownText;
    rig.scripts[QStringLiteral("ERRFORM")] = [&](QDialog& d) {
        shownText = d.findChild<QLabel*>(QStringLiteral("ErrMes2"))->text();
        d.findChild<QPushButton*>(QStringLiteral("AbortB"))->click();
    };
    quint16 value = 1;
    QVERIFY(!rig.link().ReadRegister(9, 289, value)); // nobody at station 9
    QCOMPARE(value, quint16(0));
    QCOMPARE(rig.modals.last(), QStringLiteral("ERRFORM"));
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
    TSerialsetup& window = rig.wiring->setupWindow();
    window.show();
    window.TestComClick();
    const QString dir = QStringLiteral(KX_SCREENSHOT_DIR);
    QDir().mkpath(dir);
    QVERIFY(window.grab().save(dir + QStringLiteral("/TSerialsetup.png")));
    window.hide();
}

QTEST_MAIN(TestLinkWiring)
#include "tst_linkwiring.moc"
