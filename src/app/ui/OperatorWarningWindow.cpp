/*
 * Shows a warning dialog whose "Do not display this warning" box is tied to the OperatorWarning
 * preference. Each showing sets the box from the preference, and Close stores the inverted box
 * state back and then accepts.
 */
#include "app/ui/OperatorWarningWindow.h"

#include "app/AppContext.h"
#include "app/Preferences.h"
#include "services/SettingsStore.h"
#include "widgets/DialogParts.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace kx {

OperatorWarningWindow::OperatorWarningWindow(AppContext& context, QWidget* parent)
    : QDialog(parent), m_ctx(context)
{
    auto* layout = setUpDialog(*this, QStringLiteral("TWarning"), QStringLiteral("Warning"));
    auto* row = new QHBoxLayout;
    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(40, 40));
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* text =
        new QLabel(QStringLiteral("Make sure it is safe to control the drive(s) with this program."), this);
    text->setWordWrap(true);
    row->addWidget(text, 1);
    layout->addLayout(row);
    m_dontShow = new QCheckBox(QStringLiteral("Do not display this warning"), this);
    m_dontShow->setObjectName(QStringLiteral("DontShowBox"));
    layout->addWidget(m_dontShow);
    auto* close = namedButton(QStringLiteral("&Close"), QStringLiteral("CloseButton"), this);
    connect(close, &QPushButton::clicked, this, &OperatorWarningWindow::acknowledge);
    layout->addWidget(close, 0, Qt::AlignRight);
}

void OperatorWarningWindow::showEvent(QShowEvent* event)
{
    // The box is the negation of the flag: a stored OperatorWarning of true shows the box
    // unchecked, so the warning keeps appearing.
    m_dontShow->setChecked(!m_ctx.prefs.OperatorWarning);
    QDialog::showEvent(event);
}

void OperatorWarningWindow::acknowledge()
{
    // Stored before accept(), so the preference is already written when the caller's exec()
    // returns. Esc or the title-bar close call reject() instead and store nothing.
    m_ctx.prefs.store(m_ctx.settings, &Preferences::OperatorWarning, !m_dontShow->isChecked());
    accept();
}

} // namespace kx
