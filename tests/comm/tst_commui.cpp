#include "comm/DriveLink.h"
#include "comm/PortDeviceMap.h"
#include "comm/SerialSettings.h"
#include "comm/ui/CommErrorWindow.h"
#include "comm/ui/SerialSetupWindow.h"
#include "services/EventLog.h"
#include "services/ScriptedPrompt.h"
#include "services/SettingsStore.h"
#include "sim/DriveBus.h"
#include "sim/SimulatedPort.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace kx;

namespace {

// The setup window over a simulated bus on Com1, with short link periods.
struct Rig
{
    QTemporaryDir dir;
    SettingsStore store{dir.filePath(QStringLiteral("kx.ini"))};
    SerialSettings settings;
    ScriptedPrompt prompt;
    EventLog log;
    DriveBus bus;
    SimulatedPort port{bus, 1};
    DriveLink link{settings, prompt, log};
    PortDeviceMap devices;
    SerialSetupWindow window{link, store, prompt, log, &devices};
    int beeps = 0;

    explicit Rig(std::initializer_list<int> stations = {1})
    {
        for (int s : stations)
            bus.addStation(s, 1, 4);
        bus.setPacing(false);
        bus.setLatencyMs(0);
        bus.setEcho(false);
        link.setPort(&port);
        link.clock().setTestPeriods(2, 1);
        // Com1, no echo, no pause before sends.
        store.writeString(serialSettingsKey(), serialSettingsSection(), QStringLiteral("PORT"), QStringLiteral("0"));
        store.writeString(serialSettingsKey(), serialSettingsSection(), QStringLiteral("ECHOBACK"), QStringLiteral("0"));
        store.writeString(serialSettingsKey(), serialSettingsSection(), QStringLiteral("TRANSMISSION_DELAY"),
                          QStringLiteral("0"));
        window.beep = [this] { ++beeps; };
        window.prepareToShow();
    }
    template <typename T>
    T* find(const char* name) { return window.findChild<T*>(QLatin1String(name)); }
    QLineEdit* field(const char* name) { return find<QLineEdit>(name); }
    QString stored(const char* value)
    {
        return store.readString(serialSettingsKey(), serialSettingsSection(), QLatin1String(value), QString());
    }
};

} // namespace

class TestCommUi : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyControlIsThere();
    void fieldsTakeOnlyDigits();
    void stopBitsAndParityAreCoupled_data();
    void stopBitsAndParityAreCoupled();
    void fieldChecksResetOutOfRange_data();
    void fieldChecksResetOutOfRange();
    void acceptGoesOnlineAndSaves();
    void acceptWithBadAddressSavesButDoesNotApply();
    void acceptOnUnopenablePortAsks();
    void testReachesHundredPercent();
    void testStopsAtFirstFailure();
    void cancelClosesPortOpenedByTest();
    void cancelRestoresOnlineLink();
    void scanFindsStations();
    void scanAbortedBeforeAnyAnswer();
    void devicePathFollowsPort();
    void errorWindowChoices();
};

void TestCommUi::everyControlIsThere()
{
    Rig rig;
    for (const char* name : {"RS232L", "RS485L", "RS422L", "USB", "ECHOB", "SER1", "SER2", "SER3", "SER4", "Comport",
                             "BAUDR", "PARITY", "DATAFORMAT", "STOPBITS", "RESPONSE", "TRANSMIT_DELAY", "Address",
                             "Automatic", "AbortScan", "TestCom", "RXLIGHT", "TXLIGHT", "PBAR1", "PERC", "OkBtn",
                             "CANCEL", "HELP", "ComDevice"})
        QVERIFY2(rig.window.findChild<QWidget*>(QLatin1String(name)), name);
    QCOMPARE(rig.window.windowTitle(), QStringLiteral("Communications Setup"));
    QVERIFY(!rig.find<QPushButton>("AbortScan")->isEnabled());
    QCOMPARE(rig.find<QComboBox>("STOPBITS")->currentIndex(), 1); // 2 stop bits by default
}

