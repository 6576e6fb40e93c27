/*
 * Tests get and set by parameter code. ParameterSettings::parseRequest is checked on typed values
 * without a drive, and runGetCommand and runSetCommand run over runOnLine against two simulated
 * drives behind a pty. m_reference is selected with the same pair as the drives and supplies each
 * code's register. word() and putWord() use that register to read and write the simulator
 * directly, without going through the command line. init() runs before every test and restores
 * station 1 to accept program mode requests with Sn-02 at 1, because refusedSetWritesNothing
 * switches it to ignore requests and other tests change Sn-02. A skip in initTestCase skips every
 * test of the class, including the offline ones.
 */
#include "cli/CliRun.h"
#include "cli/ParameterCommands.h"
#include "cli/ParameterSettings.h"

#include "comm/RegisterMap.h"
#include "model/ProgramMemory.h"
#include "model/ValueConventions.h"
#include "sim/DriveBus.h"
#include "sim/PtyServer.h"
#include "sim/SimulatedDrive.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace kx;

// get and set by parameter code against simulated drives behind a pseudo-terminal; what a set
// stored is judged on the simulator's own registers.
class TestParameterCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void requestChecks_data();
    void requestChecks();
    void getPrintsRealUnitsAndOptions();
    void setWritesAndReadsBack();
    void refusedSetWritesNothing_data();
    void refusedSetWritesNothing();
    void curveAndPatternInOneSet();
    void badArguments();

private:
    quint16 word(int station, const char* code);
    void putWord(int station, const char* code, quint16 value);

    DriveBus m_bus;
    PtyServer m_pty{m_bus};
    ProgramMemory m_reference; // the drive's parameter set, for registers and conversions
};

void TestParameterCommands::initTestCase()
{
    m_bus.setLine({9600, 0, 8, 2});
    m_bus.setLatencyMs(0);
    QVERIFY(m_bus.addStation(1, 21, 4));
    QVERIFY(m_bus.addStation(2, 21, 4));
    QVERIFY(m_reference.changeSelection(4, 21));
    if (!m_pty.start())
        QSKIP(qPrintable(QStringLiteral("no pseudo-terminal: ") + m_pty.errorText()));
}

void TestParameterCommands::init()
{
    m_bus.station(1)->setProgramModeRequests(SimulatedDrive::ProgramModeRequests::Allow);
    putWord(1, "Sn-02", 1);
}

quint16 TestParameterCommands::word(int station, const char* code)
{
    // Returns the raw 16-bit word with no scaling, so a negative value shows as its two's
    // complement.
    quint16 w = 0;
    m_bus.station(station)->readRegister(m_reference.table.findCode(QLatin1String(code))->Register, w);
    return w;
}

void TestParameterCommands::putWord(int station, const char* code, quint16 value)
{
    SimulatedDrive& drive = *m_bus.station(station);
    // The drive is put into program mode first, then the parameter register is written; each write
    // must reply 0.
    QCOMPARE(drive.writeRegister(DriveRegister::Command, CommandWord::ProgramMode), quint8(0));
    QCOMPARE(drive.writeRegister(m_reference.table.findCode(QLatin1String(code))->Register, value),
             quint8(0));
}

