/*
 * Tests parameter group pages by opening them on a Fixture. The Fixture owns program memory, a
 * scripted prompt and a fake transmitter that records what would be written to the drive.
 * Fixture::open builds the page from a context, binds the group's controls with BindGroupPage and
 * shows it. Tests find controls by object name through control<T>, edit or click them, and then
 * compare program-memory values, prompt texts, status messages and the fake's drive map. Object
 * names use an underscore, as in "Cn_05", while parameter codes use a hyphen, as in "Cn-05".
 */
#include "FatalCatcher.h"

#include "editing/GroupPageRules.h"
#include "editing/OverviewListing.h"
#include "editing/ui/ParameterGroupPage.h"
#include "model/ProgramMemory.h"
#include "services/ScriptedPrompt.h"
#include "transfer/GroupTransmitter.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

using namespace kx;

namespace {

// Records what would reach the drive: the program-memory values at the moment of each write.
class FakeTransmitter : public GroupTransmitter
{
public:
    // The transmitter holds a reference to the memory, so the memory must outlive it.
    explicit FakeTransmitter(ProgramMemory& m) : memory(m) {}

    bool isOnline() const override { return online; }
    void showCommunicationSetup() override { ++setupShown; }
    void setTransferBusy(bool b) override { busy = b; }
    void clearTransferAbort() override {}
    // Both skip flags are always cleared, so the check's outcome depends only on checkPasses.
    bool CheckBeforeTransmit(bool, bool& skipClass, bool& skipRating) override
    {
        skipClass = skipRating = false;
        return checkPasses;
    }
    // whileWriting runs before any value is recorded. Then each active record whose Group letter
    // appears in groups has its value for control method cm copied under its code. Values are
    // recorded even when writeSucceeds is false.
    bool WriteGroups(const QString& groups, const QString&, int cm, bool, bool) override
    {
        if (whileWriting)
            whileWriting();
        for (int i = 0; i < memory.table.count(); ++i) {
            const ParameterRecord& r = memory.table.at(i);
            if (groups.contains(QLatin1Char(r.Group)) && memory.isActive(r))
                drive[memory.table.ParameterCode(r.ListNo)] = r.Values[std::size_t(cm)];
        }
        return writeSucceeds;
    }
    // This records a single parameter by list number, reading the same control-method column that
    // WriteGroups reads.
    bool WriteOneParameter(int listNo, int cm) override
    {
        if (whileWriting)
            whileWriting();
        drive[memory.table.ParameterCode(listNo)] = memory.table.byListNo(listNo)->Values[std::size_t(cm)];
        return writeSucceeds;
    }
    void HideTransferWindow() override {}
    std::optional<bool> IsCnExtendedSet() override { return true; }

    ProgramMemory& memory;
    bool online = true;
    bool checkPasses = true;
    bool writeSucceeds = true;
    bool busy = false;
    int setupShown = 0;
    // The map is keyed by parameter code, so a later write of the same code replaces the earlier
    // value.
    QMap<QString, float> drive;
    // What the user does while the write waits for the drive (the waits take clicks).
    std::function<void()> whileWriting;
};

// Members are built in declaration order, so memory exists before transmitter{memory} takes its
// reference. The prompt and the transmitter are shared by every page the fixture opens.
struct Fixture
{
    ProgramMemory memory;
    ScriptedPrompt prompt;
    FakeTransmitter transmitter{memory};
    int modifiedMarks = 0;

    // markMemoryModified captures this, so the Fixture must outlive any page built from the
    // context. The tests declare f before the pages, which meets this.
    GroupPageContext context()
    {
        GroupPageContext c{memory, prompt};
        c.transmitter = &transmitter;
        c.markMemoryModified = [this] { ++modifiedMarks; };
        return c;
    }

