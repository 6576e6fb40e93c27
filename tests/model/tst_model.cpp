/*
 * Tests the parameter model held by ProgramMemory: the record table built at startup, conversion
 * between values, 16-bit register words and display text, and range checks. It also covers how a
 * firmware or drive type selection rebuilds the table in place, the drive catalogue's quantities,
 * option lists, and the staging, commit and snapshot copies of values. Records are found by their
 * code, such as "Cn-01", through rec(). Build-time checks report through qFatal; FatalCatcher
 * turns each fatal into a message string, empty when none is raised. Each table or list must have
 * beginBuild called before add.
 */
#include "FatalCatcher.h"

#include "model/DriveCatalogue.h"
#include "model/OptionLists.h"
#include "model/ProgramMemory.h"
#include "model/ValueConventions.h"

#include <QtTest>

// Needed so these specs can be QTest data columns.
Q_DECLARE_METATYPE(kx::RecordSpec)
Q_DECLARE_METATYPE(kx::TrendSignalSpec)

using namespace kx;
using kx::test::FatalCatcher;

namespace {

// A missing code stops the run with qFatal instead of dereferencing null.
ParameterRecord& rec(ProgramMemory& m, const char* code)
{
    ParameterRecord* r = m.table.findCode(QString::fromLatin1(code));
    if (!r)
        qFatal("no record %s", code);
    return *r;
}

// A spec that passes every check in TableRecord add: Min 0 is below Max 6000, Scale is 10 and all
// four defaults of 10 lie in range. The recordChecks rows break one field at a time.
RecordSpec goodSpec()
{
    RecordSpec s;
    s.Group = 'B';
    s.Number = 1;
    s.Register = 1280;
    s.Title = QStringLiteral("Acceleration Time 1");
    s.Min = 0;
    s.Max = 6000;
    s.Scale = 10;
    s.Defaults = {10, 10, 10, 10};
    s.Firmware.set();
    return s;
}

} // namespace

class TestModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startupTable();
    void valueConventions_data();
    void valueConventions();
    void decimalsAtEveryScale_data();
    void decimalsAtEveryScale();
    void resetFollowsFiftyHzSetting();
    void unsignedEditType();
    void rangeTest_data();
    void rangeTest();
    void activeRule_data();
    void activeRule();
    void firmwareVariantsAfterRebuild();
    void laterBuildSetsStagingToDefault();
    void classAndSupplyQuantities_data();
    void classAndSupplyQuantities();
    void codesWithoutCapacityKeepQuantities();
    void motorCurrentRangeForEveryType();
    void catalogueLookups();
    void optionLookupByNumber();
    void commitStagingHonoursModeEnabled();
    void snapshotAndRestore();
    void recordChecks_data();
    void recordChecks();
    void tooManyRecords();
    void optionListChecks();
    void trendSignalList();
    void trendSignalChecks_data();
    void trendSignalChecks();
};

void TestModel::startupTable()
{
    ProgramMemory m;
    // ParameterCode is 1-based, so 197 is past the end and gives an empty string.
    QCOMPARE(m.table.count(), 196);
    QCOMPARE(m.table.ParameterCode(1), QStringLiteral("An-01"));
    QCOMPARE(m.table.ParameterCode(127), QStringLiteral("Sn-01"));
    QCOMPARE(m.table.ParameterCode(196), QStringLiteral("Sn-70"));
    QCOMPARE(m.table.ParameterCode(197), QString());

    int perGroup[4] = {};
    for (int i = 0; i < m.table.count(); ++i) {
        const ParameterRecord& r = m.table.at(i);
        QCOMPARE(int(r.ListNo), i + 1);
        // A record's register is its group base plus its number: An-01 is 1024, Bn-01 is 1280,
        // Cn-34 is 545 and Sn-36 is 292.
        const int base = r.Group == 'A' ? 1023 : r.Group == 'B' ? 1279 : r.Group == 'C' ? 511 : 256;
        QCOMPARE(int(r.Register), base + r.Number);
        // The index in "ABCS" picks the counter, and the four counts add up to the 196 records.
        perGroup[QByteArrayLiteral("ABCS").indexOf(r.Group)]++;
    }
    QCOMPARE(perGroup[0], 17);
    QCOMPARE(perGroup[1], 46);
    QCOMPARE(perGroup[2], 63);
    QCOMPARE(perGroup[3], 70);

    QCOMPARE(m.table.findRegister(545)->Title, QStringLiteral("Carrier Frequency Setting"));
    QCOMPARE(m.table.findCode(QStringLiteral("Cn-22"))->Title, QStringLiteral("Frequency Jump Point 3"));
    QCOMPARE(m.firmwareList.count(), 5);
    QCOMPARE(m.driveModels.count(), 25);
    QCOMPARE(m.caption, QStringLiteral("KX300 Link Software"));
    // 60 Hz, drive type 1 at start.
    QCOMPARE(m.value(rec(m, "Cn-01")), 230.0f);
    QCOMPARE(m.value(rec(m, "Sn-02")), 1.0f);
}

