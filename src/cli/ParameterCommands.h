#pragma once

#include <QStringList>
#include <QTextStream>

namespace kx {

// kxlink-cli get CODE... [line options] [--json]
int runGetCommand(const QStringList& arguments, QTextStream& out, QTextStream& err);
// kxlink-cli set CODE=VALUE... [--advanced] [line options] [--json]
int runSetCommand(const QStringList& arguments, QTextStream& out, QTextStream& err);

} // namespace kx
