/*
 * Checks the Modbus RTU layer and its settings: CRC values, read and write request frames, the
 * wrap-around receive buffer, reply inspection for each fault it can report, and fault and
 * drive-error messages. It also checks loading and saving of the serial settings and the mapping
 * of port names to devices. Helpers build frames from hex, with or without an appended CRC, and
 * fill a ReceiveBuffer from bytes. inspect passes each data row to inspectReply as a read from
 * station 1 or as a write of 0x64 to register 0x0100, then compares the fault and either the value
 * or the drive's error code.
 */
#include "comm/Crc16.h"
#include "comm/DriveErrorText.h"
#include "comm/ModbusFrames.h"
#include "comm/PortDeviceMap.h"
#include "comm/ReceiveBuffer.h"
#include "comm/ReplyCheck.h"
#include "comm/SerialSettings.h"
#include "model/ProgramMemory.h"
#include "services/SettingsStore.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using namespace kx;

namespace {
QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}
// Returns the frame with its Modbus CRC appended; requests() shows that the CRC is sent low byte
// first.
QByteArray withCrc(QByteArray frame)
{
    appendCrc(frame);
    return frame;
}
// Clears first and stores nothing for empty input, so the "nothing" row sees an empty buffer.
ReceiveBuffer bufferOf(const QByteArray& bytes)
{
    ReceiveBuffer b;
    b.clear();
    if (!bytes.isEmpty())
        b.store(bytes);
    return b;
}
} // namespace

class TestFrames : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void crcExamples_data();
    void crcExamples();
    void requests();
    void receiveBufferWraps();
    void inspect_data();
    void inspect();
    void faultTexts();
    void driveErrorTexts_data();
    void driveErrorTexts();
    void settingsLoadRepairs();
    void settingsSaveWritesEveryValue();
    void portNames();
};

void TestFrames::crcExamples_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("crc");
    // Station 1, function 3, register 0x0020, count 1; requests() shows this CRC 0xC085 sent as 85
    // C0.
    QTest::newRow("read 32 from 1") << hex("010300200001") << 0xC085;
    // The standard CRC-16/MODBUS check value for the nine ASCII digits.
    QTest::newRow("check string") << QByteArray("123456789") << 0x4B37;
    // With no bytes, the CRC keeps its initial value 0xFFFF.
    QTest::newRow("empty") << QByteArray() << 0xFFFF;
}

void TestFrames::crcExamples()
{
    QFETCH(QByteArray, data);
    QFETCH(int, crc);
    QCOMPARE(int(crc16Modbus(data)), crc);
}

void TestFrames::requests()
{
    // Register 32 is sent as 00 20 and count 1 as 00 01, both high byte first.
    QCOMPARE(BuildReadRequest(1, 32), hex("01030020000185C0"));
    const QByteArray write = BuildWriteRequest(5, 0x1234, 0xBEEF);
    QCOMPARE(write.left(6), hex("05061234BEEF"));
    QCOMPARE(write, withCrc(hex("05061234BEEF")));
    // The value 512 is encoded as 02 00, high byte first.
    QCOMPARE(BuildWriteRequest(1, 0, 512).left(6), hex("010600000200"));
}

void TestFrames::receiveBufferWraps()
{
    ReceiveBuffer b;
    b.clear();
    QVERIFY(!b.dataArrived());
    b.store(QByteArray(999, 'a'));
    QCOMPARE(b.count(), 999);
    // count is the write position, not the total stored, so 999 + 3 bytes leave it at 2.
    b.store(QByteArray("bcd"));
    // 1000th byte at the end, then back to the start.
    QCOMPARE(b.count(), 2);
    QCOMPARE(char(b.at(999)), 'b');
    QCOMPARE(char(b.at(0)), 'c');
    QCOMPARE(char(b.at(1)), 'd');
    QVERIFY(b.dataArrived());
    b.clear();
    QCOMPARE(b.count(), 0);
    // clear zeroes the stored bytes as well as resetting the count.
    QCOMPARE(int(b.at(999)), 0);
}

