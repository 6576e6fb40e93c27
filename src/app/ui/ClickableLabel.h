#pragma once

#include <QLabel>

namespace kx {

// A label that acts on a click: status panels and pictures that start a command.
class ClickableLabel : public QLabel
{
    Q_OBJECT

public:
    using QLabel::QLabel;

Q_SIGNALS:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

} // namespace kx
