#include "app/TrendWiring.h"

#include "app/AppContext.h"
#include "app/DriveWiring.h"
#include "app/LinkWiring.h"
#include "app/MainCommand.h"
#include "app/PrinterDialogs.h"
#include "app/ShellState.h"
#include "app/ui/MainWindow.h"
#include "comm/ui/NetworkTreeWindow.h"
#include "model/ProgramMemory.h"
#include "trend/PollOwner.h"
#include "trend/ui/TrendRecorderWindow.h"

#include <QPrinter>

namespace kx {

TrendWiring::TrendWiring(MainWindow& mainWindow, AppContext& context, LinkWiring& link, DriveWiring& drives)
    : m_main(mainWindow), m_ctx(context), m_owner(std::make_unique<PollOwner>())
{
    m_window = std::make_unique<TrendRecorderWindow>(link.link(), context.memory, context.prompt,
                                                     context.settings, context.log, *m_owner, &mainWindow);
    m_window->setNodeTable(&drives.nodes());
    m_window->runModal = [this](QDialog& d) { return m_ctx.runModal(d); };
    m_window->scanNetwork = [&drives] { drives.scanNetwork(); };
    m_window->showNetwork = [&drives] { drives.treeWindow().view(); };
    m_window->openHelp = [this](const QString& topic) { m_main.showHelp(topic); };
    m_window->projectName = [this] { return m_ctx.state.CurrentProjectFile; };
    m_window->setupPrinter = [this] {
        QPrinter printer;
        m_ctx.printers.printerSetup(printer);
    };

    m_main.wire(MainCommand::Trending, [this] { openTrendRecorder(); });
    // "Go!" has already made the node the station of the next exchange; other tools keep their hook.
    auto previous = drives.openNetworkTool;
    drives.openNetworkTool = [this, previous](NodeTable::EntryKind kind, int station) {
        if (kind == NodeTable::EntryKind::TrendRecorder)
            openTrendRecorder();
        else if (previous)
            previous(kind, station);
    };
}

TrendWiring::~TrendWiring() = default;

void TrendWiring::openTrendRecorder()
{
    m_ctx.runModal(*m_window);
}

} // namespace kx