void TestFrames::inspect_data()
{
    QTest::addColumn<QByteArray>("received");
    QTest::addColumn<bool>("write");
    QTest::addColumn<bool>("echo");
    QTest::addColumn<int>("fault");
    QTest::addColumn<int>("value");

    // Station 1, function 3, two data bytes 04 D2 = 1234, then the CRC: seven bytes in all.
    const QByteArray readOk = withCrc(hex("01030204D2"));
    // Station 1 writing 0x0064 to register 0x0100, eight bytes with the CRC.
    const QByteArray writeOk = withCrc(hex("010601000064"));
    QByteArray swapped = readOk;
    // Swaps the two CRC bytes, so both values are present but in the wrong order.
    std::swap(swapped[5], swapped[6]);
    QByteArray wrongWriteRegister = withCrc(hex("010601010064"));
    // Eight bytes, the length an echoed request takes up ahead of the reply.
    const QByteArray echo = BuildReadRequest(1, 32);

    QTest::newRow("read ok") << readOk << false << false << int(ReplyFault::None) << 1234;
    // Bytes beyond the reply belong to no reply of ours: the whole attempt is doubtful.
    QTest::newRow("read longer than expected")
        << readOk + "xy" << false << false << int(ReplyFault::Stray) << 0;
    QTest::newRow("read and one byte more") << readOk + "x" << false << false << int(ReplyFault::Stray) << 0;
    QTest::newRow("read twice") << readOk + readOk << false << false << int(ReplyFault::Stray) << 0;
    QTest::newRow("nothing") << QByteArray() << false << false << int(ReplyFault::NoData) << 0;
    QTest::newRow("short read") << readOk.left(6) << false << false << int(ReplyFault::TooShort) << 0;
    // This row and the next two each change one header field (station, function, byte count) and
    // recompute the CRC, so only that field is wrong.
    QTest::newRow("station") << withCrc(hex("02030204D2")) << false << false << int(ReplyFault::Station) << 0;
    QTest::newRow("function") << withCrc(hex("01040204D2")) << false << false << int(ReplyFault::Function)
                              << 0;
    QTest::newRow("byte count") << withCrc(hex("01030404D2")) << false << false << int(ReplyFault::ByteCount)
                                << 0;
    QTest::newRow("swapped crc") << swapped << false << false << int(ReplyFault::Crc) << 0;
    // One flipped bit in either CRC byte: each byte is checked on its own.
    QByteArray lowCrcBit = readOk, highCrcBit = readOk;
    lowCrcBit[5] = char(lowCrcBit[5] ^ 0x01);
    highCrcBit[6] = char(highCrcBit[6] ^ 0x80);
    QTest::newRow("crc low byte off") << lowCrcBit << false << false << int(ReplyFault::Crc) << 0;
    QTest::newRow("crc high byte off") << highCrcBit << false << false << int(ReplyFault::Crc) << 0;
    // Echo mode: the reply starts at offset 8, the echoed bytes are not compared.
    QTest::newRow("echo ok") << QByteArray(8, '\x55') + readOk << false << true << int(ReplyFault::None)
                             << 1234;
    // Eight echoed bytes plus six is 14, one short of the 15 that an echoed read reply needs.
    QTest::newRow("echo needs 15") << echo + readOk.left(6) << false << true << int(ReplyFault::TooShort)
                                   << 0;
    // Seven bytes alone fall short of an 8-byte echo plus a reply.
    QTest::newRow("echo reply alone") << readOk << false << true << int(ReplyFault::TooShort) << 0;
    QTest::newRow("write ok") << writeOk << true << false << int(ReplyFault::None) << 0;
    QTest::newRow("write register") << wrongWriteRegister << true << false << int(ReplyFault::Register) << 0;
    // Function 0x86 with code 03: a five-byte exception frame to a write, reported with the
    // drive's code.
    QTest::newRow("drive error") << withCrc(hex("018603")) << true << false << int(ReplyFault::DriveError)
                                 << 3;
    QTest::newRow("drive error echo")
        << echo + withCrc(hex("018602")) << true << true << int(ReplyFault::DriveError) << 2;
    // The same exception shape sent in reply to a read is not recognised and counts as too short.
    QTest::newRow("read 5 bytes is short")
        << withCrc(hex("018302")) << false << false << int(ReplyFault::TooShort) << 0;
    QTest::newRow("write 6 bytes") << writeOk.left(6) << true << false << int(ReplyFault::TooShort) << 0;
    // Five bytes are a refusal only as a well-formed exception; a cut reply is retried.
    QTest::newRow("write reply cut to 5")
        << writeOk.left(5) << true << false << int(ReplyFault::TooShort) << 0;
    // An exception header with a CRC that does not match; the next two rows clear the function's
    // high bit or name another station, and none of the three counts as a refusal.
    QTest::newRow("exception, bad crc")
        << hex("0186031234") << true << false << int(ReplyFault::TooShort) << 0;
    QTest::newRow("exception, plain function")
        << withCrc(hex("010603")) << true << false << int(ReplyFault::TooShort) << 0;
    QTest::newRow("exception, other station")
        << withCrc(hex("028603")) << true << false << int(ReplyFault::TooShort) << 0;
    QTest::newRow("write reply, other value")
        << withCrc(hex("010601000065")) << true << false << int(ReplyFault::Value) << 0;
    // Thirteen bytes: a complete write echo followed by an exception is more than one reply.
    QTest::newRow("write echoed, then refused")
        << writeOk + withCrc(hex("018607")) << true << false << int(ReplyFault::Stray) << 0;
}

