/*
 * Program entry. It answers --version and --help without a display, then builds the application
 * and reads --settings, --selftest and --simulate. A second start hands its file to the running
 * program and ends; otherwise it creates settings, log, preferences, state and every subsystem
 * wiring in a fixed order and runs the event loop. The loading window is shown while start-up work
 * runs and is destroyed before the main window appears. --selftest skips the single-instance
 * guard, uses a temporary settings file and ends itself once the main window is shown.
 */
#include "app/AppContext.h"
#include "app/DriveWiring.h"
#include "app/EditingWiring.h"
#include "app/FileCommandWiring.h"
#include "app/KxApplication.h"
#include "app/LinkWiring.h"
#include "app/MonitorWiring.h"
#include "app/Preferences.h"
#include "app/QuickSetupWiring.h"
#include "app/ShellState.h"
#include "app/SingleInstance.h"
#include "app/TransferWiring.h"
#include "app/TrendWiring.h"
#include "app/VisualSetupWiring.h"
#include "app/ui/AinPictureWindow.h"
#include "app/ui/LoadingWindow.h"
#include "app/ui/MainWindow.h"
#include "app/ui/OperatorWarningWindow.h"
#include "app/ui/ProgramSetupWindow.h"
#include "app/ui/ProjectInformationWindow.h"
#include "app/ui/ReportInformationWindow.h"
#include "app/ui/WelcomeWindow.h"
#include "app/ui/WidgetPrompt.h"
#include "comm/NetworkScan.h"
#include "files/DefinitionFiles.h"
#include "files/FileHistory.h"
#include "model/ProgramMemory.h"
#include "services/EventLog.h"
#include "services/SettingsStore.h"
#include "sim/SimOptions.h"
#include "transfer/DriveCommands.h"
#include "transfer/EngineGroupTransmitter.h"

#include <QDialog>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <memory>

