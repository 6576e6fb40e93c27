/*
 * Keeps the event log's lines in memory and tells listeners of each change. AddLogEntry stamps a
 * message through formatEntry with the injected clock and emits entryAdded. Clear and setLines
 * replace the lines as a whole and emit reset.
 */
#include "services/EventLog.h"

#include <QLocale>

namespace kx {

namespace {

// First character of a locale format that is neither a field letter nor a blank.
QChar separatorIn(const QString& format, QChar fallback)
{
    for (const QChar c : format) {
        if (!c.isLetter() && !c.isSpace() && c != QLatin1Char('\''))
            return c;
    }
    return fallback;
}

} // namespace

EventLog::EventLog(QObject* parent)
    : QObject(parent), m_clock([] { return QDateTime::currentDateTime(); }),
      m_dateSeparator(systemDateSeparator()), m_timeSeparator(systemTimeSeparator())
{
}

QChar EventLog::systemDateSeparator()
{
    return separatorIn(QLocale::system().dateFormat(QLocale::ShortFormat), QLatin1Char('/'));
}

QChar EventLog::systemTimeSeparator()
{
    return separatorIn(QLocale::system().timeFormat(QLocale::ShortFormat), QLatin1Char(':'));
}

QString EventLog::formatEntry(const QDateTime& when, const QString& message) const
{
    const QDate d = when.date();
    const QTime t = when.time();
    auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    // The order is always month, day, year, and the time is always 24-hour; only the separators
    // follow the locale. Each field is zero-padded, so hour 9 gives "09".
    return two(d.month()) + m_dateSeparator + two(d.day()) + m_dateSeparator +
           QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0')) + QLatin1Char(' ') + two(t.hour()) +
           m_timeSeparator + two(t.minute()) + m_timeSeparator + two(t.second()) + QStringLiteral(" > ") +
           message;
}

void EventLog::AddLogEntry(const QString& message)
{
    m_lines.append(formatEntry(m_clock(), message));
    Q_EMIT entryAdded(m_lines.last());
}

void EventLog::Clear()
{
    m_lines.clear();
    // reset comes before the welcome entry, so listeners empty their view first and then receive
    // that entry through entryAdded.
    Q_EMIT reset();
    AddLogEntry(QStringLiteral("> Welcome to the KX300 Link Software"));
}

void EventLog::setLines(const QStringList& lines)
{
    m_lines = lines;
    // Only reset is emitted; no entryAdded follows for the loaded lines.
    Q_EMIT reset();
}

} // namespace kx
