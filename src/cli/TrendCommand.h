#pragma once

#include <QStringList>

class QTextStream;

namespace kx {

// kxlink-cli trend check FILE.KXO [--answer ok|cancel] [--scaling yes|no]
// kxlink-cli trend csv FILE.KXO --out FILE.csv
int runTrendCommand(const QStringList& arguments, QTextStream& out, QTextStream& err);

} // namespace kx
