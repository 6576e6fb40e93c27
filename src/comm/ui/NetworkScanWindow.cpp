/*
 * Shows the progress of a NetworkScan in a dialog and runs the scan once the window is on screen.
 * The constructor puts showProgress into the scan's hooks and the destructor removes it, so the
 * scan reports the current address and the highest one only while the window exists. Showing the
 * window queues startScan, which runs ScanNetwork and closes the dialog as accepted. Cancel, Esc
 * and the title bar go through cancelScan, which asks the scan to stop and closes the dialog as
 * rejected.
 */
#include "comm/ui/NetworkScanWindow.h"

#include "comm/NetworkScan.h"

#include <QGridLayout>
#include <QLCDNumber>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace kx {

NetworkScanWindow::NetworkScanWindow(NetworkScan& scan, QWidget* parent) : QDialog(parent), m_scan(scan)
{
    setObjectName(QStringLiteral("TNETWSCAN"));
    setWindowTitle(QStringLiteral("Drive Network"));
    auto* grid = new QGridLayout(this);
    m_display = new QLCDNumber(3, this);
    m_display->setObjectName(QStringLiteral("NodeAddressDisplay"));
    m_display->setSegmentStyle(QLCDNumber::Filled);
    m_display->setMinimumHeight(40);
    m_maxNode = new QLabel(this);
    m_maxNode->setObjectName(QStringLiteral("LabelMaxNode"));
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("ProgressBar1"));
    m_bar->setTextVisible(false);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("ESCCANCEL"));
    grid->addWidget(new QLabel(QStringLiteral("Node Address:"), this), 0, 0);
    grid->addWidget(m_display, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Maximum Node to Scan:"), this), 1, 0);
    grid->addWidget(m_maxNode, 1, 1);
    grid->addWidget(m_bar, 2, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Scanning Network, Please wait..."), this), 3, 0, 1, 2);
    grid->addWidget(cancel, 4, 1, Qt::AlignRight);
    connect(cancel, &QPushButton::clicked, this, &NetworkScanWindow::cancelScan);
    // The scan calls back into the window for each address; the hook captures this, so it has to
    // be cleared before the window goes.
    m_scan.hooks().showProgress = [this](int address, int maximum) { showProgress(address, maximum); };
}

NetworkScanWindow::~NetworkScanWindow()
{
    // Stops a scan that outlives the window from calling a destroyed object.
    m_scan.hooks().showProgress = nullptr;
}

void NetworkScanWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // m_started makes sure a second showing does not start a second scan.
    if (!m_started) {
        m_started = true;
        // A zero-delay timer lets the window paint before the scan, which holds the event loop
        // until it returns.
        QTimer::singleShot(0, this, &NetworkScanWindow::startScan);
    }
}

void NetworkScanWindow::showProgress(int address, int maximum)
{
    m_display->display(address);
    m_maxNode->setText(QString::number(maximum));
    // The range follows the maximum on each call, e.g. address 12 of maximum 31 fills about 39 %.
    m_bar->setRange(0, maximum);
    m_bar->setValue(address);
}

void NetworkScanWindow::startScan()
{
    m_scan.ScanNetwork();
    // A cancel during the scan has already closed the dialog as rejected, so only a scan that ran
    // to its end accepts.
    if (isVisible())
        done(QDialog::Accepted);
}

void NetworkScanWindow::cancelScan()
{
    // The stop request is made first, then the dialog closes at once without waiting for the scan
    // to end.
    m_scan.requestCancel();
    done(QDialog::Rejected);
}

} // namespace kx
