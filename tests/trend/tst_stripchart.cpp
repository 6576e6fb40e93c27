/*
 * Checks that a StripChart shown at several sizes lays out its axes cleanly, and that its legend
 * fits long signal names. For each data row a fresh chart is exposed, titled, given a time format,
 * an x window and a y range, optionally handed tickers of its own, and replotted; only then are
 * ticks and labels inspected. Each axis must then carry exactly its class constant number of
 * ticks, spaced evenly from the range's lower to its upper end with both ends labelled. The label
 * rectangles that drawnLabels recomputes from the axis geometry must all lie inside the widget and
 * must not overlap, even across the two axes.
 */
#include "trend/ui/StripChart.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QtTest>

#include <memory>

using namespace kx;

namespace {

// One tick label as the checks see it: its text and the rectangle it takes up in widget pixels.
struct DrawnLabel
{
    QString text;
    QRectF rect;
};

// The axis' labels where QCustomPlot draws them: places from the axis' own ticks, sizes from the
// label font's metrics.
std::vector<DrawnLabel> drawnLabels(const QCPAxis& axis)
{
    const QFontMetricsF metrics(axis.tickLabelFont());
    const QRect plot = axis.axisRect()->rect();
    // The gap between the plot rectangle's edge and the near edge of the labels: the axis offset
    // plus the outward tick length plus the label padding.
    const double away = axis.offset() + axis.tickLengthOut() + axis.tickLabelPadding();
    std::vector<DrawnLabel> out;
    for (int i = 0; i < axis.tickVector().size(); ++i) {
        const QString text = axis.tickVectorLabels().at(i);
        // A tick with empty text draws nothing, so it can neither leave the widget nor collide
        // with anything.
        if (text.isEmpty())
            continue;
        // The tick's pixel position along the axis; the label is centred on it, across for the x
        // axis and up and down for the y axis.
        const double at = axis.coordToPixel(axis.tickVector().at(i));
        const QSizeF size(metrics.horizontalAdvance(text), metrics.height());
        // The x labels are placed below the plot rectangle's bottom edge and the y labels
        // right-aligned to its left edge, which is where this chart puts its two axes.
        const QPointF topLeft = axis.orientation() == Qt::Horizontal
                                    ? QPointF(at - size.width() / 2, plot.bottom() + away)
                                    : QPointF(plot.left() - away - size.width(), at - size.height() / 2);
        out.push_back({text, QRectF(topLeft, size)});
    }
    return out;
}

// Returns null if the window is not exposed in time, so the caller's QVERIFY fails instead of
// measuring a widget that was never laid out.
std::unique_ptr<StripChart> shownChart(int width, int height)
{
    auto chart = std::make_unique<StripChart>();
    chart->resize(width, height);
    chart->show();
    if (!QTest::qWaitForWindowExposed(chart.get()))
        return nullptr;
    return chart;
}

} // namespace

class TestStripChart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ticksSpanTheRangeAndLabelsStandApart_data();
    void ticksSpanTheRangeAndLabelsStandApart();
    void legendShowsLongSignalNamesWhole();
};

void TestStripChart::ticksSpanTheRangeAndLabelsStandApart_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<double>("span"); // s
    QTest::addColumn<bool>("ampm");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<bool>("foreignTicker"); // another window hands the axes tickers of its own
    QTest::newRow("12 Hr over 10 s, smallest trend chart")
        << QSize(640, 300) << 10.0 << true << 0.0 << 120.0 << false;
    QTest::newRow("12 Hr over 10 s, pos/neg, wide")
        << QSize(1000, 520) << 10.0 << true << -120.0 << 120.0 << false;
    QTest::newRow("24 hrs, full screen") << QSize(1010, 700) << 86400.0 << false << 0.0 << 120.0 << false;
    // The PID row puts a fixed 20-step ticker on y and asks x for two ticks, yet the test still
    // expects the chart's own tick counts after replot, so the chart has to override tickers it is
    // handed.
    QTest::newRow("PID chart size with its own tickers")
        << QSize(320, 150) << 5.0 << false << 0.0 << 100.0 << true;
    QTest::newRow("narrow 12 Hr, real values") << QSize(420, 220) << 30.0 << true << 0.0 << 0.1 << false;
}

