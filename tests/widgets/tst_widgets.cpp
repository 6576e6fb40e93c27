/*
 * Unit tests for a widget library, run with Qt Test. They check tick-scale values and label texts,
 * how overlapping labels are thinned out, and where gauges place their labels. They also cover
 * knob dragging and keys, what screen readers are told, a combo box that ignores typed letters,
 * and how menu mnemonics are handed out. Each data-driven test has a `_data` slot that adds rows,
 * which the matching test reads with QFETCH. The `roundStep` and `checkLabels` helpers hold the
 * label checks that the angular and linear gauge tests share.
 */
#include "widgets/AngularGauge.h"
#include "widgets/Knob.h"
#include "widgets/LedBar.h"
#include "widgets/LedIndicator.h"
#include "widgets/LinearGauge.h"
#include "widgets/Mnemonics.h"
#include "widgets/SevenSegmentDisplay.h"
#include "widgets/TickScale.h"
#include "widgets/TypingRefusal.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QMenu>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>
#include <cmath>

using namespace kx;

namespace {

// A step of the 1-2-5 series: 1, 2 or 5 times a power of ten.
bool roundStep(double step)
{
    // Divides out the power of ten to get a mantissa: step 0.5 gives floor(-0.301) = -1, so the
    // mantissa is 5. The 1e-9 nudge stops an exact power such as 1000 from landing just under 3 in
    // log10, which would give a mantissa of 10. A zero or negative step turns into NaN, so the
    // test reports false.
    const double mantissa = step / std::pow(10.0, std::floor(std::log10(step) + 1e-9));
    return std::abs(mantissa - 1) < 1e-6 || std::abs(mantissa - 2) < 1e-6 || std::abs(mantissa - 5) < 1e-6;
}

// Labels at multiples of one round step, each written with just the decimals that step needs,
// none touching its neighbour.
void checkLabels(const std::vector<TickLabel>& labels, const QString& where)
{
    // Two labels are needed because the step comes from the first pair.
    QVERIFY2(labels.size() >= 2, qPrintable(where));
    // Labels must be in ascending order; a descending pair gives a negative step, which
    // `roundStep` rejects.
    const double step = labels[1].value - labels[0].value;
    QVERIFY2(roundStep(step), qPrintable(where + QStringLiteral(" step %1").arg(step)));
    // Decimals come from the step alone: 0.5 gives ceil(0.301) = 1, 0.02 gives ceil(1.699) = 2,
    // and 20 gives 0. The nudge keeps step 0.1 at 1 decimal rather than 2.
    const int decimals = step >= 1 ? 0 : int(std::ceil(-std::log10(step) - 1e-9));
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const TickLabel& l = labels[i];
        // Each value must be a whole multiple of the step, within a relative tolerance.
        QVERIFY2(std::abs(l.value / step - std::round(l.value / step)) < 1e-6, qPrintable(where + l.text));
        // A label's text must match plain fixed-point formatting at the decimals the step needs,
        // however many the widget is set to show.
        QCOMPARE(l.text, QString::number(l.value, 'f', decimals));
        if (i > 0) {
            // Neighbours must be exactly one step apart, so no label may be skipped inside the
            // run.
            QVERIFY2(std::abs(l.value - labels[i - 1].value - step) < step * 1e-6, qPrintable(where));
            // Only adjacent label boxes are compared for overlap.
            QVERIFY2(!labels[i - 1].rect.intersects(l.rect),
                     qPrintable(where + QStringLiteral(" overlap at ") + l.text));
        }
    }
}

// Returns a placeholder text when no interface exists, so a missing interface fails as a text
// mismatch instead of a null dereference.
QString spoken(QWidget* w, QAccessible::Text t)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    return iface ? iface->text(t) : QStringLiteral("<no interface>");
}

} // namespace

// Qt Test runs these private slots in declaration order and calls each `_data` slot before its
// test.
class TestWidgets : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tickScale_data();
    void tickScale();
    void spreadLabelsKeepEndsAndGaps_data();
    void spreadLabelsKeepEndsAndGaps();
    void angularLabelsAreRoundApartAndClearOfTheNeedle_data();
    void angularLabelsAreRoundApartAndClearOfTheNeedle();
    void linearLabelsAreRoundAndApart_data();
    void linearLabelsAreRoundAndApart();
    void knobDragEndsOnRelease();
    void instrumentsTellTheirNameAndReading();
    void lampTellsItsState();
    void listRefusesTypingButNotArrows();
    void menuEntriesGetFreeLetters();
};

