#pragma once

#include "widgets/GaugeWidget.h"
#include "widgets/TickScale.h"

#include <QFont>
#include <QWidget>

#include <vector>

namespace kx {

// A horizontal bar gauge with a tick scale; with a span set it scrolls a scale of that width
// under a fixed pointer instead (the sliding scale).
class LinearGauge : public GaugeWidget
{
    Q_OBJECT

public:
    enum class Style { Bar, SlidingScale };
    explicit LinearGauge(Style style = Style::Bar, QWidget* parent = nullptr);

    // The sliding scale's visible width in value units.
    void setSpan(double span);
    double span() const { return m_span; }

    // The labelled ticks at the widget's present size: round values, labels apart.
    std::vector<TickLabel> tickLabels() const;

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
    double m_span = 200.0;
};

} // namespace kx
