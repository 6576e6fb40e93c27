/*
 * Checks that TrendSettingsPages keeps TrendDisplaySettings and its controls in step. A table of
 * control changes, each paired with a predicate on the settings, is applied to pages shown on
 * screen, and each change must emit changed without any prompt. applySettings is checked in the
 * other direction: it fills the controls from prepared settings without emitting changed. An
 * out-of-range limit is checked to be refused with one message while the text in force stays.
 */
#include "services/ScriptedPrompt.h"
#include "trend/ui/TrendSettingsPages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

using namespace kx;

class TestTrendSettingsPages : public QObject
{
    Q_OBJECT

private slots:
    void controlWritesItsSetting_data();
    void controlWritesItsSetting();
    void showingSettingsAnnouncesNothing();
    void refusedLimitKeepsTheOneInForce();
};

namespace {
// One way of changing the pages, and what the settings must then hold.
using Change = std::function<void(TrendSettingsPages&)>;
using Check = std::function<bool(const TrendDisplaySettings&)>;

// Looks a control up by object name among the pages' children; qFatal stops the run when the name
// is missing, so a renamed control fails at once instead of being dereferenced as null.
template <typename T> T* control(TrendSettingsPages& pages, const char* name)
{
    T* w = pages.findChild<T*>(QLatin1String(name));
    if (!w)
        qFatal("no control %s", name);
    return w;
}

// The pages shown on screen with default settings, so focus can move between their boxes.
struct ShownPages
{
    // settings and prompt are declared before pages because members are built in declaration order
    // and pages takes references to both; reordering them would hand it objects not yet
    // constructed.
    TrendDisplaySettings settings;
    ScriptedPrompt prompt;
    TrendSettingsPages pages{settings, prompt};

    ShownPages()
    {
        // Controls are filled before showing, and the window is exposed and activated because
        // limit boxes take their value when focus leaves them, which needs an active window.
        pages.applySettings();
        pages.show();
        if (!QTest::qWaitForWindowExposed(&pages))
            qFatal("the pages did not show");
        pages.activateWindow();
    }
};
} // namespace

void TestTrendSettingsPages::controlWritesItsSetting_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<Check>("check");
    // Each Change acts through one control's object name, and each Check reads the field that
    // control must write.
    QTest::newRow("legend") << Change([](auto& p) { control<QCheckBox>(p, "Showlegend1")->click(); })
                            << Check([](const auto& s) { return s.legend; });
    QTest::newRow("am/pm") << Change([](auto& p) { control<QCheckBox>(p, "AMPM")->click(); })
                           << Check([](const auto& s) { return s.ampm; });
    QTest::newRow("grid none") << Change([](auto& p) {
        control<QComboBox>(p, "GridSelect")->setCurrentIndex(5);
    }) << Check([](const auto& s) { return s.grid == TrendDisplaySettings::kGridNone; });
    QTest::newRow("line 6 width") << Change([](auto& p) { control<QComboBox>(p, "W6")->setCurrentIndex(3); })
                                  << Check([](const auto& s) { return s.lineWidths[5] == 3; });
    // Turning automatic scaling off must leave both adjust flags on, and turning the minimum
    // adjust off must leave automatic scaling on: each box writes only its own flag.
    QTest::newRow("automatic scaling off")
        << Change([](auto& p) { control<QCheckBox>(p, "AutoScaleCheckBox")->click(); })
        << Check([](const auto& s) { return !s.autoY && s.maxAdjust && s.minAdjust; });
    QTest::newRow("minimum adjust off")
        << Change([](auto& p) { control<QCheckBox>(p, "MinScaleAdjust")->click(); })
        << Check([](const auto& s) { return s.autoY && s.maxAdjust && !s.minAdjust; });
    QTest::newRow("pos/neg ranging") << Change([](auto& p) {
        control<QComboBox>(p, "YAXISRANGING")->setCurrentIndex(1);
    }) << Check([](const auto& s) { return s.yRanging == 1; });
    QTest::newRow("scaling of signal 1") << Change([](auto& p) { control<QCheckBox>(p, "CB1")->click(); })
                                         << Check([](const auto& s) { return s.scaleActive[0]; });
    QTest::newRow("unit of signal 6")
        << Change([](auto& p) { QTest::keyClicks(control<QLineEdit>(p, "SIG6UNIT"), QStringLiteral("rpm")); })
        << Check([](const auto& s) { return s.units[5] == QLatin1String("rpm"); });
    // The typed 50 reaches the setting only when focus moves on to MINL2, and it is stored with
    // two decimals as 50.00.
    QTest::newRow("maximum of signal 2") << Change([](auto& p) {
        QLineEdit* box = control<QLineEdit>(p, "MAXL2");
        box->setFocus();
        box->clear();
        QTest::keyClicks(box, QStringLiteral("50"));
        control<QLineEdit>(p, "MINL2")->setFocus(); // leaving the box takes the value
    }) << Check([](const auto& s) { return s.maximumTexts[1] == QLatin1String("50.00"); });
}

