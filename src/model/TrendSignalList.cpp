/*
 * Builds the table of signals that the trend recorder and the keypad monitor sample, as parameter
 * records of group U. build() resets the count and feeds a fixed sequence of rows through add().
 * add() checks each row, reports any failed check through fatalError, and then copies the row into
 * a record. A record is allocated only when the count reaches the vector's size and is otherwise
 * overwritten in place, so existing record objects are reused from one rebuild to the next while
 * count() follows the rows added.
 */
#include "model/TrendSignalList.h"

#include "model/FatalError.h"

namespace kx {

void TrendSignalList::beginBuild()
{
    // Only the count goes back to zero; the records already allocated stay for add() to reuse.
    m_count = 0;
}

void TrendSignalList::build(bool /*first*/, float ratedOutputCurrent)
{
    // Records survive rebuilds (they are overwritten in place), so a first build is no different here.
    beginBuild();
    // clang-format off
    auto analog = [this](int number, int reg, const char* title, const char* unit, int kind, float scale,
                         float max, float def) {
        // ListNo is always the next position, which is what add() requires; the same default is
        // given for all four control methods.
        add({m_count + 1, '1', number, reg, QString::fromLatin1(title), QString::fromLatin1(unit), kind, scale,
             max, {def, def, def, def}});
    };
    // A negative scale marks this channel; its Max of 1 and default of 1 still pass the range
    // checks in add().
    analog(0, 0, "NOT USED", "", 0, -1, 1, 1);
    analog(1, 36, "Frequency reference", "Hz", 4, 100, 400, 0);
    analog(2, 37, "Output Frequency", "Hz", 4, 100, 400, 0);
    // Max follows the drive rating, so a rated current of 0 or below fails the min < max check in
    // add().
    analog(3, 39, "Output Current", "A", 3, 10, ratedOutputCurrent, 0);
    analog(5, 40, "DC Bus Voltage", "VDC", 0, 1, 800, 1);
    analog(6, 41, "Analog Input VIN", "%", 0, 10, 100, 0);
    analog(7, 42, "Analog Input AIN", "%", 0, 10, 100, 0);
    analog(8, 43, "Analog Input AUX", "%", 0, 10, 100, 0);
    analog(9, 45, "Analog Output AO1", "%", 0, 10, 100, 0);
    analog(10, 46, "Analog Output AO2", "%", 0, 10, 100, 0);
    analog(13, 38, "PG Speed Feedback", "%", 0, 10, 100, 0);
    // The eight input bits share monitor 11 and register 44 and are told apart by Kind, 20 for DI1
    // up to 27 for DI8.
    for (int bit = 0; bit < 8; ++bit) {
        add({m_count + 1, '0', 11, 44, QStringLiteral("Input terminal DI%1").arg(bit + 1), QString(), 20 + bit, 1,
             1, {1, 1, 1, 1}});
    }
    const char* const outputs[] = {"Output terminal RA", "Output terminal DO1", "Output terminal R2/DO2"};
    // The three output bits share monitor 12 and register 47, with kinds 20 to 22.
    for (int bit = 0; bit < 3; ++bit)
        add({m_count + 1, '0', 12, 47, QString::fromLatin1(outputs[bit]), QString(), 20 + bit, 1, 1, {1, 1, 1, 1}});
    // clang-format on
}

void TrendSignalList::add(const TrendSignalSpec& row)
{
    // At most three digits of the list number are appended to each failure text.
    const QString number = QString::number(row.ListNo).left(3);
    auto fail = [&](const char* text) { fatalError(QLatin1String(text) + number); };
    // Rows must arrive in order: with a count of 4, only ListNo 5 passes.
    if (row.ListNo != m_count + 1)
        fail("Oscilloscope list should be an ascending order with stepsize of 1!");
    // With 70 entries already in the list, a 71st row fails this check.
    if (m_count + 1 > kMaxEntries)
        fail("Maximum number of oscilloscope U1/U2 parameters exceeded!");
    const float min = 0.0f;
    // Written as !(min < Max) so that a NaN Max also fails.
    if (!(min < row.Max))
        fail("OSCILLOSCOPE LIST ERROR MIN>=MAX LIST NO. :");
    if (row.Scale == 0.0f)
        fail("OSCILLOSCOPE RANGE STEP LIST ERROR LIST NO. :");
    // Plain comparison: the "NOT USED" divisor is negative, so a count-based test would invert.
    static const char* const kDefaultChecks[kControlMethods] = {
        "OSCILLOSCOPE DEFAULT VALUE VF not in Range LIST NO :",
        "OSCILLOSCOPE DEFAULT VALUE PG not in Range LIST NO :",
        "OSCILLOSCOPE DEFAULT VALUE FL not in Range LIST NO :",
        "OSCILLOSCOPE DEFAULT VALUE FLPG not in Range LIST NO :"};
    // Every control method's default must lie within 0..Max inclusive.
    for (int m = 0; m < kControlMethods; ++m) {
        const float d = row.Defaults[std::size_t(m)];
        if (d < min || d > row.Max)
            fail(kDefaultChecks[m]);
    }
    // Kinds 0..35 pass; the kind is stored as EditType.
    if (row.Kind > 35 || row.Kind < 0)
        fail("OSCILLOSCOPE EDIT TYPE is not of 0..15 LIST NO :");

    // The vector only grows, so after a shorter rebuild the surplus records stay allocated but lie
    // beyond count().
    if (m_count >= int(m_records.size()))
        m_records.push_back(std::make_unique<ParameterRecord>());
    ParameterRecord& r = *m_records[std::size_t(m_count)];
    r.ListNo = quint16(row.ListNo);
    r.Group = 'U';
    r.GroupSuffix = row.GroupSuffix;
    r.Number = quint16(row.Number);
    r.Register = quint16(row.Register);
    r.Title = row.Title.left(kMaxTitle);
    r.Unit = row.Unit.left(kMaxUnit);
    // Staging and Default take the VF default; every signal gets ModeEnabled = kAllModes and all
    // Firmware bits set.
    r.Values = row.Defaults;
    r.Staging = row.Defaults[VF];
    r.Default = row.Defaults[VF];
    r.Min = min;
    r.Max = row.Max;
    r.Scale = row.Scale;
    r.ModeEnabled = kAllModes;
    r.EditType = quint8(row.Kind);
    r.Firmware.set();
    ++m_count;
}

} // namespace kx
