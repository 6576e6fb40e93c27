/*
 * Builds the drive link on either a simulated drive bus or the system serial port, creates its
 * error, setup and line statistics windows, and ties them to the main window. The link owns the
 * single transfer-busy flag, which the shell state reaches through bound accessors. Link signals
 * update the ONLINE/OFFLINE tool bar item, and main window hooks load and store serial settings
 * and close the link. Going online runs through the modal setup window; afterwards the network bar
 * follows the settings and the optional after-online or automatic-scan callbacks run.
 */
#include "app/LinkWiring.h"

#include "app/AppContext.h"
#include "app/Preferences.h"
#include "app/ShellState.h"
#include "app/ui/MainWindow.h"
#include "comm/DriveLink.h"
#include "comm/PortDeviceMap.h"
#include "comm/SerialSettings.h"
#include "comm/SystemSerialPort.h"
#include "comm/ui/CommErrorWindow.h"
#include "comm/ui/LineStatisticsWindow.h"
#include "comm/ui/SerialSetupWindow.h"
#include "model/ProgramMemory.h"
#include "services/EventLog.h"
#include "services/PromptService.h"
#include "services/SettingsStore.h"
#include "sim/DriveBus.h"
#include "sim/SimOptions.h"
#include "sim/SimulatedPort.h"

#include <QAction>
#include <QApplication>
#include <QToolBar>

namespace kx {

LinkWiring::LinkWiring(MainWindow& mainWindow, AppContext& context, const SimOptions* simulate)
    : m_main(mainWindow), m_ctx(context), m_settings(std::make_unique<SerialSettings>())
{
    // With simulation options the port talks to an in-process drive bus; a configuration error is
    // reported, but the simulated port is still created.
    if (simulate) {
        m_bus = std::make_unique<DriveBus>();
        QString error;
        if (!simulate->configure(*m_bus, error))
            m_ctx.prompt.message(PromptKind::Error, QStringLiteral("Simulated drive bus: ") + error);
        m_port = std::make_unique<SimulatedPort>(*m_bus, 1);
    } else {
        auto port = std::make_unique<SystemSerialPort>();
        // Only the system port has a device map; the pointer stays null in simulation, which the
        // settings hooks check.
        m_devices = &port->deviceMap();
        m_port = std::move(port);
    }
    m_link = std::make_unique<DriveLink>(*m_settings, m_ctx.prompt, m_ctx.log);
    m_link->setPort(m_port.get());
    m_link->setParameterTable(&m_ctx.memory.table);
    // The ignore-errors preference is read each time the link asks, so changes take effect without
    // rewiring.
    m_link->setIgnoreCommErrorsSource([this] { return m_ctx.prefs.IgnoreCommErrors; });
    m_error = std::make_unique<CommErrorWindow>(&m_main);
    m_error->runModal = [this](QDialog& d) { return m_ctx.runModal(d); };
    m_link->setErrorPrompt(m_error.get());
    m_setup = std::make_unique<SerialSetupWindow>(*m_link, m_ctx.settings, m_ctx.prompt, m_ctx.log, m_devices,
                                                  &m_main);
    m_setup->showHelp = [this](const QString& topic) { m_main.showHelp(topic); };
    m_statistics = std::make_unique<LineStatisticsWindow>(*m_link, &m_main);
    wire();
}

LinkWiring::~LinkWiring()
{
    // The bound accessors capture the link by reference; unbinding first keeps the shell state
    // from reaching the link once this object is gone.
    m_ctx.state.TransferBusy.bind(nullptr, nullptr);
    // The windows go before the link they talk to.
    m_statistics.reset();
    m_setup.reset();
    m_error.reset();
}

void LinkWiring::wire()
{
    DriveLink& link = *m_link;
    // One busy flag: the link's. The shell reads and sets it through its state.
    m_ctx.state.TransferBusy.bind([&link] { return link.TransferBusy(); },
                                  [&link](bool busy) { link.setTransferBusy(busy); });
    // When the link needs the setup window it opens it through the same modal path.
    link.setSetupOpener([this] { m_ctx.runModal(*m_setup); });
    // The main window is the receiver context, so these connections end when it is destroyed.
    QObject::connect(&link, &DriveLink::onlineShown, &m_main, [this] { showLinkState(true); });
    QObject::connect(&link, &DriveLink::offlineShown, &m_main, [this] { showLinkState(false); });
    QObject::connect(&link, &DriveLink::beep, &m_main, [] { QApplication::beep(); });

    MainWindowHooks& hooks = m_main.hooks;
    hooks.isOnline = [&link] { return link.Online(); };
    hooks.isNetwork = [this] { return m_settings->isNetwork(); };
    hooks.networkScanned = [&link] { return link.networkScanned(); };
    hooks.loadSerialSettings = [this] {
        LoadSerialSettings(*m_settings, m_ctx.settings);
        if (m_devices)
            m_devices->load(m_ctx.settings);
        // Echo mode is applied right after loading, since it comes from the loaded settings.
        m_link->setEchoMode(m_settings->echoBack);
    };
    hooks.storeSerialSettings = [this] {
        SaveSerialSettings(*m_settings, m_ctx.settings);
        if (m_devices)
            m_devices->save(m_ctx.settings);
    };
    hooks.closeLink = [&link] {
        if (link.Online())
            link.GoOffline();
    };
    m_main.wire(MainCommand::GoOnline, [this] { toggleOnline(); });
    m_main.wire(MainCommand::SerialSetup, [this] { showSerialSetup(); });
    m_main.wire(MainCommand::LineStatistics, [this] { showLineStatistics(); });
    // The tool bar starts in the offline state until the link reports otherwise.
    showLinkState(false);
}

void LinkWiring::showLinkState(bool online)
{
    // Nothing changes when the main window has no "OLN" item; the status is refreshed either way.
    if (QAction* oln = m_main.item(QStringLiteral("OLN"))) {
        oln->setCheckable(true);
        oln->setChecked(online);
        oln->setText(online ? QStringLiteral("ONLINE") : QStringLiteral("OFFLINE"));
        oln->setToolTip(online ? QStringLiteral("Press here to go Offline!")
                               : QStringLiteral("Press here to go Online!"));
    }
    m_main.refreshStatus();
}

void LinkWiring::setNetworkBarVisible(bool visible)
{
    if (auto* bar = m_main.findChild<QToolBar*>(QStringLiteral("NetworkingMenu")))
        bar->setVisible(visible);
}

void LinkWiring::toggleOnline()
{
    if (m_link->Online()) {
        m_link->GoOffline();
        setNetworkBarVisible(false);
    } else {
        // Going online happens in the setup window, so the link's state is read again afterwards
        // rather than assumed.
        m_ctx.runModal(*m_setup);
        setNetworkBarVisible(m_settings->isNetwork());
    }
    // Runs only when the link ended up online, the scan-after-online preference is off and a
    // callback is set.
    if (m_link->Online() && !m_ctx.prefs.ScanAfterOnline && afterGoingOnline)
        afterGoingOnline();
}

void LinkWiring::showLineStatistics()
{
    // Counts are refreshed before the non-modal window is shown and brought to the front.
    m_statistics->refreshCounts();
    m_statistics->show();
    m_statistics->raise();
    m_statistics->activateWindow();
}

void LinkWiring::showSerialSetup()
{
    m_ctx.runModal(*m_setup);
    setNetworkBarVisible(m_settings->isNetwork());
    // After setup, a link left online with scan-after-online on runs the automatic scan, if one is
    // set.
    if (m_link->Online() && m_ctx.prefs.ScanAfterOnline && automaticScan)
        automaticScan();
}

} // namespace kx
