/*
 * Draws transfer progress as one terminal line that is rewritten in place. ProgressBoard keeps one
 * text per part and, under its mutex, redraws the non-empty texts joined by " | ".
 * TerminalProgress turns transfer callbacks into lines and sends them to a shared board's part
 * once setBoard was called, otherwise to its own one-part board.
 */
#include "cli/TerminalProgress.h"

#ifdef Q_OS_WIN
#include <io.h>
#define kx_isatty _isatty
#define kx_fileno _fileno
#else
#include <unistd.h>
#define kx_isatty isatty
#define kx_fileno fileno
#endif

namespace kx {

// Drawing is on only if the stream is a terminal when the board is built (setForced can override
// this). Every part starts empty, so nothing shows until a text is set.
ProgressBoard::ProgressBoard(int parts, std::FILE* stream)
    : m_stream(stream), m_enabled(kx_isatty(kx_fileno(stream)) != 0)
{
    for (int i = 0; i < parts; ++i)
        m_parts << QString();
}

void ProgressBoard::set(int part, const QString& text)
{
    if (!m_enabled)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    // An out-of-range part index is ignored rather than growing the list.
    if (part < 0 || part >= m_parts.size())
        return;
    m_parts[part] = text;
    QStringList shown = m_parts;
    // Example: the parts "a", "", "b" draw as "a | b". When all parts are empty, the line is
    // erased, but only if something was drawn before.
    shown.removeAll(QString());
    if (shown.isEmpty()) {
        if (m_drawn)
            std::fputs("\r\033[K", m_stream);
        m_drawn = false;
    } else {
        // Carriage return and erase to the end: the line is redrawn where it stands.
        std::fprintf(m_stream, "\r%s\033[K", shown.join(QStringLiteral(" | ")).toLocal8Bit().constData());
        m_drawn = true;
    }
    std::fflush(m_stream);
}

TerminalProgress::TerminalProgress(int station, std::FILE* stream) : m_board(1, stream), m_station(station)
{
}

void TerminalProgress::draw(const QString& line)
{
    if (m_shared)
        m_shared->set(m_part, line);
    else
        m_board.set(0, line);
}

void TerminalProgress::HideTransferWindow()
{
    draw(QString());
}

void TerminalProgress::SetTransferInfo(const QString& text)
{
    draw(QStringLiteral("%1, station %2").arg(text).arg(m_station));
}

void TerminalProgress::SetTransferStep(int i, const QString&, const QString& parameterText)
{
    // Steps that arrive before SetTransferMax has given a positive count are dropped. The
    // parameter text is cut to 40 characters so the line stays short.
    if (i <= 0 || m_max <= 0)
        return; // the engine's reset before a count is known
    draw(QStringLiteral("parameter %1 of %2, station %3  %4")
             .arg(i)
             .arg(m_max)
             .arg(m_station)
             .arg(parameterText.left(40)));
}

} // namespace kx