    // The page is bound to the group before it is shown, so show-time state such as the offline
    // Transmit button reflects bound values.
    std::unique_ptr<ParameterGroupPage> open(char group, GroupPageContext c)
    {
        auto page = std::make_unique<ParameterGroupPage>(group, c);
        BindGroupPage(group, *page, memory, {});
        page->show();
        return page;
    }
    std::unique_ptr<ParameterGroupPage> open(char group) { return open(group, context()); }

    // Records are found by hyphenated code, such as "Bn-01".
    float value(const char* code) { return memory.value(*memory.table.findCode(QString::fromLatin1(code))); }
    void setValue(const char* code, float v)
    {
        memory.setValue(*memory.table.findCode(QString::fromLatin1(code)), v);
    }
};

// A missing control calls qFatal, which ends the whole test run rather than failing a single test.
template <typename T> T* control(QWidget& page, const char* name)
{
    T* c = page.findChild<T*>(QString::fromLatin1(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}

} // namespace

class TestGroupPages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void bindingFillsLabelsAndTags();
    void loadingShowsInactiveAndListValues();
    void keyFilterAndRangeCheck_data();
    void keyFilterAndRangeCheck();
    void sameDecimalsEverywhere_data();
    void sameDecimalsEverywhere();
    void everySectionAndOptionInSight_data();
    void everySectionAndOptionInSight();
    void singleSectionPageShowsEveryRow();
    void vfPatternRule_data();
    void vfPatternRule();
    void okStoresWithConfirmation();
    void cancelDiscardsEdits();
    void transmitGroupLeavesProgramMemory();
    void clicksDuringATransmitChangeNothing();
    void singleTransmitRules();
    void listValueNotOffered();
    void advancedParameterIsReadOnly();
    void missingControlIsFatal();
};

// Binding gives the label "code title", the unit label (Ext) and the field its text. It gives the
// field and its TR button the same tag property, here 68 for Cn-05. Cn-34 is bound as a combo box
// rather than a line edit.
void TestGroupPages::bindingFillsLabelsAndTags()
{
    Fixture f;
    auto page = f.open('C');
    QCOMPARE(page->windowTitle(), QStringLiteral("KX300 Cn Parameters"));
    QCOMPARE(control<QLabel>(*page, "Cn_05Label")->text(),
             QStringLiteral("Cn-05 Middle Output Frequency (V/F)"));
    QCOMPARE(control<QLabel>(*page, "Cn_05Ext")->text(), QStringLiteral("Hz"));
    QCOMPARE(control<QLineEdit>(*page, "Cn_05")->property("tag").toInt(), 68);
    QCOMPARE(control<QToolButton>(*page, "Cn_05TR")->property("tag").toInt(), 68);
    QCOMPARE(control<QLineEdit>(*page, "Cn_05")->text(), QStringLiteral("3.0"));
    QVERIFY(page->findChild<QComboBox*>(QStringLiteral("Cn_34")));
    // Labels are cut to 56 characters.
    auto sn = f.open('S');
    QVERIFY(control<QLabel>(*sn, "Sn_30Label")->text().size() <= 56);

    // KX_SCREENSHOT_DIR=dir keeps pictures of the pages for a look by eye.
    const QString shots = qEnvironmentVariable("KX_SCREENSHOT_DIR");
    if (!shots.isEmpty()) {
        page->grab().save(shots + QStringLiteral("/TGroupCn.png"));
        sn->findChild<QTabWidget*>(QStringLiteral("ParameterTabs"))->setCurrentIndex(15);
        sn->grab().save(shots + QStringLiteral("/TGroupSn.png"));
        auto bn = f.open('B');
        bn->findChild<QTabWidget*>(QStringLiteral("ParameterTabs"))->setCurrentIndex(7);
        bn->grab().save(shots + QStringLiteral("/TGroupBn.png"));
    }
}

// An inactive line edit shows "-" and is disabled. An inactive combo box holds the single item
// "-". A long option list drops down 8 rows, while Sn-04 drops down 3.
void TestGroupPages::loadingShowsInactiveAndListValues()
{
    Fixture f; // firmware index 0: Bn-41 and Sn-69 do not exist
    auto bn = f.open('B');
    auto* pulse = control<QLineEdit>(*bn, "Bn_41");
    QCOMPARE(pulse->text(), QStringLiteral("-"));
    QVERIFY(!pulse->isEnabled());
    QCOMPARE(control<QLineEdit>(*bn, "Bn_01")->text(), QStringLiteral("10.0"));
    QCOMPARE(control<QComboBox>(*bn, "Bn_12")->currentText(), QStringLiteral("01-Frequency command"));

    auto sn = f.open('S');
    auto* torque2 = control<QComboBox>(*sn, "Sn_69");
    QCOMPARE(torque2->count(), 1);
    QCOMPARE(torque2->currentText(), QStringLiteral("-"));
    QVERIFY(!torque2->isEnabled());
    auto* sn30 = control<QComboBox>(*sn, "Sn_30");
    QCOMPARE(sn30->currentText(), QStringLiteral("13-Fault"));
    QCOMPARE(sn30->maxVisibleItems(), 8);
    QCOMPARE(control<QComboBox>(*sn, "Sn_04")->maxVisibleItems(), 3);

    // Storing skips what is inactive and leaves untouched values alone.
    const float before = f.value("Bn-41");
    // StoreFields writes nothing for inactive or unedited fields, so the page reports no change
    // and never calls markMemoryModified.
    bn->set_fields(ParameterGroupPage::StoreFields);
    QCOMPARE(f.value("Bn-41"), before);
    QVERIFY(!bn->pageChanged());
    QCOMPARE(f.modifiedMarks, 0);
}

// Each row gives the field's object name, the text typed after clearing it, and the text shown
// once focus leaves. Bn-01 keeps one decimal, so 12.55 becomes 12.6, and An-01 is clamped to its
// maximum written with two decimals. "ab1c" keeps only the digit, giving 1.0. Unparsable text
// restores the previous 10.0.
void TestGroupPages::keyFilterAndRangeCheck_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("rounds to the scale") << "Bn_01"
                                         << "12.55"
                                         << "12.6";
    QTest::newRow("kept at the scale") << "Bn_01"
                                       << "12.5"
                                       << "12.5";
    QTest::newRow("clamped to max") << "An_01"
                                    << "500"
                                    << "400.00";
    QTest::newRow("clamped to min") << "Bn_06"
                                    << "-150"
                                    << "-100.0";
    QTest::newRow("letters refused") << "Bn_01"
                                     << "ab1c"
                                     << "1.0";
    QTest::newRow("not a number keeps the previous") << "Bn_01"
                                                     << "1.2.3"
                                                     << "10.0";
    QTest::newRow("a lone minus is not a number") << "Bn_01"
                                                  << "-"
                                                  << "10.0";
    QTest::newRow("three decimals at scale 1000") << "Cn_57"
                                                  << "1.2341"
                                                  << "1.234";
    QTest::newRow("three decimals clamped") << "Cn_12"
                                            << "70"
                                            << "65.535";
}

