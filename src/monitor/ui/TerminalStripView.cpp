/*
 * Draws a row of terminal clamps in one housing, each with an optional state widget above it
 * joined by a painted wire. A three-row grid places the widgets in row 0, while fixed spacers make
 * row 1 the wire gap and row 2 the strip. clampRect derives each clamp from its row-2 cell, so
 * painting follows the current layout.
 */
#include "monitor/ui/TerminalStripView.h"

#include "editing/ui/TerminalStripPicture.h"

#include <QGridLayout>
#include <QPainter>
#include <QSpacerItem>

namespace kx {

namespace {
constexpr int kStripHeight = 96; // the housing with screw, clamp and name
constexpr int kWireGap = 22;     // between the state widgets and the housing, for the wires
} // namespace

TerminalStripView::TerminalStripView(QWidget* parent) : QWidget(parent), m_grid(new QGridLayout(this))
{
    m_grid->setContentsMargins(12, 8, 12, 8);
    m_grid->setHorizontalSpacing(6);
    m_grid->setVerticalSpacing(0);
    // Rows 1 and 2 exist only through these fixed-height spacers, which give the widget its fixed
    // height and the space paintEvent draws into.
    m_grid->addItem(new QSpacerItem(0, kWireGap, QSizePolicy::Minimum, QSizePolicy::Fixed), 1, 0);
    m_grid->addItem(new QSpacerItem(0, kStripHeight, QSizePolicy::Minimum, QSizePolicy::Fixed), 2, 0);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void TerminalStripView::addTerminal(const QString& name, QWidget* above)
{
    // The new column is the count before appending, and m_names and m_above stay the same length,
    // with a null entry where no widget stands.
    const int column = int(m_names.size());
    m_names << name;
    m_above << above;
    if (above)
        m_grid->addWidget(above, 0, column, Qt::AlignHCenter | Qt::AlignBottom);
    m_grid->setColumnStretch(column, 1);
    m_grid->setColumnMinimumWidth(column, 56);
}

QRect TerminalStripView::clampRect(int i) const
{
    const QRect column = m_grid->cellRect(2, i);
    // The clamp is the cell less 2 px on each side, at most 84 wide and centred: a 100 px cell
    // gives 84 and a 70 px cell gives 66; it sits 8 px inside the strip row at top and bottom.
    const int width = qMin(column.width() - 4, 84);
    return QRect(column.center().x() - width / 2, column.top() + 8, width, kStripHeight - 16);
}

void TerminalStripView::paintEvent(QPaintEvent*)
{
    if (m_names.isEmpty())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect first = clampRect(0);
    const QRect last = clampRect(int(m_names.size()) - 1);
    // The housing reaches 8 px past the outer clamps on both sides; QRect::right() is one less
    // than the edge, hence 17 rather than 16, and the half-pixel inset puts one-pixel outlines on
    // pixel centres.
    const QRectF housing =
        QRectF(first.left() - 8, first.top() - 8, last.right() - first.left() + 17, kStripHeight)
            .adjusted(0.5, 0.5, -0.5, -0.5);
    TerminalPainting::housing(p, housing);

    QFont label = font();
    label.setBold(true);
    for (int i = 0; i < m_names.size(); ++i) {
        const QRectF clamp = QRectF(clampRect(i)).adjusted(0.5, 0.5, -0.5, -0.5);
        TerminalPainting::clamp(p, clamp);

        // The screw head in the upper half, its name plate in the lower.
        const qreal r = qMin(clamp.width() * 0.3, clamp.height() * 0.22);
        const QPointF centre(clamp.center().x(), clamp.top() + clamp.height() * 0.3);
        TerminalPainting::screw(p, centre, r);

        const QRectF plate(clamp.left() + 3, clamp.top() + clamp.height() * 0.58, clamp.width() - 6,
                           clamp.height() * 0.36);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRect(plate);
        p.setPen(Qt::black);
        p.setFont(label);
        p.drawText(plate, Qt::AlignCenter, m_names[i]);

        // The wire from the terminal up to the widget showing its state.
        if (QWidget* above = m_above[i]) {
            p.setPen(QPen(QColor(40, 40, 40), 2));
            p.drawLine(QPointF(centre.x(), above->geometry().bottom() + 3), QPointF(centre.x(), clamp.top()));
        }
    }
}

} // namespace kx
