/*
 * Exercises the quick setup wizard, its start sequence and its selection window with Qt Test,
 * driving real widgets by object name and reading results back from ProgramMemory. Fixture holds
 * the memory, a ScriptedPrompt that answers dialogs from queued replies, and logs that the
 * wizard's context callbacks fill in. Each test queues prompt answers before the click that raises
 * the prompt, then compares stored values with the text and kind of each prompt shown. The start
 * sequence runs without a window, through hooks that log each step so the order of prompts and
 * hooks can be checked.
 */
#include "Settle.h"
#include "editing/QuickSetup.h"
#include "editing/QuickSetupStart.h"
#include "editing/ui/QuickSetupSelectionWindow.h"
#include "editing/ui/QuickSetupWizard.h"
#include "model/ProgramMemory.h"
#include "services/ScriptedPrompt.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>

#include <memory>

using namespace kx;

namespace {

// Turns each shown prompt into "KIND: text", so a whole prompt sequence compares against one
// QStringList in a single QCOMPARE.
QStringList shownLines(const ScriptedPrompt& prompt)
{
    QStringList lines;
    for (const ScriptedPrompt::Shown& s : prompt.shown())
        lines << promptKindName(s.kind) + QStringLiteral(": ") + s.text;
    return lines;
}

// qFatal ends the run at once instead of returning null, so a renamed or missing control fails
// loudly rather than crashing later on a null pointer.
template <typename T> T* control(QWidget& window, const char* name)
{
    T* c = window.findChild<T*>(QLatin1String(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}

// Built fresh in each test, so memory, prompt queue and logs never leak between tests.
struct Fixture
{
    ProgramMemory memory;
    ScriptedPrompt prompt;
    // Counts markMemoryModified calls from the wizard.
    int modifiedMarks = 0;
    // Records writeAll and saveAs calls in the order they happen.
    QStringList calls;
    // Copied into confirmProgramChanges only when open() runs, so it must be set before open().
    bool confirm = false;

    // Dereferences findCode's result without a check, so every code passed here must exist in the
    // table.
    float value(const char* code) { return memory.value(*memory.table.findCode(QLatin1String(code))); }
    void setValue(const char* code, float v)
    {
        memory.setValue(*memory.table.findCode(QLatin1String(code)), v);
    }

    std::unique_ptr<QuickSetupWizard> open()
    {
        QuickSetupContext c{GroupPageContext(memory, prompt)};
        c.confirmProgramChanges = confirm;
        c.markMemoryModified = [this] { ++modifiedMarks; };
        // Records Cn-18 as it is at the moment of the write, which shows whether the wizard's
        // edits were stored before writeAll ran; e.g. an edit to 95 logs "write Cn-18=95".
        c.writeAll = [this] { calls << QStringLiteral("write Cn-18=%1").arg(double(value("Cn-18"))); };
        // Reports the save as successful.
        c.saveAs = [this] {
            calls << QStringLiteral("save");
            return true;
        };
        auto wizard = std::make_unique<QuickSetupWizard>(c);
        // Shown so visibility, focus and keyboard checks act on a live window.
        wizard->show();
        return wizard;
    }
};

// A mnemonic presses its button the way a click does, a moment later.
void pressAlt(Qt::Key key)
{
    // Sent to whichever widget has focus, so the wizard must hold focus for the shortcut to reach
    // it.
    QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier);
}

} // namespace

// Qt Test runs these slots in declaration order, and each _data slot supplies rows for the slot of
// the same name.
class TestQuickSetup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void presets_data();
    void presets();
    void fieldsFollowTheGroupPageRules();
    void keyboardWalksThePages();
    void vfPanelOnlyForCustom();
    void pulseInputNeedsFirmware3();
    void transferMarksMemoryModifiedOnlyOnChange();
    void confirmationAndExit();
    void writeAndSaveAfterStoring();
    void printAndHelp();
    void startSequence_data();
    void startSequence();
    void selectionWindow();
};