// The first character of the object name is the group letter. The window must be active, because
// the range check runs on focus-out, and focus changes need an active window.
void TestGroupPages::keyFilterAndRangeCheck()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    Fixture f;
    auto page = f.open(field.at(0).toLatin1());
    QVERIFY(QTest::qWaitForWindowActive(page.get()));
    auto* edit = control<QLineEdit>(*page, field.toLatin1().constData());
    auto* other = page->findChild<QPushButton*>(QStringLiteral("ESCCANCEL"));
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, typed);
    other->setFocus(); // leaving the field runs the range check
    QCOMPARE(edit->text(), shown);
}

// The scale sets the number of decimals: 1, 10, 100, 1000 and 10000 give 0 to 4 decimals, and any
// other scale gives 2. For example, 1.23456 at scale 1000 rounds to 1.235.
void TestGroupPages::sameDecimalsEverywhere_data()
{
    QTest::addColumn<float>("scale");
    QTest::addColumn<QString>("text"); // of 1.23456
    QTest::newRow("1") << 1.0f << "1";
    QTest::newRow("10") << 10.0f << "1.2";
    QTest::newRow("100") << 100.0f << "1.23";
    QTest::newRow("1000") << 1000.0f << "1.235";
    QTest::newRow("10000") << 10000.0f << "1.2346";
    QTest::newRow("other: 5") << 5.0f << "1.23";
    QTest::newRow("other: 500") << 500.0f << "1.23";
}

