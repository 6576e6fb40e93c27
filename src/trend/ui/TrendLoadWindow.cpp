/*
 * Shows a non-modal progress window while a recording is read. The caller feeds setProgress, which
 * clamps the value to the bar's 0..100 range, and may switch on the application-wide wait cursor.
 * m_waitCursor records whether this window pushed that override, so closing or destroying the
 * window pops it at most once. Abort emits abortRequested before it closes, so listeners hear of
 * the abort first.
 */
#include "trend/ui/TrendLoadWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace kx {

TrendLoadWindow::TrendLoadWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TLoadTrendWindow"));
    setWindowTitle(QStringLiteral("Trend Recorder"));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Please wait loading Trend Recorder file..."), this));
    layout->addWidget(new QLabel(QStringLiteral("Progress"), this));
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("LoadBar"));
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    layout->addWidget(m_bar);
    auto* abort = new QPushButton(QStringLiteral("&Abort"), this);
    abort->setObjectName(QStringLiteral("AbortB"));
    abort->setToolTip(QStringLiteral("Abort transmission!"));
    abort->setAutoDefault(false);
    connect(abort, &QPushButton::clicked, this, &TrendLoadWindow::abortLoading);
    layout->addWidget(abort, 0, Qt::AlignRight);
}

TrendLoadWindow::~TrendLoadWindow()
{
    // The override cursor is a stack, so it is popped only when this window pushed one. Other
    // overrides stay intact.
    if (m_waitCursor)
        QApplication::restoreOverrideCursor();
}

void TrendLoadWindow::setProgress(int percent)
{
    // For example, 130 shows as 100 and -5 shows as 0.
    m_bar->setValue(qBound(0, percent, 100));
}

int TrendLoadWindow::progress() const
{
    return m_bar->value();
}

void TrendLoadWindow::abortLoading()
{
    emit abortRequested();
    close();
}

void TrendLoadWindow::showWaitCursor()
{
    // A second push would need a second restore, and only one is ever made.
    if (m_waitCursor)
        return;
    m_waitCursor = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void TrendLoadWindow::closeEvent(QCloseEvent* event)
{
    if (m_waitCursor) {
        // The flag is cleared first, so the destructor does not restore the cursor a second time.
        m_waitCursor = false;
        QApplication::restoreOverrideCursor();
    }
    QDialog::closeEvent(event);
}

} // namespace kx
