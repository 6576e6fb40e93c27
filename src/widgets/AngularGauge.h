#pragma once

#include "widgets/GaugeWidget.h"
#include "widgets/TickScale.h"

#include <QColor>
#include <QFont>
#include <QWidget>

#include <vector>

namespace kx {

// A round gauge over a 270-degree arc with colour bands, a needle and a maximum pointer.
class AngularGauge : public GaugeWidget
{
    Q_OBJECT

public:
    struct Band
    {
        double from;
        double to;
        QColor colour;
    };

    explicit AngularGauge(QWidget* parent = nullptr);

    void setBands(const std::vector<Band>& bands);
    double maxPointer() const { return m_peak; }
    void resetMaxPointer();

    // The labelled ticks at the widget's present size: round values around the arc, outside
    // the ring the needles sweep.
    std::vector<TickLabel> tickLabels() const;
    QPointF faceCentre() const;
    // How far from the centre the needles reach (the maximum pointer the further).
    double needleReach() const;

    QSize sizeHint() const override { return {200, 200}; }
    QSize minimumSizeHint() const override { return {120, 120}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void afterRangeChange() override;
    void afterValueChange() override;

private:
    struct Face
    {
        QPointF centre;
        double radius = 0.0;
        QFont labelFont;
        std::vector<TickLabel> labels;
        double tickOuter = 0.0;
        double tickInner = 0.0;
        double bandRadius = 0.0;
        double bandWidth = 0.0;
        double needle = 0.0;
    };
    Face face() const;
    double angleOf(double v) const;

    double m_peak = 0.0;
    std::vector<Band> m_bands;
};

} // namespace kx