// The range 0 to 60 keeps 1.23456 unclamped, so only rounding shapes the text. The overview line
// for Cn-57 must end in a space, the same text and " Ohm".
void TestGroupPages::sameDecimalsEverywhere()
{
    // The page's field, its range check and the overview listing all write a value alike.
    QFETCH(float, scale);
    QFETCH(QString, text);
    Fixture f;
    ParameterRecord& r = *f.memory.table.findCode(QStringLiteral("Cn-57"));
    r.Scale = scale;
    r.Min = 0.0f;
    r.Max = 60.0f;
    f.memory.setValue(r, 1.23456f);
    QCOMPARE(GroupPageRules::fieldText(1.23456f, scale), text);
    QCOMPARE(GroupPageRules::rangeCheckedText(QStringLiteral("1.23456"), r, QStringLiteral("0")), text);
    QCOMPARE(OverviewBuilder::numberValueText(1.23456f, scale), text);
    auto page = f.open('C');
    QCOMPARE(control<QLineEdit>(*page, "Cn_57")->text(), text);
    OverviewBuilder builder(f.memory, f.prompt, false);
    const OverviewListing listing = builder.VIEWPARAMETERTABLE(ViewProgramMemory);
    bool found = false;
    for (const OverviewLine& line : listing.lines) {
        if (line.text.startsWith(QLatin1String("Cn-57 "))) {
            QVERIFY2(line.text.endsWith(QLatin1Char(' ') + text + QStringLiteral(" Ohm")),
                     qPrintable(line.text));
            found = true;
        }
    }
    QVERIFY(found);
}

// Each row gives the group letter and the captions expected on the first and last tabs.
void TestGroupPages::everySectionAndOptionInSight_data()
{
    QTest::addColumn<char>("group");
    QTest::addColumn<QString>("firstTab");
    QTest::addColumn<QString>("lastTab");
    QTest::newRow("Cn, 20 sections") << 'C' << "V/F Pattern"
                                     << "Torque Detection 2";
    QTest::newRow("Sn, 17 sections") << 'S' << "Inverter Capacity"
                                     << "Engineering Units";
    QTest::newRow("Bn, 13 sections") << 'B' << "Acc/Decel Times"
                                     << "PID Feedback Display";
}

