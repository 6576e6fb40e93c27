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

TerminalProgress::TerminalProgress(int station, std::FILE* stream)
    : m_stream(stream), m_enabled(kx_isatty(kx_fileno(stream)) != 0), m_station(station)
{
}

void TerminalProgress::draw(const QString& line)
{
    if (!m_enabled)
        return;
    // Carriage return and erase to the end: the line is redrawn where it stands.
    std::fprintf(m_stream, "\r%s\033[K", line.toLocal8Bit().constData());
    std::fflush(m_stream);
    m_drawn = true;
}

void TerminalProgress::HideTransferWindow()
{
    if (m_enabled && m_drawn) {
        std::fputs("\r\033[K", m_stream);
        std::fflush(m_stream);
    }
    m_drawn = false;
}

void TerminalProgress::SetTransferInfo(const QString& text)
{
    m_info = text;
    draw(QStringLiteral("%1, station %2").arg(text).arg(m_station));
}

void TerminalProgress::SetTransferStep(int i, const QString&, const QString& parameterText)
{
    if (i <= 0 || m_max <= 0)
        return; // the engine's reset before a count is known
    draw(QStringLiteral("parameter %1 of %2, station %3  %4").arg(i).arg(m_max).arg(m_station).arg(parameterText.left(40)));
}

} // namespace kx
