/*
 * Counts are plain public fields that the link increments. Reply times go into a bounded sample
 * store, and summary() derives the minimum, median and maximum from it, each recomputed by a scan
 * of the samples on every call.
 */
#include "comm/LinkStatistics.h"

#include <algorithm>

namespace kx {

namespace {
// Enough for hours of polling; later replies still count in the minimum and maximum.
constexpr std::size_t kMaxSamples = 200000;
} // namespace

void LinkStatistics::addReplyTime(double ms)
{
    if (m_replyMs.size() < kMaxSamples) {
        m_replyMs.push_back(ms);
        return;
    }
    // Keep the extremes true once the sample store is full.
    auto [lo, hi] = std::minmax_element(m_replyMs.begin(), m_replyMs.end());
    if (ms < *lo)
        *lo = ms;
    else if (ms > *hi)
        *hi = ms;
}

double LinkStatistics::minReplyMs() const
{
    return m_replyMs.empty() ? 0.0 : *std::min_element(m_replyMs.begin(), m_replyMs.end());
}

double LinkStatistics::maxReplyMs() const
{
    return m_replyMs.empty() ? 0.0 : *std::max_element(m_replyMs.begin(), m_replyMs.end());
}

double LinkStatistics::medianReplyMs() const
{
    if (m_replyMs.empty())
        return 0.0;
    std::vector<double> sorted = m_replyMs;
    // For an even count this is the upper middle: samples 1, 2, 5, 9 give index 2 and a median of
    // 5.
    const std::size_t mid = sorted.size() / 2;
    std::nth_element(sorted.begin(), sorted.begin() + std::ptrdiff_t(mid), sorted.end());
    return sorted[mid];
}

QString LinkStatistics::summary() const
{
    QString text =
        QStringLiteral("exchanges %1, retries %2, timeouts %3, CRC errors %4, other bad replies %5, "
                       "stray bytes %6, refusals %7, failed %8")
            .arg(exchanges)
            .arg(retries)
            .arg(timeouts)
            .arg(crcErrors)
            .arg(shortReplies + badReplies + strayReplies)
            .arg(strayBytes)
            .arg(refusals)
            .arg(failures);
    if (!m_replyMs.empty())
        text += QStringLiteral(", reply ms min %1 median %2 max %3")
                    .arg(minReplyMs(), 0, 'f', 1)
                    .arg(medianReplyMs(), 0, 'f', 1)
                    .arg(maxReplyMs(), 0, 'f', 1);
    return text;
}

} // namespace kx