void TestWidgets::tickScale_data()
{
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<int>("intervals");
    QTest::addColumn<int>("maxDecimals");
    QTest::addColumn<QStringList>("texts");
    // At most 10 intervals over 0..60 gives step 10, so no decimals are shown even though 2 are
    // allowed.
    QTest::newRow("0..60 Hz") << 0.0 << 60.0 << 10 << 2
                              << QStringList{"0", "10", "20", "30", "40", "50", "60"};
    QTest::newRow("0..100 in at most 7")
        << 0.0 << 100.0 << 7 << 1 << QStringList{"0", "20", "40", "60", "80", "100"};
    // Step 0.5 fits 0..2.4 in five intervals; 2.5 lies past the top, so the last label is 2.0,
    // written with 1 decimal.
    QTest::newRow("0..2.4 in at most 5")
        << 0.0 << 2.4 << 5 << 1 << QStringList{"0.0", "0.5", "1.0", "1.5", "2.0"};
    QTest::newRow("decimals capped by the value's")
        << 0.0 << 3.0 << 10 << 0 << QStringList{"0", "1", "2", "3"};
    // The step 0.5 needs one decimal, so the allowed 2 are not all used.
    QTest::newRow("around zero") << -1.0 << 1.0 << 4 << 2 << QStringList{"-1.0", "-0.5", "0.0", "0.5", "1.0"};
    // Only multiples of 5 inside 23.7..36.3 appear; the ends themselves are not labelled.
    QTest::newRow("sliding window off round values")
        << 23.7 << 36.3 << 3 << 2 << QStringList{"25", "30", "35"};
    // A zero-width range still yields two labels, 5 and 6.
    QTest::newRow("empty range") << 5.0 << 5.0 << 4 << 0 << QStringList{"5", "6"};
}

void TestWidgets::tickScale()
{
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(int, intervals);
    QFETCH(int, maxDecimals);
    QFETCH(QStringList, texts);
    // The values come from `around` and their texts from `text`, so the two are compared together.
    const TickScale scale = TickScale::around(low, high, intervals, maxDecimals);
    QStringList shown;
    for (double v : scale.values)
        shown << scale.text(v);
    QCOMPARE(shown, texts);
}

void TestWidgets::spreadLabelsKeepEndsAndGaps_data()
{
    // Six ticks 100 px apart (a strip chart's time axis); label widths and the gap decide.
    QTest::addColumn<double>("width");
    QTest::addColumn<QString>("shown");
    // Labels 90 px wide leave 10 px between neighbours 100 px apart, more than the 2 px gap.
    QTest::newRow("all fit") << 90.0 << "XXXXXX";
    // Two half-widths of 49 plus the 2 px gap total exactly 100, which still counts as fitting.
    QTest::newRow("exactly the gap left") << 98.0 << "XXXXXX";
    // At 99 px neighbours need 101 px: 0 and 200 stay, 300 is too close to 200, and 400 is too
    // close to the kept end at 500.
    QTest::newRow("one pixel too wide") << 99.0 << "X.X..X";
    // Labels need 252 px between centres; 300 clears 0 but lies 200 from 500, and every other
    // inner label is too close to one end, so only the ends stay.
    QTest::newRow("no inner one clears the far end") << 250.0 << "X....X";
    // Even 500 px is less than the 501 px needed, so the first end wins and the last is dropped.
    QTest::newRow("even the ends touch") << 499.0 << "X.....";
}

void TestWidgets::spreadLabelsKeepEndsAndGaps()
{
    QFETCH(double, width);
    QFETCH(QString, shown);
    const std::vector<double> centres{0, 100, 200, 300, 400, 500};
    // Every label gets the same width, and 2.0 is the gap.
    const std::vector<bool> picked = spreadLabels(centres, std::vector<double>(centres.size(), width), 2.0);
    QString got;
    for (bool b : picked)
        got += b ? QLatin1Char('X') : QLatin1Char('.');
    QCOMPARE(got, shown);
    // Reversed positions (a value axis counts upwards on screen) pick the same.
    const std::vector<double> upwards{500, 400, 300, 200, 100, 0};
    // The result is compared index by index, so the label listed first is kept, whatever its
    // screen coordinate.
    QCOMPARE(spreadLabels(upwards, std::vector<double>(6, width), 2.0), picked);
}

