/*
 * Shows parameters as a read-only text listing with one styled line per entry, under a header
 * naming the drive type, firmware and project. The listing can come from program memory, drive
 * memory, modified values, a search, a drive comparison or a file comparison. Each open* method
 * sets the caption and builds the listing, then runModal keeps the caller waiting in a local event
 * loop that closeEvent ends. A click selects a parameter line, and a double-click or Edit opens
 * that parameter's group page, rebuilding the listing if memory changed. Print, preview, setup and
 * export all build a report from the remembered view, and m_previewOpen refuses edits, closing and
 * further report actions while a report action runs.
 */
#include "editing/ui/ParameterOverviewWindow.h"

#include "editing/OverviewExport.h"
#include "editing/ParameterReport.h"
#include "editing/ParameterSearch.h"
#include "editing/ui/ExportProgressWindow.h"
#include "editing/ui/ParameterGroupPage.h"
#include "model/ProgramMemory.h"
#include "report/ReportLayout.h"
#include "services/EventLog.h"
#include "services/PromptService.h"
#include "services/SettingsStore.h"
#include "widgets/ToolBarLayout.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDateTime>
#include <QEventLoop>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPrinter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace kx {

namespace {

// Shown whenever editing, another report action or closing is tried while m_previewOpen is set.
const QString kClosePreviewFirst = QStringLiteral("Close print preview window first!\n\nIf the preview "
                                                  "window is not visible try moving the overview window.");

// A marked line is white on red whatever its style, so the selection looks the same on every kind
// of line; unmarked lines take their colour from the style. render uses marked=false, and
// paintLine uses both values to move the selection.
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
    // The same name is the second part of the toolbar layout place that runModal restores and
    // stores.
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
    // Creates a label owned by the window, names it, places it at the given grid cell and returns
    // it so the value labels can be kept.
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
    // The four second-drive widgets are gathered in m_secondDrive so fillHeader can show or hide
    // them together; they are visible only in the drive comparison.
    m_secondDrive << label("Drive2Label", QStringLiteral("Drive 2 Type:"), 0, 2);
    m_driveType2 = label("DRVT2", QString(), 0, 3);
    m_secondDrive << m_driveType2 << label("Drive2LabelSoft", QStringLiteral("Firmware version:"), 1, 2);
    m_firmware2 = label("DRVSOFT2", QString(), 1, 3);
    m_secondDrive << m_firmware2;
    label("ProjectLabel", QStringLiteral("Project:"), 2, 0);
    m_project = label("PROJECTNAMELABEL", QString(), 2, 1);
    // The empty stretching column 4 keeps the four header columns packed to the left.
    header->setColumnStretch(4, 1);
    layout->addLayout(header);

    m_listing = new QTextEdit(this);
    m_listing->setObjectName(QStringLiteral("PARAMLIST"));
    m_listing->setReadOnly(true);
    m_listing->setAccessibleName(QStringLiteral("Parameter listing"));
    m_listing->setLineWrapMode(QTextEdit::NoWrap);
    QFont mono(QStringLiteral("Courier New"), 10);
    mono.setStyleHint(QFont::TypeWriter);
    mono.setFixedPitch(true);
    m_listing->setFont(mono);
    // Mouse events on a QTextEdit arrive at its viewport, not at the widget itself, so the filter
    // sits there; eventFilter turns clicks into line selection.
    m_listing->viewport()->installEventFilter(this);
    layout->addWidget(m_listing);
    setCentralWidget(central);
    resize(860, 600);