// In every row Sn-04 equals the RUNSTOP suffix and Sn-05 the REFERENCE suffix, e.g. RUNSTOP02 with
// REFERENCE00 gives 2 and 0; Sn-61 follows the kind and, under APPSELECT0, the application.
void TestQuickSetup::presets_data()
{
    QTest::addColumn<int>("firmware");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("application");
    QTest::addColumn<QString>("runStop");
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QList<float>>("expected"); // Sn-61, Sn-04, Sn-05
    // Under APPSELECT0 the pump and fan rows give Sn-61 = 1 while the mixer row gives 0.
    QTest::newRow("centrifugal pump") << 0 << "APPSELECT0"
                                      << "Pump - Centrifugal"
                                      << "RUNSTOP01"
                                      << "REFERENCE01" << QList<float>{1, 1, 1};
    QTest::newRow("mixer") << 0 << "APPSELECT0"
                           << "Mixer"
                           << "RUNSTOP00"
                           << "REFERENCE00" << QList<float>{0, 0, 0};
    QTest::newRow("fans") << 0 << "APPSELECT0"
                          << "Fans - Centrifugal"
                          << "RUNSTOP02"
                          << "REFERENCE02" << QList<float>{1, 2, 2};
    QTest::newRow("constant torque") << 0 << "APPSELECT1"
                                     << "Fans - Centrifugal"
                                     << "RUNSTOP02"
                                     << "REFERENCE00" << QList<float>{0, 2, 0};
    // Firmware 3 is needed because REFERENCE03 is enabled only from firmware 3, as
    // pulseInputNeedsFirmware3 shows.
    QTest::newRow("variable torque, pulse input") << 3 << "APPSELECT2"
                                                  << "Mixer"
                                                  << "RUNSTOP00"
                                                  << "REFERENCE03" << QList<float>{1, 0, 3};
    // Custom leaves the applied torque mode as it was (1 here, set before the wizard).
    QTest::newRow("custom") << 0 << "APPSELECT3"
                            << "Mixer"
                            << "RUNSTOP01"
                            << "REFERENCE02" << QList<float>{1, 1, 2};
}

void TestQuickSetup::presets()
{
    QFETCH(int, firmware);
    QFETCH(QString, kind);
    QFETCH(QString, application);
    QFETCH(QString, runStop);
    QFETCH(QString, reference);
    QFETCH(QList<float>, expected);
    Fixture f;
    // The selection change must succeed before the wizard opens, since the wizard reads memory
    // when built.
    QVERIFY(f.memory.changeSelection(firmware, 1));
    // Sn-61 starts at 1 so the custom row can show that value kept.
    f.setValue("Sn-61", 1);
    auto wizard = f.open();
    // Radio names come from the data row as strings and are converted to Latin-1 for findChild.
    control<QRadioButton>(*wizard, kind.toLatin1().constData())->click();
    control<QComboBox>(*wizard, "APP")->setCurrentText(application);
    control<QRadioButton>(*wizard, runStop.toLatin1().constData())->click();
    control<QRadioButton>(*wizard, reference.toLatin1().constData())->click();
    // No answers the exit question, keeping the wizard open for the visibility check below.
    f.prompt.queueAnswer(PromptAnswer::No);
    control<QPushButton>(*wizard, "GoTransfer")->click();
    // The extra parentheses keep the braced list's commas from splitting the macro arguments.
    QCOMPARE((QList<float>{f.value("Sn-61"), f.value("Sn-04"), f.value("Sn-05")}), expected);
    QCOMPARE(shownLines(f.prompt),
             QStringList{"CONFIRMATION: Settings have been transfered to program memory!\n\n"
                         "Would you like to exit the Quick Setup Screen?"});
    QVERIFY(wizard->isVisible()); // No stays in the wizard
}

