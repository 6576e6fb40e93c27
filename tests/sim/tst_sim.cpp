/*
 * Checks the simulated drive and the bus that carries it. SimulatedDrive answers a Modbus request
 * given to handle without its CRC and returns the whole reply with CRC, or an empty array for a
 * broadcast. Its readRegister and writeRegister return the exception code directly, with 0 for
 * success. DriveBus takes bytes through receive, joins them into frames, lets the addressed
 * station answer and emits replies, echoes or faulted copies through transmit, paced by the line
 * settings. SimOptions turns command-line flags into a configured bus, and SimConsole changes a
 * running bus from text commands.
 */
#include "comm/Crc16.h"
#include "comm/LinkClock.h"
#include "comm/ModbusFrames.h"
#include "comm/RegisterMap.h"
#include "model/ValueConventions.h"
#include "sim/DriveBus.h"
#include "sim/SimConsole.h"
#include "sim/SimOptions.h"
#include "sim/SimulatedDrive.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>
#include <map>

using namespace kx;

namespace {
// Lets expected frames be written as hex text, exactly as the bytes appear on the wire.
QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}
// Drops the two trailing CRC bytes that the frame builders append, because handle takes a request
// without them: an 8-byte read request leaves 6 bytes.
QByteArray withoutCrc(const QByteArray& frame)
{
    return frame.left(frame.size() - 2);
}
// Builds the exception reply the drive should send: station, the request's function with the high
// bit set (0x03 becomes 0x83), the code and a CRC, so 5 bytes in all.
QByteArray exception(quint8 station, quint8 function, quint8 code)
{
    QByteArray f;
    f.append(char(station)).append(char(function | 0x80)).append(char(code));
    appendCrc(f);
    return f;
}
// Buses in virtual time: their clock moves only while the test waits, so what a test sees (a reply
// or its absence) cannot depend on how busy the machine is. The clock must outlive the bus.
void useVirtualTime(LinkClock& clock, DriveBus& bus)
{
    clock.setVirtualTime(true);
    bus.setClock(&clock);
}
// Lets ms of the bus's time pass.
void pass(LinkClock& clock, int ms)
{
    // The end is kept in microseconds because nowUs counts in them: 20 ms from now is now plus
    // 20000.
    const qint64 end = clock.nowUs() + qint64(ms) * 1000;
    clock.waitUntil([&] { return clock.nowUs() >= end; });
}
// Waits up to ms of the bus's time for done(); its last answer.
bool within(LinkClock& clock, int ms, const std::function<bool()>& done)
{
    // Stops at whichever comes first, done() turning true or the deadline passing.
    const qint64 end = clock.nowUs() + qint64(ms) * 1000;
    clock.waitUntil([&] { return done() || clock.nowUs() >= end; });
    // Asks done() once more after the wait so that a timeout reports false, while an answer that
    // arrived right at the deadline still counts.
    return done();
}
// Throws away the exception code, so tests that care about a refusal call readRegister themselves.
quint16 read(SimulatedDrive& drive, quint16 reg)
{
    quint16 v = 0;
    drive.readRegister(reg, v);
    return v;
}
} // namespace

// Each private slot runs as one test. A slot ending in _data supplies the rows for the slot of the
// same name without the suffix.
class TestSim : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void answersLikeAModbusSlave();
    void parameterRegistersFollowProgramMemory();
    void refusals_data();
    void refusals();
    void firmwareProbes_data();
    void firmwareProbes();
    void modesAndMotor();
    void faultsAndReset();
    void busPacesAtTheLineSpeed();
    void characterTimeCountsEveryBit_data();
    void characterTimeCountsEveryBit();
    void fullScaleReferenceIsTaken();
    void newFaultsShapeTheReply_data();
    void newFaultsShapeTheReply();
    void programModeSwitch();
    void busEchoesAndAddresses();
    void randomFaultsAreSeeded();
    void options();
    void console();
    void monitoredValuesMoveWhileRunning();
};

