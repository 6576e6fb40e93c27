/*
 * Holds the built-in tab layouts of the parameter pages for groups A, B, C and S, and looks them
 * up by group letter. Each tab lists runs of parameter numbers; E builds a run shown as edit
 * fields (list false) and L a run shown as lists (list true), and each has a one-number overload
 * for a run of a single parameter. The table is built on first use and lives as long as the
 * program, so the pointers groupPageLayout returns stay valid. controlStem gives the object name
 * stem by which a page's controls are named.
 */
#include "editing/GroupPageLayout.h"

namespace kx {

namespace {

// Inclusive on both ends: E(1, 17) stands for parameters 1 through 17, all as edit fields.
GroupTab::Run E(int first, int last)
{
    return {first, last, false};
}
GroupTab::Run E(int only)
{
    return {only, only, false};
}
GroupTab::Run L(int first, int last)
{
    return {first, last, true};
}
// L(40) is the run 40..40, shown as a list.
GroupTab::Run L(int only)
{
    return {only, only, true};
}

// The title is read as Latin-1; tabs without notes get an empty list.
GroupTab tab(const char* title, std::vector<GroupTab::Run> runs, QStringList notes = {})
{
    return {QString::fromLatin1(title), std::move(runs), std::move(notes)};
}

const std::vector<GroupPageLayout>& layouts()
{
    // A function-local static, built on the first call and thread-safe to initialise. In this
    // table each group's runs cover its numbers from 1 upward with no gaps and no overlap: A up to
    // 17, B up to 46, C up to 63, S up to 70. One tab can mix both kinds, as RS-485 Communication
    // does with E(36) followed by L(37, 39).
    static const std::vector<GroupPageLayout> all = {
        {'A', QStringLiteral("KX300 An Parameters"), {tab("An - Frequency Command Parameters", {E(1, 17)})}},
        {'B',
         QStringLiteral("KX300 Bn Parameters"),
         {tab("Acc/Decel Times", {E(1, 4)}), tab("Analog Frequency", {E(5, 8)}),
          tab("Analog Input", {E(9, 10)}), tab("Torque Boost", {E(11)}), tab("Monitor 1/2", {L(12, 13)}),
          tab("Analog Outputs", {E(14, 15)}), tab("PID Tuning", {E(16, 20)}),
          tab("Auto-Run Mode", {E(21, 36)}), tab("Timer", {E(37, 38)}), tab("Energy Savings", {E(39)}),
          tab("Monitor 3", {L(40)}), tab("Pulse Input", {E(41, 44)}),
          tab("PID Feedback Display", {E(45, 46)})}},
        {'C',
         QStringLiteral("KX300 Cn Parameters"),
         {tab("V/F Pattern", {E(1, 8)}), // notes Note01/Note02 are placed by the page itself
          tab("Motor", {E(9, 13)}),
          tab("DC Injection Braking", {E(14, 17)}),
          tab("Frequency Limit", {E(18, 19)}),
          tab("Jump Frequency", {E(20, 23)}),
          tab("Retry Function", {E(24)}),
          tab("Stall Prevention", {E(25, 26)}),
          tab("Comm. Fault Det.", {E(27)}),
          tab("Display Units", {E(28)}),
          tab("Frequency Agree Det.", {E(29, 31)}),
          tab("Over Torque Det.", {E(32, 33)}),
          tab("Carrier Frequency", {L(34)}),
          tab("Speed Search Control", {E(35, 38)}),
          tab("Low Voltage Det.", {E(39)}),
          tab("Slip Comp.", {E(40)}),
          tab("S-Curve Time", {E(41, 44)}),
          tab("Speed Feedback Control", {E(45, 54)}),
          tab("PID Control", {E(55, 56)}),
          tab("Sensorless Vector", {E(57, 61)}),
          tab("Torque Detection 2", {E(62, 63)})}},
        {'S',
         QStringLiteral("KX300 Sn Parameters"),
         {tab("Inverter Capacity", {L(1)},
              {QStringLiteral(
                  "Please refer to the drive selection of this program to select or change inverter "
                  "capacity.")}),
          tab("V/F Curve", {L(2)}), tab("Operator Status", {L(3)}),
          tab("Operation Control Mode Selection", {L(4, 13)}),
          tab("Protection Characteristic Selection", {L(14, 24)}),
          tab("Multi-Function Digital Input Selection", {L(25, 28)}),
          tab("Multi-Function Analog Input Selection", {L(29)}),
          tab("Multi-Function Digital Output Selection", {L(30, 32)}),
          tab("Multi-Function Analog Output Selection", {L(33, 35)}),
          tab("RS-485 Communication", {E(36), L(37, 39)},
              {QStringLiteral(
                  "Please refer to the communication setup of this program for Inverter Address, Baud "
                  "Rate and Parity.")}),
          tab("PG Control", {L(40, 43)}), tab("Auto-Run Mode", {L(44, 60)}),
          tab("Application/PID/Braking", {L(61, 65)}), tab("Sensorless Vector Control", {L(66, 67)}),
          tab("Control Select", {L(68)},
              {QStringLiteral("Bit 0: Output Phase Loss Detection"), QStringLiteral("Bit 1: Reserved"),
               QStringLiteral("Bit 2: Vin is -10 to 10V"),
               QStringLiteral("Bit 3: Hold frequency retained for UP/DOWN cmd."),
               QStringLiteral("0=Inactive, 1=Active")}),
          tab("Torque Detection 2", {L(69)}), tab("Engineering Units", {L(70)})}},
    };
    return all;
}

} // namespace

// A linear search over the four layouts, comparing the letter exactly, so a lower-case 'c' finds
// nothing. The returned address points into the static vector and stays valid.
const GroupPageLayout* groupPageLayout(char group)
{
    for (const GroupPageLayout& layout : layouts()) {
        if (layout.group == group)
            return &layout;
    }
    return nullptr;
}

// For group 'C' and number 5 this gives "Cn_05"; the width of 2 is only a minimum, so 123 gives
// "Cn_123".
QString controlStem(char group, int number)
{
    return QStringLiteral("%1n_%2").arg(QChar::fromLatin1(group)).arg(number, 2, 10, QLatin1Char('0'));
}

} // namespace kx