void TestQuickSetup::fieldsFollowTheGroupPageRules()
{
    Fixture f;
    auto wizard = f.open();
    // An active window is needed so focus moves really leave fields, which is when clamping
    // happens.
    wizard->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(wizard.get()));
    QCOMPARE(control<QLabel>(*wizard, "Sn_02Label")->text(), QStringLiteral("Sn-02 V/F Curve"));
    QCOMPARE(control<QLabel>(*wizard, "Cn_18Label")->text(),
             QStringLiteral("Cn-18 Frequency Cmd Upper Bound"));
    QCOMPARE(control<QLabel>(*wizard, "Bn_01Ext")->text(), QStringLiteral("sec."));
    // Defaults appear with field-specific formatting: "100" with no decimals, "6.00" with two.
    QCOMPARE(control<QLineEdit>(*wizard, "Cn_18")->text(), QStringLiteral("100"));
    QCOMPARE(control<QLineEdit>(*wizard, "An_17")->text(), QStringLiteral("6.00"));
    QCOMPARE(control<QComboBox>(*wizard, "Sn_25")->currentData().toInt(), 2);

    // Letters are filtered, values out of range are clamped when the field is left.
    wizard->findChild<QTabWidget*>(QStringLiteral("WizardPages"))->setCurrentIndex(2);
    QLineEdit* upper = control<QLineEdit>(*wizard, "Cn_18");
    upper->setFocus();
    upper->selectAll();
    // The letter x is dropped as typed, leaving "200".
    QTest::keyClicks(upper, QStringLiteral("2x00"));
    QCOMPARE(upper->text(), QStringLiteral("200"));
    QLineEdit* accel = control<QLineEdit>(*wizard, "Bn_01");
    // Moving focus away from Cn_18 clamps 200 down to 109.
    accel->setFocus();
    QCOMPARE(upper->text(), QStringLiteral("109"));
    accel->selectAll();
    QTest::keyClicks(accel, QStringLiteral("12.5"));
    // Picks the Sn-28 entry whose item data is 9, not the entry at index 9.
    control<QComboBox>(*wizard, "Sn_28")->setCurrentIndex(control<QComboBox>(*wizard, "Sn_28")->findData(9));

    f.prompt.queueAnswer(PromptAnswer::No);
    control<QPushButton>(*wizard, "GoTransfer")->click();
    // Transfer copies the clamped and typed values into memory, e.g. 109 for Cn-18.
    QCOMPARE(f.value("Cn-18"), 109.0f);
    QCOMPARE(f.value("Bn-01"), 12.5f);
    QCOMPARE(f.value("Sn-28"), 9.0f);
}

void TestQuickSetup::keyboardWalksThePages()
{
    Fixture f;
    auto wizard = f.open();
    wizard->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(wizard.get()));
    auto* pages = control<QTabWidget>(*wizard, "WizardPages");
    QPushButton* next = control<QPushButton>(*wizard, "NextStepButton");
    const QStringList titles{"Application Selection",
                             "Control Selection",
                             "Frequency Limit, Acceleration and Deceleration Time",
                             "Digital Input Configuration",
                             "Preset Frequencies",
                             "Confirmation"};
    // Screenshots are saved only when this variable names a directory.
    const QString shots = qEnvironmentVariable("KX_SCREENSHOT_DIR");
    for (int page = 0; page < 6; ++page) {
        QCOMPARE(pages->currentIndex(), page);
        QCOMPARE(pages->tabText(page), QStringLiteral("Step %1").arg(page + 1));
        QCOMPARE(wizard->findChild<QLabel*>(QStringLiteral("Step%1Title").arg(page + 1))->text(),
                 titles.at(page));
        // Next is hidden only on the last page.
        QCOMPARE(next->isVisible(), page < 5);
        // The focus stays on the page reached, so typing goes on there.
        QVERIFY(pages->currentWidget()->isAncestorOf(QApplication::focusWidget()));
        if (!shots.isEmpty())
            wizard->grab().save(shots + QStringLiteral("/TQuickSetup-Step%1.png").arg(page + 1));
        // Also pressed on the last page, where the check after settle() shows it changes nothing.
        pressAlt(Qt::Key_N);
        // The press takes effect a moment later, so the page is polled rather than read at once.
        if (page < 5)
            QTRY_COMPARE(pages->currentIndex(), page + 1);
    }
    // Lets a late page change from the final Alt+N land before the index is checked.
    settle();
    QCOMPARE(pages->currentIndex(), 5); // Alt+N does nothing on the last page
    pressAlt(Qt::Key_B);
    QTRY_COMPARE(pages->currentIndex(), 4);
    QVERIFY(next->isVisible());
    // Choosing the tab directly hides Next as well, so its visibility follows the current page and
    // not the way it was reached.
    pages->setCurrentIndex(5); // a tab chosen directly
    QVERIFY(!next->isVisible());
    // Back and forth by keyboard ends on the first GO button, which the space bar presses.
    pressAlt(Qt::Key_B);
    QTRY_COMPARE(pages->currentIndex(), 4);
    pressAlt(Qt::Key_N);
    QTRY_COMPARE(pages->currentIndex(), 5);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("GoTransfer"));
    f.prompt.queueAnswer(PromptAnswer::No);
    // Space presses GoTransfer, which raises exactly one prompt, answered by the queued No.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(f.prompt.shown().size(), 1);
}