void TestSim::answersLikeAModbusSlave()
{
    SimulatedDrive drive(1, 21, 4);
    QVERIFY(drive.isValid());
    // The reply is station 01, function 03, byte count 02 and the value 0x0015, which is 21, the
    // drive type given to the constructor, followed by the CRC.
    QByteArray reply = drive.handle(withoutCrc(BuildReadRequest(1, DriveRegister::DriveType)));
    QCOMPARE(reply, [] {
        QByteArray f = hex("01030200"
                           "15");
        appendCrc(f);
        return f;
    }());
    // A write reply echoes the request.
    const QByteArray write = BuildWriteRequest(1, DriveRegister::Reference, 3000);
    QCOMPARE(drive.handle(withoutCrc(write)), write);
    // Several registers in one read, for masters that ask so.
    QByteArray multi = hex("010300000002");
    reply = drive.handle(multi);
    QCOMPARE(reply.left(3), hex("010304"));
    QCOMPARE(reply.mid(5, 2), hex("0BB8"));
    // Broadcast writes are done but not answered.
    QVERIFY(drive.handle(withoutCrc(BuildWriteRequest(0, DriveRegister::Reference, 10))).isEmpty());
    QCOMPARE(read(drive, DriveRegister::Reference), quint16(10));
}

void TestSim::parameterRegistersFollowProgramMemory()
{
    SimulatedDrive drive(4, 23, 4);
    const ProgramMemory& memory = drive.memory();
    int active = 0;
    for (int i = 0; i < memory.table.count(); ++i) {
        const ParameterRecord& r = memory.table.at(i);
        quint16 v = 0;
        const quint8 code = drive.readRegister(r.Register, v);
        // Inactive records are refused with the Register exception. The drive type register is
        // exempt because it answers even when its record is not active.
        if (!memory.isActive(r) && r.Register != DriveRegister::DriveType) {
            QCOMPARE(int(code), int(DriveException::Register));
            continue;
        }
        ++active;
        QCOMPARE(int(code), 0);
        if (r.Register == DriveRegister::DriveType)
            QCOMPARE(v, quint16(23));
        else
            QCOMPARE(v, valueToRegister(r, memory.value(r)));
    }
    // A lower bound on the active count, so that a table where nearly everything reads as inactive
    // cannot pass by skipping every record.
    QVERIFY(active > 150);
}

void TestSim::refusals_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<int>("code");
    // Registers are looked up by parameter code in a default ProgramMemory rather than written as
    // numbers, so the rows follow the table.
    const quint16 an01 = ProgramMemory().table.findCode(QStringLiteral("An-01"))->Register;
    const quint16 sn02 = ProgramMemory().table.findCode(QStringLiteral("Sn-02"))->Register;
    // The codes use Modbus numbering: 1 for an unknown function, 2 for an unknown register, 3 for
    // a bad value. In these rows 7 marks a write the drive refuses in its current state.
    QTest::newRow("unknown register read") << withoutCrc(BuildReadRequest(1, 3000)) << 2;
    QTest::newRow("unknown register write") << withoutCrc(BuildWriteRequest(1, 3000, 1)) << 2;
    QTest::newRow("above the limit") << withoutCrc(BuildWriteRequest(1, an01, 40001)) << 3;
    QTest::newRow("reference above full scale") << withoutCrc(BuildWriteRequest(1, 1, 30001)) << 3;
    // This answers 3 even though the drive is not in program mode, so the value is checked before
    // the mode.
    QTest::newRow("not an option") << withoutCrc(BuildWriteRequest(1, sn02, 99)) << 3;
    QTest::newRow("status is read-only") << withoutCrc(BuildWriteRequest(1, 32, 0)) << 7;
    QTest::newRow("drive type is read-only") << withoutCrc(BuildWriteRequest(1, 257, 1)) << 7;
    // A valid option for Sn-02 is still refused with 7, because a new drive starts in drive mode
    // and Sn-02 is written only in program mode.
    QTest::newRow("program mode only") << withoutCrc(BuildWriteRequest(1, sn02, 2)) << 7;
    // Function 0x10 writes several registers at once, and this drive answers it with code 1.
    QTest::newRow("function 16") << hex("01100000000102000A") << 1;
    // A count of 0x0100 asks for 256 registers in one read, which is refused as a bad value.
    QTest::newRow("too many registers") << hex("010300000100") << 3;
}

