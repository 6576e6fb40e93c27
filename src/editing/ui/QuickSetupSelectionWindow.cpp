/*
 * Asks whether the quick setup should run online or offline and reports the answer as the dialog's
 * result code. Each of the three buttons ends the dialog through done() with a QuickSetupStart
 * value, so the caller can tell offline, online and cancel apart from exec()'s return. Escape or
 * the title-bar close go through QDialog's reject instead.
 */
#include "editing/ui/QuickSetupSelectionWindow.h"

#include "editing/QuickSetupStart.h"
#include "widgets/DialogParts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kx {

QuickSetupSelectionWindow::QuickSetupSelectionWindow(QWidget* parent) : QDialog(parent)
{
    auto* layout =
        setUpDialog(*this, QStringLiteral("TQSetupSelection"), QStringLiteral("Quick Setup Selection"));

    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("MainTitle"));
    QFont big = m_title->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    m_title->setFont(big);
    layout->addWidget(m_title);

    // The leading spaces of some entries are removed by trimmed() below before the text is shown.
    const char* const lines[] = {
        "The wizard allows you to setup your drive in less than one minute by using",
        " easy predefined steps. After completing the quick setup you have a choice",
        "of saving the data entered to disk, transmitting the data to the drive or",
        " updating the programs parameter table.",
        "Please select ONLINE to configure a drive currently connected to this program",
        "or OFFLINE to run the quick setup and use the setup file later when you connect",
        "to a drive."};
    // The bound 7 matches the entry count of lines; at i == 4 a gap separates the "Please select
    // ONLINE..." paragraph from the description above it.
    for (int i = 0; i < 7; ++i) {
        if (i == 4)
            layout->addSpacing(8);
        auto* line = new QLabel(QString::fromLatin1(lines[i]).trimmed(), this);
        // The object names are one-based: Label1 to Label7.
        line->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        layout->addWidget(line);
    }
    layout->addSpacing(12);

    auto* buttons = new QHBoxLayout;
    // Builds one button wired to a member slot and appends it to the row; it returns the button so
    // the ONLINE one can be made default afterwards.
    auto addButton = [this, buttons](const char* name, const char* text,
                                     void (QuickSetupSelectionWindow::*slot)()) {
        auto* b = new QPushButton(QString::fromLatin1(text), this);
        b->setObjectName(QLatin1String(name));
        b->setMinimumWidth(110);
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
        return b;
    };
    addButton("OfflineSetup", "OFFLINE", &QuickSetupSelectionWindow::chooseOffline);
    QPushButton* online = addButton("OnlineSetup", "ONLINE", &QuickSetupSelectionWindow::chooseOnline);
    // The stretch pushes Cancel to the right, away from the two setup choices.
    buttons->addStretch();
    addButton("CancelWizard", "&Cancel", &QuickSetupSelectionWindow::cancelWizard);
    layout->addLayout(buttons);
    // Enter picks ONLINE.
    online->setDefault(true);
}

void QuickSetupSelectionWindow::showEvent(QShowEvent* event)
{
    // The title is set on every showing rather than once in the constructor.
    m_title->setText(QStringLiteral("Welcome to the KX300 configuration wizard"));
    QDialog::showEvent(event);
}

void QuickSetupSelectionWindow::chooseOffline()
{
    done(QuickSetupStart::Offline);
}

void QuickSetupSelectionWindow::chooseOnline()
{
    done(QuickSetupStart::Online);
}

void QuickSetupSelectionWindow::cancelWizard()
{
    done(QuickSetupStart::Cancel);
}

} // namespace kx
