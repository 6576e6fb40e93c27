#include "comm/DriveLink.h"
#include "comm/ModbusTcpFrames.h"
#include "comm/NetworkPort.h"
#include "comm/SerialSettings.h"
#include "comm/SystemSerialPort.h"
#include "services/EventLog.h"
#include "services/ScriptedPrompt.h"
#include "sim/DriveBus.h"
#include "sim/SimulatedDrive.h"
#include "sim/TcpBusServer.h"

#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

using namespace kx;

// Drives behind Ethernet: our link through NetworkPort against the simulator's TCP servers and
// against servers we did not write (pymodbus, ser2net, mbpoll as the master).
class TestNetwork : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void addressParsing_data();
    void addressParsing();
    void mbapFrames();
    void readAndWrite_data();
    void readAndWrite();
    void lateReplyOfEarlierRequestIsDiscarded();
    void systemPortTakesNetworkAddresses();
    void droppedConnectionFailsThenReconnects();
    void closingGatewayIsNamed_data();
    void closingGatewayIsNamed();
    void againstPymodbusServer();
    void mbpollAgainstSimulatedGateway();
    void throughSer2net();
};

// A link on a NetworkPort with the program's checks and short, test-sized timer periods.
struct NetworkRig
{
    SerialSettings settings;
    ScriptedPrompt prompt;
    EventLog log;
    NetworkPort port;
    DriveLink link{settings, prompt, log};

    explicit NetworkRig(const QString& address, int replyTickMs = 20)
    {
        port.setAddress(*NetworkPort::parseAddress(address));
        port.setConnectTimeoutMs(2000);
        settings.portIndex = 0;
        settings.transmissionDelay = 0;
        settings.echoBack = false;
        link.setPort(&port);
        link.clock().setTestPeriods(replyTickMs, 1);
        link.ApplySerialSettings();
    }
};

struct SimulatedGateway
{
    DriveBus bus;
    TcpBusServer server;

    explicit SimulatedGateway(TcpBusServer::Mode mode) : server(bus, mode)
    {
        // A device server's line carries the characters at its speed; a Modbus TCP gateway's
        // replies come paired with their requests, so its line may be as fast as it likes.
        bus.setPacing(mode == TcpBusServer::Mode::Raw);
        bus.setLine(LineSettings{9600, 0, 8, 2});
        bus.setLatencyMs(0);
        bus.addStation(1, 21, 4);
        bus.addStation(3, 21, 4);
        if (!server.listen(QHostAddress::LocalHost, 0))
            qFatal("%s", qPrintable(server.errorText()));
    }
};

static quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// True once something listens on the port of this machine.
static bool listening(quint16 port)
{
    QTcpSocket probe;
    probe.connectToHost(QHostAddress::LocalHost, port);
    return probe.waitForConnected(200);
}

static bool waitForLine(QProcess& p, const QByteArray& text, int ms = 10000)
{
    QElapsedTimer t;
    t.start();
    QByteArray seen;
    while (t.elapsed() < ms) {
        if (p.waitForReadyRead(100))
            seen += p.readAllStandardOutput();
        if (seen.contains(text))
            return true;
        if (p.state() == QProcess::NotRunning)
            return false;
    }
    return false;
}

void TestNetwork::addressParsing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("protocol");
    QTest::newRow("raw") << "tcp://127.0.0.1:4001" << true << int(NetworkPort::Protocol::RawRtu);
    QTest::newRow("gateway") << "modbus-tcp://gw.plant.local:502" << true
                             << int(NetworkPort::Protocol::ModbusTcp);
    QTest::newRow("upper case scheme") << "TCP://10.1.2.3:4001" << true << int(NetworkPort::Protocol::RawRtu);
    QTest::newRow("no port") << "tcp://127.0.0.1" << false << 0;
    QTest::newRow("port too big") << "tcp://127.0.0.1:70000" << false << 0;
    QTest::newRow("path") << "tcp://127.0.0.1:4001/x" << false << 0;
    QTest::newRow("other scheme") << "http://127.0.0.1:80" << false << 0;
    QTest::newRow("serial device") << "/dev/ttyUSB0" << false << 0;
}

void TestNetwork::addressParsing()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, protocol);
    QString error;
    const auto address = NetworkPort::parseAddress(text, &error);
    QCOMPARE(address.has_value(), valid);
    QCOMPARE(error.isEmpty(), valid);
    if (valid)
        QCOMPARE(int(address->protocol), protocol);
}

