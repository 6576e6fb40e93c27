/*
 * Asks once which voltage class the program defaults follow, with two radio buttons and Accept.
 * The 60 Hz class is preselected at construction and again by showDefaultClassMode. Accept passes
 * the choice to FactoryDefaults::StoreDefaultClass and closes the dialog with the Accepted result.
 */
#include "transfer/ui/DriveInitializationWindow.h"

#include "transfer/FactoryDefaults.h"
#include "widgets/DialogParts.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kx {

DriveInitializationWindow::DriveInitializationWindow(SettingsStore& store, QWidget* parent)
    : QDialog(parent), m_store(store)
{
    auto* top = setUpDialog(*this, QStringLiteral("TINITMODE"), QStringLiteral("Select Default Class"));
    top->addWidget(new QLabel(
        QStringLiteral("All program default values will be set according to the voltage class."), this));
    m_50 = new QRadioButton(QStringLiteral("50Hz, 220/440V Class"), this);
    m_50->setObjectName(QStringLiteral("Motor_50Hz"));
    m_60 = new QRadioButton(QStringLiteral("60Hz, 230/460V Class"), this);
    m_60->setObjectName(QStringLiteral("Motor_60Hz"));
    m_60->setChecked(true);
    top->addWidget(m_50);
    top->addWidget(m_60);
    auto* accept =
        namedButton(QStringLiteral("&Accept"), QStringLiteral("Accept"), this, QStringLiteral("Initialize"));
    top->addWidget(accept, 0, Qt::AlignRight);
    connect(accept, &QPushButton::clicked, this, &DriveInitializationWindow::acceptInput);
}

void DriveInitializationWindow::showDefaultClassMode()
{
    m_60->setChecked(true);
}

void DriveInitializationWindow::acceptInput()
{
    // The flag is true for the 50 Hz class and false for the 60 Hz class.
    FactoryDefaults::StoreDefaultClass(m_store, m_50->isChecked());
    // Only Accept stores the choice; closing the dialog another way stores nothing.
    accept();
}

} // namespace kx
