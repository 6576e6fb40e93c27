#pragma once

#include <QWidget>

#include <vector>

class QPainter;
class QToolButton;

namespace kx {

// How a terminal block is drawn, for every picture of a terminal strip.
namespace TerminalPainting {
// The green housing of the block.
void housing(QPainter& painter, const QRectF& body);
// One terminal's clamp cell.
void clamp(QPainter& painter, const QRectF& cell);
// A screw head with its slot.
void screw(QPainter& painter, const QPointF& centre, qreal radius);
} // namespace TerminalPainting

// A picture of one row of the control terminal strip, drawn to the widget's size, with each
// terminal a real button on it (focusable, named for screen readers).
class TerminalStripPicture : public QWidget
{
    Q_OBJECT

public:
    explicit TerminalStripPicture(const QString& name, QWidget* parent = nullptr);

    // Adds a terminal button; `kind` picks the colour of its marker bar.
    enum class Kind { Input, Output, Analog, Power, Common, Relay };
    QToolButton* addTerminal(const QString& name, const QString& caption, const QString& accessibleName,
                             Kind kind);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Entry
    {
        QToolButton* button;
        Kind kind;
    };
    std::vector<Entry> m_terminals;
};

} // namespace kx