void TestModel::valueConventions_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<float>("value");
    QTest::addColumn<int>("word");
    QTest::addColumn<QString>("text");

    // The word is the value times the scale, rounded and stored as 16-bit two's complement. For
    // example, -100 × 10 = -1000 is stored as 65536 - 1000 = 64536, and -0.5 gives -5, stored as
    // 65531.
    QTest::newRow("negative as two's complement") << "Bn-06" << -100.0f << 64536 << "-100.0";
    QTest::newRow("small negative") << "Bn-06" << -0.5f << 65531 << "-0.5";
    QTest::newRow("two decimals") << "An-01" << 60.0f << 6000 << "60.00";
    QTest::newRow("one decimal") << "Bn-01" << 0.1f << 1 << "0.1";
    // 0.25 × 10 = 2.5 rounds to the even 2, and 0.75 gives 7.5, which rounds to 8. The text then
    // shows 0.2 and 0.8.
    QTest::newRow("ties to even down") << "Bn-01" << 0.25f << 2 << "0.2";
    QTest::newRow("ties to even up") << "Bn-01" << 0.75f << 8 << "0.8";
    QTest::newRow("three decimals") << "Cn-12" << 5.732f << 5732 << "5.732";
    QTest::newRow("unsigned high word") << "Cn-13" << 64536.0f << 64536 << "64536";
    // For a list parameter, the word is the option number and the text is the option with that
    // number.
    QTest::newRow("list sends option number") << "Cn-34" << 3.0f << 3 << "03-7.5 KHz";
    QTest::newRow("first option is not 00") << "Cn-34" << 1.0f << 1 << "01-2.5 KHz";
}

void TestModel::valueConventions()
{
    QFETCH(QString, code);
    QFETCH(float, value);
    QFETCH(int, word);
    QFETCH(QString, text);
    ProgramMemory m;
    const ParameterRecord& r = *m.table.findCode(code);
    bool ok = false;
    QCOMPARE(int(valueToRegister(r, value, &ok)), word);
    QVERIFY(ok);
    // The read-back is compared with the rounded counts over the scale, not with the raw value:
    // 0.25 comes back as 0.2.
    QCOMPARE(registerToValue(r, quint16(word)), float(scaledCounts(value, r.Scale)) / r.Scale);
    QCOMPARE(displayText(r, value), text);
}

void TestModel::decimalsAtEveryScale_data()
{
    QTest::addColumn<float>("scale");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("positive"); // 1.23456
    // The negative value rounds to zero at every scale shown.
    QTest::addColumn<QString>("negative"); // -0.00004: a zero has no sign
    // A power-of-ten scale gives that many decimals, from 0 for 1 up to 4 for 10000. Any other
    // scale, including 0.5, falls back to two.
    QTest::newRow("1") << 1.0f << 0 << "1"
                       << "0";
    QTest::newRow("10") << 10.0f << 1 << "1.2"
                        << "0.0";
    QTest::newRow("100") << 100.0f << 2 << "1.23"
                         << "0.00";
    QTest::newRow("1000") << 1000.0f << 3 << "1.235"
                          << "0.000";
    QTest::newRow("10000") << 10000.0f << 4 << "1.2346"
                           << "0.0000";
    QTest::newRow("other: 5") << 5.0f << 2 << "1.23"
                              << "0.00";
    QTest::newRow("other: 500") << 500.0f << 2 << "1.23"
                                << "0.00";
    QTest::newRow("other: 20000") << 20000.0f << 2 << "1.23"
                                  << "0.00";
    QTest::newRow("other: 0.5") << 0.5f << 2 << "1.23"
                                << "0.00";
}

void TestModel::decimalsAtEveryScale()
{
    QFETCH(float, scale);
    QTEST(decimalsForScale(scale), "decimals");
    QTEST(numberText(1.23456f, scale), "positive");
    QTEST(numberText(-0.00004f, scale), "negative");
}

