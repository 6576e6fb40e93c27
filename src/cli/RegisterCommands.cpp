/*
 * Implements read-register and write-register as one routine chosen by a flag. It parses the
 * register and, for a write, the value, then opens a session. It does one quiet exchange with the
 * configured station and prints the value read or OK. A failed exchange is reported the same way
 * for both and exits with kExitFailed.
 */
#include "cli/RegisterCommands.h"

#include "cli/LinkOptions.h"
#include "cli/LinkReport.h"
#include "cli/RegisterSession.h"

#include <QCommandLineParser>

namespace kx {

namespace {

// One exchange with one drive, read or write; a failure is told the same way for both.
int runRegisterCommand(const QStringList& arguments, QTextStream& out, QTextStream& err, bool write)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(write
                                         ? QStringLiteral("Writes one drive register.")
                                         : QStringLiteral("Reads one drive register and prints its value."));
    int exitCode = 0;
    quint16 reg = 0;
    quint16 value = 0;
    // Only a write passes &value for the parser to fill. A read passes nullptr, and value stays 0
    // until the read sets it.
    if (!parseRegisterCommand(parser,
                              write ? QStringLiteral("write-register") : QStringLiteral("read-register"),
                              arguments, out, err, exitCode, reg, write ? &value : nullptr))
        return exitCode;
    RegisterSession session;
    if (const int status = session.open(parser, err))
        return status;
    LinkReport report(parser, session.link(), err);
    DriveLink& link = session.link();
    // The same variable is the input of a write and the output of a read.
    const bool done = write ? link.WriteRegisterQuiet(session.station(), reg, value)
                            : link.ReadRegisterQuiet(session.station(), reg, value);
    if (!done) {
        printLinkFailure(
            err,
            (write ? QStringLiteral("writing register %1") : QStringLiteral("reading register %1")).arg(reg),
            link, session.station());
        return kExitFailed;
    }
    if (write)
        out << "OK\n";
    else
        out << value << '\n';
    return 0;
}

} // namespace

int runReadRegisterCommand(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    return runRegisterCommand(arguments, out, err, false);
}

int runWriteRegisterCommand(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    return runRegisterCommand(arguments, out, err, true);
}

} // namespace kx