    // One menu command: its menu title, object name, caption, short-cut and handler. A null
    // handler means the loop below decides what the action does.
    struct Item
    {
        const char* menu;
        const char* name;
        const char* caption;
        QKeySequence keys;
        void (ParameterOverviewWindow::*slot)();
    };
    const Item items[] = {
        {"&File", "FullPrintout", "Full Printout Parameter, Project..", QKeySequence(Qt::CTRL | Qt::Key_P),
         &ParameterOverviewWindow::fullPrintout},
        {"&File", "QuickPrint", "Quick Print (Parameters only)", QKeySequence(Qt::CTRL | Qt::Key_Q),
         &ParameterOverviewWindow::quickPrint},
        {"&File", "PrintPreview", "Print Preview", QKeySequence(), &ParameterOverviewWindow::printPreview},
        {"&File", "SetupPrinter", "&Setup Printer", QKeySequence(Qt::CTRL | Qt::Key_S),
         &ParameterOverviewWindow::setupPrinter},
        {"&File", "Exit", "Exit", QKeySequence(Qt::ALT | Qt::Key_X), &ParameterOverviewWindow::closeOverview},
        {"&Edit", "EditParameter", "Edit Parameter", QKeySequence(Qt::CTRL | Qt::Key_E),
         &ParameterOverviewWindow::editParameter},
        {"&Edit", "Copy", "Copy", QKeySequence(Qt::CTRL | Qt::Key_C), &ParameterOverviewWindow::copyListing},
        {"&Help", "HelpContents", "Help Contents", QKeySequence(Qt::Key_F1), nullptr},
    };
    // The commands in two rows: in one, the print captions alone fill the default width and the
    // rest would hide behind the overflow arrow. Printing and Exit on the first bar, the others on
    // the second.
    QToolBar* printBar = addToolBar(QStringLiteral("Overview"));
    printBar->setObjectName(QStringLiteral("Overview"));
    addToolBarBreak();
    QToolBar* editBar = addToolBar(QStringLiteral("Overview Edit"));
    editBar->setObjectName(QStringLiteral("OverviewEdit"));
    // Menus are created the first time their title appears, so the menu bar follows the table
    // order: File, Edit, then Export (added after Copy), then Help.
    QMap<QString, QMenu*> menus;
    for (const Item& item : items) {
        const QString menuTitle = QString::fromLatin1(item.menu);
        // File commands go on the first bar; Edit and Help commands, and the Export button added
        // after Copy, go on the second.
        QToolBar* bar = menuTitle == QLatin1String("&File") ? printBar : editBar;
        if (!menus.contains(menuTitle))
            menus[menuTitle] = menuBar()->addMenu(menuTitle);
        auto* action = new QAction(QString::fromLatin1(item.caption), this);
        action->setObjectName(QLatin1String(item.name));
        action->setShortcut(item.keys);
        // Of the null-handler items only HelpContents is wired, and it does nothing when the
        // context has no openHelp callback; any other null-handler item would be shown disabled.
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
        if (QLatin1String(item.name) == QLatin1String("Copy"))
            addExportMenu(menuBar()->addMenu(QStringLiteral("E&xport")), bar);
    }
}

void ParameterOverviewWindow::addExportMenu(QMenu* menu, QToolBar* bar)
{
    menu->setObjectName(QStringLiteral("ExportMenu"));
    for (const OverviewExportFormat& format : overviewExportFormats()) {
        auto* action = menu->addAction(format.menuCaption);
        action->setObjectName(QLatin1String(format.objectName));
        // The format value is copied out of the loop element so each lambda holds its own value.
        const ReportFormat f = format.format;
        connect(action, &QAction::triggered, this, [this, f] { exportReport(f); });
    }
    // The toolbar's "Export" is a drop-down of the same eleven formats.
    auto* button = new QToolButton(bar);
    button->setObjectName(QStringLiteral("Export"));
    button->setText(QStringLiteral("Export"));
    button->setMenu(menu);
    button->setPopupMode(QToolButton::InstantPopup);
    bar->addWidget(button);
}

// Plain text of the listing, without styles; it feeds the clipboard and quick print.
QStringList ParameterOverviewWindow::lines() const
{
    QStringList result;
    for (const OverviewLine& l : m_lines)
        result << l.text;
    return result;
}

void ParameterOverviewWindow::fillHeader(bool comparison, int driveTypeCode, int driveFlashNumber)
{
    // The first drive always comes from the program-memory selection; the given type and flash
    // number are shown only when comparison is true.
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

// Each line becomes one text block, with no block inserted before the first, so block number
// equals line index. paintLine, eventFilter and editParameter all rely on that. Clearing the
// document also clears any red mark, which is why m_selected is reset.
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
    // Out-of-range indexes, including -1 for "nothing selected", are ignored, so callers can
    // unpaint m_selected without checking it.
    if (index < 0 || index >= m_lines.size())
        return;
    QTextBlock block = m_listing->document()->findBlockByNumber(index);
    QTextCursor cursor(block);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.setCharFormat(formatFor(m_lines[index].style, marked));
}

