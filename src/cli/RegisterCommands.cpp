#include "cli/RegisterCommands.h"

#include "cli/LinkOptions.h"
#include "cli/LinkReport.h"
#include "cli/RegisterSession.h"

#include <QCommandLineParser>

namespace kx {

int runReadRegisterCommand(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Reads one drive register and prints its value."));
    int exitCode = 0;
    if (!parseRegisterCommand(parser, QStringLiteral("read-register"), false, arguments, out, err, exitCode))
        return exitCode;
    quint16 reg = 0;
    if (!parseWord(parser.value(QStringLiteral("register")), reg)) {
        err << "ERROR: --register must be a number 0..65535\n";
        return 2;
    }
    RegisterSession session;
    if (const int status = session.open(parser, err))
        return status;
    quint16 value = 0;
    LinkReport report(parser, session.link(), err);
    if (!session.link().ReadRegisterQuiet(session.station(), reg, value)) {
        printLinkFailure(err, QStringLiteral("reading register %1").arg(reg), session.link(),
                         session.station());
        return kExitFailed;
    }
    out << value << '\n';
    return 0;
}

} // namespace kx
