#pragma once

#include "widgets/InstrumentAccessibility.h"
#include "widgets/TickScale.h"

#include <QFont>
#include <QWidget>

#include <vector>

namespace kx {

// A horizontal bar gauge with a tick scale; with a span set it scrolls a scale of that width
// under a fixed pointer instead (the sliding scale).
class LinearGauge : public QWidget, public InstrumentReading
{
    Q_OBJECT

public:
    enum class Style { Bar, SlidingScale };
    explicit LinearGauge(Style style = Style::Bar, QWidget* parent = nullptr);

    void setRange(double minimum, double maximum);
    // The sliding scale's visible width in value units.
    void setSpan(double span);
    void setDecimals(int decimals);
    // What a screen reader says after the number ("V", "Hz").
    void setUnit(const QString& unit);
    void setValue(double value);
    double value() const { return m_value; }
    double minimum() const { return m_min; }
    double maximum() const { return m_max; }
    double span() const { return m_span; }

    // The labelled ticks at the widget's present size: round values, labels apart.
    std::vector<TickLabel> tickLabels() const;

    QString readingText() const override { return readingWithUnit(m_value, m_decimals, m_unit); }
    double readingNumber() const override { return m_value; }
    double readingMinimum() const override { return m_min; }
    double readingMaximum() const override { return m_max; }

    QSize sizeHint() const override { return {240, 80}; }
    QSize minimumSizeHint() const override { return {140, 60}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Scale
    {
        QRectF track;
        double low = 0.0;   // value at the track's left end
        double width = 1.0; // value units across the track
        QFont labelFont;
        std::vector<TickLabel> labels;
    };
    Scale scale() const;

    Style m_style;
    double m_min = 0.0;
    double m_max = 100.0;
    double m_span = 200.0;
    double m_value = 0.0;
    int m_decimals = 0;
    QString m_unit;
};

} // namespace kx