void TestFrames::inspect()
{
    QFETCH(QByteArray, received);
    QFETCH(bool, write);
    QFETCH(bool, echo);
    QFETCH(int, fault);
    QFETCH(int, value);
    const ReceiveBuffer b = bufferOf(received);
    // Writes are checked against register 0x0100 and value 0x64, the values every write row is
    // built around.
    const ReplyInspection r =
        inspectReply(b, write ? ReplyKind::Write : ReplyKind::Read, echo, 1, write ? 0x0100 : 2,
                     write ? std::optional<quint16>(0x64) : std::nullopt);
    QCOMPARE(int(r.fault), fault);
    // A drive error carries its code in errorCode; every other outcome is checked on value, which
    // is 0 unless a read succeeded.
    if (r.fault == ReplyFault::DriveError)
        QCOMPARE(r.errorCode, value);
    else
        QCOMPARE(int(r.value), value);
}

void TestFrames::faultTexts()
{
    QCOMPARE(replyFaultText(ReplyFault::NoData, ReplyKind::Read), QStringLiteral("No message received!"));
    // The read and write texts differ only in the space before the mark, and each kind keeps its
    // own.
    QCOMPARE(replyFaultText(ReplyFault::NoData, ReplyKind::Write), QStringLiteral("No message received !"));
    QCOMPARE(replyFaultText(ReplyFault::Crc, ReplyKind::Read),
             QStringLiteral("Received CRC does not match!"));
    QCOMPARE(replyFaultText(ReplyFault::Register, ReplyKind::Write),
             QStringLiteral("Parameter No. Received does not match !"));
    QCOMPARE(replyFaultText(ReplyFault::TooShort, ReplyKind::Read),
             QStringLiteral("Not enough data received from the KX300!"));
}