void TestModel::resetFollowsFiftyHzSetting()
{
    // The setting is read at every reset, whoever resets: a changed choice is never missed.
    ProgramMemory m;
    bool fiftyHz = true;
    // The callback captures fiftyHz by reference, so changing the variable later changes what the
    // next reset sees.
    m.fiftyHzSetting = [&fiftyHz] { return fiftyHz; };
    QVERIFY(m.changeSelection(0, 21));
    QVERIFY(m.selection.Hz50);
    QCOMPARE(m.value(rec(m, "Cn-01")), 440.0f);
    QCOMPARE(m.value(rec(m, "Cn-02")), 50.0f);
    QCOMPARE(rec(m, "Cn-01").Staging, 440.0f); // what a file without Cn-01 leaves
    fiftyHz = false;
    // No new selection is made; the reset alone picks up the changed setting and moves Cn-01 and
    // Cn-02 to their 60 Hz values.
    m.ResetProgramMemory(true);
    QVERIFY(!m.selection.Hz50);
    QCOMPARE(m.value(rec(m, "Cn-01")), 460.0f);
    QCOMPARE(m.value(rec(m, "Cn-02")), 60.0f);
}

void TestModel::unsignedEditType()
{
    ParameterRecord r;
    r.EditType = kEditUnsigned;
    r.Scale = 10;
    r.Min = -10;
    r.Max = 6553;
    // 6000 × 10 = 60000 fits in 16 bits unsigned.
    QCOMPARE(int(valueToRegister(r, 6000.0f)), 60000);
    // Unsigned on the wire even with a negative minimum.
    QCOMPARE(registerToValue(r, 60000), 6000.0f);

    r.EditType = kEditNumber;
    // As a signed number, 60000 reads as 60000 - 65536 = -5536, which is -553.6 after the scale of
    // 10.
    QCOMPARE(registerToValue(r, 60000), -553.6f);

    // Counts beyond 16 bits are refused, not wrapped.
    bool ok = true;
    // 7000 × 10 = 70000 is over 65535, so the word is clamped to 65535 and ok is cleared.
    QCOMPARE(int(valueToRegister(r, 7000.0f, &ok)), 65535);
    QVERIFY(!ok);
}

void TestModel::rangeTest_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<float>("value");
    QTest::addColumn<bool>("inside");
    QTest::newRow("min edge") << "Bn-06" << -100.0f << true;
    QTest::newRow("below min") << "Bn-06" << -100.1f << false;
    QTest::newRow("max edge") << "An-01" << 400.0f << true;
    // An-01 has two decimals, so 400.006 rounds to 400.01, which is over 400. 400.004 rounds to
    // exactly 400.00. The check uses rounded counts.
    QTest::newRow("above max by rounding") << "An-01" << 400.006f << false;
    QTest::newRow("rounds onto max") << "An-01" << 400.004f << true;
    QTest::newRow("list minimum 1") << "Bn-12" << 0.0f << false;
}

void TestModel::rangeTest()
{
    QFETCH(QString, code);
    QFETCH(float, value);
    QFETCH(bool, inside);
    ProgramMemory m;
    QCOMPARE(inRange(*m.table.findCode(code), value), inside);
}

void TestModel::activeRule_data()
{
    QTest::addColumn<int>("firmware");
    QTest::addColumn<QStringList>("inactive");
    // Inactive under every firmware index shown.
    const QStringList never{"Sn-01", "Sn-36", "Sn-37", "Sn-38", "Sn-63", "Sn-66"};
    const QStringList from3{"Bn-41", "Bn-42", "Bn-43", "Bn-44", "Bn-45", "Bn-46", "Cn-27", "Cn-28"};
    const QStringList from4{"Cn-62", "Cn-63", "Sn-69", "Sn-70"};
    // Sn-68 becomes active from index 2, one step before the from3 group.
    QTest::newRow("0") << 0 << never + from3 + from4 + QStringList{"Sn-68"};
    QTest::newRow("1") << 1 << never + from3 + from4 + QStringList{"Sn-68"};
    QTest::newRow("2") << 2 << never + from3 + from4;
    QTest::newRow("3") << 3 << never + from4;
    QTest::newRow("4") << 4 << never;
}

void TestModel::activeRule()
{
    QFETCH(int, firmware);
    QFETCH(QStringList, inactive);
    ProgramMemory m;
    // Selects the firmware index with drive type 1.
    QVERIFY(m.changeSelection(firmware, 1));
    QStringList found;
    for (int i = 0; i < m.table.count(); ++i) {
        if (!m.isActive(m.table.at(i)))
            found << m.table.ParameterCode(i + 1);
    }
    // Both lists are sorted so that only membership is compared, not table order.
    inactive.sort();
    found.sort();
    QCOMPARE(found, inactive);

    // A method under which the parameter does not exist makes it inactive too.
    ParameterRecord& r = rec(m, "An-01");
    r.ModeEnabled[VF] = false;
    QVERIFY(!m.isActive(r));
}

