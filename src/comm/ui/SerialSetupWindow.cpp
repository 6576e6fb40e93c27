/*
 * Edits the DriveLink's serial or TCP/IP settings in a scrolling dialog, tests them on the line
 * and stores them. Showing the window loads the stored settings into the controls and notes
 * whether the link was online. Test, Automatic and the find-drive panel try the typed values on
 * the port through reopenPort, while Accept copies the controls into the link's settings, applies
 * and saves them, and Cancel reloads the stored settings and puts the link back online or offline
 * as it was. m_coupling is raised while code fills controls, so the device field does not write
 * back into the port-device map.
 */
#include "comm/ui/SerialSetupWindow.h"

#include "comm/ui/FindDrivePanel.h"

#include "comm/DriveLink.h"
#include "comm/PortDeviceMap.h"
#include "comm/RegisterMap.h"
#include "comm/SerialPort.h"
#include "comm/SerialSettings.h"
#include "services/EventLog.h"
#include "services/PromptService.h"
#include "services/SettingsStore.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace kx {

namespace {

// Three looks for the Rx and Tx labels: dim while switched off, green while a test runs, bright
// during the 40 ms flash for each frame.
const char* const kLightOff = "background:#203020; color:#c0c0c0; border:1px solid #404040; padding:2px 6px;";
const char* const kLightIdle = "background:#2f6f2f; color:white; border:1px solid #404040; padding:2px 6px;";
const char* const kLightFlash = "background:#40ff40; color:black; border:1px solid #404040; padding:2px 6px;";

// Names the widget and hands it back, so a control is created, named and kept in one expression.
template <typename T> T* named(T* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// maxLength limits only how many digits can be typed, e.g. 5 for the TCP port; the value's range
// is checked elsewhere.
QLineEdit* digitField(QWidget* parent, const char* name, int digits)
{
    auto* field = named(new QLineEdit(parent), name);
    field->setMaxLength(digits);
    field->setFixedWidth(60);
    return field;
}

} // namespace

SerialSetupWindow::SerialSetupWindow(DriveLink& link, SettingsStore& store, PromptService& prompt,
                                     EventLog& log, PortDeviceMap* devices, QWidget* parent)
    : QDialog(parent), m_link(link), m_store(store), m_prompt(prompt), m_log(log), m_devices(devices)
{
    setObjectName(QStringLiteral("TSerialsetup"));
    setWindowTitle(QStringLiteral("Communications Setup"));
    build();
    // ring() calls this hook only when it is set, so clearing it silences every warning beep.
    beep = [] { QApplication::beep(); };

    // The lights show line activity only while they are switched on by a test.
    connect(&m_link, &DriveLink::frameSent, this, [this] {
        // Flashes only while setLights(true) has enabled the light; the timer is tied to the
        // label, and after 40 ms it turns idle, or off if the test ended meanwhile.
        if (m_tx->isEnabled()) {
            m_tx->setStyleSheet(QLatin1String(kLightFlash));
            QTimer::singleShot(40, m_tx, [this] {
                m_tx->setStyleSheet(QLatin1String(m_tx->isEnabled() ? kLightIdle : kLightOff));
            });
        }
    });
    connect(&m_link, &DriveLink::bytesReceived, this, [this] {
        if (m_rx->isEnabled()) {
            m_rx->setStyleSheet(QLatin1String(kLightFlash));
            QTimer::singleShot(40, m_rx, [this] {
                m_rx->setStyleSheet(QLatin1String(m_rx->isEnabled() ? kLightIdle : kLightOff));
            });
        }
    });
}

SerialSetupWindow::~SerialSetupWindow() = default;

void SerialSetupWindow::build()
{
    // Everything but the buttons scrolls, so Accept stays on a 1024x768 screen.
    auto* outer = new QVBoxLayout(this);
    // Only the settings sit in the scroll area; the Accept, Cancel and Help row is added to the
    // outer layout below it.
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("SetupScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setFocusPolicy(Qt::NoFocus); // the controls inside take the focus and scroll into view
    auto* content = new QWidget(m_scroll);
    auto* top = new QVBoxLayout(content);
    top->setContentsMargins(0, 0, 0, 0);
    auto* typeRow = new QHBoxLayout;

    auto* typeBox = new QGroupBox(QStringLiteral("Connection Type"), this);
    auto* typeLayout = new QVBoxLayout(typeBox);
    m_rs232 = named(new QRadioButton(QStringLiteral("RS485 Direct link (Single Drive)"), typeBox), "RS232L");
    m_rs485 =
        named(new QRadioButton(QStringLiteral("RS485 (2 Wire multi-drop, Network)"), typeBox), "RS485L");
    m_rs422 = named(new QRadioButton(QStringLiteral("RS422 (4-Wire, Network)"), typeBox), "RS422L");
    // The stored connectionType does not follow the order on screen: this button is 0, RS422 is 1
    // and RS485 is 2.
    m_rs232->setChecked(true);
    m_usb = named(new QCheckBox(QStringLiteral("Additional Converter (USB)"), typeBox), "USB");
    m_usb->setToolTip(QStringLiteral("Check when using an additional RS232 converter"));
    m_echo = named(new QCheckBox(QStringLiteral("Echo back suppression (RS485)"), typeBox), "ECHOB");
    m_echo->setToolTip(QStringLiteral("Software handles echo back information"));
    for (QWidget* w :
         {static_cast<QWidget*>(m_rs232), static_cast<QWidget*>(m_rs485), static_cast<QWidget*>(m_rs422),
          static_cast<QWidget*>(m_usb), static_cast<QWidget*>(m_echo)})
        typeLayout->addWidget(w);
    typeRow->addWidget(typeBox);

    // The direct link and TCP/IP (a gateway or serial device server on Ethernet) have behaviour;
    // modem and radio are stored only and cannot be chosen.
    m_mediumGroup = named(new QGroupBox(QStringLiteral("Connection Medium"), this), "MediumGroup");
    auto* mediumLayout = new QVBoxLayout(m_mediumGroup);
    const char* const kMedia[] = {"Direct Serial Link", "Modem Link", "Radio Link", "TCP/IP Connection"};
    const char* const kMediaNames[] = {"SER1", "SER2", "SER3", "SER4"};
    // The index in m_ser is the stored medium value; index 3, the TCP/IP link, is the one
    // showMediumFields, storeMedium and reopenPort test.
    for (int i = 0; i < 4; ++i) {
        m_ser[i] = named(new QRadioButton(QLatin1String(kMedia[i]), m_mediumGroup), kMediaNames[i]);
        mediumLayout->addWidget(m_ser[i]);
    }
    m_ser[1]->setEnabled(false);
    m_ser[2]->setEnabled(false);
    typeRow->addWidget(m_mediumGroup);
    top->addLayout(typeRow);

    auto* portBox = new QGroupBox(QStringLiteral("Port Settings"), this);
    auto* grid = new QGridLayout(portBox);
    m_comport = named(new QComboBox(portBox), "Comport");
    // Item i is port number i + 1; describePorts rewrites the texts later but keeps the eight
    // items.
    for (int i = 1; i <= 8; ++i)
        m_comport->addItem(QStringLiteral("Com%1").arg(i));
    // Closed it shows the port; open, each port with its device beside it.
    m_comport->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_comport->setMinimumContentsLength(5);
    m_device = named(new QComboBox(portBox), "ComDevice");
    m_device->setEditable(true);
    m_device->setMinimumWidth(240);
    m_device->setToolTip(QStringLiteral("Device used for the selected port"));
    m_device->lineEdit()->setAccessibleName(QStringLiteral("Device used for the selected port"));
    m_baud = named(new QComboBox(portBox), "BAUDR");
    // These texts are turned back into numbers in reopenPort and searched in takeFoundSettings, so
    // they must stay plain digits.
    m_baud->addItems(
        {QStringLiteral("1200"), QStringLiteral("2400"), QStringLiteral("4800"), QStringLiteral("9600")});
    m_parity = named(new QComboBox(portBox), "PARITY");
    // The index is the parity value itself in the settings and in LineSettings: 0 none, 1 odd, 2
    // even.
    m_parity->addItems(
        {QStringLiteral("No Parity"), QStringLiteral("Odd Parity"), QStringLiteral("Even Parity")});
    m_dataFormat = named(new QComboBox(portBox), "DATAFORMAT");
    m_dataFormat->addItems({QStringLiteral("8 Bits"), QStringLiteral("7 Bits")});
    m_stopBits = named(new QComboBox(portBox), "STOPBITS");
    m_stopBits->addItems({QStringLiteral("1 Stop Bit"), QStringLiteral("2 Stop Bits")});
    m_tcpHost = named(new QLineEdit(portBox), "TCPHOST");
    m_tcpHost->setPlaceholderText(QStringLiteral("host name or address"));
    m_tcpHost->setMaxLength(255);
    m_tcpPort = digitField(portBox, "TCPPORT", 5);
    m_tcpKind = named(new QComboBox(portBox), "TCPMODBUS");
    m_tcpKind->addItems(
        {QStringLiteral("Modbus TCP gateway"), QStringLiteral("Serial device server (RTU over TCP)")});
    // row++ on the last widget of each line moves to the next grid row; the TCP/IP fields take
    // rows 1 and 2.
    int row = 0;
    m_portLabel = new QLabel(QStringLiteral("Port:"), portBox);
    grid->addWidget(m_portLabel, row, 0);
    grid->addWidget(m_comport, row, 1);
    grid->addWidget(m_device, row++, 2, 1, 2);
    m_hostLabel = new QLabel(QStringLiteral("Host:"), portBox);
    grid->addWidget(m_hostLabel, row, 0);
    grid->addWidget(m_tcpHost, row, 1, 1, 2);
    grid->addWidget(m_tcpPort, row++, 3);
    grid->addWidget(m_tcpKind, row++, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Baud rate:"), portBox), row, 0);
    grid->addWidget(m_baud, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("Parity:"), portBox), row, 2);
    grid->addWidget(m_parity, row++, 3);
    grid->addWidget(new QLabel(QStringLiteral("Data bits:"), portBox), row, 0);
    grid->addWidget(m_dataFormat, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("Stop bits:"), portBox), row, 2);
    grid->addWidget(m_stopBits, row++, 3);
    top->addWidget(portBox);
    // Without a port-device map the device field stays hidden, and every handler that would touch
    // the map returns early.
    if (!m_devices) {
        m_device->setVisible(false);
    } else {
        m_device->addItems(PortDeviceMap::suggestedDevices());
    }

    auto* timingBox = new QGroupBox(QStringLiteral("Timing and Station"), this);
    auto* timing = new QGridLayout(timingBox);
    m_response = digitField(timingBox, "RESPONSE", 4);
    m_transmit = digitField(timingBox, "TRANSMIT_DELAY", 3);
    m_address = digitField(timingBox, "Address", 3);
    // Each field is named by its label, for screen readers.
    const auto labelled = [&](const QString& text, QLineEdit* field, int row) {
        // setBuddy lets the label's mnemonic, if any, focus the field.
        auto* label = new QLabel(text, timingBox);
        label->setBuddy(field);
        field->setAccessibleName(text);
        timing->addWidget(label, row, 0);
        timing->addWidget(field, row, 1);
    };
    labelled(QStringLiteral("Response Delay:"), m_response, 0);
    timing->addWidget(new QLabel(QStringLiteral("ms."), timingBox), 0, 2);
    labelled(QStringLiteral("Transmission Delay:"), m_transmit, 1);
    timing->addWidget(new QLabel(QStringLiteral("ms."), timingBox), 1, 2);
    labelled(QStringLiteral("Station Number (Sn-36)"), m_address, 2);
    m_automatic = named(new QPushButton(QStringLiteral("&Automatic"), timingBox), "Automatic");
    m_abort = named(new QPushButton(QStringLiteral("&Abort Scan"), timingBox), "AbortScan");
    m_abort->setEnabled(false);
    timing->addWidget(m_automatic, 2, 2);
    timing->addWidget(m_abort, 2, 3);
    top->addWidget(timingBox);

    auto* testBox = new QGroupBox(QStringLiteral("Communication Test"), this);
    auto* testLayout = new QHBoxLayout(testBox);
    m_test = named(new QPushButton(QStringLiteral("&Test"), testBox), "TestCom");
    m_rx = named(new QLabel(QStringLiteral("Rx"), testBox), "RXLIGHT");
    m_tx = named(new QLabel(QStringLiteral("Tx"), testBox), "TXLIGHT");
    m_bar = named(new QProgressBar(testBox), "PBAR1");
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    m_bar->setTextVisible(false);
    m_perc = named(new QLabel(QStringLiteral("0%"), testBox), "PERC");
    m_perc->setMinimumWidth(45);
    testLayout->addWidget(m_test);
    testLayout->addWidget(m_rx);
    testLayout->addWidget(m_tx);
    testLayout->addWidget(m_bar, 1);
    testLayout->addWidget(m_perc);
    top->addWidget(testBox);
    setLights(false);
    m_find = new FindDrivePanel(m_link, this);
    // The panel asks these when a search starts, so it sees the values typed at that moment; an
    // unreadable or out-of-range response delay becomes 10 ms, the same fallback storeCommonFields
    // uses.
    m_find->portNumber = [this] { return m_comport->currentIndex() + 1; };
    m_find->responseDelayMs = [this] {
        const int response = fieldValue(m_response);
        return response >= 5 && response <= 2000 ? response : 10;
    };
    // Echo is assumed for RS485 and RS422, as in scanAddresses.
    m_find->echo = [this] { return !m_rs232->isChecked(); };
    top->addWidget(m_find);
    top->addStretch();
    m_scroll->setWidget(content);
    outer->addWidget(m_scroll, 1);

    auto* buttons = new QHBoxLayout;
    m_ok = named(new QPushButton(QStringLiteral("&Accept"), this), "OkBtn");
    m_cancel = named(new QPushButton(QStringLiteral("&Cancel"), this), "CANCEL");
    m_help = named(new QPushButton(QStringLiteral("&Help"), this), "HELP");
    m_ok->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_help);
    outer->addLayout(buttons);

