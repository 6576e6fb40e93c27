/*
 * Asks the user how to go on after a communication error, through a modal window with Retry, Abort
 * and Ignore. ask sets the message and whether Ignore may be used, runs runModal, and turns the
 * pressed button into a CommErrorChoice. Retry and Abort are stored in m_choice, which keeps its
 * value between calls. Ignore only raises a flag, which ask resets each time.
 */
#include "comm/ui/CommErrorWindow.h"

#include "widgets/DialogParts.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kx {

CommErrorWindow::CommErrorWindow(QWidget* parent) : QDialog(parent)
{
    // The layout returned here receives the red band, the message and the button row, in that
    // order.
    auto* top = setUpDialog(*this, QStringLiteral("TERRFORM"), QStringLiteral("Error Detected"));
    auto* band = new QLabel(QStringLiteral("Communication Error"), this);
    band->setObjectName(QStringLiteral("Band"));
    band->setAlignment(Qt::AlignCenter);
    band->setStyleSheet(QStringLiteral("background:#c00000; color:white; font-weight:bold; padding:6px;"));
    top->addWidget(band);
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("ErrMes2"));
    m_message->setWordWrap(true);
    m_message->setMinimumWidth(320);
    m_message->setMinimumHeight(60);
    top->addWidget(m_message);

    auto* buttons = new QHBoxLayout;
    m_retry = new QPushButton(QStringLiteral("&Retry"), this);
    m_retry->setObjectName(QStringLiteral("RetryB"));
    m_retry->setToolTip(QStringLiteral("Send command again"));
    m_abort = new QPushButton(QStringLiteral("&Abort"), this);
    m_abort->setObjectName(QStringLiteral("AbortB"));
    m_abort->setToolTip(QStringLiteral("Abort transmission"));
    m_ignore = new QPushButton(QStringLiteral("&Ignore"), this);
    m_ignore->setObjectName(QStringLiteral("Ignore"));
    m_ignore->setToolTip(QStringLiteral("Ignore error and continue"));
    // Retry is the default button, so Enter repeats the exchange.
    m_retry->setDefault(true);
    buttons->addWidget(m_retry);
    buttons->addWidget(m_abort);
    buttons->addWidget(m_ignore);
    top->addLayout(buttons);

    connect(m_retry, &QPushButton::clicked, this, &CommErrorWindow::retryExchange);
    connect(m_abort, &QPushButton::clicked, this, &CommErrorWindow::abortExchange);
    connect(m_ignore, &QPushButton::clicked, this, &CommErrorWindow::ignoreError);
}

void CommErrorWindow::keyPressEvent(QKeyEvent* event)
{
    // Esc presses Abort; only the title bar closes without a new choice.
    if (event->key() == Qt::Key_Escape) {
        // Esc goes through abortExchange instead of QDialog's reject, so it records Abort. A
        // title-bar close records nothing, and ask then returns the previous m_choice.
        abortExchange();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CommErrorWindow::retryExchange()
{
    m_choice = CommErrorChoice::Retry;
    done(QDialog::Accepted);
}

void CommErrorWindow::abortExchange()
{
    m_choice = CommErrorChoice::Abort;
    done(QDialog::Accepted);
}

void CommErrorWindow::ignoreError()
{
    // m_choice is left untouched, so ask decides between Ignore and the stored choice.
    m_ignored = true;
    done(QDialog::Accepted);
}

CommErrorChoice CommErrorWindow::ask(const QString& text, bool ignoreEnabled)
{
    m_ignore->setEnabled(ignoreEnabled);
    m_ignored = false;
    m_message->setText(text);
    runModal(*this);
    // Ignore counts only while enabled. If the previous call ended in Abort and the window is now
    // closed by its title bar, ask returns Abort again.
    if (m_ignored && ignoreEnabled)
        return CommErrorChoice::Ignore;
    return m_choice;
}

} // namespace kx