void TestModel::firmwareVariantsAfterRebuild()
{
    ProgramMemory m;
    // changeSelection rebuilds each record's limits, option texts and titles for the chosen
    // firmware index.
    QVERIFY(m.changeSelection(2, 1));
    QCOMPARE(rec(m, "Bn-20").Min, 0.0f);
    QCOMPARE(rec(m, "Sn-05").OptionCount(), 3);
    QCOMPARE(rec(m, "Sn-30").OptionTexts.at(11), QStringLiteral("11-Over Torque detection"));

    QVERIFY(m.changeSelection(3, 1));
    QCOMPARE(rec(m, "Bn-20").Min, -109.0f);
    QCOMPARE(rec(m, "Sn-05").Max, 3.0f);
    QCOMPARE(rec(m, "Sn-05").OptionTexts.last(), QStringLiteral("03-Pulse Input"));
    QCOMPARE(rec(m, "Sn-64").Max, 8.0f);
    // An option list numbered from 00 has Max + 1 entries: 0 to 8 gives nine.
    QCOMPARE(rec(m, "Sn-64").OptionCount(), 9);
    QCOMPARE(rec(m, "Sn-30").OptionTexts.at(11), QStringLiteral("11-Torque detection 1 NO"));
    QCOMPARE(rec(m, "Sn-12").Max, 4.0f);
    QCOMPARE(rec(m, "Cn-32").Title, QStringLiteral("Over Torque Detection Level"));

    QVERIFY(m.changeSelection(4, 1));
    QCOMPARE(rec(m, "Sn-12").Max, 8.0f);
    QCOMPARE(rec(m, "Sn-12").OptionTexts.at(1),
             QStringLiteral("01-OT Eff. during freq. agree, -> Continue Opr."));
    QCOMPARE(rec(m, "Sn-12").OptionCount(), 9);
    QCOMPARE(rec(m, "Sn-29").Max, 16.0f);
    QCOMPARE(rec(m, "Sn-29").OptionCount(), 17);
    for (const char* code : {"Sn-30", "Sn-31", "Sn-32"}) {
        QCOMPARE(rec(m, code).Max, 25.0f);
        QCOMPARE(rec(m, code).OptionTexts.last(), QStringLiteral("25-Torque detection 2 NC"));
    }
    QCOMPARE(rec(m, "Sn-68").Max, 15.0f);
    QCOMPARE(rec(m, "Sn-68").OptionCount(), 16);
    QCOMPARE(rec(m, "Cn-32").Title, QStringLiteral("Torque Detection Level 1"));
    QCOMPARE(rec(m, "Cn-33").Title, QStringLiteral("Torque Detection Time 1"));

    // And back: the older variants return with their shorter lists.
    QVERIFY(m.changeSelection(0, 1));
    QCOMPARE(rec(m, "Sn-29").OptionCount(), 13);
    QCOMPARE(rec(m, "Sn-68").Max, 1.0f);
    QCOMPARE(rec(m, "Bn-20").Min, 0.0f);

    // New keeps the lists it has.
    m.selection.FirmwareIndex = 4;
    m.ResetProgramMemory(false);
    QCOMPARE(rec(m, "Sn-29").Max, 16.0f);
    QCOMPARE(rec(m, "Sn-29").OptionCount(), 13);
}

void TestModel::laterBuildSetsStagingToDefault()
{
    ProgramMemory m;
    ParameterRecord& r = rec(m, "Cn-09");
    // The record's address is kept to check that it is rebuilt in place, not replaced.
    const ParameterRecord* before = &r;
    m.setValue(r, 1.0f);
    r.Staging = 2.0f;
    // Selecting drive type 24 sets Default, Staging and the value to the new default, discarding
    // the 1.0 and 2.0 set above.
    QVERIFY(m.changeSelection(0, 24));
    QCOMPARE(&rec(m, "Cn-09"), before); // rebuilt in place
    QCOMPARE(r.Default, 7.3f);
    QCOMPARE(r.Staging, 7.3f);
    QCOMPARE(m.value(r), 7.3f);
}

void TestModel::classAndSupplyQuantities_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("hz50");
    QTest::addColumn<float>("supply");
    QTest::addColumn<float>("ceiling");
    QTest::addColumn<float>("middleVoltage");
    QTest::addColumn<float>("minimumVoltage");
    QTest::addColumn<float>("baseFrequency");
    QTest::addColumn<float>("vfCurve");
    QTest::addColumn<float>("undervoltageDefault");
    // Each row gives the quantities ApplyDriveCatalogue sets for a drive code and the 50 Hz flag.
    // Codes 0 and 20 fall into the 400 V and 200 V classes.
    QTest::newRow("21 at 50 Hz") << 21 << true << 440.f << 510.f << 32.0f << 16.2f << 50.f << 9.f << 400.f;
    QTest::newRow("1 at 60 Hz") << 1 << false << 230.f << 255.f << 14.8f << 7.9f << 60.f << 1.f << 200.f;
    QTest::newRow("1 at 50 Hz") << 1 << true << 220.f << 255.f << 16.0f << 8.1f << 50.f << 9.f << 200.f;
    QTest::newRow("34 at 60 Hz") << 34 << false << 460.f << 510.f << 29.6f << 15.8f << 60.f << 1.f << 400.f;
    QTest::newRow("0 is 400 V") << 0 << false << 460.f << 510.f << 29.6f << 15.8f << 60.f << 1.f << 400.f;
    QTest::newRow("20 is 200 V") << 20 << false << 230.f << 255.f << 14.8f << 7.9f << 60.f << 1.f << 200.f;
}

