#pragma once

#include "comm/SerialPort.h"

#include <QList>
#include <QString>

#include <functional>

namespace kx {

// Finds drives whose line settings nobody wrote down: tries every speed, parity and stop-bit
// setting the drives support (8 data bits), fastest likely first, asking each station once per
// setting for its status word and waiting at most one reply window. Talks to the port directly
// (no error window, no retries); a setting the port refuses is skipped.
class LineFinder
{
public:
    struct Found
    {
        int station = 0;
        LineSettings line;
    };
    struct Progress
    {
        int probe = 0;  // probes done so far
        int probes = 0; // all probes the search may take
        LineSettings line;
        int station = 0;
    };

    explicit LineFinder(SerialPort& port) : m_port(port) {}

    // 1200..9600 baud, none/even/odd parity, 2 or 1 stop bits: the settings a line may carry, the
    // likely ones (no parity with 2 stop bits, parity with 1) of every speed, fastest first, then
    // the unlikely ones the same way.
    static QList<LineSettings> candidateSettings();
    // How long a probe at this setting waits for its reply: the request and the reply on the line
    // plus ten periods of the reply timer (responseDelayMs, 5..2000).
    static qint64 probeTimeoutUs(const LineSettings& line, int responseDelayMs);
    // The sum of the time-outs of a search that finds nothing: its worst case.
    static qint64 budgetUs(int stations, int responseDelayMs);
    // "4800 8N1"
    static QString settingText(const LineSettings& line);

    void setEcho(bool echo) { m_echo = echo; }
    void setProgress(std::function<void(const Progress&)> progress) { m_progress = std::move(progress); }
    // Asked between probes and while waiting; true ends the search (Ctrl+C, Abort).
    void setStopRequested(std::function<bool()> stop) { m_stop = std::move(stop); }

    // Opens port number portNumber at each setting in turn and probes the stations still missing.
    // False when the port could not be opened at any setting (openError on the port says why).
    bool run(int portNumber, const QList<int>& stations, int responseDelayMs);

    const QList<Found>& found() const { return m_found; }
    // Settings the port refused, as text.
    const QStringList& refusedSettings() const { return m_refused; }
    bool stopped() const { return m_stopped; }
    int probesDone() const { return m_probesDone; }

private:
    bool probe(int station, qint64 timeoutUs);
    bool stopRequested();

    SerialPort& m_port;
    bool m_echo = false;
    std::function<void(const Progress&)> m_progress;
    std::function<bool()> m_stop;
    QList<Found> m_found;
    QStringList m_refused;
    bool m_stopped = false;
    int m_probesDone = 0;
};

} // namespace kx
