/*
 * Checks how MonitorSettings loads, clamps and stores the monitor page's choices for each meter,
 * the list of time spans, the signals offered to monitors and the meter scales built for them.
 * Each settings test uses a fresh INI file in a temporary directory. The scale tests build
 * meterScale from a trend signal record, a maximum frequency and a ChannelScaling.
 */
#include "model/ProgramMemory.h"
#include "monitor/MonitorSettings.h"
#include "monitor/MonitorSignals.h"
#include "services/SettingsStore.h"
#include "trend/TrendConversion.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace kx;

class TestMonitorSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void clampsOnLoad_data();
    void clampsOnLoad();
    void roundTrip();
    void timeSpans();
    void signalList();
    void outputFrequencyScale();
    void customScalingAndNegativeRange();
};

void TestMonitorSettings::clampsOnLoad_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("loaded");
    // Each row gives the key, the value stored and the value load() must produce: the out-of-range
    // meter types give 0, and the colours and time spans give 4 and 26.
    QTest::newRow("meter type 7") << "MONITORMTR1" << 7 << 0;
    QTest::newRow("meter type -1") << "MONITORMTR2" << -1 << 0;
    QTest::newRow("meter type 4 kept") << "MONITORMTR3" << 4 << 4;
    QTest::newRow("digital colour 9") << "MONITORLEDC1" << 9 << 4;
    QTest::newRow("time span 40") << "MONITORTB4" << 40 << 26;
    QTest::newRow("chart colour 5") << "MONITORSIGC2" << 5 << 4;
    QTest::newRow("PID time span 27") << "MONITORTB5" << 27 << 26;
}

void TestMonitorSettings::clampsOnLoad()
{
    QFETCH(QString, value);
    QFETCH(int, stored);
    QFETCH(int, loaded);
    QTemporaryDir dir;
    SettingsStore store(dir.filePath(QStringLiteral("kx.ini")));
    store.writeInt(MonitorSettings::key(), QStringLiteral("MENU"), value, stored);
    MonitorSettings s;
    s.load(store);
    // The key's last digit is the monitor number from 1, so MONITORTB4 gives index 3; MONITORTB5
    // gives 4, which no meter has, so it falls through to pidTimeSpan.
    const int monitor = value.right(1).toInt() - 1;
    int got = s.pidTimeSpan;
    if (value.startsWith(QLatin1String("MONITORMTR")))
        got = s.meters[std::size_t(monitor)].type;
    else if (value.startsWith(QLatin1String("MONITORLEDC")))
        got = s.meters[std::size_t(monitor)].digitalColour;
    else if (value.startsWith(QLatin1String("MONITORSIGC")))
        got = s.meters[std::size_t(monitor)].chartColour;
    else if (monitor < 4)
        got = s.meters[std::size_t(monitor)].timeSpan;
    QCOMPARE(got, loaded);
    // A clamped value is written back.
    QCOMPARE(store.readInt(MonitorSettings::key(), QStringLiteral("MENU"), value, -99), loaded);
}

void TestMonitorSettings::roundTrip()
{
    QTemporaryDir dir;
    SettingsStore store(dir.filePath(QStringLiteral("kx.ini")));
    MonitorSettings s;
    s.load(store);
    // An empty store loads a meter time span of 2 and a PID time span of 4.
    QCOMPARE(s.meters[0].timeSpan, 2);
    QCOMPARE(s.pidTimeSpan, 4);
    // Fields in order: type, digital colour, time span, chart colour, as the checks below read
    // them back.
    s.meters[2] = {3, 1, 20, 2};
    s.pidTimeSpan = 9;
    // Only meter 2 and the PID span are stored; a fresh MonitorSettings then reloads them from the
    // same file.
    s.storeMeter(store, 2);
    s.storePidTimeSpan(store);
    MonitorSettings back;
    back.load(store);
    QCOMPARE(back.meters[2].type, 3);
    QCOMPARE(back.meters[2].digitalColour, 1);
    QCOMPARE(back.meters[2].timeSpan, 20);
    QCOMPARE(back.meters[2].chartColour, 2);
    QCOMPARE(back.pidTimeSpan, 9);
}

