/*
 * Tests that build parameter overview listings from a program memory and check their text, line
 * styles and prompt messages, then drive the overview window through selection, editing and
 * double-clicks. A Fixture bundles the memory, a scripted prompt and an event log. Its view()
 * helper builds listings through OverviewBuilder, and context() hands the same memory and prompt
 * to the window. Each test makes its own Fixture, so record edits and recorded prompts never carry
 * over between tests. Listings are compared as plain text through texts(), and indexStartingWith
 * locates a parameter's line by its code prefix.
 */
#include "editing/OverviewListing.h"
#include "editing/ui/ParameterGroupPage.h"
#include "editing/ui/ParameterOverviewWindow.h"
#include "model/ProgramMemory.h"
#include "model/ValueConventions.h"
#include "services/EventLog.h"
#include "services/ScriptedPrompt.h"

#include <QApplication>
#include <QLineEdit>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

using namespace kx;

namespace {

// Holds the state a test changes: records in memory, the messages the prompt records, and the
// advanced flag read by both view() and context().
struct Fixture
{
    ProgramMemory memory;
    ScriptedPrompt prompt;
    EventLog log;
    // Read at each call of view() and context(), so flipping it between calls affects only
    // listings or windows built afterwards.
    bool advanced = false;

    // Callers pass only codes present in the table, since the lookup result is dereferenced
    // directly; the reference lets a test edit the record in place.
    ParameterRecord& rec(const char* code) { return *memory.table.findCode(QString::fromLatin1(code)); }

    // A new builder per call means each listing reflects the memory and advanced flag at that
    // moment; match defaults to an empty function and is only used by the search view.
    OverviewListing view(int v, std::function<bool(const QString&)> match = {})
    {
        return OverviewBuilder(memory, prompt, advanced).VIEWPARAMETERTABLE(v, match);
    }

    OverviewContext context()
    {
        // The window shares this memory and prompt, so its messages land in prompt.texts() and its
        // edits show up in memory.
        OverviewContext c{GroupPageContext{memory, prompt}};
        c.pages.advancedEditing = advanced;
        // The log is held by pointer, so the Fixture must outlive any window built from this
        // context.
        c.log = &log;
        return c;
    }
};

// Keeps only each line's text, in listing order, so whole listings can be compared or searched by
// prefix.
QStringList texts(const OverviewListing& l)
{
    QStringList t;
    for (const OverviewLine& line : l.lines)
        t << line.text;
    return t;
}

// Returns the first index whose text begins with prefix, or -1 when none does; tests use -1 to
// assert that a parameter is absent.
int indexStartingWith(const QStringList& lines, const QString& prefix)
{
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].startsWith(prefix))
            return i;
    }
    return -1;
}

} // namespace

class TestOverview : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void programMemoryView();
    void advancedParameters();
    void driveView();
    void modifiedList();
    void comparisonSkipsSn();
    void comparisonWarnsOnlyForTheProgramsDisabledSetting();
    void listValueNotFoundEndsListing();
    void searchView();
    void windowCaptionsAndLog();
    void selectionAndEditParameter();
    void doubleClickWithoutSelection_data();
    void doubleClickWithoutSelection();
};

void TestOverview::programMemoryView()
{
    Fixture f;
    const OverviewListing l = f.view(ViewProgramMemory);
    const QStringList lines = texts(l);
    QVERIFY(!l.empty);
    // The view opens with the An group header; each parameter line is the code, a space, the name
    // padded to 55 characters and the formatted value, e.g. "An-01 " + padded name + "0.00 Hz".
    QCOMPARE(lines.first(), QStringLiteral("GROUP: An Frequency Command Parameters"));
    QCOMPARE(l.lines.first().style, OverviewLine::GroupHeader);
    QCOMPARE(lines.at(1), QStringLiteral("An-01 ") + QStringLiteral("Frequency Command 1").leftJustified(55) +
                              QStringLiteral("0.00 Hz"));
    // List-type settings show option text rather than a number, here "04-10.0 KHz" for Cn-34.
    QVERIFY(lines.contains(QStringLiteral("Cn-34 ") +
                           QStringLiteral("Carrier Frequency Setting").leftJustified(55) +
                           QStringLiteral("04-10.0 KHz")));
    QVERIFY(lines.contains(QStringLiteral("GROUP: Sn System Parameters")));
    // Inactive parameters (firmware 0) are listed in no view.
    QCOMPARE(indexStartingWith(lines, QStringLiteral("Bn-41")), -1);
    QCOMPARE(indexStartingWith(lines, QStringLiteral("Sn-01")), -1);
    // A clean build raises no prompt message.
    QVERIFY(f.prompt.shown().isEmpty());
}

