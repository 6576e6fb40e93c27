#pragma once

#include <functional>

namespace kx {

// A yes/no flag that can be bound to one owned elsewhere, so the shell and the link share a
// single TransferBusy. Unbound it keeps its own value (tests, the shell before wiring).
class BusyFlag
{
public:
    BusyFlag() = default;
    BusyFlag(const BusyFlag&) = delete;
    BusyFlag& operator=(const BusyFlag&) = delete;

    void bind(std::function<bool()> read, std::function<void(bool)> write)
    {
        m_read = std::move(read);
        m_write = std::move(write);
    }
    operator bool() const { return m_read ? m_read() : m_own; }
    BusyFlag& operator=(bool busy)
    {
        if (m_write)
            m_write(busy);
        else
            m_own = busy;
        return *this;
    }

private:
    std::function<bool()> m_read;
    std::function<void(bool)> m_write;
    bool m_own = false;
};

} // namespace kx
