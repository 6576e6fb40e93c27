/*
 * Shows one terminal's name, what program memory programs it for and its description in three
 * bold, word-wrapped, mouse-selectable labels, with a Close button and a "Change setting" button
 * that can be hidden. A caller fills it with setTexts, runs it modally, then reads changeSetting
 * to learn whether the user asked for the parameter table. Only that button accepts the dialog and
 * sets the flag; Close rejects it and clears the flag.
 */
#include "editing/ui/TerminalDialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kx {

namespace {

QLabel* textLabel(const char* name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    // Plain text makes any markup-like characters in terminal texts show literally instead of
    // being rendered as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

} // namespace

TerminalDialog::TerminalDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TDlg1"));
    setWindowTitle(QStringLiteral("Visual Setup"));
    // The object names given here are the ones a findChild lookup or an accessibility tool sees,
    // so they are kept as they stand.
    m_terminal = textLabel("TERMINALTEXT", this);
    m_programmedFor = textLabel("TERMINALPROGRAMMEDFOR", this);
    m_description = textLabel("TERMINALDESCRIPTION", this);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Terminal: "), m_terminal);
    form->addRow(QStringLiteral("Programmed for: "), m_programmedFor);
    form->addRow(QStringLiteral("Description:"), m_description);

    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("F3OK"));
    close->setToolTip(QStringLiteral("Close dialog window and return to visual setup screen"));
    m_change = new QPushButton(QStringLiteral("&Change setting "), this);
    m_change->setObjectName(QStringLiteral("PRGBUTTON"));
    m_change->setToolTip(QStringLiteral("Go to parameter table"));
    connect(close, &QPushButton::clicked, this, &TerminalDialog::closeDialog);
    connect(m_change, &QPushButton::clicked, this, &TerminalDialog::changeSettingAndClose);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_change);
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch();
    layout->addLayout(buttons);
    setMinimumWidth(560);
}

void TerminalDialog::setTexts(const QString& terminal, const QString& programmedFor,
                              const QString& description, bool offerChange)
{
    m_terminal->setText(terminal);
    m_programmedFor->setText(programmedFor);
    m_description->setText(description);
    // With the button hidden, Close and the window frame are the only ways out, so changeSetting
    // stays false for terminals that have no parameter to open.
    m_change->setVisible(offerChange);
    m_changeSetting = false;
}

void TerminalDialog::showEvent(QShowEvent* event)
{
    // Clearing the flag again at show time keeps an answer from the previous run from carrying
    // over when the dialog is shown without a fresh setTexts call.
    m_changeSetting = false;
    QDialog::showEvent(event);
}

void TerminalDialog::closeDialog()
{
    m_changeSetting = false;
    reject();
}

void TerminalDialog::changeSettingAndClose()
{
    m_changeSetting = true;
    accept();
}

} // namespace kx