// The page's checks on typed values, without a drive.
void TestParameterCommands::requestChecks_data()
{
    QTest::addColumn<QString>("argument");
    // Every row below passes false.
    QTest::addColumn<bool>("advanced");
    QTest::addColumn<QString>("refusal"); // empty: accepted
    QTest::addColumn<float>("value");
    // A lower-case, unpadded code such as bn-1 is accepted as Bn-01.
    QTest::newRow("number") << "bn-1=12.5" << false << "" << 12.5f;
    QTest::newRow("trailing zeros are no decimals") << "Bn-01=12.50" << false << "" << 12.5f;
    QTest::newRow("negative at minimum") << "Bn-06=-100.0" << false << "" << -100.0f;
    QTest::newRow("maximum") << "Bn-01=6000" << false << "" << 6000.0f;
    // Bounds are printed with the parameter's one decimal, and a value just 0.1 past either bound
    // is refused.
    QTest::newRow("above maximum") << "Bn-01=6000.1" << false << "6000.1 is outside 0.0 .. 6000.0" << 0.0f;
    QTest::newRow("below minimum") << "Bn-06=-100.1" << false << "-100.1 is outside -100.0 .. 100.0" << 0.0f;
    QTest::newRow("more decimals than the scale")
        << "Bn-01=12.55" << false << "12.55 has more decimals than the parameter keeps (1)" << 0.0f;
    QTest::newRow("not a number") << "Bn-01=1.2.3" << false << "1.2.3 is not a number" << 0.0f;
    QTest::newRow("option number") << "Sn-04=2" << false << "" << 2.0f;
    QTest::newRow("option text") << "Sn-04=02-RS-485 Communication" << false << "" << 2.0f;
    // Text without its number still picks an option: "control terminal" matches 01-Control
    // terminal and gives 1.
    QTest::newRow("option text without number") << "Sn-04=control terminal" << false << "" << 1.0f;
    QTest::newRow("no such option") << "Sn-04=3" << false << "3 is not one of its options (0, 1, 2)" << 0.0f;
    QTest::newRow("inactive on this firmware")
        << "Sn-37=1" << false << "not active on this drive (its firmware and control method)" << 0.0f;
    QTest::newRow("unknown code") << "Bn-99=1" << false << "no such parameter" << 0.0f;
    QTest::newRow("no value") << "Bn-01=" << false << "no value given" << 0.0f;
}

void TestParameterCommands::requestChecks()
{
    QFETCH(QString, argument);
    QFETCH(bool, advanced);
    QFETCH(QString, refusal);
    QFETCH(float, value);
    ProgramMemory memory;
    QVERIFY(memory.changeSelection(4, 21));
    const ParameterSettings::Request q = ParameterSettings::parseRequest(memory, argument, advanced);
    QCOMPARE(q.refusal, refusal);
    // The parsed value is compared only when the request is accepted.
    if (refusal.isEmpty())
        QCOMPARE(q.value, value);
}

void TestParameterCommands::getPrintsRealUnitsAndOptions()
{
    // 65536 - 125 = 65411 is the two's complement word for -125, which at one decimal is -12.5 %.
    putWord(1, "Bn-06", quint16(65536 - 125)); // -12.5 %
    putWord(1, "Sn-04", 2);
    CliResult r =
        runOnLine(runGetCommand, {QStringLiteral("Bn-06"), QStringLiteral("sn-4")}, m_pty.devicePath());
    QVERIFY2(r.status == 0, qPrintable(r.err));
    // Text columns: code, value, value with its unit or the option text, and the parameter's name.
    QCOMPARE(r.out, QStringLiteral("Bn-06\t-12.5\t-12.5 %\tVoltage Analog Input Bias (VIN)\n"
                                   "Sn-04\t2\t02-RS-485 Communication\tRun Source Selection\n"));

    r = runOnLine(runGetCommand, {QStringLiteral("Bn-06"), QStringLiteral("Sn-04"), QStringLiteral("--json")},
                  m_pty.devicePath());
    QCOMPARE(r.status, 0);
    QJsonParseError error;
    const QJsonObject document = QJsonDocument::fromJson(r.out.toUtf8(), &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(document.value(QStringLiteral("station")).toInt(), 1);
    const QJsonArray parameters = document.value(QStringLiteral("parameters")).toArray();
    QCOMPARE(parameters.size(), 2);
    QCOMPARE(parameters[0].toObject().value(QStringLiteral("value")).toDouble(), -12.5);
    QCOMPARE(parameters[0].toObject().value(QStringLiteral("unit")).toString(), QStringLiteral("%"));
    QCOMPARE(parameters[1].toObject().value(QStringLiteral("option")).toInt(), 2);
    QCOMPARE(parameters[1].toObject().value(QStringLiteral("text")).toString(),
             QStringLiteral("02-RS-485 Communication"));

    // A code the drive does not have is refused before anything is read; a typing error is a bad argument.
    r = runOnLine(runGetCommand, {QStringLiteral("Sn-37")}, m_pty.devicePath());
    // Sn-37 exists but is inactive on this drive: status 1 and nothing on stdout.
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.contains(QLatin1String("ERROR: Sn-37: not active on this drive")), qPrintable(r.err));
    QVERIFY(r.out.isEmpty());
    r = runOnLine(runGetCommand, {QStringLiteral("Bn01")}, m_pty.devicePath());
    // Bn01 lacks its dash, so it is not a code at all and gives status 2.
    QCOMPARE(r.status, 2);
}