void TestQuickSetup::vfPanelOnlyForCustom()
{
    Fixture f;
    auto wizard = f.open();
    QGroupBox* panel = control<QGroupBox>(*wizard, "VFPANEL");
    QVERIFY(!panel->isVisible());
    // APPSELECT3 is the custom kind, the only one that shows the V/F panel.
    control<QRadioButton>(*wizard, "APPSELECT3")->click();
    QVERIFY(panel->isVisible());
    // Cn_01 is shown with one decimal, "230.0".
    QCOMPARE(control<QLineEdit>(*wizard, "Cn_01")->text(), QStringLiteral("230.0"));
    if (const QString shots = qEnvironmentVariable("KX_SCREENSHOT_DIR"); !shots.isEmpty())
        wizard->grab().save(shots + QStringLiteral("/TQuickSetup-Step1-Custom.png"));
    control<QRadioButton>(*wizard, "APPSELECT1")->click();
    QVERIFY(!panel->isVisible());
    // The application list has 26 entries, and after APPSELECT1 its selection reads
    // "Binder/Gatherers".
    QCOMPARE(control<QComboBox>(*wizard, "APP")->count(), 26);
    QCOMPARE(control<QComboBox>(*wizard, "APP")->currentText(), QStringLiteral("Binder/Gatherers"));
}

void TestQuickSetup::pulseInputNeedsFirmware3()
{
    // A fresh fixture per firmware keeps the two checks independent.
    for (int firmware : {2, 3}) {
        Fixture f;
        QVERIFY(f.memory.changeSelection(firmware, 1));
        auto wizard = f.open();
        QCOMPARE(control<QRadioButton>(*wizard, "REFERENCE03")->isEnabled(), firmware >= 3);
    }
}

void TestQuickSetup::transferMarksMemoryModifiedOnlyOnChange()
{
    // The defaults chosen again change nothing: no save question needed.
    Fixture f;
    auto wizard = f.open();
    // The fallback answers every unqueued prompt with No, so the wizard stays open across both
    // transfers.
    f.prompt.setFallbackAnswer(PromptAnswer::No);
    control<QPushButton>(*wizard, "GoTransfer")->click();
    // Transferring unchanged defaults does not mark memory modified.
    QCOMPARE(f.modifiedMarks, 0);
    // A changed preset frequency must not be lost to New or Exit without the save question.
    control<QLineEdit>(*wizard, "An_01")->setText(QStringLiteral("12.00"));
    control<QPushButton>(*wizard, "GoTransfer")->click();
    QCOMPARE(f.modifiedMarks, 1);
    QCOMPARE(f.value("An-01"), 12.0f);
}