void TestCommUi::fieldsTakeOnlyDigits()
{
    Rig rig;
    rig.window.show();
    QLineEdit* address = rig.field("Address");
    address->setFocus();
    address->clear();
    rig.prompt.clear();
    QTest::keyClicks(address, QStringLiteral("1a-2"));
    QCOMPARE(address->text(), QStringLiteral("12"));
    QCOMPARE(rig.beeps, 2);
    QTest::keyClick(address, Qt::Key_Backspace);
    QCOMPARE(address->text(), QStringLiteral("1"));
    rig.window.hide();
}

void TestCommUi::stopBitsAndParityAreCoupled_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<QString>("other");
    QTest::addColumn<int>("expected");
    QTest::newRow("1 stop bit -> even") << "STOPBITS" << 0 << "PARITY" << 2;
    QTest::newRow("2 stop bits -> none") << "STOPBITS" << 1 << "PARITY" << 0;
    QTest::newRow("no parity -> 2 stop bits") << "PARITY" << 0 << "STOPBITS" << 1;
    QTest::newRow("odd -> 1 stop bit") << "PARITY" << 1 << "STOPBITS" << 0;
    QTest::newRow("even -> 1 stop bit") << "PARITY" << 2 << "STOPBITS" << 0;
}

void TestCommUi::stopBitsAndParityAreCoupled()
{
    QFETCH(QString, list);
    QFETCH(int, chosen);
    QFETCH(QString, other);
    QFETCH(int, expected);
    Rig rig;
    auto* box = rig.window.findChild<QComboBox*>(list);
    auto* coupled = rig.window.findChild<QComboBox*>(other);
    coupled->setCurrentIndex(expected == 0 ? 1 : 0);
    box->setCurrentIndex(chosen);
    Q_EMIT box->activated(chosen);
    QCOMPARE(coupled->currentIndex(), expected);
}

void TestCommUi::fieldChecksResetOutOfRange_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<QString>("restored");
    QTest::newRow("address 32") << "Address" << "32" << "Address ranges from 1 - MAX_INVERTER_NETWORK" << "1";
    QTest::newRow("address 0") << "Address" << "0" << "Address ranges from 1 - MAX_INVERTER_NETWORK" << "1";
    QTest::newRow("response 4") << "RESPONSE" << "4" << "Response delay range 5 - 2000 ms" << "10";
    QTest::newRow("transmit 101") << "TRANSMIT_DELAY" << "101" << "Transmission delay range 0 - 100 ms" << "0";
}

void TestCommUi::fieldChecksResetOutOfRange()
{
    QFETCH(QString, name);
    QFETCH(QString, typed);
    QFETCH(QString, warning);
    QFETCH(QString, restored);
    Rig rig;
    rig.window.show();
    auto* field = rig.window.findChild<QLineEdit*>(name);
    field->setText(typed);
    rig.prompt.clear();
    // Leaving the field checks it.
    QFocusEvent leave(QEvent::FocusOut);
    QCoreApplication::sendEvent(field, &leave);
    QCOMPARE(rig.prompt.texts(), QStringList{warning});
    QCOMPARE(field->text(), restored);
    QCOMPARE(rig.beeps, 1);
    rig.window.hide();
}

void TestCommUi::acceptGoesOnlineAndSaves()
{
    Rig rig;
    rig.field("Address")->setText(QStringLiteral("7"));
    rig.find<QComboBox>("BAUDR")->setCurrentIndex(3);
    rig.find<QRadioButton>("RS485L")->setChecked(true);
    rig.window.acceptSettings();
    QVERIFY(rig.link.Online());
    QCOMPARE(rig.port.lineSettings().baudRate, 9600);
    QCOMPARE(rig.settings.stationAddress, 7);
    QCOMPARE(rig.settings.connectionType, 2);
    QCOMPARE(rig.stored("ADDRESS"), QStringLiteral("7"));
    QCOMPARE(rig.stored("TYPE"), QStringLiteral("2"));
    QVERIFY(rig.log.lines().last().endsWith(QStringLiteral("Communication ONLINE, RS485")));
    QCOMPARE(rig.window.result(), int(QDialog::Accepted));
}

