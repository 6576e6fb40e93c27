/*
 * Shows the drive type and firmware text passed to showResult, in a window that stays above the
 * others. Close reports the inverse of the check box through storeShowAgain, if one is set, and
 * then accepts.
 */
#include "comm/ui/DriveRecognitionWindow.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace kx {

DriveRecognitionWindow::DriveRecognitionWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TWinV"));
    setWindowTitle(QStringLiteral("Automatic drive recognition"));
    // Keeps the result above other windows.
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* grid = new QGridLayout(this);
    m_driveType = new QLabel(this);
    m_driveType->setObjectName(QStringLiteral("DTLABEL"));
    m_firmware = new QLabel(this);
    m_firmware->setObjectName(QStringLiteral("FVLABEL"));
    for (QLabel* l : {m_driveType, m_firmware})
        l->setStyleSheet(QStringLiteral("font-weight:bold;"));
    grid->addWidget(new QLabel(QStringLiteral("Drive Type:"), this), 0, 0);
    grid->addWidget(m_driveType, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Firmware Version:"), this), 1, 0);
    grid->addWidget(m_firmware, 1, 1);
    m_dontShow = new QCheckBox(QStringLiteral("Don't show this dialog window next time."), this);
    m_dontShow->setObjectName(QStringLiteral("ShowDialog"));
    grid->addWidget(m_dontShow, 2, 0, 1, 2);
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("CloseB"));
    close->setDefault(true);
    grid->addWidget(close, 3, 1, Qt::AlignRight);
    connect(close, &QPushButton::clicked, this, &DriveRecognitionWindow::closeWindow);
}

void DriveRecognitionWindow::showResult(const QString& driveTypeText, const QString& firmwareText)
{
    m_driveType->setText(driveTypeText);
    m_firmware->setText(firmwareText);
}

void DriveRecognitionWindow::closeWindow()
{
    // The hook is optional. An unchecked box passes true, meaning show next time. Esc or the title
    // bar go through QDialog's reject, which skips this call, so nothing is stored.
    if (storeShowAgain)
        storeShowAgain(!m_dontShow->isChecked());
    accept();
}

} // namespace kx
