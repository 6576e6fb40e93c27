/*
 * Shows the DriveLink's line counters as a form of right-aligned value labels, one for each entry
 * of kRows. The constructor builds the labels in kRows order, connects the link's
 * statisticsChanged signal to refreshCounts and fills the labels once. refreshCounts reads the
 * link's LinkStatistics and writes the texts by index, so kRows and the texts array must list the
 * counters in the same order. Reset asks the link to clear its counts; the labels change only
 * through refreshCounts.
 */
#include "comm/ui/LineStatisticsWindow.h"

#include "comm/DriveLink.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kx {

namespace {

// One line of the form: the value label's object name and the caption shown to its left.
struct Row
{
    const char* name; // object name of the value label
    const char* caption;
};

// The order here is the order of the texts array in refreshCounts; adding or moving a row means
// changing both.
const Row kRows[] = {
    {"Exchanges", "Exchanges (requests sent):"},
    {"Transactions", "Register reads and writes:"},
    {"Retries", "Retries:"},
    {"Timeouts", "Time-outs (no reply):"},
    {"CrcErrors", "CRC errors:"},
    {"BadReplies", "Other bad replies:"},
    {"StrayBytes", "Stray bytes discarded:"},
    {"Refusals", "Refusals by the drive:"},
    {"Failures", "Failed reads and writes:"},
    {"ReplyTime", "Reply time min / median / max (ms):"},
};

} // namespace

LineStatisticsWindow::LineStatisticsWindow(DriveLink& link, QWidget* parent) : QDialog(parent), m_link(link)
{
    setObjectName(QStringLiteral("LineStatistics"));
    setWindowTitle(QStringLiteral("Line statistics"));
    auto* form = new QFormLayout;
    // Labels go into m_values in kRows order, so m_values[i] always belongs to kRows[i].
    for (const Row& row : kRows) {
        auto* value = new QLabel(this);
        value->setObjectName(QLatin1String(row.name));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setMinimumWidth(120);
        form->addRow(QString::fromLatin1(row.caption), value);
        m_values.push_back(value);
    }
    auto* buttons = new QDialogButtonBox(this);
    auto* reset = buttons->addButton(QStringLiteral("&Reset"), QDialogButtonBox::ResetRole);
    reset->setObjectName(QStringLiteral("ResetStatistics"));
    auto* close = buttons->addButton(QStringLiteral("&Close"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("CloseStatistics"));
    connect(reset, &QPushButton::clicked, this, &LineStatisticsWindow::resetCounts);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // Connected before the first fill, so the window follows every later change the link signals.
    connect(&m_link, &DriveLink::statisticsChanged, this, &LineStatisticsWindow::refreshCounts);
    refreshCounts();
}

void LineStatisticsWindow::refreshCounts()
{
    const LinkStatistics& st = m_link.statistics();
    // With no replies yet the row shows "-"; otherwise each time has one decimal, e.g. 3.2 / 7.5 /
    // 41.0.
    const QString replyTimes = st.replyCount() == 0 ? QStringLiteral("-")
                                                    : QStringLiteral("%1 / %2 / %3")
                                                          .arg(st.minReplyMs(), 0, 'f', 1)
                                                          .arg(st.medianReplyMs(), 0, 'f', 1)
                                                          .arg(st.maxReplyMs(), 0, 'f', 1);
    // "Other bad replies" is the sum of short, bad and stray replies, e.g. 1 + 2 + 0 shows 3.
    const QString texts[] = {
        QString::number(st.exchanges),  QString::number(st.transactions),
        QString::number(st.retries),    QString::number(st.timeouts),
        QString::number(st.crcErrors),  QString::number(st.shortReplies + st.badReplies + st.strayReplies),
        QString::number(st.strayBytes), QString::number(st.refusals),
        QString::number(st.failures),   replyTimes};
    // Walks m_values by index into texts, which has one entry per row of kRows.
    for (std::size_t i = 0; i < m_values.size(); ++i)
        m_values[i]->setText(texts[i]);
}

void LineStatisticsWindow::resetCounts()
{
    m_link.resetStatistics();
}

} // namespace kx
