#include "editing/ui/ParameterOverviewWindow.h"

#include "editing/ui/ParameterGroupPage.h"
#include "model/ProgramMemory.h"
#include "services/EventLog.h"
#include "services/PromptService.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace kx {

namespace {

QTextCharFormat formatFor(OverviewLine::Style style, bool marked)
{
    QTextCharFormat f;
    if (marked) {
        f.setForeground(Qt::white);
        f.setBackground(Qt::red);
        return f;
    }
    switch (style) {
    case OverviewLine::Normal:
        f.setForeground(Qt::black);
        break;
    case OverviewLine::GroupHeader:
        f.setForeground(Qt::blue);
        break;
    case OverviewLine::Title:
        f.setForeground(Qt::blue);
        f.setFontWeight(QFont::Bold);
        break;
    case OverviewLine::Drive:
        f.setForeground(QColor(0x80, 0, 0)); // maroon
        break;
    case OverviewLine::Advanced:
        f.setForeground(Qt::gray);
        break;
    }
    return f;
}

} // namespace

ParameterOverviewWindow::ParameterOverviewWindow(OverviewContext context, QWidget* parent)
    : QMainWindow(parent), m_context(std::move(context))
{
    setObjectName(QStringLiteral("TPRMVIEW1"));
    setWindowTitle(QStringLiteral("Parameter Overview"));
    buildUi();
}

ParameterOverviewWindow::~ParameterOverviewWindow() = default;

void ParameterOverviewWindow::buildUi()
{
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    auto* header = new QGridLayout;
    auto label = [this, header](const char* name, const QString& text, int row, int column) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        header->addWidget(l, row, column);
        return l;
    };
    label("DriveLabel", QStringLiteral("Drive Type:"), 0, 0);
    m_driveType = label("DRVT", QString(), 0, 1);
    label("DriveLabelSoft", QStringLiteral("Firmware version:"), 1, 0);
    m_firmware = label("DRVSOFT", QString(), 1, 1);
    m_secondDrive << label("Drive2Label", QStringLiteral("Drive 2 Type:"), 0, 2);
    m_driveType2 = label("DRVT2", QString(), 0, 3);
    m_secondDrive << m_driveType2 << label("Drive2LabelSoft", QStringLiteral("Firmware version:"), 1, 2);
    m_firmware2 = label("DRVSOFT2", QString(), 1, 3);
    m_secondDrive << m_firmware2;
    label("ProjectLabel", QStringLiteral("Project:"), 2, 0);
    m_project = label("PROJECTNAMELABEL", QString(), 2, 1);
    header->setColumnStretch(4, 1);
    layout->addLayout(header);

    m_listing = new QTextEdit(this);
    m_listing->setObjectName(QStringLiteral("PARAMLIST"));
    m_listing->setReadOnly(true);
    m_listing->setLineWrapMode(QTextEdit::NoWrap);
    QFont mono(QStringLiteral("Courier New"), 10);
    mono.setStyleHint(QFont::TypeWriter);
    mono.setFixedPitch(true);
    m_listing->setFont(mono);
    m_listing->viewport()->installEventFilter(this);
    layout->addWidget(m_listing);
    setCentralWidget(central);
    resize(860, 600);

    // Report printing, preview and export come with the parameter report; present but not yet active.
    struct Item
    {
        const char* menu;
        const char* name;
        const char* caption;
        QKeySequence keys;
        void (ParameterOverviewWindow::*slot)();
    };
    const Item items[] = {
        {"&File", "FullPrintout", "Full Printout Parameter, Project..", QKeySequence(Qt::CTRL | Qt::Key_P), nullptr},
        {"&File", "QuickPrint", "Quick Print (Parameters only)", QKeySequence(Qt::CTRL | Qt::Key_Q),
         &ParameterOverviewWindow::quickPrint},
        {"&File", "PrintPreview", "Print Preview", QKeySequence(), nullptr},
        {"&File", "SetupPrinter", "&Setup Printer", QKeySequence(Qt::CTRL | Qt::Key_S), nullptr},
        {"&File", "Exit", "Exit", QKeySequence(Qt::ALT | Qt::Key_X), &ParameterOverviewWindow::closeOverview},
        {"&Edit", "EditParameter", "Edit Parameter", QKeySequence(Qt::CTRL | Qt::Key_E), &ParameterOverviewWindow::editParameter},
        {"&Edit", "Copy", "Copy", QKeySequence(Qt::CTRL | Qt::Key_C), &ParameterOverviewWindow::copyListing},
        {"E&xport", "Export", "Export", QKeySequence(), nullptr},
        {"&Help", "HelpContents", "Help Contents", QKeySequence(Qt::Key_F1), nullptr},
    };
    QToolBar* bar = addToolBar(QStringLiteral("Overview"));
    bar->setObjectName(QStringLiteral("Overview"));
    QMap<QString, QMenu*> menus;
    for (const Item& item : items) {
        const QString menuTitle = QString::fromLatin1(item.menu);
        if (!menus.contains(menuTitle))
            menus[menuTitle] = menuBar()->addMenu(menuTitle);
        auto* action = new QAction(QString::fromLatin1(item.caption), this);
        action->setObjectName(QLatin1String(item.name));
        action->setShortcut(item.keys);
        if (item.slot)
            connect(action, &QAction::triggered, this, item.slot);
        else if (QLatin1String(item.name) == QLatin1String("HelpContents"))
            connect(action, &QAction::triggered, this, [this] {
                if (m_context.pages.openHelp)
                    m_context.pages.openHelp(QStringLiteral("Drive_Parameters"));
            });
        else
            action->setEnabled(false);
        menus[menuTitle]->addAction(action);
        bar->addAction(action);
    }
}

