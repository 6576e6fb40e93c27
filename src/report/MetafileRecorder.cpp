/*
 * Records QPainter output as a list of line and text operations instead of pixels.
 * MetafileRecorder is a 96-dpi paint device whose engine tracks transform, pen and clip from state
 * updates. The engine appends one MetafileOp per text item or line, in device units. Rectangles
 * and polygons are broken into lines, and pixmaps are dropped. The recorder owns the engine, and
 * the engine writes into the recorder's ops.
 */
#include "report/MetafileRecorder.h"

#include <QPaintEngine>
#include <QPainterPath>
#include <QTextItem>

#include <cmath>
#include <optional>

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
        const QPaintEngine::DirtyFlags dirty = state.state();
        if (dirty & QPaintEngine::DirtyTransform)
            m_transform = state.transform();
        if (dirty & QPaintEngine::DirtyPen) {
            m_pen = state.pen().color();
            m_penWidth = state.pen().widthF();
            m_penShown = state.pen().style() != Qt::NoPen;
        }
        // Turning clipping off forgets the clip rectangle, while a new path or region replaces or
        // narrows it in clipTo.
        if (dirty & QPaintEngine::DirtyClipEnabled && !state.isClipEnabled())
            m_clip.reset();
        if (dirty & QPaintEngine::DirtyClipPath)
            clipTo(state.clipOperation(), state.clipPath().boundingRect());
        if (dirty & QPaintEngine::DirtyClipRegion)
            clipTo(state.clipOperation(), QRectF(state.clipRegion().boundingRect()));
    }

    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        MetafileOp op;
        op.kind = MetafileOp::Text;
        op.from = m_transform.map(p).toPoint();
        op.text = item.text();
        const QFont font = item.font();
        op.family = font.family();
        // A turned painter turns the text: its scale is the length of the turned unit vector.
        const double scale = std::hypot(m_transform.m11(), m_transform.m12());
        // A point size is converted at 96 dpi, so 9 pt gives 12 px, then multiplied by the scale
        // and rounded.
        op.pixelSize = font.pixelSize() > 0 ? int(font.pixelSize() * scale + 0.5)
                                            : int(font.pointSizeF() * 96.0 / 72.0 * scale + 0.5);
        // Under rotate(-90), m11 = 0 and m12 = -1, so the escapement is 900: the baseline runs
        // upward, 90 degrees anticlockwise.
        op.escapement = int(std::lround(-std::atan2(m_transform.m12(), m_transform.m11()) * 1800.0 / M_PI));
        op.bold = font.bold();
        op.colour = m_pen;
        m_device.ops.append(op);
    }

    void drawLines(const QLineF* lines, int count) override
    {
        // A fill without a pen (a background) leaves no outline.
        if (!m_penShown)
            return;
        const double scale = std::hypot(m_transform.m11(), m_transform.m12());
        for (int i = 0; i < count; ++i) {
            QLineF line(m_transform.map(lines[i].p1()), m_transform.map(lines[i].p2()));
            // Lines are cut after mapping, since the clip rectangle is kept in device units too.
            if (m_clip && !clipLine(*m_clip, line))
                continue;
            MetafileOp op;
            op.kind = MetafileOp::Line;
            op.from = line.p1().toPoint();
            op.to = line.p2().toPoint();
            op.colour = m_pen;
            // The width scales with the transform and never drops below 1: 0.3 at scale 2 rounds
            // to 1.
            op.penWidth = std::max(1, int(std::lround(m_penWidth * scale)));
            m_device.ops.append(op);
        }
    }

    void drawPolygon(const QPointF* points, int count, PolygonDrawMode) override
    {
        // Each pair of neighbouring points becomes one line through drawLines, which does the
        // mapping and clipping.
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
    // The clip rectangle in device units; a clip path counts by its bounding rectangle.
    void clipTo(Qt::ClipOperation operation, const QRectF& logical)
    {
        // mapRect gives the bounding box of the mapped rectangle, so a turned clip becomes the
        // upright box around it.
        const QRectF rect = m_transform.mapRect(logical);
        // ReplaceClip, and IntersectClip with no current clip, take the new rectangle as it is.
        if (operation == Qt::NoClip)
            m_clip.reset();
        else if (operation == Qt::IntersectClip && m_clip)
            m_clip = m_clip->intersected(rect);
        else
            m_clip = rect;
    }

    // Liang-Barsky: cuts `line` to `box`; false when nothing of it is inside.
    static bool clipLine(const QRectF& box, QLineF& line)
    {
        const double dx = line.dx();
        const double dy = line.dy();
        // p and q are the left, right, top and bottom tests, and a line parallel to an edge (p =
        // 0) is rejected only when it lies outside it. Example: (0,0)-(10,0) in a box spanning x 2
        // to 8 and y -1 to 1 gives t0 = 0.2 and t1 = 0.8, so the line becomes (2,0)-(8,0).
        const double p[] = {-dx, dx, -dy, dy};
        const double q[] = {line.x1() - box.left(), box.right() - line.x1(), line.y1() - box.top(),
                            box.bottom() - line.y1()};
        double t0 = 0.0;
        double t1 = 1.0;
        for (int i = 0; i < 4; ++i) {
            if (p[i] == 0.0) {
                if (q[i] < 0.0)
                    return false;
                continue;
            }
            const double t = q[i] / p[i];
            if (p[i] < 0.0)
                t0 = std::max(t0, t);
            else
                t1 = std::min(t1, t);
            if (t0 > t1)
                return false;
        }
        const QPointF start = line.p1();
        line = QLineF(start + QPointF(dx, dy) * t0, start + QPointF(dx, dy) * t1);
        return true;
    }

    MetafileRecorder& m_device;
    QTransform m_transform;
    QColor m_pen = Qt::black;
    double m_penWidth = 1.0;
    bool m_penShown = true;
    std::optional<QRectF> m_clip;
};

} // namespace

MetafileRecorder::MetafileRecorder(QSize size)
    : m_size(size), m_engine(std::make_unique<RecordingEngine>(*this))
{
}

// Defined here, where QPaintEngine is a complete type, so the unique_ptr can destroy the engine.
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
        // Millimetres are truncated, so 816 units give 215.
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
