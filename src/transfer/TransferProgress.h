#pragma once

#include <QString>

namespace kx {

// The Data Transfer window (DataTransferWindow) as the engine drives it. The window's Abort button, its
// closing and its focus-loss question act through TransferEngine::setTransferAbort(true).
class TransferProgress
{
public:
    virtual ~TransferProgress() = default;
    virtual void ShowTransferWindow() = 0;
    virtual void HideTransferWindow() = 0;
    virtual void SetTransferMax(int n) = 0;
    virtual void SetTransferInfo(const QString& text) = 0;
    virtual void SetTransferStep(int i, const QString& valueText, const QString& parameterText) = 0;
};

} // namespace kx
