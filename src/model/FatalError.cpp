#include "model/FatalError.h"

#include <cstdio>
#include <cstdlib>

namespace kx {

namespace {
// Process-wide by nature, like qInstallMessageHandler: the program ends through it.
FatalErrorHandler& handlerSlot()
{
    static FatalErrorHandler handler;
    return handler;
}
} // namespace

FatalErrorHandler setFatalErrorHandler(FatalErrorHandler handler)
{
    FatalErrorHandler previous = std::move(handlerSlot());
    handlerSlot() = std::move(handler);
    return previous;
}

void fatalError(const QString& message)
{
    if (handlerSlot())
        handlerSlot()(message);
    std::fprintf(stderr, "KX Link: %s\n", message.toLocal8Bit().constData());
    std::exit(EXIT_FAILURE);
}

} // namespace kx
