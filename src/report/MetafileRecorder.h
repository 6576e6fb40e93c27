#pragma once

#include <QColor>
#include <QList>
#include <QPaintDevice>
#include <QPoint>
#include <QSize>
#include <QString>

#include <memory>

namespace kx {

// What a text report draws, reduced to the few GDI-like operations a metafile needs.
struct MetafileOp
{
    enum Kind { Text, Line };
    Kind kind = Text;
    QPoint from; // text: left end of the baseline
    QPoint to;
    QString text;
    QString family;
    int pixelSize = 12; // character height in device units
    bool bold = false;
    int escapement = 0; // text: angle of the baseline in tenths of a degree, anticlockwise
    int penWidth = 1;   // line: in device units
    QColor colour = Qt::black;
};

// A paint device at 96 dots per inch whose paint engine records text and lines instead of pixels,
// so the report's own painting code draws the metafiles too (and a chart's, which turns its value
// axis title and clips its traces to the plot: lines are cut at the clip rectangle).
class MetafileRecorder : public QPaintDevice
{
public:
    explicit MetafileRecorder(QSize size);
    ~MetafileRecorder() override;

    QPaintEngine* paintEngine() const override;
    QSize size() const { return m_size; }
    QList<MetafileOp> ops;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    QSize m_size;
    std::unique_ptr<QPaintEngine> m_engine;
};

namespace MetafileWriters {
// Placeable Windows Metafile; `error` set and empty bytes when it cannot hold the picture.
QByteArray wmf(const MetafileRecorder& picture, QString* error);
// Enhanced Metafile recorded through libEMF.
QByteArray emf(const MetafileRecorder& picture, QString* error);
} // namespace MetafileWriters

} // namespace kx
