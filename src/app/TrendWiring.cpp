/*
 * Builds the one trend recorder window and supplies its services: printing through a
 * ReadoutPrintout, the report-information question, and the offer to save program memory. The
 * window is also bound to the main window's "Trending" command and to "Go!" on a trend recorder
 * node. The poll token and the printer hooks are created in the initializer list, before the
 * window and the print-out that take references to them.
 */
#include "app/TrendWiring.h"

#include "app/AppContext.h"
#include "app/DriveWiring.h"
#include "app/LinkWiring.h"
#include "app/MainCommand.h"
#include "app/ReportHooks.h"
#include "app/ShellState.h"
#include "app/ui/MainWindow.h"
#include "app/ui/ReportInformationWindow.h"
#include "comm/PollOwner.h"
#include "comm/ui/NetworkTreeWindow.h"
#include "model/ProgramMemory.h"
#include "monitor/ui/ReadoutPrintout.h"
#include "trend/ui/TrendRecorderWindow.h"

namespace kx {

std::optional<QStringList> askReportInformation(AppContext& context, QWidget* parent)
{
    // The window is modal. Only Accepted counts, so closing it any other way gives nullopt.
    ReportInformationWindow information(context, parent);
    if (context.runModal(information) != QDialog::Accepted)
        return std::nullopt;
    // The accepted text is split at each newline: "Line A\nLine B" gives two lines, and an empty
    // text gives a list with one empty line.
    return context.state.reportInformation.split(QLatin1Char('\n'));
}

TrendWiring::TrendWiring(MainWindow& mainWindow, AppContext& context, LinkWiring& link, DriveWiring& drives)
    : m_main(mainWindow), m_ctx(context), m_owner(std::make_unique<PollOwner>()),
      m_printing(std::make_unique<ReportPrinterHooks>(printerHooks(context.printers)))
{
    m_window = std::make_unique<TrendRecorderWindow>(link.link(), context.memory, context.prompt,
                                                     context.settings, context.log, *m_owner, &mainWindow);
    m_window->setNodeTable(&drives.nodes());
    m_window->setServices(drives.windowServices());

    m_window->setInformationLines = [this](const QStringList& lines) {
        m_ctx.state.Information.InfoLines = lines;
    };
    // Printing goes the way the monitor and status windows print: one printer kept between
    // print-outs, its check and its preview.
    m_printing->runModal = m_ctx.runModal;
    m_printout =
        std::make_unique<ReadoutPrintout>(m_ctx.prompt, *m_printing, QStringLiteral("Trend Recorder"));
    m_window->printerReady = [this] { return m_printout->ready(); };
    m_window->setupPrinter = [this] { m_printout->setupPrinter(); };
    m_window->previewReport = [this](const ReportPages& pages) {
        m_printout->preview(pages, m_window.get(), m_window->previewCaption());
    };
    // The question is parented to the trend window, so it appears over that window rather than
    // over the main window.
    m_window->askDescription = [this] { return askReportInformation(m_ctx, m_window.get()); };
    m_window->mayLeaveProgramMemory = [this] { return m_main.offerToSaveMemory(); };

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
    // Blocks until the trend recorder window closes.
    m_ctx.runModal(*m_window);
}

} // namespace kx
