#pragma once

#include <QString>
#include <QtGlobal>

namespace kx {

class ParameterTable;

// "An-05 <name>" and a line break for the last record with this register; "??" when none has it.
QString parameterLabel(const ParameterTable& table, quint16 registerNumber);

// The message for a drive's error reply to a write of this register.
QString driveErrorText(const ParameterTable& table, quint16 registerNumber, int errorCode);

} // namespace kx