void TestSim::refusals()
{
    QFETCH(QByteArray, request);
    QFETCH(int, code);
    SimulatedDrive drive(1, 1, 4);
    // The expected reply carries the request's own function byte with the high bit set, so each
    // row only has to give the code.
    QCOMPARE(drive.handle(request), exception(1, quint8(request[1]), quint8(code)));
}

void TestSim::firmwareProbes_data()
{
    QTest::addColumn<int>("firmware");
    QTest::addColumn<QString>("answers"); // 324, 1323, 325
    QTest::newRow("0") << 0 << QStringLiteral("---");
    QTest::newRow("1") << 1 << QStringLiteral("---");
    QTest::newRow("2") << 2 << QStringLiteral("x--");
    QTest::newRow("3") << 3 << QStringLiteral("xx-");
    QTest::newRow("4") << 4 << QStringLiteral("xxx");
}

void TestSim::firmwareProbes()
{
    QFETCH(int, firmware);
    QFETCH(QString, answers);
    SimulatedDrive drive(1, 21, firmware);
    QString seen;
    for (quint16 reg :
         {DriveRegister::FirmwareProbe1, DriveRegister::FirmwareProbe2, DriveRegister::FirmwareProbe3}) {
        quint16 v = 0;
        // Builds one character per probe register in the order listed: x when the read succeeds
        // and - when it is refused.
        seen += drive.readRegister(reg, v) == 0 ? QLatin1Char('x') : QLatin1Char('-');
    }
    QCOMPARE(seen, answers);
    // Type 15 is invalid with every firmware in the rows, so validity depends on the type as well
    // as on the firmware.
    QVERIFY(!SimulatedDrive(1, 15, firmware).isValid());
}

void TestSim::modesAndMotor()
{
    SimulatedDrive drive(1, 21, 4);
    // A 0.05 s ramp lets the motor reach speed and stop well within the 2 s real-time waits below.
    drive.setRampSeconds(0.05);
    // Register 32 is the status word. A new drive is in drive mode and ready, but not running.
    QCOMPARE(read(drive, 32) & (StatusBit::DriveMode | StatusBit::Ready | StatusBit::Running),
             StatusBit::DriveMode | StatusBit::Ready);
    QCOMPARE(int(drive.writeRegister(0, CommandWord::ProgramMode)), 0);
    QCOMPARE(read(drive, 32) & StatusBit::DriveMode, 0);
    QCOMPARE(int(drive.writeRegister(0, CommandWord::DriveMode)), 0);

    // Register 1 takes the reference and register 0 the command word, which here requests run in
    // reverse.
    QCOMPARE(int(drive.writeRegister(1, 15000)), 0);
    QCOMPARE(int(drive.writeRegister(0, CommandWord::Run | CommandWord::Reverse)), 0);
    QCOMPARE(read(drive, 32) & (StatusBit::Running | StatusBit::Reverse),
             StatusBit::Running | StatusBit::Reverse);
    // Running: only run-changeable parameters may be written, even in program mode.
    const quint16 cn09 = ProgramMemory().table.findCode(QStringLiteral("Cn-09"))->Register;
    QCOMPARE(int(drive.writeRegister(0, CommandWord::ProgramMode)), 0);
    // Writing Cn-09's current value back is still refused while running, so the check depends on
    // the parameter and never on whether the value changes.
    QCOMPARE(int(drive.writeRegister(cn09, read(drive, cn09))), int(DriveException::WriteRefused));
    QCOMPARE(int(drive.writeRegister(0, CommandWord::DriveMode)), 0);
    // The motor ramps to half the maximum frequency.
    QVERIFY(QTest::qWaitFor([&] { return read(drive, 37) == 15000; }, 2000));
    QVERIFY(read(drive, 39) > 0);
    QCOMPARE(read(drive, 36), quint16(15000));
    // A command word of 0 clears Run, so register 37 ramps back to 0 and the Running bit drops.
    QCOMPARE(int(drive.writeRegister(0, 0)), 0);
    QVERIFY(QTest::qWaitFor([&] { return read(drive, 37) == 0; }, 2000));
    QCOMPARE(read(drive, 32) & StatusBit::Running, 0);
}

