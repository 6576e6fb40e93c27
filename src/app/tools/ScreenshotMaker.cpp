// Makes the manual's pictures at build time: the program's own windows, shown offscreen against a
// simulated drive and grabbed, so the help pages show the windows as they are today.
// Usage: kx-screenshots FOLDER   (one PNG per window, named by the window's object name)

#include "app/AppContext.h"
#include "app/DriveWiring.h"
#include "app/EditingWiring.h"
#include "app/LinkWiring.h"
#include "app/MainCommand.h"
#include "app/MonitorWiring.h"
#include "app/Preferences.h"
#include "app/PrinterDialogs.h"
#include "app/QuickSetupWiring.h"
#include "app/ShellState.h"
#include "app/TransferWiring.h"
#include "app/TrendWiring.h"
#include "app/VisualSetupWiring.h"
#include "app/ui/MainWindow.h"
#include "app/ui/ProgramSetupWindow.h"
#include "app/ui/ProjectInformationWindow.h"
#include "comm/DriveLink.h"
#include "comm/SerialSettings.h"
#include "files/FileHistory.h"
#include "model/ProgramMemory.h"
#include "services/EventLog.h"
#include "services/ScriptedPrompt.h"
#include "services/SettingsStore.h"
#include "sim/SimOptions.h"

#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <map>
#include <set>

namespace {

// A computer without printers: nothing here prints.
struct NoPrinters : kx::PrinterDialogs
{
    bool printerAvailable(const QPrinter&) override { return false; }
    bool hasDefaultPrinter() override { return false; }
    bool anyPrinterInstalled() override { return false; }
    bool printDialog(QPrinter&) override { return false; }
    bool printerSetup(QPrinter&) override { return false; }
};

// The windows the manual shows, and the command that opens each.
const struct
{
    kx::MainCommand command;
    const char* window;
} kShots[] = {
    {kx::MainCommand::SerialSetup, "TSerialsetup"},
    {kx::MainCommand::DriveSelection, "TCTRLMETH"},
    {kx::MainCommand::ProjectInformation, "TUserInformation"},
    {kx::MainCommand::ProgramSetup, "TPSetup"},
    {kx::MainCommand::GroupBn, "TGroupBn"},
    {kx::MainCommand::Overview, "TPRMVIEW1"},
    {kx::MainCommand::Search, "TSearchIt"},
    {kx::MainCommand::QuickSetup, "TQuickSetup"},
    {kx::MainCommand::VisualSetup, "TVisu"},
    {kx::MainCommand::Monitor, "TMoni"},
    {kx::MainCommand::Diagnostics, "TStatFault"},
    {kx::MainCommand::Keypad, "TOPERATOR"},
    {kx::MainCommand::Trending, "TOscilloscope"},
};

class Camera
{
public:
    // A few windows run their own event loop instead of the modal runner: those are taken and
    // closed from inside it, once they have been up for a moment. `home` stays open.
    Camera(const QString& folder, const QWidget* home) : m_folder(folder), m_home(home)
    {
        QObject::connect(&m_watch, &QTimer::timeout, [this] { takeOpenWindows(); });
        m_watch.start(50);
    }

    // The modal runner: show the window, let it settle, keep its picture, close it.
    int take(QDialog& window)
    {
        window.show();
        settle();
        keep(window, window.objectName());
        window.reject();
        return QDialog::Rejected;
    }
    bool keep(QWidget& window, const QString& name)
    {
        if (name.isEmpty() || m_taken.count(name))
            return true;
        if (!window.grab().save(QDir(m_folder).filePath(name + QStringLiteral(".png"))))
            return false;
        m_taken.insert(name);
        return true;
    }
    bool taken(const QString& name) const { return m_taken.count(name) > 0; }

    // Long enough for layouts and the first replies of the simulated drive.
    static void settle()
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 150)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

private:
    void takeOpenWindows()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget == m_home || !widget->isVisible() || widget->objectName().isEmpty()) {
                m_seen.erase(widget);
                continue;
            }
            auto first = m_seen.emplace(widget, QDateTime::currentMSecsSinceEpoch()).first;
            if (QDateTime::currentMSecsSinceEpoch() - first->second < 200)
                continue;
            keep(*widget, widget->objectName());
            m_seen.erase(first);
            if (auto* dialog = qobject_cast<QDialog*>(widget))
                dialog->reject();
            else
                widget->close();
        }
    }

    QString m_folder;
    const QWidget* m_home;
    std::set<QString> m_taken;
    std::map<QWidget*, qint64> m_seen; // open windows and since when, ms since the epoch
    QTimer m_watch;
};

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        err << "usage: kx-screenshots FOLDER\n";
        return 2;
    }
    const QString folder = args[1];
    if (!QDir().mkpath(folder)) {
        err << "kx-screenshots: cannot make " << folder << '\n';
        return 1;
    }

    QTemporaryDir scratch;
    kx::SettingsStore settings(scratch.filePath(QStringLiteral("kx.ini")));
    // Never reach out of this machine: the update source is a closed local port.
    settings.writeString(kx::SettingsStore::setupKey(), QStringLiteral("UPDATE"), QStringLiteral("URL"),
                         QStringLiteral("http://127.0.0.1:9/version.txt"));
    kx::ProgramMemory memory;
    kx::ScriptedPrompt prompt; // every question gets the cautious answer
    NoPrinters printers;
    kx::EventLog log;
    kx::Preferences prefs;
    prefs.CheckForUpdates = false;
    kx::ShellState state;
    kx::FileHistory history(settings);
    Camera* camera = nullptr; // made once the main window exists
    kx::AppContext context{
        memory, prompt, printers, settings,       log,
        prefs,  state,  history,  scratch.path(), [&camera](QDialog& d) { return camera->take(d); }};

    kx::MainWindow mainWindow(context);
    Camera shots(folder, &mainWindow);
    camera = &shots;
    auto* userInformation = new kx::ProjectInformationWindow(context, &mainWindow);
    auto* setup = new kx::ProgramSetupWindow(context, &mainWindow);
    mainWindow.setShellWindows(setup, nullptr, userInformation, nullptr, nullptr);
    kx::SimOptions simulate;
    simulate.pacing = false;
    kx::EditingWiring editing(context, mainWindow);
    kx::LinkWiring link(mainWindow, context, &simulate);
    kx::DriveWiring drives(mainWindow, context, link);
    kx::TransferWiring transfers(mainWindow, context, link, drives);
    kx::TrendWiring trend(mainWindow, context, link, drives);
    kx::MonitorWiring monitoring(mainWindow, context, link, drives, trend, nullptr);
    kx::QuickSetupWiring quickSetup(context, mainWindow, editing, link, drives, transfers);
    kx::VisualSetupWiring visualSetup(context, mainWindow, editing);

    // Online on the simulated drive on Com1, as `kxlink --simulate` starts.
    link.link().settings().portIndex = 0;
    link.link().ApplySerialSettings();
    link.link().GoOnline();
    mainWindow.resize(1024, 720);
    mainWindow.show();
    Camera::settle();
    bool ok = shots.keep(mainWindow, mainWindow.objectName());

    for (const auto& shot : kShots) {
        mainWindow.run(shot.command);
        Camera::settle();
        if (!shots.taken(QLatin1String(shot.window))) {
            err << "kx-screenshots: " << shot.window << " did not open\n";
            ok = false;
        }
    }
    for (const QString& text : prompt.texts())
        err << "kx-screenshots: the program said: " << text << '\n';
    return ok ? 0 : 1;
}
