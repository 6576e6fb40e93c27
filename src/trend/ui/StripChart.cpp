/*
 * A QCustomPlot chart with kChannels traces over a date-time x axis (keys in seconds since the
 * epoch) and a value y axis. A row is opened with openRow and filled per channel with addValue:
 * the graphs get the drawn values, while m_rows keeps the real values and a bitmask of channels
 * present for rowsBetween. Custom tickers place a fixed number of ticks over the visible range and
 * blank labels that would overlap; updateLayout prepares margins first and lays out once more when
 * the labels were spread over an outdated axis length. The mouse mode chooses the interactions,
 * and the cursor line and tracer follow m_cursorKey and m_cursorChannel.
 */
#include "trend/ui/StripChart.h"

#include "widgets/TickScale.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>

namespace kx {

namespace {
// A trace that stays quick with wide pens and thousands of points in view: there QPainter's stroker
// costs ~20x a hairline, so the line is drawn as a few hairlines side by side instead.
class TraceGraph : public QCPGraph
{
public:
    using QCPGraph::QCPGraph;

protected:
    // Lines of at most 1 pixel width or with fewer than 1500 points go the normal way.
    void drawLinePlot(QCPPainter* painter, const QVector<QPointF>& lines) const override
    {
        const QPen pen = painter->pen();
        constexpr int kManyPoints = 1500;
        if (pen.width() <= 1 || lines.size() < kManyPoints) {
            QCPGraph::drawLinePlot(painter, lines);
            return;
        }
        QPen hairline = pen;
        hairline.setWidth(1);
        painter->setPen(hairline);
        const int width = pen.width();
        // Each pass draws the whole line shifted by d - width/2 pixels, first sideways and then up
        // or down; an offset of zero after the first pass is skipped.
        for (int d = 0; d < width; ++d) {
            for (const QPointF& offset : {QPointF(d - width / 2, 0), QPointF(0, d - width / 2)}) {
                if (d > 0 && offset.isNull())
                    continue;
                // Each translate is undone right after drawing, so the painter's transform is left
                // as it came.
                painter->translate(offset);
                QCPGraph::drawLinePlot(painter, lines);
                painter->translate(-offset);
            }
        }
        // The wide pen goes back so whatever the graph draws next uses it.
        painter->setPen(pen);
    }
};

constexpr double kLabelGap = 6.0; // px between neighbouring tick labels
constexpr int kSubTicks = 4;      // between two ticks
constexpr int kMostDecimals = 2;  // value labels

// What the chart's two tickers share: `count` ticks over the whole range, both ends included, and
// labels only where they stand clear of each other at the axis' length in pixels.
class SpreadTicks
{
public:
    SpreadTicks(QCPAxis* axis, int count) : m_axis(axis), m_count(count) {}
    virtual ~SpreadTicks() = default;

    int length() const
    {
        const QRect r = m_axis->axisRect()->rect();
        return m_axis->orientation() == Qt::Horizontal ? r.width() : r.height();
    }
    // The length the labels were last spread over; a layout that changes it spreads them again.
    int lengthUsed() const { return m_lengthUsed; }

protected:
    void spread(const QCPRange& range, QVector<double>& ticks, QVector<double>* subTicks) const
    {
        // `m_count` must be at least 2 since it divides by m_count - 1; e.g. range 0..120 with
        // count 7 gives a step of 20 and ticks 0, 20, ..., 120.
        const double step = range.size() / (m_count - 1);
        ticks.resize(m_count);
        for (int i = 0; i < m_count; ++i)
            ticks[i] = i == m_count - 1 ? range.upper : range.lower + i * step; // no rounding past the end
        if (!subTicks)
            return;
        subTicks->clear();
        // With kSubTicks = 4 and a step of 20, the sub ticks between 0 and 20 are 4, 8, 12 and 16.
        for (int i = 0; i + 1 < m_count; ++i)
            for (int s = 1; s <= kSubTicks; ++s)
                subTicks->append(ticks[i] + s * step / (kSubTicks + 1));
    }

