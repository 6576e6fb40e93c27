#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <vector>

namespace kx {

// One row of trend data in real units: its time (ms since the epoch) and the channels that
// carry a value in it.
struct TrendRow
{
    qint64 msecs = 0;
    std::array<double, 6> values{};
    quint8 present = 0; // bit k-1 set: channel k has a value
};

struct TrendCsvColumn
{
    int channel = 1; // 1..6
    QString name;
    QString unit;
};

// Trend data as CSV: "Time" in ISO 8601 with milliseconds, then one column per signal headed
// "name [unit]", values in real units with two decimals, empty where a row has none.
QByteArray trendCsv(const std::vector<TrendCsvColumn>& columns, const std::vector<TrendRow>& rows);

} // namespace kx