void TestModel::classAndSupplyQuantities()
{
    QFETCH(int, code);
    QFETCH(bool, hz50);
    CatalogueQuantities q;
    DriveCatalogue::ApplyDriveCatalogue(q, code, hz50);
    QTEST(q.SupplyVoltage, "supply");
    QTEST(q.VoltageCeiling, "ceiling");
    QTEST(q.MiddleVoltage, "middleVoltage");
    QTEST(q.MinimumVoltage, "minimumVoltage");
    QTEST(q.BaseFrequency, "baseFrequency");
    QTEST(q.VfCurve, "vfCurve");
    QTEST(q.UndervoltageDefault, "undervoltageDefault");
}

void TestModel::codesWithoutCapacityKeepQuantities()
{
    CatalogueQuantities q;
    // Code 11 fills in the motor quantities. Code 12 has no capacity data, so it leaves them in
    // place.
    DriveCatalogue::ApplyDriveCatalogue(q, 11, false);
    DriveCatalogue::ApplyDriveCatalogue(q, 12, true);
    QCOMPARE(q.MotorRatedCurrent, 98.0f); // code 11's
    QCOMPARE(q.SupplyVoltage, 220.0f);    // but the supply follows the new setting
    DriveCatalogue::ApplyDriveCatalogue(q, 28, false);
    // A code with capacity data overwrites them again.
    QCOMPARE(q.MotorR2, 0.44f);
}

void TestModel::motorCurrentRangeForEveryType()
{
    ProgramMemory m;
    // Runs over every offered drive code, not only the catalogue's known ones.
    for (int i = 0; i < m.driveModels.count(); ++i) {
        const int code = m.driveModels.codeAt(i);
        QVERIFY(m.changeSelection(0, code));
        const ParameterRecord& r = rec(m, "Cn-09");
        // The motor current limit is twice the rated default for every drive type.
        QCOMPARE(r.Max, 2 * r.Default);
        // Trend signal 3's ceiling follows the rated output current.
        QCOMPARE(m.trendSignals.at(3).Max, m.quantities.RatedOutputCurrent);
    }
    QVERIFY(m.changeSelection(0, 1));
    QCOMPARE(rec(m, "Cn-09").Max, 6.8f);
    QCOMPARE(rec(m, "Cn-01").Min, 150.0f);
    QCOMPARE(rec(m, "Cn-39").Max, 210.0f);
}

void TestModel::catalogueLookups()
{
    // Same class: both 220 V list codes (1..11) or both 440 V list codes (21..34).
    QVERIFY(DriveCatalogue::sameVoltageClass(1, 11));
    QVERIFY(DriveCatalogue::sameVoltageClass(21, 34));
    QVERIFY(!DriveCatalogue::sameVoltageClass(11, 21));
    // Both codes must lie in the same list, so a code in no list matches nothing, not even its
    // neighbours.
    QVERIFY(!DriveCatalogue::sameVoltageClass(12, 1)); // 12..14 are in no list
    QVERIFY(!DriveCatalogue::sameVoltageClass(21, 35));

    QCOMPARE(DriveCatalogue::modelCode(5), QStringLiteral("2007"));
    QCOMPARE(DriveCatalogue::modelText(27), QStringLiteral("440V: 15 HP / 10 kW"));
    // Codes without a model give placeholder texts, and an unknown model code maps to -1.
    QCOMPARE(DriveCatalogue::modelCode(15), QStringLiteral("????"));
    QCOMPARE(DriveCatalogue::modelText(0), QStringLiteral("UNKNOWN"));
    QCOMPARE(DriveCatalogue::codeOfModelCode(QStringLiteral("4075")), 34);
    QCOMPARE(DriveCatalogue::codeOfModelCode(QStringLiteral("4076")), -1);

    ProgramMemory m;
    // A "2050" drive is known to the catalogue but not offered, so files naming it are refused.
    QCOMPARE(DriveCatalogue::codeOfModelCode(QStringLiteral("2050")), 12);
    QCOMPARE(m.driveModels.indexOfCode(12), -1);
    QVERIFY(!m.changeSelection(0, 12));
    // Indexes in driveModels are positions in the offered list, not codes: code 21 sits at 11 and
    // the last entry, 24, holds code 34.
    QCOMPARE(m.driveModels.indexOfCode(21), 11);
    QCOMPARE(m.driveModels.codeAt(24), 34);

    QCOMPARE(m.firmwareList.positionOfFlash(3), 3);
    QCOMPARE(m.firmwareList.text(4), QStringLiteral("54.0X - 74.0X"));
    // A new entry goes after the five built-in ones, at position 5.
    QVERIFY(m.firmwareList.add(QStringLiteral("Custom 211"), 211));
    QCOMPARE(m.firmwareList.positionOfFlash(211), 5);
    // The list is filled to kMaxEntries; one more add returns false instead of being a fatal
    // error.
    while (m.firmwareList.count() < FirmwareList::kMaxEntries)
        QVERIFY(m.firmwareList.add(QStringLiteral("x"), 300));
    QVERIFY(!m.firmwareList.add(QStringLiteral("one too many"), 301));
}

