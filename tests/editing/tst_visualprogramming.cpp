/*
 * Checks the terminal setup screen. The tooltips and "programmed for" texts built from program
 * memory values are compared, as are the terminal dialog and its search button, the node list
 * driven by network hooks, and the toolbars. Each test builds a ProgramMemory and sets parameter
 * values through setValue. It then compares the static VisualProgramming texts with the widgets of
 * a VisualSetupWindow. Window tests replace WindowServices::runModal with lambdas that inspect the
 * dialog and then close it or return at once, so no modal loop blocks. The Network struct answers
 * the window's link hooks from plain fields that a test flips between calls.
 */
#include "editing/VisualProgramming.h"
#include "editing/ui/TerminalDialog.h"
#include "editing/ui/VisualSetupWindow.h"
#include "model/ProgramMemory.h"
#include "services/ScriptedPrompt.h"
#include "widgets/WindowServices.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHelpEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

using namespace kx;

namespace {

// Expects at least one record with this group and number, and writes the first one found through
// the memory so its own value handling applies.
void setValue(ProgramMemory& memory, char group, int number, float value)
{
    ParameterRecord* record = memory.table.findByCode(group, number).front();
    memory.setValue(*record, value);
}

// Terminal buttons are found by object name; findChild gives null when no child has that name.
QToolButton* terminalButton(VisualSetupWindow& window, const char* name)
{
    return window.findChild<QToolButton*>(QLatin1String(name));
}

// What a user gets when resting the mouse on a button.
QString hoverTip(QWidget* button)
{
    // A real hover sends this ToolTip help event, which gives the window its chance to update the
    // tip before it is read. The point lies inside the button.
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), button->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(button, &help);
    return button->toolTip();
}

} // namespace

class TestVisualProgramming : public QObject
{
    Q_OBJECT

private slots:
    void toolTipFollowsProgramming_data();
    void toolTipFollowsProgramming();
    void fixedTerminalsKeepTheirTexts();
    void programmedForTexts();
    void missingOrDisabledParameter();
    void valueTextDecimals();
    void nodeListEntries();
    void dialogOffersChangeOnlyWithSearch();
    void hoverReadsProgramMemoryAtOnce();
    void keyboardAndScreenReader();
    void mainBarCaptions();
    void nodeListOnShowing();
    void nodeListAfterCommandsAndSearch();
    void everyBarCommandShows();
    void screenshots();
};