void TestCommUi::acceptWithBadAddressSavesButDoesNotApply()
{
    Rig rig;
    rig.field("Address")->setText(QStringLiteral("32"));
    rig.find<QComboBox>("BAUDR")->setCurrentIndex(3);
    rig.window.acceptSettings();
    QCOMPARE(rig.prompt.texts(), QStringList{QStringLiteral("Address ranges from 1 - MAX_INVERTER_NETWORK")});
    QCOMPARE(rig.field("Address")->text(), QStringLiteral("1"));
    QVERIFY(!rig.link.Online());
    QCOMPARE(rig.settings.baudIndex, 1);
    QCOMPARE(rig.stored("BAUDRATE"), QStringLiteral("1"));
    QCOMPARE(rig.window.result(), int(QDialog::Accepted));
}

void TestCommUi::acceptOnUnopenablePortAsks()
{
    Rig rig;
    rig.find<QComboBox>("Comport")->setCurrentIndex(4); // the simulator sits on Com1 only
    rig.prompt.queueAnswer(PromptAnswer::Ok);
    rig.prompt.queueAnswer(PromptAnswer::No);
    rig.window.setResult(-1);
    rig.window.acceptSettings();
    QCOMPARE(rig.prompt.texts(), (QStringList{QStringLiteral("Unable to open the selected Communication port!"),
                                               QStringLiteral("Communication port not opened!, Ignore?")}));
    QCOMPARE(rig.window.result(), -1); // No keeps the window open, nothing saved
    QCOMPARE(rig.stored("PORT"), QStringLiteral("0"));

    rig.prompt.queueAnswer(PromptAnswer::Ok);
    rig.prompt.queueAnswer(PromptAnswer::Yes);
    rig.window.acceptSettings();
    QVERIFY(rig.log.lines().filter(QStringLiteral("Communication OFFLINE, Invalid communication port selected")).size() == 1);
    QCOMPARE(rig.stored("PORT"), QStringLiteral("4"));
}

void TestCommUi::testReachesHundredPercent()
{
    Rig rig;
    int sent = 0;
    QObject::connect(&rig.link, &DriveLink::frameSent, [&] { ++sent; });
    rig.window.testCommunication();
    QCOMPARE(rig.find<QLabel>("PERC")->text(), QStringLiteral("100 %"));
    QCOMPARE(rig.find<QProgressBar>("PBAR1")->value(), 100);
    QCOMPARE(sent, 10);
    QVERIFY(rig.find<QPushButton>("OkBtn")->isEnabled());
    QVERIFY(!rig.find<QLabel>("RXLIGHT")->isEnabled());
    // Testing stores nothing.
    QCOMPARE(rig.stored("ADDRESS"), QStringLiteral(""));
}

void TestCommUi::testStopsAtFirstFailure()
{
    Rig rig;
    rig.bus.injectFault(BusFault::None, 3);    // three good rounds
    rig.bus.injectFault(BusFault::NoReply, 5); // the fourth fails; the window's Abort ends the test
    rig.window.testCommunication();
    QCOMPARE(rig.find<QLabel>("PERC")->text(), QStringLiteral("30 %"));
    QCOMPARE(rig.find<QProgressBar>("PBAR1")->value(), 30);
    QVERIFY(rig.prompt.texts().join(QString()).contains(QStringLiteral("No message received!")));
}

void TestCommUi::cancelClosesPortOpenedByTest()
{
    Rig rig;
    QVERIFY(!rig.link.Online());
    rig.window.testCommunication();
    QVERIFY(rig.link.Online());
    rig.window.discardSettings();
    QVERIFY(!rig.link.Online());
    QVERIFY(!rig.port.isOpen());
}

void TestCommUi::cancelRestoresOnlineLink()
{
    Rig rig;
    rig.window.acceptSettings();
    QVERIFY(rig.link.Online());
    rig.window.prepareToShow();
    rig.find<QComboBox>("BAUDR")->setCurrentIndex(0);
    rig.window.testCommunication(); // reprograms the line from the controls
    QCOMPARE(rig.port.lineSettings().baudRate, 1200);
    rig.window.discardSettings();
    QVERIFY(rig.link.Online());
    QCOMPARE(rig.port.lineSettings().baudRate, 2400);
    QCOMPARE(rig.find<QComboBox>("BAUDR")->currentIndex(), 1);
}

