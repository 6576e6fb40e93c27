/*
 * Edits the project name, user name and additional text held in the shared state's Information.
 * Each showing copies the state into the fields and marks the dialog cancelled. Only acceptInput,
 * reached through Accept or Close, writes the fields back through setFromTyped and clears that
 * mark. setAfterLoad picks which button set is visible: Accept and Cancel, or Close alone.
 */
#include "app/ui/ProjectInformationWindow.h"

#include "app/AppContext.h"
#include "app/ShellState.h"
#include "widgets/DialogParts.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kx {

ProjectInformationWindow::ProjectInformationWindow(AppContext& context, QWidget* parent)
    : QDialog(parent), m_ctx(context)
{
    auto* layout =
        setUpDialog(*this, QStringLiteral("TUserInformation"), QStringLiteral("Project Information"));
    auto* form = new QFormLayout;
    m_project = new QLineEdit(this);
    m_project->setObjectName(QStringLiteral("ProjectName"));
    // The line edit stops typing and pasting at kMaxName characters; the user name below gets the
    // same cap.
    m_project->setMaxLength(ProjectInformation::kMaxName);
    m_user = new QLineEdit(this);
    m_user->setObjectName(QStringLiteral("UserName"));
    m_user->setMaxLength(ProjectInformation::kMaxName);
    form->addRow(QStringLiteral("Project Name:"), m_project);
    form->addRow(QStringLiteral("User Name:"), m_user);
    layout->addLayout(form);
    auto* infoLabel = new QLabel(QStringLiteral("Additional Information:"), this);
    layout->addWidget(infoLabel);
    m_info = new QPlainTextEdit(this);
    infoLabel->setBuddy(m_info);
    m_info->setObjectName(QStringLiteral("AdditionalInformation"));
    limitPlainText(m_info, ProjectInformation::kMaxText);
    layout->addWidget(m_info, 1);

    m_accept = namedButton(QStringLiteral("&Accept"), QStringLiteral("AcceptButton"), this);
    m_cancel = namedButton(QStringLiteral("&Cancel"), QStringLiteral("CancelButton"), this);
    m_close = namedButton(QStringLiteral("&Close"), QStringLiteral("CloseButton"), this);
    // Hidden until setAfterLoad(true); Close runs the same slot as Accept.
    m_close->hide();
    layout->addLayout(rightAlignedButtons({m_accept, m_cancel, m_close}));
    connect(m_accept, &QPushButton::clicked, this, &ProjectInformationWindow::acceptInput);
    connect(m_close, &QPushButton::clicked, this, &ProjectInformationWindow::acceptInput);
    connect(m_cancel, &QPushButton::clicked, this, &ProjectInformationWindow::cancelInput);
    resize(520, 420);
}

void ProjectInformationWindow::setAfterLoad(bool afterLoad)
{
    m_accept->setVisible(!afterLoad);
    m_cancel->setVisible(!afterLoad);
    m_close->setVisible(afterLoad);
}

void ProjectInformationWindow::showEvent(QShowEvent* event)
{
    // Only Accept (or Close after a load) confirms: Esc and the close box cancel.
    m_cancelled = true;
    // The fields are refilled from the state on every showing, so text typed before a cancel is
    // gone next time.
    const ProjectInformation& info = m_ctx.state.Information;
    m_project->setText(info.ProjectName);
    m_user->setText(info.UserName);
    // InfoLines are joined with newlines into one editable text; setFromTyped later receives the
    // whole text back.
    m_info->setPlainText(info.InfoLines.join(QLatin1Char('\n')));
    QDialog::showEvent(event);
}

void ProjectInformationWindow::acceptInput()
{
    // Cleared before accept(), so a caller that reads cancelled() after exec() returns sees false.
    m_cancelled = false;
    m_ctx.state.Information.setFromTyped(m_project->text(), m_user->text(), m_info->toPlainText());
    accept();
}

void ProjectInformationWindow::cancelInput()
{
    // Set again even though showEvent already set it, so cancelled() reads true after Cancel in
    // every case.
    m_cancelled = true;
    reject();
}

} // namespace kx
