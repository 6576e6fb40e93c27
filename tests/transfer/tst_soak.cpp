#include "TransferRig.h"

#include <QtTest>

using namespace kx;

namespace {

// Active parameters whose program value differs from what the drive holds, judged on the
// simulator's own registers rather than through our read path.
QStringList silentDifferences(TransferRig& rig)
{
    QStringList differences;
    for (int i = 0; i < rig.memory.table.count(); ++i) {
        const ParameterRecord& r = rig.memory.table.at(i);
        if (!rig.memory.isActive(r) || r.AccessLevel > 0)
            continue;
        quint16 held = 0;
        if (rig.drive().readRegister(r.Register, held) != 0)
            continue;
        if (held != valueToRegister(r, rig.memory.value(r)))
            differences << TransferEngine::codeOf(r);
    }
    return differences;
}

} // namespace

// Read all and write all over a line that spoils one reply in ten: every run either ends
// with program memory equal to the drive or fails with a message, never with a silent
// difference. (A longer run with more seeds and rates is in bench/.)
class TestSoak : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readAndWriteUnderFaults_data();
    void readAndWriteUnderFaults();
};

void TestSoak::readAndWriteUnderFaults_data()
{
    QTest::addColumn<quint32>("seed");
    for (const quint32 seed : {11u, 12u, 13u})
        QTest::addRow("seed %u", seed) << seed;
}

void TestSoak::readAndWriteUnderFaults()
{
    QFETCH(quint32, seed);
    TransferRig rig;
    rig.bus.addStation(1, 21, 4);
    rig.bus.setLateMs(80);
    rig.bus.setSeed(seed);
    rig.bus.setFaultRate(0.1);
    rig.preferences.OverviewAfterRead = false;

    // Read all: program memory is the drive's, or nothing was taken over and the user was told.
    const bool read = rig.commands.ReadAllCommand();
    if (read)
        QCOMPARE(silentDifferences(rig), QStringList());
    else
        QVERIFY(!rig.prompt.texts().isEmpty());
    qInfo("seed %u: read all %s, %d exchanges, %d retries", seed, read ? "done" : "failed loudly",
          rig.link.statistics().exchanges, rig.link.statistics().retries);

    // Write all of changed values: the drive holds program memory, or the user was told.
    rig.bus.setFaultRate(0.0);
    QVERIFY(rig.commands.ReadAllCommand()); // a clean start for the write
    for (const char* code : {"Bn-01", "Bn-02", "Cn-09", "Sn-04"}) {
        ParameterRecord& r = rig.record(code);
        rig.memory.setValue(r, TransferRig::otherValue(r, rig.memory.value(r)));
    }
    rig.bus.setFaultRate(0.1);
    rig.prompt.clear();
    rig.prompt.queueAnswer(PromptAnswer::Yes); // "Overwrite drive settings!"
    const bool written = rig.commands.WriteAllCommand();
    if (written)
        QCOMPARE(silentDifferences(rig), QStringList());
    else
        QVERIFY(rig.prompt.texts().size() > 1); // the question, then what went wrong
    qInfo("seed %u: write all %s", seed, written ? "done" : "failed loudly");
    // Faults were met and handled, not missed.
    QVERIFY(rig.link.statistics().retries + rig.link.statistics().strayBytes > 0);
}

QTEST_GUILESS_MAIN(TestSoak)
#include "tst_soak.moc"