void TestSim::faultsAndReset()
{
    SimulatedDrive drive(1, 5, 4);
    // The fault word reads back from register 33 and the alarm word from register 35. A fault also
    // clears Ready.
    drive.raiseFault(0x0004);
    drive.setAlarm(0x0010);
    QCOMPARE(read(drive, 33), quint16(0x0004));
    QCOMPARE(read(drive, 35), quint16(0x0010));
    QCOMPARE(read(drive, 32) & (StatusBit::Fault | StatusBit::Alarm | StatusBit::Ready),
             StatusBit::Fault | StatusBit::Alarm);
    // FaultReset clears register 33 and the Fault bit. The alarm is not checked after the reset.
    QCOMPARE(int(drive.writeRegister(0, CommandWord::FaultReset)), 0);
    QCOMPARE(read(drive, 33), quint16(0));
    QCOMPARE(read(drive, 32) & StatusBit::Fault, 0);
}

void TestSim::busPacesAtTheLineSpeed()
{
    DriveBus bus;
    QVERIFY(bus.addStation(1, 21, 4));
    // The line fields are baud, parity, data bits and stop bits. No parity, 8 data bits and 2 stop
    // bits plus a start bit make 11 bits: 11000000 / 9600 = 1145.8, rounded up to 1146 µs.
    bus.setLine({9600, 0, 8, 2});
    bus.setLatencyMs(5);
    QCOMPARE(bus.charTimeUs(), qint64(1146)); // 11 bits at 9600 baud
    QByteArray received;
    connect(&bus, &DriveBus::transmit, this, [&](const QByteArray& b) { received += b; });
    // Wall time is measured here, with no virtual clock, because the test checks real pacing
    // against the elapsed time.
    QElapsedTimer t;
    t.start();
    bus.receive(BuildReadRequest(1, DriveRegister::DriveType));
    // 7 bytes are the whole reply: 5 bytes of header and data plus the CRC.
    QVERIFY(QTest::qWaitFor([&] { return received.size() >= 7; }, 2000));
    // Never sooner than the wire allows.
    QVERIFY(t.nsecsElapsed() / 1000 >= bus.wireTimeUs(8, 7) - 1000);
    QCOMPARE(received.left(5), hex("0103020015"));
}

void TestSim::characterTimeCountsEveryBit_data()
{
    QTest::addColumn<int>("baud");
    QTest::addColumn<int>("parity");
    QTest::addColumn<int>("dataBits");
    QTest::addColumn<int>("stopBits");
    QTest::addColumn<int>("bits");
    QTest::newRow("8N1") << 9600 << 0 << 8 << 1 << 10;
    QTest::newRow("8E1") << 9600 << 2 << 8 << 1 << 11;
    QTest::newRow("8O2") << 9600 << 1 << 8 << 2 << 12;
    QTest::newRow("7E1") << 9600 << 2 << 7 << 1 << 10;
    QTest::newRow("8N2 at 1200") << 1200 << 0 << 8 << 2 << 11;
}

void TestSim::characterTimeCountsEveryBit()
{
    QFETCH(int, baud);
    QFETCH(int, parity);
    QFETCH(int, dataBits);
    QFETCH(int, stopBits);
    QFETCH(int, bits);
    DriveBus bus;
    bus.setLine({baud, parity, dataBits, stopBits});
    // The character time is rounded up to whole microseconds: 8N1 at 9600 gives (10000000 + 9599)
    // / 9600 = 1042, and 8N2 at 1200 gives 9167.
    QCOMPARE(bus.charTimeUs(), (qint64(bits) * 1000000 + baud - 1) / baud);
}