    void thin(const QVector<double>& ticks, QVector<QString>& labels)
    {
        // Recording the length lets updateLayout see whether the thinning used the axis' final
        // size.
        m_lengthUsed = length();
        const bool horizontal = m_axis->orientation() == Qt::Horizontal;
        const QFontMetrics metrics(m_axis->tickLabelFont());
        std::vector<double> centres, extents;
        for (int i = 0; i < ticks.size(); ++i) {
            centres.push_back(m_axis->coordToPixel(ticks[i]));
            // A zero rectangle with TextDontClip measures the label's full size.
            const QRect box = metrics.boundingRect(0, 0, 0, 0, Qt::TextDontClip, labels[i]);
            extents.push_back(horizontal ? box.width() : box.height());
        }
        // Labels that spreadLabels rejects are set to empty strings, so their ticks stay and only
        // the text goes.
        const std::vector<bool> shown = spreadLabels(centres, extents, kLabelGap);
        for (int i = 0; i < labels.size(); ++i)
            if (!shown[std::size_t(i)])
                labels[i].clear();
    }

    QCPAxis* m_axis;
    int m_count;
    int m_lengthUsed = -1;
};

class ValueTicks : public QCPAxisTicker, public SpreadTicks
{
public:
    using SpreadTicks::SpreadTicks;

    void generate(const QCPRange& range, const QLocale& locale, QChar formatChar, int precision,
                  QVector<double>& ticks, QVector<double>* subTicks, QVector<QString>* tickLabels) override
    {
        spread(range, ticks, subTicks);
        if (!tickLabels)
            return;
        // The axis' decimals, more (up to two) where fewer would print a tick rounded.
        int decimals = precision;
        // The tolerance scales with the range; the 1e-12 floor keeps it above zero for an empty
        // range.
        const double tolerance = 1e-6 * std::max(range.size(), 1e-12);
        if (formatChar == QLatin1Char('f')) {
            const auto exact = [&](int d) {
                const double unit = std::pow(10.0, d);
                return std::all_of(ticks.cbegin(), ticks.cend(), [&](double t) {
                    return std::abs(std::round(t * unit) / unit - t) <= tolerance;
                });
            };
            // Decimals only grow from the axis' precision, never shrink: with precision 0, ticks
            // 0, 2.5 and 5 fail at 0 decimals and pass at 1, so they print "0.0", "2.5", "5.0".
            while (decimals < kMostDecimals && !exact(decimals))
                ++decimals;
        }
        tickLabels->clear();
        // A tick a rounding error off zero reads "0.00", not "-0.00".
        for (double t : std::as_const(ticks))
            tickLabels->append(
                getTickLabel(std::abs(t) <= tolerance ? 0.0 : t, locale, formatChar, decimals));
        thin(ticks, *tickLabels);
    }
};

class TimeTicks : public QCPAxisTickerDateTime, public SpreadTicks
{
public:
    using SpreadTicks::SpreadTicks;

    // prepareAxes measures the first and last time labels with this text to size the side margins.
    QString labelAt(double key, const QLocale& locale)
    {
        return getTickLabel(key, locale, QLatin1Char('f'), 0);
    }

