#pragma once

#include "widgets/InstrumentAccessibility.h"
#include "widgets/TickScale.h"

#include <QColor>
#include <QFont>
#include <QWidget>

#include <vector>

namespace kx {

// A round gauge over a 270-degree arc with colour bands, a needle and a maximum pointer.
class AngularGauge : public QWidget, public InstrumentReading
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

    void setRange(double minimum, double maximum);
    void setBands(const std::vector<Band>& bands);
    void setDecimals(int decimals);
    // What a screen reader says after the number ("V", "Hz").
    void setUnit(const QString& unit);
    void setValue(double value);
    double value() const { return m_value; }
    double minimum() const { return m_min; }
    double maximum() const { return m_max; }
    double maxPointer() const { return m_peak; }
    void resetMaxPointer();

    // The labelled ticks at the widget's present size: round values around the arc, outside
    // the ring the needles sweep.
    std::vector<TickLabel> tickLabels() const;
    QPointF faceCentre() const;
    // How far from the centre the needles reach (the maximum pointer the further).
    double needleReach() const;

    QString readingText() const override { return readingWithUnit(m_value, m_decimals, m_unit); }
    double readingNumber() const override { return m_value; }
    double readingMinimum() const override { return m_min; }
    double readingMaximum() const override { return m_max; }

    QSize sizeHint() const override { return {200, 200}; }
    QSize minimumSizeHint() const override { return {120, 120}; }

protected:
    void paintEvent(QPaintEvent* event) override;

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

    double m_min = 0.0;
    double m_max = 100.0;
    double m_value = 0.0;
    double m_peak = 0.0;
    int m_decimals = 0;
    QString m_unit;
    std::vector<Band> m_bands;
};

} // namespace kx