void TestQuickSetup::confirmationAndExit()
{
    Fixture f;
    // With confirmation on, a Yes/Cancel question comes before any transfer.
    f.confirm = true;
    auto wizard = f.open();
    control<QLineEdit>(*wizard, "An_02")->setText(QStringLiteral("7.00"));
    // Cancel stops the transfer, so An-02 stays 0 despite the edit.
    f.prompt.queueAnswer(PromptAnswer::Cancel);
    control<QPushButton>(*wizard, "GoTransfer")->click();
    QCOMPARE(f.value("An-02"), 0.0f);
    QCOMPARE(f.prompt.shown().last().buttons, PromptButtons::YesCancel);
    QCOMPARE(f.prompt.shown().last().text,
             QStringLiteral("Settings will now be transfered to program memory!, Continue?"));

    // The first Yes continues the transfer; the second answers the exit question, so the dialog is
    // accepted and hidden.
    f.prompt.queueAnswer(PromptAnswer::Yes);
    f.prompt.queueAnswer(PromptAnswer::Yes);
    control<QPushButton>(*wizard, "GoTransfer")->click();
    QCOMPARE(f.value("An-02"), 7.0f);
    QCOMPARE(wizard->result(), int(QDialog::Accepted));
    QVERIFY(!wizard->isVisible());
}

void TestQuickSetup::writeAndSaveAfterStoring()
{
    Fixture f;
    f.confirm = true;
    auto wizard = f.open();
    control<QLineEdit>(*wizard, "Cn_18")->setText(QStringLiteral("95"));
    // Each GO button gets Yes to continue, then No to stay in the wizard for the next button.
    f.prompt.queueAnswer(PromptAnswer::Yes);
    f.prompt.queueAnswer(PromptAnswer::No);
    control<QPushButton>(*wizard, "GoWrite")->click();
    f.prompt.queueAnswer(PromptAnswer::Yes);
    f.prompt.queueAnswer(PromptAnswer::No);
    control<QPushButton>(*wizard, "GoSave")->click();
    // The write log shows Cn-18 already at 95, so the edit was stored before writeAll ran, and
    // saveAs ran after it.
    QCOMPARE(f.calls, (QStringList{"write Cn-18=95", "save"}));
    QCOMPARE(
        shownLines(f.prompt),
        (QStringList{"WARNING: Settings will now be transfered to program memory!, Continue?",
                     "CONFIRMATION: Would you like to exit the Quick Setup Screen?",
                     "WARNING: Settings will be transfered to program memory and saved to disk!, Continue?",
                     "CONFIRMATION: Would you like to exit the Quick Setup Screen?"}));
}