    // Routes the three number fields through eventFilter, which lets only digits and navigation
    // keys in and checks the range on focus changes.
    for (QLineEdit* field : {m_response, m_transmit, m_address})
        field->installEventFilter(this);

    connect(m_ok, &QPushButton::clicked, this, &SerialSetupWindow::acceptSettings);
    connect(m_cancel, &QPushButton::clicked, this, &SerialSetupWindow::discardSettings);
    connect(m_help, &QPushButton::clicked, this, [this] {
        if (showHelp)
            showHelp(QStringLiteral("Communication_Setup"));
    });
    connect(m_test, &QPushButton::clicked, this, &SerialSetupWindow::testCommunication);
    connect(m_automatic, &QPushButton::clicked, this, &SerialSetupWindow::scanAddresses);
    connect(m_abort, &QPushButton::clicked, this, &SerialSetupWindow::abortScan);
    // While a find runs the buttons and address field are locked; takeFoundSettings unlocks them
    // whether or not a drive answered.
    connect(m_find, &FindDrivePanel::started, this, [this] {
        setButtonsEnabled(false);
        m_address->setEnabled(false);
    });
    connect(m_find, &FindDrivePanel::finished, this, &SerialSetupWindow::takeFoundSettings);
    connect(m_stopBits, &QComboBox::activated, this, &SerialSetupWindow::onStopBitsChosen);
    connect(m_parity, &QComboBox::activated, this, &SerialSetupWindow::onParityChosen);
    // currentIndexChanged also fires when code sets the port, which is why onPortChosen raises
    // m_coupling itself.
    connect(m_comport, &QComboBox::currentIndexChanged, this, &SerialSetupWindow::onPortChosen);
    for (QRadioButton* medium : m_ser)
        connect(medium, &QRadioButton::toggled, this, &SerialSetupWindow::showMediumFields);
    // A typed device is stored for the selected port (index + 1) and the port list is relabelled;
    // skipped while code fills the controls.
    connect(m_device, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        if (m_devices && !m_coupling) {
            m_devices->setDevice(m_comport->currentIndex() + 1, text.trimmed());
            describePorts();
        }
    });
    // Sized after all content exists, since fitToScreen measures the content's size hint.
    fitToScreen();
}

void SerialSetupWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Runs on every showing, so edits left from an earlier showing are dropped.
    prepareToShow();
}

void SerialSetupWindow::loadStoredSettings()
{
    // Loads straight into the link's settings, replacing what they held.
    LoadSerialSettings(m_link.settings(), m_store);
    if (m_devices)
        m_devices->load(m_store);
    fillControls();
}

void SerialSetupWindow::prepareToShow()
{
    loadStoredSettings();
    describePorts();
    m_link.setEchoMode(m_link.settings().echoBack);
    // discardSettings uses this to decide between reopening the stored settings and taking the
    // link offline.
    m_wasOnline = m_link.Online();
}

void SerialSetupWindow::fillControls()
{
    const SerialSettings& s = m_link.settings();
    // Held for the whole fill, so neither the device handler nor onPortChosen writes into the map
    // while the controls change.
    m_coupling = true;
    m_address->setText(QString::number(s.stationAddress));
    m_baud->setCurrentIndex(s.baudIndex);
    m_parity->setCurrentIndex(s.parityIndex);
    m_comport->setCurrentIndex(s.portIndex);
    // Stop bits 1 or 2 become index 0 or 1; 7 data bits select index 1 and any other value shows 8
    // bits.
    m_stopBits->setCurrentIndex(s.stopBits - 1);
    m_dataFormat->setCurrentIndex(s.dataBits == 7 ? 1 : 0);
    m_response->setText(QString::number(s.responseDelay));
    m_transmit->setText(QString::number(s.transmissionDelay));
    m_usb->setChecked(s.converter);
    m_echo->setChecked(s.echoBack);
    m_rs232->setChecked(s.connectionType == 0);
    m_rs422->setChecked(s.connectionType == 1);
    m_rs485->setChecked(s.connectionType == 2);
    // A medium outside 0..3 leaves the medium buttons as they were.
    if (s.medium >= 0 && s.medium < 4)
        m_ser[s.medium]->setChecked(true);
    m_tcpHost->setText(s.networkHost);
    m_tcpPort->setText(QString::number(s.networkPort));
    // modbusTcp true selects the gateway entry at index 0; false selects the serial device server.
    m_tcpKind->setCurrentIndex(s.modbusTcp ? 0 : 1);
    showMediumFields();
    if (m_devices)
        m_device->setCurrentText(m_devices->device(s.portIndex + 1));
    m_coupling = false;
}