void TestStripChart::ticksSpanTheRangeAndLabelsStandApart()
{
    QFETCH(QSize, size);
    QFETCH(double, span);
    QFETCH(bool, ampm);
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(bool, foreignTicker);
    const auto chart = shownChart(size.width(), size.height());
    QVERIFY(chart);
    chart->setTitle(QStringLiteral("Time Span: 10 sec"));
    chart->setTimeFormat(ampm);
    // An odd start: the labels carry milliseconds and "am"/"pm", as wide as they come.
    const double start = QDateTime(QDate(2026, 12, 14), QTime(11, 59, 58, 123)).toMSecsSinceEpoch() / 1000.0;
    // The x range starts at the odd instant above and runs for the row's span in seconds.
    chart->setXWindow(start, span);
    chart->setYRange(low, high);
    if (foreignTicker) {
        auto fixed = QSharedPointer<QCPAxisTickerFixed>::create();
        fixed->setTickStep(20);
        chart->yAxis->setTicker(fixed);
        chart->yAxis->setNumberPrecision(0);
        chart->xAxis->ticker()->setTickCount(2);
    }
    chart->replot();

    const struct
    {
        QCPAxis* axis;
        int ticks;
    } axes[] = {{chart->xAxis, StripChart::kTimeTicks}, {chart->yAxis, StripChart::kValueTicks}};
    std::vector<DrawnLabel> all;
    for (const auto& a : axes) {
        const QVector<double> ticks = a.axis->tickVector();
        QCOMPARE(ticks.size(), a.ticks);
        const QCPRange range = a.axis->range();
        QCOMPARE(ticks.first(), range.lower);
        QCOMPARE(ticks.last(), range.upper);
        // Each gap must equal the range divided by ticks minus one, within a billionth of the
        // range. With n ticks over 0..120, every gap is 120/(n-1).
        for (int i = 1; i < ticks.size(); ++i)
            QVERIFY(qAbs(ticks[i] - ticks[i - 1] - range.size() / (a.ticks - 1)) < range.size() * 1e-9);
        // Both ends labelled.
        QVERIFY2(!a.axis->tickVectorLabels().first().isEmpty(), qPrintable(a.axis->label()));
        QVERIFY2(!a.axis->tickVectorLabels().last().isEmpty(), qPrintable(a.axis->label()));
        const auto labels = drawnLabels(*a.axis);
        // Labels from both axes go into one list, so the checks below also catch an x label
        // running into a y label near the corner.
        all.insert(all.end(), labels.begin(), labels.end());
    }
    const QRectF whole(chart->rect());
    for (std::size_t i = 0; i < all.size(); ++i) {
        // Every label must fit inside the widget, and each pair is compared once for overlap.
        QVERIFY2(whole.contains(all[i].rect), qPrintable(all[i].text));
        for (std::size_t j = i + 1; j < all.size(); ++j)
            QVERIFY2(!all[i].rect.intersects(all[j].rect), qPrintable(all[i].text + " / " + all[j].text));
    }
    // KX_SCREENSHOT_DIR=dir keeps a picture of each case for a look by eye.
    const QString shots = qEnvironmentVariable("KX_SCREENSHOT_DIR");
    if (!shots.isEmpty())
        chart->grab().save(shots +
                           QStringLiteral("/stripchart-%1x%2.png").arg(size.width()).arg(size.height()));
    // On the symmetric -120..120 row both end labels must be printed in full with two decimals,
    // minus sign included.
    if (low == -120.0) {
        QCOMPARE(chart->yAxis->tickVectorLabels().first(), QStringLiteral("-120.00"));
        QCOMPARE(chart->yAxis->tickVectorLabels().last(), QStringLiteral("120.00"));
    }
    if (foreignTicker) // a per cent axis over 0..100 in six steps: ticks are not printed rounded
        QCOMPARE(chart->yAxis->tickVectorLabels().last(), QStringLiteral("100.00"));
}

// Three channels with long names are set and the legend is shown. The legend must be at least the
// chart's legend width and lie inside the widget, and each item must have room for its icon, the
// icon padding and its whole name in the legend font.
void TestStripChart::legendShowsLongSignalNamesWhole()
{
    const auto chart = shownChart(640, 300);
    QVERIFY(chart);
    const QStringList names{QStringLiteral("Output terminal R"), QStringLiteral("Output Freq."),
                            QStringLiteral("Multi-function Analog Input")};
    for (int k = 1; k <= names.size(); ++k)
        chart->setChannel(k, true, names[k - 1]);
    chart->setLegendShown(true);
    chart->replot();
    const QFontMetricsF metrics(chart->legend->font());
    // One legend item for each channel that was set.
    QCOMPARE(chart->legend->itemCount(), names.size());
    QVERIFY(chart->legend->outerRect().width() >= StripChart::kLegendWidth);
    QVERIFY(QRect(chart->rect()).contains(chart->legend->outerRect()));
    for (int i = 0; i < chart->legend->itemCount(); ++i) {
        auto* item = qobject_cast<QCPPlottableLegendItem*>(chart->legend->item(i));
        QVERIFY(item);
        const double needed = chart->legend->iconSize().width() + chart->legend->iconTextPadding() +
                              metrics.horizontalAdvance(item->plottable()->name());
        QVERIFY2(item->rect().width() >= needed, qPrintable(item->plottable()->name()));
    }
}

// QTEST_MAIN, unlike the GUI-less tests, because the chart is a widget that needs a full
// application object.
QTEST_MAIN(TestStripChart)
#include "tst_stripchart.moc"
