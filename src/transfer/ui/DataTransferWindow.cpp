/*
 * Implements the progress dialog the transfer engine drives through TransferProgress: an info
 * line, parameter and value labels, a percent bar and an Abort button. The window never stops a
 * transfer itself. Abort, closing it, or answering Yes to the focus-loss question all set the
 * engine's abort flag. m_hidden follows whether the window is meant to be hidden, so focus checks
 * are skipped while it is; m_asking keeps the focus question from being asked twice at once.
 * SetTransferMax must come before SetTransferStep, or steps are ignored.
 */
#include "transfer/ui/DataTransferWindow.h"

#include "services/PromptService.h"
#include "transfer/TransferEngine.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <cmath>

namespace kx {

DataTransferWindow::DataTransferWindow(TransferEngine& engine, PromptService& prompt, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      m_engine(engine), m_prompt(prompt)
{
    setObjectName(QStringLiteral("TStatusWin"));
    setWindowTitle(QStringLiteral("Data Transfer"));
    auto* grid = new QGridLayout(this);
    m_parameter = new QLabel(this);
    m_parameter->setObjectName(QStringLiteral("PINF"));
    m_parameter->setMinimumWidth(260);
    m_value = new QLabel(this);
    m_value->setObjectName(QStringLiteral("PV"));
    m_info = new QLabel(this);
    m_info->setObjectName(QStringLiteral("Transfer_Label"));
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("ProgressBar1"));
    m_bar->setRange(0, 100);
    auto* abort = new QPushButton(QStringLiteral("&Abort"), this);
    abort->setObjectName(QStringLiteral("Cancel"));
    abort->setToolTip(QStringLiteral("Abort transmission!"));
    grid->addWidget(m_info, 0, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Parameter:"), this), 1, 0);
    grid->addWidget(m_parameter, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Value:"), this), 2, 0);
    grid->addWidget(m_value, 2, 1);
    grid->addWidget(m_bar, 3, 0, 1, 2);
    grid->addWidget(abort, 4, 1, Qt::AlignRight);
    connect(abort, &QPushButton::clicked, this, &DataTransferWindow::abortTransfer);
    // The beep can be replaced or cleared; closeEvent calls it only when set.
    beep = [] { QApplication::beep(); };
}

void DataTransferWindow::ShowTransferWindow()
{
    // Cleared before showing so the activation changes caused by show() and activateWindow() are
    // already watched for focus loss.
    m_hidden = false;
    show();
    raise();
    activateWindow();
}

void DataTransferWindow::HideTransferWindow()
{
    // Marked first so the focus checks stop asking once the engine hides the window.
    m_hidden = true;
    hide();
}

void DataTransferWindow::SetTransferInfo(const QString& text)
{
    m_info->setText(text);
}

void DataTransferWindow::SetTransferStep(int i, const QString& valueText, const QString& parameterText)
{
    // A maximum of 0 means SetTransferMax has not been called yet; the step is dropped, leaving
    // bar and labels as they were, and no division by zero happens.
    if (m_max == 0)
        return;
    // Step i of m_max as a rounded percent: i = 3 of m_max = 8 gives 37.5, and lround turns that
    // into 38.
    m_bar->setValue(int(std::lround(double(i) / m_max * 100.0)));
    m_parameter->setText(parameterText);
    m_value->setText(valueText);
}

void DataTransferWindow::abortTransfer()
{
    m_engine.setTransferAbort(true);
}

void DataTransferWindow::closeEvent(QCloseEvent* event)
{
    // Closing always aborts. The abort flag is set before the beep and the confirmation message,
    // and the close is accepted, so the window cannot be kept open.
    m_engine.setTransferAbort(true);
    if (beep)
        beep();
    m_prompt.message(PromptKind::Confirmation, QStringLiteral("Data Transfer Aborted"));
    // Set so a focus-loss check already posted by the timer does not ask after the window closed.
    m_hidden = true;
    event->accept();
}

void DataTransferWindow::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Looked at once activation has settled: the error window of the link taking the focus
    // is part of the transfer, not the user turning away from it.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && !m_hidden && !m_asking)
        QTimer::singleShot(0, this, [this] {
            // Rechecked after the event loop has run: the window is still inactive and shown, no
            // modal dialog holds the focus, and the focus went to another of the program's windows
            // rather than to another application.
            if (!isActiveWindow() && !m_hidden && !QApplication::activeModalWidget() &&
                QApplication::activeWindow())
                handleFocusLoss();
        });
}

void DataTransferWindow::handleFocusLoss()
{
    if (m_hidden || m_asking)
        return;
    // Set before raise(), activateWindow() and the modal prompt, because each of these causes
    // activation changes that would otherwise post the question again.
    m_asking = true;
    raise();
    activateWindow();
    const bool abort = m_prompt.message(PromptKind::Confirmation, QStringLiteral("Abort Data Transfer?"),
                                        PromptButtons::YesNo) == PromptAnswer::Yes;
    m_asking = false;
    // A No answer leaves the transfer running and the window shown.
    if (abort) {
        m_engine.setTransferAbort(true);
        HideTransferWindow();
    }
}

} // namespace kx
