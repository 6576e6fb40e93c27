/*
 * Builds the text of a communication error: a label for the parameter that owns the register,
 * looked up by a linear scan of the table, followed by a phrase for the drive's error code.
 */
#include "comm/DriveErrorText.h"

#include "model/ParameterTable.h"

namespace kx {

QString parameterLabel(const ParameterTable& table, quint16 registerNumber)
{
    const ParameterRecord* match = nullptr;
    for (int i = 0; i < table.count(); ++i) {
        // There is no break, so when several records share a register the last one in the table
        // names it.
        if (table.at(i).Register == registerNumber)
            match = &table.at(i);
    }
    if (!match)
        return QStringLiteral("??");
    // Worked example: Group 'A', suffix 'n', Number 5 and a title give "An-05 <title>" and a line
    // break; the number is padded to two digits with a zero.
    return QString(QLatin1Char(match->Group)) + QLatin1Char(match->GroupSuffix) + QLatin1Char('-') +
           QStringLiteral("%1").arg(match->Number, 2, 10, QLatin1Char('0')) + QLatin1Char(' ') +
           match->Title + QLatin1Char('\n');
}

QString driveErrorText(const ParameterTable& table, quint16 registerNumber, int errorCode)
{
    const char* text = nullptr;
    bool byDrive = true;
    switch (errorCode) {
    case 1:
        text = " Function Error reported by the ";
        break;
    case 2:
        text = " Register No. Error Reported by the ";
        break;
    case 3:
        text = " Write-in Upper/lower Limit Error";
        // Code 3 is a limit error, so no "reported by" drive name follows it.
        byDrive = false;
        break;
    case 7:
        text = " Write-in Error reported by the ";
        break;
    case 0x71:
        text = " CRC Error reported by the ";
        break;
    case 0x72:
        text = " Parity Error reported by the ";
        break;
    case 0x73:
        text = " Framing/Overrun Error reported by the ";
        break;
    // Every other code, including 0, is read as a reply that was too short.
    default:
        text = " Not enough data received from the ";
        break;
    }
    QString message = parameterLabel(table, registerNumber) + QLatin1String(text);
    // Only the phrases ending in "reported by the " get the drive's name and " !" added to them.
    if (byDrive)
        message += QStringLiteral("KX300") + QStringLiteral(" !");
    return message;
}

} // namespace kx
