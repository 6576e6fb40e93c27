#pragma once

#include <QString>
#include <QtGlobal>

namespace kx {

// A fault as the drive's panel shows it: short code and text.
struct FaultText
{
    QString code;
    QString text;
};

// The fault of register 33; when it is 0, the fault of register 34.
FaultText faultText(quint16 fault1, quint16 fault2);
// The alarm of register 35.
FaultText alarmText(quint16 alarm);

} // namespace kx
