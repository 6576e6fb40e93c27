#pragma once

#include <QList>
#include <QString>

namespace kx {

class ProgramMemory;

// One parameter whose setting differs between two program memories (two project files, possibly of
// different drive types or firmware).
struct ParameterDiff
{
    enum class Presence { Both, OnlyFirst, OnlySecond };

    QString code; // "Cn-05"
    QString title;
    QString first; // value with unit, or the option text; empty when absent
    QString second;
    Presence presence = Presence::Both;
};

// The active parameters whose values differ, in table order; a parameter active in one memory only
// is listed as such. Settings are compared as shown (rounded to the parameter's resolution, with the
// unit or option text), which is what the drive would hold.Values are compared as the drive would hold them
// (register counts), so 60 and 60.0001 at scale 100 are the same setting.
QList<ParameterDiff> diffProgramMemories(const ProgramMemory& first, const ProgramMemory& second);

} // namespace kx