void TestQuickSetup::printAndHelp()
{
    Fixture f;
    // The context is built directly to install the print and help hooks, with no write or save
    // callbacks.
    QuickSetupContext c{GroupPageContext(f.memory, f.prompt)};
    QWidget* bar = nullptr;
    bool confirmed = false;
    bool barShownInDialog = false;
    bool barShownInPicture = true;
    QString topic;
    // The printer dialog, then (when confirmed) the picture, then a printer that fails.
    c.printWindowImage = [&](const std::function<QPixmap()>& picture) {
        barShownInDialog = bar->isVisible();
        if (!confirmed)
            return true;
        const QImage taken = picture().toImage();
        // A null image counts as showing the bar, so an empty picture cannot pass.
        barShownInPicture = taken.isNull();
        // Any magenta pixel means the bar was captured in the picture.
        for (int y = 0; y < taken.height() && !barShownInPicture; ++y)
            for (int x = 0; x < taken.width() && !barShownInPicture; ++x)
                barShownInPicture = taken.pixelColor(x, y) == QColor(255, 0, 255);
        return false;
    };
    c.openHelp = [&](const QString& t) { topic = t; };
    QuickSetupWizard wizard(c);
    wizard.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wizard));
    bar = wizard.findChild<QWidget*>(QStringLiteral("ButtonBar"));
    QPalette magenta = bar->palette(); // tells the bar in a picture
    magenta.setColor(QPalette::Window, QColor(255, 0, 255));
    bar->setPalette(magenta);
    bar->setAutoFillBackground(true);
    // Proves the palette actually paints the bar, so no magenta later means the bar was left out,
    // not merely unpainted.
    QVERIFY(bar->grab().toImage().pixelColor(0, 0) == QColor(255, 0, 255));
    control<QPushButton>(wizard, "PrintButton")->click(); // the dialog is cancelled
    QVERIFY(barShownInDialog);
    QVERIFY(bar->isVisible());
    QVERIFY(f.prompt.shown().isEmpty());
    confirmed = true;
    control<QPushButton>(wizard, "PrintButton")->click();
    QVERIFY(barShownInDialog);   // the bar stays while the user picks a printer
    QVERIFY(!barShownInPicture); // the picture leaves the buttons out
    QVERIFY(bar->isVisible());
    QCOMPARE(shownLines(f.prompt), QStringList{"WARNING: The selected printer is currently unavailable."});
    // Help passes its topic to the openHelp hook.
    control<QPushButton>(wizard, "Help")->click();
    QCOMPARE(topic, QStringLiteral("QuickSetup"));
}

void TestQuickSetup::startSequence_data()
{
    QTest::addColumn<bool>("online");
    QTest::addColumn<int>("selection");
    QTest::addColumn<QList<int>>("answers"); // PromptAnswer values in order
    QTest::addColumn<bool>("goOnlineWorks");
    QTest::addColumn<bool>("driveSelectionAccepted");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QStringList>("steps");
    // Answers are stored as ints to fit the QList<int> column and turned back into PromptAnswer
    // when queued.
    const int ok = int(PromptAnswer::Ok), abort = int(PromptAnswer::Abort), yes = int(PromptAnswer::Yes),
              no = int(PromptAnswer::No);
    // Entries ending in '?' stand for prompts, the others for hook calls; e.g. "online refused,
    // offline file" answers No to going online, Yes to the offline file and Ok to the model note,
    // then drive selection is accepted and the wizard opens.
    QTest::newRow("online opens after the network check")
        << true << 0 << QList<int>{} << true << true << true << QStringList{"network"};
    QTest::newRow("cancelled selection")
        << false << 0 << QList<int>{} << true << true << false << QStringList{"selection"};
    QTest::newRow("offline setup") << false << 1 << QList<int>{ok} << true << true << true
                                   << QStringList{"selection", "model?", "drive selection"};
    QTest::newRow("offline, drive selection cancelled")
        << false << 1 << QList<int>{ok} << true << false << false
        << QStringList{"selection", "model?", "drive selection"};
    QTest::newRow("offline, aborted")
        << false << 1 << QList<int>{abort} << true << true << false << QStringList{"selection", "model?"};
    QTest::newRow("online chosen, goes online")
        << false << 2 << QList<int>{yes} << true << true << true
        << QStringList{"selection", "go online?", "online", "network"};
    QTest::newRow("online chosen, link stays offline")
        << false << 2 << QList<int>{yes} << false << true << false
        << QStringList{"selection", "go online?", "online"};
    QTest::newRow("online refused, offline file")
        << false << 2 << QList<int>{no, yes, ok} << true << true << true
        << QStringList{"selection", "go online?", "offline file?", "model?", "drive selection"};
    QTest::newRow("online refused, no file") << false << 2 << QList<int>{no, no} << true << true << false
                                             << QStringList{"selection", "go online?", "offline file?"};
}