void TestParameterCommands::setWritesAndReadsBack()
{
    // Start values differ from the ones set below, so the writes can be seen in the registers.
    putWord(1, "Bn-01", 100);
    putWord(1, "Sn-04", 0);
    CliResult r =
        runOnLine(runSetCommand, {QStringLiteral("Bn-01=12.5"), QStringLiteral("Sn-04=control terminal")},
                  m_pty.devicePath());
    QVERIFY2(r.status == 0, qPrintable(r.err));
    // 12.5 at one decimal is stored as 125, and "control terminal" resolves to option 1.
    QCOMPARE(word(1, "Bn-01"), quint16(125));
    QCOMPARE(word(1, "Sn-04"), quint16(1));
    QCOMPARE(r.out, QStringLiteral("Bn-01\t12.5\t12.5 sec.\tAcceleration Time 1\n"
                                   "Sn-04\t1\t01-Control terminal\tRun Source Selection\n"));
    // Log lines go to stderr with a "LOG: " prefix, so stdout keeps only the table.
    QVERIFY(r.err.contains(QLatin1String("LOG: ")) &&
            r.err.contains(QLatin1String("Transmitted single parameter no: Bn-01")));

    // Limits are writable; a program-mode-only list parameter goes through the drive's program mode.
    r = runOnLine(runSetCommand, {QStringLiteral("Bn-06=-100"), QStringLiteral("Sn-02=3")},
                  m_pty.devicePath());
    QVERIFY2(r.status == 0, qPrintable(r.err));
    // -100 at one decimal is -1000, stored as 65536 - 1000 = 64536.
    QCOMPARE(word(1, "Bn-06"), quint16(65536 - 1000));
    QCOMPARE(word(1, "Sn-02"), quint16(3));
}

void TestParameterCommands::refusedSetWritesNothing_data()
{
    QTest::addColumn<int>("station");
    QTest::addColumn<QString>("bad");
    QTest::addColumn<QString>("reason");
    // Station 3 does not exist on the bus; refusedSetWritesNothing maps it to station 1 with
    // program mode requests ignored.
    QTest::newRow("range") << 1 << "Bn-02=7000"
                           << "ERROR: Bn-02=7000: 7000 is outside 0.0 .. 6000.0\n";
    QTest::newRow("scale") << 1 << "Bn-02=1.25"
                           << "ERROR: Bn-02=1.25: 1.25 has more decimals than the parameter keeps (1)\n";
    QTest::newRow("option") << 1 << "Sn-05=9"
                            << "ERROR: Sn-05=9: 9 is not one of its options (0, 1, 2, 3)\n";
    QTest::newRow("inactive") << 1 << "Sn-37=1"
                              << "ERROR: Sn-37=1: not active on this drive";
    // init() leaves Sn-02 at 1, which keeps the V/F pattern locked.
    QTest::newRow("V/F pattern while Sn-02 is below 15")
        << 1 << "Cn-03=400.0"
        << "ERROR: Cn-03=400.0: the V/F pattern can only be changed when Sn-02 is set to 15";
    QTest::newRow("program mode refused")
        << 3 << "Sn-05=1"
        << "ERROR: Sn-05=1: can only be changed when the drive is in PROGRAM MODE\n";
    // Station 2 is set running before this row runs.
    QTest::newRow("motor running") << 2 << "Cn-10=40"
                                   << "ERROR: Cn-10=40: cannot be changed while the motor runs\n";
}