void SerialSetupWindow::showMediumFields()
{
    // On Ethernet the gateway's address takes the place of the serial port.
    const bool network = m_ser[3]->isChecked();
    // The COM port controls and the host fields are never shown together.
    for (QWidget* w : {static_cast<QWidget*>(m_portLabel), static_cast<QWidget*>(m_comport)})
        w->setVisible(!network);
    // The device field also needs a port-device map to be shown.
    m_device->setVisible(!network && m_devices);
    for (QWidget* w : {static_cast<QWidget*>(m_hostLabel), static_cast<QWidget*>(m_tcpHost),
                       static_cast<QWidget*>(m_tcpPort), static_cast<QWidget*>(m_tcpKind)})
        w->setVisible(network);
}

// Records the checked medium, 0 when none is checked, and for TCP/IP also the host, port and kind;
// returns false only when TCP/IP is chosen with an empty host, a host holding '/', or a port
// outside 1..65535, e.g. an empty port field reads as -1 and is refused.
bool SerialSetupWindow::storeMedium()
{
    SerialSettings& s = m_link.settings();
    s.medium = 0;
    for (int i = 0; i < 4; ++i)
        if (m_ser[i]->isChecked())
            s.medium = i;
    if (s.medium != 3)
        return true;
    const int port = fieldValue(m_tcpPort);
    const QString host = m_tcpHost->text().trimmed();
    if (host.isEmpty() || host.contains(QLatin1Char('/')) || port < 1 || port > 65535) {
        ring();
        m_prompt.message(
            PromptKind::Warning,
            QStringLiteral("Enter the gateway's host name or address and a port from 1 to 65535."));
        return false;
    }
    // Only reached for TCP/IP, so the stored host and port are kept unchanged while a serial
    // medium is chosen.
    s.networkHost = host;
    s.networkPort = port;
    s.modbusTcp = m_tcpKind->currentIndex() == 0;
    return true;
}

