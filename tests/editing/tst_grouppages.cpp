#include "FatalCatcher.h"

#include "editing/GroupPageRules.h"
#include "editing/GroupTransmitter.h"
#include "editing/ui/ParameterGroupPage.h"
#include "model/ProgramMemory.h"
#include "services/ScriptedPrompt.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

using namespace kx;

namespace {

// Records what would reach the drive: the program-memory values at the moment of each write.
class FakeTransmitter : public GroupTransmitter
{
public:
    explicit FakeTransmitter(ProgramMemory& m) : memory(m) {}

    bool isOnline() const override { return online; }
    void showCommunicationSetup() override { ++setupShown; }
    void setTransferBusy(bool b) override { busy = b; }
    void clearTransferAbort() override {}
    bool CheckBeforeTransmit(bool, bool& skipClass, bool& skipRating) override
    {
        skipClass = skipRating = false;
        return checkPasses;
    }
    bool WriteGroups(const QString& groups, const QString&, int cm, bool, bool) override
    {
        for (int i = 0; i < memory.table.count(); ++i) {
            const ParameterRecord& r = memory.table.at(i);
            if (groups.contains(QLatin1Char(r.Group)) && memory.isActive(r))
                drive[memory.table.ParameterCode(r.ListNo)] = r.Values[std::size_t(cm)];
        }
        return true;
    }
    bool WriteOneParameter(int listNo, int cm) override
    {
        drive[memory.table.ParameterCode(listNo)] = memory.table.byListNo(listNo)->Values[std::size_t(cm)];
        return true;
    }
    void HideTransferWindow() override {}
    std::optional<bool> IsCnExtendedSet() override { return true; }

    ProgramMemory& memory;
    bool online = true;
    bool checkPasses = true;
    bool busy = false;
    int setupShown = 0;
    QMap<QString, float> drive;
};

struct Fixture
{
    ProgramMemory memory;
    ScriptedPrompt prompt;
    FakeTransmitter transmitter{memory};
    int modifiedMarks = 0;

    GroupPageContext context()
    {
        GroupPageContext c{memory, prompt};
        c.transmitter = &transmitter;
        c.markMemoryModified = [this] { ++modifiedMarks; };
        return c;
    }

    std::unique_ptr<ParameterGroupPage> open(char group, GroupPageContext c)
    {
        auto page = std::make_unique<ParameterGroupPage>(group, c);
        BindGroupPage(group, *page, memory, {});
        page->show();
        return page;
    }
    std::unique_ptr<ParameterGroupPage> open(char group) { return open(group, context()); }

    float value(const char* code) { return memory.value(*memory.table.findCode(QString::fromLatin1(code))); }
    void setValue(const char* code, float v) { memory.setValue(*memory.table.findCode(QString::fromLatin1(code)), v); }
};

template <typename T>
T* control(QWidget& page, const char* name)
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
    void vfPatternRule_data();
    void vfPatternRule();
    void okStoresWithConfirmation();
    void cancelDiscardsEdits();
    void transmitGroupLeavesProgramMemory();
    void singleTransmitRules();
    void listValueNotOffered();
    void advancedParameterIsReadOnly();
    void missingControlIsFatal();
};

void TestGroupPages::bindingFillsLabelsAndTags()
{
    Fixture f;
    auto page = f.open('C');
    QCOMPARE(page->windowTitle(), QStringLiteral("KX300 Cn Parameters"));
    QCOMPARE(control<QLabel>(*page, "Cn_05Label")->text(), QStringLiteral("Cn-05 Middle Output Frequency (V/F)"));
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
    bn->set_fields(ParameterGroupPage::StoreFields);
    QCOMPARE(f.value("Bn-41"), before);
    QVERIFY(!bn->pageChanged());
    QCOMPARE(f.modifiedMarks, 0);
}

void TestGroupPages::keyFilterAndRangeCheck_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("rounds to the scale") << "Bn_01" << "12.55" << "12.6";
    QTest::newRow("kept at the scale") << "Bn_01" << "12.5" << "12.5";
    QTest::newRow("clamped to max") << "An_01" << "500" << "400.00";
    QTest::newRow("clamped to min") << "Bn_06" << "-150" << "-100.0";
    QTest::newRow("letters refused") << "Bn_01" << "ab1c" << "1.0";
    QTest::newRow("not a number keeps the previous") << "Bn_01" << "1.2.3" << "10.0";
}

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