void TestNetwork::mbapFrames()
{
    // Read register 0x0101 of station 1: 01 03 01 01 00 01 + CRC.
    const QByteArray rtu = QByteArray::fromHex("010301010001d436");
    const QByteArray mbap = mbapFromRtu(rtu, 0x1234);
    QCOMPARE(mbap.toHex(), QByteArray("123400000006010301010001"));

    // Any cut of the frame, down to its last byte missing, is not yet a frame and stays buffered.
    for (qsizetype cut = 0; cut < mbap.size(); ++cut) {
        QByteArray part = mbap.left(cut);
        bool cutGarbage = true;
        QVERIFY2(!takeMbapFrame(part, &cutGarbage), qPrintable(QStringLiteral("cut at %1").arg(cut)));
        QVERIFY(!cutGarbage);
        QCOMPARE(part, mbap.left(cut));
    }

    // Split across two reads: nothing until the frame is whole, then the RTU frame with its CRC.
    QByteArray buffer = mbap.left(7);
    bool garbage = true;
    QVERIFY(!takeMbapFrame(buffer, &garbage));
    QVERIFY(!garbage);
    buffer += mbap.mid(7) + mbapFromRtu(rtu, 0x1235).left(3);
    const auto frame = takeMbapFrame(buffer, &garbage);
    QVERIFY(frame);
    QCOMPARE(frame->transactionId, quint16(0x1234));
    QCOMPARE(frame->rtu, rtu);
    QCOMPARE(buffer.size(), 3); // the start of the next frame stays

    // A stream that is not MBAP (protocol id 1) is dropped whole.
    QByteArray bad = QByteArray::fromHex("000100010006010301010001");
    QVERIFY(!takeMbapFrame(bad, &garbage));
    QVERIFY(garbage);
    QVERIFY(bad.isEmpty());

    QCOMPARE(rtuReplyLength(QByteArray::fromHex("010302")), 7);
    QCOMPARE(rtuReplyLength(QByteArray::fromHex("0183")), 5);
    QCOMPARE(rtuReplyLength(QByteArray::fromHex("0106")), 8);
    QCOMPARE(rtuReplyLength(QByteArray::fromHex("01")), 0);
    QCOMPARE(rtuReplyLength(QByteArray::fromHex("0110")), -1);
}

void TestNetwork::readAndWrite_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("raw RTU over TCP") << int(TcpBusServer::Mode::Raw);
    QTest::newRow("Modbus TCP") << int(TcpBusServer::Mode::Mbap);
}

void TestNetwork::readAndWrite()
{
    QFETCH(int, mode);
    SimulatedGateway gateway{TcpBusServer::Mode(mode)};
    NetworkRig rig(gateway.server.address());
    QVERIFY(rig.link.GoOnline());

    quint16 value = 0;
    QVERIFY(rig.link.ReadRegister(3, 257, value));
    QCOMPARE(value, quint16(21));

    // A1-01 (register 256 + ...) is a parameter; write through station 3 and check the drive itself.
    QVERIFY(rig.link.WriteRegister(3, 1280, 1250));
    quint16 held = 0;
    QCOMPARE(gateway.bus.station(3)->readRegister(1280, held), quint8(0));
    QCOMPARE(held, quint16(1250));
    quint16 other = 0;
    gateway.bus.station(1)->readRegister(1280, other);
    QVERIFY(other != 1250);
    QVERIFY(rig.link.ReadRegister(3, 1280, value));
    QCOMPARE(value, quint16(1250));
    QVERIFY(rig.prompt.shown().isEmpty());
}

void TestNetwork::lateReplyOfEarlierRequestIsDiscarded()
{
    SimulatedGateway gateway(TcpBusServer::Mode::Mbap);
    gateway.server.setGatewayTimeoutMs(2000);
    gateway.bus.station(1)->writeRegister(1280, 1111);
    gateway.bus.station(1)->writeRegister(1281, 2222);
    NetworkRig rig(gateway.server.address(), 5); // a 50 ms reply window
    QVERIFY(rig.link.GoOnline());

    // The drive answers after 120 ms: every attempt times out, and each late reply reaches us while
    // a later request waits. None may be taken for another's.
    gateway.bus.setLatencyMs(120);
    rig.prompt.queueAnswer(PromptAnswer::Abort);
    quint16 value = 0;
    QVERIFY(!rig.link.ReadRegister(1, 1280, value));

    gateway.bus.setLatencyMs(0);
    // The gateway works off the queued requests; their replies are stale now.
    QTRY_VERIFY_WITH_TIMEOUT(gateway.server.idle(), 10000);
    QVERIFY(rig.link.ReadRegister(1, 1281, value));
    QCOMPARE(value, quint16(2222));
    QVERIFY(rig.port.discardedReplies() > 0);
    QVERIFY(rig.link.ReadRegister(1, 1280, value));
    QCOMPARE(value, quint16(1111));
}