void SerialSetupWindow::describePorts()
{
    for (int i = 0; i < m_comport->count(); ++i) {
        QString text = QStringLiteral("Com%1").arg(i + 1);
        // A port with a device reads e.g. "Com3" followed by two spaces and the device's
        // description; a port without one shows just "Com3".
        if (m_devices && !m_devices->device(i + 1).isEmpty())
            text += QStringLiteral("  ") + PortDeviceMap::describeDevice(m_devices->device(i + 1));
        m_comport->setItemText(i, text);
    }
    // The popup is widened to its widest item plus 24 pixels, while the closed box keeps its
    // minimum width.
    m_comport->view()->setMinimumWidth(m_comport->view()->sizeHintForColumn(0) + 24);
}

void SerialSetupWindow::fitToScreen()
{
    // Measures the height the whole dialog wants: content, top and bottom margins, one spacing and
    // the button row.
    const QMargins margins = layout()->contentsMargins();
    const QSize content = m_scroll->widget()->sizeHint();
    const int wanted =
        content.height() + margins.top() + margins.bottom() + layout()->spacing() + m_ok->sizeHint().height();
    // The title bar is not part of the area the window manager leaves for windows.
    constexpr int kTitleBar = 40;
    const QScreen* screen = this->screen();
    // Without a screen the room equals the wanted height, so the window takes its full size with
    // no scroll bar.
    const int room = screen ? screen->availableGeometry().height() - kTitleBar : wanted;
    // When the content is cut, the window is widened by a scroll bar so the vertical bar does not
    // cover the controls; e.g. wanted 958 against room 688 gives height 688 plus the bar's width.
    const int scrollBar = wanted > room ? style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
    resize(content.width() + margins.left() + margins.right() + scrollBar, qMin(wanted, room));
}

void SerialSetupWindow::findDrive()
{
    m_find->findDrive();
}

// Writes a drive found by the panel into the controls only; the link's settings change on Accept.
void SerialSetupWindow::takeFoundSettings(bool found, int station, const LineSettings& line)
{
    setButtonsEnabled(true);
    m_address->setEnabled(true);
    if (!found)
        return;
    // Typed into the controls only; they become the settings when the user accepts.
    m_coupling = true;
    // The baud rate is matched by its text, e.g. 9600 selects index 3.
    m_baud->setCurrentIndex(m_baud->findText(QString::number(line.baudRate)));
    m_parity->setCurrentIndex(line.parity);
    m_stopBits->setCurrentIndex(line.stopBits - 1);
    m_dataFormat->setCurrentIndex(line.dataBits == 7 ? 1 : 0);
    m_address->setText(QString::number(station));
    m_coupling = false;
}