void TestWidgets::angularLabelsAreRoundApartAndClearOfTheNeedle_data()
{
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<int>("decimals");
    QTest::newRow("output frequency 0..60.00") << 0.0 << 60.0 << 2;
    QTest::newRow("frequency 0..24.00 scaled") << 0.0 << 36.0 << 2;
    QTest::newRow("DC bus 0..800") << 0.0 << 800.0 << 0;
    QTest::newRow("signed -100.0..100.0") << -100.0 << 100.0 << 1;
    QTest::newRow("current 0..2.4") << 0.0 << 2.4 << 1;
    QTest::newRow("wide 0..65535") << 0.0 << 65535.0 << 0;
}

void TestWidgets::angularLabelsAreRoundApartAndClearOfTheNeedle()
{
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(int, decimals);
    AngularGauge gauge;
    gauge.setRange(minimum, maximum);
    gauge.setDecimals(decimals);
    // Each range is checked at several sizes, because both the label fonts and the step can change
    // with size.
    for (int side : {120, 150, 200, 280, 400}) {
        gauge.resize(side, side);
        const QString where = QStringLiteral("%1 px: ").arg(side);
        const std::vector<TickLabel> labels = gauge.tickLabels();
        checkLabels(labels, where);
        const QPointF c = gauge.faceCentre();
        for (const TickLabel& l : labels) {
            // Labels must lie wholly inside the widget.
            QVERIFY2(QRectF(gauge.rect()).contains(l.rect), qPrintable(where + l.text));
            // The nearest point of the label lies beyond the longest needle.
            const double nx = std::clamp(c.x(), l.rect.left(), l.rect.right());
            const double ny = std::clamp(c.y(), l.rect.top(), l.rect.bottom());
            QVERIFY2(std::hypot(nx - c.x(), ny - c.y()) > gauge.needleReach(), qPrintable(where + l.text));
        }
    }
}

void TestWidgets::linearLabelsAreRoundAndApart_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::newRow("bar 0..100.00") << 0 << 0.0 << 100.0 << 40.0 << 2;
    QTest::newRow("bar 0..2.4") << 0 << 0.0 << 2.4 << 1.0 << 1;
    QTest::newRow("bar 0..800") << 0 << 0.0 << 800.0 << 300.0 << 0;
    QTest::newRow("sliding span 120 at 33.33") << 1 << 0.0 << 60.0 << 33.33 << 2;
    QTest::newRow("sliding span 4.8 at 1.37") << 1 << 0.0 << 2.4 << 1.37 << 1;
}

void TestWidgets::linearLabelsAreRoundAndApart()
{
    QFETCH(int, style);
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(double, value);
    QFETCH(int, decimals);
    // Row style 0 selects the bar; any other value selects the sliding scale.
    LinearGauge gauge(style == 0 ? LinearGauge::Style::Bar : LinearGauge::Style::SlidingScale);
    gauge.setRange(minimum, maximum);
    // The span is set to twice the maximum, as the row names for the sliding cases show.
    gauge.setSpan(2 * maximum);
    gauge.setDecimals(decimals);
    gauge.setValue(value);
    // Three widths check that the labels stay round and apart as the length changes.
    for (int width : {140, 240, 420}) {
        gauge.resize(width, 80);
        checkLabels(gauge.tickLabels(), QStringLiteral("%1 px: ").arg(width));
    }
}

