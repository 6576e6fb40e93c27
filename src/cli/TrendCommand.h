#pragma once

#include <QStringList>
#include <QTextStream>

namespace kx {

// kxlink-cli trend record --signals I,.. --seconds S --out FILE.KXO [--nodes N,..] [--trigger CH --level X]
// [--fall] [--single-shot] [--rate N] [line options]
int runTrendCommand(const QStringList& arguments, QTextStream& out, QTextStream& err);

} // namespace kx
