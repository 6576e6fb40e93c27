#pragma once

#include "trend/TrendCsv.h"

#include <qcustomplot.h>

#include <array>
#include <memory>
#include <vector>

namespace kx {

// The trend window's strip chart OSC1: six traces over a date-time X axis, rows stamped with PC
// time (at most 50,000, kept in sorted containers), a measurement cursor, zoom and scroll modes.
// It keeps each row's real values beside what it draws, for the CSV export. The axes carry a fixed
// number of ticks (6 on time, 7 on value) spread over the whole range, ends included, whatever
// ticker other code hands them; labels that would collide at the chart's size are left blank.
class StripChart : public QCustomPlot
{
    Q_OBJECT

public:
    static constexpr int kChannels = 6;
    static constexpr int kCapacity = 50000;
    static constexpr int kTimeTicks = 6;
    static constexpr int kValueTicks = 7;
    static constexpr int kLegendWidth = 150; // px at least; wider when a signal name needs it
    enum class MouseMode { Plot, Cursor, Zoom, Scroll };

    explicit StripChart(QWidget* parent = nullptr);

    void setChannel(int k, bool visible, const QString& title);
    void setChannelVisible(int k, bool visible);
    bool channelVisible(int k) const;
    void setChannelColour(int k, const QColor& colour);
    void setChannelWidth(int k, int width);

    void clearData();
    // Keys are seconds since the epoch (the axis' date-time unit).
    int openRow(double key);
    int rowCount() const { return int(m_rows.size()); }
    // Sets channel k's value at the current row (drawn value and real value).
    void addValue(int k, double drawn, double real);
    const std::vector<TrendRow>& rows() const { return m_rows; }
    // The rows between two keys.
    std::vector<TrendRow> rowsBetween(double from, double to) const;
    double lastKey() const { return m_rows.empty() ? 0.0 : m_rows.back().msecs / 1000.0; }
    double firstKey() const { return m_rows.empty() ? 0.0 : m_rows.front().msecs / 1000.0; }

    // Draws what changed, once (queued).
    void refresh();
    // While sampling the X window follows the newest row.
    void follow();

    void setXWindow(double from, double span);
    double xMin() const { return xAxis->range().lower; }
    double xMax() const { return xAxis->range().upper; }
    void moveX(double seconds);
    void setTimeFormat(bool ampm);
    void setYRange(double lower, double upper);
    void setYTitle(const QString& title);
    // A line of text over the plot (none until set).
    void setTitle(const QString& title);
    QString title() const;
    void setAutoScale(bool on, bool adjustMax, bool adjustMin);
    // Line style 0..4 (solid, dash, dot, dash-dot, dash-dot-dot); 5 hides the grid.
    void setGridStyle(int style);
    void setLegendShown(bool on);
    // The chart for a print-out, filling a box of `size` (units of 1/96 inch) at three times that
    // resolution, so traces print sharp: tick labels at `tickPoints`, axis titles and the title a
    // little larger. The tick counts stay the chart's own (the last two arguments are not used any
    // more); labels that would crowd the box are left out. The screen chart is left as it was.
    QImage printPicture(const QSize& size, double tickPoints, int xTicks = kTimeTicks,
                        int yTicks = kValueTicks);

    MouseMode mouseMode() const { return m_mode; }
    // What the mouse does in the current mode, for the line under the chart.
    QString modeHint() const;
    void setMouseMode(MouseMode mode);
    // The cursor marks this channel's trace where it crosses it.
    void setCursorChannel(int k);
    int cursorChannel() const { return m_cursorChannel; }
    void setCursorColour(const QColor& colour);
    // Places the cursor at a key; the drawn value of channel k there (nearest row at or before).
    void setCursorKey(double key);
    double cursorKey() const { return m_cursorKey; }
    bool drawnValueAt(int k, double key, double* value) const;

Q_SIGNALS:
    void cursorChanged();
    // A click in plot or cursor mode: left switches to the cursor, right back to plotting.
    void clickedForMode(Qt::MouseButton button, double key);

protected:
    // Puts the chart's tickers back, makes room for the end labels and the legend's longest name,
    // and lays out again when the labels were spread over a length the layout then changed.
    void updateLayout() override;
    // In zoom mode the box is drawn with the right button.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void onMousePress(QMouseEvent* event);
    // The event as the left button would send it, for QCustomPlot's own zoom box.
    std::unique_ptr<QMouseEvent> asLeft(QMouseEvent* event) const;
    void applyAutoScale();
    void prepareAxes();
    void showTracer();

    std::vector<TrendRow> m_rows;
    MouseMode m_mode = MouseMode::Plot;
    int m_cursorChannel = 1;
    double m_cursorKey = 0.0;
    QCPItemStraightLine* m_cursor = nullptr;
    QCPItemTracer* m_tracer = nullptr;
    QCPTextElement* m_title = nullptr;
    bool m_autoScale = false;
    bool m_adjustMax = true;
    bool m_adjustMin = true;
    double m_span = 20.0;
};

} // namespace kx