void ParameterOverviewWindow::VIEWPARAMETERTABLE(int view)
{
    // The view is remembered for rebuilds after an edit, for reports and for linesSelectable;
    // m_searchMatch is the predicate last set by setSearchText.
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
    // The compared type and flash number are kept so buildReport can produce the same comparison
    // as a printout.
    m_compareType = driveTypeCode;
    m_compareFlash = driveFlashNumber;
    fillHeader(true, driveTypeCode, driveFlashNumber);
    OverviewBuilder builder(m_context.pages.memory, m_context.pages.prompt, m_context.pages.advancedEditing);
    render(builder.comparison(driveTypeCode, driveFlashNumber));
    // An empty comparison leaves the window hidden.
    if (m_empty)
        return;
    showViewCaption(3);
    setWindowModality(Qt::NonModal);
    show();
    raise();
}

void ParameterOverviewWindow::showFileComparison(const FileComparison& comparison)
{
    m_view = ViewFileComparison;
    // The comparison is kept whole because buildReport asks it for its own report.
    m_fileComparison = comparison;
    fillHeader(false);
    render(comparison.listing());
    showViewCaption(ViewFileComparison);
    setWindowModality(Qt::NonModal);
    show();
    raise();
}

// Caption numbers are not view values, except ViewFileComparison. Any other number leaves the
// title unchanged and logs nothing. For example, 1 sets "Active Parameters: Program Memory" and
// logs "Overview activated: Active Parameters Program Memory".
void ParameterOverviewWindow::showViewCaption(int captionNumber)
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
    case ViewFileComparison:
        caption = QStringLiteral("Differences between two project files");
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
    // An empty listing shows nothing and returns at once.
    if (m_empty)
        return;
    const ToolBarLayoutPlace place{SettingsStore::keyUnder(QStringLiteral("OVERVIEW\\MENU2B")),
                                   QStringLiteral("TPRMVIEW1")};
    // The saved toolbar layout is restored before the window appears and saved after the loop
    // ends, so arrangements made while it was open persist.
    if (m_context.settings)
        restoreToolBarLayout(*this, *m_context.settings, place);
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    // exec blocks here until closeEvent calls quit. The pointer is cleared afterwards so a later
    // close of the window does not touch the finished loop.
    QEventLoop loop;
    m_modalLoop = &loop;
    loop.exec();
    m_modalLoop = nullptr;
    if (m_context.settings)
        storeToolBarLayout(*this, *m_context.settings, place);
}

void ParameterOverviewWindow::openProgramMemory()
{
    showViewCaption(1);
    VIEWPARAMETERTABLE(ViewProgramMemory);
    runModal();
}

void ParameterOverviewWindow::openDriveMemory()
{
    showViewCaption(2);
    VIEWPARAMETERTABLE(ViewDriveMemory);
    runModal();
}

void ParameterOverviewWindow::openModified()
{
    showViewCaption(4);
    VIEWPARAMETERTABLE_DEFAULT();
    runModal();
}

void ParameterOverviewWindow::openSearch()
{
    showViewCaption(9);
    VIEWPARAMETERTABLE(ViewSearch);
    runModal();
}

void ParameterOverviewWindow::selectLine(int index)
{
    // Lines beginning with 'G' cannot be selected, and the current selection stays where it was.
    if (index < 0 || index >= m_lines.size() || m_lines[index].text.startsWith(QLatin1Char('G')))
        return;
    // The previous line is unpainted before the new one is marked, so at most one line is red.
    paintLine(m_selected, false);
    m_selected = index;
    paintLine(m_selected, true);
}

