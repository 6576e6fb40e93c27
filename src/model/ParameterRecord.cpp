/*
 * Builds a parameter's display code; for example 'C', 'n', 9 gives "Cn-09".
 */
#include "model/ParameterRecord.h"

namespace kx {

QString parameterCodeText(char group, char suffix, int number)
{
    return QStringLiteral("%1%2-%3")
        .arg(QChar::fromLatin1(group))
        .arg(QChar::fromLatin1(suffix))
        .arg(number, 2, 10, QLatin1Char('0'));
}

} // namespace kx