void TestNetwork::systemPortTakesNetworkAddresses()
{
    // What --port and a ComN device path hand over: the same port class as for a serial device.
    for (auto mode : {TcpBusServer::Mode::Raw, TcpBusServer::Mode::Mbap}) {
        SimulatedGateway gateway{mode};
        SerialSettings settings;
        settings.transmissionDelay = 0;
        settings.echoBack = false;
        ScriptedPrompt prompt;
        EventLog log;
        SystemSerialPort port;
        port.setDeviceOverride(gateway.server.address());
        DriveLink link(settings, prompt, log);
        link.setPort(&port);
        link.clock().setTestPeriods(20, 1);
        QVERIFY(link.ApplySerialSettings());
        quint16 value = 0;
        QVERIFY(link.ReadRegister(3, 257, value));
        QCOMPARE(value, quint16(21));
        link.GoOffline();
        QVERIFY(!port.isOpen());
    }
    SystemSerialPort nobody;
    nobody.setDeviceOverride(QStringLiteral("tcp://127.0.0.1:%1").arg(freePort()));
    QVERIFY(!nobody.open(1));
    QVERIFY(nobody.openErrorDetail().contains(QLatin1String("cannot reach")));
}

void TestNetwork::droppedConnectionFailsThenReconnects()
{
    for (auto mode : {TcpBusServer::Mode::Raw, TcpBusServer::Mode::Mbap}) {
        SimulatedGateway gateway(mode);
        gateway.bus.station(1)->writeRegister(1280, 1234);
        NetworkRig rig(gateway.server.address());
        QVERIFY(rig.link.GoOnline());
        quint16 value = 0;
        QVERIFY(rig.link.ReadRegister(1, 1280, value));

        // The gateway drops every link while the drive takes its time: that exchange gets no reply,
        // the retries reconnect, and the value is the drive's.
        gateway.bus.setLatencyMs(30);
        QTimer::singleShot(10, &gateway.server, [&] { gateway.server.dropConnections(); });
        value = 0;
        QVERIFY(rig.link.ReadRegister(1, 1280, value));
        QCOMPARE(value, quint16(1234));

        // Dropped between two exchanges: the next one reconnects and succeeds.
        gateway.bus.setLatencyMs(0);
        gateway.server.dropConnections();
        QTRY_VERIFY(!gateway.server.hasClients());
        QVERIFY(rig.link.ReadRegister(1, 257, value));
        QCOMPARE(value, quint16(21));
        QVERIFY(rig.prompt.shown().isEmpty());
    }
}

void TestNetwork::closingGatewayIsNamed_data()
{
    QTest::addColumn<QString>("scheme");
    QTest::newRow("raw RTU") << QStringLiteral("tcp");
    QTest::newRow("Modbus TCP") << QStringLiteral("modbus-tcp");
}

void TestNetwork::closingGatewayIsNamed()
{
    // A gateway that takes the connection and closes it at the first request: the user hears that
    // the gateway closed it, not to check the wiring and the baud rate.
    QFETCH(QString, scheme);
    QTcpServer gateway;
    QVERIFY(gateway.listen(QHostAddress::LocalHost, 0));
    QObject::connect(&gateway, &QTcpServer::newConnection, &gateway, [&] {
        while (QTcpSocket* client = gateway.nextPendingConnection())
            QObject::connect(client, &QTcpSocket::readyRead, client, [client] {
                client->readAll();
                client->disconnectFromHost();
            });
    });
    NetworkRig rig(QStringLiteral("%1://127.0.0.1:%2").arg(scheme).arg(gateway.serverPort()), 5);
    QVERIFY(rig.link.GoOnline());
    quint16 value = 0;
    QVERIFY(!rig.link.ReadRegisterQuiet(1, 257, value));
    const QStringList causes = rig.link.likelyCauses();
    QCOMPARE(causes.size(), 1);
    QVERIFY2(causes.first().startsWith(QStringLiteral("the gateway closed the connection")),
             qPrintable(causes.join(QLatin1Char('\n'))));
}