void TestWidgets::knobDragEndsOnRelease()
{
    Knob knob;
    knob.setRange(0, 100);
    knob.resize(110, 110);
    knob.show();
    // Counts releases, to show that keys never end a drag.
    QSignalSpy released(&knob, &QAbstractSlider::sliderReleased);
    const QPoint top(55, 3), right(107, 55);
    QTest::mousePress(&knob, Qt::LeftButton, {}, top);
    // A press on the face starts a drag and jumps the value to the pointer's angle.
    QVERIFY(knob.isSliderDown());
    // The top centre reads 50, the middle of 0..100.
    QCOMPARE(knob.value(), 50);
    QTest::mouseMove(&knob, right);
    // A quarter turn clockwise to the right edge reads 83, about one third of the range past the
    // middle.
    QCOMPARE(knob.value(), 83);
    QTest::mouseRelease(&knob, Qt::LeftButton, {}, right);
    QCOMPARE(released.count(), 1);
    QVERIFY(!knob.isSliderDown());
    // A move without a held button turns nothing; keys turn it again.
    QTest::mouseMove(&knob, top);
    // With no button held, the move does not change the value.
    QCOMPARE(knob.value(), 83);
    // Key_Down lowers the value by one.
    QTest::keyClick(&knob, Qt::Key_Down);
    QCOMPARE(knob.value(), 82);
    QCOMPARE(released.count(), 1);
}

// Each instrument as a screen reader finds it: its name, its reading with the unit in the
// description, and the number with its range through the value interface.
void TestWidgets::instrumentsTellTheirNameAndReading()
{
    AngularGauge angular;
    angular.setAccessibleName(QStringLiteral("Monitor 1 gauge"));
    angular.setRange(0, 400);
    angular.setDecimals(0);
    angular.setUnit(QStringLiteral("V"));
    angular.setValue(311);
    LinearGauge sliding(LinearGauge::Style::SlidingScale);
    sliding.setAccessibleName(QStringLiteral("Monitor 2 sliding scale"));
    sliding.setRange(-60, 60);
    sliding.setDecimals(2);
    sliding.setUnit(QStringLiteral("Hz"));
    sliding.setValue(-12.5);
    sliding.setAccessibleDescription(QStringLiteral("Output Frequency"));
    // The argument to the constructor is left as given.
    SevenSegmentDisplay digits(6);
    digits.setAccessibleName(QStringLiteral("Main LED Monitor"));
    digits.setUnit(QStringLiteral("A"));
    digits.setFixed(3.25, 2);
    LedBar bar;
    bar.setAccessibleName(QStringLiteral("Monitor 1 LED bar"));
    // The description rounds to a whole percent ("78 %"), while the value interface keeps 77.6.
    bar.setPercent(77.6);
    Knob knob;
    knob.setAccessibleName(QStringLiteral("Time span"));
    knob.setRange(1, 100);
    knob.setValue(50);
    // The format turns the raw value into the description: 50 / 5.0 gives "10.0 s".
    knob.setReadingFormat([](int v) { return QString::number(v / 5.0, 'f', 1) + QStringLiteral(" s"); });

    const struct
    {
        QWidget* widget;
        const char* name;
        const char* description;
        double value;
        double minimum;
        double maximum;
    } cases[] = {
        {&angular, "Monitor 1 gauge", "311 V", 311, 0, 400},
        {&sliding, "Monitor 2 sliding scale", "-12.50 Hz, Output Frequency", -12.5, -60, 60},
        {&digits, "Main LED Monitor", "3.25 A", 3.25, 0, 0},
        {&bar, "Monitor 1 LED bar", "78 %", 77.6, 0, 100},
        {&knob, "Time span", "10.0 s", 50, 1, 100},
    };
    for (const auto& c : cases) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(c.widget);
        QVERIFY2(iface, c.name);
        QCOMPARE(iface->text(QAccessible::Name), QLatin1String(c.name));
        QCOMPARE(iface->text(QAccessible::Description), QLatin1String(c.description));
        QAccessibleValueInterface* value = iface->valueInterface();
        QVERIFY2(value, c.name);
        // QCOMPARE on doubles uses a fuzzy comparison, so -12.5 and 3.25 match without exact
        // binary equality.
        QCOMPARE(value->currentValue().toDouble(), c.value);
        QCOMPARE(value->minimumValue().toDouble(), c.minimum);
        QCOMPARE(value->maximumValue().toDouble(), c.maximum);
    }
    // The knob is a control: the value interface turns it; the displays only show.
    QAccessibleInterface* knobIface = QAccessible::queryAccessibleInterface(&knob);
    QCOMPARE(knobIface->role(), QAccessible::Dial);
    // Setting 20 through the interface changes the knob itself, and the description follows: 20 /
    // 5 gives "4.0 s".
    knobIface->valueInterface()->setCurrentValue(20);
    QCOMPARE(knob.value(), 20);
    QCOMPARE(knobIface->text(QAccessible::Description), QStringLiteral("4.0 s"));
    // A display is read-only to assistive tools, while the knob is not.
    QVERIFY(QAccessible::queryAccessibleInterface(&angular)->state().readOnly);
    QVERIFY(!knobIface->state().readOnly);
}

