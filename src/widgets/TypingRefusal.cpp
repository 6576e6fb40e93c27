/*
 * An event filter swallows printable key presses and Backspace on a combo box and on its pop-up
 * list, while navigation keys, Space and modified keys pass through.
 */
#include "widgets/TypingRefusal.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>

namespace kx {

namespace {

class TypingFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const bool command =
                key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
            // Printable text picks an entry by its first letters; Backspace clears that search.
            // Space still opens the list.
            const bool printable =
                !key->text().isEmpty() && key->text().at(0).isPrint() && key->key() != Qt::Key_Space;
            // Keys held with Control, Alt or Meta always pass through, so key combinations are not
            // affected.
            if (!command && (printable || key->key() == Qt::Key_Backspace))
                return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void refuseTyping(QComboBox* box)
{
    box->setEditable(false);
    auto* filter = new TypingFilter(box);
    box->installEventFilter(filter);
    // The open list receives key presses itself, so it needs the filter too; the filter is
    // parented to the box.
    box->view()->installEventFilter(filter);
}

} // namespace kx
