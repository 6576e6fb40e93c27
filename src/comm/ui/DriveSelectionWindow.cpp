/*
 * Lets the user pick a firmware version and a drive rating from the lists in ProgramMemory, or
 * have DriveRecognition scan the drive. Each showing selects the positions stored in memory and
 * remembers them as the shown ones. Accept passes the chosen and shown positions to
 * AcceptSelection and closes only when that call succeeds. Cancel, Esc and the title bar all go
 * through cancelInput, which restores the shown positions and calls CancelSelection. When
 * StandardSoftware is set, the firmware box is disabled and forced to a fixed position.
 */
#include "comm/ui/DriveSelectionWindow.h"

#include "comm/DriveLink.h"
#include "comm/DrivePreferences.h"
#include "comm/DriveRecognition.h"
#include "model/FatalError.h"
#include "model/ProgramMemory.h"
#include "services/EventLog.h"
#include "services/PromptService.h"
#include "widgets/DialogParts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace kx {

DriveSelectionWindow::DriveSelectionWindow(ProgramMemory& memory, DriveRecognition& recognition,
                                           DriveLink& link, PromptService& prompt, EventLog& log,
                                           const DrivePreferences& preferences, QWidget* parent)
    : QDialog(parent), m_memory(memory), m_recognition(recognition), m_link(link), m_prompt(prompt),
      m_log(log), m_preferences(preferences)
{
    setObjectName(QStringLiteral("TCTRLMETH"));
    setWindowTitle(QStringLiteral("Drive Selection"));
    auto* grid = new QGridLayout(this);
    auto* intro =
        new QLabel(QStringLiteral("Select Drive Rating and Firmware Version then press Accept, or Click "
                                  "Scan Drive to perform automatic drive scan."),
                   this);
    intro->setWordWrap(true);
    grid->addWidget(intro, 0, 0, 1, 2);
    m_flash = new QComboBox(this);
    m_flash->setObjectName(QStringLiteral("FLASHNO"));
    m_flash->setMaxVisibleItems(8);
    m_driveType = new QComboBox(this);
    m_driveType->setObjectName(QStringLiteral("DriveType"));
    m_driveType->setMaxVisibleItems(12);
    grid->addWidget(new QLabel(QStringLiteral("Firmware Version"), this), 1, 0);
    grid->addWidget(m_flash, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Drive Rating"), this), 2, 0);
    grid->addWidget(m_driveType, 2, 1);
    auto* buttons = new QHBoxLayout;
    m_ok = namedButton(QStringLiteral("&Accept"), QStringLiteral("CtrlOK"), this);
    m_cancel = namedButton(QStringLiteral("&Cancel"), QStringLiteral("Cancel"), this);
    m_scan = namedButton(QStringLiteral("&Scan Drive"), QStringLiteral("ScanDrive"), this);
    m_help = namedButton(QStringLiteral("&help"), QStringLiteral("Help"), this);
    for (QPushButton* b : {m_ok, m_cancel, m_scan, m_help})
        buttons->addWidget(b);
    grid->addLayout(buttons, 3, 0, 1, 2);

    // The boxes are filled once here; later changes to the memory lists do not reach them.
    for (int i = 0; i < memory.firmwareList.count(); ++i)
        m_flash->addItem(memory.firmwareList.text(i));
    for (int i = 0; i < memory.driveModels.count(); ++i)
        m_driveType->addItem(memory.driveModels.textAt(i));
    // An empty list is reported through fatalError, with one message for each list.
    if (m_flash->count() == 0)
        fatalError(QStringLiteral("No Firmware Version Available!"));
    if (m_driveType->count() == 0)
        fatalError(QStringLiteral("No Drive Models Available!"));
    m_flash->setCurrentIndex(0);
    m_driveType->setCurrentIndex(0);
    // Constructing the window resets the program's firmware selection to the first entry.
    m_memory.selection.FirmwareIndex = 0;

    connect(m_ok, &QPushButton::clicked, this, &DriveSelectionWindow::acceptSelection);
    connect(m_cancel, &QPushButton::clicked, this, &DriveSelectionWindow::cancelInput);
    connect(m_scan, &QPushButton::clicked, this, &DriveSelectionWindow::scanDrive);
    connect(m_help, &QPushButton::clicked, this, [this] {
        if (showHelp)
            showHelp(QStringLiteral("Selecting_drive_type"));
    });
}

DriveSelectionWindow::~DriveSelectionWindow() = default;

void DriveSelectionWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Runs after the base showEvent, on every showing and not only the first.
    prepareToShow();
}

