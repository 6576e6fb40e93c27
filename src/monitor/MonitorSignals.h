#pragma once

#include <vector>

namespace kx {

class ProgramMemory;

// The monitor panel's signal list: positions in the trend signal list of its active analog
// records ("NOT USED" first), in table order. A list index of the panel maps back through it.
std::vector<int> monitorSignalIndexes(const ProgramMemory& memory);

} // namespace kx
