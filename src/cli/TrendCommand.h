#pragma once

#include <QStringList>
#include <QTextStream>

namespace kx {

// kxlink-cli trend record --signals I,.. --seconds S --out FILE.KXO [--nodes N,..] [--trigger CH --level X]
// [--fall] [--single-shot] [--rate N] [line options]
// kxlink-cli trend check FILE.KXO [--answer ok|cancel] [--scaling yes|no]
// kxlink-cli trend csv FILE.KXO --out FILE.csv
int runTrendCommand(const QStringList& arguments, QTextStream& out, QTextStream& err);

} // namespace kx