// All or nothing: one refused value keeps every other value of the call off the drive.
void TestParameterCommands::refusedSetWritesNothing()
{
    QFETCH(int, station);
    QFETCH(QString, bad);
    QFETCH(QString, reason);
    int drive = station;
    if (station == 3) { // a drive that ignores the program mode request
        drive = 1;
        m_bus.station(1)->setProgramModeRequests(SimulatedDrive::ProgramModeRequests::Ignore);
        // Station 1 is also put back into drive mode, so the command has to ask for program mode
        // and gets ignored; the next init() restores Allow.
        QCOMPARE(m_bus.station(1)->writeRegister(DriveRegister::Command, CommandWord::DriveMode), quint8(0));
    }
    if (station == 2)
        QCOMPARE(m_bus.station(2)->writeRegister(DriveRegister::Command, CommandWord::Run), quint8(0));
    const quint16 before = word(drive, "Bn-01");
    // The new value always differs from the current word: 300 unless the word is already 300, then
    // 310. Divided by 10 this becomes Bn-01=30 or 31.
    const quint16 newValue = before == 300 ? 310 : 300;
    // The frame counter is taken before the run and compared at the end, to show the command
    // talked to the drive.
    const int frames = m_bus.stats().frames;
    CliResult r = runOnLine(runSetCommand,
                            {QStringLiteral("Bn-01=%1").arg(newValue / 10), bad, QStringLiteral("--station"),
                             QString::number(drive)},
                            m_pty.devicePath());
    if (station == 2)
        QCOMPARE(m_bus.station(2)->writeRegister(DriveRegister::Command, 0), quint8(0));
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.contains(reason), qPrintable(r.err));
    QVERIFY(
        r.err.contains(QStringLiteral("ERROR: nothing was written to the drive at station %1\n").arg(drive)));
    QVERIFY(r.out.isEmpty());
    // The valid Bn-01 value in the same call is not stored either.
    QCOMPARE(word(drive, "Bn-01"), before);
    QVERIFY(m_bus.stats().frames > frames); // the drive was asked, not just skipped
}

// Sn-02 set to 15 in the same call unlocks the V/F pattern: it is written first.
void TestParameterCommands::curveAndPatternInOneSet()
{
    // Cn-05 is listed before Sn-02 and still succeeds, so Sn-02 is written first, as the output
    // order shows.
    CliResult r = runOnLine(runSetCommand, {QStringLiteral("Cn-05=4.0"), QStringLiteral("Sn-02=15")},
                            m_pty.devicePath());
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QCOMPARE(word(1, "Sn-02"), quint16(15));
    QCOMPARE(word(1, "Cn-05"), quint16(40));
    QVERIFY(r.out.startsWith(QLatin1String("Sn-02\t15\t15-")));
}

void TestParameterCommands::badArguments()
{
    CliResult r = runOnLine(runSetCommand, {QStringLiteral("Bn-01")}, m_pty.devicePath());
    QCOMPARE(r.status, 2);
    // A value without "=" gives status 2 and the exact message, with an example of the form.
    QCOMPARE(r.err, QStringLiteral("ERROR: Bn-01 is not CODE=VALUE (such as Bn-01=10.0)\n"));
    r = runOnLine(runSetCommand, {}, m_pty.devicePath());
    QCOMPARE(r.status, 2);
    // get and set with no arguments both give status 2.
    r = runOnLine(runGetCommand, {}, m_pty.devicePath());
    QCOMPARE(r.status, 2);
}

QTEST_GUILESS_MAIN(TestParameterCommands)
#include "tst_parameters.moc"