void TestMonitorSettings::timeSpans()
{
    const QStringList spans = MonitorSettings::timeSpans();
    QCOMPARE(spans.size(), 27);
    QCOMPARE(spans.last(), QStringLiteral("24 hrs"));
    // Index 10 is one minute, and the last index, 26, is 86400 s, the 24 hrs entry.
    QCOMPARE(MonitorSettings::timeSpanSeconds(10), 60.0);
    QCOMPARE(MonitorSettings::timeSpanSeconds(26), 86400.0);
}

void TestMonitorSettings::signalList()
{
    ProgramMemory memory;
    const std::vector<int> list = monitorSignalIndexes(memory);
    QCOMPARE(int(list.size()), 11);
    // The list holds indexes into trendSignals; position 0 is NOT USED and position 2 is Output
    // Frequency, the values the poller tests select.
    QCOMPARE(memory.trendSignals.at(list[0]).Title, QStringLiteral("NOT USED"));
    QCOMPARE(memory.trendSignals.at(list[2]).Title, QStringLiteral("Output Frequency"));
}

void TestMonitorSettings::outputFrequencyScale()
{
    ProgramMemory memory;
    const ParameterRecord& record = memory.trendSignals.at(monitorSignalIndexes(memory)[2]);
    // Without custom scaling the maximum is the 60 Hz passed in, and the sliding span is twice
    // that, 120.
    const MeterScale s = meterScale(record, 60.0, ChannelScaling());
    QCOMPARE(s.minimum, 0.0);
    QCOMPARE(s.maximum, 60.0);
    QCOMPARE(s.slidingSpan, 120.0);
    QCOMPARE(int(s.bands.size()), 3);
    // Bands end at a quarter, three quarters and the full maximum: 15, 45 and 60.
    QCOMPARE(s.bands[0].to, 15.0);
    QCOMPARE(s.bands[1].to, 45.0);
    QCOMPARE(s.bands[2].to, 60.0);
    QCOMPARE(ledBarPercent(30.0, s.maximum), 50.0);
    // A zero maximum gives 0% rather than a division by zero.
    QCOMPARE(ledBarPercent(30.0, 0.0), 0.0);
    ChannelScaling custom;
    custom.active = true;
    custom.maximum = 100.0;
    const MeterScale c = meterScale(record, 60.0, custom);
    QCOMPARE(c.maximum, 100.0);
    QCOMPARE(c.minimum, 0.0);
    // Custom scaling replaces the maximum, and the sliding span follows it to 200.
    QCOMPARE(c.slidingSpan, 200.0);
}

void TestMonitorSettings::customScalingAndNegativeRange()
{
    ParameterRecord record;
    record.Min = -50;
    record.Max = 50;
    record.EditType = 0;
    // A range through zero gets five bands, the first starting at the record's minimum of -50.
    const MeterScale s = meterScale(record, 60.0, ChannelScaling());
    QCOMPARE(int(s.bands.size()), 5);
    QCOMPARE(s.bands[0].from, -50.0);
    QCOMPARE(s.bands[0].to, -37.5);
    QCOMPARE(s.bands[2].to, 12.5);
    QCOMPARE(s.bands[4].colour, 2);
    ChannelScaling custom;
    custom.active = true;
    custom.maximum = 80.0;
    // With a negative minimum in the record the custom maximum is mirrored, giving -80 to 80.
    const MeterScale c = meterScale(record, 60.0, custom);
    QCOMPARE(c.minimum, -80.0);
    QCOMPARE(c.maximum, 80.0);
}

QTEST_GUILESS_MAIN(TestMonitorSettings)
#include "tst_monitorsettings.moc"