// One row per terminal and value. The number column is the Sn parameter that the terminal reads.
void TestVisualProgramming::toolTipFollowsProgramming_data()
{
    QTest::addColumn<QString>("terminal");
    QTest::addColumn<int>("number"); // Sn parameter
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("tip");
    const QString in = QStringLiteral("Multi-Function Input Terminal %1 Selection: ");
    const QString ra = QStringLiteral("Multi-Function Output Terminal RA-RB-RC Selection: ");
    const QString r2 = QStringLiteral("Multi-Function Output Terminal R2A/DO2 Selection: ");
    const QString ao = QStringLiteral("Multi-Function Analog Output AO%1 Selection: ");
    // Each row is named by terminal and value, for example "DI5=3" or "R1A=45", so every row name
    // stays unique.
    auto row = [](const char* t, int n, float v, const QString& tip) {
        QTest::addRow("%s=%g", t, double(v)) << QString::fromLatin1(t) << n << v << tip;
    };
    // DI5 to DI8 read Sn-25 to Sn-28. The tip is the parameter title, then the option text with
    // its two-digit number.
    row("DI5", 25, 3, in.arg(5) + QStringLiteral("03-Multi-speed command 2"));
    row("DI5", 25, 16, in.arg(5) + QStringLiteral("16-External fault NO"));
    row("DI6", 26, 6, in.arg(6) + QStringLiteral("06-Jog command"));
    row("DI6", 26, 7, in.arg(6) + QStringLiteral("07-Acc/Decel Time Switch"));
    row("DI7", 27, 0, in.arg(7) + QStringLiteral("00-3 Wire operation mode"));
    row("DI7", 27, 29, in.arg(7) + QStringLiteral("29-Force run"));
    row("DI8", 28, 1, in.arg(8) + QStringLiteral("01-2 Wire operation mode"));
    row("DI8", 28, 20, in.arg(8) + QStringLiteral("20-DC braking command"));
    row("DO1", 31, 0, QStringLiteral("Multi-Function Output Terminal DO1 Selection: 00-During running"));
    row("DO1", 31, 13, QStringLiteral("Multi-Function Output Terminal DO1 Selection: 13-Fault"));
    // R2A and R2C both read Sn-32 and get the same tip.
    row("R2A", 32, 1, r2 + QStringLiteral("01-Zero speed"));
    row("R2A", 32, 6, r2 + QStringLiteral("06-Inverter ready"));
    row("R2C", 32, 1, r2 + QStringLiteral("01-Zero speed"));
    row("R2C", 32, 16, r2 + QStringLiteral("16-Inverter overheat"));
    // R1A and R1B both read Sn-30. The tip adds " Normally Open" for R1A and " Normally Closed"
    // for R1B after the option text.
    row("R1A", 30, 13, ra + QStringLiteral("13-Fault Normally Open"));
    row("R1A", 30, 2, ra + QStringLiteral("02-Speed agree Normally Open"));
    row("R1B", 30, 13, ra + QStringLiteral("13-Fault Normally Closed"));
    row("R1B", 30, 7, ra + QStringLiteral("07-Under voltage detected Normally Closed"));
    row("AO1", 33, 0, ao.arg(1) + QStringLiteral("00-Frequency command"));
    row("AO1", 33, 2, ao.arg(1) + QStringLiteral("02-Output current"));
    row("AO2", 34, 1, ao.arg(2) + QStringLiteral("01-Output frequency"));
    row("AO2", 34, 3, ao.arg(2) + QStringLiteral("03-Output voltage"));
    // A value that is no option: no hint, only the relay's own words.
    row("DI5", 25, 45, QString());
    // For the relay, the title and option part is dropped as well, which leaves the suffix with
    // its leading space.
    row("R1A", 30, 45, QStringLiteral(" Normally Open"));
}

// Compares the static text first, then the same text on the window's button, so both paths must
// agree.
void TestVisualProgramming::toolTipFollowsProgramming()
{
    QFETCH(QString, terminal);
    QFETCH(int, number);
    QFETCH(float, value);
    QFETCH(QString, tip);
    ProgramMemory memory;
    setValue(memory, 'S', number, value);
    QCOMPARE(VisualProgramming::toolTip(memory, *VisualProgramming::terminal(terminal)), tip);
    ScriptedPrompt prompt;
    WindowServices services;
    VisualSetupWindow window(memory, prompt, services);
    // The value was set before the window existed, and the button's tip is compared only after
    // this explicit refresh.
    window.refreshToolTips();
    QCOMPARE(terminalButton(window, terminal.toLatin1().constData())->toolTip(), tip);
}

// These terminals are read by no parameter: VIN and P12 have fixed texts, and VG24 has no tip at
// all.
void TestVisualProgramming::fixedTerminalsKeepTheirTexts()
{
    ProgramMemory memory;
    const VisualTerminal* vin = VisualProgramming::terminal(QStringLiteral("VIN"));
    QCOMPARE(VisualProgramming::toolTip(memory, *vin),
             QStringLiteral("Master Speed Voltage Reference (0-10V)"));
    QCOMPARE(VisualProgramming::programmedFor(memory, *vin),
             QStringLiteral("Master Speed Voltage Reference"));
    QCOMPARE(VisualProgramming::toolTip(memory, *VisualProgramming::terminal(QStringLiteral("P12"))),
             QStringLiteral("Power supply for potentiometer\n12VDC, Maximum 20mA"));
    QCOMPARE(VisualProgramming::toolTip(memory, *VisualProgramming::terminal(QStringLiteral("VG24"))),
             QString());
    // R2C, GND2 and E1 show exactly the dialogs of R2A, GND1 and E.
    const std::pair<const char*, const char*> twins[] = {{"R2C", "R2A"}, {"GND2", "GND1"}, {"E1", "E"}};
    // Each twin must match its partner in terminal text, programmed-for text, description and
    // whether it has a search, because the dialog shows only these.
    for (const auto& [a, b] : twins) {
        const VisualTerminal* x = VisualProgramming::terminal(QLatin1String(a));
        const VisualTerminal* y = VisualProgramming::terminal(QLatin1String(b));
        QCOMPARE(QLatin1String(x->terminal), QLatin1String(y->terminal));
        QCOMPARE(VisualProgramming::programmedFor(memory, *x), VisualProgramming::programmedFor(memory, *y));
        QCOMPARE(QLatin1String(x->description), QLatin1String(y->description));
        QCOMPARE(x->search == nullptr, y->search == nullptr);
    }
}

