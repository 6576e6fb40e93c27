/*
 * Builds a serial link from its own settings, a recording prompt, a log, a program memory and a
 * system port, then opens it from the command-line options.
 */
#include "cli/RegisterSession.h"

#include "cli/LinkOptions.h"

#include <QCommandLineParser>
#include <QTextStream>

namespace kx {

// m_link is declared last, so the settings, prompt and log it is given already exist when it is
// built. The port and the parameter table are attached afterwards.
RegisterSession::RegisterSession() : m_link(m_settings, m_prompt, m_log)
{
    m_link.setPort(&m_port);
    m_link.setParameterTable(&m_memory.table);
}

int RegisterSession::open(const QCommandLineParser& parser, QTextStream& err)
{
    bool echo = false;
    if (!applyLinkOptions(parser, m_settings, m_port, echo, err))
        return 2;
    m_link.setEchoMode(echo);
    if (!m_link.ApplySerialSettings()) {
        // When the port fails to open, the last text the prompt recorded is the reason, or a fixed
        // message when there is none. The port's own detail is added only when that text does not
        // already contain it.
        const QStringList texts = m_prompt.texts();
        QString text = texts.isEmpty() ? QStringLiteral("Unable to open the selected Communication port!")
                                       : texts.last();
        err << "ERROR: " << text.replace(QLatin1Char('\n'), QLatin1Char(' ')).simplified();
        if (!m_port.openErrorDetail().isEmpty() && !text.contains(m_port.openErrorDetail()))
            err << " (" << m_port.openErrorDetail() << ')';
        err << '\n';
        return 1;
    }
    return 0;
}

} // namespace kx
