#pragma once

#include <QApplication>

#include <functional>

namespace kx {

// The application object: an exception that no command handles ends the program with a message
// instead of leaving it in an unknown state.
class KxApplication : public QApplication
{
public:
    KxApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Runs f; an exception escaping it takes the fatal path.
    static bool runGuarded(const std::function<bool()>& f);
    static QString unhandledText(const QString& what);

    // Fatal messages become an error box, then the process ends.
    static void installFatalHandler();

    // Where the help pages and PDF documents are: beside the program in a build, or the shared data
    // folder (../share/kxlink) when the program is installed in a bin folder.
    static QString dataFolder(const QString& programFolder);
};

} // namespace kx
