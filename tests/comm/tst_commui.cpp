/*
 * Tests the serial setup window and the comm error window, mostly against simulated drives. Each
 * test builds a fresh Rig: a settings store in a temporary directory preloaded for Com1 with no
 * echo and no send delay, a DriveBus with stations behind a SimulatedPort, and a DriveLink and
 * SerialSetupWindow wired to them. ScriptedPrompt records every message and hands out queued
 * answers, and the beep hook counts beeps. Tests act through the window's slots or simulated
 * input, then check controls by object name, the link's state, the port's line settings and the
 * stored values. The TCP test instead connects a real socket port to a local gateway server.
 */
#include "comm/DriveLink.h"
#include "comm/PortDeviceMap.h"
#include "comm/SerialSettings.h"
#include "comm/SystemSerialPort.h"
#include "comm/ui/CommErrorWindow.h"
#include "comm/ui/SerialSetupWindow.h"
#include "services/EventLog.h"
#include "services/ScriptedPrompt.h"
#include "services/SettingsStore.h"
#include "sim/DriveBus.h"
#include "sim/SimulatedPort.h"
#include "sim/TcpBusServer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QtTest>

#include <QFile>

using namespace kx;

namespace {

// With KX_SCREENSHOT_DIR set, a picture of the window for the review of its look.
void screenshot(QWidget& window, const char* name)
{
    // An empty or unset variable means no picture is taken.
    const QString dir = qEnvironmentVariable("KX_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        window.grab().save(dir + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
}

// The setup window over a simulated bus on Com1, with short link periods.
struct Rig
{
    // Members are built in declaration order, so the directory exists before the store uses its
    // path, and the port and link exist before the window that takes them.
    QTemporaryDir dir;
    SettingsStore store{dir.filePath(QStringLiteral("kx.ini"))};
    SerialSettings settings;
    ScriptedPrompt prompt;
    EventLog log;
    DriveBus bus;
    SimulatedPort port{bus, 1};
    DriveLink link{settings, prompt, log};
    // Holds the device path chosen for each Com port; the window reads and saves it.
    PortDeviceMap devices;
    SerialSetupWindow window{link, store, prompt, log, &devices};
    // Incremented by the beep hook in place of a real sound.
    int beeps = 0;

    // Each listed number becomes a drive station on the bus; an empty list leaves the bus with no
    // drive at all.
    explicit Rig(std::initializer_list<int> stations = {1})
    {
        for (int s : stations)
            bus.addStation(s, 1, 4);
        // No pacing, latency or echo, so every reply arrives at once.
        bus.setPacing(false);
        bus.setLatencyMs(0);
        bus.setEcho(false);
        link.setPort(&port);
        link.clock().setTestPeriods(2, 1);
        // Com1, no echo, no pause before sends.
        store.writeString(serialSettingsKey(), serialSettingsSection(), QStringLiteral("PORT"),
                          QStringLiteral("0"));
        // Written before prepareToShow so that the controls load these values.
        store.writeString(serialSettingsKey(), serialSettingsSection(), QStringLiteral("ECHOBACK"),
                          QStringLiteral("0"));
        store.writeString(serialSettingsKey(), serialSettingsSection(), QStringLiteral("TRANSMISSION_DELAY"),
                          QStringLiteral("0"));
        // Replaced so that tests can count rejected input.
        window.beep = [this] { ++beeps; };
        // Loads the controls from the store, so it must come after the writes above.
        window.prepareToShow();
    }
    // Looks a control up by object name and returns null when none matches.
    template <typename T> T* find(const char* name) { return window.findChild<T*>(QLatin1String(name)); }
    QLineEdit* field(const char* name) { return find<QLineEdit>(name); }
    // Returns an empty string for a key never written, which tests use to prove that nothing was
    // saved.
    QString stored(const char* value)
    {
        return store.readString(serialSettingsKey(), serialSettingsSection(), QLatin1String(value),
                                QString());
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
    void tcpMediumReachesAGateway();
    void errorWindowChoices();
    void findDriveFillsTheSettingsIn();
    void findDriveAborted();
    void portsNameTheirDevices();
    void fitsTheScreen();
};

void TestCommUi::everyControlIsThere()
{
    Rig rig;
    // Every object name must exist; the name doubles as the failure message.
    for (const char* name :
         {"RS232L",   "RS485L",         "RS422L",  "USB",       "ECHOB",     "SER1",       "SER2",
          "SER3",     "SER4",           "Comport", "BAUDR",     "PARITY",    "DATAFORMAT", "STOPBITS",
          "RESPONSE", "TRANSMIT_DELAY", "Address", "Automatic", "AbortScan", "TestCom",    "RXLIGHT",
          "TXLIGHT",  "PBAR1",          "PERC",    "OkBtn",     "CANCEL",    "HELP",       "ComDevice"})
        QVERIFY2(rig.window.findChild<QWidget*>(QLatin1String(name)), name);
    QCOMPARE(rig.window.windowTitle(), QStringLiteral("Communications Setup"));
    // Abort scan stays disabled until a scan is running.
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
    // 'a' and '-' are refused with a beep each, so "1a-2" leaves "12" and 2 beeps.
    QTest::keyClicks(address, QStringLiteral("1a-2"));
    QCOMPARE(address->text(), QStringLiteral("12"));
    QCOMPARE(rig.beeps, 2);
    // Editing keys still work while other input is filtered.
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
    // Choosing either list sets the other: 1 stop bit pairs with even parity, 2 stop bits with
    // none, and odd or even parity with 1 stop bit.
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
    // Starts the coupled list away from the expected index (1 when 0 is expected, otherwise 0), so
    // the default alone cannot pass.
    coupled->setCurrentIndex(expected == 0 ? 1 : 0);
    box->setCurrentIndex(chosen);
    // setCurrentIndex does not emit activated, the user-choice signal the window reacts to, so it
    // is emitted by hand.
    Q_EMIT box->activated(chosen);
    QCOMPARE(coupled->currentIndex(), expected);
}

void TestCommUi::fieldChecksResetOutOfRange_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<QString>("restored");
    // Addresses 32 and 0 fall outside the range and return to 1; response 4 is below 5 and returns
    // to 10; transmit 101 is above 100 and returns to 0.
    QTest::newRow("address 32") << "Address"
                                << "32"
                                << "Address ranges from 1 - MAX_INVERTER_NETWORK"
                                << "1";
    QTest::newRow("address 0") << "Address"
                               << "0"
                               << "Address ranges from 1 - MAX_INVERTER_NETWORK"
                               << "1";
    QTest::newRow("response 4") << "RESPONSE"
                                << "4"
                                << "Response delay range 5 - 2000 ms"
                                << "10";
    QTest::newRow("transmit 101") << "TRANSMIT_DELAY"
                                  << "101"
                                  << "Transmission delay range 0 - 100 ms"
                                  << "0";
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
    // Cleared so that only the focus-out warning is compared.
    rig.prompt.clear();
    // Leaving the field checks it.
    QFocusEvent leave(QEvent::FocusOut);
    // Sent straight to the field, so no real focus change or window focus is needed.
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
    // Baud index 3 is 9600, as the port's line settings show after Accept.
    rig.find<QComboBox>("BAUDR")->setCurrentIndex(3);
    // RS485 becomes connection type 2 in both the settings and the store.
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
    // Address 32 brings the range warning and resets the field to 1. The baud choice of index 3 is
    // not taken either: the settings and the store hold index 1, the link stays offline, and the
    // result is still Accepted.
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
    // Ok dismisses the open failure, then No refuses to ignore it.
    rig.find<QComboBox>("Comport")->setCurrentIndex(4); // the simulator sits on Com1 only
    rig.prompt.queueAnswer(PromptAnswer::Ok);
    rig.prompt.queueAnswer(PromptAnswer::No);
    // Set to -1 so that an unchanged result proves the window did not close.
    rig.window.setResult(-1);
    rig.window.acceptSettings();
    QCOMPARE(rig.prompt.texts(),
             (QStringList{QStringLiteral("Unable to open the selected Communication port!"),
                          QStringLiteral("Communication port not opened!, Ignore?")}));
    QCOMPARE(rig.window.result(), -1); // No keeps the window open, nothing saved
    QCOMPARE(rig.stored("PORT"), QStringLiteral("0"));

    // This time Yes accepts the unopened port: one offline line in the log, and Com port index 4
    // is stored.
    rig.prompt.queueAnswer(PromptAnswer::Ok);
    rig.prompt.queueAnswer(PromptAnswer::Yes);
    rig.window.acceptSettings();
    QVERIFY(rig.log.lines()
                .filter(QStringLiteral("Communication OFFLINE, Invalid communication port selected"))
                .size() == 1);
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
    // Ten frames make 100 %, so each round adds 10 %.
    QCOMPARE(sent, 10);
    QVERIFY(rig.find<QPushButton>("OkBtn")->isEnabled());
    // The receive light is off once the test has ended.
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
    // Three good rounds at 10 % each leave the bar at 30 %.
    QCOMPARE(rig.find<QLabel>("PERC")->text(), QStringLiteral("30 %"));
    QCOMPARE(rig.find<QProgressBar>("PBAR1")->value(), 30);
    QVERIFY(rig.prompt.texts().join(QString()).contains(QStringLiteral("No message received!")));
}

void TestCommUi::cancelClosesPortOpenedByTest()
{
    Rig rig;
    QVERIFY(!rig.link.Online());
    // Testing while offline opens the port and brings the link online.
    rig.window.testCommunication();
    QVERIFY(rig.link.Online());
    // Cancel closes the port again, because the link was not online before the window opened.
    rig.window.discardSettings();
    QVERIFY(!rig.link.Online());
    QVERIFY(!rig.port.isOpen());
}

void TestCommUi::cancelRestoresOnlineLink()
{
    Rig rig;
    rig.window.acceptSettings();
    QVERIFY(rig.link.Online());
    // Reloads the controls as for a new showing, starting from the accepted 2400 baud line.
    rig.window.prepareToShow();
    // Index 0 is 1200 baud.
    rig.find<QComboBox>("BAUDR")->setCurrentIndex(0);
    rig.window.testCommunication(); // reprograms the line from the controls
    QCOMPARE(rig.port.lineSettings().baudRate, 1200);
    // Cancel puts back the accepted line and control: 2400 baud at index 1, link still online.
    rig.window.discardSettings();
    QVERIFY(rig.link.Online());
    QCOMPARE(rig.port.lineSettings().baudRate, 2400);
    QCOMPARE(rig.find<QComboBox>("BAUDR")->currentIndex(), 1);
}

void TestCommUi::scanFindsStations()
{
    Rig rig({3, 7});
    // Each drive found asks whether to go on; Yes continues the scan and No ends it, leaving the
    // last address found in the field.
    rig.prompt.queueAnswer(PromptAnswer::Yes); // continue after 3
    rig.prompt.queueAnswer(PromptAnswer::No);  // stop at 7
    rig.window.scanAddresses();
    QCOMPARE(rig.prompt.texts(),
             (QStringList{QStringLiteral("Drive found at address: 3\nContinue searching?"),
                          QStringLiteral("Drive found at address: 7\nContinue searching?")}));
    QCOMPARE(rig.field("Address")->text(), QStringLiteral("7"));
    QVERIFY(rig.field("Address")->isEnabled());
    QVERIFY(!rig.find<QPushButton>("AbortScan")->isEnabled());
    QCOMPARE(rig.settings.stationAddress, 1); // only Accept takes it
}

void TestCommUi::scanAbortedBeforeAnyAnswer()
{
    Rig rig({});
    // A zero-delay timer fires only once scanAddresses runs the event loop, so Abort is clicked
    // before any station could answer; the field then reads 254 and no prompt appears.
    QTimer::singleShot(0, rig.find<QPushButton>("AbortScan"), &QPushButton::click);
    rig.window.scanAddresses();
    QCOMPARE(rig.field("Address")->text(), QStringLiteral("254"));
    QVERIFY(rig.prompt.texts().isEmpty());
}

void TestCommUi::devicePathFollowsPort()
{
    Rig rig;
    auto* device = rig.find<QComboBox>("ComDevice");
    // Index 2 is Com3; the path typed for it is hidden when Com1 is selected and comes back for
    // Com3.
    rig.find<QComboBox>("Comport")->setCurrentIndex(2);
    device->setCurrentText(QStringLiteral("/dev/ttyUSB7"));
    rig.find<QComboBox>("Comport")->setCurrentIndex(0);
    QVERIFY(device->currentText() != QStringLiteral("/dev/ttyUSB7"));
    rig.find<QComboBox>("Comport")->setCurrentIndex(2);
    QCOMPARE(device->currentText(), QStringLiteral("/dev/ttyUSB7"));
    // Every open-failure question is answered Yes, so Accept still saves.
    rig.prompt.setFallbackAnswer(PromptAnswer::Yes); // Com3 has no simulator behind it
    rig.window.acceptSettings();
    // Loading a fresh map from the store proves that the path was saved under port number 3.
    PortDeviceMap reloaded;
    reloaded.load(rig.store);
    QCOMPARE(reloaded.device(3), QStringLiteral("/dev/ttyUSB7"));
}

void TestCommUi::errorWindowChoices()
{
    CommErrorWindow window;
    QString press;
    // Replaces the modal loop: "close" closes the dialog, "esc" presses Escape, and any other
    // value clicks the button of that name, or closes the dialog when the button is disabled.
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
    QCOMPARE(window.findChild<QLabel*>(QStringLiteral("ErrMes2"))->text(),
             QStringLiteral("No message received!"));
    press = QStringLiteral("close");
    QCOMPARE(window.ask(QStringLiteral("x"), true), CommErrorChoice::Retry); // repeats the last choice
    press = QStringLiteral("Ignore");
    QCOMPARE(window.ask(QStringLiteral("x"), true), CommErrorChoice::Ignore);
    // Closing here gives Retry, not the Ignore chosen just before.
    QCOMPARE(window.ask(QStringLiteral("x"), false), CommErrorChoice::Retry); // Ignore disabled
    press = QStringLiteral("esc");
    // Escape gives Abort even after earlier choices.
    QCOMPARE(window.ask(QStringLiteral("x"), true), CommErrorChoice::Abort);
}

void TestCommUi::tcpMediumReachesAGateway()
{
    DriveBus bus;
    bus.setPacing(false);
    bus.setLatencyMs(0);
    bus.addStation(1, 1, 4);
    // A gateway speaking MBAP over TCP; port 0 lets the system pick a free port.
    TcpBusServer gateway(bus, TcpBusServer::Mode::Mbap);
    QVERIFY(gateway.listen(QHostAddress::LocalHost, 0));

    QTemporaryDir dir;
    SettingsStore store(dir.filePath(QStringLiteral("kx.ini")));
    store.writeString(serialSettingsKey(), serialSettingsSection(), QStringLiteral("ECHOBACK"),
                      QStringLiteral("0"));
    store.writeString(serialSettingsKey(), serialSettingsSection(), QStringLiteral("TRANSMISSION_DELAY"),
                      QStringLiteral("0"));
    SerialSettings settings;
    ScriptedPrompt prompt;
    EventLog log;
    // A real port object, since the TCP medium goes through a socket rather than the simulator.
    SystemSerialPort port;
    DriveLink link(settings, prompt, log);
    link.setPort(&port);
    link.clock().setTestPeriods(20, 1);
    PortDeviceMap devices;
    SerialSetupWindow window(link, store, prompt, log, &devices);
    window.beep = [] {};
    window.prepareToShow();
    window.show();
    auto find = [&](const char* name) { return window.findChild<QWidget*>(QLatin1String(name)); };

    QVERIFY(find("MediumGroup")->isVisible());
    // The second medium button is disabled in this setup.
    QVERIFY(!find("SER2")->isEnabled());
    QVERIFY(find("Comport")->isVisible());
    QVERIFY(!find("TCPHOST")->isVisible());
    // SER4 picks the TCP medium, which swaps the Com port list for the host and port fields.
    qobject_cast<QRadioButton*>(find("SER4"))->setChecked(true);
    QVERIFY(!find("Comport")->isVisible());
    QVERIFY(find("TCPHOST")->isVisible());

    // An address that is not one keeps the window open.
    window.acceptSettings();
    // With no host typed, Accept shows this hint and leaves the window open and the link offline.
    QCOMPARE(prompt.texts(), QStringList{QStringLiteral(
                                 "Enter the gateway's host name or address and a port from 1 to 65535.")});
    QVERIFY(window.result() != int(QDialog::Accepted));
    QVERIFY(!link.Online());

    qobject_cast<QLineEdit*>(find("TCPHOST"))->setText(QStringLiteral("127.0.0.1"));
    qobject_cast<QLineEdit*>(find("TCPPORT"))->setText(QString::number(gateway.port()));
    // Testing uses the typed host and port before anything is accepted.
    window.testCommunication();
    QCOMPARE(qobject_cast<QLabel*>(find("PERC"))->text(), QStringLiteral("100 %"));

    prompt.clear();
    window.acceptSettings();
    QVERIFY(prompt.texts().isEmpty());
    QVERIFY(link.Online());
    QCOMPARE(window.result(), int(QDialog::Accepted));
    auto stored = [&](const char* name) {
        return store.readString(serialSettingsKey(), serialSettingsSection(), QLatin1String(name), QString());
    };
    // The TCP medium is stored as 3, with TCPMODBUS set to 1.
    QCOMPARE(stored("MEDIUM"), QStringLiteral("3"));
    QCOMPARE(stored("TCPHOST"), QStringLiteral("127.0.0.1"));
    QCOMPARE(stored("TCPPORT"), QString::number(gateway.port()));
    QCOMPARE(stored("TCPMODBUS"), QStringLiteral("1"));
    quint16 value = 0;
    // A register read over the accepted link reaches station 1 through the gateway.
    QVERIFY(link.ReadRegister(1, 257, value));
    QCOMPARE(value, quint16(1));

    // Loaded again, the medium and gateway come back as they were.
    SerialSettings reloaded;
    QVERIFY(LoadSerialSettings(reloaded, store));
    // The reloaded settings name the gateway as a modbus-tcp address built from host and port.
    QCOMPARE(reloaded.networkAddress(), QStringLiteral("modbus-tcp://127.0.0.1:%1").arg(gateway.port()));
    // Takes the link offline before the locals are destroyed in reverse order.
    link.GoOffline();
}

// A drive set to 4800 baud, even parity, 1 stop bit at station 7: Find drive tries the settings
// with progress, and the first that answers is typed into the controls (not yet stored).
void TestCommUi::findDriveFillsTheSettingsIn()
{
    Rig rig({7});
    // The fields are baud, parity, data bits and stop bits: 4800, even, 8, 1.
    rig.port.setDrivesLine(LineSettings{4800, 2, 8, 1});
    // 5 ms is the lowest response delay allowed, which keeps each failed try short.
    rig.field("RESPONSE")->setText(QStringLiteral("5"));
    auto* bar = rig.find<QProgressBar>("FINDBAR");
    int steps = 0;
    // Runs on every progress step, so the button states are checked while the search is still
    // going.
    connect(bar, &QProgressBar::valueChanged, this, [&] {
        ++steps;
        // While it runs the window's other buttons wait.
        QVERIFY(!rig.find<QPushButton>("OkBtn")->isEnabled());
        QVERIFY(rig.find<QPushButton>("AbortFind")->isEnabled());
        if (bar->value() == 40)
            screenshot(rig.window, "serial-setup-finding");
    });
    QTest::mouseClick(rig.find<QPushButton>("FindDrive"), Qt::LeftButton);
    QCOMPARE(rig.find<QComboBox>("BAUDR")->currentText(), QStringLiteral("4800"));
    QCOMPARE(rig.find<QComboBox>("PARITY")->currentText(), QStringLiteral("Even Parity"));
    QCOMPARE(rig.find<QComboBox>("STOPBITS")->currentText(), QStringLiteral("1 Stop Bit"));
    QCOMPARE(rig.find<QComboBox>("DATAFORMAT")->currentText(), QStringLiteral("8 Bits"));
    QCOMPARE(rig.field("Address")->text(), QStringLiteral("7"));
    QCOMPARE(rig.find<QLabel>("FINDSTATUS")->text(), QStringLiteral("Drive found at address 7 on 4800 8E1"));
    // More than ten steps show that the progress moved through the settings tried.
    QVERIFY(steps > 10);
    QVERIFY(rig.find<QPushButton>("OkBtn")->isEnabled());
    QVERIFY(!rig.find<QPushButton>("AbortFind")->isEnabled());
    // The settings become the link's only on Accept; the link has its port back.
    QCOMPARE(rig.link.port(), static_cast<SerialPort*>(&rig.port));
    QCOMPARE(rig.stored("BAUDRATE"), QString());
    QTest::mouseClick(rig.find<QPushButton>("OkBtn"), Qt::LeftButton);
    // Baud index 2 is 4800, after 1200 at 0 and 2400 at 1.
    QCOMPARE(rig.stored("BAUDRATE"), QStringLiteral("2"));
    QCOMPARE(rig.stored("PARITY"), QStringLiteral("2"));
    QCOMPARE(rig.stored("STOPBITS"), QStringLiteral("1"));
    QCOMPARE(rig.stored("ADDRESS"), QStringLiteral("7"));
}

void TestCommUi::findDriveAborted()
{
    Rig rig({3});
    // The drive listens only on the last setting tried, so nothing can answer before the abort.
    rig.port.setDrivesLine(LineSettings{1200, 1, 8, 2}); // the last setting tried
    rig.field("RESPONSE")->setText(QStringLiteral("5"));
    const QString address = rig.field("Address")->text();
    auto* bar = rig.find<QProgressBar>("FINDBAR");
    // Abort is clicked as soon as the bar reaches 2.
    connect(bar, &QProgressBar::valueChanged, this, [&](int value) {
        if (value >= 2)
            QTest::mouseClick(rig.find<QPushButton>("AbortFind"), Qt::LeftButton);
    });
    QTest::mouseClick(rig.find<QPushButton>("FindDrive"), Qt::LeftButton);
    QCOMPARE(rig.find<QLabel>("FINDSTATUS")->text(), QStringLiteral("Search aborted"));
    QVERIFY(bar->value() < 50);
    // An aborted search leaves the address field as it was.
    QCOMPARE(rig.field("Address")->text(), address);
    QVERIFY(rig.find<QPushButton>("OkBtn")->isEnabled());
    QVERIFY(rig.find<QPushButton>("FindDrive")->isEnabled());
    QCOMPARE(rig.link.port(), static_cast<SerialPort*>(&rig.port));
}

// A USB adapter is named by maker, product and serial number from its stable name; Comport shows
// each port's device beside it.
void TestCommUi::portsNameTheirDevices()
{
    QTemporaryDir root;
    QVERIFY(QDir(root.path()).mkpath(QStringLiteral("serial/by-id")));
    for (const char* name : {"ttyUSB0", "ttyS0"}) {
        QFile f(root.filePath(QLatin1String(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    const QString stable =
        root.filePath(QStringLiteral("serial/by-id/usb-FTDI_FT232R_USB_UART_A12345-if00-port0"));
    // A relative by-id link pointing at ttyUSB0, in the form of an adapter's stable name.
    QVERIFY(QFile::link(QStringLiteral("../../ttyUSB0"), stable));
    const QString usb = root.filePath(QStringLiteral("ttyUSB0"));
    // From the plain device, the by-id link is found and its name turned into maker, product and
    // serial.
    QCOMPARE(PortDeviceMap::describeDevice(usb, root.path()),
             usb + QStringLiteral(" (FTDI FT232R USB UART, serial A12345)"));
    // From the by-id name, the description starts with the canonical path of its target.
    QCOMPARE(PortDeviceMap::describeDevice(stable, root.path()),
             QFileInfo(usb).canonicalFilePath() + QStringLiteral(" (FTDI FT232R USB UART, serial A12345)"));
    // A device with no by-id link is described by its path alone.
    QCOMPARE(PortDeviceMap::describeDevice(root.filePath(QStringLiteral("ttyS0")), root.path()),
             root.filePath(QStringLiteral("ttyS0")));
    // Every adapter present is offered, by-id names first.
    QCOMPARE(PortDeviceMap::suggestedDevices(root.path()).first(), stable);

    Rig rig;
    auto* device = rig.find<QComboBox>("ComDevice");
    rig.find<QComboBox>("Comport")->setCurrentIndex(2);
    device->setCurrentText(QStringLiteral("/dev/ttyUSB7"));
    // Each Com port item shows its device after two spaces.
    QCOMPARE(rig.find<QComboBox>("Comport")->itemText(2), QStringLiteral("Com3  /dev/ttyUSB7"));
    QVERIFY(rig.find<QComboBox>("Comport")->itemText(0).startsWith(QLatin1String("Com1  ")));
    rig.window.show();
    screenshot(rig.window, "serial-setup-devices");
}

// On a screen of 1024x768 with a task bar the window and its Accept button fit, and every
// control can be scrolled to.
void TestCommUi::fitsTheScreen()
{
    Rig rig;
    rig.window.show();
    // Waits for the window to be exposed, so that sizes reflect the real layout.
    QVERIFY(QTest::qWaitForWindowExposed(&rig.window));
    // Title bar and task bar of a 768 px screen.
    QVERIFY2(rig.window.height() <= 768 - 40 - 40, qPrintable(QString::number(rig.window.height())));
    auto* ok = rig.find<QPushButton>("OkBtn");
    QVERIFY(ok->isVisible());
    QVERIFY(rig.window.rect().contains(ok->geometry()));
    auto* scroll = rig.find<QScrollArea>("SetupScroll");
    for (const char* name : {"FindDrive", "TestCom", "Address", "BAUDR"}) {
        QWidget* w = rig.window.findChild<QWidget*>(QLatin1String(name));
        // After scrolling to each control, its rectangle mapped into the viewport must lie inside
        // it.
        scroll->ensureWidgetVisible(w);
        const QRect inViewport(w->mapTo(scroll->viewport(), QPoint()), w->size());
        QVERIFY2(scroll->viewport()->rect().contains(inViewport), name);
    }
}

// Widgets need a full application object, unlike the GUI-less trend tests.
QTEST_MAIN(TestCommUi)
#include "tst_commui.moc"