// Every tab rectangle must lie inside the bar, be wider than its caption text and not overlap the
// tab before it. Each enabled combo box must be wider than its widest option, and each "...Label"
// at least as wide as its size hint. QTRY waits for layouts that settle only after events are
// processed.
void TestGroupPages::everySectionAndOptionInSight()
{
    QFETCH(char, group);
    QFETCH(QString, firstTab);
    QFETCH(QString, lastTab);
    Fixture f;
    auto page = f.open(group);
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    auto* tabs = control<QTabWidget>(*page, "ParameterTabs");
    QCOMPARE(tabs->tabText(0), firstTab);
    QCOMPARE(tabs->tabText(tabs->count() - 1), lastTab);
    // Every caption whole and inside the bar: no scrolling to reach a section.
    QTabBar* bar = tabs->tabBar();
    const QRect visible = bar->rect();
    for (int i = 0; i < tabs->count(); ++i) {
        const QRect r = bar->tabRect(i);
        QVERIFY2(visible.contains(r), qPrintable(tabs->tabText(i)));
        QVERIFY2(r.width() > bar->fontMetrics().horizontalAdvance(tabs->tabText(i)),
                 qPrintable(tabs->tabText(i)));
        if (i > 0)
            QVERIFY(!r.intersects(bar->tabRect(i - 1)));
    }
    // Lists as wide as their longest option, dropping down at most 8 rows.
    for (int tab = 0; tab < tabs->count(); ++tab) {
        tabs->setCurrentIndex(tab);
        for (QComboBox* list : tabs->widget(tab)->findChildren<QComboBox*>()) {
            if (!list->isEnabled())
                continue;
            QTRY_VERIFY(list->isVisible());
            int widest = 0;
            for (int i = 0; i < list->count(); ++i)
                widest = qMax(widest, list->fontMetrics().horizontalAdvance(list->itemText(i)));
            QTRY_VERIFY2(list->width() > widest, qPrintable(list->objectName()));
        }
        // Labels whole beside them.
        for (QLabel* label : tabs->widget(tab)->findChildren<QLabel*>())
            if (label->objectName().endsWith(QLatin1String("Label")))
                QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->text()));
    }
    // Each row's transmit button says which parameter it sends.
    const QString stem = QStringLiteral("%1n_05TR").arg(QChar::fromLatin1(group));
    QCOMPARE(page->findChild<QToolButton*>(stem)->accessibleName(),
             QStringLiteral("Transmit %1n-05").arg(QChar::fromLatin1(group)));

    // Sn-30 has more than 8 options, so its popup must show 7 or 8 whole rows with a scroll bar
    // that can move. The row count is viewport height divided by row height with integer division:
    // a 170-pixel viewport with 20-pixel rows counts 8.
    if (group == 'S') {
        auto* sn30 = control<QComboBox>(*page, "Sn_30");
        QVERIFY(sn30->count() > 8);
        tabs->setCurrentIndex(7);
        sn30->showPopup();
        QAbstractItemView* view = sn30->view();
        QTRY_VERIFY(view->isVisible());
        const int rows = view->viewport()->height() / view->sizeHintForRow(0);
        // The options below the eighth are announced by a scroll bar.
        const bool scrollBar =
            view->verticalScrollBar()->isVisible() && view->verticalScrollBar()->maximum() > 0;
        sn30->hidePopup();
        QVERIFY2(rows <= 8, qPrintable(QString::number(rows)));
        QVERIFY(rows >= 7);
        QVERIFY(scrollBar);
    }

    const QString shots = qEnvironmentVariable("KX_SCREENSHOT_DIR");
    if (!shots.isEmpty())
        page->grab().save(shots + QStringLiteral("/Group%1n.png").arg(QChar::fromLatin1(group)));
}

// The An page has one section: its caption stands on top, not in a side column, and a window of
// the size it asks for (which a 1024x768 screen gives) shows all 17 rows whole.
void TestGroupPages::singleSectionPageShowsEveryRow()
{
    Fixture f;
    auto page = f.open('A');
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    auto* tabs = control<QTabWidget>(*page, "ParameterTabs");
    QCOMPARE(tabs->count(), 1);
    const QSize wish = page->sizeHint();
    // The preferred height must be at most 768 - 32 - 40 = 696 pixels, and the width at most 1024.
    QVERIFY2(wish.height() <= 768 - 32 - 40, qPrintable(QString::number(wish.height())));
    QVERIFY2(wish.width() <= 1024, qPrintable(QString::number(wish.width())));
    page->resize(wish);
    QTRY_COMPARE(page->size(), wish);
    QApplication::processEvents();
    // A caption wider than it is tall is drawn across, on top. The first label lying under 40
    // pixels from the left edge means no column stands beside the rows.
    const QRect caption = tabs->tabBar()->tabRect(0);
    QVERIFY(caption.width() > tabs->tabBar()->fontMetrics().horizontalAdvance(tabs->tabText(0)));
    QVERIFY(caption.width() > caption.height()); // written across, on top
    auto* first = control<QLabel>(*page, "An_01Label");
    QVERIFY2(first->mapTo(page.get(), QPoint()).x() < 40, "a side column stands left of the rows");
    // Each checked field is walked up to the page. For every scroll area on the way, the field's
    // rectangle mapped into the viewport must fit wholly inside it.
    for (const char* name : {"An_01", "An_12", "An_17"}) {
        // Inside the view of every scroll area around it, with nothing to scroll.
        QWidget* field = control<QWidget>(*page, name);
        for (QWidget* w = field->parentWidget(); w && w != page.get(); w = w->parentWidget()) {
            if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) {
                const QRect inPort(field->mapTo(area->viewport(), QPoint()), field->size());
                QVERIFY2(area->viewport()->rect().contains(inPort), name);
            }
        }
    }
    const QString shots = qEnvironmentVariable("KX_SCREENSHOT_DIR");
    if (!shots.isEmpty())
        page->grab().save(shots + QStringLiteral("/GroupAn.png"));
}