void TestGroupPages::vfPatternRule_data()
{
    QTest::addColumn<float>("sn02");
    QTest::addColumn<bool>("locked");
    QTest::newRow("14 locks") << 14.0f << true;
    QTest::newRow("15 unlocks") << 15.0f << false;
}

void TestGroupPages::vfPatternRule()
{
    QFETCH(float, sn02);
    QFETCH(bool, locked);
    Fixture f;
    f.setValue("Sn-02", sn02);
    auto page = f.open('C');
    for (const char* name : {"Cn_02", "Cn_05", "Cn_08"})
        QCOMPARE(control<QLineEdit>(*page, name)->isEnabled(), !locked);
    QVERIFY(control<QLineEdit>(*page, "Cn_01")->isEnabled());
    QCOMPARE(control<QLabel>(*page, "Note01")->isVisible(), locked);
    QCOMPARE(control<QLabel>(*page, "Note02")->isVisible(), locked);
}

void TestGroupPages::okStoresWithConfirmation()
{
    Fixture f;
    GroupPageContext c = f.context();
    c.confirmProgramChanges = true;
    auto page = f.open('A', c);
    control<QLineEdit>(*page, "An_03")->setText(QStringLiteral("45.50"));

    f.prompt.queueAnswer(PromptAnswer::Cancel);
    page->acceptChanges();
    QCOMPARE(f.prompt.texts().last(), QStringLiteral("Settings will now be changed in program memory!, Continue?"));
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

void TestGroupPages::cancelDiscardsEdits()
{
    Fixture f;
    auto page = f.open('S');
    control<QComboBox>(*page, "Sn_04")->setCurrentIndex(2);
    page->discardChanges();
    QVERIFY(!page->isVisible());
    QCOMPARE(f.value("Sn-04"), 0.0f);
}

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
    page->discardChanges();
    QCOMPARE(f.value("Bn-02"), 10.0f);
    QCOMPARE(f.value("Bn-13"), 2.0f);
    QCOMPARE(f.modifiedMarks, 0);
    QVERIFY(!page->pageChanged());
}

void TestGroupPages::singleTransmitRules()
{
    Fixture f;
    f.transmitter.online = false;
    auto page = f.open('C');
    QVERIFY(!control<QPushButton>(*page, "Transmit")->isEnabled()); // offline at show time
    control<QLineEdit>(*page, "Cn_10")->setText(QStringLiteral("40"));

    f.prompt.queueAnswer(PromptAnswer::No);
    page->transmitRow(control<QToolButton>(*page, "Cn_10TR"));
    QCOMPARE(f.prompt.texts().last(), QStringLiteral("You are currently OFFLINE!, would you like to go ONLINE?"));
    QVERIFY(f.transmitter.drive.isEmpty());

    f.prompt.queueAnswer(PromptAnswer::Yes);
    page->transmitRow(control<QToolButton>(*page, "Cn_10TR"));
    QCOMPARE(f.transmitter.setupShown, 1);
    QCOMPARE(f.transmitter.drive.value(QStringLiteral("Cn-10")), 40.0f);
    QCOMPARE(f.transmitter.drive.size(), 1);
    QCOMPARE(f.value("Cn-10"), 30.0f);
    QVERIFY(control<QPushButton>(*page, "Transmit")->isEnabled());

    ParameterRecord* watched = f.memory.table.findCode(QStringLiteral("Cn-11"));
    watched->MonitorOnly = true;
    page->transmitRow(control<QToolButton>(*page, "Cn_11TR"));
    QVERIFY(f.prompt.texts().last().startsWith(QLatin1String("This is a monitor parameter and can not be changed.")));
    QVERIFY(!f.transmitter.drive.contains(QStringLiteral("Cn-11")));
}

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

QTEST_MAIN(TestGroupPages)
#include "tst_grouppages.moc"
