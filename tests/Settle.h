#pragma once

#include <QCoreApplication>
#include <QEventLoop>

namespace kx {

// Lets everything already queued run (posted events, deferred deletes, zero-time timers) without
// waiting on the clock: what a check that "nothing more happens" needs.
inline void settle()
{
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

} // namespace kx