    void generate(const QCPRange& range, const QLocale& locale, QChar formatChar, int precision,
                  QVector<double>& ticks, QVector<double>* subTicks, QVector<QString>* tickLabels) override
    {
        spread(range, ticks, subTicks);
        if (!tickLabels)
            return;
        tickLabels->clear();
        for (double t : std::as_const(ticks))
            tickLabels->append(getTickLabel(t, locale, formatChar, precision));
        thin(ticks, *tickLabels);
    }
};
} // namespace

StripChart::StripChart(QWidget* parent) : QCustomPlot(parent)
{
    setObjectName(QStringLiteral("OSC1"));
    setAccessibleName(QStringLiteral("Trend chart")); // windows with several charts name each
    // OpenGL stays off (the default): software drawing is predictable on every machine.
    setNoAntialiasingOnDrag(true);
    // x keys are seconds since the epoch, as the date-time ticker expects and as openRow and the
    // loader produce.
    xAxis->setTicker(QSharedPointer<TimeTicks>::create(xAxis, kTimeTicks));
    xAxis->setLabel(QStringLiteral("Time"));
    yAxis->setTicker(QSharedPointer<ValueTicks>::create(yAxis, kValueTicks));
    yAxis->setNumberFormat(QStringLiteral("f"));
    yAxis->setNumberPrecision(2);
    yAxis->setLabel(QStringLiteral("Amplitude (%)"));
    yAxis->setRange(0, 120);
    // The clock starts in 24-hour form.
    setTimeFormat(false);
    axisRect()->setBackground(Qt::white);
    legend->setVisible(false);
    // Graphs are created in channel order, so channel k is always graph(k - 1) in every method
    // below.
    for (int k = 1; k <= kChannels; ++k) {
        QCPGraph* g = new TraceGraph(xAxis, yAxis);
        // A trace joins the legend when it is given a signal, not before.
        g->removeFromLegend();
        g->setPen(QPen(Qt::black, 2));
        g->setAdaptiveSampling(true);
        g->setAntialiased(false);
    }
    // The cursor is a vertical line through (key, 0) and (key, 1); it stays hidden outside Cursor
    // mode.
    m_cursor = new QCPItemStraightLine(this);
    m_cursor->setVisible(false);
    m_cursor->setPen(QPen(Qt::red, 1));
    m_tracer = new QCPItemTracer(this);
    m_tracer->setVisible(false);
    m_tracer->setStyle(QCPItemTracer::tsCircle);
    m_tracer->setSize(9);
    m_tracer->setPen(QPen(Qt::red, 1));
    // Clicks reach onMousePress through QCustomPlot's own mousePress signal, after the button
    // mapping in mousePressEvent.
    connect(this, &QCustomPlot::mousePress, this, &StripChart::onMousePress);
}

void StripChart::setChannel(int k, bool visible, const QString& title)
{
    graph(k - 1)->setName(title);
    setChannelVisible(k, visible);
}

// Legend membership follows visibility, so a hidden trace never takes a legend entry.
void StripChart::setChannelVisible(int k, bool visible)
{
    graph(k - 1)->setVisible(visible);
    if (visible)
        graph(k - 1)->addToLegend();
    else
        graph(k - 1)->removeFromLegend();
}

bool StripChart::channelVisible(int k) const
{
    return graph(k - 1)->visible();
}

void StripChart::setChannelColour(int k, const QColor& colour)
{
    QPen pen = graph(k - 1)->pen();
    pen.setColor(colour);
    graph(k - 1)->setPen(pen);
}

void StripChart::setChannelWidth(int k, int width)
{
    QPen pen = graph(k - 1)->pen();
    pen.setWidth(width);
    graph(k - 1)->setPen(pen);
}

void StripChart::clearData()
{
    for (int k = 0; k < kChannels; ++k)
        graph(k)->data()->clear();
    m_rows.clear();
    // With the graphs empty this hides the tracer.
    showTracer();
}

void StripChart::showTracer()
{
    // A tracer on a graph without data has nothing to mark (and QCustomPlot complains of it): it
    // is bound to its graph only once there is something to mark.
    QCPGraph* g = graph(m_cursorChannel - 1);
    // The tracer shows only in Cursor mode, on a visible cursor channel that holds data.
    const bool shown = m_mode == MouseMode::Cursor && g->visible() && !g->data()->isEmpty();
    // It is rebound only when the channel's graph changes, and then placed at the current cursor
    // key.
    if (shown && m_tracer->graph() != g) {
        m_tracer->setGraph(g);
        m_tracer->setGraphKey(m_cursorKey);
    }
    m_tracer->setVisible(shown);
}

int StripChart::openRow(double key)
{
    TrendRow row;
    // Keys are kept as whole milliseconds, e.g. 1.2345 s becomes 1235 ms, so graph points and rows
    // compare exactly.
    row.msecs = qRound64(key * 1000.0);
    m_rows.push_back(row);
    return int(m_rows.size()) - 1;
}

void StripChart::addValue(int k, double drawn, double real)
{
    // A value before any row was opened is dropped.
    if (m_rows.empty())
        return;
    TrendRow& row = m_rows.back();
    const double key = row.msecs / 1000.0;
    QCPGraphDataContainer& data = *graph(k - 1)->data();
    // One point per row and channel: a second value for the same row replaces the first.
    if (!data.isEmpty() && (data.constEnd() - 1)->key == key)
        (data.end() - 1)->value = drawn;
    else
        data.add(QCPGraphData(key, drawn));
    row.values[std::size_t(k - 1)] = real;
    // Bit k - 1 marks the channel as present in this row; a quint8 has room for 8 channels.
    row.present |= quint8(1 << (k - 1));
}

std::vector<TrendRow> StripChart::rowsBetween(double from, double to) const
{
    std::vector<TrendRow> out;
    // A linear scan that includes both ends and returns copies of the rows.
    for (const TrendRow& r : m_rows) {
        const double key = r.msecs / 1000.0;
        if (key >= from && key <= to)
            out.push_back(r);
    }
    return out;
}

void StripChart::refresh()
{
    showTracer();
    applyAutoScale();
    // The queued replot coalesces with any other queued request into one redraw.
    replot(QCustomPlot::rpQueuedReplot);
}

void StripChart::follow()
{
    const double span = xAxis->range().size();
    // Moves only when the newest row has passed the right edge, keeping the span: a range 100..160
    // with a last key of 165 becomes 105..165.
    if (!m_rows.empty() && lastKey() > xAxis->range().upper)
        xAxis->setRange(lastKey() - span, lastKey());
}

void StripChart::setXWindow(double from, double span)
{
    m_span = span;
    xAxis->setRange(from, from + span);
}

void StripChart::moveX(double seconds)
{
    xAxis->moveRange(seconds);
}

void StripChart::setTimeFormat(bool ampm)
{
    // The x ticker is date-time from the constructor on, and prepareAxes keeps it a TimeTicks with
    // the same format.
    auto ticker = qSharedPointerCast<QCPAxisTickerDateTime>(xAxis->ticker());
    ticker->setDateTimeFormat(ampm ? QStringLiteral("hh:mm:ss.zzz ap") : QStringLiteral("hh:mm:ss.zzz"));
}

void StripChart::setYRange(double lower, double upper)
{
    yAxis->setRange(lower, upper);
}

void StripChart::setYTitle(const QString& title)
{
    yAxis->setLabel(title);
}

QImage StripChart::printPicture(const QSize& size, double tickPoints, int, int)
{
    QCPAxis* axes[] = {xAxis, yAxis};
    QFont keptTick[2], keptLabel[2];
    QFont tick = font();
    tick.setPointSizeF(tickPoints);
    QFont label = tick;
    // Axis titles get one point more than the ticks, and the chart title three points more and
    // bold.
    label.setPointSizeF(tickPoints + 1);
    for (int i = 0; i < 2; ++i) {
        keptTick[i] = axes[i]->tickLabelFont();
        keptLabel[i] = axes[i]->labelFont();
        axes[i]->setTickLabelFont(tick);
        axes[i]->setLabelFont(label);
    }
    QFont titleKept;
    if (m_title) {
        titleKept = m_title->font();
        QFont big = label;
        big.setPointSizeF(tickPoints + 3);
        big.setBold(true);
        m_title->setFont(big);
    }
    // Renders the layout of `size` at three times its pixel density with the print fonts; every
    // font is restored afterwards and the screen is replotted with them.
    const QImage picture = toPixmap(size.width(), size.height(), 3.0).toImage();
    for (int i = 0; i < 2; ++i) {
        axes[i]->setTickLabelFont(keptTick[i]);
        axes[i]->setLabelFont(keptLabel[i]);
    }
    if (m_title)
        m_title->setFont(titleKept);
    replot(QCustomPlot::rpQueuedReplot);
    return picture;
}

void StripChart::prepareAxes()
{
    // Other code may hand an axis a ticker of its own (a format, a step); the tick counts stay.
    if (!dynamic_cast<TimeTicks*>(xAxis->ticker().data())) {
        auto ticks = QSharedPointer<TimeTicks>::create(xAxis, kTimeTicks);
        // A replacement keeps the date-time format of the ticker it replaces.
        if (auto given = qSharedPointerDynamicCast<QCPAxisTickerDateTime>(xAxis->ticker()))
            ticks->setDateTimeFormat(given->dateTimeFormat());
        xAxis->setTicker(ticks);
    }
    if (!dynamic_cast<ValueTicks*>(yAxis->ticker().data()))
        yAxis->setTicker(QSharedPointer<ValueTicks>::create(yAxis, kValueTicks));

    // The end labels stand half outside the plot area: the top value above it, the first and the
    // last time left and right of it. Time labels keep below the lowest value label.
    const QFontMetrics values(yAxis->tickLabelFont());
    const QFontMetrics times(xAxis->tickLabelFont());
    // After the block above the x ticker is always a TimeTicks.
    auto* timeTicks = static_cast<TimeTicks*>(xAxis->ticker().data());
    // Half a label's width, rounded up: a 57-pixel label gives 29.
    const auto halfWidth = [&](double key) {
        return (times.boundingRect(0, 0, 0, 0, Qt::TextDontClip, timeTicks->labelAt(key, locale())).width() +
                1) /
               2;
    };
    const int gap = int(kLabelGap);
    // The left and right margins hold half the first and last time labels plus the gap, and the
    // top holds half a value label plus the gap.
    axisRect()->setMinimumMargins(QMargins(halfWidth(xAxis->range().lower) + gap, values.height() / 2 + gap,
                                           halfWidth(xAxis->range().upper) + gap, 0));
    // Pushing the time labels down by the same half height keeps them clear of the lowest value
    // label.
    xAxis->setTickLabelPadding(values.height() / 2 + gap);

    // The legend is as wide as its longest signal name needs: a fixed width would cut it.
    const QMargins m = legend->margins();
    // kLegendWidth is the least width; a longer signal name widens the legend.
    legend->setMinimumSize(
        std::max(kLegendWidth, legend->minimumOuterSizeHint().width() - m.left() - m.right()), 0);
}

void StripChart::updateLayout()
{
    // Margins and tickers must be set before the layout, since the layout generates and thins the
    // labels with them.
    prepareAxes();
    QCustomPlot::updateLayout();
    for (QCPAxis* axis : {xAxis, yAxis}) {
        const auto* ticks = dynamic_cast<const SpreadTicks*>(axis->ticker().data());
        // The first axis whose labels were spread over a different length than it now has triggers
        // one more layout, which covers both axes.
        if (ticks && ticks->lengthUsed() != ticks->length()) {
            QCustomPlot::updateLayout();
            return;
        }
    }
}

void StripChart::setTitle(const QString& title)
{
    // The first title inserts a new top row into the plot layout above the axis rect; later calls
    // only change its text.
    if (!m_title) {
        plotLayout()->insertRow(0);
        m_title = new QCPTextElement(this, title, font());
        plotLayout()->addElement(0, 0, m_title);
    } else {
        m_title->setText(title);
    }
    replot(QCustomPlot::rpQueuedReplot);
}

QString StripChart::title() const
{
    return m_title ? m_title->text() : QString();
}

void StripChart::setAutoScale(bool on, bool adjustMax, bool adjustMin)
{
    // The settings take effect at the next refresh.
    m_autoScale = on;
    m_adjustMax = adjustMax;
    m_adjustMin = adjustMin;
}

void StripChart::applyAutoScale()
{
    if (!m_autoScale)
        return;
    bool found = false;
    QCPRange all;
    for (int k = 0; k < kChannels; ++k) {
        if (!graph(k)->visible())
            continue;
        bool ok = false;
        const QCPRange r = graph(k)->getValueRange(ok);
        if (!ok)
            continue;
        // The range spans the data of all visible channels with data; hidden or empty channels add
        // nothing.
        all = found ? QCPRange(qMin(all.lower, r.lower), qMax(all.upper, r.upper)) : r;
        found = true;
    }
    if (!found)
        return;
    QCPRange y = yAxis->range();
    // The range only grows: with y 0..120 and data 10..130, the margin is 6, the upper end moves
    // to 136 because 130 passes 117, and the lower end stays 0 because 10 is not below 3.
    const double margin = qMax(1e-6, (all.upper - all.lower) * 0.05);
    if (m_adjustMax && all.upper > y.upper - margin / 2)
        y.upper = all.upper + margin;
    if (m_adjustMin && all.lower < y.lower + margin / 2)
        y.lower = all.lower - margin;
    yAxis->setRange(y);
}

void StripChart::setGridStyle(int style)
{
    static const Qt::PenStyle kStyles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                           Qt::DashDotDotLine};
    // Styles 0 to 4 pick a line style; any other value hides both grids.
    const bool shown = style >= 0 && style < 5;
    for (QCPAxis* axis : {xAxis, yAxis}) {
        axis->grid()->setVisible(shown);
        // Pen width 0 draws a one-pixel cosmetic line at any zoom.
        if (shown)
            axis->grid()->setPen(QPen(QColor(190, 190, 190), 0, kStyles[style]));
    }
}

