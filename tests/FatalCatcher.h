#pragma once

#include "model/FatalError.h"

#include <QString>

#include <functional>
#include <stdexcept>

namespace kx::test {

struct FatalRaised
{
    QString message;
};

// Turns the program-ending path into an exception for the duration of a test, and tells
// which message would have been shown.
class FatalCatcher
{
public:
    FatalCatcher()
    {
        m_previous = setFatalErrorHandler([](const QString& m) { throw FatalRaised{m}; });
    }
    ~FatalCatcher() { setFatalErrorHandler(std::move(m_previous)); }

    // The fatal message raised by f, or a null string when it ran through.
    static QString messageOf(const std::function<void()>& f)
    {
        try {
            f();
        } catch (const FatalRaised& raised) {
            return raised.message;
        }
        return QString();
    }

private:
    FatalErrorHandler m_previous;
};

} // namespace kx::test