// A programmed-for line is the code, "= ", the option text and a newline. For Sn-25=3 this gives
// "Sn-25= 03-Multi-speed command 2\n".
void TestVisualProgramming::programmedForTexts()
{
    ProgramMemory memory;
    setValue(memory, 'S', 25, 3);
    QCOMPARE(VisualProgramming::programmedFor(memory, *VisualProgramming::terminal(QStringLiteral("DI5"))),
             QStringLiteral("Sn-25= 03-Multi-speed command 2\n"));
    setValue(memory, 'S', 29, 5);
    QCOMPARE(VisualProgramming::programmedFor(memory, *VisualProgramming::terminal(QStringLiteral("AUX"))),
             QStringLiteral("Sn-29= 05-Output voltage control\n"));
    // A number: value with the decimals of its scale, then the unit.
    setValue(memory, 'C', 11, 2.5f);
    // The hint text is the parameter title, ": ", then the same value and unit without the code.
    QCOMPARE(VisualProgramming::programmedForText(memory, ParameterRef{'C', 11}),
             QStringLiteral("Cn-11= 2.5 %\n"));
    QCOMPARE(VisualProgramming::parameterHintText(memory, ParameterRef{'C', 11}),
             QStringLiteral("Rated Slip of Motor: 2.5 %"));
    // 45 is not an option of Sn-25, so the text is the code, " N/A " with its trailing space, and
    // no newline.
    setValue(memory, 'S', 25, 45);
    QCOMPARE(VisualProgramming::programmedForText(memory, ParameterRef{'S', 25}),
             QStringLiteral("Sn-25 N/A "));
}

// A parameter switched off for the current control method counts as missing, just like a code with
// no record.
void TestVisualProgramming::missingOrDisabledParameter()
{
    ProgramMemory memory;
    ParameterRecord* sn25 = memory.table.findByCode('S', 25).front();
    // ModeEnabled is indexed by the selected control method, so only the current mode's flag is
    // cleared.
    sn25->ModeEnabled[std::size_t(memory.selection.ControlMethod)] = false;
    QCOMPARE(VisualProgramming::parameterHintText(memory, ParameterRef{'S', 25}), QString());
    QCOMPARE(VisualProgramming::programmedForText(memory, ParameterRef{'S', 25}),
             QStringLiteral("Sn-25 N/A "));
    // Sn-99 has no record, and the same N/A text comes back for it.
    QCOMPARE(VisualProgramming::programmedForText(memory, ParameterRef{'S', 99}),
             QStringLiteral("Sn-99 N/A "));
    // The motor tip has its eleven lines even where a parameter gives no text.
    QCOMPARE(VisualProgramming::motorToolTip(memory).split(QLatin1Char('\n')).size(), 11);
}

// The scale fixes the number of decimals: 10000 gives four, 1000 three, 100 two, 10 one, and 1 or
// 2 none. For example, 1.23456 at four decimals rounds to "1.2346", and 7.6 with no decimals gives
// "8".
void TestVisualProgramming::valueTextDecimals()
{
    QCOMPARE(VisualProgramming::valueText(1.23456f, 10000), QStringLiteral("1.2346"));
    QCOMPARE(VisualProgramming::valueText(1.5f, 1000), QStringLiteral("1.500"));
    QCOMPARE(VisualProgramming::valueText(60, 100), QStringLiteral("60.00"));
    // -0.04 rounds to zero at one decimal and is shown without a minus sign.
    QCOMPARE(VisualProgramming::valueText(-0.04f, 10), QStringLiteral("0.0"));
    QCOMPARE(VisualProgramming::valueText(7.6f, 1), QStringLiteral("8"));
    QCOMPARE(VisualProgramming::valueText(7.6f, 2), QStringLiteral("8"));
}