QStringList ParameterOverviewWindow::lines() const
{
    QStringList result;
    for (const OverviewLine& l : m_lines)
        result << l.text;
    return result;
}

void ParameterOverviewWindow::fillHeader(bool comparison, int driveTypeCode, int driveFlashNumber)
{
    const DriveSelection& s = m_context.pages.memory.selection;
    m_driveType->setText(DriveCatalogue::modelText(s.DriveTypeCode));
    m_firmware->setText(OverviewBuilder::firmwareVersionText(s.FlashNumber));
    m_project->setText(m_context.projectName ? m_context.projectName() : QString());
    for (QWidget* w : std::as_const(m_secondDrive))
        w->setVisible(comparison);
    if (comparison) {
        m_driveType2->setText(DriveCatalogue::modelText(driveTypeCode));
        m_firmware2->setText(OverviewBuilder::firmwareVersionText(driveFlashNumber));
    }
}

void ParameterOverviewWindow::render(const OverviewListing& listing)
{
    m_lines = listing.lines;
    m_empty = listing.empty;
    m_selected = -1;
    m_listing->clear();
    QTextCursor cursor(m_listing->document());
    for (int i = 0; i < m_lines.size(); ++i) {
        if (i > 0)
            cursor.insertBlock();
        cursor.insertText(m_lines[i].text, formatFor(m_lines[i].style, false));
    }
    m_listing->setToolTip(QStringLiteral("Double Click on parameter to view/change"));
    m_listing->moveCursor(QTextCursor::Start);
}

void ParameterOverviewWindow::paintLine(int index, bool marked)
{
    if (index < 0 || index >= m_lines.size())
        return;
    QTextBlock block = m_listing->document()->findBlockByNumber(index);
    QTextCursor cursor(block);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.setCharFormat(formatFor(m_lines[index].style, marked));
}

void ParameterOverviewWindow::VIEWPARAMETERTABLE(int view)
{
    m_view = view;
    fillHeader(false);
    OverviewBuilder builder(m_context.pages.memory, m_context.pages.prompt, m_context.pages.advancedEditing);
    render(builder.VIEWPARAMETERTABLE(view, m_searchMatch));
}

void ParameterOverviewWindow::VIEWPARAMETERTABLE_DEFAULT()
{
    m_view = ViewModified;
    fillHeader(false);
    OverviewBuilder builder(m_context.pages.memory, m_context.pages.prompt, m_context.pages.advancedEditing);
    render(builder.VIEWPARAMETERTABLE_DEFAULT());
}

void ParameterOverviewWindow::showComparison(int driveTypeCode, int driveFlashNumber)
{
    m_view = ViewComparison;
    fillHeader(true, driveTypeCode, driveFlashNumber);
    OverviewBuilder builder(m_context.pages.memory, m_context.pages.prompt, m_context.pages.advancedEditing);
    render(builder.comparison(driveTypeCode, driveFlashNumber));
    if (m_empty)
        return;
    Panel2_Comments(3);
    setWindowModality(Qt::NonModal);
    show();
    raise();
}

