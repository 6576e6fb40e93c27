/*
 * Routes every event delivery through a guard that turns an escaped exception into a fatal
 * message. It also installs the handler that shows that message and ends the process, and picks
 * the folder that holds the help and PDF documents.
 */
#include "app/KxApplication.h"

#include "model/FatalError.h"

#include <QDir>
#include <QMessageBox>

#include <cstdio>
#include <cstdlib>
#include <exception>

namespace kx {

KxApplication::KxApplication(int& argc, char** argv) : QApplication(argc, argv)
{
}

bool KxApplication::notify(QObject* receiver, QEvent* event)
{
    // Each event's handling runs inside the guard, so an exception thrown by any handler ends the
    // program instead of passing through the event loop.
    return runGuarded([&] { return QApplication::notify(receiver, event); });
}

QString KxApplication::unhandledText(const QString& what)
{
    return QStringLiteral("EXCEPTION ERROR : ") + what + QStringLiteral(" Program Aborted!");
}

bool KxApplication::runGuarded(const std::function<bool()>& f)
{
    try {
        return f();
    } catch (const std::exception& e) {
        fatalError(unhandledText(QString::fromLocal8Bit(e.what())));
    } catch (...) {
        fatalError(unhandledText(QStringLiteral("Unknown exception")));
    }
}

void KxApplication::installFatalHandler()
{
    setFatalErrorHandler([](const QString& message) {
        // The message also goes to stderr, besides the error box.
        std::fprintf(stderr, "KX Link: %s\n", message.toLocal8Bit().constData());
        QMessageBox::critical(nullptr, QStringLiteral("Error"), message);
        // The program is in an unknown state: end at once, without running destructors.
        std::_Exit(EXIT_FAILURE);
    });
}

QString KxApplication::dataFolder(const QString& programFolder)
{
    const QDir beside(programFolder);
    if (beside.exists(QStringLiteral("KXLINK")))
        return programFolder;
    const QString installed = QDir::cleanPath(programFolder + QStringLiteral("/../share/kxlink"));
    // For example a program in "/opt/kx/bin" without a KXLINK folder beside it uses
    // "/opt/kx/share/kxlink" if that exists, else its own folder.
    return QDir(installed).exists() ? installed : programFolder;
}

} // namespace kx
