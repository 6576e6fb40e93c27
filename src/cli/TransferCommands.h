#pragma once

#include <QStringList>
#include <QTextStream>

namespace kx {

// kxlink-cli scan [--network N] [line options]
int runScanCommand(const QStringList& arguments, QTextStream& out, QTextStream& err);
// kxlink-cli read --out FILE.KX3 [line options]
int runReadCommand(const QStringList& arguments, QTextStream& out, QTextStream& err);
// kxlink-cli write FILE.KX3 [--yes] [line options]
int runWriteCommand(const QStringList& arguments, QTextStream& out, QTextStream& err);
// kxlink-cli compare FILE.KX3 [--yes] [line options]
int runCompareCommand(const QStringList& arguments, QTextStream& out, QTextStream& err);
// kxlink-cli backup --out FILE.KXB [--yes] [line options]
int runBackupCommand(const QStringList& arguments, QTextStream& out, QTextStream& err);

} // namespace kx
