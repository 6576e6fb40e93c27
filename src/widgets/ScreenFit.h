#pragma once

#include <QScrollArea>

namespace kx {

// A scroll area that asks for its content's full size (a plain one asks for at most about
// 600x400), so a window keeps its designed size where the screen allows and scrolls where not.
class FittingScrollArea : public QScrollArea
{
public:
    explicit FittingScrollArea(QWidget* content, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};

// Sizes the window to its wish, cut to the screen's free area (less a title bar), each time it is
// shown; with its content in a FittingScrollArea it then fits a 1024x768 screen.
void fitToScreen(QWidget* window);

} // namespace kx