void TestNetwork::againstPymodbusServer()
{
    const quint16 port = freePort();
    QProcess server;
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(KX_TEST_SOURCE "/mbap_server.py"),
                                                      QString::number(port), QStringLiteral("7")});
    QVERIFY2(waitForLine(server, "ready"), "pymodbus did not start");
    QTRY_VERIFY_WITH_TIMEOUT(listening(port), 10000); // "ready" comes just before it listens

    NetworkRig rig(QStringLiteral("modbus-tcp://127.0.0.1:%1").arg(port));
    QVERIFY(rig.link.GoOnline());
    quint16 value = 0;
    QVERIFY(rig.link.ReadRegister(7, 100, value));
    QCOMPARE(value, quint16(4321));
    QVERIFY(rig.link.WriteRegister(7, 200, 777));
    QVERIFY(rig.link.ReadRegister(7, 200, value));
    QCOMPARE(value, quint16(777));
    server.kill();
    server.waitForFinished();
}

void TestNetwork::mbpollAgainstSimulatedGateway()
{
    SimulatedGateway gateway(TcpBusServer::Mode::Mbap);
    QProcess mbpoll;
    mbpoll.start(QStringLiteral("mbpoll"),
                 {QStringLiteral("-m"), QStringLiteral("tcp"), QStringLiteral("-a"), QStringLiteral("3"),
                  QStringLiteral("-r"), QStringLiteral("257"), QStringLiteral("-0"), QStringLiteral("-c"),
                  QStringLiteral("1"), QStringLiteral("-1"), QStringLiteral("-p"),
                  QString::number(gateway.server.port()), QStringLiteral("127.0.0.1")});
    QVERIFY(mbpoll.waitForStarted());
    // The gateway answers from this thread's event loop.
    QTRY_VERIFY_WITH_TIMEOUT(mbpoll.state() == QProcess::NotRunning, 10000);
    const QByteArray out = mbpoll.readAllStandardOutput();
    QCOMPARE(mbpoll.exitCode(), 0);
    QVERIFY2(out.contains("[257]: \t21"), out.constData());
}

void TestNetwork::throughSer2net()
{
    QTemporaryDir dir;
    QProcess sim;
    sim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    sim.start(QStringLiteral(KX_SIM_BINARY),
              {QStringLiteral("--stations"), QStringLiteral("1"), QStringLiteral("--type"),
               QStringLiteral("21"), QStringLiteral("--baud"), QStringLiteral("9600"),
               QStringLiteral("--any-line")});
    QVERIFY(sim.waitForReadyRead(5000));
    const QString pty = QString::fromLocal8Bit(sim.readLine()).trimmed();
    QVERIFY(pty.startsWith(QLatin1String("/dev/")));

    const quint16 port = freePort();
    const QString config = dir.filePath(QStringLiteral("ser2net.yaml"));
    QFile file(config);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("connection: &sim\n"
                              "  accepter: tcp,127.0.0.1,%1\n"
                              "  connector: serialdev,%2,9600n82,local\n"
                              "  options:\n"
                              "    kickolduser: true\n")
                   .arg(port)
                   .arg(pty)
                   .toUtf8());
    file.close();
    QProcess ser2net;
    ser2net.setProcessChannelMode(QProcess::MergedChannels);
    ser2net.start(QStringLiteral("ser2net"),
                  {QStringLiteral("-n"), QStringLiteral("-d"), QStringLiteral("-c"), config,
                   QStringLiteral("-P"), dir.filePath(QStringLiteral("ser2net.pid"))});
    QVERIFY(ser2net.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(listening(port) || ser2net.state() != QProcess::Running, 10000);
    QVERIFY2(ser2net.state() == QProcess::Running, ser2net.readAll().constData());

    NetworkRig rig(QStringLiteral("tcp://127.0.0.1:%1").arg(port), 30);
    QVERIFY(rig.link.GoOnline());
    quint16 value = 0;
    QVERIFY(rig.link.ReadRegister(1, 257, value));
    QCOMPARE(value, quint16(21));
    QVERIFY(rig.link.WriteRegister(1, 1280, 4000));
    QVERIFY(rig.link.ReadRegister(1, 1280, value));
    QCOMPARE(value, quint16(4000));
    rig.link.GoOffline();
    ser2net.terminate();
    ser2net.waitForFinished(3000);
    sim.terminate();
    sim.waitForFinished(3000);
}

QTEST_GUILESS_MAIN(TestNetwork)
#include "tst_network.moc"
