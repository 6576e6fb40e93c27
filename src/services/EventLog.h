#pragma once

#include <QDateTime>
#include <QObject>
#include <QStringList>

#include <functional>

namespace kx {

// The event log's lines: "mm/dd/yyyy hh:mm:ss > message", with the computer's date and time
// separators. Lives in memory; the event log window shows it and saves or loads it.
class EventLog : public QObject
{
    Q_OBJECT

public:
    explicit EventLog(QObject* parent = nullptr);

    void AddLogEntry(const QString& message);
    // Empties the log and adds the welcome entry.
    void Clear();
    // Replaces every line (opening a saved log).
    void setLines(const QStringList& lines);
    const QStringList& lines() const { return m_lines; }

    // The entry for a message at a given time, as AddLogEntry would write it.
    QString formatEntry(const QDateTime& when, const QString& message) const;

    // Tests fix the clock and the separators; by default the system's.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }
    void setSeparators(QChar date, QChar time)
    {
        m_dateSeparator = date;
        m_timeSeparator = time;
    }

    static QChar systemDateSeparator();
    static QChar systemTimeSeparator();

Q_SIGNALS:
    void entryAdded(const QString& line);
    // Lines were cleared or replaced as a whole.
    void reset();

private:
    QStringList m_lines;
    std::function<QDateTime()> m_clock;
    QChar m_dateSeparator;
    QChar m_timeSeparator;
};

} // namespace kx
