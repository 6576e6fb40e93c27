/*
 * Drives the parameter search of the shell through scripted answers to the search window. It
 * checks the results: the overview window of hits, the event log lines, the message shown when
 * nothing matches, and the text export and print preview of the hits. SearchShell adds the editing
 * wiring that owns the search and the overview window. A test calls answerSearchWindow to store
 * the script for the TSearchIt dialog before running a command, and calls onOverview to queue a
 * look at the overview for once the command has shown it.
 */
#include "ShellFixture.h"

#include "app/EditingWiring.h"
#include "editing/ui/ParameterOverviewWindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace kx;
using kx::test::ShellFixture;

namespace {

struct SearchShell : ShellFixture
{
    std::unique_ptr<EditingWiring> editing;
    SearchShell()
    {
        build();
        // The editing wiring is made after build() because it takes the main window and context
        // created there.
        editing = std::make_unique<EditingWiring>(context, *main);
    }
    // The user types `text` into the search window and presses "&Search" (or "&Close").
    void answerSearchWindow(const QString& text, bool search = true, QString* shown = nullptr)
    {
        // A later call replaces the script stored by an earlier one, which the test that searches
        // twice relies on.
        scripts[QStringLiteral("TSearchIt")] = [text, search, shown](QDialog& d) {
            auto* box = d.findChild<QComboBox*>(QStringLiteral("SearchBox"));
            // The box is read before its text is replaced, so shown receives the text the window
            // opened with.
            if (shown)
                *shown = box->currentText();
            box->setEditText(text);
            // The screenshot folder is created when missing, and every answer overwrites the same
            // picture.
            const QString shots = QStringLiteral(KX_SCREENSHOT_DIR);
            QDir().mkpath(shots);
            d.grab().save(shots + QStringLiteral("/search-window.png"));
            d.findChild<QPushButton*>(search ? QStringLiteral("PRGBUTTON") : QStringLiteral("F3OK"))->click();
        };
    }
};

// Runs f on the overview once the command has shown it.
void onOverview(std::function<void(ParameterOverviewWindow*)> f)
{
    // A zero-delay timer defers the look until the event loop runs again, so the command can show
    // the overview first; only the first visible overview found is passed to f.
    QTimer::singleShot(0, [f] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* overview = qobject_cast<ParameterOverviewWindow*>(w);
                overview && overview->isVisible()) {
                f(overview);
                return;
            }
        }
        // Reached only when no visible overview is among the top-level widgets; QFAIL records the
        // failure of the running test and leaves the lambda.
        QFAIL("no overview shown");
    });
}

} // namespace

class TestSearch : public QObject
{
    Q_OBJECT

private slots:
    void searchListsTheHits();
    void noHitsShowNoWindow();
    void closeSearchesNothing();
    void reportOfTheHits();
};

void TestSearch::searchListsTheHits()
{
    SearchShell s;
    // The search for motor+current finds Cn-09 and Cn-10, both of which contain both words.
    s.answerSearchWindow(QStringLiteral("motor+current"));
    QStringList lines;
    QString caption;
    onOverview([&](ParameterOverviewWindow* overview) {
        lines = overview->lines();
        caption = overview->windowTitle();
        overview->closeOverview();
    });
    // The callback fills lines and caption while run is still in progress; they are checked only
    // after it returns.
    s.main->run(MainCommand::Search);
    QCOMPARE(caption, QStringLiteral("Search results"));
    // The first of the three lines is not a hit; the two hits follow at indices 1 and 2.
    QCOMPARE(lines.size(), 3);
    QVERIFY(lines.at(1).startsWith(QLatin1String("Cn-09 Motor Rated Current")));
    QVERIFY(lines.at(2).startsWith(QLatin1String("Cn-10 No Load Current of Motor")));
    const QStringList log = s.log.lines();
    // The search line is logged just before the line for the overview being activated.
    QVERIFY(log.at(log.size() - 2).endsWith(QStringLiteral(" > Parameter Search for \"motor+current\"")));
    QVERIFY(log.last().endsWith(QStringLiteral(" > Overview activated: Search results")));

    // The window opens again with the text of the last search.
    QString shown;
    // This time the window is closed with an empty text, so nothing is searched; only the text it
    // opened with is captured.
    s.answerSearchWindow(QString(), false, &shown);
    s.main->run(MainCommand::Search);
    QCOMPARE(shown, QStringLiteral("motor+current"));
}

