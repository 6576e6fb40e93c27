#pragma once

namespace kx {

// The keypad as a poller sees it: pollers open it, close it and know whether it is open. The
// keypad polls the drive only while it holds the PollOwner token and then hands it back.
class KeypadHost
{
public:
    virtual ~KeypadHost() = default;
    virtual bool isOpen() const = 0;
    // Opens it, or brings it to the front when it is already open.
    virtual void showKeypad() = 0;
    virtual void closeKeypad() = 0;
};

} // namespace kx
