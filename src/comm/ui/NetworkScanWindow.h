#pragma once

#include <QDialog>

class QLCDNumber;
class QLabel;
class QProgressBar;

namespace kx {

class NetworkScan;

// "Drive Network": runs the network scan once it is on screen and closes when it ends.
class NetworkScanWindow : public QDialog
{
    Q_OBJECT

public:
    explicit NetworkScanWindow(NetworkScan& scan, QWidget* parent = nullptr);
    ~NetworkScanWindow() override;

    void cancelScan();
    // The scan itself (started by the window's timer after showing).
    void startScan();

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override { cancelScan(); }

private:
    void showProgress(int address, int maximum);

    NetworkScan& m_scan;
    QLCDNumber* m_display;
    QLabel* m_maxNode;
    QProgressBar* m_bar;
    bool m_started = false;
};

} // namespace kx