void TestCommUi::scanFindsStations()
{
    Rig rig({3, 7});
    rig.prompt.queueAnswer(PromptAnswer::Yes); // continue after 3
    rig.prompt.queueAnswer(PromptAnswer::No);  // stop at 7
    rig.window.scanAddresses();
    QCOMPARE(rig.prompt.texts(), (QStringList{QStringLiteral("Drive found at address: 3\nContinue searching?"),
                                               QStringLiteral("Drive found at address: 7\nContinue searching?")}));
    QCOMPARE(rig.field("Address")->text(), QStringLiteral("7"));
    QVERIFY(rig.field("Address")->isEnabled());
    QVERIFY(!rig.find<QPushButton>("AbortScan")->isEnabled());
    QCOMPARE(rig.settings.stationAddress, 1); // only Accept takes it
}

void TestCommUi::scanAbortedBeforeAnyAnswer()
{
    Rig rig({});
    QTimer::singleShot(0, rig.find<QPushButton>("AbortScan"), &QPushButton::click);
    rig.window.scanAddresses();
    QCOMPARE(rig.field("Address")->text(), QStringLiteral("254"));
    QVERIFY(rig.prompt.texts().isEmpty());
}

void TestCommUi::devicePathFollowsPort()
{
    Rig rig;
    auto* device = rig.find<QComboBox>("ComDevice");
    rig.find<QComboBox>("Comport")->setCurrentIndex(2);
    device->setCurrentText(QStringLiteral("/dev/ttyUSB7"));
    rig.find<QComboBox>("Comport")->setCurrentIndex(0);
    QVERIFY(device->currentText() != QStringLiteral("/dev/ttyUSB7"));
    rig.find<QComboBox>("Comport")->setCurrentIndex(2);
    QCOMPARE(device->currentText(), QStringLiteral("/dev/ttyUSB7"));
    rig.prompt.setFallbackAnswer(PromptAnswer::Yes); // Com3 has no simulator behind it
    rig.window.acceptSettings();
    PortDeviceMap reloaded;
    reloaded.load(rig.store);
    QCOMPARE(reloaded.device(3), QStringLiteral("/dev/ttyUSB7"));
}

void TestCommUi::errorWindowChoices()
{
    CommErrorWindow window;
    QString press;
    window.runModal = [&](QDialog& d) {
        auto* label = d.findChild<QLabel*>(QStringLiteral("ErrMes2"));
        Q_UNUSED(label);
        if (press == QLatin1String("close")) {
            d.close();
            return 0;
        }
        if (press == QLatin1String("esc")) {
            QTest::keyClick(&d, Qt::Key_Escape);
            return 0;
        }
        auto* button = d.findChild<QPushButton*>(press);
        if (button->isEnabled())
            button->click();
        else
            d.close();
        return 0;
    };
    press = QStringLiteral("close");
    QCOMPARE(window.ask(QStringLiteral("x"), false), CommErrorChoice::Abort); // nothing chosen yet
    press = QStringLiteral("RetryB");
    QCOMPARE(window.ask(QStringLiteral("No message received!"), false), CommErrorChoice::Retry);
    QCOMPARE(window.findChild<QLabel*>(QStringLiteral("ErrMes2"))->text(), QStringLiteral("No message received!"));
    press = QStringLiteral("close");
    QCOMPARE(window.ask(QStringLiteral("x"), true), CommErrorChoice::Retry); // repeats the last choice
    press = QStringLiteral("Ignore");
    QCOMPARE(window.ask(QStringLiteral("x"), true), CommErrorChoice::Ignore);
    QCOMPARE(window.ask(QStringLiteral("x"), false), CommErrorChoice::Retry); // Ignore disabled
    press = QStringLiteral("esc");
    QCOMPARE(window.ask(QStringLiteral("x"), true), CommErrorChoice::Abort);
}

QTEST_MAIN(TestCommUi)
#include "tst_commui.moc"
