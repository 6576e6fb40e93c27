#pragma once

#include <QList>
#include <QString>

class QTextStream;

namespace kx {

class DriveSession;

// One parameter a write of program memory would change on the drive.
struct PlannedChange
{
    QString code;
    QString title;
    QString driveText;
    QString fileText;
};

// What "Write all parameters to drive" of program memory (a loaded file) would change, judged by
// reading the drive and applying the write's own rules: the parameters that take part (active,
// access level, changeable while the motor runs, Cn-02..Cn-08 only when the file's Sn-02 is 15,
// class- and rating-specific ones left out for another drive type, as --yes answers) and whose
// register would differ. Nothing is written. False after the reason on err.
bool previewWrite(DriveSession& session, QList<PlannedChange>& changes, QTextStream& err);

// "code<TAB>drive<TAB>file" per change, then "differences<TAB>N".
void printPlannedChanges(const QList<PlannedChange>& changes, QTextStream& out);

} // namespace kx
