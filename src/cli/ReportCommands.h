#pragma once

#include <QStringList>

class QTextStream;

namespace kx {

// kxlink-cli export PROJECT.KX3 --format F --out FILE [--view memory|modified|search] [--search TEXT]
//                   [--title-info FILE] [--advanced] [--yes]
int runExportCommand(const QStringList& arguments, QTextStream& out, QTextStream& err);
// kxlink-cli search PROJECT.KX3 TEXT [--advanced]
int runSearchCommand(const QStringList& arguments, QTextStream& out, QTextStream& err);

} // namespace kx