void SerialSetupWindow::onPortChosen(int index)
{
    if (!m_devices)
        return;
    m_coupling = true;
    m_device->setCurrentText(m_devices->device(index + 1));
    m_coupling = false;
}

// Stop bits and parity are kept paired: 1 stop bit selects even parity and 2 stop bits select
// none, so a character has one bit after the data besides its stop bit either way.
void SerialSetupWindow::onStopBitsChosen(int index)
{
    // activated is emitted only on a user's choice, so setting the index here does not call
    // onParityChosen back.
    m_parity->setCurrentIndex(index == 0 ? 2 : 0);
}

// The reverse pairing: no parity selects 2 stop bits, odd or even parity selects 1.
void SerialSetupWindow::onParityChosen(int index)
{
    m_stopBits->setCurrentIndex(index == 0 ? 1 : 0);
}

// Any text that is not a whole number, e.g. "" or "12a", reads as -1, which fails every range
// check here.
int SerialSetupWindow::fieldValue(QLineEdit* field) const
{
    bool ok = false;
    const int value = field->text().toInt(&ok);
    return ok ? value : -1;
}

void SerialSetupWindow::ring()
{
    if (beep)
        beep();
}

// Handles only the three number fields; other watched objects go to the base class.
bool SerialSetupWindow::eventFilter(QObject* watched, QEvent* event)
{
    auto* field = qobject_cast<QLineEdit*>(watched);
    if (!field)
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        const bool digit =
            text.size() == 1 && text.at(0) >= QLatin1Char('0') && text.at(0) <= QLatin1Char('9');
        // Focus moves and cursor keys type nothing, so they pass.
        const bool navigation =
            key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab || key->key() == Qt::Key_Left ||
            key->key() == Qt::Key_Right || key->key() == Qt::Key_Home || key->key() == Qt::Key_End ||
            key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Escape;
        // Returning false lets the key reach the field; any other key, including Delete and
        // shortcuts, rings and is eaten.
        if (digit || navigation || key->key() == Qt::Key_Backspace)
            return false;
        ring();
        return true;
    }
    // Both focus in and focus out check the field.
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        // A message box taking the focus must not check the field a second time.
        if (!m_checking && isVisible()) {
            // Checks only while the dialog is visible and no warning is open.
            if (field == m_address)
                checkAddress();
            else if (field == m_response)
                checkResponse();
            else if (field == m_transmit)
                checkTransmitDelay();
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Returns true when the value is within lo..hi; otherwise warns and puts the stored setting back,
// e.g. a response delay of 3 outside 5..2000 reverts to the stored one.
bool SerialSetupWindow::checkField(QLineEdit* field, int lo, int hi, const QString& warning, int setting)
{
    const int v = fieldValue(field);
    if (v >= lo && v <= hi)
        return true;
    // The warning takes the focus: the field's own focus-out must not check again meanwhile.
    m_checking = true;
    ring();
    m_prompt.message(PromptKind::Warning, warning);
    field->setText(QString::number(setting));
    m_checking = false;
    return false;
}

// 1..31 is also the range the Automatic scan walks.
bool SerialSetupWindow::checkAddress()
{
    return checkField(m_address, 1, 31, QStringLiteral("Address ranges from 1 - MAX_INVERTER_NETWORK"),
                      m_link.settings().stationAddress);
}

bool SerialSetupWindow::checkResponse()
{
    return checkField(m_response, 5, 2000, QStringLiteral("Response delay range 5 - 2000 ms"),
                      m_link.settings().responseDelay);
}

bool SerialSetupWindow::checkTransmitDelay()
{
    return checkField(m_transmit, 0, 100, QStringLiteral("Transmission delay range 0 - 100 ms"),
                      m_link.settings().transmissionDelay);
}

void SerialSetupWindow::storeCommonFields()
{
    SerialSettings& s = m_link.settings();
    s.converter = m_usb->isChecked();
    s.echoBack = m_echo->isChecked();
    const int response = fieldValue(m_response);
    // Unreadable or out-of-range delays fall back to 10 ms instead of being refused.
    s.responseDelay = response >= 5 && response <= 2000 ? response : 10;
    const int transmit = fieldValue(m_transmit);
    s.transmissionDelay = transmit >= 0 && transmit <= 100 ? transmit : 10;
}

// Copies the controls into the link's settings and applies them; false means the dialog should
// stay open, after a bad TCP/IP entry or a refused port prompt.
bool SerialSetupWindow::applyAccepted()
{
    SerialSettings& s = m_link.settings();
    // The medium decides what opening the port means, so it is taken before the port is opened.
    if (!storeMedium())
        return false;
    // An address out of range is put back, and the line settings stay as they were.
    if (checkAddress()) {
        s.stationAddress = fieldValue(m_address);
        s.baudIndex = m_baud->currentIndex();
        s.parityIndex = m_parity->currentIndex();
        s.portIndex = m_comport->currentIndex();
        s.stopBits = m_stopBits->currentIndex() + 1;
        // Index 1 is 7 data bits; index 0 stores 8.
        s.dataBits = m_dataFormat->currentIndex() == 1 ? 7 : 8;
        storeCommonFields();
        // If the port cannot be opened, Yes logs the link as offline and goes on, and any other
        // answer stops with false.
        if (!m_link.ApplySerialSettings()) {
            const PromptAnswer answer =
                m_prompt.message(PromptKind::Error, QStringLiteral("Communication port not opened!, Ignore?"),
                                 PromptButtons::YesNo);
            if (answer != PromptAnswer::Yes)
                return false;
            m_log.AddLogEntry(QStringLiteral("Communication OFFLINE, Invalid communication port selected"));
        }
    }
    // The connection type and echo mode are taken even when the address was refused and the line
    // settings were left alone.
    s.connectionType = m_rs422->isChecked() ? 1 : m_rs485->isChecked() ? 2 : 0;
    m_link.setEchoMode(s.echoBack);
    // The log names the connection type; any value outside 0..2 logs a plain online entry.
    if (m_link.Online()) {
        static const char* const kTypes[] = {"Communication ONLINE, RS232", "Communication ONLINE, RS422",
                                             "Communication ONLINE, RS485"};
        m_log.AddLogEntry(s.connectionType >= 0 && s.connectionType <= 2
                              ? QLatin1String(kTypes[s.connectionType])
                              : QStringLiteral("Serial setup ONLINE"));
    }
    return true;
}

void SerialSetupWindow::acceptSettings()
{
    if (!applyAccepted())
        return;
    // The device map is saved whether or not the settings saved, and a failed save only warns; the
    // dialog still closes.
    const bool saved = SaveSerialSettings(m_link.settings(), m_store);
    if (m_devices)
        m_devices->save(m_store);
    if (!saved) {
        ring();
        m_prompt.message(PromptKind::Error, QStringLiteral("Not possible to save serial setup to disk!"));
    }
    accept();
}

void SerialSetupWindow::discardSettings()
{
    // The controls now hold the stored settings again, so applyAccepted below reapplies those.
    loadStoredSettings();
    m_link.setEchoMode(m_link.settings().echoBack);
    // A link online at showing is reopened with the stored settings; refusing the port prompt
    // keeps the dialog open.
    if (m_wasOnline) {
        if (!applyAccepted())
            return;
    } else if (m_link.port() && m_link.port()->isOpen()) {
        // A port left open by a test or scan while the link was offline at showing is closed
        // again.
        m_link.GoOffline();
    }
    QDialog::reject();
}

// The Cancel button is disabled only through setButtonsEnabled(false) while a test, scan or find
// runs, so closing is ignored until it ends.
void SerialSetupWindow::reject()
{
    // Esc and the title bar cancel, but not while a test or scan owns the window.
    if (m_cancel->isEnabled())
        discardSettings();
}

// Reopens the link with the given port and line values for a test; returns whether GoOnline
// succeeded, or false when the link has no port.
bool SerialSetupWindow::reopenPort(int portIndex, int baudIndex, int parityIndex, int dataBits, int waitTicks)
{
    SerialPort* port = m_link.port();
    if (!port)
        return false;
    SerialSettings& s = m_link.settings();
    LineSettings line;
    // The rate comes from the combo's text, e.g. index 3 gives 9600.
    line.baudRate = m_baud->itemText(baudIndex).toInt();
    line.parity = parityIndex;
    line.dataBits = dataBits;
    // Stop bits come from the settings, so callers set them before calling.
    line.stopBits = s.stopBits;
    port->setLineSettings(line);
    // Like the port, the medium and gateway are tried as typed without becoming the setting.
    SerialSettings typed = s;
    // Modem and radio are tried as a direct link here; only TCP/IP keeps value 3.
    typed.medium = m_ser[3]->isChecked() ? 3 : 0;
    typed.networkHost = m_tcpHost->text().trimmed();
    typed.networkPort = fieldValue(m_tcpPort);
    typed.modbusTcp = m_tcpKind->currentIndex() == 0;
    port->setNetworkAddress(typed.networkAddress());
    // The reply period uses the response delay the caller has just stored through
    // storeCommonFields.
    m_link.clock().setReplyPeriod(s.responseDelay);
    if (port->isOpen()) {
        m_link.GoOffline();
        // Waits the given ticks between closing and reopening: 20 for Test, 10 for the scan.
        m_link.clock().WaitTicks(waitTicks);
    }
    // The port comes from the list without becoming the setting until Accept.
    const int stored = s.portIndex;
    // GoOnline runs while portIndex holds the chosen index, and the stored index is put back
    // whatever the outcome.
    s.portIndex = portIndex;
    const bool online = m_link.GoOnline();
    s.portIndex = stored;
    return online;
}

void SerialSetupWindow::setButtonsEnabled(bool enabled)
{
    // Cancel is in this list, which also blocks reject() while the buttons are off.
    for (QPushButton* b : {m_ok, m_automatic, m_cancel, m_help, m_test})
        b->setEnabled(enabled);
}

void SerialSetupWindow::setLights(bool on)
{
    for (QLabel* light : {m_rx, m_tx}) {
        light->setEnabled(on);
        light->setStyleSheet(QLatin1String(on ? kLightIdle : kLightOff));
    }
}

// Reopens the port with the typed values and reads the presence register of the typed station ten
// times, stopping at the first failure; progress shows successes, e.g. four good reads stop at 40
// %.
void SerialSetupWindow::testCommunication()
{
    m_bar->setValue(0);
    m_perc->setText(QStringLiteral("0 %"));
    m_link.setEchoMode(m_echo->isChecked());
    setButtonsEnabled(false);

    SerialSettings& s = m_link.settings();
    // Unlike the port and baud rate, stop bits, data bits and the common fields are written into
    // the link's settings here.
    s.stopBits = m_stopBits->currentIndex() + 1;
    s.dataBits = m_dataFormat->currentIndex() == 1 ? 7 : 8;
    storeCommonFields();
    // The result is not used; the open-port check below decides whether the reads run.
    reopenPort(m_comport->currentIndex(), m_baud->currentIndex(), m_parity->currentIndex(), s.dataBits, 20);

    // An address outside the network would put a broadcast or garbage on the line.
    if (m_link.port() && m_link.port()->isOpen() && checkAddress()) {
        const int station = fieldValue(m_address);
        setLights(true);
        // Each good read adds 10 %, so ten reads in a row reach 100 %.
        for (int i = 1; i <= 10; ++i) {
            quint16 value = 0;
            if (!m_link.ReadRegister(station, DriveRegister::PresenceProbe, value))
                break;
            m_perc->setText(QStringLiteral("%1 %").arg(i * 10));
            m_bar->setValue(i * 10);
        }
        setLights(false);
    }
    setButtonsEnabled(true);
}

void SerialSetupWindow::scanAddresses()
{
    // m_abortScan is cleared here, and the loop below checks it before each address.
    m_abortScan = false;
    m_scanning = true;
    // Echo is assumed for RS485 and RS422, as in the find panel.
    m_link.setEchoMode(!m_rs232->isChecked());
    setButtonsEnabled(false);
    m_address->setEnabled(false);
    m_abort->setEnabled(true);

    storeCommonFields();
    int found = 0;
    // The scan always opens the line with 8 data bits, whatever the data format shows.
    if (!reopenPort(m_comport->currentIndex(), m_baud->currentIndex(), m_parity->currentIndex(), 8, 10)) {
        ring();
        m_prompt.message(PromptKind::Error, QStringLiteral("COMMUNICATION PORT IS NOT OPEN!"));
        m_perc->clear();
    } else {
        // Walks stations 1 to 31 and asks after each drive that answers whether to go on; the
        // quiet read is used for these probes.
        for (int address = 1; address <= 31; ++address) {
            if (m_abortScan) {
                // An abort shows 254, which a drive already found replaces below.
                m_address->setText(QStringLiteral("254"));
                break;
            }
            m_address->setText(QString::number(address));
            quint16 value = 0;
            if (!m_link.ReadRegisterQuiet(address, DriveRegister::PresenceProbe, value))
                continue;
            found = address;
            const PromptAnswer answer = m_prompt.message(
                PromptKind::Confirmation,
                QStringLiteral("Drive found at address: %1\nContinue searching?").arg(address),
                PromptButtons::YesNo);
            if (answer != PromptAnswer::Yes)
                break;
        }
    }
    // The last drive found wins, e.g. drives at 3 and 7 with Yes at 3 and No at 7 leave 7; with
    // none found the field keeps the last address tried or 254.
    if (found > 0)
        m_address->setText(QString::number(found));
    setButtonsEnabled(true);
    m_address->setEnabled(true);
    // The scan's end unlocks everything it locked and disables Abort again.
    m_abort->setEnabled(false);
    m_scanning = false;
}

} // namespace kx
