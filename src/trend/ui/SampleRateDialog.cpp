/*
 * Edits a signed 16-bit sample count that is always shown in unsigned form. Keys typed into the
 * box pass an event filter; Enter and leaving the box both run takeEntry, which parses through
 * SampleRate::parseCustom and rewrites the text, and Accept takes the entry as if leaving before
 * closing. value() returns the last parsed value, so an entry confirmed by Enter or focus loss is
 * already held before Accept.
 */
#include "trend/ui/SampleRateDialog.h"

#include "trend/SampleRate.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kx {

SampleRateDialog::SampleRateDialog(qint16 value, QWidget* parent) : QDialog(parent), m_value(value)
{
    setObjectName(QStringLiteral("TSMP"));
    setWindowTitle(QStringLiteral("Sample Rate"));
    // The quint16 cast shows a stored -1 as 65535.
    m_edit = new QLineEdit(QString::number(quint16(value)), this);
    m_edit->setObjectName(QStringLiteral("SAMPLER"));
    // Typing stops at 4 characters (the filter below); the box itself holds 5, so a negative entry's
    // unsigned form (-1 gives 65535 cycles) is shown whole and read back whole when the box is left.
    m_edit->setMaxLength(5);
    m_edit->setToolTip(QStringLiteral("1 out of n Samples is stored"));
    m_edit->installEventFilter(this);
    auto* accept = new QPushButton(QStringLiteral("&Accept"), this);
    accept->setObjectName(QStringLiteral("AcceptB"));
    // Accept is not an auto-default button, so Enter is not routed to it; the filter below takes
    // Enter in the box.
    accept->setAutoDefault(false);
    connect(accept, &QPushButton::clicked, this, [this] {
        // The entry is taken first so text typed but never confirmed still reaches value().
        takeEntry(true);
        QDialog::accept();
    });
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("1/n Samples"), this));
    row->addWidget(m_edit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(accept, 0, Qt::AlignRight);
}

void SampleRateDialog::takeEntry(bool leaving)
{
    m_value = SampleRate::parseCustom(m_edit->text(), leaving);
    m_edit->setText(QString::number(quint16(m_value)));
}

bool SampleRateDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            takeEntry(false);
            return true;
        }
        const QString text = key->text();
        const bool editing = key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Left ||
                             key->key() == Qt::Key_Right || key->key() == Qt::Key_Tab;
        // Only digits and '-' are let through; keys with empty text, such as Shift or Delete, pass
        // unchecked.
        if (!editing && !text.isEmpty() && !(text.at(0).isDigit() || text == QLatin1String("-")))
            return true;
        // Counts what remains after the selection is replaced: "1234" with "23" selected leaves 2,
        // so a digit may be typed; a full five-character "65535" admits no typing until text is
        // deleted or selected.
        if (!editing && !text.isEmpty() && m_edit->text().size() - m_edit->selectedText().size() >= kTyped)
            return true;
    } else if (watched == m_edit && event->type() == QEvent::FocusOut) {
        // The event is still passed on below, so the line edit handles its own focus loss too.
        takeEntry(true);
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace kx
