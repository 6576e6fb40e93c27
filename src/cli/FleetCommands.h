#pragma once

#include <QList>
#include <QStringList>

class QCommandLineParser;
class QTextStream;

namespace kx {

// "1-31", "1,3,5-7": stations 1..31 in the order given, each once; false on anything else.
bool parseStationList(const QString& text, QList<int>& stations);

// kxlink-cli backup --network LIST --out-dir DIR [--port P ...]: every drive found on each line into
// DIR/station-NNN-MODEL.KXB (DIR/line-N/... with several lines, numbered in the order of --port),
// the lines side by side (a thread per line, one exchange at a time on each), then a summary table
// with a row for every listed station, "absent" where none answered. The folders are checked before
// any drive is read. Exit status as every command's: 1 when a drive failed, 3 when a station was
// absent or a value was left out, else 0.
int runFleetBackup(const QCommandLineParser& parser, QTextStream& out, QTextStream& err);

// kxlink-cli write --network LIST --dir DIR --yes [--port P ...]: each listed station's backup from
// DIR written back (read back and compared unless --no-verify), a summary table; the exit status
// as the backup's.
int runFleetWrite(const QCommandLineParser& parser, QTextStream& out, QTextStream& err);

} // namespace kx
