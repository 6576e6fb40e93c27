#pragma once

#include <QString>

class QCommandLineParser;
class QTextStream;

namespace kx {

class DriveLink;

// Exit status of every kxlink-cli command (the table: exitStatusText, LinkOptions.h).
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitBadOptions = 2;
inline constexpr int kExitWarnings = 3;    // done, but something was left out as the rules allow
inline constexpr int kExitDifferences = 4; // done, and the two sides differ (compare, diff)

// --trace and --stats of a command's link: the trace goes to err while the command runs, the
// line statistics when the report goes out of scope.
class LinkReport
{
public:
    LinkReport(const QCommandLineParser& parser, DriveLink& link, QTextStream& err);
    ~LinkReport();
    LinkReport(const LinkReport&) = delete;
    LinkReport& operator=(const LinkReport&) = delete;

private:
    DriveLink& m_link;
    QTextStream& m_err;
    bool m_stats;
};

// "ERROR: <what> at station N: <failure text>", then the likely causes the link saw, one line
// each, most likely first.
void printLinkFailure(QTextStream& err, const QString& what, const DriveLink& link, int station);

} // namespace kx