bool ParameterOverviewWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_listing->viewport()) {
        if (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseButtonDblClick) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // The block under the pointer is the line index, because render makes one block per
            // line.
            const int index = m_listing->cursorForPosition(mouse->position().toPoint()).blockNumber();
            if (linesSelectable())
                selectLine(index);
            if (event->type() == QEvent::MouseButtonDblClick) {
                if (m_selected >= 0 && m_selected != index)
                    return false; // not a parameter line: nothing opens
                editParameter();  // with no line selected it says so
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void ParameterOverviewWindow::editParameter()
{
    // The guards run in this order: the drive comparison never opens pages, an open report action
    // blocks, and an empty selection gets a prompt. After that the line must parse to a group and
    // number and exist in the table.
    if (m_view == ViewComparison)
        return;
    PromptService& prompt = m_context.pages.prompt;
    if (m_previewOpen) {
        prompt.information(kClosePreviewFirst);
        return;
    }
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
    // The first six characters identify the line, so it can be found again after a rebuild moves
    // it.
    const QString code = m_lines[m_selected].text.left(6);
    int selected = m_selected;
    const bool changed = openGroupPage(group, m_context.pages, this, number);
    // openGroupPage blocks until the page closes. Views without selectable lines stop here.
    if (!linesSelectable())
        return;
    // In the modified view the edited line may move or vanish. If no line still starts with the
    // code, for example because the value went back to its default, selected stays -1 and nothing
    // is marked.
    if (changed && m_view == ViewModified) {
        // Lines come and go with the values: mark the edited parameter where it now stands.
        VIEWPARAMETERTABLE_DEFAULT();
        selected = -1;
        for (int i = 0; i < m_lines.size() && selected < 0; ++i)
            if (m_lines[i].text.startsWith(code))
                selected = i;
    } else if (changed) {
        // Other views rebuild as search or rebuilt listings and re-mark the same index.
        VIEWPARAMETERTABLE(m_view == ViewSearch ? ViewSearch : ViewRebuilt);
    }
    if (selected < 0)
        return;
    selectLine(selected);
    // Moving the text cursor to the block scrolls the re-selected line into view.
    QTextCursor cursor(m_listing->document()->findBlockByNumber(selected));
    m_listing->setTextCursor(cursor);
}

bool ParameterOverviewWindow::linesSelectable() const
{
    // Only these listings hold parameter lines that a click may select; the two comparison views
    // never do.
    return m_view == ViewProgramMemory || m_view == ViewRebuilt || m_view == ViewSearch ||
           m_view == ViewModified;
}

bool ParameterOverviewWindow::event(QEvent* event)
{
    // Alt+X is both Exit's short-cut and the mnemonic of the "E&xport" menu: claim it for Exit
    // before the two cancel each other out, and act on it here, where it always arrives first
    // (the key press itself may be taken by the menu bar's Alt handling).
    if (event->type() == QEvent::ShortcutOverride && isExitKey(static_cast<QKeyEvent*>(event))) {
        event->accept();
        // Auto-repeat events are swallowed without closing again while the keys are held.
        if (!static_cast<QKeyEvent*>(event)->isAutoRepeat())
            closeOverview();
        return true;
    }
    return QMainWindow::event(event);
}

void ParameterOverviewWindow::keyPressEvent(QKeyEvent* event)
{
    // Alt+X was already handled in event(); here only the press is consumed.
    if (isExitKey(event)) {
        event->accept(); // closed already on the short-cut check
        return;
    }
    // Escape with no modifier also closes, through closeEvent and its guard.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        closeOverview();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void ParameterOverviewWindow::copyListing()
{
    // selectAll only highlights the text on screen; the clipboard receives the unstyled lines
    // joined by newlines.
    m_listing->selectAll();
    QApplication::clipboard()->setText(lines().join(QLatin1Char('\n')));
    if (m_context.log)
        m_context.log->AddLogEntry(QStringLiteral("Overview copied to clipboard"));
}

bool ParameterOverviewWindow::isExitKey(const QKeyEvent* event)
{
    return event->key() == Qt::Key_X && event->modifiers() == Qt::AltModifier;
}

void ParameterOverviewWindow::quickPrint()
{
    // Quick print sends only the listing lines. It neither checks nor sets m_previewOpen.
    ReportPrintout printout(m_context.pages.prompt, m_context.report, printer());
    if (printout.printerReady())
        printout.printLines(lines());
}

QPrinter& ParameterOverviewWindow::printer()
{
    // The printer is created on first use at high resolution and kept for the window's lifetime,
    // so setup choices carry over to later prints.
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_printer;
}

void ParameterOverviewWindow::closeOverview()
{
    close();
}

void ParameterOverviewWindow::setSearchText(const QString& text)
{
    // The text feeds the printed report, and the predicate feeds the listing built by the next
    // VIEWPARAMETERTABLE.
    m_searchText = text;
    m_searchMatch = [text](const QString& line) { return ParameterSearch::matches(text, line); };
}

ReportDocument ParameterOverviewWindow::buildReport()
{
    ParameterReport report(m_context.pages.memory, m_context.pages.prompt, m_context.pages.advancedEditing);
    report.beep = [] { QApplication::beep(); };
    const QString project = m_context.projectName ? m_context.projectName() : QString();
    const QStringList comments =
        m_context.report.commentLines ? m_context.report.commentLines() : QStringList();
    // The file comparison supplies its own document. Every other view fills the ParameterReport to
    // match the listing, with drive comparison, modified and the remaining views each taking their
    // own call.
    switch (m_view) {
    case ViewFileComparison:
        return m_fileComparison.report(project, comments, QDateTime::currentDateTime());
    case ViewComparison:
        report.COMPARE_TABLE(m_compareType, m_compareFlash);
        break;
    case ViewModified:
        report.VIEWPARAMETERTABLE_DEFAULT();
        break;
    default:
        report.VIEWPARAMETERTABLE(m_view, m_searchText);
        break;
    }
    return report.document(m_view, project, comments, QDateTime::currentDateTime());
}

void ParameterOverviewWindow::runReport(ReportAction action)
{
    if (m_previewOpen) {
        m_context.pages.prompt.information(kClosePreviewFirst);
        return;
    }
    ReportPrintout printout(m_context.pages.prompt, m_context.report, printer());
    // When the printer is not ready, nothing is logged and m_previewOpen stays clear.
    if (!printout.printerReady())
        return;
    const QString entry = ParameterReport::printLogEntry(m_view);
    // Only views with a non-empty print entry are logged.
    if (m_context.log && !entry.isEmpty())
        m_context.log->AddLogEntry(entry);
    // The flag stays set for the whole blocking call, so closeEvent, editParameter and runReport
    // refuse to act until it returns.
    m_previewOpen = true;
    switch (action) {
    case ReportAction::Preview: {
        const ReportDocument document = buildReport();
        printout.preview(ReportLayout(document), this);
        break;
    }
    case ReportAction::Print: {
        const ReportDocument document = buildReport();
        printout.print(ReportLayout(document));
        break;
    }
    case ReportAction::Setup:
        printout.setup();
        break;
    }
    m_previewOpen = false;
}

void ParameterOverviewWindow::fullPrintout()
{
    runReport(ReportAction::Print);
}

void ParameterOverviewWindow::printPreview()
{
    runReport(ReportAction::Preview);
}

void ParameterOverviewWindow::setupPrinter()
{
    runReport(ReportAction::Setup);
}

void ParameterOverviewWindow::exportReport(ReportFormat format)
{
    // The progress window lives on the stack, and the hooks capture it by reference, so they are
    // valid only during exporter.run.
    ExportProgressWindow progress(this);
    OverviewExport::Hooks hooks;
    hooks.showProgress = [&progress](const QString& text) { progress.showAction(text); };
    hooks.closeProgress = [&progress] { progress.close(); };
    hooks.showOverview = [this] {
        show();
        raise();
    };
    OverviewExport exporter(m_context.pages.prompt, m_context.log, hooks);
    // The report is passed as a callback rather than built in advance, and the project file and
    // name are empty when the context has no callback for them.
    exporter.run(
        overviewExportFormat(format), m_view, m_context.projectFile ? m_context.projectFile() : QString(),
        m_context.projectName ? m_context.projectName() : QString(), [this] { return buildReport(); });
}

void ParameterOverviewWindow::closeEvent(QCloseEvent* event)
{
    // Closing is refused while a report action runs; the user is told to close the preview first.
    if (m_previewOpen) {
        m_context.pages.prompt.information(kClosePreviewFirst);
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
    // Ends runModal's loop when one is running. Non-modal comparison windows have none.
    if (m_modalLoop)
        m_modalLoop->quit();
}

} // namespace kx