void StripChart::setLegendShown(bool on)
{
    legend->setVisible(on);
}

QString StripChart::modeHint() const
{
    static const char* const kHints[] = {"DRAW MODE: Click here to activate the measurement cursor",
                                         "CURSOR MODE: Click right mouse button to hide cursor",
                                         "ZOOM MODE: Hold right mouse button down to draw zoom box",
                                         "Hold left mouse button down to scroll"};
    // The hints are indexed by the mode's numeric value, so their order must follow MouseMode's.
    return QString::fromLatin1(kHints[int(m_mode)]);
}

void StripChart::setMouseMode(MouseMode mode)
{
    m_mode = mode;
    // Only Scroll mode drags and wheel-zooms the axes; the other modes turn these interactions
    // off.
    setInteractions(mode == MouseMode::Scroll ? QCP::Interactions(QCP::iRangeDrag | QCP::iRangeZoom)
                                              : QCP::Interactions());
    setSelectionRectMode(mode == MouseMode::Zoom ? QCP::srmZoom : QCP::srmNone);
    m_cursor->setVisible(mode == MouseMode::Cursor);
    showTracer();
    replot(QCustomPlot::rpQueuedReplot);
}

void StripChart::setCursorChannel(int k)
{
    m_cursorChannel = k;
    showTracer();
    replot(QCustomPlot::rpQueuedReplot);
}

