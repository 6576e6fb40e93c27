#pragma once

#include <QStringList>

namespace kx {

class ProgramMemory;

// The names the signal selectors offer, in list order: the trend signal list's records of group U
// that the control method, the firmware and the selectors' kinds allow.
QStringList trendSignalChoices(const ProgramMemory& memory);

} // namespace kx