// Entries are sorted ascending and zero-padded to two digits, so {10, 2} lists "Node 02" before
// "Node 10". nodeAddress reads them back, and it gives -1 for text that is no node and for 40,
// while 31 is accepted.
void TestVisualProgramming::nodeListEntries()
{
    QCOMPARE(VisualProgramming::nodeEntries({10, 2}),
             (QStringList{QStringLiteral("Node 02"), QStringLiteral("Node 10")}));
    QCOMPARE(VisualProgramming::nodeAddress(QStringLiteral("Node 02")), 2);
    QCOMPARE(VisualProgramming::nodeAddress(QStringLiteral("Node 31")), 31);
    QCOMPARE(VisualProgramming::nodeAddress(QStringLiteral("No Network")), -1);
    QCOMPARE(VisualProgramming::nodeAddress(QStringLiteral("Node 40")), -1);
}

// The "change" button (PRGBUTTON) should be shown only for terminals that have a search. Pressing
// it runs that search through the directSearch hook.
void TestVisualProgramming::dialogOffersChangeOnlyWithSearch()
{
    ProgramMemory memory;
    ScriptedPrompt prompt;
    WindowServices services;
    VisualSetupWindow window(memory, prompt, services);
    QStringList searches;
    window.hooks.directSearch = [&](const QString& text) { searches << text; };
    struct Case
    {
        const char* terminal;
        bool offered;
    };
    const Case cases[] = {{"DI1", false}, {"VG24", false}, {"SMIN", false}, {"E1", false},
                          {"VIN", true},  {"AIN", true},   {"DI5", true},   {"R1C", true}};
    for (const Case& c : cases) {
        bool offered = false;
        // The dialog is never shown here, so isHidden rather than isVisible tells whether the
        // button was hidden on purpose. The lambda presses change when it is offered and Close
        // otherwise.
        services.runModal = [&](QDialog& d) {
            auto* change = d.findChild<QPushButton*>(QStringLiteral("PRGBUTTON"));
            offered = !change->isHidden();
            (offered ? change : d.findChild<QPushButton*>(QStringLiteral("F3OK")))->click();
            return d.result();
        };
        window.openTerminal(QLatin1String(c.terminal));
        QCOMPARE(offered, c.offered);
    }
    // The four offered terminals searched in order, each with its own search text.
    QCOMPARE(searches, (QStringList{QStringLiteral("(VIN)"), QStringLiteral("(AIN)"),
                                    QStringLiteral("Terminal 5"), QStringLiteral("RA-RB-RC")}));

    // "&Close" searches nothing; the dialog shows the terminal's three texts.
    setValue(memory, 'S', 27, 6);
    QStringList texts;
    services.runModal = [&texts](QDialog& d) {
        for (const char* name : {"TERMINALTEXT", "TERMINALPROGRAMMEDFOR", "TERMINALDESCRIPTION"})
            texts << d.findChild<QLabel*>(QLatin1String(name))->text();
        d.findChild<QPushButton*>(QStringLiteral("F3OK"))->click();
        return d.result();
    };
    window.openTerminal(QStringLiteral("DI7"));
    // The three labels carry the terminal text, the programmed-for line for Sn-27=6, and the
    // description.
    QCOMPARE(texts.value(0), QStringLiteral("Digital Input Terminal 7"));
    QCOMPARE(texts.value(1), QStringLiteral("Sn-27= 06-Jog command\n"));
    QVERIFY(texts.value(2).startsWith(QLatin1String("Multi-function input\nUse Jumper TP2")));
    // Still four searches, so closing the DI7 dialog added none.
    QCOMPARE(searches.size(), 4);

    // The motor picture and "&Motor Data" run the same search.
    window.findChild<QAbstractButton*>(QStringLiteral("MOTOR1S"))->click();
    window.findChild<QPushButton*>(QStringLiteral("BitBtn2"))->click();
    QCOMPARE(searches.mid(4), (QStringList{QStringLiteral("Motor"), QStringLiteral("Motor")}));
}