void TestModel::optionLookupByNumber()
{
    ProgramMemory m;
    const ParameterRecord& carrier = rec(m, "Cn-34");
    // findOption returns the position in OptionTexts whose leading number matches. Cn-34's list
    // starts at 01, so 1 is at position 0 and 0 is not found.
    QCOMPARE(findOption(carrier, 1.0f), 0);
    QCOMPARE(findOption(carrier, 0.0f), -1);
    const ParameterRecord& pulse = rec(m, "Sn-35");
    QCOMPARE(displayText(pulse, 3), QStringLiteral("03-12F"));
    // Sn-35's list starts at 00, so number 4 sits at position 4.
    QCOMPARE(findOption(pulse, 4), 4);
    QCOMPARE(rec(m, "Bn-12").OptionTexts.first(), QStringLiteral("00-Set frequency"));
    QCOMPARE(displayText(rec(m, "Sn-10"), 1), QStringLiteral("01:10-0V/20mA-4mA = 0 = 100%"));
    QCOMPARE(optionNumber(QStringLiteral("03-Pulse Input")), 3);
    // optionNumber reads the leading digits and gives -1 when they are not numeric.
    QCOMPARE(optionNumber(QStringLiteral("x3-Pulse Input")), -1);
    // Every list parameter's default names an option it has.
    for (int i = 0; i < m.table.count(); ++i) {
        const ParameterRecord& r = m.table.at(i);
        // Only list parameters are checked, and register 545 (Cn-34) is left out.
        if (r.isList() && r.Register != 545)
            QVERIFY2(findOption(r, r.Default) >= 0, qPrintable(m.table.ParameterCode(r.ListNo)));
    }
}

void TestModel::commitStagingHonoursModeEnabled()
{
    ProgramMemory m;
    ParameterRecord& a = rec(m, "Bn-01");
    ParameterRecord& b = rec(m, "Bn-02");
    // Bn-02 is switched off for the VF method only.
    b.ModeEnabled[VF] = false;
    a.Staging = 55.5f;
    b.Staging = 66.6f;
    // CommitStaging copies Staging into the value only for records enabled under the current
    // method. Bn-02 keeps its default of 10, and its PG slot is not written either.
    m.CommitStaging();
    QCOMPARE(m.value(a), 55.5f);
    QCOMPARE(m.value(b), 10.0f);
    QCOMPARE(b.Values[PG], 10.0f);
}

void TestModel::snapshotAndRestore()
{
    ProgramMemory m;
    ParameterRecord& r = rec(m, "An-03");
    m.setValue(r, 12.5f);
    // Copies the current values into Staging, so a later setValue leaves the snapshot untouched.
    m.SnapshotValues();
    m.setValue(r, 30.0f);
    QCOMPARE(r.Staging, 12.5f);
    // Copies Staging back into the values.
    m.RestoreValues();
    QCOMPARE(m.value(r), 12.5f);
}

