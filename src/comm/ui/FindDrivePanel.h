#pragma once

#include "comm/SerialPort.h"

#include <QGroupBox>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace kx {

class DriveLink;

// "Find drive" of Communications Setup: runs the line-settings finder on the link's port with
// progress and Abort, then reports the first drive found with the settings it answers on.
class FindDrivePanel : public QGroupBox
{
    Q_OBJECT

public:
    FindDrivePanel(DriveLink& link, QWidget* parent = nullptr);

    // What the search works with, asked when it starts: the port number (1..8), the response
    // delay (ms) and whether the line echoes requests.
    std::function<int()> portNumber;
    std::function<int()> responseDelayMs;
    std::function<bool()> echo;

    void findDrive();
    void abort() { m_abort = true; }
    bool running() const { return m_running; }

Q_SIGNALS:
    void started();
    // found: false when no drive answered or the search was aborted.
    void finished(bool found, int station, const kx::LineSettings& line);

private:
    DriveLink& m_link;
    QPushButton* m_find = nullptr;
    QPushButton* m_abortButton = nullptr;
    QProgressBar* m_bar = nullptr;
    QLabel* m_status = nullptr;
    bool m_abort = false;
    bool m_running = false;
};

} // namespace kx
