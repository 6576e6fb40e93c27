#include "report/MetafileRecorder.h"

#include <QPaintEngine>
#include <QTextItem>

namespace kx {

namespace {

class RecordingEngine : public QPaintEngine
{
public:
    explicit RecordingEngine(MetafileRecorder& device)
        : QPaintEngine(QPaintEngine::AllFeatures), m_device(device)
    {
    }

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    void updateState(const QPaintEngineState& state) override
    {
        if (state.state() & QPaintEngine::DirtyTransform)
            m_transform = state.transform();
        if (state.state() & QPaintEngine::DirtyPen)
            m_pen = state.pen().color();
    }

    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        MetafileOp op;
        op.kind = MetafileOp::Text;
        op.from = m_transform.map(p).toPoint();
        op.text = item.text();
        const QFont font = item.font();
        op.family = font.family();
        op.pixelSize = font.pixelSize() > 0 ? int(font.pixelSize() * m_transform.m22() + 0.5)
                                            : int(font.pointSizeF() * 96.0 / 72.0 + 0.5);
        op.bold = font.bold();
        op.colour = m_pen;
        m_device.ops.append(op);
    }

    void drawLines(const QLineF* lines, int count) override
    {
        for (int i = 0; i < count; ++i) {
            MetafileOp op;
            op.kind = MetafileOp::Line;
            op.from = m_transform.map(lines[i].p1()).toPoint();
            op.to = m_transform.map(lines[i].p2()).toPoint();
            op.colour = m_pen;
            m_device.ops.append(op);
        }
    }

    void drawPolygon(const QPointF* points, int count, PolygonDrawMode) override
    {
        for (int i = 0; i + 1 < count; ++i) {
            const QLineF line(points[i], points[i + 1]);
            drawLines(&line, 1);
        }
    }

    void drawRects(const QRectF* rects, int count) override
    {
        for (int i = 0; i < count; ++i) {
            const QRectF& r = rects[i];
            const QPointF corners[] = {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft(),
                                       r.topLeft()};
            drawPolygon(corners, 5, QPaintEngine::PolylineMode);
        }
    }

    // Pictures are not recorded: the metafiles carry the text and the lines of a report.
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}

private:
    MetafileRecorder& m_device;
    QTransform m_transform;
    QColor m_pen = Qt::black;
};

} // namespace

MetafileRecorder::MetafileRecorder(QSize size)
    : m_size(size), m_engine(std::make_unique<RecordingEngine>(*this))
{
}

MetafileRecorder::~MetafileRecorder() = default;

QPaintEngine* MetafileRecorder::paintEngine() const
{
    return m_engine.get();
}

int MetafileRecorder::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
        return m_size.width();
    case PdmHeight:
        return m_size.height();
    case PdmWidthMM:
        return int(m_size.width() * 25.4 / 96.0);
    case PdmHeightMM:
        return int(m_size.height() * 25.4 / 96.0);
    case PdmNumColors:
        return 0x7fffffff;
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return 96;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return int(devicePixelRatioFScale());
    default:
        return QPaintDevice::metric(metric);
    }
}

} // namespace kx
