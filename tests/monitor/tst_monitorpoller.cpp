/*
 * Drives the panel's monitor poller against the keypad rig's simulated drive and checks what
 * reaches the panel through the poller's signals. PanelRig builds the poller on the rig's own
 * link, memory, prompt and poll owner. It stores each meterValue in a slot for that monitor and
 * counts the pidRow emissions. Each test sets the poller's signal selections (and, for the network
 * case, its node selections) before start(). It then waits on those records or on register values
 * in the drive, and most tests end with stop() followed by waiting for isRunning() to turn false.
 */
#include "KeypadRig.h"

#include "monitor/MonitorPoller.h"

#include <QtTest>

using namespace kx;
using namespace kx::test;

namespace {
// The keypad rig's drive with the panel's poller beside the keypad.
struct PanelRig : KeypadRig
{
    MonitorPoller poller{link, memory, prompt, owner};
    // Every slot starts at -1, so a monitor the poller never reports keeps that value; the tests
    // check for -1 rather than zero.
    std::array<double, kPanelMonitors> values{-1, -1, -1, -1};
    int pidRows = 0;
    PanelRig()
    {
        // The slot index comes straight from the monitor number in the signal, so it must stay
        // below kPanelMonitors.
        QObject::connect(&poller, &MonitorPoller::meterValue,
                         [this](int m, double v) { values[std::size_t(m)] = v; });
        QObject::connect(&poller, &MonitorPoller::pidRow, [this](double, double) { ++pidRows; });
    }
};
} // namespace

class TestMonitorPoller : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void metersFollowTheDrive();
    void noSignalSelected();
    void pidSetWritesTheGain();
    void everyPidKnobWritesItsOwnGain();
    void pidDisabledWithoutTheFunction();
    void eachNetworkMonitorUsesItsOwnDrive();
    void unscannedNetworkEndsAtOnce();
};

void TestMonitorPoller::metersFollowTheDrive()
{
    PanelRig rig;
    // A reference of 15000 with Run makes the drive settle near 30 Hz, half of the 60 Hz maximum
    // checked below; QTRY waits for that before polling starts.
    rig.drive().writeRegister(DriveRegister::Reference, 15000);
    rig.drive().writeRegister(DriveRegister::Command, CommandWord::Run);
    QTRY_VERIFY(rig.drive().outputFrequency() > 29.9);
    rig.poller.signal = {2, 1, 0, 0}; // output frequency, frequency reference
    QVERIFY(rig.poller.start());
    // Both selected monitors must report at least once before their values are checked.
    QTRY_VERIFY(rig.values[0] >= 0 && rig.values[1] >= 0);
    QCOMPARE(rig.poller.maxFrequency(), 60.0);
    // Output frequency gets a wider tolerance than the reference checked next.
    QVERIFY(qAbs(rig.values[0] - 30.0) < 0.1);
    QVERIFY(qAbs(rig.values[1] - 30.0) < 0.01);
    QCOMPARE(rig.values[2], -1.0); // "NOT USED" is not read
    rig.poller.stop();
    QTRY_VERIFY(!rig.poller.isRunning());
    // A normal run raises no prompt at all.
    QVERIFY(rig.prompt.texts().isEmpty());
}

void TestMonitorPoller::noSignalSelected()
{
    PanelRig rig;
    // All four selections still at 0, NOT USED, make start() refuse and prompt without running.
    QVERIFY(!rig.poller.start());
    QCOMPARE(rig.prompt.texts(), QStringList{QStringLiteral("No signal(s) selected !")});
    QVERIFY(!rig.poller.isRunning());
}

void TestMonitorPoller::pidSetWritesTheGain()
{
    PanelRig rig;
    // Function 3 turns PID on here; the disabled case below uses 0.
    rig.setParameterOf(DriveRegister::PidFunction, 3);
    rig.setParameterOf(DriveRegister::PidGain, 250);
    rig.poller.signal = {2, 0, 0, 0};
    // The panel sets its knobs when the PID check is reported: the gains must be read by then.
    int knobWhenReported = -1;
    QObject::connect(&rig.poller, &MonitorPoller::pidChecked,
                     [&](bool) { knobWhenReported = rig.poller.pidKnob[0]; });
    QVERIFY(rig.poller.start());
    QVERIFY(rig.poller.pidEnabled());
    QCOMPARE(knobWhenReported, 250);
    QCOMPARE(rig.poller.pidKnob[0], int(rig.reg(DriveRegister::PidGain)));
    const int gain = rig.poller.pidKnob[0] + 7;
    rig.poller.pidKnob[0] = gain;
    // Marks knob 0 for writing; the value goes into PidGain on a later pass, so the register is
    // awaited with QTRY.
    rig.poller.markPidWrite(0);
    QTRY_COMPARE(int(rig.reg(DriveRegister::PidGain)), gain);
    // At least two PID rows show that passes go on around the write.
    QTRY_VERIFY(rig.pidRows >= 2);
    rig.poller.stop();
    QTRY_VERIFY(!rig.poller.isRunning());
}

