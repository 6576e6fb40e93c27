/*
 * Draws one row of a terminal strip behind real QToolButtons. The constructor's layout reserves a
 * band above the buttons, and addTerminal appends a button and records its kind. paintEvent reads
 * each button's current geometry and paints the housing, then for each terminal a clamp cell, a
 * screw head in the band and a coloured marker bar just above the button. Because the drawing
 * follows the laid-out geometry, it keeps up with resizing without stored coordinates. The part
 * painters are free functions, so they can be called without this widget.
 */
#include "editing/ui/TerminalStripPicture.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace kx {

namespace {

// The constructor's top margin of kScrewBand + 6 puts the buttons below this band, and paintEvent
// centres each screw in it at body.top() + 4 + 15.
constexpr int kScrewBand = 30; // room above the buttons for the screw heads

QColor kindColour(TerminalStripPicture::Kind kind)
{
    switch (kind) {
    case TerminalStripPicture::Kind::Input:
        return QColor(46, 139, 87);
    case TerminalStripPicture::Kind::Output:
        return QColor(230, 126, 34);
    case TerminalStripPicture::Kind::Analog:
        return QColor(41, 128, 185);
    case TerminalStripPicture::Kind::Power:
        return QColor(192, 57, 43);
    case TerminalStripPicture::Kind::Common:
        return QColor(127, 140, 141);
    case TerminalStripPicture::Kind::Relay:
        return QColor(142, 68, 173);
    }
    // Reached only if kind holds a value outside the enumerators, because each of the six
    // enumerators has its own case.
    return Qt::gray;
}

} // namespace

namespace TerminalPainting {

void housing(QPainter& p, const QRectF& body)
{
    QLinearGradient green(body.topLeft(), body.bottomLeft());
    green.setColorAt(0, QColor(64, 120, 84));
    green.setColorAt(1, QColor(38, 82, 55));
    p.setPen(QPen(QColor(25, 55, 35), 1.5));
    p.setBrush(green);
    p.drawRoundedRect(body, 6, 6);
}

void clamp(QPainter& p, const QRectF& cell)
{
    p.setPen(QPen(QColor(30, 30, 30), 1));
    p.setBrush(QColor(214, 214, 206));
    p.drawRoundedRect(cell, 3, 3);
}

void screw(QPainter& p, const QPointF& centre, qreal r)
{
    // Shifting the gradient centre up and left by a third of the radius puts the highlight
    // off-centre; the slot pen is at least 1.5 px wide and grows as r / 4 once r is above 6.
    QRadialGradient metal(centre - QPointF(r / 3, r / 3), r * 1.4);
    metal.setColorAt(0, QColor(250, 250, 250));
    metal.setColorAt(1, QColor(130, 130, 130));
    p.setBrush(metal);
    p.setPen(QPen(QColor(70, 70, 70), 1));
    p.drawEllipse(centre, r, r);
    p.setPen(QPen(QColor(60, 60, 60), qMax<qreal>(1.5, r / 4)));
    p.drawLine(centre + QPointF(-r * 0.6, r * 0.6), centre + QPointF(r * 0.6, -r * 0.6));
}

} // namespace TerminalPainting

TerminalStripPicture::TerminalStripPicture(const QString& name, QWidget* parent) : QWidget(parent)
{
    setObjectName(name);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, kScrewBand + 6, 10, 8);
    layout->setSpacing(3);
    // A fixed vertical policy keeps the row at its layout height, so the reserved screw band is
    // never squeezed when the window grows or shrinks.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QToolButton* TerminalStripPicture::addTerminal(const QString& name, const QString& caption,
                                               const QString& accessibleName, Kind kind)
{
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setText(caption);
    button->setAccessibleName(accessibleName);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setAutoRaise(false);
    button->setCursor(Qt::PointingHandCursor);
    // Expanding buttons share the row's width; the 38 px minimum also bounds the screw radius
    // worked out in paintEvent.
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setMinimumWidth(38);
    // The constructor installs a QHBoxLayout on this widget, so the cast matches the layout's real
    // type.
    static_cast<QHBoxLayout*>(layout())->addWidget(button);
    m_terminals.push_back({button, kind});
    return button;
}

void TerminalStripPicture::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF body = QRectF(rect()).adjusted(2, 2, -2, -2);

    TerminalPainting::housing(p, body);

    for (const Entry& e : m_terminals) {
        const QRect g = e.button->geometry();
        // One clamp cell per terminal, a screw head in it and the marker bar under the screw.
        const QRectF cell(g.left() - 1, body.top() + 4, g.width() + 2, g.bottom() - body.top() - 2);
        TerminalPainting::clamp(p, cell);

        // Example: kScrewBand * 0.36 = 10.8, and a button at its 38 px minimum gives 38 * 0.34 =
        // 12.92, so the radius is 10.8; only a button narrower than about 32 px would make the
        // width term the smaller one.
        const qreal r = qMin<qreal>(kScrewBand * 0.36, g.width() * 0.34);
        const QPointF centre(g.center().x() + 0.5, body.top() + 4 + kScrewBand / 2.0);
        TerminalPainting::screw(p, centre, r);

        p.setPen(Qt::NoPen);
        p.setBrush(kindColour(e.kind));
        // The bar is 3 px tall and sits 5 px above the button's top, inset 3 px on each side,
        // inside the 6 px gap the margin leaves between the band and the buttons.
        p.drawRect(QRectF(g.left() + 3, g.top() - 5, g.width() - 6, 3));
    }
}

} // namespace kx