void TestModel::recordChecks_data()
{
    QTest::addColumn<RecordSpec>("row");
    QTest::addColumn<QString>("message");
    RecordSpec s = goodSpec();
    s.Min = 6000;
    // The list number at the end of each message is 1, because the spec is the first record added.
    QTest::newRow("min >= max") << s << "Acceleration Time 1: PARAMETER LIST ERROR MIN>=MAX LIST NO. :1";
    s = goodSpec();
    s.Scale = 0;
    QTest::newRow("scale 0") << s << "Acceleration Time 1: RANGE STEP LIST ERROR LIST NO. :1";
    s = goodSpec();
    s.Scale = -10;
    QTest::newRow("scale < 0") << s << "Acceleration Time 1: RANGE STEP LIST ERROR LIST < 0 NO. :1";
    s = goodSpec();
    s.Defaults[VF] = 6000.1f;
    QTest::newRow("VF default") << s << "Acceleration Time 1: DEFAULT VALUE VF not in Range LIST NO :1";
    s = goodSpec();
    s.Defaults[PG] = -1;
    QTest::newRow("PG default") << s << "Acceleration Time 1: DEFAULT VALUE PG not in Range LIST NO :1";
    s = goodSpec();
    s.Defaults[FL] = -1;
    QTest::newRow("FL default") << s << "Acceleration Time 1: DEFAULT VALUE FL not in Range LIST NO :1";
    s = goodSpec();
    s.Defaults[FLPG] = 7000;
    QTest::newRow("FLPG default") << s << "Acceleration Time 1: DEFAULT VALUE FLPG not in Range LIST NO :1";
    s = goodSpec();
    // Edit types 0 and 1 and kEditUnsigned are accepted; 3 is refused.
    s.EditType = 3;
    QTest::newRow("edit type") << s << "Acceleration Time 1: EDIT TYPE is not 0/1 LIST NO :1";
    s = goodSpec();
    s.EditType = kEditUnsigned;
    QTest::newRow("edit type 2 is fine") << s << QString();
}

void TestModel::recordChecks()
{
    QFETCH(RecordSpec, row);
    QFETCH(QString, message);
    FatalCatcher catcher;
    ParameterTable table;
    // A table must have beginBuild called before add. These rows build with the VF method.
    table.beginBuild(true, VF);
    // add reports a failed check through qFatal; messageOf returns that message, or an empty
    // string when none is raised.
    QCOMPARE(FatalCatcher::messageOf([&] { table.add(row); }), message);
}

void TestModel::tooManyRecords()
{
    FatalCatcher catcher;
    ParameterTable table;
    table.beginBuild(true, VF);
    // Fills the table to kMaxRecords, so the next add is one over the limit.
    for (int i = 0; i < ParameterTable::kMaxRecords; ++i)
        table.add(goodSpec());
    QCOMPARE(FatalCatcher::messageOf([&] { table.add(goodSpec()); }),
             QStringLiteral("Maximum number of parameters exceeded!"));

    // The list number in a message is at most three characters.
    ParameterTable wide;
    wide.beginBuild(true, VF);
    // 99 good records make the bad one the 100th, which shows a three-digit list number in full.
    for (int i = 0; i < 99; ++i)
        wide.add(goodSpec());
    RecordSpec bad = goodSpec();
    bad.Scale = 0;
    QCOMPARE(FatalCatcher::messageOf([&] { wide.add(bad); }),
             QStringLiteral("Acceleration Time 1: RANGE STEP LIST ERROR LIST NO. :100"));
}

void TestModel::optionListChecks()
{
    FatalCatcher catcher;
    ProgramMemory m;
    // Builds an option source that returns extra for one register and the built-in lists for all
    // others.
    auto withExtra = [](int reg, QStringList extra) -> OptionSource {
        return [=](int r, int fw) -> std::optional<QStringList> {
            if (r == reg)
                return extra;
            return builtInOptions(r, fw);
        };
    };
    // Bn-01 (1280) is a number; Sn-36 (292) too.
    QCOMPARE(FatalCatcher::messageOf([&] { RefillOptionLists(m.table, 0, withExtra(1280, {"00-x"})); }),
             QString());
    // Clearing the counts and filling from scratch with a list for the number parameter at 292 is
    // an error.
    QCOMPARE(FatalCatcher::messageOf([&] {
                 ClearOptionCounts(m.table);
                 FillOptionLists(m.table, 0, withExtra(292, {"00-x"}));
             }),
             QStringLiteral("Error in list, Address:292"));

    QStringList tooLong;
    // kMaxOptions + 1 options for register 259 (Sn-03), numbered from 00.
    for (int i = 0; i < kMaxOptions + 1; ++i)
        tooLong << QStringLiteral("%1-option").arg(i, 2, 10, QLatin1Char('0'));
    QCOMPARE(FatalCatcher::messageOf([&] { RefillOptionLists(m.table, 0, withExtra(259, tooLong)); }),
             QStringLiteral("Parameter String list to long, max.=60!259"));
    // Exactly kMaxOptions options is accepted, and Sn-03 keeps that list afterwards.
    tooLong.removeLast();
    QCOMPARE(FatalCatcher::messageOf([&] { RefillOptionLists(m.table, 0, withExtra(259, tooLong)); }),
             QString());
    QCOMPARE(rec(m, "Sn-03").OptionCount(), kMaxOptions);

    auto without = [](int reg) -> OptionSource {
        // Leaves out Cn-34's list, so a list parameter has no options.
        return [=](int r, int fw) { return r == reg ? std::nullopt : builtInOptions(r, fw); };
    };
    QCOMPARE(FatalCatcher::messageOf([&] { RefillOptionLists(m.table, 0, without(545)); }),
             QStringLiteral("Edit Type <> 0 but no list found! Address :545"));

    ParameterRecord r;
    r.EditType = kEditList;
    // A 70-character option text is cut to kMaxOptionText.
    AddOption(r, QString(70, QLatin1Char('x')), kAllModes);
    QCOMPARE(r.OptionTexts.first().size(), kMaxOptionText);
}

