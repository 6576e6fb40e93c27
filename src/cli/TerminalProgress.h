#pragma once

#include "transfer/TransferProgress.h"

#include <cstdio>

namespace kx {

// The Data Transfer window of kxlink-cli: one line on stderr, rewritten in place ("parameter n of
// N, station S"), only when stderr is a terminal, so logs and pipes get nothing of it.
class TerminalProgress : public TransferProgress
{
public:
    explicit TerminalProgress(int station, std::FILE* stream = stderr);
    // Tests and pipes: draw even when the stream is no terminal.
    void setForced(bool on) { m_enabled = on; }
    bool enabled() const { return m_enabled; }
    void setStation(int station) { m_station = station; }

    void ShowTransferWindow() override {}
    void HideTransferWindow() override;
    void SetTransferMax(int n) override { m_max = n; }
    void SetTransferInfo(const QString& text) override;
    void SetTransferStep(int i, const QString& valueText, const QString& parameterText) override;

private:
    void draw(const QString& line);

    std::FILE* m_stream;
    bool m_enabled;
    bool m_drawn = false;
    int m_station;
    int m_max = 0;
    QString m_info;
};

} // namespace kx