void TestSearch::noHitsShowNoWindow()
{
    SearchShell s;
    // Many parameters contain motor, yet nothing is found, so every term joined by plus must
    // match.
    s.answerSearchWindow(QStringLiteral("motor+xyz"));
    s.main->run(MainCommand::Search);
    QCOMPARE(s.prompt.texts(),
             QStringList{QStringLiteral("No parameters were found that match your search criteria!")});
    QVERIFY(!s.editing->overview().isVisible());
    // The direct search of the visual programming screen runs without the window.
    s.prompt.clear();
    onOverview([](ParameterOverviewWindow* overview) { overview->closeOverview(); });
    // directSearch opens no TSearchIt window, so modals still holds only the entry from the first
    // search; with hits found, no prompt appears.
    s.editing->directSearch(QStringLiteral("Motor"));
    QVERIFY(s.prompt.texts().isEmpty());
    QCOMPARE(s.modals, (QStringList{QStringLiteral("TSearchIt")}));
}

void TestSearch::closeSearchesNothing()
{
    SearchShell s;
    s.answerSearchWindow(QStringLiteral("motor"), false);
    // Closing the window logs nothing, so the number of log lines must be the same before and
    // after.
    const int logged = int(s.log.lines().size());
    s.main->run(MainCommand::Search);
    QCOMPARE(int(s.log.lines().size()), logged);
    QVERIFY(!s.editing->overview().isVisible());
}

void TestSearch::reportOfTheHits()
{
    SearchShell s;
    // Two lines of report information, which the export must write into the title band, each
    // indented by two spaces.
    s.state.reportInformation = QStringLiteral("Site B\nCommissioned by R. Olsen");
    s.answerSearchWindow(QStringLiteral("acceleration"));
    int pages = 0;
    // The print preview runs as the modal TOVRV; its script counts the pages, which must be one
    // for this single hit.
    s.scripts[QStringLiteral("TOVRV")] = [&pages](QDialog& d) {
        pages = d.findChild<QPrintPreviewWidget*>()->pageCount();
    };
    const QString path = s.dir.filePath(QStringLiteral("hits.TXT"));
    s.prompt.queueFileName(path);
    // The export writes to the file name queued above, then the preview opens, and closing the
    // overview lets the search command end.
    onOverview([&](ParameterOverviewWindow* overview) {
        overview->findChild<QAction*>(QStringLiteral("ExportText"))->trigger();
        overview->printPreview();
        overview->closeOverview();
    });
    s.main->run(MainCommand::Search);
    QCOMPARE(pages, 1);
    // The report information fills the title band; only the hits are listed.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Read as Latin-1; the exported lines end in CRLF, as the check of the indented report lines
    // expects.
    const QString text = QString::fromLatin1(file.readAll());
    QVERIFY(text.contains(QStringLiteral("Parameter Search Overview")));
    QVERIFY(text.contains(QStringLiteral("  Site B\r\n  Commissioned by R. Olsen\r\n")));
    QVERIFY(text.contains(QStringLiteral("Bn-01 Acceleration Time 1")));
    // Bn-02 does not contain the word acceleration, so its absence shows that only matching
    // parameters are exported.
    QVERIFY(!text.contains(QStringLiteral("Bn-02 Deceleration Time 1")));
    QVERIFY(s.modals.contains(QStringLiteral("TOVRV")));
    QVERIFY(s.log.lines().last().endsWith(QStringLiteral(" > Overview parameter search print preview")));
}

QTEST_MAIN(TestSearch)
#include "tst_search.moc"
