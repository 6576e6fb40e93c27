#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace kx {

class ProgramMemory;
struct ParameterRecord;

// get and set by parameter code: which record a code names on the selected drive, what a typed
// value means for it and the group page's checks that value must pass before anything is sent.
namespace ParameterSettings {

// "bn-1", "Bn-01" -> "Bn-01"; empty when the text is no parameter code.
QString normalizedCode(const QString& text);
// The record of the code that is present on the selected drive (firmware and control method);
// else the first record of the code, or nullptr when the table has none.
ParameterRecord* recordFor(ProgramMemory& memory, const QString& code);

// One CODE=VALUE of set, after the checks that need no drive.
struct Request
{
    QString argument; // as typed
    QString code;     // "Bn-01"
    ParameterRecord* record = nullptr;
    float value = 0.0f; // real units, or the option number of a list
    QString refusal;    // why it may not be written; empty when it may
};

// Parses "CODE=VALUE" and checks it as a group page would let it through: a known code, active
// on this drive, not a monitor value, allowed at this access level; a number within Min..Max with
// no more decimals than its scale keeps (the page would round or clamp it silently; here it is
// refused); a list value given as an option number, the option's text, or its text without the
// number, and allowed under the control method.
Request parseRequest(ProgramMemory& memory, const QString& argument, bool advancedAccess);

// The V/F rule over a whole set: Cn-02..Cn-08 only while Sn-02 is 15 or more, where Sn-02 is the
// value requested in the same call, else driveVfCurve (what the drive holds). Sets the refusals.
void applyVfRule(ProgramMemory& memory, QList<Request>& requests, float driveVfCurve);
// Whether any request names one of Cn-02..Cn-08.
bool touchesVfPattern(const QList<Request>& requests);

// The value as a user reads it: "60.00 Hz" for numbers, the option text for lists.
QString valueText(const ParameterRecord& record, float value);

} // namespace ParameterSettings

} // namespace kx
