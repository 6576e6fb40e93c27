/*
 * Ties --trace and --stats to a DriveLink for the lifetime of a LinkReport, and prints a link
 * failure with the causes the link reports.
 */
#include "cli/LinkReport.h"

#include "comm/DriveLink.h"

#include <QCommandLineParser>
#include <QTextStream>

namespace kx {

LinkReport::LinkReport(const QCommandLineParser& parser, DriveLink& link, QTextStream& err)
    : m_link(link), m_err(err), m_stats(parser.isSet(QStringLiteral("stats")))
{
    // The callback holds err by reference, and the destructor clears it, so no trace line is
    // written after the report ends.
    if (parser.isSet(QStringLiteral("trace")))
        link.setTrace([&err](const QString& line) {
            err << "TRACE " << line << '\n';
            err.flush();
        });
}

LinkReport::~LinkReport()
{
    m_link.setTrace(nullptr);
    if (m_stats)
        m_err << "STATS " << m_link.statistics().summary() << '\n';
    m_err.flush();
}

void printLinkFailure(QTextStream& err, const QString& what, const DriveLink& link, int station)
{
    err << "ERROR: " << what << " at station " << station;
    const QString text = link.lastFailureText().simplified();
    if (!text.isEmpty())
        err << ": " << text;
    err << '\n';
    // The likely causes are printed only when the link counted a failure. Otherwise the ERROR line
    // stands alone.
    if (link.statistics().failures == 0)
        return;
    for (const QString& cause : link.likelyCauses())
        err << "  likely cause: " << cause << '\n';
}

} // namespace kx
