#pragma once

#include <QRectF>
#include <QString>

#include <functional>
#include <vector>

class QFontMetricsF;

namespace kx {

// Round tick values for a meter scale: the step is 1, 2 or 5 times a power of ten, and the
// labels carry only the decimals that step needs (never more than the value's own).
struct TickScale
{
    double step = 1.0;
    int decimals = 0;
    std::vector<double> values; // the multiples of step within the range, ascending

    // At most maxIntervals steps across [low, high]; maxDecimals caps the labels' decimals.
    static TickScale around(double low, double high, int maxIntervals, int maxDecimals);
    QString text(double value) const;
};

// One labelled tick of a drawn scale, in widget coordinates (for drawing and for tests).
struct TickLabel
{
    double value = 0.0;
    QString text;
    QRectF rect;
};

// The labels of the most round ticks (up to ten steps across [low, high]) that stand apart:
// place(value, size) says where a label of that size goes, and neighbours keep `gap` pixels
// between them side by side.
std::vector<TickLabel> fitTickLabels(double low, double high, int maxDecimals, const QFontMetricsF& metrics,
                                     double gap, const std::function<QRectF(double, QSizeF)>& place);

// Which labels of a row of ticks to show so that none overlaps: `centres` are the ticks' places
// along the axis (pixels, in tick order) and `extents` their labels' sizes along it. The two end
// labels always show (only the first when even those two would touch); an inner label shows when
// it stands `gap` apart from the last shown one and from the far end.
std::vector<bool> spreadLabels(const std::vector<double>& centres, const std::vector<double>& extents,
                               double gap);

} // namespace kx