void TestOverview::advancedParameters()
{
    Fixture f;
    // AccessLevel 1 hides Bn-39 while advanced editing is off.
    f.rec("Bn-39").AccessLevel = 1;
    QCOMPARE(indexStartingWith(texts(f.view(ViewProgramMemory)), QStringLiteral("Bn-39")), -1);
    f.advanced = true;
    const OverviewListing l = f.view(ViewProgramMemory);
    const int at = indexStartingWith(texts(l), QStringLiteral("Bn-39"));
    // Index 0 is the An group header, so a parameter line must come after it.
    QVERIFY(at > 0);
    QCOMPARE(l.lines.at(at).style, OverviewLine::Advanced);
}

void TestOverview::driveView()
{
    Fixture f;
    // After the snapshot, the drive view prints Staging: -100 is shown as "-100.0 %".
    f.memory.SnapshotValues();
    f.rec("Bn-06").Staging = -100.0f;
    const QStringList lines = texts(f.view(ViewDriveMemory));
    QVERIFY(lines.at(indexStartingWith(lines, QStringLiteral("Bn-06"))).endsWith(QLatin1String("-100.0 %")));
}

void TestOverview::modifiedList()
{
    Fixture f;
    OverviewListing l = OverviewBuilder(f.memory, f.prompt, false).VIEWPARAMETERTABLE_DEFAULT();
    // With nothing changed, the default (modified) listing is empty and exactly one message is
    // shown.
    QVERIFY(l.empty);
    QCOMPARE(f.prompt.texts(), QStringList{"There are no modified parameters."});

    // After two edits, only the changed parameters appear, each under its own group header with Cn
    // before Sn; value 2 of Sn-04 is shown as "02-RS-485 Communication".
    f.memory.setValue(f.rec("Cn-10"), 35);
    f.memory.setValue(f.rec("Sn-04"), 2);
    l = OverviewBuilder(f.memory, f.prompt, false).VIEWPARAMETERTABLE_DEFAULT();
    QCOMPARE(texts(l),
             (QStringList{
                 QStringLiteral("GROUP: Cn Control Parameters"),
                 QStringLiteral("Cn-10 ") + QStringLiteral("No Load Current of Motor ").leftJustified(55) +
                     QStringLiteral("35 %"),
                 QStringLiteral("GROUP: Sn System Parameters"),
                 QStringLiteral("Sn-04 ") + QStringLiteral("Run Source Selection").leftJustified(55) +
                     QStringLiteral("02-RS-485 Communication")}));
}

void TestOverview::comparisonSkipsSn()
{
    Fixture f;
    f.memory.SnapshotValues();
    // Right after a snapshot, no staged value differs, so the comparison is empty and ends with
    // the no-differences message.
    OverviewListing l = OverviewBuilder(f.memory, f.prompt, false).comparison(1, 0);
    QVERIFY(l.empty);
    QCOMPARE(f.prompt.texts().last(),
             QStringLiteral("There are no differences between Drive parameter settings and "
                            "the program parameter settings."));

    // Sn-04 differs too but is left out of the screen comparison; only Bn-01 is listed, once as
    // [PRG] and once as [DRV].
    f.rec("Sn-04").Staging = 1;
    f.rec("Bn-01").Staging = 20;
    l = OverviewBuilder(f.memory, f.prompt, false).comparison(21, 1024);
    QVERIFY(!l.empty);
    const QStringList lines = texts(l);
    QCOMPARE(lines.at(7), QStringLiteral("Drive Type: 440V: 1 HP/ 0.75 kW"));
    QCOMPARE(lines.at(8), QStringLiteral("Firmware Version: 10.24"));
    QCOMPARE(lines.at(3), QStringLiteral("Firmware Version: Universal 00.00"));
    // The first twelve lines are header; the differing group starts at index 12 and ends with a
    // Drive-styled line.
    QCOMPARE(lines.mid(12),
             (QStringList{
                 QStringLiteral("GROUP: Bn Basic Parameters"),
                 QStringLiteral("Bn-01  [PRG] ") + QStringLiteral("Acceleration Time 1").leftJustified(55) +
                     QStringLiteral("10.0 sec."),
                 QStringLiteral("Bn-01  [DRV] ") + QStringLiteral("Acceleration Time 1").leftJustified(55) +
                     QStringLiteral("20.0 sec.")}));
    QCOMPARE(l.lines.last().style, OverviewLine::Drive);
}

