#pragma once

#include <QStringList>
#include <QTextStream>

namespace kx {

// kxlink-cli find --port DEV|ComN [--stations LIST] [--response-delay MS] [--echo] [--json]
int runFindCommand(const QStringList& arguments, QTextStream& out, QTextStream& err);

} // namespace kx