void TestSim::fullScaleReferenceIsTaken()
{
    SimulatedDrive drive(1, 1, 4);
    // Full scale itself is accepted, and a value one above it is refused with Limit while the
    // register keeps its last good value.
    QCOMPARE(int(drive.writeRegister(DriveRegister::Reference, kFrequencyFullScale)), 0);
    QCOMPARE(read(drive, DriveRegister::Reference), kFrequencyFullScale);
    QCOMPARE(int(drive.writeRegister(DriveRegister::Reference, kFrequencyFullScale + 1)),
             int(DriveException::Limit));
    QCOMPARE(read(drive, DriveRegister::Reference), kFrequencyFullScale);
}

void TestSim::newFaultsShapeTheReply_data()
{
    QTest::addColumn<int>("fault");
    QTest::newRow("duplicate") << int(BusFault::Duplicate);
    QTest::newRow("trailing") << int(BusFault::Trailing);
    QTest::newRow("noise") << int(BusFault::Noise);
    QTest::newRow("cut to five") << int(BusFault::CutToFive);
    QTest::newRow("wrong station") << int(BusFault::WrongStation);
}

void TestSim::newFaultsShapeTheReply()
{
    QFETCH(int, fault);
    // Each run builds its own clock and bus, so two runs with the same seed start from the same
    // state. The clock is declared first so that it outlives the bus.
    auto run = [fault](quint32 seed) {
        LinkClock clock;
        DriveBus bus;
        useVirtualTime(clock, bus);
        bus.addStation(1, 21, 4);
        // With pacing off and no latency, the reply is complete well within the 20 ms of virtual
        // time the run waits.
        bus.setPacing(false);
        bus.setLatencyMs(0);
        bus.setSeed(seed);
        bus.injectFault(BusFault(fault));
        QByteArray received;
        QObject::connect(&bus, &DriveBus::transmit, &bus, [&](const QByteArray& b) { received += b; });
        bus.receive(BuildReadRequest(1, DriveRegister::DriveType));
        pass(clock, 20);
        return received;
    };
    // Only the first five bytes, header and data, are ever compared, so the last two bytes of this
    // array never matter.
    const QByteArray good = hex("0103020015") + hex("0000");
    const QByteArray reply = run(3);
    QCOMPARE(run(3), reply); // the seed replays the same bytes
    switch (BusFault(fault)) {
    case BusFault::Duplicate:
        // Duplicate sends the 7-byte reply twice, back to back.
        QCOMPARE(reply.size(), 14);
        QCOMPARE(reply.left(7), reply.mid(7));
        break;
    case BusFault::Trailing:
        // Trailing keeps the reply's start intact and adds between 1 and 4 bytes after it.
        QVERIFY(reply.size() > 7 && reply.size() <= 11);
        QCOMPARE(reply.left(5), good.left(5));
        break;
    case BusFault::Noise:
        // Noise puts between 1 and 3 bytes before the reply, so the reply's header and data sit at
        // the start of its last 7 bytes.
        QVERIFY(reply.size() > 7 && reply.size() <= 10);
        QCOMPARE(reply.right(7).left(5), good.left(5));
        break;
    case BusFault::CutToFive:
        // CutToFive sends only the header and data, with no CRC.
        QCOMPARE(reply, good.left(5));
        break;
    default:
        // WrongStation changes only the station byte, from 1 to 2. The bytes after it are
        // unchanged.
        QCOMPARE(quint8(reply[0]), quint8(2));
        QCOMPARE(reply.mid(1, 4), good.mid(1, 4));
        break;
    }
}

