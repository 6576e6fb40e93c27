#pragma once

#include <functional>

class QEvent;
class QLineEdit;
class QObject;

namespace kx {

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

} // namespace kx
