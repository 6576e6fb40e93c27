#pragma once

#include "transfer/GroupTransmitter.h"

#include <functional>

namespace kx {

class DriveLink;
class TransferEngine;

// The group pages' transmitter on the engine and the link.
class EngineGroupTransmitter : public GroupTransmitter
{
public:
    EngineGroupTransmitter(DriveLink& link, TransferEngine& engine);

    // The communication setup window.
    void setSetupOpener(std::function<void()> opener) { m_openSetup = std::move(opener); }
    // Turned on around the check of a single-parameter transmit: the recognition window then
    // stays away for a drive it has already shown.
    void setKnownDriveQuiet(std::function<void(bool quiet)> quiet) { m_knownDriveQuiet = std::move(quiet); }

    bool isOnline() const override;
    void showCommunicationSetup() override;
    void setTransferBusy(bool busy) override;
    void clearTransferAbort() override;
    bool CheckBeforeTransmit(bool compareControlMethod, bool& skipClassSpecific,
                             bool& skipRatingSpecific) override;
    bool CheckBeforeSingleTransmit(bool& skipClassSpecific, bool& skipRatingSpecific) override;
    bool WriteGroups(const QString& groups, const QString& suffixes, int controlMethod,
                     bool skipClassSpecific, bool skipRatingSpecific) override;
    bool WriteOneParameter(int listNo, int controlMethod) override;
    void HideTransferWindow() override;
    std::optional<bool> IsCnExtendedSet() override;

private:
    DriveLink& m_link;
    TransferEngine& m_engine;
    std::function<void()> m_openSetup;
    std::function<void(bool)> m_knownDriveQuiet;
};

} // namespace kx
