#pragma once

#include <QString>
#include <QStringList>

class QCommandLineParser;

class QTextStream;

namespace kx {

struct SerialSettings;
class SystemSerialPort;

// The line options shared by the register commands: --port DEV|ComN, --station, --baud,
// --parity, --data-bits, --stop-bits, --echo, --response-delay, --transmission-delay, --trace,
// --stats.
// Defaults are the program's own (what a fresh installation loads).
void addLinkOptions(QCommandLineParser& parser);
// Fills settings and points the port at the device; false with a message on err.
bool applyLinkOptions(const QCommandLineParser& parser, SerialSettings& settings, SystemSerialPort& port,
                      bool& echo, QTextStream& err);
// Adds the line options, --register (and --value when value is given), --help; parses and reads the
// register (and value). False when the command should end at once with exitCode (help shown, bad
// arguments).
bool parseRegisterCommand(QCommandLineParser& parser, const QString& name, const QStringList& arguments,
                          QTextStream& out, QTextStream& err, int& exitCode, quint16& reg,
                          quint16* value = nullptr);
// The exit status table of every command; --help and the usage end with it.
QString exitStatusText();
// A register or value option: decimal or 0x hex, 0..65535.
bool parseWord(const QString& text, quint16& word);

} // namespace kx
