/*
 * Handles keys and focus for numeric value fields. valueFieldEvent sorts an event into pass,
 * consume or move on, and filterValueFieldEvent carries that out inside an event filter.
 * showFieldValue and applyRangeCheck keep each field's last good text in its "previous" property,
 * which the range check falls back to. A field should therefore be filled through showFieldValue
 * before it first loses focus; otherwise the fallback text is empty.
 */
#include "editing/ui/ValueFieldKeys.h"

#include "editing/GroupPageRules.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace kx {

ValueFieldEvent valueFieldEvent(QObject* watched, QEvent* event,
                                const std::function<void(QLineEdit*)>& checkRange)
{
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (edit && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            return ValueFieldEvent::MoveNext;
        const QString text = key->text();
        // KEYLOCK: typed characters other than digits, '-', '.' and backspace are discarded.
        if (!text.isEmpty() && text.at(0).isPrint() && !GroupPageRules::editKeyAccepted(text.at(0)))
            return ValueFieldEvent::Consumed;
    } else if (edit && event->type() == QEvent::FocusOut) {
        // The range check runs, but the event is still passed on, so the line edit handles its own
        // focus-out as usual.
        checkRange(edit);
    } else if (qobject_cast<QComboBox*>(watched) && event->type() == QEvent::KeyPress &&
               static_cast<QKeyEvent*>(event)->key() == Qt::Key_Backspace) {
        return ValueFieldEvent::Consumed; // ComboLock
    }
    return ValueFieldEvent::Pass;
}

bool filterValueFieldEvent(QObject* watched, QEvent* event, const std::function<void(QLineEdit*)>& checkRange,
                           const std::function<void()>& moveNext)
{
    switch (valueFieldEvent(watched, event, checkRange)) {
    case ValueFieldEvent::MoveNext:
        // moveNext runs before the event is reported as used, so the focus has already moved when
        // the filter returns true.
        moveNext();
        return true;
    case ValueFieldEvent::Consumed:
        return true;
    case ValueFieldEvent::Pass:
        break;
    }
    return false;
}

void showFieldValue(QLineEdit* field, float value, float scale)
{
    field->setText(GroupPageRules::fieldText(value, scale));
    // The formatted text, not the raw float, is stored, so a later fallback shows exactly what the
    // field last showed.
    field->setProperty("previous", field->text());
}

void applyRangeCheck(QLineEdit* field, const ParameterRecord& record)
{
    const QString corrected =
        GroupPageRules::rangeCheckedText(field->text(), record, field->property("previous").toString());
    field->setText(corrected);
    // Storing the corrected text makes it the fallback for the next failed entry, so each accepted
    // value replaces the earlier one.
    field->setProperty("previous", corrected);
}

} // namespace kx
