/*
 * Builds the event log panel: a bold title, a row of flat tool buttons and a read-only,
 * fixed-width text view kept in step with the shared EventLog. New entries are appended as they
 * arrive, and a reset of the log reloads the whole text. Printing either sends the log to a
 * printer or saves it as a PDF, as TextPrinting::printerReady decides. Opening and saving do
 * nothing while a transfer is busy.
 */
#include "app/ui/InfoCenter.h"

#include "app/AppContext.h"
#include "app/Artwork.h"
#include "app/EventLogFile.h"
#include "app/PrinterDialogs.h"
#include "app/ShellState.h"
#include "app/ui/TextPrinting.h"
#include "services/EventLog.h"
#include "services/PromptService.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace kx {

InfoCenter::InfoCenter(AppContext& context, QWidget* parent) : QWidget(parent), m_ctx(context)
{
    setObjectName(QStringLiteral("InfoCenter"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 4);
    layout->setSpacing(2);

    auto* header = new QHBoxLayout;
    header->setSpacing(2);
    auto* title = new QLabel(QStringLiteral("Event Log"), this);
    title->setObjectName(QStringLiteral("InfoCenterTitle"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    header->addWidget(title);
    header->addSpacing(12);
    header->addWidget(addButton("SpeedButton3", QStringLiteral("Print event log contents"), "print",
                                &InfoCenter::printLog));
    header->addWidget(addButton("SpeedButton2",
                                QStringLiteral("Copy event log contents to Windows clipboard"), "copy",
                                &InfoCenter::copyLog));
    header->addWidget(addButton("SpeedButton1", QStringLiteral("Open previously saved event log"), "open",
                                &InfoCenter::openLog));
    header->addWidget(
        addButton("SpeedButton4", QStringLiteral("Save event log"), "save", &InfoCenter::saveLog));
    header->addWidget(
        addButton("SpeedButton5", QStringLiteral("Clear event log"), "clear", &InfoCenter::clearLog));
    header->addStretch(1);
    layout->addLayout(header);

    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("InfoMemo"));
    // Selectable but not editable: typed keys are discarded.
    m_text->setReadOnly(true);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // A fixed-pitch font with no wrapping keeps each log entry on one row and its columns aligned.
    m_text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(m_text, 1);

    connect(&m_ctx.log, &EventLog::entryAdded, this, [this](const QString& line) {
        m_text->appendPlainText(line);
        // Scrolls to the bottom after each append so the newest entry stays in view; it runs after
        // appendPlainText so the maximum already includes the new line.
        m_text->verticalScrollBar()->setValue(m_text->verticalScrollBar()->maximum());
    });
    connect(&m_ctx.log, &EventLog::reset, this, &InfoCenter::reload);
    // Fills the view with whatever lines the log already held before the panel was built.
    reload();
}

// Each button is parented to the panel, which owns it; the caller decides where it goes in the
// layout.
QToolButton* InfoCenter::addButton(const char* name, const QString& hint, const char* icon,
                                   void (InfoCenter::*handler)())
{
    auto* button = new QToolButton(this);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setIcon(Artwork::icon(QLatin1String(icon)));
    connect(button, &QToolButton::clicked, this, handler);
    return button;
}

void InfoCenter::reload()
{
    // Replaces the whole text rather than appending, so the view matches the log exactly after a
    // reset; an empty log leaves the view empty.
    m_text->setPlainText(m_ctx.log.lines().join(QLatin1Char('\n')));
}

QString InfoCenter::closingLine()
{
    return QStringLiteral("--- End of event log, printed by Norvik KX300 Link Software ---");
}

QStringList InfoCenter::printedLines() const
{
    QStringList lines = m_ctx.log.lines();
    // For example, three log lines print as five: the three, a blank line, then the closing line.
    lines << QString() << closingLine();
    return lines;
}

bool InfoCenter::printLines(QPrinter& printer)
{
    return TextPrinting::printLines(printer, printedLines());
}

void InfoCenter::printLog()
{
    QPrinter printer;
    PromptService& prompt = m_ctx.prompt;
    // An empty result stops here. A true result means the output is saved as a PDF. A false result
    // means a real printer, which printerSetup must then confirm.
    const std::optional<bool> savesPdf = TextPrinting::printerReady(m_ctx.printers, prompt, printer);
    if (!savesPdf)
        return;
    if (!*savesPdf && !m_ctx.printers.printerSetup(printer))
        return;
    // This is checked only after the printer has been chosen, so an empty log warns after any
    // setup dialog.
    if (m_ctx.log.lines().isEmpty()) {
        prompt.warning(QStringLiteral("No information Present!"));
        return;
    }
    if (*savesPdf) {
        TextPrinting::saveLinesAsPdf(m_ctx.printers, prompt, printedLines(), QStringLiteral("Event Log"));
        return;
    }
    // Only the printer path reports a failure here; the PDF path is left to saveLinesAsPdf.
    if (!printLines(printer))
        prompt.error(QStringLiteral("An error occurred during printing!"));
}

void InfoCenter::copyLog()
{
    m_text->copy();
}

void InfoCenter::openLog()
{
    if (m_ctx.state.TransferBusy)
        return;
    EventLogFile::open(m_ctx.log, m_ctx.prompt);
}

void InfoCenter::saveLog()
{
    if (m_ctx.state.TransferBusy)
        return;
    // The suggested file name comes from the current project file and the project name.
    EventLogFile::save(
        m_ctx.log, m_ctx.prompt,
        EventLogFile::suggestedName(m_ctx.state.CurrentProjectFile, m_ctx.state.Information.ProjectName));
}

void InfoCenter::clearLog()
{
    // Only the shared log is cleared here; this method does not touch the text view itself.
    m_ctx.log.Clear();
}

} // namespace kx