void TestMonitorPoller::everyPidKnobWritesItsOwnGain()
{
    PanelRig rig;
    rig.setParameterOf(DriveRegister::PidFunction, 3);
    rig.poller.signal = {2, 0, 0, 0};
    QVERIFY(rig.poller.start());
    QVERIFY(rig.poller.pidEnabled());
    // All three set at once, each at the top of its range (gain 10.00, I 100.00 s, D 1.00 s): each
    // write goes out once, with its own knob's value.
    const int top[3] = {1000, 10000, 100};
    // setPidKnob must keep each top value unchanged, and all three writes are marked before any is
    // sent, so each must carry its own knob's value rather than the last one set.
    for (int k = 0; k < 3; ++k) {
        rig.poller.setPidKnob(k, top[k]);
        QCOMPARE(rig.poller.pidKnob[std::size_t(k)], top[k]);
        rig.poller.markPidWrite(k);
    }
    // The three gains sit in consecutive registers, knob k at PidGain + k.
    for (int k = 0; k < 3; ++k)
        QTRY_COMPARE(int(rig.reg(quint16(DriveRegister::PidGain + k))), top[k]);
    rig.poller.stop();
    QTRY_VERIFY(!rig.poller.isRunning());
}

void TestMonitorPoller::pidDisabledWithoutTheFunction()
{
    PanelRig rig;
    rig.setParameterOf(DriveRegister::PidFunction, 0);
    rig.poller.signal = {2, 0, 0, 0};
    QVERIFY(rig.poller.start());
    QVERIFY(!rig.poller.pidEnabled());
    QSignalSpy values(&rig.poller, &MonitorPoller::meterValue);
    // Three meter values span several poll passes in which a PID row could have appeared.
    QTRY_VERIFY(values.count() >= 3); // a few passes, and no PID row among them
    QCOMPARE(rig.pidRows, 0);
    rig.poller.stop();
    QTRY_VERIFY(!rig.poller.isRunning());
}

void TestMonitorPoller::eachNetworkMonitorUsesItsOwnDrive()
{
    PanelRig rig;
    // A second drive at station 3, whose maximum frequency is changed in program mode before it
    // returns to drive mode.
    rig.bus.addStation(3, 21, 4);
    SimulatedDrive& second = *rig.bus.station(3);
    second.writeRegister(DriveRegister::Command, CommandWord::ProgramMode);
    second.writeRegister(DriveRegister::MaxFrequency, 500); // 50.0 Hz
    second.writeRegister(DriveRegister::Command, CommandWord::DriveMode);
    // Connection type 1 with a scanned network makes each monitor read its own node: the first
    // from node 1, the second from node 3.
    rig.link.settings().connectionType = 1;
    rig.link.setNetworkScanned(true);
    rig.poller.signal = {2, 2, 0, 0}; // output frequency on both drives
    rig.poller.node = {1, 3, 0, 0};
    QVERIFY(rig.poller.start());
    // Each monitor's maximum and meter scale follow its own drive: 60 Hz on node 1, 50 Hz on node
    // 3.
    QCOMPARE(rig.poller.maxFrequency(0), 60.0);
    QCOMPARE(rig.poller.maxFrequency(1), 50.0);
    QCOMPARE(rig.poller.scaleOf(1).maximum, 50.0);
    rig.poller.stop();
    QTRY_VERIFY(!rig.poller.isRunning());
}

void TestMonitorPoller::unscannedNetworkEndsAtOnce()
{
    PanelRig rig;
    rig.link.settings().connectionType = 1;
    rig.poller.signal = {2, 0, 0, 0};
    QSignalSpy ended(&rig.poller, &MonitorPoller::finished);
    // A network connection without a scan makes start() refuse and prompt.
    QVERIFY(!rig.poller.start());
    QCOMPARE(rig.prompt.texts(), QStringList{QStringLiteral("Please scan network first !")});
    // The window gives its controls back on this signal.
    QCOMPARE(ended.count(), 1);
    QVERIFY(!rig.poller.isRunning());
}

QTEST_GUILESS_MAIN(TestMonitorPoller)
#include "tst_monitorpoller.moc"
