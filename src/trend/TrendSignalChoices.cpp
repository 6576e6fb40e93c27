/*
 * Keeps, in list order, the titles of group U records with suffix '0' or '1' that program memory
 * reports active and whose edit type is not excluded (1, 2, 5, 11 to 19, 33 and above); repeated
 * titles are kept as they are.
 */
#include "trend/TrendSignalChoices.h"

#include "model/ProgramMemory.h"

namespace kx {

QStringList trendSignalChoices(const ProgramMemory& memory)
{
    QStringList names;
    const TrendSignalList& list = memory.trendSignals;
    for (int i = 0; i < list.count(); ++i) {
        const ParameterRecord& r = list.at(i);
        const int kind = r.EditType;
        const bool excluded = kind == 1 || kind == 2 || kind == 5 || (kind >= 11 && kind <= 19) || kind >= 33;
        if (r.Group == 'U' && (r.GroupSuffix == '0' || r.GroupSuffix == '1') && memory.isActive(r) &&
            !excluded)
            names << r.Title;
    }
    return names;
}

} // namespace kx
