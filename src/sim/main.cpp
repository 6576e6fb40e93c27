/*
 * Starts the drive simulator: it parses the arguments, builds a DriveBus from the options and
 * serves it either on a pseudo-terminal (PtyServer) or on TCP (TcpBusServer), never both. The
 * first line on standard output is the address clients connect to, and a summary goes to standard
 * error. Standard input carries console commands, and SIGINT or SIGTERM ends the event loop
 * through a socket pair, so the symbolic link to the pty is removed on the way out.
 */
#include "services/ProgramVersion.h"
#include "sim/DriveBus.h"
#include "sim/PtyServer.h"
#include "sim/SimConsole.h"
#include "sim/SimOptions.h"
#include "sim/TcpBusServer.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QSocketNotifier>
#include <QTextStream>

#include <memory>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// The two ends of a socket pair: onSignal writes to [1], and a notifier on [0] wakes the event
// loop. Both stay -1 if socketpair fails, and then no handler is installed.
int gSignalPipe[2] = {-1, -1};
// Does nothing but write() one byte, because a signal handler may only make async-signal-safe
// calls. The byte's value is never read, and a failed write is ignored because the handler has no
// way to report it.
void onSignal(int)
{
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(gSignalPipe[1], &c, 1);
}
} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    // mid(1) drops the program name. --version and --help are checked before parsing, so they work
    // even beside options that parse would reject.
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.contains(QLatin1String("--version"))) {
        out << "kx300-sim " << kx::kProgramVersionText << '\n';
        return 0;
    }
    if (args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"))) {
        out << kx::SimOptions::usage();
        return 0;
    }
    kx::SimOptions options;
    QString error;
    if (!options.parse(args, error)) {
        err << "kx300-sim: " << error << "\n\n" << kx::SimOptions::usage();
        // Exit status 2 is for bad arguments or configuration; status 1, below, is for failing to
        // listen, open the pty or make the link.
        return 2;
    }
    kx::DriveBus bus;
    if (!options.configure(bus, error)) {
        err << "kx300-sim: " << error << '\n';
        return 2;
    }
    kx::PtyServer server(bus);
    server.setCheckLine(options.checkLine);
    QObject::connect(&server, &kx::PtyServer::lineMismatch, &app, [&](const QString& client) {
        QTextStream(stderr) << "kx300-sim: the client set " << client << " but the drives use "
                            << options.line.baudRate << " baud and " << options.line.stopBits
                            << " stop bits: they hear only noise" << Qt::endl;
    });
    // On TCP the pty stays closed: nobody would read the replies it carried.
    std::unique_ptr<kx::TcpBusServer> network;
    if (options.network != kx::SimOptions::Network::None) {
        network = std::make_unique<kx::TcpBusServer>(bus, options.network == kx::SimOptions::Network::RawTcp
                                                              ? kx::TcpBusServer::Mode::Raw
                                                              : kx::TcpBusServer::Mode::Mbap);
        // QHostAddress parses only numeric addresses, so "localhost" is mapped by hand. Any other
        // host name gives a null address and the "is not an address" error.
        const QHostAddress host(options.listenHost == QLatin1String("localhost") ? QStringLiteral("127.0.0.1")
                                                                                 : options.listenHost);
        if (host.isNull() || !network->listen(host, options.listenPort)) {
            err << "kx300-sim: "
                << (host.isNull() ? options.listenHost + QStringLiteral(" is not an address")
                                  : network->errorText())
                << '\n';
            return 1;
        }
    } else if (!server.start()) {
        err << "kx300-sim: " << server.errorText() << '\n';
        return 1;
    }
    // This is the one line printed to standard output, so a script can read the address it must
    // connect to.
    const QString where = network ? network->address() : server.devicePath();

    if (!network && !options.linkPath.isEmpty()) {
        // Only ever replace a symbolic link: a file of the user's under that name stays.
        const QFileInfo existing(options.linkPath);
        // A plain file under that name is not removed, so QFile::link then fails and the simulator
        // exits with status 1.
        if (existing.isSymLink())
            QFile::remove(options.linkPath);
        if (!QFile::link(server.devicePath(), options.linkPath)) {
            err << "kx300-sim: cannot make the link " << options.linkPath << '\n';
            return 1;
        }
    }

    // End cleanly on SIGINT/SIGTERM so the pty is released.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, gSignalPipe) == 0) {
        // quit() makes app.exec() return, so the link cleanup after it still runs. If socketpair
        // failed, the signals keep their default action.
        auto* notifier = new QSocketNotifier(gSignalPipe[0], QSocketNotifier::Read, &app);
        QObject::connect(notifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
        std::signal(SIGINT, onSignal);
        std::signal(SIGTERM, onSignal);
    }

    // Commands on standard input; at its end the simulator simply goes on serving.
    kx::SimConsole console(bus);
    // Reads stdin with raw ::read calls of up to 256 bytes. Bytes after the last newline wait in
    // pending until the rest of that line arrives.
    auto* input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, &app);
    QByteArray pending;
    QObject::connect(input, &QSocketNotifier::activated, &app, [&, input] {
        char buffer[256];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        // On end of input or a read error the notifier is disabled; otherwise it would keep firing
        // on a descriptor that stays readable at EOF.
        if (n <= 0) {
            input->setEnabled(false);
            return;
        }
        pending.append(buffer, int(n));
        // Runs each complete line in order. With pending "a\nb", "a" is executed and "b" waits for
        // its newline; blank lines are dropped.
        for (int end = int(pending.indexOf('\n')); end >= 0; end = int(pending.indexOf('\n'))) {
            const QString line = QString::fromLocal8Bit(pending.left(end)).trimmed();
            pending.remove(0, end + 1);
            if (!line.isEmpty())
                QTextStream(stderr) << console.execute(line) << Qt::endl;
        }
    });

    out << where << Qt::endl;
    QStringList stations;
    for (int s : options.stations)
        stations << QString::number(s);
    err << "kx300-sim: stations " << stations.join(QLatin1Char(',')) << ", drive type "
        << options.driveTypeCode << ", firmware " << options.firmwareIndex << ", " << options.line.baudRate
        << " baud" << (options.echo ? ", echo" : "") << " on " << where << Qt::endl;
    const int status = app.exec();
    // Removes the link only if it still points at this pty, so a link that now points elsewhere is
    // left alone.
    if (!options.linkPath.isEmpty() && QFileInfo(options.linkPath).symLinkTarget() == server.devicePath())
        QFile::remove(options.linkPath);
    return status;
}