// An Sn-02 value of 14 locks the rows; 15 unlocks them.
void TestGroupPages::vfPatternRule_data()
{
    QTest::addColumn<float>("sn02");
    QTest::addColumn<bool>("locked");
    QTest::newRow("14 locks") << 14.0f << true;
    QTest::newRow("15 unlocks") << 15.0f << false;
}

// Only Cn-02, Cn-05 and Cn-08 follow the lock, while Cn-01 stays editable. Note01 and Note02 are
// shown only while locked.
void TestGroupPages::vfPatternRule()
{
    QFETCH(float, sn02);
    QFETCH(bool, locked);
    Fixture f;
    f.setValue("Sn-02", sn02);
    auto page = f.open('C');
    for (const char* name : {"Cn_02", "Cn_05", "Cn_08"})
        QCOMPARE(control<QLineEdit>(*page, name)->isEnabled(), !locked);
    // A locked row's transmit button goes with its field.
    for (const char* name : {"Cn_02TR", "Cn_05TR", "Cn_08TR"})
        QCOMPARE(control<QToolButton>(*page, name)->isEnabled(), !locked);
    QVERIFY(control<QLineEdit>(*page, "Cn_01")->isEnabled());
    QVERIFY(control<QToolButton>(*page, "Cn_01TR")->isEnabled());
    QCOMPARE(control<QLabel>(*page, "Note01")->isVisible(), locked);
    QCOMPARE(control<QLabel>(*page, "Note02")->isVisible(), locked);
}

// With confirmProgramChanges set, acceptChanges asks first. Cancel keeps the page open with the
// typed text, and An-03 stays 0. Yes closes the page, stores 45.5, marks the page changed and
// calls markMemoryModified once.
void TestGroupPages::okStoresWithConfirmation()
{
    Fixture f;
    GroupPageContext c = f.context();
    c.confirmProgramChanges = true;
    auto page = f.open('A', c);
    control<QLineEdit>(*page, "An_03")->setText(QStringLiteral("45.50"));

    f.prompt.queueAnswer(PromptAnswer::Cancel);
    page->acceptChanges();
    QCOMPARE(f.prompt.texts().last(),
             QStringLiteral("Settings will now be changed in program memory!, Continue?"));
    QVERIFY(page->isVisible());
    QCOMPARE(f.value("An-03"), 0.0f);
    QCOMPARE(control<QLineEdit>(*page, "An_03")->text(), QStringLiteral("45.50"));

    f.prompt.queueAnswer(PromptAnswer::Yes);
    page->acceptChanges();
    QVERIFY(!page->isVisible());
    QCOMPARE(f.value("An-03"), 45.5f);
    QVERIFY(page->pageChanged());
    QCOMPARE(f.modifiedMarks, 1);
}

// discardChanges hides the page, and the combo box choice never reaches Sn-04.
void TestGroupPages::cancelDiscardsEdits()
{
    Fixture f;
    auto page = f.open('S');
    control<QComboBox>(*page, "Sn_04")->setCurrentIndex(2);
    page->discardChanges();
    QVERIFY(!page->isVisible());
    QCOMPARE(f.value("Sn-04"), 0.0f);
}