void TestFrames::driveErrorTexts_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("tail");
    QTest::newRow("1") << 1 << QStringLiteral(" Function Error reported by the KX300 !");
    QTest::newRow("2") << 2 << QStringLiteral(" Register No. Error Reported by the KX300 !");
    QTest::newRow("3") << 3 << QStringLiteral(" Write-in Upper/lower Limit Error");
    QTest::newRow("7") << 7 << QStringLiteral(" Write-in Error reported by the KX300 !");
    QTest::newRow("113") << 113 << QStringLiteral(" CRC Error reported by the KX300 !");
    QTest::newRow("114") << 114 << QStringLiteral(" Parity Error reported by the KX300 !");
    QTest::newRow("115") << 115 << QStringLiteral(" Framing/Overrun Error reported by the KX300 !");
    // Codes without a text of their own get the not-enough-data tail.
    QTest::newRow("other") << 9 << QStringLiteral(" Not enough data received from the KX300 !");
}

void TestFrames::driveErrorTexts()
{
    QFETCH(int, code);
    QFETCH(QString, tail);
    ProgramMemory memory;
    ParameterRecord* an05 = memory.table.findCode(QStringLiteral("An-05"));
    QVERIFY(an05);
    const QString label = QStringLiteral("An-05 ") + an05->Title + QLatin1Char('\n');
    // The message is the parameter's code and title on one line, then the error code's text.
    QCOMPARE(driveErrorText(memory.table, an05->Register, code), label + tail);
    QCOMPARE(driveErrorText(memory.table, 65000, code), QStringLiteral("??") + tail);
}

void TestFrames::settingsLoadRepairs()
{
    QTemporaryDir dir;
    SettingsStore store(dir.filePath(QStringLiteral("kx.ini")));
    const QString key = serialSettingsKey();
    const QString sec = serialSettingsSection();
    store.writeInt(key, sec, QStringLiteral("TRANSMISSION_DELAY"), 150);
    store.writeInt(key, sec, QStringLiteral("RESPONSE_DELAY"), 3);
    store.writeInt(key, sec, QStringLiteral("ADDRESS"), -4);
    store.writeInt(key, sec, QStringLiteral("BAUDRATE"), 3);
    store.writeString(key, sec, QStringLiteral("PARITY"), QStringLiteral("x"));
    store.writeBool(key, sec, QStringLiteral("ECHOBACK"), true);

    SerialSettings s;
    s.stationAddress = 7;
    s.parityIndex = 2;
    // Loading succeeds even while it repairs values: out-of-range values are replaced and written
    // back to the store, as RESPONSE_DELAY 3 becomes 10 in both.
    QVERIFY(LoadSerialSettings(s, store));
    QCOMPARE(s.transmissionDelay, 0);
    QCOMPARE(store.readInt(key, sec, QStringLiteral("TRANSMISSION_DELAY"), -1), 1);
    QCOMPARE(s.responseDelay, 10);
    QCOMPARE(store.readInt(key, sec, QStringLiteral("RESPONSE_DELAY"), -1), 10);
    QCOMPARE(s.stationAddress, 7); // negative: out of range, current value kept
    // A stored BAUDRATE of 3 is kept as it is.
    QCOMPARE(s.baudIndex, 3);
    QCOMPARE(s.parityIndex, 0); // unreadable reads as the default 0, which is in range
    QCOMPARE(s.portIndex, 0);   // absent: read default 0
    QVERIFY(s.echoBack);
    QVERIFY(!s.converter);

    // The edges of the station range: 31 is a station, 32 is not.
    for (const int stored : {31, 32, 0}) {
        store.writeInt(key, sec, QStringLiteral("ADDRESS"), stored);
        SerialSettings t;
        t.stationAddress = 7;
        QVERIFY(LoadSerialSettings(t, store));
        // 0 is rejected like 32 and -4, so only 31 of these three values is taken.
        QCOMPARE(t.stationAddress, stored == 31 ? 31 : 7);
    }
}

