/*
 * Chooses round tick steps from the 1-2-5 series and turns them into labels. around() picks a step
 * and its multiples for a range. fitTickLabels tries ever fewer intervals until the placed labels
 * stop overlapping. spreadLabels thins a given row of labels instead.
 */
#include "widgets/TickScale.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace kx {

namespace {

int decimalsOf(double step)
{
    // 0.05 needs 2 decimals; the small epsilon keeps 0.1 at 1 decimal despite rounding in the
    // logarithm.
    return step >= 1.0 ? 0 : int(std::ceil(-std::log10(step) - 1e-9));
}

// The next larger step of the 1-2-5 series.
double nextStep(double step)
{
    const double magnitude = std::pow(10.0, std::floor(std::log10(step) + 1e-9));
    const double mantissa = step / magnitude;
    // 1 goes to 2, 2 to 5 and 5 to 10; the thresholds tolerate steps slightly off those values.
    return mantissa < 1.5 ? 2 * magnitude : mantissa < 3.5 ? 5 * magnitude : 10 * magnitude;
}

} // namespace

TickScale TickScale::around(double low, double high, int maxIntervals, int maxDecimals)
{
    TickScale scale;
    if (!(high > low) || !std::isfinite(low) || !std::isfinite(high))
        high = low + 1.0;
    // For 0 to 73 with 10 intervals, raw is 7.3, the step climbs 1, 2, 5, 10, and the ticks are 0,
    // 10, ... 70.
    const double raw = (high - low) / std::max(1, maxIntervals);
    double step = std::pow(10.0, std::floor(std::log10(raw)));
    while (step < raw * (1 - 1e-9))
        step = nextStep(step);
    while (decimalsOf(step) > std::max(0, maxDecimals))
        step = nextStep(step);
    scale.step = step;
    scale.decimals = decimalsOf(step);
    const double first = std::ceil(low / step - 1e-9);
    const double last = std::floor(high / step + 1e-9);
    for (double k = first; k <= last; k += 1.0) {
        const double v = k * step;
        scale.values.push_back(v == 0.0 ? 0.0 : v); // no "-0"
    }
    return scale;
}

QString TickScale::text(double value) const
{
    const QString t = QString::number(value, 'f', decimals);
    // Drops the sign of a label that rounds to zero, such as -0.001 with 2 decimals.
    return t.startsWith(QLatin1Char('-')) && t.toDouble() == 0.0 ? t.mid(1) : t;
}

std::vector<TickLabel> fitTickLabels(double low, double high, int maxDecimals, const QFontMetricsF& metrics,
                                     double gap, const std::function<QRectF(double, QSizeF)>& place)
{
    std::vector<TickLabel> labels;
    // If no interval count down to 1 keeps the labels apart, the labels from the 1-interval try
    // are returned anyway.
    for (int intervals = 10; intervals >= 1; --intervals) {
        const TickScale scale = TickScale::around(low, high, intervals, maxDecimals);
        labels.clear();
        for (double v : scale.values) {
            const QString text = scale.text(v);
            labels.push_back(
                {v, text, place(v, QSizeF(metrics.horizontalAdvance(text) + 2, metrics.height()))});
        }
        bool apart = true;
        for (std::size_t i = 1; i < labels.size() && apart; ++i)
            apart = !labels[i - 1].rect.adjusted(-gap, 0, gap, 0).intersects(labels[i].rect);
        if (apart)
            break;
    }
    return labels;
}

std::vector<bool> spreadLabels(const std::vector<double>& centres, const std::vector<double>& extents,
                               double gap)
{
    const std::size_t n = std::min(centres.size(), extents.size());
    std::vector<bool> shown(n, false);
    if (n == 0)
        return shown;
    const auto apart = [&](std::size_t a, std::size_t b) {
        return std::abs(centres[b] - centres[a]) >= (extents[a] + extents[b]) / 2 + gap;
    };
    shown[0] = true;
    const std::size_t last = n - 1;
    // Centres 0, 10, 20, 30 with extents 12 and a gap of 2 need 14 apart: both ends show, but 10
    // is too near 0 and 20 is too near 30, so only the ends show.
    if (last == 0 || !apart(0, last))
        return shown;
    shown[last] = true;
    std::size_t previous = 0;
    for (std::size_t i = 1; i < last; ++i) {
        if (apart(previous, i) && apart(i, last)) {
            shown[i] = true;
            previous = i;
        }
    }
    return shown;
}

} // namespace kx
