/*
 * Holds the search box's fixed suggestion list and the case-insensitive rule that tests whether a
 * line contains every "+"-separated search term.
 */
#include "editing/ParameterSearch.h"

namespace kx {

const QStringList& ParameterSearch::suggestions()
{
    // Built once, on the first call, and returned by reference from then on.
    static const QStringList list = {
        QStringLiteral("%"),         QStringLiteral("Acceleration"), QStringLiteral("Baseblock"),
        QStringLiteral("Bias"),      QStringLiteral("Control"),      QStringLiteral("Deceleration"),
        QStringLiteral("Detection"), QStringLiteral("Display"),      QStringLiteral("Fault"),
        QStringLiteral("Frequency"), QStringLiteral("Gain"),         QStringLiteral("Hz"),
        QStringLiteral("Input"),     QStringLiteral("Language"),     QStringLiteral("Limit"),
        QStringLiteral("Mode"),      QStringLiteral("Motor"),        QStringLiteral("Offset"),
        QStringLiteral("Output"),    QStringLiteral("PID"),          QStringLiteral("Preset"),
        QStringLiteral("Reference"), QStringLiteral("Run"),          QStringLiteral("Torque"),
        QStringLiteral("Trip"),      QStringLiteral("V/f"),
    };
    return list;
}

bool ParameterSearch::matches(const QString& searchText, const QString& line)
{
    const QString upper = line.toUpper();
    // Example: "motor+hz" becomes MOTOR and HZ, and a line matches only if it contains both;
    // "a++b" has an empty middle term, which is skipped.
    const QStringList terms = searchText.toUpper().split(QLatin1Char('+'));
    for (const QString& term : terms) {
        if (!term.isEmpty() && !upper.contains(term))
            return false;
    }
    return true;
}

} // namespace kx