// The window is built and shown first, and the value is changed afterwards, so the tip can only be
// right if it is read at hover time.
void TestVisualProgramming::hoverReadsProgramMemoryAtOnce()
{
    ProgramMemory memory;
    ScriptedPrompt prompt;
    WindowServices services;
    VisualSetupWindow window(memory, prompt, services);
    // prepareToShow runs before show, as the window's own showing path expects.
    window.prepareToShow();
    window.show();
    setValue(memory, 'S', 25, 3);
    QToolButton* di5 = terminalButton(window, "DI5");
    QCOMPARE(hoverTip(di5),
             QStringLiteral("Multi-Function Input Terminal 5 Selection: 03-Multi-speed command 2"));
    // Changed elsewhere (a page, a file, read all): the next hover shows it.
    setValue(memory, 'S', 25, 16);
    QCOMPARE(hoverTip(di5),
             QStringLiteral("Multi-Function Input Terminal 5 Selection: 16-External fault NO"));
    setValue(memory, 'C', 9, 3.4f);
    const QString motor = hoverTip(window.findChild<QWidget*>(QStringLiteral("MOTOR1S")));
    // Line index 2 of the motor tip comes from Cn-09. Only the start is compared, because the unit
    // follows the value.
    QVERIFY2(motor.split(QLatin1Char('\n')).at(2).startsWith(QLatin1String("Motor Rated Current: 3.4")),
             qPrintable(motor));
}

void TestVisualProgramming::keyboardAndScreenReader()
{
    ProgramMemory memory;
    ScriptedPrompt prompt;
    WindowServices services;
    VisualSetupWindow window(memory, prompt, services);
    // Each terminal is read by its terminal text; the ones that share a dialog (R2C with R2A, GND2,
    // E1) still get names of their own, so every name is unique in the window.
    QStringList names;
    // Every terminal in the list must exist as a button, have an accessible name not used before,
    // and accept Tab focus.
    for (const VisualTerminal& t : VisualProgramming::terminals()) {
        QToolButton* b = terminalButton(window, t.name);
        QVERIFY2(b, t.name);
        const QString name = b->accessibleName();
        QVERIFY2(!names.contains(name), qPrintable(name));
        names << name;
        if (name != QLatin1String(t.terminal))
            QVERIFY2(QStringList({"R2C", "GND2", "E1"}).contains(QLatin1String(t.name)), t.name);
        QVERIFY(b->focusPolicy() & Qt::TabFocus);
    }
    QVERIFY(names.contains(QStringLiteral("Terminal R2C Relay Output 2")));
    // Space on a focused terminal opens its dialog.
    window.show();
    // Key events reach the button only once the window is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QString opened;
    services.runModal = [&](QDialog& d) {
        opened = d.findChild<QLabel*>(QStringLiteral("TERMINALTEXT"))->text();
        // Returning without a click is enough here, since only the label text is needed.
        return 0;
    };
    QToolButton* aux = terminalButton(window, "AUX");
    aux->setFocus();
    QTest::keyClick(aux, Qt::Key_Space);
    QCOMPARE(opened, QStringLiteral("Analog Input Terminal AUX"));
}

void TestVisualProgramming::mainBarCaptions()
{
    ProgramMemory memory;
    ScriptedPrompt prompt;
    WindowServices services;
    VisualSetupWindow window(memory, prompt, services);
    // Only actions drawn as tool buttons are counted. Widgets such as combo boxes on the bar are
    // left out.
    auto* bar = window.findChild<QToolBar*>(QStringLiteral("MainBar"));
    QVERIFY(bar);
    QStringList captions;
    for (QAction* a : bar->actions())
        if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(a)))
            captions << button->text();
    // Captions are compared exactly, including the trailing space of "Open... ".
    QCOMPARE(captions, (QStringList{QStringLiteral("New"), QStringLiteral("Open... "), QStringLiteral("Save"),
                                    QStringLiteral("Serial setup"),
                                    QStringLiteral("Drive selection (voltage and size)"),
                                    QStringLiteral("Help Contents")}));
}

namespace {

// A network link with drives at some addresses, as the screen's hooks see it.
struct Network
{
    // Each field answers one hook, and tests change them between calls. present is unordered so
    // that sorting is checked too.
    bool network = true;
    bool online = true;
    bool scanned = true;
    bool refresh = true;
    QList<int> present{10, 2};
    // The selected drive address. setStationAddress writes it, so a test can see what the window
    // chose.
    int station = 10;
    // Counts scanNetwork calls, which lets a test prove that a No answer scanned nothing.
    int scans = 0;

