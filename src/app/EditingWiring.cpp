#include "app/EditingWiring.h"

#include "app/AppContext.h"
#include "app/Preferences.h"
#include "app/PrinterDialogs.h"
#include "app/ShellState.h"
#include "app/ui/MainWindow.h"
#include "editing/ui/ParameterGroupPage.h"
#include "editing/ui/ParameterOverviewWindow.h"
#include "model/ProgramMemory.h"
#include "services/PromptService.h"

#include <QPainter>
#include <QPrinter>

namespace kx {

namespace {

// Prints a picture of a window, scaled to the page.
bool printImage(PrinterDialogs& dialogs, QWidget* window)
{
    QPrinter printer;
    if (!dialogs.printDialog(printer))
        return true; // cancelled is no failure
    const QPixmap picture = window->grab();
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QRect page = painter.viewport();
    const QSize size = picture.size().scaled(page.size(), Qt::KeepAspectRatio);
    painter.setViewport(page.x(), page.y(), size.width(), size.height());
    painter.setWindow(picture.rect());
    painter.drawPixmap(0, 0, picture);
    return painter.end();
}

} // namespace

EditingWiring::EditingWiring(AppContext& context, MainWindow& main) : m_ctx(context), m_main(main)
{
    const MainCommand groups[] = {MainCommand::GroupAn, MainCommand::GroupBn, MainCommand::GroupCn,
                                  MainCommand::GroupSn};
    const char letters[] = {'A', 'B', 'C', 'S'};
    for (int i = 0; i < 4; ++i) {
        const char group = letters[i];
        m_main.wire(groups[i], [this, group] {
            if (chooseNetworkNode && !chooseNetworkNode())
                return;
            openGroupPage(group, pageContext(), &m_main);
        });
    }
    m_main.wire(MainCommand::Overview, [this] { openProgramMemoryOverview(); });
    m_main.wire(MainCommand::ModifiedParameters, [this] { openModifiedList(); });
}

EditingWiring::~EditingWiring() = default;

GroupPageContext EditingWiring::pageContext()
{
    GroupPageContext c{m_ctx.memory, m_ctx.prompt};
    c.transmitter = m_transmitter;
    c.advancedEditing = m_ctx.prefs.L15;
    c.confirmProgramChanges = m_ctx.prefs.L20;
    c.markMemoryModified = [this] { m_ctx.state.MemoryModified = true; };
    c.openHelp = [this](const QString& topic) { m_main.showHelp(topic); };
    c.printWindowImage = [this](QWidget* window) { return printImage(m_ctx.printers, window); };
    return c;
}

ParameterOverviewWindow& EditingWiring::overview()
{
    if (!m_overview) {
        OverviewContext c{pageContext()};
        c.log = &m_ctx.log;
        c.projectName = [this] { return m_ctx.state.Information.ProjectName; };
        m_overview = std::make_unique<ParameterOverviewWindow>(std::move(c), &m_main);
        m_overview->setWindowFlag(Qt::Window);
    }
    m_overview->setPreferences(m_ctx.prefs.L15, m_ctx.prefs.L20);
    return *m_overview;
}

void EditingWiring::openProgramMemoryOverview()
{
    if (m_ctx.state.TransferBusy)
        return;
    overview().openProgramMemory();
    m_main.refreshStatus();
}

void EditingWiring::openModifiedList()
{
    if (m_ctx.state.TransferBusy)
        return;
    // The modified list gets a window of its own making, as it always has.
    m_overview.reset();
    overview().openModified();
    m_main.refreshStatus();
}

} // namespace kx
