/*
 * Searches the selected port for a drive whose line settings are unknown, using a LineFinder.
 * findDrive takes the port away from the DriveLink and runs the finder to completion inside the
 * call, over stations 1 to 31. A progress callback drives the bar and the status text. The finder
 * stops early once m_abort becomes true. Afterwards the port goes back to the link and finished
 * reports the first hit, or failure. started is emitted before the search begins.
 */
#include "comm/ui/FindDrivePanel.h"

#include "comm/DriveLink.h"
#include "comm/LineFinder.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace kx {

FindDrivePanel::FindDrivePanel(DriveLink& link, QWidget* parent)
    : QGroupBox(QStringLiteral("Find Drive (line settings unknown)"), parent), m_link(link)
{
    setObjectName(QStringLiteral("FindDriveGroup"));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    m_find = new QPushButton(QStringLiteral("&Find drive"), this);
    m_find->setObjectName(QStringLiteral("FindDrive"));
    m_find->setToolTip(
        QStringLiteral("Try every baud rate, parity and stop-bit setting on the selected port"));
    m_abortButton = new QPushButton(QStringLiteral("Abort &Find"), this);
    m_abortButton->setObjectName(QStringLiteral("AbortFind"));
    m_abortButton->setEnabled(false);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("FINDBAR"));
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    row->addWidget(m_find);
    row->addWidget(m_abortButton);
    row->addWidget(m_bar, 1);
    layout->addLayout(row);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("FINDSTATUS"));
    layout->addWidget(m_status);
    connect(m_find, &QPushButton::clicked, this, &FindDrivePanel::findDrive);
    connect(m_abortButton, &QPushButton::clicked, this, &FindDrivePanel::abort);
}

void FindDrivePanel::findDrive()
{
    SerialPort* port = m_link.port();
    // Returns without a word when there is no port, a search is already running, or either
    // required hook is unset.
    if (!port || m_running || !portNumber || !responseDelayMs)
        return;
    m_running = true;
    m_abort = false;
    Q_EMIT started();
    m_find->setEnabled(false);
    m_abortButton->setEnabled(true);
    m_bar->setValue(0);
    // The finder reads the port alone; the link takes it back offline afterwards.
    if (m_link.Online())
        m_link.GoOffline();
    // With no port on the link, only the finder reads or writes it during the search.
    m_link.setPort(nullptr);
    LineFinder finder(*port);
    // The echo hook is optional; without one the finder expects no echo.
    finder.setEcho(echo && echo());
    QList<int> stations;
    for (int s = 1; s <= 31; ++s)
        stations << s;
    const int delay = responseDelayMs();
    // The budget for 31 stations is turned from microseconds into whole seconds: 45,000,000 µs
    // shows as "45".
    const QString budget = QString::number(double(LineFinder::budgetUs(31, delay)) / 1e6, 'f', 0);
    // The lambda captures budget by reference, which holds because run finishes before this
    // function returns.
    finder.setProgress([this, &budget](const LineFinder::Progress& p) {
        // Zero probes show 0%. Probe 30 of 120 shows 25%.
        m_bar->setValue(p.probes ? p.probe * 100 / p.probes : 0);
        m_status->setText(QStringLiteral("Trying %1, station %2 (at most %3 s)")
                              .arg(LineFinder::settingText(p.line))
                              .arg(p.station)
                              .arg(budget));
    });
    finder.setStopRequested([this] { return m_abort; });
    finder.run(portNumber(), stations, delay);
    // The port goes back to the link, but the link stays offline.
    m_link.setPort(port);
    m_find->setEnabled(true);
    m_abortButton->setEnabled(false);
    m_running = false;
    const bool found = !finder.found().isEmpty();
    if (found) {
        // Only the first hit is reported, even when several stations answered.
        const LineFinder::Found& f = finder.found().first();
        m_bar->setValue(100);
        m_status->setText(QStringLiteral("Drive found at address %1 on %2")
                              .arg(f.station)
                              .arg(LineFinder::settingText(f.line)));
        Q_EMIT finished(true, f.station, f.line);
        return;
    }
    // stopped tells an aborted search apart from one that tried every setting.
    m_status->setText(finder.stopped() ? QStringLiteral("Search aborted")
                                       : QStringLiteral("No drive answered at any setting"));
    Q_EMIT finished(false, 0, LineSettings{});
}

} // namespace kx