    void attach(VisualSetupWindow& w, WindowServices& services)
    {
        // The hooks capture this, so the Network must outlive every call the window makes through
        // them.
        w.hooks.isNetwork = [this] { return network; };
        w.hooks.isOnline = [this] { return online; };
        w.hooks.networkScanned = [this] { return scanned; };
        w.hooks.presentNodes = [this] { return present; };
        w.hooks.stationAddress = [this] { return station; };
        w.hooks.setStationAddress = [this](int a) { station = a; };
        w.hooks.refreshNodeList = [this] { return refresh; };
        w.hooks.setRefreshNodeList = [this](bool on) { refresh = on; };
        // A scan marks the link as scanned and sets the refresh flag again, just as a finished
        // network scan would.
        services.scanNetwork = [this] {
            ++scans;
            scanned = true;
            refresh = true;
        };
    }
};

// Reads every item of a combo box in display order.
QStringList entries(QComboBox* box)
{
    QStringList list;
    for (int i = 0; i < box->count(); ++i)
        list << box->itemText(i);
    return list;
}

} // namespace

void TestVisualProgramming::nodeListOnShowing()
{
    ProgramMemory memory;
    ScriptedPrompt prompt;
    WindowServices services;
    VisualSetupWindow window(memory, prompt, services);
    Network net;
    net.attach(window, services);
    auto* nodes = window.findChild<QComboBox*>(QStringLiteral("Node1"));

    // With the link online and scanned, showing fills the list from present and selects the
    // station's entry.
    window.prepareToShow();
    QCOMPARE(entries(nodes), (QStringList{QStringLiteral("Node 02"), QStringLiteral("Node 10")}));
    QCOMPARE(nodes->currentText(), QStringLiteral("Node 10"));
    // Picking an entry writes its address back through setStationAddress.
    nodes->setCurrentIndex(0);
    QCOMPARE(net.station, 2);

    // Offline: only "No Network", though a scan found drives.
    net.online = false;
    // Going offline replaces the list but leaves the chosen station untouched.
    window.prepareToShow();
    QCOMPARE(entries(nodes), QStringList{QStringLiteral("No Network")});
    QCOMPARE(net.station, 2);

    // Not scanned yet: No leaves "No Network"; Yes scans and lists the drives.
    net.online = true;
    net.scanned = false;
    // The queued No answers the scan question that prepareToShow asks when the link is unscanned.
    prompt.queueAnswer(PromptAnswer::No);
    window.prepareToShow();
    QCOMPARE(prompt.texts().last(),
             QStringLiteral("Network has not been scanned!, would you like to scan it now?"));
    QCOMPARE(entries(nodes), QStringList{QStringLiteral("No Network")});
    QCOMPARE(net.scans, 0);
    prompt.queueAnswer(PromptAnswer::Yes);
    // The station is reset before the Yes so the check proves that the scan refilled and
    // reselected the list.
    net.station = 10;
    window.prepareToShow();
    QCOMPARE(net.scans, 1);
    QCOMPARE(nodes->currentText(), QStringLiteral("Node 10"));
}

