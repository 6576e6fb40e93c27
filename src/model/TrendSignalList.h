#pragma once

#include "model/ParameterRecord.h"

#include <memory>
#include <vector>

namespace kx {

// One entry of the signal list as the builder takes it. Kind goes into EditType, the divisor into
// Scale (negative marks the "NOT USED" channel), the 100 % reference into Max.
struct TrendSignalSpec
{
    int ListNo = 0;
    char GroupSuffix = '1'; // '1' analog value, '0' terminal word
    int Number = 0;         // the drive's monitor number
    int Register = 0;       // relative to the configured base address
    QString Title;
    QString Unit;
    int Kind = 0;
    float Scale = 1.0f;
    float Max = 1.0f;
    std::array<float, kControlMethods> Defaults{}; // VF, PG, FL, FLPG
};

// The values the trend recorder and monitor can sample: a second table of parameter records.
class TrendSignalList
{
public:
    static constexpr int kMaxEntries = 70;
    static constexpr int kBuiltInCount = 22;

    // The 22 built-in signals; "Output Current" takes the drive's rated output current as its Max.
    void build(bool first, float ratedOutputCurrent);

    int count() const { return m_count; }
    const ParameterRecord& at(int index) const { return *m_records[std::size_t(index)]; }
    // A definition file replaces monitor records in place.
    ParameterRecord& at(int index) { return *m_records[std::size_t(index)]; }

    // The builder with its checks (a failure ends the program); build() drives it, tests feed it.
    void beginBuild();
    void add(const TrendSignalSpec& row);

private:
    std::vector<std::unique_ptr<ParameterRecord>> m_records;
    int m_count = 0;
};

} // namespace kx
