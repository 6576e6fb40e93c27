/*
 * Runs write-register: it checks that --register and --value are 16-bit words, opens a register
 * session, makes one quiet write, and prints "OK" or the link failure.
 */
#include "cli/RegisterCommands.h"

#include "cli/LinkOptions.h"
#include "cli/LinkReport.h"
#include "cli/RegisterSession.h"

#include <QCommandLineParser>

namespace kx {

int runWriteRegisterCommand(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Writes one drive register."));
    int exitCode = 0;
    if (!parseRegisterCommand(parser, QStringLiteral("write-register"), true, arguments, out, err, exitCode))
        return exitCode;
    quint16 reg = 0;
    quint16 value = 0;
    if (!parseWord(parser.value(QStringLiteral("register")), reg)) {
        err << "ERROR: --register must be a number 0..65535\n";
        // Bad numbers end with status 2 before any port is opened.
        return 2;
    }
    if (!parseWord(parser.value(QStringLiteral("value")), value)) {
        err << "ERROR: --value must be a number 0..65535\n";
        return 2;
    }
    RegisterSession session;
    if (const int status = session.open(parser, err))
        return status;
    LinkReport report(parser, session.link(), err);
    // A quiet write makes up to five attempts and then gives up without showing the error window,
    // so a script is never stopped by a question.
    if (!session.link().WriteRegisterQuiet(session.station(), reg, value)) {
        printLinkFailure(err, QStringLiteral("writing register %1").arg(reg), session.link(),
                         session.station());
        return kExitFailed;
    }
    out << "OK\n";
    return 0;
}

} // namespace kx