void TestVisualProgramming::nodeListAfterCommandsAndSearch()
{
    ProgramMemory memory;
    ScriptedPrompt prompt;
    WindowServices services;
    VisualSetupWindow window(memory, prompt, services);
    Network net;
    net.attach(window, services);
    QList<VisualCommand> ran;
    // Commands go to this hook, which records each one so the test can see that it ran.
    window.hooks.runCommand = [&ran](VisualCommand c) { ran << c; };
    auto* nodes = window.findChild<QComboBox*>(QStringLiteral("Node1"));
    window.prepareToShow();

    // A command refills the list while the refresh flag is set.
    net.present = {3, 10};
    // The refresh flag is still set from the first showing, so the command refills the list from
    // the new present.
    window.command(VisualCommand::ReadAll)->trigger();
    QCOMPARE(ran, QList<VisualCommand>{VisualCommand::ReadAll});
    QCOMPARE(entries(nodes), (QStringList{QStringLiteral("Node 03"), QStringLiteral("Node 10")}));
    // The networking bar and the online button follow the link after a command.
    net.network = false;
    // SerialSetup is used only as some command. After it, the networking bar and the OLN action
    // follow isNetwork.
    window.command(VisualCommand::SerialSetup)->trigger();
    QVERIFY(window.findChild<QToolBar*>(QStringLiteral("NetworkingMenu"))->isHidden());
    QCOMPARE(window.findChild<QAction*>(QStringLiteral("OLN"))->text(), QStringLiteral("ONLINE"));
    net.network = true;
    window.command(VisualCommand::SerialSetup)->trigger();
    QVERIFY(!window.findChild<QToolBar*>(QStringLiteral("NetworkingMenu"))->isHidden());

    // "Search for parameters" clears the flag: later commands leave the list alone until a scan.
    window.findChild<QAction*>(QStringLiteral("VisualSearch"))->trigger();
    QVERIFY(!net.refresh);
    net.present = {4};
    // With the flag cleared, Monitor leaves the old entries although present changed.
    window.command(VisualCommand::Monitor)->trigger();
    QCOMPARE(entries(nodes), (QStringList{QStringLiteral("Node 03"), QStringLiteral("Node 10")}));
    // The scan sets the flag again and the list is refilled to the single node.
    window.findChild<QAction*>(QStringLiteral("ScanNetw"))->trigger();
    QCOMPARE(entries(nodes), QStringList{QStringLiteral("Node 04")});
}

void TestVisualProgramming::everyBarCommandShows()
{
    // At the default size, network bar included, no command hides behind a bar's overflow arrow.
    ProgramMemory memory;
    ScriptedPrompt prompt;
    WindowServices services;
    VisualSetupWindow window(memory, prompt, services);
    Network net;
    net.attach(window, services);
    window.prepareToShow();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The window's own default size must fit within 1024 by 768.
    QVERIFY(window.width() <= 1024 && window.height() <= 768);
    const QList<QToolBar*> bars = window.findChildren<QToolBar*>();
    // Five toolbars are expected, the networking bar among them, since the Network hooks report a
    // link.
    QCOMPARE(bars.size(), 5);
    for (QToolBar* bar : bars) {
        QVERIFY2(bar->isVisible(), qPrintable(bar->objectName()));
        for (QAction* a : bar->actions()) {
            if (a->isSeparator())
                continue;
            QWidget* shown = bar->widgetForAction(a);
            // QTRY_ waits, because bar layout and overflow can settle only after further events.
            QTRY_VERIFY2(shown && shown->isVisible(),
                         qPrintable(bar->objectName() + QLatin1String(": ") + a->text()));
        }
    }
}

void TestVisualProgramming::screenshots()
{
    // KX_SCREENSHOT_DIR is a build-time path. mkpath creates it when it is missing.
    const QString shots = QStringLiteral(KX_SCREENSHOT_DIR);
    QDir().mkpath(shots);
    ProgramMemory memory;
    ScriptedPrompt prompt;
    WindowServices services;
    VisualSetupWindow window(memory, prompt, services);
    window.prepareToShow();
    // One picture per size, named by width: TVisu-900.png and TVisu-1500.png.
    for (QSize size : {QSize(900, 620), QSize(1500, 900)}) {
        window.resize(size);
        window.show();
        // Processing events lets the resize and layout take effect before grabbing.
        QCoreApplication::processEvents();
        window.grab().save(shots + QStringLiteral("/TVisu-%1.png").arg(size.width()));
    }
    TerminalDialog& dialog = window.terminalDialog();
    // The dialog is shown only long enough to be grabbed, then hidden before the lambda returns.
    services.runModal = [&](QDialog& d) {
        d.show();
        QCoreApplication::processEvents();
        d.grab().save(shots + QStringLiteral("/TDlg1.png"));
        d.hide();
        return 0;
    };
    window.openTerminal(QStringLiteral("R1B"));
    // After openTerminal returns, the window's terminal dialog must not stay visible.
    QVERIFY(!dialog.isVisible());
}

// QTEST_MAIN creates the QApplication that the widget tests need.
QTEST_MAIN(TestVisualProgramming)
#include "tst_visualprogramming.moc"
