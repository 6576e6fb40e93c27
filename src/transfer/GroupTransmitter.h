#pragma once

#include <QString>

#include <optional>

namespace kx {

// The link and the transfer engine as the group pages use them. The transfer layer implements it
// on top of its engine; tests use a fake that records the writes.
class GroupTransmitter
{
public:
    virtual ~GroupTransmitter() = default;

    virtual bool isOnline() const = 0;
    // The communication setup window, offered when a single transmit finds the link offline.
    virtual void showCommunicationSetup() = 0;

    virtual void setTransferBusy(bool busy) = 0;
    virtual void clearTransferAbort() = 0;
    // Compares the drive with program memory; false stops the transmit. The skip switches tell
    // which class- and rating-specific parameters the drive must not get.
    virtual bool CheckBeforeTransmit(bool compareControlMethod, bool& skipClassSpecific,
                                     bool& skipRatingSpecific) = 0;
    // The same check before one parameter is sent; a transmitter may keep quiet about a drive
    // it has already shown as recognised.
    virtual bool CheckBeforeSingleTransmit(bool& skipClassSpecific, bool& skipRatingSpecific)
    {
        return CheckBeforeTransmit(true, skipClassSpecific, skipRatingSpecific);
    }
    virtual bool WriteGroups(const QString& groups, const QString& suffixes, int controlMethod,
                             bool skipClassSpecific, bool skipRatingSpecific) = 0;
    virtual bool WriteOneParameter(int listNo, int controlMethod) = 0;
    virtual void HideTransferWindow() = 0;
    // Whether the drive runs the extended Cn set; nothing when the drive did not answer.
    virtual std::optional<bool> IsCnExtendedSet() = 0;
};

} // namespace kx
