#pragma once

#include <QStringList>

class QTextStream;

namespace kx {

class ProgramMemory;

// "code=value text" for each active parameter: the value as a project file holds it, then the
// option text of a list value or the unit of a number.
void writeValueListing(const ProgramMemory& memory, QTextStream& out);

// kxlink-cli project check FILE [--answer ok|cancel]
// kxlink-cli project write FILE [--type CODE] [--firmware INDEX] [--50hz]
int runProjectCommand(const QStringList& arguments, QTextStream& out, QTextStream& err);

// kxlink-cli diff A.KX3 B.KX3 [--answer ok|cancel]
int runDiffCommand(const QStringList& arguments, QTextStream& out, QTextStream& err);

} // namespace kx
