/*
 * Builds CSV text in memory from rows of real values and a chosen list of channels, quoting header
 * names where needed. The whole text comes back as UTF-8 with CR LF line ends.
 */
#include "trend/TrendCsv.h"

#include <QDateTime>
#include <QStringList>

namespace kx {

namespace {
// Quotes a field that would otherwise break the line into columns.
QString field(const QString& text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')))
        return text;
    // Inner quotes are doubled, so a"b becomes "a""b".
    return QLatin1Char('"') + QString(text).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}
} // namespace

QByteArray trendCsv(const std::vector<TrendCsvColumn>& columns, const std::vector<TrendRow>& rows)
{
    QStringList header{QStringLiteral("Time")};
    for (const TrendCsvColumn& c : columns)
        header << field(c.unit.isEmpty() ? c.name
                                         : c.name + QStringLiteral(" [") + c.unit + QLatin1Char(']'));
    QString out = header.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    for (const TrendRow& r : rows) {
        out += QDateTime::fromMSecsSinceEpoch(r.msecs).toString(Qt::ISODateWithMs);
        for (const TrendCsvColumn& c : columns) {
            out += QLatin1Char(',');
            // Each column reads the slot of its own channel, so channel 3 tests mask 4 and reads
            // values[2]. Columns may therefore come in any order.
            if (r.present & (1 << (c.channel - 1)))
                out += QString::number(r.values[std::size_t(c.channel - 1)], 'f', 2);
        }
        out += QStringLiteral("\r\n");
    }
    return out.toUtf8();
}

} // namespace kx
