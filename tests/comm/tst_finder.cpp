/*
 * Checks the search for a drive's line settings. It covers the order and count of the candidate
 * settings, the timeout for one probe, finding a station at several settings, stopping early, and
 * failing on a port with no bus. Each search test builds a DriveBus, opens a SimulatedPort on it
 * as Com1 and hands that port to a LineFinder before calling run. Progress and stop callbacks
 * watch the search from outside, and each test then checks that the port was closed.
 */
#include "comm/LineFinder.h"

#include "sim/DriveBus.h"
#include "sim/SimulatedPort.h"

#include <QtTest>

using namespace kx;

// Registers LineSettings with Qt's meta-type system so that QTest::addColumn and QFETCH can carry
// it as a data column.
Q_DECLARE_METATYPE(kx::LineSettings)

// The line-settings finder on an in-process bus whose drives hear only their own character
// format (speed, parity and stop bits all count here, unlike on a pty).
class TestLineFinder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void candidatesCoverEverySettingFastestLikelyFirst();
    void findsTheDrivesSetting_data();
    void findsTheDrivesSetting();
    void stopEndsTheSearchAndClosesThePort();
    void refusedPortFails();
};

void TestLineFinder::candidatesCoverEverySettingFastestLikelyFirst()
{
    const QList<LineSettings> all = LineFinder::candidateSettings();
    // 24 candidates in all; the set of texts built below has the same size, so no setting appears
    // twice.
    QCOMPARE(all.size(), 4 * 3 * 2);
    QSet<QString> distinct;
    for (const LineSettings& line : all)
        distinct << LineFinder::settingText(line);
    QCOMPARE(distinct.size(), all.size());
    QCOMPARE(LineFinder::settingText(all.first()), QStringLiteral("9600 8N2"));
    QCOMPARE(LineFinder::settingText(all[1]), QStringLiteral("9600 8E1"));
    QCOMPARE(LineFinder::settingText(all[3]), QStringLiteral("4800 8N2"));
    QCOMPARE(LineFinder::settingText(all.last()), QStringLiteral("1200 8O2"));
    // One probe at 1200 8N2: 15 characters of 11 bits, plus ten 10 ms reply-timer periods.
    QCOMPARE(LineFinder::probeTimeoutUs({1200, 0, 8, 2}, 10), qint64(137500 + 100000));
}

void TestLineFinder::findsTheDrivesSetting_data()
{
    QTest::addColumn<LineSettings>("drives");
    // Fields are speed, parity code (0 none, 1 odd, 2 even, as the row names show), data bits and
    // stop bits.
    QTest::newRow("9600 8N2, first tried") << LineSettings{9600, 0, 8, 2};
    QTest::newRow("2400 even parity") << LineSettings{2400, 2, 8, 1};
    QTest::newRow("4800 8N1, unlikely") << LineSettings{4800, 0, 8, 1};
    QTest::newRow("1200 odd, 2 stop bits: the last") << LineSettings{1200, 1, 8, 2};
}

void TestLineFinder::findsTheDrivesSetting()
{
    QFETCH(LineSettings, drives);
    DriveBus bus;
    bus.setPacing(false);
    bus.setLatencyMs(0);
    // Only station 2 exists on this bus, so stations 1 and 3 never answer at any setting.
    QVERIFY(bus.addStation(2, 21, 4));
    SimulatedPort port(bus, 1);
    port.setDrivesLine(drives);
    LineFinder finder(port);
    QList<LineFinder::Progress> steps;
    finder.setProgress([&steps](const LineFinder::Progress& p) { steps << p; });
    // Searches Com1 for stations 1 to 3.
    QVERIFY(finder.run(1, {1, 2, 3}, 5));
    QCOMPARE(finder.found().size(), 1);
    QCOMPARE(finder.found().first().station, 2);
    QCOMPARE(LineFinder::settingText(finder.found().first().line), LineFinder::settingText(drives));
    QVERIFY(!port.isOpen());
    // A found station is not asked again at later settings; the others are asked at every one.
    int askedStation2 = 0;
    for (const LineFinder::Progress& p : steps)
        askedStation2 += p.station == 2 ? 1 : 0;
    int position = 0;
    while (LineFinder::settingText(LineFinder::candidateSettings().at(position)) !=
           LineFinder::settingText(drives))
        ++position;
    // position is now the 1-based place of the drive's setting, for example 1 for 9600 8N2, so
    // station 2 was asked at exactly that many settings.
    ++position;
    QCOMPARE(askedStation2, position);
    // The planned count stays at 24 settings times 3 stations = 72. Skipping station 2 once it is
    // found leaves fewer probes done, so probe may end below 72.
    QCOMPARE(steps.last().probes, 72);
    QVERIFY(steps.last().probe <= 72);
}

void TestLineFinder::stopEndsTheSearchAndClosesThePort()
{
    DriveBus bus;
    bus.setPacing(false);
    SimulatedPort port(bus, 1);
    port.setDrivesLine(LineSettings{1200, 1, 8, 2});
    LineFinder finder(port);
    int probes = 0;
    finder.setProgress([&probes](const LineFinder::Progress&) { ++probes; });
    // Stop is requested once three progress callbacks have arrived; no station was added, so
    // nothing ever answers.
    finder.setStopRequested([&probes] { return probes >= 3; });
    QVERIFY(finder.run(1, {1, 2, 3, 4}, 5));
    QVERIFY(finder.stopped());
    // run still reports success after a stop, with exactly three probes done.
    QCOMPARE(finder.probesDone(), 3);
    QVERIFY(finder.found().isEmpty());
    QVERIFY(!port.isOpen());
}

void TestLineFinder::refusedPortFails()
{
    DriveBus bus;
    SimulatedPort port(bus, 1);
    LineFinder finder(port);
    QVERIFY(!finder.run(2, {1}, 5)); // no bus on Com2
    // All 24 candidate settings are listed as refused when the port cannot be opened.
    QCOMPARE(finder.refusedSettings().size(), 24);
}

QTEST_GUILESS_MAIN(TestLineFinder)
#include "tst_finder.moc"