void ParameterOverviewWindow::Panel2_Comments(int captionNumber)
{
    QString caption;
    switch (captionNumber) {
    case 1:
        caption = QStringLiteral("Active Parameters: Program Memory");
        break;
    case 2:
        caption = QStringLiteral("Active Parameters: Drive Memory");
        break;
    case 3:
        caption = QStringLiteral("Differences between Drive Parameters and Program Parameters");
        break;
    case 4:
        caption = QStringLiteral("Modified Parameters: Program Memory");
        break;
    case 9:
        caption = QStringLiteral("Search results");
        break;
    default:
        return;
    }
    setWindowTitle(caption);
    if (m_context.log) {
        // The log line reads like the caption, without its colon.
        QString entry = caption;
        entry.remove(QLatin1Char(':'));
        m_context.log->AddLogEntry(QStringLiteral("Overview activated: ") + entry);
    }
}

void ParameterOverviewWindow::runModal()
{
    if (m_empty)
        return;
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    QEventLoop loop;
    m_modalLoop = &loop;
    loop.exec();
    m_modalLoop = nullptr;
}

void ParameterOverviewWindow::openProgramMemory()
{
    Panel2_Comments(1);
    VIEWPARAMETERTABLE(ViewProgramMemory);
    runModal();
}

void ParameterOverviewWindow::openDriveMemory()
{
    Panel2_Comments(2);
    VIEWPARAMETERTABLE(ViewDriveMemory);
    runModal();
}

void ParameterOverviewWindow::openModified()
{
    Panel2_Comments(4);
    VIEWPARAMETERTABLE_DEFAULT();
    runModal();
}

void ParameterOverviewWindow::openSearch()
{
    Panel2_Comments(9);
    VIEWPARAMETERTABLE(ViewSearch);
    runModal();
}

void ParameterOverviewWindow::selectLine(int index)
{
    if (index < 0 || index >= m_lines.size() || m_lines[index].text.startsWith(QLatin1Char('G')))
        return;
    paintLine(m_selected, false);
    m_selected = index;
    paintLine(m_selected, true);
}

bool ParameterOverviewWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_listing->viewport()) {
        if (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseButtonDblClick) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            const int index = m_listing->cursorForPosition(mouse->position().toPoint()).blockNumber();
            if (m_view == ViewProgramMemory || m_view == ViewRebuilt || m_view == ViewSearch)
                selectLine(index);
            if (event->type() == QEvent::MouseButtonDblClick) {
                if (m_selected != index)
                    return false; // not a parameter line: nothing opens
                editParameter();
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void ParameterOverviewWindow::editParameter()
{
    if (m_view == ViewComparison)
        return;
    PromptService& prompt = m_context.pages.prompt;
    if (m_selected < 0) {
        prompt.information(QStringLiteral("Select parameter from list first!"));
        return;
    }
    char group = 0;
    int number = 0;
    if (!OverviewBuilder::parseLineCode(m_lines[m_selected].text, group, number))
        return;
    if (m_context.pages.memory.table.findByCode(group, number).empty())
        return;
    const int selected = m_selected;
    const bool changed = openGroupPage(group, m_context.pages, this, number);
    if (m_view == ViewProgramMemory || m_view == ViewRebuilt || m_view == ViewSearch) {
        if (changed)
            VIEWPARAMETERTABLE(m_view == ViewSearch ? ViewSearch : ViewRebuilt);
        selectLine(selected);
        QTextCursor cursor(m_listing->document()->findBlockByNumber(selected));
        m_listing->setTextCursor(cursor);
    }
}

void ParameterOverviewWindow::copyListing()
{
    m_listing->selectAll();
    QApplication::clipboard()->setText(lines().join(QLatin1Char('\n')));
    if (m_context.log)
        m_context.log->AddLogEntry(QStringLiteral("Overview copied to clipboard"));
}

void ParameterOverviewWindow::quickPrint()
{
    if (m_context.printLines)
        m_context.printLines(lines());
}

void ParameterOverviewWindow::closeOverview()
{
    close();
}

void ParameterOverviewWindow::closeEvent(QCloseEvent* event)
{
    QMainWindow::closeEvent(event);
    if (m_modalLoop)
        m_modalLoop->quit();
}

} // namespace kx