void TestOverview::comparisonWarnsOnlyForTheProgramsDisabledSetting()
{
    Fixture f;
    f.memory.SnapshotValues();
    // Bn-13's option 5 is made one the control method does not offer; the drive holds it.
    ParameterRecord& r = f.rec("Bn-13");
    const int cm = f.memory.selection.ControlMethod;
    int option = -1;
    for (int o = 0; o < r.OptionCount(); ++o) {
        if (optionNumber(r.OptionTexts.at(o)) == 5)
            option = o;
    }
    // The test needs an option numbered 5 that the program does not already hold.
    QVERIFY(option >= 0 && int(f.memory.value(r)) != 5);
    // Clearing the flag for the current control method marks option 5 as not offered under it.
    r.OptionModes[std::size_t(option)][std::size_t(cm)] = false;
    // Only the drive side holds the disabled option here, so no warning is expected.
    r.Staging = 5;
    OverviewListing l = OverviewBuilder(f.memory, f.prompt, false).comparison(1, 0);
    QVERIFY(!l.empty);
    QVERIFY(f.prompt.texts().filter(QStringLiteral("PARAMETER SETTING DISABLED")).isEmpty());
    // Held by the program, it is worth the warning.
    r.Staging = f.memory.value(r);
    f.memory.setValue(r, 5);
    OverviewBuilder(f.memory, f.prompt, false).comparison(1, 0);
    QCOMPARE(f.prompt.texts().filter(QStringLiteral("PARAMETER SETTING DISABLED")).size(), 1);
}

void TestOverview::listValueNotFoundEndsListing()
{
    Fixture f;
    // 9 is not among Cn-34's options, so the listing stops before Cn-34 with one not-found message
    // and Cn-33 as its last line.
    f.memory.setValue(f.rec("Cn-34"), 9);
    const QStringList lines = texts(f.view(ViewProgramMemory));
    QCOMPARE(f.prompt.texts(), QStringList{"PARAMETER SETTING NOT FOUND IN LIST : C34 NO. 34"});
    QVERIFY(lines.last().startsWith(QLatin1String("Cn-33")));
}

void TestOverview::searchView()
{
    Fixture f;
    // The matcher sees each line's text; four Cn lines match, plus their group header, giving 5.
    auto match = [](const QString& line) { return line.contains(QLatin1String("Jump")); };
    const QStringList lines = texts(f.view(ViewSearch, match));
    QCOMPARE(lines.size(), 5); // header + Cn-20..Cn-23
    QCOMPARE(lines.first(), QStringLiteral("GROUP: Cn Control Parameters"));

    // A matcher that rejects everything yields an empty listing and the no-results message.
    const OverviewListing none = f.view(ViewSearch, [](const QString&) { return false; });
    QVERIFY(none.empty);
    QCOMPARE(f.prompt.texts().last(),
             QStringLiteral("No parameters were found that match your search criteria!"));
}

