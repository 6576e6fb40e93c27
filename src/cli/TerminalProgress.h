#pragma once

#include "transfer/TransferProgress.h"

#include <QStringList>

#include <cstdio>
#include <mutex>

namespace kx {

// One line on a terminal shared by lines that run side by side: each has its part, the board
// draws them joined by " | ", rewritten in place. Any thread may set a part.
class ProgressBoard
{
public:
    explicit ProgressBoard(int parts, std::FILE* stream = stderr);
    // Tests and pipes: draw even when the stream is no terminal.
    void setForced(bool on) { m_enabled = on; }
    bool enabled() const { return m_enabled; }
    // An empty text takes the part off; the line goes when every part is off.
    void set(int part, const QString& text);

private:
    std::mutex m_mutex;
    std::FILE* m_stream;
    bool m_enabled;
    bool m_drawn = false;
    QStringList m_parts;
};

// The Data Transfer window of kxlink-cli: one line on stderr, rewritten in place ("parameter n of
// N, station S"), only when stderr is a terminal, so logs and pipes get nothing of it.
class TerminalProgress : public TransferProgress
{
public:
    explicit TerminalProgress(int station, std::FILE* stream = stderr);
    // Tests and pipes: draw even when the stream is no terminal.
    void setForced(bool on) { m_board.setForced(on); }
    bool enabled() const { return m_shared ? m_shared->enabled() : m_board.enabled(); }
    void setStation(int station) { m_station = station; }
    // Draws on a shared board's part instead of a line of its own.
    void setBoard(ProgressBoard* board, int part)
    {
        m_shared = board;
        m_part = part;
    }
    // A line of its own between transfers ("looking for station 5").
    void say(const QString& text) { draw(text); }

    void ShowTransferWindow() override {}
    void HideTransferWindow() override;
    void SetTransferMax(int n) override { m_max = n; }
    void SetTransferInfo(const QString& text) override;
    void SetTransferStep(int i, const QString& valueText, const QString& parameterText) override;

private:
    void draw(const QString& line);

    ProgressBoard m_board;
    ProgressBoard* m_shared = nullptr;
    int m_part = 0;
    int m_station;
    int m_max = 0;
};

} // namespace kx
