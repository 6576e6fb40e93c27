#pragma once

#include <QDialog>

#include <functional>

class QButtonGroup;
class QComboBox;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QScrollArea;

namespace kx {

class DriveLink;
class FindDrivePanel;
struct LineSettings;
class EventLog;
class PortDeviceMap;
class PromptService;
class SettingsStore;

// "Communications Setup": edits the serial settings, tests the link and searches the drive's
// station address. Shown modally; the caller runs it and reads the link state afterwards.
class SerialSetupWindow : public QDialog
{
    Q_OBJECT

public:
    // devices: the device path of each ComN (null where the platform names ports itself).
    SerialSetupWindow(DriveLink& link, SettingsStore& store, PromptService& prompt, EventLog& log,
                      PortDeviceMap* devices, QWidget* parent = nullptr);
    ~SerialSetupWindow() override;

    // Opens a help topic ("Communication_Setup").
    std::function<void(const QString&)> showHelp;
    // The system beep (tests count them).
    std::function<void()> beep;

    // Loads the settings into the controls and remembers the link state; run on every showing.
    void prepareToShow();
    void acceptSettings();
    void discardSettings();
    void testCommunication();
    void scanAddresses();
    void abortScan() { m_abortScan = true; }
    // "Find drive": every line setting on the selected port; a drive found fills in its settings.
    void findDrive();

    // Field checks; false (field reset) when out of range.
    bool checkAddress();
    bool checkResponse();
    bool checkTransmitDelay();

    bool scanRunning() const { return m_scanning; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    void build();
    void fillControls();
    // The settings as stored (line and port names) into the link and the controls.
    void loadStoredSettings();
    // Accept steps 1..5; false when the user refused to continue with an unopened port.
    bool applyAccepted();
    // Programs the port with the given format and reopens it after waitTicks of Delay.
    bool reopenPort(int portIndex, int baudIndex, int parityIndex, int dataBits, int waitTicks);
    void storeCommonFields();
    void onStopBitsChosen(int index);
    void onParityChosen(int index);
    void onPortChosen(int index);
    // "Com1  /dev/ttyUSB0 (maker product, serial ...)": the device each port maps to.
    void describePorts();
    void takeFoundSettings(bool found, int station, const LineSettings& line);
    // As tall as the content, but never taller than the screen leaves for a window.
    void fitToScreen();
    void showMediumFields();
    // Takes the checked medium and, for TCP/IP, the gateway fields; false after a warning when
    // they do not make an address.
    bool storeMedium();
    void setButtonsEnabled(bool enabled);
    void setLights(bool on);
    void ring();
    int fieldValue(QLineEdit* field) const;
    // The field checks' one rule: a value outside lo..hi rings, warns and puts back the setting.
    bool checkField(QLineEdit* field, int lo, int hi, const QString& warning, int setting);

    DriveLink& m_link;
    SettingsStore& m_store;
    PromptService& m_prompt;
    EventLog& m_log;
    PortDeviceMap* m_devices;
    bool m_wasOnline = false;
    bool m_abortScan = false;
    bool m_scanning = false;
    bool m_checking = false;
    bool m_coupling = false;

    QRadioButton* m_rs232 = nullptr;
    QRadioButton* m_rs485 = nullptr;
    QRadioButton* m_rs422 = nullptr;
    QCheckBox* m_usb = nullptr;
    QCheckBox* m_echo = nullptr;
    QGroupBox* m_mediumGroup = nullptr;
    QRadioButton* m_ser[4] = {};
    QLabel* m_portLabel = nullptr;
    QLabel* m_hostLabel = nullptr;
    QLineEdit* m_tcpHost = nullptr;
    QLineEdit* m_tcpPort = nullptr;
    QComboBox* m_tcpKind = nullptr;
    QComboBox* m_comport = nullptr;
    QComboBox* m_device = nullptr;
    QComboBox* m_baud = nullptr;
    QComboBox* m_parity = nullptr;
    QComboBox* m_dataFormat = nullptr;
    QComboBox* m_stopBits = nullptr;
    QLineEdit* m_response = nullptr;
    QLineEdit* m_transmit = nullptr;
    QLineEdit* m_address = nullptr;
    QPushButton* m_automatic = nullptr;
    QPushButton* m_abort = nullptr;
    QPushButton* m_test = nullptr;
    QLabel* m_rx = nullptr;
    QLabel* m_tx = nullptr;
    QProgressBar* m_bar = nullptr;
    QLabel* m_perc = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_help = nullptr;
    FindDrivePanel* m_find = nullptr;
    QScrollArea* m_scroll = nullptr;
};

} // namespace kx
