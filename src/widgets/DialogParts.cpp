/*
 * Small helpers that build the common pieces of a dialog: its top layout, named buttons, a
 * right-aligned button row and a length cap on plain text edits.
 */
#include "widgets/DialogParts.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kx {

QVBoxLayout* setUpDialog(QDialog& dialog, const QString& objectName, const QString& title)
{
    dialog.setObjectName(objectName);
    dialog.setWindowTitle(title);
    // Passing the dialog as parent makes this the dialog's top-level layout.
    return new QVBoxLayout(&dialog);
}

QPushButton* namedButton(const QString& text, const QString& objectName, QWidget* parent,
                         const QString& toolTip)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    if (!toolTip.isEmpty())
        button->setToolTip(toolTip);
    return button;
}

QHBoxLayout* rightAlignedButtons(std::initializer_list<QPushButton*> buttons)
{
    // The row is returned without a parent; it belongs to the layout the caller adds it to.
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    for (QPushButton* b : buttons)
        row->addWidget(b);
    return row;
}

void limitPlainText(QPlainTextEdit* edit, int limit)
{
    // Truncation keeps the first limit characters, so with limit 10 a 12-character text keeps its
    // first 10, even when the paste went in the middle. The blocker stops setPlainText from
    // re-entering this slot, and the cursor is moved to the end because the text was replaced.
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit, limit] {
        const QString text = edit->toPlainText();
        if (text.size() > limit) {
            const QSignalBlocker block(edit);
            edit->setPlainText(text.left(limit));
            edit->moveCursor(QTextCursor::End);
        }
    });
}

} // namespace kx