// The fake reads from program memory during the write, yet the drive receives 33.3 and 5 for
// Bn-13. An-01 is not sent because only group B is written. After discardChanges, memory holds 10
// and 2 again with no modified mark, so the transmit left program memory as it was.
void TestGroupPages::transmitGroupLeavesProgramMemory()
{
    Fixture f;
    auto page = f.open('B');
    control<QLineEdit>(*page, "Bn_02")->setText(QStringLiteral("33.3"));
    control<QComboBox>(*page, "Bn_13")->setCurrentIndex(5); // "05-DC bus voltage"
    page->transmitGroup();
    QCOMPARE(f.transmitter.drive.value(QStringLiteral("Bn-02")), 33.3f);
    QCOMPARE(f.transmitter.drive.value(QStringLiteral("Bn-13")), 5.0f);
    QVERIFY(!f.transmitter.drive.contains(QStringLiteral("An-01")));
    QVERIFY(!f.transmitter.busy);
    auto* status = control<QStatusBar>(*page, "TransmitStatus");
    QCOMPARE(status->currentMessage(), QStringLiteral("Parameter group Bn transmitted to the drive"));
    // A failed write clears the status message instead of reporting success.
    f.transmitter.writeSucceeds = false;
    page->transmitGroup();
    QVERIFY(status->currentMessage().isEmpty());
    page->discardChanges();
    QCOMPARE(f.value("Bn-02"), 10.0f);
    QCOMPARE(f.value("Bn-13"), 2.0f);
    QCOMPARE(f.modifiedMarks, 0);
    QVERIFY(!page->pageChanged());
}

// whileWriting acts only on its first call. During the group write, it tries another row's
// transmit, presses Escape and closes the page. inner ending at 1 shows that the row transmit
// never reached the fake. Neither Escape nor close stored the edit or hid the page.
void TestGroupPages::clicksDuringATransmitChangeNothing()
{
    Fixture f;
    auto page = f.open('B');
    control<QLineEdit>(*page, "Bn_02")->setText(QStringLiteral("33.3"));
    int inner = 0;
    f.transmitter.whileWriting = [&] {
        if (inner++ > 0)
            return;                                                // the row's transmit, had it started
        page->transmitRow(control<QToolButton>(*page, "Bn_13TR")); // another row's transmit
        QTest::keyClick(page.get(), Qt::Key_Escape);
        page->close();
    };
    page->transmitGroup();
    QCOMPARE(inner, 1);
    QCOMPARE(f.transmitter.drive.value(QStringLiteral("Bn-02")), 33.3f);
    // The page is still open and program memory never took the unconfirmed value.
    QVERIFY(page->isVisible());
    QCOMPARE(f.value("Bn-02"), 10.0f);
    QVERIFY(!f.transmitter.busy);
    page->discardChanges();
    QCOMPARE(f.value("Bn-02"), 10.0f);
}