void TestOverview::windowCaptionsAndLog()
{
    Fixture f;
    // Log lines end with " > " followed by the entry, whatever separators are set.
    f.log.setSeparators(QLatin1Char('/'), QLatin1Char(':'));
    ParameterOverviewWindow window(f.context());
    // Caption 1 titles the program memory view; caption 3 logs the drive/program differences view.
    window.showViewCaption(1);
    QCOMPARE(window.windowTitle(), QStringLiteral("Active Parameters: Program Memory"));
    QVERIFY(f.log.lines().last().endsWith(
        QLatin1String(" > Overview activated: Active Parameters Program Memory")));
    window.showViewCaption(3);
    QVERIFY(f.log.lines().last().endsWith(
        QLatin1String(" > Overview activated: Differences between Drive Parameters and Program Parameters")));
    window.openModified(); // fresh program: message, no window
    // On a fresh program the modified view is empty, so only the message is shown.
    QVERIFY(window.emptyView());
    QVERIFY(!window.isVisible());
}

void TestOverview::selectionAndEditParameter()
{
    Fixture f;
    ParameterOverviewWindow window(f.context());
    window.VIEWPARAMETERTABLE(ViewProgramMemory);
    const int an05 = indexStartingWith(window.lines(), QStringLiteral("An-05"));
    window.selectLine(0); // a group header takes no mark
    QCOMPARE(window.selectedLine(), -1);
    // Editing with no marked line only raises the select-first message.
    window.editParameter();
    QCOMPARE(f.prompt.texts().last(), QStringLiteral("Select parameter from list first!"));

    window.selectLine(an05);
    QCOMPARE(window.selectedLine(), an05);
    // The page opens modally; edit An-05 on it and press OK.
    QTimer::singleShot(0, [] {
        auto* page = qobject_cast<ParameterGroupPage*>(QApplication::activeModalWidget());
        QVERIFY(page);
        QCOMPARE(page->highlight(), 5);
        page->findChild<QLineEdit*>(QStringLiteral("An_05"))->setText(QStringLiteral("12.34"));
        page->acceptChanges();
    });
    window.editParameter();
    // Accepting the page rebuilds the listing, updates An-05 to "12.34 Hz" and keeps the same line
    // selected.
    QCOMPARE(window.viewType(), int(ViewRebuilt));
    QVERIFY(window.lines().at(an05).endsWith(QLatin1String("12.34 Hz")));
    QCOMPARE(window.selectedLine(), an05);

    // A screenshot is written only when the environment variable names a directory.
    const QString shots = qEnvironmentVariable("KX_SCREENSHOT_DIR");
    if (!shots.isEmpty()) {
        window.show();
        window.grab().save(shots + QStringLiteral("/TPRMVIEW1.png"));
    }
}

void TestOverview::doubleClickWithoutSelection_data()
{
    QTest::addColumn<int>("view");
    // Both rows expect no selection: drive memory lines take no mark, and neither does a group
    // header.
    QTest::newRow("drive memory (view 1): lines take no mark") << int(ViewDriveMemory);
    QTest::newRow("program memory, a group header") << int(ViewProgramMemory);
}

void TestOverview::doubleClickWithoutSelection()
{
    QFETCH(int, view);
    Fixture f;
    ParameterOverviewWindow window(f.context());
    window.VIEWPARAMETERTABLE(view);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* listing = window.findChild<QTextEdit*>(QStringLiteral("PARAMLIST"));
    // The drive view targets An-05; the program view targets the first line starting with "G", a
    // group header.
    const int line = view == ViewDriveMemory ? indexStartingWith(window.lines(), QStringLiteral("An-05"))
                                             : indexStartingWith(window.lines(), QStringLiteral("G"));
    QVERIFY(line >= 0);
    QTextCursor cursor(listing->document()->findBlockByNumber(line));
    listing->setTextCursor(cursor);
    listing->ensureCursorVisible();
    // Offsetting 20 px right places the click inside the line's text rather than on its left edge.
    const QPoint at = listing->cursorRect(cursor).center() + QPoint(20, 0);
    // Clearing first means only the double-click's message is compared.
    f.prompt.clear();
    // No page opens: a modal page would hold this test up.
    QTest::mouseDClick(listing->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(window.selectedLine(), -1);
    QCOMPARE(f.prompt.texts(), QStringList{QStringLiteral("Select parameter from list first!")});
}

QTEST_MAIN(TestOverview)
#include "tst_overview.moc"
