/*
 * Connects the main window's editing commands to the group pages and to one shared overview
 * window. Each page gets a context built from the program state and preferences at the moment it
 * opens. Every command that opens a view returns quietly while a transfer is busy. The overview is
 * created on first request and then reused, except that the modified list discards it and builds a
 * new one. Searches, the modified list and file comparison all end in that overview, and page
 * pictures print through the shared printer dialogs.
 */
#include "app/EditingWiring.h"
#include "app/ReportHooks.h"

#include "app/AppContext.h"
#include "app/Preferences.h"
#include "app/PrinterDialogs.h"
#include "app/ShellState.h"
#include "app/ui/MainWindow.h"
#include "editing/ui/ParameterGroupPage.h"
#include "editing/ui/ParameterOverviewWindow.h"
#include "editing/ui/ParameterSearchWindow.h"
#include "files/FileCommands.h"
#include "model/DriveCatalogue.h"
#include "model/ProgramMemory.h"
#include "model/ProgramMemoryDiff.h"
#include "services/EventLog.h"
#include "services/PromptService.h"

#include <QFileInfo>
#include <QPainter>
#include <QPrinter>

namespace kx {

namespace {

// Prints a picture of a window, scaled to the page.
bool printImage(PrinterDialogs& dialogs, const std::function<QPixmap()>& takePicture)
{
    QPrinter printer;
    if (!dialogs.printDialog(printer))
        return true; // cancelled is no failure
    // The picture is taken only after the dialog closes, so a cancelled print never grabs the
    // window.
    const QPixmap picture = takePicture();
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QRect page = painter.viewport();
    // The picture is fitted inside the page keeping its proportions: an 800x600 picture on a
    // 4000x5000 page becomes 4000x3000, anchored at the page's top left corner.
    const QSize size = picture.size().scaled(page.size(), Qt::KeepAspectRatio);
    painter.setViewport(page.x(), page.y(), size.width(), size.height());
    // Mapping the window to the picture's own rectangle makes the drawing at 0,0 in pixel units
    // fill the shrunk or enlarged viewport.
    painter.setWindow(picture.rect());
    painter.drawPixmap(0, 0, picture);
    return painter.end();
}

} // namespace

EditingWiring::EditingWiring(AppContext& context, MainWindow& main) : m_ctx(context), m_main(main)
{
    // Commands and letters pair by index, so GroupAn opens page 'A' and GroupSn opens page 'S';
    // both arrays must stay in the same order.
    const MainCommand groups[] = {MainCommand::GroupAn, MainCommand::GroupBn, MainCommand::GroupCn,
                                  MainCommand::GroupSn};
    const char letters[] = {'A', 'B', 'C', 'S'};
    for (int i = 0; i < 4; ++i) {
        const char group = letters[i];
        m_main.wire(groups[i], [this, group] {
            // When a chooser is set and the user backs out of it, the page is not opened; with no
            // chooser set the page opens directly.
            if (chooseNetworkNode && !chooseNetworkNode())
                return;
            openGroupPage(group, pageContext(), &m_main);
        });
    }
    m_main.wire(MainCommand::Overview, [this] { openProgramMemoryOverview(); });
    m_main.wire(MainCommand::ModifiedParameters, [this] { openModifiedList(); });
    m_main.wire(MainCommand::Search, [this] { searchParameters(); });
    m_main.wire(MainCommand::CompareProjectFiles, [this] { compareProjectFiles(); });
}

EditingWiring::~EditingWiring() = default;

// Built fresh on each call, so a page gets the transmitter and the advanced-access and
// confirmation preferences as they are when it opens, not when the wiring was made.
GroupPageContext EditingWiring::pageContext()
{
    GroupPageContext c{m_ctx.memory, m_ctx.prompt};
    c.transmitter = m_transmitter;
    c.advancedEditing = m_ctx.prefs.AdvancedAccess;
    c.confirmProgramChanges = m_ctx.prefs.ConfirmProgramEdit;
    // Pages can only raise the shell's modified flag; nothing here clears it.
    c.markMemoryModified = [this] { m_ctx.state.MemoryModified = true; };
    c.openHelp = [this](const QString& topic) { m_main.showHelp(topic); };
    c.printWindowImage = [this](const std::function<QPixmap()>& picture) {
        return printImage(m_ctx.printers, picture);
    };
    return c;
}

ParameterOverviewWindow& EditingWiring::overview()
{
    // The context is assembled once, at creation; its project name, project file and comment-line
    // callbacks read the shell state on each call, so later changes still show.
    if (!m_overview) {
        OverviewContext c{pageContext()};
        c.log = &m_ctx.log;
        c.projectName = [this] { return m_ctx.state.Information.ProjectName; };
        c.projectFile = [this] { return m_ctx.state.CurrentProjectFile; };
        c.report = reportPrinterHooks(m_ctx);
        c.settings = &m_ctx.settings;
        // The report information text fills the title band unless the user chose not to print it.
        c.report.commentLines = [this] {
            if (!m_ctx.state.printReportInformation || m_ctx.state.reportInformation.isEmpty())
                return QStringList();
            return m_ctx.state.reportInformation.split(QLatin1Char('\n'));
        };
        m_overview = std::make_unique<ParameterOverviewWindow>(std::move(c), &m_main);
        m_overview->setWindowFlag(Qt::Window);
    }
    // Preferences are pushed on every access, so a reused window follows changes made since it was
    // built.
    m_overview->setPreferences(m_ctx.prefs.AdvancedAccess, m_ctx.prefs.ConfirmProgramEdit);
    return *m_overview;
}

void EditingWiring::openProgramMemoryOverview()
{
    // While a transfer is busy nothing is opened; the same guard stands at the start of each
    // command here.
    if (m_ctx.state.TransferBusy)
        return;
    overview().openProgramMemory();
    m_main.refreshStatus();
}

void EditingWiring::searchParameters()
{
    if (m_ctx.state.TransferBusy)
        return;
    ParameterSearchWindow window(m_search, &m_main);
    m_ctx.runModal(window);
    if (!m_search.requested)
        return;
    // Only a search the window confirmed reaches the log and the overview.
    m_ctx.log.AddLogEntry(QStringLiteral("Parameter Search for \"") + m_search.text + QLatin1Char('"'));
    directSearch(m_search.text);
}

void EditingWiring::directSearch(const QString& text)
{
    ParameterOverviewWindow& window = overview();
    // The text is set even during a transfer, so the overview already holds it; only opening the
    // search is held back.
    window.setSearchText(text);
    if (m_ctx.state.TransferBusy)
        return;
    window.openSearch();
    m_main.refreshStatus();
}

void EditingWiring::openModifiedList()
{
    if (m_ctx.state.TransferBusy)
        return;
    // The modified list gets a window of its own making, as it always has.
    m_overview.reset();
    // After the reset this call builds a new window with the current context.
    overview().openModified();
    m_main.refreshStatus();
}

void EditingWiring::compareProjectFiles()
{
    if (m_ctx.state.TransferBusy)
        return;
    FileDialogRequest request;
    request.filter = QStringLiteral("KX300 Project Files (*.KX3 *.kx3 *.KXB *.kxb)");
    // The first dialog starts in the folder of the current project file, the second in the folder
    // of the first file chosen.
    request.directory = QFileInfo(m_ctx.state.CurrentProjectFile).path();
    QStringList paths;
    for (const char* title :
         {"Compare two project files: first file", "Compare two project files: second file"}) {
        request.title = QLatin1String(title);
        const QString path = m_ctx.prompt.openFileName(request);
        // Cancelling either dialog ends the command with nothing opened.
        if (path.isEmpty())
            return;
        paths << path;
        request.directory = QFileInfo(path).path();
    }
    // Both files load into local memories, so the program memory being edited stays as it was.
    ProgramMemory first;
    ProgramMemory second;
    // If either file fails to open, the command ends; the second is not tried when the first
    // fails.
    if (!FileCommands::OpenDetached(first, m_ctx.prompt, paths.at(0)) ||
        !FileCommands::OpenDetached(second, m_ctx.prompt, paths.at(1)))
        return;
    auto drive = [](const ProgramMemory& m) {
        return DriveCatalogue::modelText(m.selection.DriveTypeCode) + QStringLiteral(", firmware ") +
               OverviewBuilder::firmwareVersionText(m.selection.FlashNumber);
    };
    FileComparison comparison;
    comparison.firstName = QFileInfo(paths.at(0)).fileName();
    comparison.secondName = QFileInfo(paths.at(1)).fileName();
    comparison.firstDrive = drive(first);
    comparison.secondDrive = drive(second);
    // The difference rows come from the two loaded memories; the window shows bare file names
    // while the log records the full paths.
    comparison.rows = diffProgramMemories(first, second);
    m_ctx.log.AddLogEntry(QStringLiteral("Compare project files: ") + paths.at(0) + QStringLiteral(", ") +
                          paths.at(1));
    overview().showFileComparison(comparison);
}

} // namespace kx