void TestModel::trendSignalList()
{
    ProgramMemory m;
    const TrendSignalList& t = m.trendSignals;
    QCOMPARE(t.count(), 22);
    QCOMPARE(t.at(0).Title, QStringLiteral("NOT USED"));
    // A negative scale marks the entry as an unused channel.
    QVERIFY(t.at(0).Scale < 0);
    QCOMPARE(t.at(4).Title, QStringLiteral("DC Bus Voltage"));
    QCOMPARE(t.at(4).Max, 800.0f);
    QCOMPARE(t.at(4).Default, 1.0f);
    QCOMPARE(int(t.at(10).Register), 38);
    QCOMPARE(int(t.at(10).Number), 13);
    QCOMPARE(t.at(18).Title, QStringLiteral("Input terminal DI8"));
    QCOMPARE(int(t.at(18).EditType), 27);
    QCOMPARE(t.at(21).Title, QStringLiteral("Output terminal R2/DO2"));
    QCOMPARE(int(t.at(21).EditType), 22);
    QCOMPARE(t.at(21).GroupSuffix, '0');
    QCOMPARE(t.at(3).GroupSuffix, '1');
    // Each entry has a 1-based list number, the group 'U', and is active under VF with firmware
    // 255.
    for (int i = 0; i < t.count(); ++i) {
        QCOMPARE(int(t.at(i).ListNo), i + 1);
        QCOMPARE(t.at(i).Group, 'U');
        QVERIFY(t.at(i).isActive(VF, 255));
    }
    QCOMPARE(t.at(3).Max, 4.8f);
    // Selecting drive type 26 updates entry 3's Max in place, from 4.8 to 15, without moving the
    // entry.
    const ParameterRecord* current = &t.at(3);
    QVERIFY(m.changeSelection(0, 26));
    QCOMPARE(&t.at(3), current);
    QCOMPARE(t.at(3).Max, 15.0f);
}

void TestModel::trendSignalChecks_data()
{
    QTest::addColumn<TrendSignalSpec>("row");
    QTest::addColumn<QString>("message");
    const TrendSignalSpec good{
        1, '1', 5, 40, QStringLiteral("DC Bus Voltage"), QStringLiteral("VDC"), 0, 1, 800, {1, 1, 1, 1}};
    TrendSignalSpec s = good;
    s.ListNo = 2;
    QTest::newRow("gap") << s << "Oscilloscope list should be an ascending order with stepsize of 1!2";
    s = good;
    s.Max = 0;
    QTest::newRow("min >= max") << s << "OSCILLOSCOPE LIST ERROR MIN>=MAX LIST NO. :1";
    s = good;
    s.Scale = 0;
    QTest::newRow("scale 0") << s << "OSCILLOSCOPE RANGE STEP LIST ERROR LIST NO. :1";
    s = good;
    s.Defaults[FL] = 900;
    QTest::newRow("FL default") << s << "OSCILLOSCOPE DEFAULT VALUE FL not in Range LIST NO :1";
    s = good;
    s.Kind = 36;
    // Kind must lie in 0..15.
    QTest::newRow("kind") << s << "OSCILLOSCOPE EDIT TYPE is not of 0..15 LIST NO :1";
    s = good;
    s.Scale = -1;
    QTest::newRow("negative divisor is an inactive channel") << s << QString();
}

void TestModel::trendSignalChecks()
{
    QFETCH(TrendSignalSpec, row);
    QFETCH(QString, message);
    FatalCatcher catcher;
    TrendSignalList list;
    list.beginBuild();
    QCOMPARE(FatalCatcher::messageOf([&] { list.add(row); }), message);

    TrendSignalList full;
    // build adds the standard 22 entries; further entries are then added from list number 23 until
    // the list is full.
    full.build(true, 10);
    TrendSignalSpec next{23, '1', 0, 0, QStringLiteral("x"), QString(), 0, 1, 1, {}};
    while (full.count() < TrendSignalList::kMaxEntries) {
        full.add(next);
        ++next.ListNo;
    }
    // When the loop ends, next.ListNo is count + 1. The message ends in 71, so kMaxEntries is 70.
    QCOMPARE(FatalCatcher::messageOf([&] { full.add(next); }),
             QStringLiteral("Maximum number of oscilloscope U1/U2 parameters exceeded!71"));
}

QTEST_GUILESS_MAIN(TestModel)
#include "tst_model.moc"