void TestFrames::settingsSaveWritesEveryValue()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kx.ini"));
    {
        SettingsStore store(path);
        SerialSettings s;
        // Delays out of range before saving: the file shows 4000 written as 10 and 500 as 0.
        s.responseDelay = 4000;
        s.transmissionDelay = 500;
        s.converter = true;
        s.connectionType = 2;
        QVERIFY(SaveSerialSettings(s, store));
    }
    // Reads the INI file directly, bypassing SettingsStore, to see exactly which keys were
    // written.
    QSettings raw(path, QSettings::IniFormat);
    raw.beginGroup(QStringLiteral("SOFTWARE/Norvik/2006/KX300/COM/SETTINGS/SETUP"));
    QStringList keys = raw.childKeys();
    // Sorted so that the comparison does not depend on the order of writing.
    keys.sort();
    // The twelve values of the serial link, and the three of the TCP/IP medium's gateway.
    QCOMPARE(keys, (QStringList{"ADDRESS", "BAUDRATE", "DATABITS", "ECHOBACK", "MEDIUM", "PARITY", "PORT",
                                "RESPONSE_DELAY", "STOPBITS", "TCPHOST", "TCPMODBUS", "TCPPORT",
                                "TRANSMISSION_DELAY", "TYPE", "USB"}));
    QCOMPARE(raw.value(QStringLiteral("RESPONSE_DELAY")).toString(), QStringLiteral("10"));
    QCOMPARE(raw.value(QStringLiteral("TRANSMISSION_DELAY")).toString(), QStringLiteral("0"));
    // converter true is written as USB 1, and connectionType is written as TYPE.
    QCOMPARE(raw.value(QStringLiteral("USB")).toString(), QStringLiteral("1"));
    QCOMPARE(raw.value(QStringLiteral("TYPE")).toString(), QStringLiteral("2"));
    QCOMPARE(raw.value(QStringLiteral("PORT")).toString(), QStringLiteral("1"));
}

void TestFrames::portNames()
{
    // Matching ignores case; Com9 gives 0 just as a device path does.
    QCOMPARE(PortDeviceMap::portNumberOfName(QStringLiteral("Com3")), 3);
    QCOMPARE(PortDeviceMap::portNumberOfName(QStringLiteral("COM8")), 8);
    QCOMPARE(PortDeviceMap::portNumberOfName(QStringLiteral("Com9")), 0);
    QCOMPARE(PortDeviceMap::portNumberOfName(QStringLiteral("/dev/ttyS0")), 0);

    QTemporaryDir dev;
    QDir root(dev.path());
    root.mkpath(QStringLiteral("serial/by-id"));
    for (const char* name : {"ttyS1", "ttyS0", "ttyUSB10", "ttyUSB2", "serial/by-id/usb-FTDI_RS485-if00"}) {
        QFile f(root.filePath(QLatin1String(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // By-id links come first, then ttyUSB and then ttyS, each sorted by number so that ttyUSB2
    // comes before ttyUSB10.
    const QStringList found = PortDeviceMap::suggestedDevices(dev.path());
    QCOMPARE(found, (QStringList{root.filePath("serial/by-id/usb-FTDI_RS485-if00"), root.filePath("ttyUSB2"),
                                 root.filePath("ttyUSB10"), root.filePath("ttyS0"), root.filePath("ttyS1")}));
    // Port 1 gets ttyUSB2 rather than the by-id link, and port 7 gets the fixed path /dev/ttyS7.
    const auto devices = PortDeviceMap::defaultDevices(found);
    QCOMPARE(devices[1], root.filePath("ttyUSB2"));
    QCOMPARE(devices[7], QStringLiteral("/dev/ttyS7"));

    QTemporaryDir dir;
    SettingsStore store(dir.filePath(QStringLiteral("kx.ini")));
    PortDeviceMap map;
    map.setDevice(2, QStringLiteral("/dev/ttyUSB0"));
    map.save(store);
    PortDeviceMap loaded;
    loaded.load(store);
#ifndef Q_OS_WIN
    QCOMPARE(loaded.device(2), QStringLiteral("/dev/ttyUSB0"));
#else
    QCOMPARE(loaded.device(2), QStringLiteral("COM2"));
#endif
    // Port 9 gives an empty string.
    QCOMPARE(loaded.device(9), QString());
}

QTEST_GUILESS_MAIN(TestFrames)
#include "tst_frames.moc"