void TestSim::programModeSwitch()
{
    using Requests = SimulatedDrive::ProgramModeRequests;
    SimulatedDrive drive(1, 1, 4);
    // Refuse fails the switch with WriteRefused. Ignore reports success but the drive stays in
    // drive mode. Only Allow enters program mode.
    drive.setProgramModeRequests(Requests::Refuse);
    QCOMPARE(int(drive.writeRegister(DriveRegister::Command, CommandWord::ProgramMode)),
             int(DriveException::WriteRefused));
    QVERIFY(!drive.programMode());
    drive.setProgramModeRequests(Requests::Ignore);
    QCOMPARE(int(drive.writeRegister(DriveRegister::Command, CommandWord::ProgramMode)), 0);
    QVERIFY(!drive.programMode());
    QVERIFY(read(drive, DriveRegister::Status) & StatusBit::DriveMode);
    drive.setProgramModeRequests(Requests::Allow);
    QCOMPARE(int(drive.writeRegister(DriveRegister::Command, CommandWord::ProgramMode)), 0);
    QVERIFY(drive.programMode());

    DriveBus bus;
    bus.addStation(2, 21, 4);
    SimConsole console(bus);
    // The console sets the same policy per station. An unknown policy word gets the usage text
    // instead of ok.
    QCOMPARE(console.execute(QStringLiteral("program-mode 2 refuse")), QStringLiteral("ok"));
    QCOMPARE(int(bus.station(2)->writeRegister(DriveRegister::Command, CommandWord::ProgramMode)),
             int(DriveException::WriteRefused));
    QVERIFY(console.execute(QStringLiteral("program-mode 2 maybe")).startsWith(QStringLiteral("usage:")));
    // inject accepts a trailing number and also works without one.
    QCOMPARE(console.execute(QStringLiteral("inject duplicate 2")), QStringLiteral("ok"));
    QCOMPARE(console.execute(QStringLiteral("inject cut5")), QStringLiteral("ok"));
}

void TestSim::busEchoesAndAddresses()
{
    LinkClock clock;
    DriveBus bus;
    useVirtualTime(clock, bus);
    QVERIFY(bus.addStation(1, 21, 4));
    QVERIFY(bus.addStation(3, 22, 4));
    // Adding a station that already exists fails, and so does address 32.
    QVERIFY(!bus.addStation(3, 22, 4));
    QVERIFY(!bus.addStation(32, 22, 4));
    bus.setPacing(false);
    bus.setLatencyMs(0);
    bus.setEcho(true);
    QByteArray received;
    connect(&bus, &DriveBus::transmit, this, [&](const QByteArray& b) { received += b; });
    const QByteArray request = BuildReadRequest(3, DriveRegister::DriveType);
    // The request arrives in two pieces with no time passing between them, and the bus still
    // answers it as a single frame.
    bus.receive(request.left(3)); // split writes still make one frame
    bus.receive(request.mid(3));
    // 15 bytes are the 8-byte echo followed by the 7-byte reply.
    QVERIFY(within(clock, 2000, [&] { return received.size() >= 15; }));
    QCOMPARE(received.left(8), request);
    // Station 3 was created with type 22, or 0x16, so the expected reply is the type 21 one with
    // 0x16 as its value and 3 as its station byte.
    QCOMPARE(received.mid(8, 5), hex("0103020016").replace(0, 1, QByteArray(1, 3)));

    // Nobody at 2; a corrupted request is ignored; only the echo comes back.
    received.clear();
    bus.receive(BuildReadRequest(2, 32));
    QByteArray bad = BuildReadRequest(1, 32);
    // Flipping the low bit of the last CRC byte makes the CRC check fail.
    bad[7] = char(bad[7] ^ 1);
    // Time passes between the two requests so the bus treats them as separate frames, not as one
    // split frame like the one above.
    pass(clock, 20);
    bus.receive(bad);
    pass(clock, 20);
    // With echo on, both requests come back as sent. Nobody answers station 2, and the corrupted
    // frame is dropped.
    QCOMPARE(received, BuildReadRequest(2, 32) + bad);
    QCOMPARE(bus.stats().badFrames, 1);
    // The counters add up over the whole test, so the single reply is the one station 3 gave
    // earlier.
    QCOMPARE(bus.stats().replies, 1);
}

