#pragma once

#include <QString>
#include <QtGlobal>

namespace kx {

struct ParameterRecord;

// Decimals of a value wherever it is shown or written (pages, listings, files, reports):
// scale 1 -> 0, 10 -> 1, 100 -> 2, 1000 -> 3, 10000 -> 4, any other scale -> 2.
int decimalsForScale(float scale);

// round(value x scale), ties to even, as the drive counts it.
qint64 scaledCounts(float value, float scale);

// Fixed-point text of a number with decimalsForScale ("60.00", "-100.0"); a zero has no sign.
QString numberText(float value, float scale);

// What a user sees for a value: the option text of a list value, else the number.
QString displayText(const ParameterRecord& record, float value);

// Register word for a value: option number for lists, two's complement for negatives.
// ok (optional) turns false when the count does not fit in 16 bits; the word is then clamped.
quint16 valueToRegister(const ParameterRecord& record, float value, bool* ok = nullptr);

// Value for a register word: signed only for number parameters whose minimum is below zero.
float registerToValue(const ParameterRecord& record, quint16 word);

// Number in the first two characters of an option text, -1 when there is none.
int optionNumber(const QString& optionText);

// Index of the first option whose number equals round(value), -1 when none.
int findOption(const ParameterRecord& record, float value);

// Range test on the drive's counts, so 12.55 and 12.6 at scale 10 compare alike.
bool inRange(const ParameterRecord& record, float value);

} // namespace kx
