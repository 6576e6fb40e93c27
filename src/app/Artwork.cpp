/*
 * Turns a name into a picture or icon. Each named entry in the constant table has an SVG body. The
 * body is wrapped in a 24 × 24 SVG document with the entry's stroke colour and a fixed stroke
 * style, then drawn with QSvgRenderer onto a transparent square pixmap of the requested size.
 * `icon` builds that pixmap at four sizes and puts them into one QIcon. The table is the only
 * shared state. An unknown name gives a null pixmap from `picture` and a null icon from `icon`.
 */
#include "app/Artwork.h"

#include <QPainter>
#include <QSvgRenderer>

namespace kx {

namespace {

// One drawable entry. `find` matches on `name`, `colour` becomes the root `stroke` attribute, and
// `body` is pasted verbatim between the root tags, so it must be well-formed SVG elements.
struct Shape
{
    const char* name;
    const char* colour;
    const char* body; // SVG elements in a 24 x 24 box
};

// Adding a picture only takes a new row here. Because `find` returns the first match, a repeated
// name would leave the later row unreachable.
const Shape kShapes[] = {
    {"new", "#2f6db5", "<path d='M6 2h8l5 5v15H6z'/><path d='M14 2v5h5'/><path d='M9 14h7M12.5 10.5v7'/>"},
    {"open", "#2f6db5", "<path d='M3 5h6l2 2h10v12H3z'/><path d='M3 10h18'/>"},
    {"save", "#2f6db5", "<path d='M4 3h13l3 3v15H4z'/><path d='M8 3v5h8V3M7 21v-7h10v7'/>"},
    {"info", "#2f6db5", "<rect x='4' y='3' width='16' height='18' rx='2'/><path d='M8 8h8M8 12h8M8 16h5'/>"},
    {"exit", "#7a7a7a", "<path d='M14 4H5v16h9'/><path d='M10 12h11M17 8l4 4-4 4'/>"},
    {"read", "#2e8b57", "<path d='M12 3v11M7 9l5 5 5-5'/><path d='M4 16v4h16v-4'/>"},
    {"write", "#c0392b", "<path d='M12 14V3M7 8l5-5 5 5'/><path d='M4 16v4h16v-4'/>"},
    {"compare", "#2e8b57",
     "<rect x='2' y='4' width='8' height='16' rx='1'/><rect x='14' y='4' width='8' height='16' rx='1'/><path "
     "d='M5 9h2M5 13h2M17 9h2M17 13h2'/>"},
    {"overview", "#2f6db5", "<path d='M9 6h12M9 12h12M9 18h12'/><path d='M3.5 6h1M3.5 12h1M3.5 18h1'/>"},
    {"parameters", "#2f6db5",
     "<path d='M3 6h18M3 12h18M3 18h18'/><circle cx='8' cy='6' r='2.2' fill='white'/><circle cx='16' cy='12' "
     "r='2.2' fill='white'/><circle cx='10' cy='18' r='2.2' fill='white'/>"},
    {"drive", "#555555",
     "<rect x='6' y='2' width='12' height='20' rx='1.5'/><rect x='9' y='5' width='6' height='4'/><path d='M9 "
     "13h6M9 16h6M9 19h6'/>"},
    {"serial", "#555555",
     "<path d='M4 7h16l-2 10H6z'/><path d='M8 10.5h.5M11.75 10.5h.5M15.5 10.5h.5M10 13.5h.5M13.5 13.5h.5'/>"},
    {"plug", "#7a7a7a", "<path d='M9 2v5M15 2v5'/><path d='M6 7h12v4a6 6 0 0 1-12 0z'/><path d='M12 17v5'/>"},
    {"defaults", "#c0392b", "<path d='M4 12a8 8 0 1 0 2.3-5.7'/><path d='M4 3v5h5'/>"},
    {"search", "#2f6db5", "<circle cx='10' cy='10' r='6'/><path d='M14.5 14.5L21 21'/>"},
    {"quick", "#d4880f", "<path d='M13 2L4 14h7l-1 8 9-12h-7z'/>"},
    {"visual", "#8a4fbf",
     "<rect x='2' y='8' width='20' height='8' rx='1'/><path d='M6 8v8M10 8v8M14 8v8M18 8v8'/><path d='M4 "
     "20h16'/>"},
    {"keypad", "#d0642b",
     "<rect x='5' y='2' width='14' height='20' rx='2'/><rect x='8' y='5' width='8' height='4'/><path d='M8.5 "
     "13h.5M12 13h.5M15.5 13h.5M8.5 16.5h.5M12 16.5h.5M15.5 16.5h.5'/>"},
    {"monitor", "#d0642b",
     "<path d='M3 17a9 9 0 0 1 18 0'/><path d='M12 17l5-6'/><circle cx='12' cy='17' r='1.5'/>"},
    {"diagnostics", "#d0642b", "<path d='M12 3l10 18H2z'/><path d='M12 10v5M12 18v.5'/>"},
    {"trend", "#d0642b", "<path d='M3 3v18h18'/><path d='M6 15l4-5 4 3 6-8'/>"},
    {"network", "#555555",
     "<rect x='9' y='2' width='6' height='5'/><rect x='2' y='17' width='6' height='5'/><rect x='16' y='17' "
     "width='6' height='5'/><path d='M12 7v5M5 17v-5h14v5'/>"},
    {"go", "#2e8b57", "<path d='M7 4l12 8-12 8z'/>"},
    {"setup", "#555555",
     "<circle cx='12' cy='12' r='3'/><path d='M12 2v3M12 19v3M2 12h3M19 12h3M4.9 4.9l2.1 2.1M17 17l2.1 "
     "2.1M4.9 19.1L7 17M17 7l2.1-2.1'/>"},
    {"help", "#2f6db5",
     "<circle cx='12' cy='12' r='9'/><path d='M9.5 9.5a2.5 2.5 0 1 1 3.5 2.3c-.8.4-1 1-1 1.7M12 17v.5'/>"},
    {"pdf", "#c0392b", "<path d='M6 2h8l5 5v15H6z'/><path d='M14 2v5h5'/><path d='M9 17h7M9 13h7'/>"},
    {"update", "#2e8b57", "<path d='M20 12a8 8 0 1 1-2.3-5.7'/><path d='M20 3v5h-5'/>"},
    {"web", "#2f6db5",
     "<circle cx='12' cy='12' r='9'/><path d='M3 12h18M12 3a14 14 0 0 1 0 18M12 3a14 14 0 0 0 0 18'/>"},
    {"about", "#2f6db5", "<circle cx='12' cy='12' r='9'/><path d='M12 11v6M12 7.5v.5'/>"},
    {"recover", "#2e8b57", "<path d='M4 12a8 8 0 1 0 2.3-5.7'/><path d='M4 3v5h5'/><path d='M12 8v4l3 2'/>"},
    {"print", "#555555",
     "<path d='M7 8V3h10v5'/><rect x='3' y='8' width='18' height='9' rx='1.5'/><path d='M7 14h10v7H7z'/>"},
    {"copy", "#555555",
     "<rect x='8' y='8' width='13' height='13' rx='1.5'/><path d='M16 8V4a1 1 0 0 0-1-1H4a1 1 0 0 0-1 1v11a1 "
     "1 0 0 0 1 1h4'/>"},
    {"clear", "#c0392b", "<path d='M4 7h16M9 7V4h6v3M6 7l1 14h10l1-14'/><path d='M10 11v6M14 11v6'/>"},
    {"online", "#2e8b57", "<path d='M4 12h4l2-5 4 10 2-5h4'/>"},
};

// Linear, case-sensitive search of the table. The returned pointer refers to the static table, so
// it stays valid for the whole run; nullptr means no such shape.
const Shape* find(const QString& name)
{
    for (const Shape& s : kShapes) {
        if (name == QLatin1String(s.name))
            return &s;
    }
    return nullptr;
}

// The root's `fill='none'` draws every element as an outline unless it sets its own fill, as some
// bodies do with `fill='white'`. The stroke width is in viewBox units, so it scales with the
// pixmap: at size 48 it becomes 1.8 × 2 = 3.6 px.
QByteArray svgOf(const Shape& s)
{
    return QByteArray("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 24 24' fill='none' stroke='") +
           s.colour + "' stroke-width='1.8' stroke-linecap='round' stroke-linejoin='round'>" + s.body +
           "</svg>";
}

} // namespace

QPixmap Artwork::picture(const QString& shape, int size)
{
    const Shape* s = find(shape);
    if (!s)
        return QPixmap();
    QSvgRenderer renderer(svgOf(*s));
    QPixmap pixmap(size, size);
    // A freshly made QPixmap has undefined contents, so it is cleared to transparent before
    // drawing; otherwise the corners around the shape could show garbage.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // With no target rectangle the renderer maps the 24 × 24 viewBox onto the whole paint device,
    // so one body serves every requested size.
    renderer.render(&painter);
    return pixmap;
}

QIcon Artwork::icon(const QString& shape)
{
    QIcon result;
    // Four exact sizes let QIcon pick a sharp pixmap instead of scaling one. An unknown name fails
    // on the first size, so the result is an empty icon rather than a partial one.
    for (int size : {16, 24, 32, 48}) {
        const QPixmap p = picture(shape, size);
        if (p.isNull())
            return QIcon();
        result.addPixmap(p);
    }
    return result;
}

} // namespace kx
