#pragma once

#include <functional>

class QEvent;
class QLineEdit;
class QObject;

namespace kx {

struct ParameterRecord;

enum class ValueFieldEvent {
    Pass,     // not ours: the event goes on
    Consumed, // a key the field refuses, or backspace in a list
    MoveNext  // Enter: the caller moves the focus to the next field
};

// The keys of the value fields of the group pages and the quick setup wizard: Enter moves on,
// typed characters other than digits, '-', '.' and backspace are discarded, leaving a field checks
// its range, and backspace in a list does nothing.
ValueFieldEvent valueFieldEvent(QObject* watched, QEvent* event,
                                const std::function<void(QLineEdit*)>& checkRange);
// The same, acted on for a page's event filter: true when the event is used up (after Enter,
// once moveNext has moved the focus on).
bool filterValueFieldEvent(QObject* watched, QEvent* event, const std::function<void(QLineEdit*)>& checkRange,
                           const std::function<void()>& moveNext);

// A field shows a value and keeps it as its last good text, which a range check falls back to.
void showFieldValue(QLineEdit* field, float value, float scale);
// The range check of a field leaving the focus: its text clamped and formatted, or the last good
// text when it is no number; the result becomes the last good text.
void applyRangeCheck(QLineEdit* field, const ParameterRecord& record);

} // namespace kx