void StripChart::setCursorColour(const QColor& colour)
{
    m_cursor->setPen(QPen(colour, 1));
    m_tracer->setPen(QPen(colour, 1));
    replot(QCustomPlot::rpQueuedReplot);
}

void StripChart::setCursorKey(double key)
{
    // The tracer's key is set even while it is hidden, and cursorChanged is emitted on every call.
    m_cursorKey = key;
    m_cursor->point1->setCoords(key, 0);
    m_cursor->point2->setCoords(key, 1);
    m_tracer->setGraphKey(key);
    replot(QCustomPlot::rpQueuedReplot);
    Q_EMIT cursorChanged();
}

bool StripChart::drawnValueAt(int k, double key, double* value) const
{
    const QCPGraphDataContainer& data = *graph(k - 1)->data();
    if (data.isEmpty())
        return false;
    // For points at 10, 11 and 12, a key of 11.5 returns the value at 11, a key of exactly 11 does
    // too, and a key of 9 finds nothing before it and returns false.
    auto it = data.findEnd(key, false); // first point after key
    if (it == data.constBegin())
        return false;
    *value = (it - 1)->value;
    return true;
}

std::unique_ptr<QMouseEvent> StripChart::asLeft(QMouseEvent* event) const
{
    // Only Zoom mode with the right button involved is mapped; any other event passes unchanged.
    if (m_mode != MouseMode::Zoom || !((event->button() | event->buttons()) & Qt::RightButton))
        return nullptr;
    // The right button becomes the left one so the selection rectangle, which follows the left
    // button, is drawn with the right; other held buttons are dropped.
    const Qt::MouseButtons buttons = event->buttons() & Qt::RightButton ? Qt::LeftButton : Qt::NoButton;
    const Qt::MouseButton button = event->button() == Qt::RightButton ? Qt::LeftButton : event->button();
    return std::make_unique<QMouseEvent>(event->type(), event->position(), event->scenePosition(),
                                         event->globalPosition(), button, buttons, event->modifiers());
}

void StripChart::mousePressEvent(QMouseEvent* event)
{
    if (m_mode == MouseMode::Zoom && event->button() == Qt::LeftButton)
        return; // the left button does nothing in zoom mode
    const auto left = asLeft(event);
    QCustomPlot::mousePressEvent(left ? left.get() : event);
}

void StripChart::mouseMoveEvent(QMouseEvent* event)
{
    const auto left = asLeft(event);
    QCustomPlot::mouseMoveEvent(left ? left.get() : event);
}

void StripChart::mouseReleaseEvent(QMouseEvent* event)
{
    const auto left = asLeft(event);
    QCustomPlot::mouseReleaseEvent(left ? left.get() : event);
}

void StripChart::onMousePress(QMouseEvent* event)
{
    // The click's x pixel is turned into a time key; only Plot and Cursor modes report it.
    const double key = xAxis->pixelToCoord(event->position().x());
    if (m_mode == MouseMode::Plot || m_mode == MouseMode::Cursor)
        Q_EMIT clickedForMode(event->button(), key);
}

} // namespace kx
