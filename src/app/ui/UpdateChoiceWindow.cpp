/*
 * Builds the one-time automatic-update dialog: a bold title, two radio buttons that turn the
 * update notification on or off, a note and a Close button that accepts the dialog. The caller
 * reads the choice afterwards through enableUpdates, which only reports whether Yes is checked.
 * Because Yes is checked at construction, closing the dialog without touching the buttons counts
 * as enabling.
 */
#include "app/ui/UpdateChoiceWindow.h"

#include "widgets/DialogParts.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kx {

UpdateChoiceWindow::UpdateChoiceWindow(QWidget* parent) : QDialog(parent)
{
    auto* layout =
        setUpDialog(*this, QStringLiteral("TAutoUpdateSelection"), QStringLiteral("Automatic Updates"));
    auto* title = new QLabel(QStringLiteral("KX300 Link Software"), this);
    title->setObjectName(QStringLiteral("SoftwareTitle"));
    QFont f = title->font();
    f.setBold(true);
    // Scales the inherited size, so the title stays 30% larger than the body text whatever the
    // default font is; for example, 9 pt becomes 11.7 pt.
    f.setPointSizeF(f.pointSizeF() * 1.3);
    title->setFont(f);
    layout->addWidget(title);
    m_yes = new QRadioButton(QStringLiteral("Yes, I would like to enable the automatic update notification."),
                             this);
    m_yes->setObjectName(QStringLiteral("YesButton"));
    m_no = new QRadioButton(
        QStringLiteral("No, I would like to check for updates manually. (See info below)"), this);
    m_no->setObjectName(QStringLiteral("NoButton"));
    m_yes->setChecked(true);
    layout->addWidget(m_yes);
    layout->addWidget(m_no);
    auto* info = new QLabel(
        QStringLiteral("The program only looks for a newer version and tells you; it never installs "
                       "anything by itself. You can check at any time with \"Check for updates\" "
                       "in the Help menu, and change this choice in the program setup."),
        this);
    info->setWordWrap(true);
    layout->addWidget(info);
    auto* close = namedButton(QStringLiteral("&Close"), QStringLiteral("CloseButton"), this);
    // Close accepts and Escape rejects, but enableUpdates reads only the radio buttons, so the
    // dialog's result code carries no choice.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(close, 0, Qt::AlignRight);
}

bool UpdateChoiceWindow::enableUpdates() const
{
    return m_yes->isChecked();
}

} // namespace kx