void TestSim::randomFaultsAreSeeded()
{
    auto run = [](quint32 seed) {
        LinkClock clock;
        DriveBus bus;
        useVirtualTime(clock, bus);
        bus.addStation(1, 21, 4);
        bus.setPacing(false);
        bus.setLatencyMs(0);
        bus.setLateMs(0);
        // With half the exchanges faulted, 20 requests should give about 10 faults. The check
        // accepts 4 to 16 so that a seed with an uneven run still passes.
        bus.setFaultRate(0.5);
        bus.setSeed(seed);
        QByteArray all;
        QObject::connect(&bus, &DriveBus::transmit, &bus, [&](const QByteArray& b) { all += b; });
        for (int i = 0; i < 20; ++i) {
            // The 5 ms gaps keep every request in its own frame.
            bus.receive(BuildReadRequest(1, DriveRegister::DriveType));
            pass(clock, 5);
        }
        pass(clock, 20);
        return qMakePair(all, bus.stats().faults);
    };
    const auto a = run(7);
    const auto b = run(7);
    // The same seed must give the same bytes, fault for fault.
    QCOMPARE(a.first, b.first);
    QVERIFY2(a.second > 3 && a.second < 17, qPrintable(QString::number(a.second)));
}

void TestSim::options()
{
    SimOptions o;
    QString error;
    QVERIFY(o.parse({"--stations", "1,3", "--type", "21", "--firmware", "3", "--baud", "9600", "--parity",
                     "even", "--echo", "--latency-ms", "4", "--fault-rate", "0.2", "--seed", "9"},
                    error));
    QCOMPARE(o.stations, (QList<int>{1, 3}));
    // even parity becomes 2 in the line settings, matching the character-time rows where 1 is odd
    // and 0 is none.
    QCOMPARE(o.line.parity, 2);
    QVERIFY(o.echo);
    DriveBus bus;
    QVERIFY(o.configure(bus, error));
    QVERIFY(bus.station(3));
    QCOMPARE(bus.station(3)->firmwareIndex(), 3);
    QCOMPARE(bus.latencyMs(), 4);

    SimOptions more;
    QVERIFY(more.parse({"--any-line", "--link", "/tmp/kx300", "--no-pacing"}, error));
    QVERIFY(!more.checkLine);
    QVERIFY(!more.pacing);
    QCOMPARE(more.linkPath, QStringLiteral("/tmp/kx300"));
    // Each of these is refused: --link with no path, station 0, a fault rate of 2 and an unknown
    // flag.
    QVERIFY(!SimOptions().parse({"--link"}, error));
    QVERIFY(!SimOptions().parse({"--stations", "0"}, error));
    QVERIFY(!SimOptions().parse({"--fault-rate", "2"}, error));
    QVERIFY(!SimOptions().parse({"--bogus"}, error));
    SimOptions badType;
    // An unsupported type passes parse, because the type is checked only when configure builds the
    // stations. The error names both the type and the firmware.
    QVERIFY(badType.parse({"--type", "15"}, error));
    DriveBus bus2;
    QVERIFY(!badType.configure(bus2, error));
    QCOMPARE(error, QStringLiteral("drive type 15 with firmware 4 is not a KX300 drive"));
}

void TestSim::console()
{
    LinkClock clock;
    DriveBus bus;
    useVirtualTime(clock, bus);
    bus.addStation(2, 21, 4);
    bus.setPacing(false);
    bus.setLatencyMs(0);
    SimConsole console(bus);
    // Both fault words can be given, in hex or in decimal: 0x0004 lands in Fault1 and 1 in Fault2.
    QCOMPARE(console.execute(QStringLiteral("fault 2 0x0004 1")), QStringLiteral("ok"));
    QCOMPARE(read(*bus.station(2), DriveRegister::Fault1), quint16(4));
    QCOMPARE(read(*bus.station(2), DriveRegister::Fault2), quint16(1));
    QVERIFY(console.execute(QStringLiteral("status 2"))
                .startsWith(QStringLiteral("station 2: status 0x0090, drive mode")));
    QCOMPARE(console.execute(QStringLiteral("reset 2")), QStringLiteral("ok"));
    QCOMPARE(read(*bus.station(2), DriveRegister::Fault1), quint16(0));
    QCOMPARE(console.execute(QStringLiteral("alarm 2 8")), QStringLiteral("ok"));
    QCOMPARE(read(*bus.station(2), DriveRegister::Alarm), quint16(8));
    // Station 5 does not exist, so the command gets the usage text. An unknown fault name and a
    // rate of 3 are refused the same way.
    QVERIFY(console.execute(QStringLiteral("fault 5 1")).startsWith(QStringLiteral("usage:")));
    QVERIFY(console.execute(QStringLiteral("inject smoke")).startsWith(QStringLiteral("usage:")));
    QVERIFY(console.execute(QStringLiteral("fault-rate 3")).startsWith(QStringLiteral("usage:")));
    // An unknown command returns the full help text.
    QCOMPARE(console.execute(QStringLiteral("bogus")), SimConsole::help());

    // After this, two of the next three requests go unanswered: only one 7-byte reply arrives.
    QCOMPARE(console.execute(QStringLiteral("inject noreply 2")), QStringLiteral("ok"));
    QByteArray received;
    connect(&bus, &DriveBus::transmit, this, [&](const QByteArray& b) { received += b; });
    for (int i = 0; i < 3; ++i) {
        bus.receive(BuildReadRequest(2, DriveRegister::Status));
        pass(clock, 10);
    }
    QCOMPARE(bus.stats().replies, 1);
    QCOMPARE(received.size(), 7);
}

