#pragma once

#include <QStringList>

#include <QTextStream>

namespace kx {

class ProgramMemory;

// One tab-separated line per record of program memory: code, register, title, unit, min, max,
// scale, default, flags, active and, for list parameters, the option texts.
void writeParameterListing(const ProgramMemory& memory, QTextStream& out);
// The same as one JSON document: the selection, then one object per record.
void writeParameterJson(const ProgramMemory& memory, QTextStream& out);

// kxlink-cli params [--type CODE] [--firmware INDEX] [--50hz] [--definition FILE]
int runParamsCommand(const QStringList& arguments, QTextStream& out, QTextStream& err);

} // namespace kx