void TestQuickSetup::startSequence()
{
    QFETCH(bool, online);
    QFETCH(int, selection);
    QFETCH(QList<int>, answers);
    QFETCH(bool, goOnlineWorks);
    QFETCH(bool, driveSelectionAccepted);
    QFETCH(bool, opens);
    QFETCH(QStringList, steps);
    ScriptedPrompt prompt;
    for (int a : answers)
        prompt.queueAnswer(PromptAnswer(a));
    QStringList seen;
    // Kept in a variable so the goOnline hook can change it; goOnlineWorks false leaves it offline
    // and the sequence stops before the network step.
    bool isOnline = online;
    QuickSetupStart::Hooks hooks;
    hooks.isOnline = [&] { return isOnline; };
    hooks.showSelection = [&] {
        seen << QStringLiteral("selection");
        return selection;
    };
    hooks.goOnline = [&] {
        seen << QStringLiteral("online");
        isOnline = goOnlineWorks;
    };
    hooks.showDriveSelection = [&] {
        seen << QStringLiteral("drive selection");
        return driveSelectionAccepted;
    };
    hooks.chooseNetworkNode = [&] {
        seen << QStringLiteral("network");
        return true;
    };
    const QMap<QString, QString> names{
        {"You are currently OFFLINE!, would you like to go ONLINE?", "go online?"},
        {"Would you like to create a Quick Setup File Offline?", "offline file?"},
        {"Please select a model for the Quick Setup in the next screen.", "model?"}};
    // prepare returns whether the wizard should open.
    QCOMPARE(QuickSetupStart(prompt, hooks).prepare(), opens);
    // Prompts and hooks in the order they came.
    QStringList order = seen;
    int p = 0;
    order.clear();
    // Replaces each '?' step with the name of the next shown prompt's text; an unexpected text
    // becomes "?unknown" and fails the comparison.
    for (const QString& step : steps) {
        if (step.endsWith(QLatin1Char('?'))) {
            QVERIFY(p < prompt.shown().size());
            order << names.value(prompt.shown().at(p++).text, QStringLiteral("?unknown"));
        } else {
            order << step;
        }
    }
    QCOMPARE(order, steps);
    // No extra prompts may follow the expected ones.
    QCOMPARE(p, prompt.shown().size());
    // With the prompt steps removed, the rest is the expected hook order, compared against what
    // the hooks logged.
    QStringList hookSteps = steps;
    hookSteps.erase(
        std::remove_if(hookSteps.begin(), hookSteps.end(), [](const QString& s) { return s.endsWith('?'); }),
        hookSteps.end());
    QCOMPARE(seen, hookSteps);
}

void TestQuickSetup::selectionWindow()
{
    QuickSetupSelectionWindow window;
    window.show();
    QCOMPARE(window.objectName(), QStringLiteral("TQSetupSelection"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Quick Setup Selection"));
    QCOMPARE(control<QLabel>(window, "MainTitle")->text(),
             QStringLiteral("Welcome to the KX300 configuration wizard"));
    const QString shots = qEnvironmentVariable("KX_SCREENSHOT_DIR");
    if (!shots.isEmpty())
        window.grab().save(shots + QStringLiteral("/TQSetupSelection.png"));
    // The results match the selection codes used in startSequence_data: 1 offline, 2 online, 0
    // cancel.
    const std::pair<const char*, int> buttons[] = {
        {"OfflineSetup", 1}, {"OnlineSetup", 2}, {"CancelWizard", 0}};
    for (const auto& [name, result] : buttons) {
        // Shown again before each click so every button acts on an open window.
        window.show();
        control<QPushButton>(window, name)->click();
        QCOMPARE(window.result(), result);
    }
    QCOMPARE(control<QPushButton>(window, "OfflineSetup")->text(), QStringLiteral("OFFLINE"));
    // The ampersand gives Cancel an Alt+C mnemonic.
    QCOMPARE(control<QPushButton>(window, "CancelWizard")->text(), QStringLiteral("&Cancel"));
}

// Creates the application object that the widget tests need and runs every test slot.
QTEST_MAIN(TestQuickSetup)
#include "tst_quicksetup.moc"