void DriveSelectionWindow::prepareToShow()
{
    m_flash->setCurrentIndex(m_memory.selection.FirmwareIndex);
    m_driveType->setCurrentIndex(m_memory.selection.DriveTypeIndex);
    // The shown positions are taken before the StandardSoftware override below, so Cancel restores
    // the memory's positions, not the forced one.
    m_shownFirmware = m_flash->currentIndex();
    m_shownDriveType = m_driveType->currentIndex();
    m_cancelMark = true;
    m_flash->setEnabled(!m_preferences.StandardSoftware);
    if (m_preferences.StandardSoftware)
        m_flash->setCurrentIndex(m_preferences.TransparentSoftware ? 1 : 0);
}

void DriveSelectionWindow::selectPositions(int firmwarePosition, int driveTypeIndex)
{
    // A negative position leaves that box as it is.
    if (firmwarePosition >= 0)
        m_flash->setCurrentIndex(firmwarePosition);
    if (driveTypeIndex >= 0)
        m_driveType->setCurrentIndex(driveTypeIndex);
}

void DriveSelectionWindow::setScanButtonsEnabled(bool enabled)
{
    // Help and the two boxes are left alone here.
    for (QPushButton* b : {m_ok, m_cancel, m_scan})
        b->setEnabled(enabled);
}

void DriveSelectionWindow::scanDrive()
{
    // When offline, No ends without a scan. Yes opens the serial setup if that hook is set, and
    // the scan then runs whether or not the link came online.
    if (!m_link.Online()) {
        if (m_prompt.message(PromptKind::Confirmation,
                             QStringLiteral("You are currently OFFLINE!, would you like to go ONLINE?"),
                             PromptButtons::YesNo) != PromptAnswer::Yes)
            return;
        if (openSerialSetup)
            openSerialSetup();
    }
    for (QWidget* w :
         {static_cast<QWidget*>(m_ok), static_cast<QWidget*>(m_cancel), static_cast<QWidget*>(m_scan),
          static_cast<QWidget*>(m_help), static_cast<QWidget*>(m_flash), static_cast<QWidget*>(m_driveType)})
        w->setEnabled(false);
    // The scan runs with every control disabled. Afterwards the firmware box is enabled only when
    // StandardSoftware is off.
    m_recognition.ScanDrive(ScanMode::Window);
    for (QWidget* w :
         {static_cast<QWidget*>(m_ok), static_cast<QWidget*>(m_cancel), static_cast<QWidget*>(m_scan),
          static_cast<QWidget*>(m_help), static_cast<QWidget*>(m_driveType)})
        w->setEnabled(true);
    m_flash->setEnabled(!m_preferences.StandardSoftware);
}

void DriveSelectionWindow::acceptSelection()
{
    // A false result keeps the window open with the cancel mark still set.
    if (!m_recognition.AcceptSelection(m_flash->currentIndex(), m_driveType->currentIndex(), m_shownFirmware,
                                       m_shownDriveType, m_log))
        return;
    m_cancelMark = false;
    accept();
}

void DriveSelectionWindow::cancelInput()
{
    m_flash->setCurrentIndex(m_shownFirmware);
    m_driveType->setCurrentIndex(m_shownDriveType);
    m_recognition.CancelSelection(m_shownFirmware, m_shownDriveType);
    // Calls the base reject directly, because this class's reject override calls cancelInput.
    QDialog::reject();
}

} // namespace kx