void TestWidgets::lampTellsItsState()
{
    LedIndicator captioned(QStringLiteral("COMM. SEQ (Sn-04)"));
    LedIndicator named(QStringLiteral("Recording"));
    named.setAccessibleName(QStringLiteral("Recording lamp"));
    // Without an accessible name, the lamp's caption is used as its name.
    QCOMPARE(spoken(&captioned, QAccessible::Name), QStringLiteral("COMM. SEQ (Sn-04)"));
    QCOMPARE(spoken(&named, QAccessible::Name), QStringLiteral("Recording lamp"));
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&captioned);
    // A lamp is reported as a checkable on/off state, not as a value.
    QVERIFY(!iface->valueInterface());
    QVERIFY(iface->state().checkable);
    QVERIFY(!iface->state().checked);
    QCOMPARE(iface->text(QAccessible::Description), QStringLiteral("off"));
    // Turning the lamp on updates both the checked state and the description.
    captioned.setOn(true);
    QVERIFY(iface->state().checked);
    QCOMPARE(iface->text(QAccessible::Description), QStringLiteral("on"));
}

void TestWidgets::listRefusesTypingButNotArrows()
{
    QComboBox box;
    box.addItems(
        {QStringLiteral("10 s"), QStringLiteral("20 s"), QStringLiteral("1 min"), QStringLiteral("2 hrs")});
    refuseTyping(&box);
    box.show();
    // Key clicks are sent only after the window is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    box.setCurrentIndex(0);
    // Typing "2" would normally jump to "20 s"; the index must stay at 0.
    QTest::keyClicks(&box, QStringLiteral("2"));
    QTest::keyClick(&box, Qt::Key_Backspace);
    QCOMPARE(box.currentIndex(), 0);
    // Arrow and End keys must still move the selection.
    QTest::keyClick(&box, Qt::Key_Down);
    QCOMPARE(box.currentIndex(), 1);
    QTest::keyClick(&box, Qt::Key_End);
    QCOMPARE(box.currentIndex(), 3);
    // The open list refuses typing too.
    box.showPopup();
    // The popup opens asynchronously, so the test polls for up to 5000 ms.
    QTRY_VERIFY_WITH_TIMEOUT(box.view()->isVisible(), 5000);
    const QModelIndex before = box.view()->currentIndex();
    // Typing "1" in the open list would normally select "1 min".
    QTest::keyClicks(box.view(), QStringLiteral("1"));
    QCOMPARE(box.view()->currentIndex(), before);
    box.hidePopup();
}

// Entries without an underlined letter get the first free word start, else any free letter; a
// letter given by the caption is kept and not handed out twice.
void TestWidgets::menuEntriesGetFreeLetters()
{
    QMenu menu;
    const QStringList captions{QStringLiteral("&Project information"), QStringLiteral("Print"),
                               QStringLiteral("Program setup"), QStringLiteral("Save && exit"),
                               QStringLiteral("Pp")};
    for (const QString& c : captions)
        menu.addAction(c);
    // The separator is skipped when texts are collected, so `assignMnemonics` must leave it alone.
    menu.addSeparator();
    assignMnemonics(&menu);
    QStringList texts;
    for (QAction* a : menu.actions())
        if (!a->isSeparator())
            texts << a->text();
    // "Print" loses P to the first caption and gets r. "Program setup" gets the start of its
    // second word, s. In "Save && exit" the doubled ampersand is a literal, S is taken, so e is
    // used. "Pp" keeps no mnemonic because its only letter, p, is taken.
    QCOMPARE(texts, (QStringList{QStringLiteral("&Project information"), QStringLiteral("P&rint"),
                                 QStringLiteral("Program &setup"), QStringLiteral("Save && &exit"),
                                 QStringLiteral("Pp")}));
}

// Creates the application object that the widgets and key events need, then runs the slots.
QTEST_MAIN(TestWidgets)
#include "tst_widgets.moc"
