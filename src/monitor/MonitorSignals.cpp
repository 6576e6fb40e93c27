/*
 * Collects, in list order, the positions of trend signals in group U1 that the program memory
 * reports active and whose edit type is 0, 3, 4 or 6 to 10.
 */
#include "monitor/MonitorSignals.h"

#include "model/ProgramMemory.h"

namespace kx {

std::vector<int> monitorSignalIndexes(const ProgramMemory& memory)
{
    std::vector<int> indexes;
    const TrendSignalList& list = memory.trendSignals;
    for (int i = 0; i < list.count(); ++i) {
        const ParameterRecord& r = list.at(i);
        const int kind = r.EditType;
        const bool analogKind = kind == 0 || kind == 3 || kind == 4 || (kind >= 6 && kind <= 10);
        if (r.Group == 'U' && r.GroupSuffix == '1' && memory.isActive(r) && analogKind)
            indexes.push_back(i);
    }
    return indexes;
}

} // namespace kx
