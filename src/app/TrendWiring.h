#pragma once

#include <QStringList>

#include <memory>
#include <optional>

class QWidget;

namespace kx {

struct AppContext;
class DriveWiring;
class LinkWiring;
class MainWindow;
class PollOwner;
class TrendRecorderWindow;
class ReadoutPrintout;
struct ReportPrinterHooks;

// "Report Information" behind "Yes" to a print-out's additional-information question: the lines the
// user accepted, nothing when the window was cancelled. The trend and monitor print-outs ask it alike.
std::optional<QStringList> askReportInformation(AppContext& context, QWidget* parent);

// The trend recorder in the windowed program: the one Trendrecorder window, the poll token it
// shares with the keypad, the main window's "Trending" command and "Go!" on a node's trend
// recorder entry.
class TrendWiring
{
public:
    TrendWiring(MainWindow& mainWindow, AppContext& context, LinkWiring& link, DriveWiring& drives);
    ~TrendWiring();

    PollOwner& pollOwner() { return *m_owner; }
    TrendRecorderWindow& window() { return *m_window; }

    // "Trending": the window, live when online, playback-only offline.
    void openTrendRecorder();

private:
    MainWindow& m_main;
    AppContext& m_ctx;
    std::unique_ptr<PollOwner> m_owner;
    std::unique_ptr<TrendRecorderWindow> m_window;
    std::unique_ptr<ReportPrinterHooks> m_printing;
    std::unique_ptr<ReadoutPrintout> m_printout; // the printer, kept between print-outs
};

} // namespace kx