// The transmitter starts offline, so the Transmit button is disabled when the page is shown. A row
// transmit asks to go online, and No sends nothing.
void TestGroupPages::singleTransmitRules()
{
    Fixture f;
    f.transmitter.online = false;
    auto page = f.open('C');
    QVERIFY(!control<QPushButton>(*page, "Transmit")->isEnabled()); // offline at show time
    control<QLineEdit>(*page, "Cn_10")->setText(QStringLiteral("40"));

    f.prompt.queueAnswer(PromptAnswer::No);
    page->transmitRow(control<QToolButton>(*page, "Cn_10TR"));
    QCOMPARE(f.prompt.texts().last(),
             QStringLiteral("You are currently OFFLINE!, would you like to go ONLINE?"));
    QVERIFY(f.transmitter.drive.isEmpty());

    // Yes opens the communication setup once and sends only Cn-10 with the typed 40. Program
    // memory keeps 30, and the Transmit button becomes enabled. The status message names the code
    // and its title.
    f.prompt.queueAnswer(PromptAnswer::Yes);
    page->transmitRow(control<QToolButton>(*page, "Cn_10TR"));
    QCOMPARE(f.transmitter.setupShown, 1);
    QCOMPARE(f.transmitter.drive.value(QStringLiteral("Cn-10")), 40.0f);
    QCOMPARE(f.transmitter.drive.size(), 1);
    QCOMPARE(f.value("Cn-10"), 30.0f);
    QVERIFY(control<QPushButton>(*page, "Transmit")->isEnabled());
    QCOMPARE(control<QStatusBar>(*page, "TransmitStatus")->currentMessage(),
             QStringLiteral("Cn-10 ") + f.memory.table.findCode(QStringLiteral("Cn-10"))->Title +
                 QStringLiteral(" transmitted to the drive"));

    // A MonitorOnly record is refused with the monitor message, and nothing is sent for it.
    ParameterRecord* watched = f.memory.table.findCode(QStringLiteral("Cn-11"));
    watched->MonitorOnly = true;
    page->transmitRow(control<QToolButton>(*page, "Cn_11TR"));
    QVERIFY(f.prompt.texts().last().startsWith(
        QLatin1String("This is a monitor parameter and can not be changed.")));
    QVERIFY(!f.transmitter.drive.contains(QStringLiteral("Cn-11")));
}

// Cn-34 set to 0 matches no option, because the list starts at 01. Opening the page prompts
// "PARAMETER SETTING DISABLED" with the code, and the first option is shown. Storing then writes 1
// into memory.
void TestGroupPages::listValueNotOffered()
{
    Fixture f;
    f.setValue("Cn-34", 0); // the carrier list starts at 01
    auto page = f.open('C');
    QCOMPARE(f.prompt.texts(), QStringList{"PARAMETER SETTING DISABLED : Cn-34"});
    QCOMPARE(control<QComboBox>(*page, "Cn_34")->currentText(), QStringLiteral("01-2.5 KHz"));
    page->set_fields(ParameterGroupPage::StoreFields);
    QCOMPARE(f.value("Cn-34"), 1.0f);
}

// AccessLevel 1 shows the value but disables the field. A row transmit is refused with the
// permission message, and nothing reaches the drive.
void TestGroupPages::advancedParameterIsReadOnly()
{
    Fixture f;
    f.memory.table.findCode(QStringLiteral("Bn-39"))->AccessLevel = 1;
    auto page = f.open('B');
    auto* field = control<QLineEdit>(*page, "Bn_39");
    QCOMPARE(field->text(), QStringLiteral("100"));
    QVERIFY(!field->isEnabled());
    page->transmitRow(control<QToolButton>(*page, "Bn_39TR"));
    QVERIFY(f.prompt.texts().last().startsWith(
        QLatin1String("You currently do not have permission to edit/transmit parameter")));
    QVERIFY(f.transmitter.drive.isEmpty());
}

// FatalCatcher captures the qFatal message so it can be compared instead of ending the run. The
// page is built directly rather than through open, so it is unbound when controls are deleted. The
// second binding misses both An_17Ext and An_09TR and reports the TR-button message.
void TestGroupPages::missingControlIsFatal()
{
    kx::test::FatalCatcher catcher;
    Fixture f;
    ParameterGroupPage page('A', f.context());
    delete page.findChild<QLabel*>(QStringLiteral("An_17Ext"));
    QCOMPARE(kx::test::FatalCatcher::messageOf([&] { BindGroupPage('A', page, f.memory, {}); }),
             QStringLiteral("TAG NUMBER GROUP An UNIT NOT FOUND!"));
    delete page.findChild<QToolButton*>(QStringLiteral("An_09TR"));
    QCOMPARE(kx::test::FatalCatcher::messageOf([&] { BindGroupPage('A', page, f.memory, {}); }),
             QStringLiteral("TAG NUMBER GROUP An TR-Button NOT FOUND!"));
}

// QTEST_MAIN starts a full QApplication, which the widget pages need.
QTEST_MAIN(TestGroupPages)
#include "tst_grouppages.moc"
