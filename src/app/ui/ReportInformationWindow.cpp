#include "app/ui/ReportInformationWindow.h"

#include "app/AppContext.h"
#include "app/ShellState.h"
#include "files/ProjectInformation.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kx {

ReportInformationWindow::ReportInformationWindow(AppContext& context, QWidget* parent)
    : QDialog(parent), m_ctx(context)
{
    setObjectName(QStringLiteral("TUserInformation2"));
    setWindowTitle(QStringLiteral("Report Information"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Additional Information:"), this));
    m_info = new QPlainTextEdit(this);
    m_info->setObjectName(QStringLiteral("AdditionalInformation"));
    connect(m_info, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = m_info->toPlainText();
        if (text.size() > ProjectInformation::kMaxText) {
            const QSignalBlocker block(m_info);
            m_info->setPlainText(text.left(ProjectInformation::kMaxText));
            m_info->moveCursor(QTextCursor::End);
        }
    });
    layout->addWidget(m_info, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_accept = new QPushButton(QStringLiteral("&Accept"), this);
    m_accept->setObjectName(QStringLiteral("AcceptButton"));
    m_close = new QPushButton(QStringLiteral("&Close"), this);
    m_close->setObjectName(QStringLiteral("CloseButton"));
    m_cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("CancelButton"));
    for (QPushButton* b : {m_accept, m_close, m_cancel})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(m_accept, &QPushButton::clicked, this, &ReportInformationWindow::acceptInput);
    connect(m_close, &QPushButton::clicked, this, &ReportInformationWindow::acceptInput);
    connect(m_cancel, &QPushButton::clicked, this, &ReportInformationWindow::cancelInput);
    resize(480, 320);
}

void ReportInformationWindow::setViewOnly(bool viewOnly)
{
    m_viewOnly = viewOnly;
    m_accept->setVisible(!viewOnly);
    m_cancel->setVisible(!viewOnly);
    m_info->setReadOnly(viewOnly);
}

void ReportInformationWindow::showEvent(QShowEvent* event)
{
    m_info->setPlainText(m_ctx.state.reportInformation);
    QDialog::showEvent(event);
}

void ReportInformationWindow::acceptInput()
{
    if (!m_viewOnly) {
        m_ctx.state.reportInformation = m_info->toPlainText();
        m_ctx.state.printReportInformation = true;
    }
    accept();
}

void ReportInformationWindow::cancelInput()
{
    m_ctx.state.printReportInformation = false;
    reject();
}

} // namespace kx
