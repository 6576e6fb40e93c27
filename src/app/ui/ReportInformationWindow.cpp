/*
 * Edits the free text printed under a parameter report, kept in the shared state's
 * reportInformation together with the printReportInformation flag. Each showing loads the stored
 * text. Accept or Close stores the text and turns printing on, unless the window is view-only.
 * Cancel turns printing off and leaves the text untouched.
 */
#include "app/ui/ReportInformationWindow.h"

#include "app/AppContext.h"
#include "app/ShellState.h"
#include "files/ProjectInformation.h"
#include "widgets/DialogParts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kx {

ReportInformationWindow::ReportInformationWindow(AppContext& context, QWidget* parent)
    : QDialog(parent), m_ctx(context)
{
    auto* layout =
        setUpDialog(*this, QStringLiteral("TUserInformation2"), QStringLiteral("Report Information"));
    layout->addWidget(new QLabel(QStringLiteral("Additional Information:"), this));
    m_info = new QPlainTextEdit(this);
    m_info->setObjectName(QStringLiteral("AdditionalInformation"));
    limitPlainText(m_info, ProjectInformation::kMaxText);
    layout->addWidget(m_info, 1);
    m_accept = namedButton(QStringLiteral("&Accept"), QStringLiteral("AcceptButton"), this);
    m_close = namedButton(QStringLiteral("&Close"), QStringLiteral("CloseButton"), this);
    m_cancel = namedButton(QStringLiteral("&Cancel"), QStringLiteral("CancelButton"), this);
    layout->addLayout(rightAlignedButtons({m_accept, m_close, m_cancel}));
    connect(m_accept, &QPushButton::clicked, this, &ReportInformationWindow::acceptInput);
    connect(m_close, &QPushButton::clicked, this, &ReportInformationWindow::acceptInput);
    connect(m_cancel, &QPushButton::clicked, this, &ReportInformationWindow::cancelInput);
    resize(480, 320);
}

// Close is never hidden here; in view-only mode it is the only button left, and acceptInput then
// stores nothing.
void ReportInformationWindow::setViewOnly(bool viewOnly)
{
    m_viewOnly = viewOnly;
    m_accept->setVisible(!viewOnly);
    m_cancel->setVisible(!viewOnly);
    m_info->setReadOnly(viewOnly);
}

void ReportInformationWindow::showEvent(QShowEvent* event)
{
    // Refilled on every showing, so edits dropped by Cancel or Esc do not reappear.
    m_info->setPlainText(m_ctx.state.reportInformation);
    QDialog::showEvent(event);
}

void ReportInformationWindow::acceptInput()
{
    // In view-only mode Close leaves both the text and the print flag unchanged.
    if (!m_viewOnly) {
        m_ctx.state.reportInformation = m_info->toPlainText();
        m_ctx.state.printReportInformation = true;
    }
    accept();
}

// Only the Cancel button clears printing; Esc and the title-bar close call reject() directly and
// leave printReportInformation as it was.
void ReportInformationWindow::cancelInput()
{
    m_ctx.state.printReportInformation = false;
    reject();
}

} // namespace kx
