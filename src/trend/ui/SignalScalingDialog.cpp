/*
 * Edits one monitor slot's maximum and its active flag. The box starts from the scaling's values
 * for the slot, keys are filtered to digits and '.', Enter rewrites the text through
 * SignalScaling::parse and text, and leaving the box also applies SignalScaling::limit. Accept
 * takes the entry as if leaving, then passes the store, slot, box text and check state to
 * SignalScaling::acceptMonitor before closing; Cancel leaves the scaling as it was.
 */
#include "trend/ui/SignalScalingDialog.h"

#include "trend/SignalScaling.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kx {

// `slot` is used as an index at slot - 1, so it must lie in 1..6 like the scaling arrays.
SignalScalingDialog::SignalScalingDialog(SignalScaling& scaling, SettingsStore& store, int slot,
                                         QWidget* parent)
    : QDialog(parent), m_scaling(scaling), m_store(store), m_slot(slot), m_maximum(new QLineEdit(this)),
      m_active(new QCheckBox(QStringLiteral("Active"), this)), m_comment(new QLabel(this))
{
    setObjectName(QStringLiteral("TSCALE"));
    setWindowTitle(QStringLiteral("Monitor Signal %1 Scaling").arg(slot));
    setMinimumWidth(260); // room for the caption
    m_maximum->setObjectName(QStringLiteral("MaxL"));
    m_maximum->setText(SignalScaling::text(scaling.monitorMaximum[std::size_t(slot - 1)]));
    m_maximum->installEventFilter(this);
    m_active->setObjectName(QStringLiteral("CB1"));
    m_active->setChecked(scaling.monitorActive[std::size_t(slot - 1)]);
    m_comment->setObjectName(QStringLiteral("Comment"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Maximum"), m_maximum);
    form->addRow(QString(), m_active);
    form->addRow(QString(), m_comment);
    auto* accept = new QPushButton(QStringLiteral("&Accept"), this);
    accept->setObjectName(QStringLiteral("Accept"));
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("Cancel"));
    // Enter belongs to the box; neither button is a default one.
    for (QPushButton* b : {accept, cancel})
        b->setAutoDefault(false);
    connect(accept, &QPushButton::clicked, this, &SignalScalingDialog::acceptScaling);
    connect(cancel, &QPushButton::clicked, this, &SignalScalingDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(accept);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
}

void SignalScalingDialog::takeEntry(bool leaving)
{
    // The text is parsed and written back in the scaling's own format, so the box always shows
    // what would be stored.
    double value = SignalScaling::parse(m_maximum->text());
    if (leaving)
        value = SignalScaling::limit(value);
    m_maximum->setText(SignalScaling::text(value));
}

void SignalScalingDialog::acceptScaling()
{
    // The box is left before the button acts, so what is stored is always within the limits.
    takeEntry(true);
    // acceptMonitor gets the rewritten text rather than a number, so storing and display use the
    // same formatted value.
    m_scaling.acceptMonitor(m_store, m_slot, m_maximum->text(), m_active->isChecked());
    accept();
}

bool SignalScalingDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_maximum && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            takeEntry(false);
            return true;
        }
        const QString text = key->text();
        // Printable keys other than digits and '.' are swallowed; control keys such as Backspace
        // carry non-printable text and pass. Neither length nor the number of dots is checked
        // here.
        if (!text.isEmpty() && text.at(0).isPrint() && !(text.at(0).isDigit() || text == QLatin1String(".")))
            return true;
    } else if (watched == m_maximum && event->type() == QEvent::FocusOut) {
        // The event still goes on to the line edit after the entry is taken.
        takeEntry(true);
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace kx
