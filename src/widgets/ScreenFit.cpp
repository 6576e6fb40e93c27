/*
 * On each Show event, an event filter resizes the window to its size hint (at least its minimum
 * size hint). That size is capped by the screen's free area less a title bar, yet never goes below
 * the window's minimum size. If the frame then sticks out of the free area, the window is moved
 * back inside it. FittingScrollArea lets a scrolled window ask for its content's whole size.
 */
#include "widgets/ScreenFit.h"

#include <QEvent>
#include <QScreen>
#include <QScrollBar>

namespace kx {

namespace {

constexpr int kTitleBar = 32; // px the window manager adds above the window

class ScreenFitter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            auto* window = static_cast<QWidget*>(watched);
            if (QScreen* screen = window->screen()) {
                const QRect free = screen->availableGeometry();
                const QSize room(free.width(), free.height() - kTitleBar);
                const QSize wanted = window->sizeHint().expandedTo(window->minimumSizeHint());
                // A 1200x800 wish on a free area of 1024x738 gets 1024x706.
                window->resize(wanted.boundedTo(room).expandedTo(window->minimumSize()));
                QRect frame = window->frameGeometry();
                if (!free.contains(frame)) {
                    // qMax pins a frame larger than the free area to the area's left or top edge
                    // instead of leaving an inverted bound.
                    frame.moveTopLeft(QPoint(
                        qBound(free.left(), frame.left(), qMax(free.left(), free.right() - frame.width())),
                        qBound(free.top(), frame.top(), qMax(free.top(), free.bottom() - frame.height()))));
                    window->move(frame.topLeft());
                }
            }
        }
        // The event is never consumed, so showing proceeds as usual.
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

FittingScrollArea::FittingScrollArea(QWidget* content, QWidget* parent) : QScrollArea(parent)
{
    setWidget(content);
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus); // the content's controls take the focus and scroll into view
}

QSize FittingScrollArea::sizeHint() const
{
    const QSize content = widget() ? widget()->sizeHint() : QSize();
    return content + QSize(2 * frameWidth(), 2 * frameWidth());
}

QSize FittingScrollArea::minimumSizeHint() const
{
    return {200, 150};
}

void fitToScreen(QWidget* window)
{
    window->installEventFilter(new ScreenFitter(window));
}

} // namespace kx
