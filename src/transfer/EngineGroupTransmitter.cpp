/*
 * Adapts the GroupTransmitter interface used by the group pages onto a DriveLink and a
 * TransferEngine, both held by reference, so both must outlive the object. Most methods pass
 * straight through to one of the two. The check methods run the engine's drive comparison and then
 * copy the engine's two skip switches into the caller's out-parameters. Two optional callbacks,
 * the setup opener and the known-drive quiet switch, do nothing until they are set.
 */
#include "transfer/EngineGroupTransmitter.h"

#include "comm/DriveLink.h"
#include "comm/RegisterMap.h"
#include "comm/SerialSettings.h"
#include "transfer/TransferEngine.h"

namespace kx {

EngineGroupTransmitter::EngineGroupTransmitter(DriveLink& link, TransferEngine& engine)
    : m_link(link), m_engine(engine)
{
}

bool EngineGroupTransmitter::isOnline() const
{
    return m_link.Online();
}

void EngineGroupTransmitter::showCommunicationSetup()
{
    if (m_openSetup)
        m_openSetup();
}

void EngineGroupTransmitter::setTransferBusy(bool busy)
{
    m_link.setTransferBusy(busy);
}

void EngineGroupTransmitter::clearTransferAbort()
{
    m_engine.setTransferAbort(false);
}

bool EngineGroupTransmitter::CheckBeforeTransmit(bool compareControlMethod, bool& skipClassSpecific,
                                                 bool& skipRatingSpecific)
{
    const bool ok = m_engine.CheckBeforeTransmit(compareControlMethod);
    // The skip switches are read only after the check, because the engine's CheckBeforeTransmit
    // resets and sets them during the scan.
    skipClassSpecific = m_engine.skipClassSpecific();
    skipRatingSpecific = m_engine.skipRatingSpecific();
    return ok;
}

bool EngineGroupTransmitter::CheckBeforeSingleTransmit(bool& skipClassSpecific, bool& skipRatingSpecific)
{
    // The quiet switch is on only for this one check and is turned off again whatever the check
    // returns.
    if (m_knownDriveQuiet)
        m_knownDriveQuiet(true);
    const bool ok = CheckBeforeTransmit(true, skipClassSpecific, skipRatingSpecific);
    if (m_knownDriveQuiet)
        m_knownDriveQuiet(false);
    return ok;
}

bool EngineGroupTransmitter::WriteGroups(const QString& groups, const QString& suffixes, int controlMethod,
                                         bool skipClassSpecific, bool skipRatingSpecific)
{
    return m_engine.WriteGroups(groups, suffixes, controlMethod, skipClassSpecific, skipRatingSpecific);
}

bool EngineGroupTransmitter::WriteOneParameter(int listNo, int controlMethod)
{
    return m_engine.WriteOneParameter(listNo, controlMethod);
}

void EngineGroupTransmitter::HideTransferWindow()
{
    m_engine.HideTransferWindow();
}

std::optional<bool> EngineGroupTransmitter::IsCnExtendedSet()
{
    quint16 value = 0;
    // A failed quiet read gives nullopt, so callers can tell a drive that did not answer from one
    // that answered with a value other than kVfCurveExtended.
    if (!m_link.ReadRegisterQuiet(m_link.settings().stationAddress, DriveRegister::VfCurve, value))
        return std::nullopt;
    return value == kVfCurveExtended;
}

} // namespace kx