void TestTrendSettingsPages::controlWritesItsSetting()
{
    QFETCH(Change, change);
    QFETCH(Check, check);
    ShownPages shown;
    // Attached before the change, so every changed signal it causes is counted.
    QSignalSpy changed(&shown.pages, &TrendSettingsPages::changed);
    change(shown.pages);
    // Retries while events are processed, since changes taken on focus loss arrive through the
    // event loop.
    QTRY_VERIFY(check(shown.settings));
    QVERIFY(!changed.isEmpty());
    // No row may raise a prompt; any message would mean the change was refused.
    QCOMPARE(shown.prompt.texts(), QStringList());
}

void TestTrendSettingsPages::showingSettingsAnnouncesNothing()
{
    TrendDisplaySettings settings;
    settings.legend = true;
    settings.grid = 3;
    settings.autoY = false;
    settings.lineWidths[2] = 2;
    settings.units[0] = QStringLiteral("rpm");
    ScriptedPrompt prompt;
    TrendSettingsPages pages(settings, prompt);
    QSignalSpy changed(&pages, &TrendSettingsPages::changed);
    // Filling the controls from settings must not emit changed, or merely showing the pages would
    // look like a user edit.
    pages.applySettings();
    QVERIFY(changed.isEmpty());
    QVERIFY(control<QCheckBox>(pages, "Showlegend1")->isChecked());
    // Grid and line width are shown as combo indexes, so grid 3 is index 3 and lineWidths[2] = 2
    // shows as index 2 on W3.
    QCOMPARE(control<QComboBox>(pages, "GridSelect")->currentIndex(), 3);
    QVERIFY(!control<QCheckBox>(pages, "AutoScaleCheckBox")->isChecked());
    QCOMPARE(control<QComboBox>(pages, "W3")->currentIndex(), 2);
    QCOMPARE(control<QLineEdit>(pages, "SIG1UNIT")->text(), QStringLiteral("rpm"));
}

void TestTrendSettingsPages::refusedLimitKeepsTheOneInForce()
{
    ShownPages shown;
    // The minimum text in force before the edit; both the setting and the box must end on it.
    const QString before = shown.settings.minimumTexts[0];
    QLineEdit* box = control<QLineEdit>(shown.pages, "MINL1");
    box->setFocus();
    box->clear();
    QTest::keyClicks(box, QStringLiteral("5000")); // beyond -2000..2000
    // Attached after the typing and before focus leaves, so it sees only what the refusal does.
    QSignalSpy changed(&shown.pages, &TrendSettingsPages::changed);
    control<QLineEdit>(shown.pages, "MAXL1")->setFocus();
    // Exactly one message is expected for the refused value.
    QTRY_COMPARE(shown.prompt.texts().size(), 1);
    QCOMPARE(shown.settings.minimumTexts[0], before);
    QCOMPARE(box->text(), before);
    QVERIFY(changed.isEmpty());
}

QTEST_MAIN(TestTrendSettingsPages)
#include "tst_trendsettingspages.moc"