void TestSim::monitoredValuesMoveWhileRunning()
{
    // This bus runs in real time, so the waits below are wall-clock time.
    DriveBus bus;
    bus.addStation(1, 21, 4);
    SimulatedDrive& drive = *bus.station(1);
    QCOMPARE(int(drive.writeRegister(0, CommandWord::ProgramMode)), 0);
    // Bn-01 is written in program mode because the drive refuses parameter writes in drive mode.
    QCOMPARE(int(drive.writeRegister(1280, 20)), 0); // Bn-01: 2 s to the maximum frequency
    QCOMPARE(int(drive.writeRegister(0, CommandWord::DriveMode)), 0);
    QCOMPARE(int(drive.writeRegister(1, kFrequencyFullScale)), 0);
    QCOMPARE(int(drive.writeRegister(0, CommandWord::Run)), 0);
    // The output is checked while still below full scale, so the current sampled next belongs to
    // the acceleration.
    QTRY_VERIFY(read(drive, 37) > 0);
    QVERIFY(read(drive, 37) < kFrequencyFullScale); // still ramping
    const quint16 accelerating = read(drive, 39);
    QVERIFY(QTest::qWaitFor([&] { return read(drive, 37) == kFrequencyFullScale; }, 20000));
    // The current at speed is lower than during the acceleration.
    QVERIFY(read(drive, 39) < accelerating); // less current once at speed

    // Each value moves at speed: sample until every one has shown two values.
    std::map<quint16, std::pair<int, int>> range;
    const auto allMoved = [&] {
        bool moved = true;
        for (quint16 reg : {39, 40, 41, 42, 46}) {
            const int v = read(drive, reg);
            auto it = range.emplace(reg, std::make_pair(v, v)).first;
            it->second.first = std::min(it->second.first, v);
            it->second.second = std::max(it->second.second, v);
            moved = moved && it->second.first < it->second.second;
        }
        return moved;
    };
    // On a timeout, the loop below names each register that never changed before the overall check
    // fails.
    const bool moved = QTest::qWaitFor(allMoved, 20000);
    for (const auto& [reg, minMax] : range)
        QVERIFY2(minMax.first < minMax.second,
                 qPrintable(QStringLiteral("register %1 stands still").arg(reg)));
    QVERIFY(moved);

    SimConsole console(bus);
    QCOMPARE(console.execute(QStringLiteral("terminals 1 0x84")), QStringLiteral("ok"));
    // The console sets the terminal bits 0x84, and the drive adds bit 0 because it is running
    // forward, giving 0x85.
    QCOMPARE(read(drive, 44), quint16(0x85)); // DI3 and DI8 with the forward run bit
    QCOMPARE(console.execute(QStringLiteral("load 1 150")), QStringLiteral("ok"));
    // 150 is accepted and 151 is refused, so 150 is the highest load.
    QVERIFY(console.execute(QStringLiteral("load 1 151")).startsWith(QStringLiteral("usage:")));
}

QTEST_GUILESS_MAIN(TestSim)
#include "tst_sim.moc"
