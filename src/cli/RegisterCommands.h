#pragma once

#include <QStringList>
#include <QTextStream>

namespace kx {

// kxlink-cli read-register --port DEV|ComN --station N --register R [line options]
int runReadRegisterCommand(const QStringList& arguments, QTextStream& out, QTextStream& err);
// kxlink-cli write-register --port DEV|ComN --station N --register R --value V [line options]
int runWriteRegisterCommand(const QStringList& arguments, QTextStream& out, QTextStream& err);

} // namespace kx
