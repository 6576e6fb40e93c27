#pragma once

#include <functional>
#include <memory>

namespace kx {

struct AppContext;
class DriveBus;
class DriveLink;
class PortDeviceMap;
class SerialPort;
class CommErrorWindow;
class LineStatisticsWindow;
class MainWindow;
class SerialSetupWindow;
struct SerialSettings;
struct SimOptions;

// The serial link of the windowed program: one DriveLink for the run on the computer's port
// (or on an in-process simulated drive bus), its two windows, and the main window's online
// button, "Serial setup" command, status panels and busy flag plugged into it.
class LinkWiring
{
public:
    // simulate: build a simulated drive bus from these options and put it on Com1.
    LinkWiring(MainWindow& mainWindow, AppContext& context, const SimOptions* simulate = nullptr);
    ~LinkWiring();

    DriveLink& link() { return *m_link; }
    SerialSettings& settings() { return *m_settings; }
    SerialSetupWindow& setupWindow() { return *m_setup; }
    CommErrorWindow& errorWindow() { return *m_error; }
    LineStatisticsWindow& statisticsWindow() { return *m_statistics; }
    DriveBus* simulatedBus() { return m_bus.get(); }

    // What follows once the link is online: the questions and scans with L3 off (online button),
    // the automatic scan with L3 on ("Serial setup"). Drive recognition fills them in.
    std::function<void()> afterGoingOnline;
    std::function<bool()> automaticScan;

    // The online button (OLN, StatusPanel1, "Go Online/Offline").
    void toggleOnline();
    // The "Serial setup" command.
    void showSerialSetup();
    // "Line statistics" (Tools menu): shown beside the main window, counting live.
    void showLineStatistics();

private:
    void wire();
    void showLinkState(bool online);
    void setNetworkBarVisible(bool visible);

    MainWindow& m_main;
    AppContext& m_ctx;
    std::unique_ptr<SerialSettings> m_settings;
    std::unique_ptr<DriveBus> m_bus;
    std::unique_ptr<SerialPort> m_port;
    PortDeviceMap* m_devices = nullptr;
    std::unique_ptr<DriveLink> m_link;
    std::unique_ptr<CommErrorWindow> m_error;
    std::unique_ptr<SerialSetupWindow> m_setup;
    std::unique_ptr<LineStatisticsWindow> m_statistics;
};

} // namespace kx