namespace {

// The simulator's options that may follow --simulate; each takes a value unless flagged.
const struct
{
    // The option exactly as written on the command line.
    const char* name;
    // When true, the next argument is this option's value and is removed or collected along with
    // it.
    bool takesValue;
} kSimulateOptions[] = {{"--simulate", false}, {"--stations", true},   {"--type", true},
                        {"--firmware", true},  {"--baud", true},       {"--parity", true},
                        {"--echo", false},     {"--latency-ms", true}, {"--fault-rate", true},
                        {"--seed", true}};

// Returns how many arguments the option at i spans: 2 with a value, 1 for a flag, 0 for anything
// else. For ["--stations", "1,3"] at 0, the result is 2.
int simulateOptionAt(const QStringList& args, int i)
{
    for (const auto& option : kSimulateOptions)
        if (args.at(i) == QLatin1String(option.name))
            return option.takesValue ? 2 : 1;
    return 0;
}

void removeSimulateArguments(QStringList& args)
{
    // Without --simulate, arguments that look like simulator options are left in place.
    if (!args.contains(QStringLiteral("--simulate")))
        return;
    // i is not advanced after an erase because the next argument has moved to i. qMin keeps a
    // value-taking option at the end, such as a trailing "--baud", from erasing past the list's
    // end.
    for (int i = 0; i < args.size();) {
        const int n = simulateOptionAt(args, i);
        if (n == 0)
            ++i;
        else
            args.erase(args.begin() + i, args.begin() + qMin(int(args.size()), i + n));
    }
}

std::unique_ptr<kx::SimOptions> simulateOptions(const QStringList& args)
{
    if (!args.contains(QStringLiteral("--simulate")))
        return nullptr;
    QStringList own;
    // Collects the simulator's own options without --simulate itself. For example, ["--simulate",
    // "--stations", "1,3", "p.KX3"] gives ["--stations", "1,3"].
    for (int i = 0; i < args.size();) {
        const int n = simulateOptionAt(args, i);
        if (n == 0) {
            ++i;
            continue;
        }
        if (args.at(i) != QLatin1String("--simulate"))
            own += args.mid(i, n);
        i += n;
    }
    auto options = std::make_unique<kx::SimOptions>();
    QString error;
    // On a parse error, the message and the usage text go to stderr and the result is null. main
    // then ends with status 2.
    if (!options->parse(own, error)) {
        QTextStream(stderr) << "kxlink --simulate: " << error << "\n" << kx::SimOptions::usage();
        return nullptr;
    }
    return options;
}

// Answered before the application object exists, so they work without a display.
bool answeredWithoutWindows(int argc, char* argv[], int& exitCode)
{
    // Reads the raw argv before Qt sees it. The first of --version, --help or -h in argument order
    // decides the output.
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--version") {
            QTextStream(stdout) << "kxlink " << kx::kProgramVersionText << "\n";
            exitCode = 0;
            return true;
        }
        if (arg == "--help" || arg == "-h") {
            QTextStream(stdout)
                << "usage: kxlink [--settings FILE] [--selftest] [--simulate [simulator options]] [project "
                   "file]\n\n"
                   "  --settings FILE  keep the preferences in this INI file instead of the user's store\n"
                   "  --selftest       start, show the main window and end with status 0\n"
                   "  --simulate       attach a simulated drive bus to Com1 (options as kx300-sim:\n"
                   "                   --stations, --type, --firmware, --baud, --parity, --echo, ...)\n"
                   "  --version        print the version and end\n"
                   "  project file     a .KX3 or .KXB file to open at start; a second start hands it\n"
                   "                   to the running program\n\n"
                   "Serial ports on Linux need membership of the dialout group.\n";
            exitCode = 0;
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char* argv[])
{
    int earlyExit = 0;
    if (answeredWithoutWindows(argc, argv, earlyExit))
        return earlyExit;
    kx::KxApplication app(argc, argv);
    kx::KxApplication::installFatalHandler();
    QCoreApplication::setOrganizationName(QStringLiteral("Norvik"));
    QCoreApplication::setApplicationName(QStringLiteral("KX Link"));
    QCoreApplication::setApplicationVersion(kx::kProgramVersion);
    QGuiApplication::setApplicationDisplayName(QStringLiteral("KX Link"));

    // Qt's argument list with the program name removed.
    const QStringList args = QCoreApplication::arguments().mid(1);
    QString settingsPath;
    const int settingsAt = int(args.indexOf(QStringLiteral("--settings")));
    // If --settings is the last argument, value() gives an empty text and the user's default store
    // is used.
    if (settingsAt >= 0)
        settingsPath = args.value(settingsAt + 1);
    // Starts, shows the main window and ends: a smoke test of the whole start-up.
    const bool selftest = args.contains(QStringLiteral("--selftest"));
    // Lives until main returns, so a selftest's temporary INI file lasts the whole run and is
    // removed at exit.
    QTemporaryDir selftestDir;
    if (selftest && settingsPath.isEmpty())
        settingsPath = selftestDir.filePath(QStringLiteral("kxlink.ini"));
    // --simulate [--stations 1,3 --type N --firmware N ...]: a simulated drive bus on Com1.
    std::unique_ptr<kx::SimOptions> simulate = simulateOptions(args);
    // Bad simulator options were already reported on stderr, so the program only ends here.
    if (args.contains(QStringLiteral("--simulate")) && !simulate)
        return 2;

    // Tables first: a defect in them ends the program before any window exists.
    kx::ProgramMemory memory;

    // Removes --selftest and the simulator options, so they are not taken as a project file by the
    // loading window, which picks the startup file.
    QStringList fileArgs = args;
    fileArgs.removeAll(QStringLiteral("--selftest"));
    removeSimulateArguments(fileArgs);
    auto loading = std::make_unique<kx::LoadingWindow>(fileArgs);
    loading->show();
    // Draws the loading window before the long start-up work that follows blocks the event loop.
    loading->repaint();
    QCoreApplication::processEvents();

    // The object is created even for --selftest, so setReadyCheck and the connection below have
    // something to act on. Only handOver and listen are skipped.
    kx::SingleInstance instance(kx::SingleInstance::defaultName());
    if (!selftest) {
        // If the running program took the file, this start ends with status 0 before opening any
        // settings or windows.
        if (instance.handOver(loading->startupFile())) {
            QTextStream(stderr) << kx::SingleInstance::handOverNotice(loading->startupFile()) << "\n";
            return 0;
        }
        // The result is ignored: if listening fails, the program runs on without the guard.
        instance.listen();
    }

    std::unique_ptr<kx::SettingsStore> settings = settingsPath.isEmpty()
                                                      ? std::make_unique<kx::SettingsStore>()
                                                      : std::make_unique<kx::SettingsStore>(settingsPath);
    kx::EventLog log;
    kx::Preferences prefs;
    kx::ShellState state;
    state.startupFile = loading->startupFile();
    kx::FileHistory history(*settings);
    history.load();
    kx::WidgetPrompt prompt;
    // Definition files from the standard folders next to the executable are loaded into program
    // memory before the context and any window exist.
    kx::ScanDefinitionFiles(memory, prompt,
                            kx::standardDefinitionFolders(QCoreApplication::applicationDirPath()));
    // The last member runs every modal window with a plain exec().
    kx::AppContext context{memory,
                           prompt,
                           prompt,
                           *settings,
                           log,
                           prefs,
                           state,
                           history,
                           kx::KxApplication::dataFolder(QCoreApplication::applicationDirPath()),
                           [](QDialog& d) { return d.exec(); }};

    // Created once, in this order, for the whole run; the other subsystems' windows join here.
    kx::MainWindow mainWindow(context);
    kx::ProjectInformationWindow userInformation(context, &mainWindow);
    kx::ProgramSetupWindow setup(context, &mainWindow);
    kx::AinPictureWindow ainView(&mainWindow);
    kx::ReportInformationWindow reportInformation(context, &mainWindow);
    kx::OperatorWarningWindow warning(context, &mainWindow);
    kx::WelcomeWindow welcome(context, &mainWindow);
    mainWindow.setShellWindows(&setup, &welcome, &userInformation, &reportInformation, &warning);
    // The lambdas below capture objects local to main by reference. These objects live until main
    // returns and are destroyed in reverse order of declaration.
    kx::FileCommandWiring files(context, mainWindow, &userInformation);
    kx::EditingWiring editing(context, mainWindow);
    files.openOverview = [&editing] { editing.openProgramMemoryOverview(); };
    kx::LinkWiring link(mainWindow, context, simulate.get());
    kx::DriveWiring drives(mainWindow, context, link);
    kx::TransferWiring transfers(mainWindow, context, link, drives);
    transfers.overview = [&editing] { return &editing.overview(); };
    kx::TrendWiring trend(mainWindow, context, link, drives);
    // The monitor receives the trend wiring, whose poll token it shares, and the operator warning
    // window.
    kx::MonitorWiring monitoring(mainWindow, context, link, drives, trend, &warning);
    files.offerBackupDownload = [&transfers] { transfers.commands().OfferBackupDownload(); };
    // Declared after transfers, so it is destroyed before the engine it uses.
    kx::EngineGroupTransmitter transmitter(link.link(), transfers.engine());
    transmitter.setSetupOpener([&link] { link.showSerialSetup(); });
    editing.setTransmitter(&transmitter);
    editing.chooseNetworkNode = [&drives] { return drives.networkScan().ChooseNetworkNode(); };
    kx::QuickSetupWiring quickSetup(context, mainWindow, editing, link, drives, transfers);
    kx::VisualSetupWiring visualSetup(context, mainWindow, editing);
    visualSetup.attachNetwork(link, drives);
    visualSetup.viewDriveSettings = [&transfers] { transfers.commands().ViewDriveSettings(); };

    // A later start's file waits until no window, command or transfer is in the way, then opens as
    // the command line's would.
    instance.setReadyCheck([&state] { return kx::SingleInstance::shellIdle() && !state.TransferBusy; });
    QObject::connect(&instance, &kx::SingleInstance::commandLineReceived, &mainWindow,
                     [&](const QString& line) {
                         mainWindow.showNormal();
                         mainWindow.raise();
                         mainWindow.activateWindow();
                         // The window is always brought to the front. Only an existing file is
                         // opened, and only when the open hook is set, so an empty line just
                         // raises the window.
                         if (!line.isEmpty() && QFileInfo(line).isFile() && mainWindow.hooks.openProjectFile)
                             mainWindow.hooks.openProjectFile(line);
                     });

    loading->hide();
    // Destroys the loading window before the main window is shown.
    loading.reset();

    if (selftest) {
        // A selftest makes no network request for updates.
        prefs.CheckForUpdates = false;
        // A zero-delay timer runs once the event loop starts, after show(). It passes only if the
        // main window is visible and has a child named "InfoCenter", and exits with 0 or 1
        // accordingly.
        QTimer::singleShot(0, &app, [&] {
            const bool ok =
                mainWindow.isVisible() && mainWindow.findChild<QObject*>(QStringLiteral("InfoCenter"));
            QTextStream(stdout) << (ok ? "kxlink selftest: ok\n" : "kxlink selftest: FAILED\n");
            QCoreApplication::exit(ok ? 0 : 1);
        });
    }
    mainWindow.show();
    return app.exec();
}
