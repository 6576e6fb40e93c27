#pragma once

#include <QString>

#include <functional>

namespace kx {

// The one way out for defects that must end the program (a broken built-in table, an
// exception no command handles). The handler shows the message and ends the process;
// the windowed program installs a message box, the command-line tool prints to stderr,
// tests install one that throws.
using FatalErrorHandler = std::function<void(const QString& message)>;

// Returns the previous handler.
FatalErrorHandler setFatalErrorHandler(FatalErrorHandler handler);

// Shows the message through the installed handler and ends the process.
[[noreturn]] void fatalError(const QString& message);

} // namespace kx
