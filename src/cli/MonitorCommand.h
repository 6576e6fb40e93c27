#pragma once

#include <QStringList>
#include <QTextStream>

namespace kx {

// kxlink-cli monitor check FILE.KXM [--answer ok|cancel]
int runMonitorCommand(const QStringList& arguments, QTextStream& out, QTextStream& err);

} // namespace kx
