/*
 * Tests the shell services around the main window. These are the stored preferences and their
 * names in the settings file, the recent file history, event log saving and opening, version and
 * update address checks, the help router, the help pages and manual built beside the program, the
 * start-up file name, unhandled exceptions and the single-instance hand-over over a local socket.
 * Most tests work in a temporary folder. A ScriptedPrompt supplies file names and answers in queue
 * order. Each _data function holds the rows that its namesake fetches one at a time. Some tests
 * read build output and skip when the system lacks a needed disk or root rights.
 */
#include "DiskFaults.h"
#include "FatalCatcher.h"
#include "PdfText.h"
#include "Settle.h"

#include "app/EventLogFile.h"
#include "app/HelpRouter.h"
#include "app/KxApplication.h"
#include "app/Preferences.h"
#include "app/SingleInstance.h"
#include "app/UpdateChecker.h"
#include "app/ui/LoadingWindow.h"
#include "files/FileHistory.h"
#include "services/EventLog.h"
#include "services/ScriptedPrompt.h"
#include "services/SettingsStore.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <stdexcept>

#include <sys/stat.h>
#include <unistd.h>

using namespace kx;

namespace {

// QVERIFY inside this helper records the failure and returns from the helper only, so the calling
// test goes on; the default content is one byte.
void touch(const QString& path, const QByteArray& data = "x")
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// A missing or unreadable file gives an empty string, so callers compare contents without checking
// the open; Latin-1 maps each byte to one character.
QString readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

} // namespace

class TestShell : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void preferencesRoundTrip();
    void preferenceDefaults();
    void storedValuesLoadUnderTheirNames();
    void nodeCountReadClamp_data();
    void nodeCountReadClamp();
    void historyAddShifts();
    void historyRebuild_data();
    void historyRebuild();
    void eventLogSuggestedName_data();
    void eventLogSuggestedName();
    void eventLogSaveExtension_data();
    void eventLogSaveExtension();
    void eventLogSaveReplaceQuestion();
    void eventLogSaveFailureKeepsNothingHalfWritten();
    void eventLogSaveOnFullDisk();
    void eventLogSaveDeviceFault();
    void eventLogInWindows1252();
    void eventLogOpenReplaces();
    void eventLogOpenFailure();
    void versionCompare_data();
    void versionCompare();
    void versionFile_data();
    void versionFile();
    void updateAddress_data();
    void updateAddress();
    void helpTopicsShipped();
    void helpAndPdf();
    void documentsBuiltBesideProgram();
    void helpPicturesMade();
    void helpPagesWrittenWhole();
    void manualIsTheHelpPages();
    void startupFileJoined();
    void unhandledExceptionEndsProgram();
    void secondStartHandsOver();
    void handOverWaitsUntilReady();
    void handOverReceiverMayRunModalLoops();
    void socketLivesInAPrivateFolder();
    void nothingHandedToAnotherUsersListener();
};

void TestShell::preferencesRoundTrip()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kx.ini"));
    Preferences p;
    // Every value away from its default, so a value that is not saved or not read shows.
    p.StandardSoftware = true;
    p.TransparentSoftware = false;
    p.ConfirmDriveWrite = p.ConfirmProgramEdit = p.ScanAfterOnline = true;
    p.WelcomeAtStartup = false;
    p.StartupQuestions = p.VisualSetupFirst = true;
    p.OverviewAfterRead = p.InformationAfterLoad = false;
    p.ShowListMenu = p.ShowEventLog = true;
    p.ShowScanInformation = p.OverviewAfterFileLoad = p.SerialHeartbeat = false;
    p.AdvancedAccess = p.ConfirmRun = p.ConfirmStop = p.ConfirmReset = p.ConfirmReference = true;
    p.ConfirmKeypadClose = false;
    p.IgnoreCommErrors = p.ConfirmDirection = p.Motor50Hz = true;
    p.OfferBackupAfterStart = false;
    p.CheckLimitsOnRead = true;
    p.OperatorWarning = p.CheckForUpdates = false;
    // 7 is away from the default of 16 and inside the range 1 to 31 that loading keeps.
    p.NodesToScan = 7;
    p.FirstRun = false;
    {
        // The store lives inside these braces, so it is synced and destroyed before a second store
        // reads the same file.
        SettingsStore store(path);
        p.saveSetup(store);
        FileHistory history(store);
        // Each add puts its file at the front and shifts the rest down, the empty name included,
        // so after four adds the order is a, b, empty, d and /d.KX3 sits in H4.
        for (const char* file : {"/d.KX3", "", "/b.KX3", "/a.KX3"})
            history.add(QString::fromLatin1(file));
        store.sync();
    }
    SettingsStore store(path);
    Preferences q;
    q.load(store);
    QVERIFY(q == p);

    // The exact places other tools and older versions look at.
    QSettings raw(path, QSettings::IniFormat);
    const QString prg = QStringLiteral("SOFTWARE/Norvik/2006/KX300/SETUP/PRG/");
    // The keys are read raw through QSettings, not through SettingsStore, so a change in the
    // stored layout shows here; booleans are stored as the strings 1 and 0.
    QCOMPARE(raw.value(prg + QStringLiteral("L11")).toString(), QStringLiteral("1"));
    QCOMPARE(raw.value(prg + QStringLiteral("L24")).toString(), QStringLiteral("1"));
    QCOMPARE(raw.value(prg + QStringLiteral("NSC")).toString(), QStringLiteral("7"));
    QCOMPARE(raw.value(prg + QStringLiteral("KX1TWMC")).toString(), QStringLiteral("0"));
    QCOMPARE(raw.value(QStringLiteral("SOFTWARE/Norvik/2006/KX300/SETUP/FHIS/H4")).toString(),
             QStringLiteral("/d.KX3"));
}

void TestShell::preferenceDefaults()
{
    QTemporaryDir dir;
    SettingsStore store(dir.filePath(QStringLiteral("kx.ini")));
    Preferences setup;
    // Set away from its default first, so the comparison proves load writes the default rather
    // than leaving the member as it was.
    setup.TransparentSoftware = false; // make sure load sets it
    setup.load(store);
    QCOMPARE(setup, Preferences());
    QCOMPARE(setup.NodesToScan, 16);
    QCOMPARE(setup.manualPdf, QStringLiteral("KX300M.PDF"));
    QCOMPARE(setup.convertersPdf, QStringLiteral("KXLINKSC.PDF"));

    // The main window reads L9 and L10 with defaults of its own.
    Preferences start;
    // loadAtStartup reads into a fresh object from the same empty store; its results for L9, L10
    // and KX1TWMC are checked against the defaults it applies.
    start.loadAtStartup(store);
    QCOMPARE(start.TransparentSoftware, false);
    QCOMPARE(start.ShowListMenu, true);
    QCOMPARE(start.FirstRun, true);
}

void TestShell::storedValuesLoadUnderTheirNames()
{
    // A store written by an earlier version: each stored name, set away from its default on its
    // own, must change exactly the one member it belongs to.
    struct Row
    {
        const char* name;
        // A pointer to a bool member, so one loop can flip, store and check any of them.
        bool Preferences::*member;
    };
    const Row rows[] = {
        {"L1", &Preferences::StandardSoftware},
        {"L9", &Preferences::TransparentSoftware},
        {"L2", &Preferences::ConfirmDriveWrite},
        {"L20", &Preferences::ConfirmProgramEdit},
        {"L3", &Preferences::ScanAfterOnline},
        {"L4", &Preferences::WelcomeAtStartup},
        {"L5", &Preferences::StartupQuestions},
        {"L6", &Preferences::VisualSetupFirst},
        {"L7", &Preferences::OverviewAfterRead},
        {"L8", &Preferences::InformationAfterLoad},
        {"L10", &Preferences::ShowListMenu},
        {"L11", &Preferences::ShowEventLog},
        {"L12", &Preferences::ShowScanInformation},
        {"L13", &Preferences::OverviewAfterFileLoad},
        {"L14", &Preferences::SerialHeartbeat},
        {"L15", &Preferences::AdvancedAccess},
        {"L16", &Preferences::ConfirmRun},
        {"L17", &Preferences::ConfirmStop},
        {"L18", &Preferences::ConfirmReset},
        {"L19", &Preferences::ConfirmReference},
        {"L21", &Preferences::ConfirmKeypadClose},
        {"L22", &Preferences::IgnoreCommErrors},
        {"L23", &Preferences::ConfirmDirection},
        {"L24", &Preferences::Motor50Hz},
        {"L26", &Preferences::OfferBackupAfterStart},
        {"L27", &Preferences::CheckLimitsOnRead},
        {"L28", &Preferences::OperatorWarning},
        {"L50", &Preferences::CheckForUpdates},
        {"KX1TWMC", &Preferences::FirstRun},
        {"VerifyDownload", &Preferences::VerifyDownload},
    };
    const QString setup = QStringLiteral("SOFTWARE/Norvik/2006/KX300/SETUP/");
    for (const Row& row : rows) {
        // Each row gets its own folder and file, so only the one name is present when the store
        // loads.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("kx.ini"));
        Preferences expected;
        // The flipped default is the value stored; writing it as 1 or 0 must make load flip that
        // member and no other.
        expected.*row.member = !(expected.*row.member);
        {
            QSettings raw(path, QSettings::IniFormat);
            raw.setValue(setup + QStringLiteral("PRG/") + QLatin1String(row.name),
                         expected.*row.member ? QStringLiteral("1") : QStringLiteral("0"));
        }
        SettingsStore store(path);
        Preferences loaded;
        loaded.load(store);
        QVERIFY2(loaded == expected, row.name);
        // valueName maps the member pointer back to its stored name, so the table also checks the
        // names used when saving.
        QCOMPARE(Preferences::valueName(row.member), QLatin1String(row.name));
    }

    // The values that are not booleans: the node count, the last folder in the FHIS group and the
    // two PDF file names in the PDF group.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kx.ini"));
    {
        QSettings raw(path, QSettings::IniFormat);
        raw.setValue(setup + QStringLiteral("PRG/NSC"), QStringLiteral("7"));
        raw.setValue(setup + QStringLiteral("FHIS/SF"), QStringLiteral("/projects"));
        raw.setValue(setup + QStringLiteral("PDF/MANUAL"), QStringLiteral("OTHER.PDF"));
        raw.setValue(setup + QStringLiteral("PDF/SC"), QStringLiteral("CONV.PDF"));
    }
    SettingsStore store(path);
    Preferences loaded;
    loaded.load(store);
    QCOMPARE(loaded.NodesToScan, 7);
    QCOMPARE(loaded.lastFolder, QStringLiteral("/projects"));
    QCOMPARE(loaded.manualPdf, QStringLiteral("OTHER.PDF"));
    QCOMPARE(loaded.convertersPdf, QStringLiteral("CONV.PDF"));
}

void TestShell::nodeCountReadClamp_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("read");
    // A stored node count within 1 to 31 is kept, one above it reads as 31, and zero or below
    // reads as 1.
    QTest::newRow("in range") << "20" << 20;
    QTest::newRow("above 31") << "40" << 31;
    QTest::newRow("zero") << "0" << 1;
    QTest::newRow("negative") << "-3" << 1;
}

void TestShell::nodeCountReadClamp()
{
    QFETCH(QString, stored);
    QTemporaryDir dir;
    SettingsStore store(dir.filePath(QStringLiteral("kx.ini")));
    // Written through the store into the PRG group of the setup key, where load reads NSC.
    store.writeString(SettingsStore::setupKey(), QStringLiteral("PRG"), QStringLiteral("NSC"), stored);
    Preferences p;
    p.load(store);
    QTEST(p.NodesToScan, "read");
}

void TestShell::historyAddShifts()
{
    QStringList h = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")};
    // Adding to a full list of four puts the new name first and drops the last.
    FileHistory::add(h, QStringLiteral("new"));
    QCOMPARE(h, (QStringList{QStringLiteral("new"), QStringLiteral("1"), QStringLiteral("2"),
                             QStringLiteral("3")}));
}

void TestShell::historyRebuild_data()
{
    // Each row gives the stored history, the files reported missing, the captions expected for the
    // menu and the history left afterwards.
    QTest::addColumn<QStringList>("history");
    QTest::addColumn<QStringList>("missing");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QStringList>("after");
    const QString a = QStringLiteral("/p/a.KX3"), b = QStringLiteral("/p/b.KX3"),
                  c = QStringLiteral("/p/c.KX3");
    QTest::newRow("all distinct") << QStringList{a, b, c, QString()} << QStringList()
                                  << QStringList{a, b, c, QString()} << QStringList{a, b, c, QString()};
    // A later duplicate is blanked in both the captions and the history: a, b, a, c becomes a, b,
    // empty, c.
    QTest::newRow("H1 equals H3") << QStringList{a, b, a, c} << QStringList()
                                  << QStringList{a, b, QString(), c} << QStringList{a, b, QString(), c};
    // With three equal entries only the first stays; both later copies are blanked.
    QTest::newRow("three equal") << QStringList{a, a, b, a} << QStringList()
                                 << QStringList{a, QString(), b, QString()}
                                 << QStringList{a, QString(), b, QString()};
    // A missing file gets no caption but stays in the history.
    QTest::newRow("missing file hidden, kept")
        << QStringList{a, b, c, QString()} << QStringList{b} << QStringList{a, QString(), c, QString()}
        << QStringList{a, b, c, QString()};
    // An entry starting with a star gets no caption either and is kept in the history unchanged.
    QTest::newRow("star entry hidden") << QStringList{QStringLiteral("*") + a, b, QString(), QString()}
                                       << QStringList() << QStringList{QString(), b, QString(), QString()}
                                       << QStringList{QStringLiteral("*") + a, b, QString(), QString()};
}

void TestShell::historyRebuild()
{
    QFETCH(QStringList, history);
    QFETCH(QStringList, missing);
    const QStringList captions =
        FileHistory::rebuild(history, [&](const QString& p) { return !missing.contains(p); });
    QTEST(captions, "captions");
    QTEST(history, "after");
}

void TestShell::eventLogSuggestedName_data()
{
    QTest::addColumn<QString>("projectFile");
    QTest::addColumn<QString>("projectName");
    QTest::addColumn<QString>("suggested");
    // With a project file its folder and base name get .INF; without one the project name is used;
    // with neither, KXPROJECT.INF.
    QTest::newRow("project file") << "/work/line4.KX3"
                                  << "Pumps"
                                  << "/work/line4.INF";
    QTest::newRow("project name") << ""
                                  << "Pumps"
                                  << "Pumps.INF";
    QTest::newRow("nothing") << ""
                             << ""
                             << "KXPROJECT.INF";
}

void TestShell::eventLogSuggestedName()
{
    QFETCH(QString, projectFile);
    QFETCH(QString, projectName);
    QTEST(EventLogFile::suggestedName(projectFile, projectName), "suggested");
}

void TestShell::eventLogSaveExtension_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("warned");
    // Only the exact upper-case .INF is kept; a name without extension gets .INF silently, and any
    // other extension, lower-case .inf included, is replaced with a warning.
    QTest::newRow("right extension") << "log.INF"
                                     << "log.INF" << false;
    QTest::newRow("no extension") << "log"
                                  << "log.INF" << false;
    QTest::newRow("other extension") << "log.txt"
                                     << "log.INF" << true;
    QTest::newRow("lower case counts as other") << "log.inf"
                                                << "log.INF" << true;
}

void TestShell::eventLogSaveExtension()
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    QFETCH(bool, warned);
    QTemporaryDir dir;
    EventLog log;
    // A fixed clock and fixed separators make the timestamp of the single line predictable, so the
    // file contents can be compared exactly.
    log.setClock([] { return QDateTime(QDate(2025, 3, 14), QTime(9, 5, 31)); });
    log.setSeparators(QLatin1Char('/'), QLatin1Char(':'));
    log.AddLogEntry(QStringLiteral("Open File: C:\\projects\\pump.KX3"));
    ScriptedPrompt prompt;
    prompt.queueFileName(dir.filePath(chosen));
    // The third argument is the name the file dialog suggests; the queued file name is what the
    // dialog returns.
    QVERIFY(EventLogFile::save(log, prompt, QStringLiteral("KXPROJECT.INF")));
    QCOMPARE(prompt.fileRequests().first().title, QStringLiteral("Save Information Center Contents"));
    QCOMPARE(
        prompt.texts().contains(QStringLiteral(
            "The Extension specified does not match the event file extension, the program will automatically "
            "update the specified extension to the correct extension.")),
        warned);
    // Each line is written as date, time, a > separator and the entry, ending in CRLF.
    QCOMPARE(readAll(dir.filePath(written)),
             QStringLiteral("03/14/2025 09:05:31 > Open File: C:\\projects\\pump.KX3\r\n"));
    // When the extension was replaced, nothing may be left under the chosen name.
    if (chosen != written)
        QVERIFY(!QFile::exists(dir.filePath(chosen)));
}

void TestShell::eventLogSaveReplaceQuestion()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.INF"));
    touch(path, "previous\r\n");
    EventLog log;
    // Clear leaves the welcome line in the log, which the overwritten file must end with.
    log.Clear();
    ScriptedPrompt prompt;
    prompt.queueFileName(path);
    // No to the replace question ends the save with false and leaves the old contents untouched.
    prompt.queueAnswer(PromptAnswer::No);
    QVERIFY(!EventLogFile::save(log, prompt, QString()));
    QCOMPARE(prompt.shown().last().text,
             path + QStringLiteral(" already exists!\nDo you want to replace it?"));
    QCOMPARE(prompt.shown().last().buttons, PromptButtons::YesNo);
    QCOMPARE(readAll(path), QStringLiteral("previous\r\n"));

    prompt.queueFileName(path);
    prompt.queueAnswer(PromptAnswer::Yes);
    QVERIFY(EventLogFile::save(log, prompt, QString()));
    QVERIFY(readAll(path).endsWith(QStringLiteral("> > Welcome to the KX300 Link Software\r\n")));
}

void TestShell::eventLogSaveFailureKeepsNothingHalfWritten()
{
    QTemporaryDir dir;
    EventLog log;
    log.Clear();
    ScriptedPrompt prompt;
    // The folder does not exist, so the file cannot be created and an error prompt must follow
    // rather than a silent false.
    prompt.queueFileName(dir.filePath(QStringLiteral("no/such/folder/x.INF")));
    QVERIFY(!EventLogFile::save(log, prompt, QString()));
    QCOMPARE(prompt.shown().last().kind, PromptKind::Error);
    QCOMPARE(prompt.shown().last().text, QStringLiteral("Error while saving event log!"));
}

namespace {

// Saves a log of a hundred lines (less than a write buffer) over an existing file; true when it was saved.
bool saveLogOver(const QString& path, ScriptedPrompt& prompt)
{
    EventLog log;
    log.Clear();
    // With its timestamp each line comes to about 60 bytes, so the log is near 6000 bytes in all.
    for (int i = 0; i < 100; ++i)
        log.AddLogEntry(QStringLiteral("Read settings from drive, address: %1").arg(i));
    prompt.queueFileName(path);
    // In both callers the file already exists, so the replace question is asked and answered Yes
    // before anything is written.
    prompt.queueAnswer(PromptAnswer::Yes); // replace the existing file
    return EventLogFile::save(log, prompt, QString());
}

} // namespace

void TestShell::eventLogSaveOnFullDisk()
{
    // SmallDisk provides a small file system for the test; where it cannot be mounted the test is
    // skipped with the reason given.
    test::SmallDisk disk;
    if (!disk.mounted())
        QSKIP(disk.reason().constData());
    const QString path = disk.path(QStringLiteral("old.INF"));
    const QByteArray old = QByteArray(9000, 'o') + "\r\n";
    touch(path, old);
    ScriptedPrompt prompt;
    QVERIFY(!saveLogOver(path, prompt));
    QCOMPARE(prompt.shown().last().kind, PromptKind::Error);
    QCOMPARE(prompt.shown().last().text, QStringLiteral("Error while saving event log!"));
    // The old contents are compared byte for byte, so the failed save must not have shortened or
    // changed the file.
    QCOMPARE(readAll(path).toLatin1(), old);
    // strayFiles lists every file in the folder other than old.INF, so nothing written during the
    // failed save may remain.
    QCOMPARE(test::strayFiles(disk.folder(), {QStringLiteral("old.INF")}), QStringList());
}

void TestShell::eventLogSaveDeviceFault()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.INF"));
    touch(path, "previous\r\n");
    ScriptedPrompt prompt;
    bool saved = true;
    {
        // The limit holds only inside these braces, so the reads that follow and later tests are
        // not affected.
        const test::FileSizeLimit limit(4096);
        saved = saveLogOver(path, prompt);
    }
    QVERIFY(!saved);
    QCOMPARE(prompt.shown().last().text, QStringLiteral("Error while saving event log!"));
    QCOMPARE(readAll(path), QStringLiteral("previous\r\n"));
    QCOMPARE(test::strayFiles(dir.path(), {QStringLiteral("old.INF")}), QStringList());
}

void TestShell::eventLogInWindows1252()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("euro.INF"));
    EventLog log;
    // The line holds characters that Latin-1 lacks as well as one it has; the file must store a
    // single byte for each, and opening it must give the same line back.
    log.setLines({QStringLiteral("Project: 5 \u20ac \u00e9tage \u2013 \u201cA\u201d")});
    ScriptedPrompt prompt;
    prompt.queueFileName(path);
    QVERIFY(EventLogFile::save(log, prompt, QString()));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The expected bytes carry no timestamp, since the line was set as given, and end in CRLF.
    QCOMPARE(f.readAll(), QByteArray("Project: 5 \x80 \xe9tage \x96 \x93"
                                     "A\x94\r\n"));
    EventLog back;
    prompt.queueFileName(path);
    QVERIFY(EventLogFile::open(back, prompt));
    QCOMPARE(back.lines(), log.lines());
}

void TestShell::eventLogOpenReplaces()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("saved.INF"));
    touch(path, "01/02/2025 10:00:00 > first\r\n01/02/2025 10:00:01 > second\r\n");
    EventLog log;
    log.Clear();
    log.AddLogEntry(QStringLiteral("current"));
    // The spy counts the reset signal, which must be emitted once when the opened file replaces
    // the lines.
    QSignalSpy reset(&log, &EventLog::reset);
    ScriptedPrompt prompt;
    prompt.queueFileName(path);
    QVERIFY(EventLogFile::open(log, prompt));
    // The entry added before opening is gone: the two lines of the file replace the log rather
    // than being appended to it.
    QCOMPARE(log.lines(), (QStringList{QStringLiteral("01/02/2025 10:00:00 > first"),
                                       QStringLiteral("01/02/2025 10:00:01 > second")}));
    QCOMPARE(reset.count(), 1);
    QCOMPARE(prompt.fileRequests().first().title, QStringLiteral("Open Information Center Contents"));
    QCOMPARE(prompt.fileRequests().first().suggestedName, QStringLiteral("*.INF"));
}

void TestShell::eventLogOpenFailure()
{
    QTemporaryDir dir;
    EventLog log;
    log.Clear();
    const QStringList before = log.lines();
    ScriptedPrompt prompt;
    prompt.queueFileName(dir.filePath(QStringLiteral("gone.INF")));
    QVERIFY(!EventLogFile::open(log, prompt));
    QCOMPARE(prompt.texts(), QStringList{QStringLiteral("Error while opening event log!")});
    QCOMPARE(log.lines(), before);
    // A device that never ends and a pipe without a writer are refused at once.
    const QString fifo = dir.filePath(QStringLiteral("pipe.INF"));
    // Mode 0600 makes a named pipe that nobody writes to. Under POSIX a plain read-only open of
    // such a pipe waits for a writer, and /dev/zero never ends, so both cases also show that open
    // returns without hanging.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& path : {QStringLiteral("/dev/zero"), fifo}) {
        prompt.queueFileName(path);
        QVERIFY(!EventLogFile::open(log, prompt));
        QCOMPARE(prompt.texts().last(), QStringLiteral("Error while opening event log!"));
    }
    QCOMPARE(log.lines(), before);
}

void TestShell::versionCompare_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("sign");
    QTest::newRow("same") << "2.10.00"
                          << "2.10.00" << 0;
    QTest::newRow("patch newer") << "2.10.01"
                                 << "2.10.00" << 1;
    // Parts compare as numbers: 9 is below 10, although the text 2.9 sorts after 2.10.
    QTest::newRow("numeric not text") << "2.9.00"
                                      << "2.10.00" << -1;
    QTest::newRow("major") << "3.0"
                           << "2.10.00" << 1;
    // 2.10 equals 2.10.00 because a missing part counts as zero.
    QTest::newRow("missing part is zero") << "2.10"
                                          << "2.10.00" << 0;
}

void TestShell::versionCompare()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, sign);
    const int c = UpdateChecker::compareVersions(a, b);
    // Only the sign of the result is compared, so any magnitude compareVersions returns passes.
    QCOMPARE((c > 0) - (c < 0), sign);
}

void TestShell::versionFile_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("version");
    // Only the first line counts, with surrounding white space and the CR removed; an HTML page or
    // an empty file yields an empty string.
    QTest::newRow("plain") << QByteArray("2.10.01\n") << "2.10.01";
    QTest::newRow("crlf and more lines") << QByteArray(" 2.11.00\r\nnotes\r\n") << "2.11.00";
    QTest::newRow("html page") << QByteArray("<html>2.10.01</html>") << "";
    QTest::newRow("empty") << QByteArray() << "";
}

void TestShell::versionFile()
{
    QFETCH(QByteArray, data);
    QTEST(UpdateChecker::parseVersionFile(data), "version");
}

void TestShell::updateAddress_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("ok");
    // https is accepted anywhere, plain http only for the loopback address; file URLs and text
    // that is no URL are refused.
    QTest::newRow("https") << "https://example.org/v.txt" << true;
    QTest::newRow("http elsewhere") << "http://example.org/v.txt" << false;
    QTest::newRow("http loopback") << "http://127.0.0.1:8080/v.txt" << true;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("garbage") << "not a url" << false;
}

void TestShell::updateAddress()
{
    QFETCH(QString, url);
    QTEST(UpdateChecker::acceptableUrl(url), "ok");
}

void TestShell::helpTopicsShipped()
{
    // Every topic a window asks for, as the sources name it: a new window's topic cannot be forgotten.
    const QRegularExpression ask(
        QStringLiteral(R"re((?:openHelp|showHelp|\.help)\(QStringLiteral\("([^"]+)"\)\))re"));
    QSet<QString> topics;
    // Every .cpp file under the source folder is read, subfolders included.
    QDirIterator files(QStringLiteral(KX_SOURCE_FOLDER), {QStringLiteral("*.cpp")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString source = readAll(files.next());
        for (const QRegularExpressionMatch& m : ask.globalMatch(source))
            topics.insert(m.captured(1));
    }
    // The scan must see the topics known to be asked for, or an empty scan would pass.
    QVERIFY(topics.contains(QStringLiteral("contents")));
    QVERIFY(topics.contains(QStringLiteral("Keypad")));

    // Each topic needs a source page with a title and an installed copy beside the program, and
    // every page but contents.html must be linked from the contents.
    const QString contents = readAll(QStringLiteral(KX_HELP_SOURCE "/contents.html"));
    for (const QString& topic : std::as_const(topics)) {
        const QString page = topic + QStringLiteral(".html");
        const QString source = QStringLiteral(KX_HELP_SOURCE "/") + page;
        QVERIFY2(readAll(source).contains(QStringLiteral("<title>")), qPrintable(source + " has no page"));
        // Installed beside the program, so the help router finds it.
        const QString installed = QStringLiteral(KX_PROGRAM_FOLDER "/KXLINK/") + page;
        QVERIFY2(QFile::exists(installed), qPrintable(installed + " is not installed"));
        if (topic != QStringLiteral("contents"))
            QVERIFY2(contents.contains(QStringLiteral("href=\"") + page + QLatin1Char('"')),
                     qPrintable(page + " is not linked from the contents"));
    }
}

void TestShell::helpAndPdf()
{
    QTemporaryDir dir;
    // The program folder is made for the test: KXLINK with two pages and one PDF, while
    // KXLINKSC.PDF is left absent.
    QDir(dir.path()).mkdir(QStringLiteral("KXLINK"));
    touch(dir.filePath(QStringLiteral("KXLINK/contents.html")));
    touch(dir.filePath(QStringLiteral("KXLINK/QuickSetup.html")));
    touch(dir.filePath(QStringLiteral("KX300M.PDF")));
    ScriptedPrompt prompt;
    EventLog log;
    HelpRouter help(prompt, log, dir.path());
    QList<QUrl> opened;
    // The opener is replaced so nothing is launched; it records each URL and reports success.
    help.opener = [&](const QUrl& u) {
        opened << u;
        return true;
    };
    bool viewer = true;
    // pdfViewerAvailable is asked on each openPdf call, so flipping viewer below changes the
    // outcome.
    help.pdfViewerAvailable = [&] { return viewer; };

    QVERIFY(help.showHelp(QStringLiteral("QuickSetup")));
    QCOMPARE(opened.last().toLocalFile(), dir.filePath(QStringLiteral("KXLINK/QuickSetup.html")));
    // A topic without a page falls back to the contents.
    QVERIFY(help.showHelp(QStringLiteral("Nowhere")));
    QCOMPARE(opened.last().toLocalFile(), dir.filePath(QStringLiteral("KXLINK/contents.html")));

    QVERIFY(help.openPdf(QStringLiteral("KX300M.PDF")));
    QCOMPARE(opened.last().toLocalFile(), dir.filePath(QStringLiteral("KX300M.PDF")));
    // An opened PDF is logged with its full path in native separators.
    QVERIFY(
        log.lines().last().endsWith(QStringLiteral(" > PDF File opened: ") +
                                    QDir::toNativeSeparators(dir.filePath(QStringLiteral("KX300M.PDF")))));

    QVERIFY(!help.openPdf(QStringLiteral("KXLINKSC.PDF")));
    QCOMPARE(prompt.shown().last().kind, PromptKind::Error);
    QCOMPARE(prompt.shown().last().text, QStringLiteral("PDF File not found!"));
    // A stored name cannot lead out of the program folder.
    QVERIFY(!help.openPdf(QStringLiteral("../KXLINK/contents.html")));

    viewer = false;
    const int before = int(opened.size());
    // Without a viewer the PDF is not opened at all: an Information prompt appears and opened gets
    // no new entry.
    QVERIFY(!help.openPdf(QStringLiteral("KX300M.PDF")));
    QCOMPARE(prompt.shown().last().text,
             QStringLiteral("This option requires a PDF viewer to be installed on your PC."));
    QCOMPARE(prompt.shown().last().kind, PromptKind::Information);
    QCOMPARE(opened.size(), before);

    // Nothing here opens documents: the user is told, not only stderr.
    help.opener = [](const QUrl&) { return false; };
    // The message names the file in native separators so the user can open it by hand; openPdf
    // with a viewer ends the same way.
    QVERIFY(!help.showHelp(QStringLiteral("QuickSetup")));
    QCOMPARE(prompt.shown().last().kind, PromptKind::Warning);
    QCOMPARE(
        prompt.shown().last().text,
        QStringLiteral("No program to show this document was found on this computer.\nOpen it yourself: ") +
            QDir::toNativeSeparators(dir.filePath(QStringLiteral("KXLINK/QuickSetup.html"))));
    viewer = true;
    QVERIFY(!help.openPdf(QStringLiteral("KX300M.PDF")));
    QVERIFY(prompt.shown().last().text.endsWith(QStringLiteral("KX300M.PDF")));
}

void TestShell::documentsBuiltBesideProgram()
{
    // The names the Help menu opens by default, as real PDF files, and the help pages beside them.
    for (const char* name : {"KX300M.PDF", "KXLINKSC.PDF"}) {
        QFile pdf(QStringLiteral(KX_PROGRAM_FOLDER "/") + QLatin1String(name));
        QVERIFY2(pdf.open(QIODevice::ReadOnly), name);
        QVERIFY(pdf.read(5) == "%PDF-");
        QVERIFY(pdf.size() > 10000);
    }
    QVERIFY(QFile::exists(QStringLiteral(KX_PROGRAM_FOLDER "/KXLINK/contents.html")));
}

namespace {

// The help pages as written, by file name.
QStringList helpPages()
{
    // Sorted by name, so the tests meet the pages in a fixed order.
    return QDir(QStringLiteral(KX_HELP_SOURCE))
        .entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
}

QStringList picturesShownBy(const QString& html)
{
    QStringList pictures;
    // Captures the src of each img tag written exactly as <img src="...">; static, so the pattern
    // is compiled once.
    static const QRegularExpression image(QStringLiteral(R"re(<img src="([^"]+)")re"));
    for (const QRegularExpressionMatch& m : image.globalMatch(html))
        pictures << m.captured(1);
    return pictures;
}

} // namespace

void TestShell::helpPicturesMade()
{
    // Every picture a page shows was made by the build (the program's own windows), beside the
    // installed pages, and shows a window rather than an empty frame.
    int shown = 0;
    const QString contents = readAll(QStringLiteral(KX_HELP_SOURCE "/contents.html"));
    for (const QString& page : helpPages()) {
        const QString html = readAll(QStringLiteral(KX_HELP_SOURCE "/") + page);
        // The installed copy is checked for every source page, pages without pictures included.
        QVERIFY2(QFile::exists(QStringLiteral(KX_PROGRAM_FOLDER "/KXLINK/") + page),
                 qPrintable(page + " is not installed"));
        // The contents page orders the manual: a page it does not link is left out of the PDF.
        if (page != QStringLiteral("contents.html"))
            QVERIFY2(contents.contains(QStringLiteral("href=\"") + page + QLatin1Char('"')),
                     qPrintable(page + " is not linked from the contents"));
        // Each picture must load from beside the installed pages, measure more than 100 by 50
        // pixels and show more than eight colours.
        for (const QString& picture : picturesShownBy(html)) {
            ++shown;
            const QImage image(QStringLiteral(KX_PROGRAM_FOLDER "/KXLINK/") + picture);
            QVERIFY2(!image.isNull(), qPrintable(page + " shows " + picture + ", which was not made"));
            QVERIFY(image.width() > 100 && image.height() > 50);
            QSet<QRgb> colours;
            // Sampling every seventh pixel in both directions keeps the count cheap, while an
            // empty frame still yields only a few colours.
            for (int y = 0; y < image.height(); y += 7)
                for (int x = 0; x < image.width(); x += 7)
                    colours.insert(image.pixel(x, y));
            QVERIFY2(colours.size() > 8, qPrintable(picture + " is nearly empty"));
        }
    }
    // The windows the manual describes, at least these.
    QVERIFY2(shown >= 12, qPrintable(QString::number(shown)));
}

void TestShell::helpPagesWrittenWhole()
{
    // A source page holds its title and body; the page beside the program is a whole document with
    // the shared head, and every page but the contents leads back to the contents.
    static const QRegularExpression titleLine(QStringLiteral("^<title>([^<\n]+)</title>\n"));
    const QString nav = QStringLiteral("<p class=\"nav\"><a href=\"contents.html\">Help contents</a></p>");
    for (const QString& page : helpPages()) {
        const QString source = readAll(QStringLiteral(KX_HELP_SOURCE "/") + page);
        const QRegularExpressionMatch title = titleLine.match(source);
        QVERIFY2(title.hasMatch(), qPrintable(page + " does not begin with its title"));
        const QString body = source.mid(title.capturedLength());
        const QString html = readAll(QStringLiteral(KX_PROGRAM_FOLDER "/KXLINK/") + page);
        // The installed page must begin with the shared head, the source title followed by " - KX
        // Link", and end with the source body unchanged before the closing tags.
        QVERIFY2(html.startsWith(
                     QStringLiteral("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                                    "<title>%1 - KX Link</title>\n")
                         .arg(title.captured(1))),
                 qPrintable(page));
        QVERIFY2(
            html.contains(QStringLiteral("<link rel=\"stylesheet\" href=\"help.css\">\n</head>\n<body>\n")),
            qPrintable(page));
        // The link back to the contents appears in every page except contents.html, and must be
        // absent there.
        QCOMPARE(html.contains(nav), page != QStringLiteral("contents.html"));
        QVERIFY2(html.endsWith(body + QStringLiteral("</body>\n</html>\n")), qPrintable(page));
    }
}

void TestShell::manualIsTheHelpPages()
{
    // The user manual is built from the help pages: every chapter and every picture is in it.
    const QString manual = QStringLiteral(KX_PROGRAM_FOLDER "/KX300M.PDF");
    // Compatibility form undoes the type's ligatures ("fi"); lines are joined.
    const QString text = kx::test::readerOutput(QStringLiteral("pdftotext"), {manual, QStringLiteral("-")})
                             .normalized(QString::NormalizationForm_KC)
                             .simplified();
    // simplified() turns line breaks and runs of white space into single spaces, so a heading
    // wrapped over lines in the PDF still matches.
    QVERIFY(!text.isEmpty());
    QSet<QString> pictures;
    static const QRegularExpression heading(QStringLiteral("<h1>([^<]+)</h1>"));
    for (const QString& page : helpPages()) {
        const QString html = readAll(QStringLiteral(KX_HELP_SOURCE "/") + page);
        for (const QString& picture : picturesShownBy(html))
            pictures.insert(picture);
        if (page == QStringLiteral("contents.html"))
            continue;
        // The first h1 of a page is its chapter title and must appear in the manual text.
        const QString title = heading.match(html).captured(1);
        QVERIFY2(!title.isEmpty(), qPrintable(page + " has no heading"));
        QVERIFY2(text.contains(title), qPrintable("the manual lacks " + title));
    }
    const QStringList images =
        kx::test::readerOutput(QStringLiteral("pdfimages"), {QStringLiteral("-list"), manual})
            .split(QLatin1Char('\n'));
    // Two header lines, then one line per image drawn.
    QVERIFY2(images.size() - 3 >= pictures.size(), qPrintable(images.join(QLatin1Char('\n'))));
}

void TestShell::startupFileJoined()
{
    // The arguments are joined with single spaces, so a path split at its spaces is rebuilt.
    QCOMPARE(LoadingWindow::startupFileFrom(
                 {QStringLiteral("/home/me/my"), QStringLiteral("pump"), QStringLiteral("project.KX3")}),
             QStringLiteral("/home/me/my pump project.KX3"));
    // --simulate is dropped, and --settings is dropped together with the value after it, leaving
    // a.KX3.
    QCOMPARE(LoadingWindow::startupFileFrom({QStringLiteral("--simulate"), QStringLiteral("--settings"),
                                             QStringLiteral("/tmp/s.ini"), QStringLiteral("a.KX3")}),
             QStringLiteral("a.KX3"));
    QCOMPARE(LoadingWindow::startupFileFrom({}), QString());
}

void TestShell::unhandledExceptionEndsProgram()
{
    test::FatalCatcher catcher;
    // messageOf returns the fatal message raised while the function runs, or a null string when
    // none is raised.
    const QString message = test::FatalCatcher::messageOf([] {
        KxApplication::runGuarded([]() -> bool { throw std::runtime_error("List index out of bounds (3)"); });
    });
    // The text of the exception is framed by EXCEPTION ERROR : and Program Aborted!.
    QCOMPARE(message, QStringLiteral("EXCEPTION ERROR : List index out of bounds (3) Program Aborted!"));
    QVERIFY(test::FatalCatcher::messageOf([] { KxApplication::runGuarded([] { return true; }); }).isNull());
}

void TestShell::secondStartHandsOver()
{
    // The process id keeps the name unique, so separate test runs do not meet on the same socket.
    const QString name = QStringLiteral("kxlink-test-%1").arg(QCoreApplication::applicationPid());
    SingleInstance first(name);
    QVERIFY(first.listen());
    QSignalSpy received(&first, &SingleInstance::commandLineReceived);
    SingleInstance second(name);
    QVERIFY(second.handOver(QStringLiteral("/home/me/my pump.KX3")));
    // Delivery is asynchronous, so QTRY_COMPARE waits for the signal.
    QTRY_COMPARE(received.count(), 1);
    QCOMPARE(received.first().first().toString(), QStringLiteral("/home/me/my pump.KX3"));

    SingleInstance alone(name + QStringLiteral("-nobody"));
    // Nobody listens under this name, so handOver reports false.
    QVERIFY(!alone.handOver(QStringLiteral("x")));
}

void TestShell::handOverWaitsUntilReady()
{
    const QString name = QStringLiteral("kxlink-test-wait-%1").arg(QCoreApplication::applicationPid());
    SingleInstance first(name);
    QVERIFY(first.listen());
    bool ready = false;
    int asked = 0;
    // The ready check is asked each time the program looks whether it may deliver; it counts the
    // asks and answers with the flag.
    first.setReadyCheck([&] {
        ++asked;
        return ready;
    });
    QSignalSpy received(&first, &SingleInstance::commandLineReceived);

    // A relative name means nothing to the running program, whose folder differs.
    QTemporaryDir dir;
    touch(dir.filePath(QStringLiteral("pump.KX3")));
    const QString before = QDir::currentPath();
    QDir::setCurrent(dir.path());
    SingleInstance second(name);
    // The relative name is resolved against the current folder of the second start, which is set
    // to the temporary folder here.
    QVERIFY(second.handOver(QStringLiteral("pump.KX3")));
    // The notice is built while the temporary folder is still current, so it shows the absolute
    // path handed over.
    const QString notice = SingleInstance::handOverNotice(QStringLiteral("pump.KX3"));
    QDir::setCurrent(before);
    QCOMPARE(notice, QStringLiteral("kxlink: KX Link is already running; handed \"%1\" to it.")
                         .arg(QFileInfo(dir.filePath(QStringLiteral("pump.KX3"))).absoluteFilePath()));

    // A modal window is open: the line waits, however often the program looks.
    QTRY_VERIFY(asked >= 3);
    QCOMPARE(received.count(), 0);
    ready = true;
    QTRY_COMPARE(received.count(), 1);
    QCOMPARE(received.first().first().toString(),
             QFileInfo(dir.filePath(QStringLiteral("pump.KX3"))).absoluteFilePath());
    // settle lets pending events run; the count must stay at one afterwards.
    settle();
    QCOMPARE(received.count(), 1); // delivered once
}

void TestShell::handOverReceiverMayRunModalLoops()
{
    // The receiver opens a file with questions: a nested event loop in which the second start's
    // socket disconnects and is deleted. Nothing of the socket may be touched afterwards.
    const QString name = QStringLiteral("kxlink-test-modal-%1").arg(QCoreApplication::applicationPid());
    SingleInstance first(name);
    QVERIFY(first.listen());
    QStringList lines;
    // The receiver runs a nested event loop for 300 ms on each line, as a modal question would.
    connect(&first, &SingleInstance::commandLineReceived, this, [&lines](const QString& line) {
        QEventLoop modal;
        QTimer::singleShot(300, &modal, &QEventLoop::quit);
        modal.exec();
        lines << line;
    });
    // Two starts in turn; each is destroyed at the end of its pass while the receiver may still be
    // inside its nested loop.
    for (const char* file : {"a.KX3", "b.KX3"}) {
        SingleInstance later(name);
        QVERIFY(later.handOver(QLatin1String(file)));
        QTRY_VERIFY(lines.contains(QLatin1String(file)));
    }
    // Both lines arrive, in the order they were handed over.
    QCOMPARE(lines, (QStringList{"a.KX3", "b.KX3"}));
}

namespace {
// Sets an environment variable for one scope.
struct ScopedEnv
{
    // The old value and whether the variable was set at all are saved first, so the destructor can
    // restore the value or unset a variable that did not exist.
    ScopedEnv(const char* name, const QByteArray& value)
        : m_name(name), m_old(qgetenv(name)), m_had(qEnvironmentVariableIsSet(name))
    {
        qputenv(name, value);
    }
    ~ScopedEnv()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    // Only the pointer is kept, so the name must outlive the object, as string literals do.
    const char* m_name;
    QByteArray m_old;
    bool m_had;
};

int modeOf(const QString& path)
{
    // lstat reports on a link itself rather than its target; the result is the permission bits, or
    // -1 when the path is absent.
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}
} // namespace

void TestShell::socketLivesInAPrivateFolder()
{
    QTemporaryDir runtime;
    QTemporaryDir temp;
    // TMPDIR points at a fresh folder and USER is emptied, so the fallback below depends only on
    // the effective user id.
    const ScopedEnv tmp("TMPDIR", QFile::encodeName(temp.path()));
    const ScopedEnv noUser("USER", QByteArray());
    // The runtime folder is made owner-only, mode 0700, the case in which it is used directly.
    QVERIFY(QFile::setPermissions(runtime.path(),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    {
        const ScopedEnv xdg("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        QCOMPARE(SingleInstance::defaultName(), runtime.filePath(QStringLiteral("kxlink.socket")));
    }
    // A runtime folder others may enter is not used; nor is a relative one.
    const QString ownFolder = temp.filePath(QStringLiteral("kxlink-%1").arg(::geteuid()));
    const QString own = ownFolder + QStringLiteral("/kxlink.socket");
    // Mode 0777 opens the runtime folder to all users.
    QVERIFY(::chmod(QFile::encodeName(runtime.path()).constData(), 0777) == 0);
    // A runtime folder open to others, a relative path and an empty value all lead to the
    // fallback, which must then exist with mode 0700.
    for (const QByteArray& value :
         {QFile::encodeName(runtime.path()), QByteArray("run/user"), QByteArray()}) {
        const ScopedEnv xdg("XDG_RUNTIME_DIR", value);
        QCOMPARE(SingleInstance::defaultName(), own);
        QCOMPARE(modeOf(ownFolder), 0700);
    }
    // Two instances meet there.
    const ScopedEnv xdg("XDG_RUNTIME_DIR", QByteArray());
    {
        // Both instances take the same default name, so the second start reaches the first through
        // the fallback folder.
        SingleInstance first(SingleInstance::defaultName());
        QVERIFY(first.listen());
        QSignalSpy received(&first, &SingleInstance::commandLineReceived);
        SingleInstance second(SingleInstance::defaultName());
        QVERIFY(second.handOver(QStringLiteral("/srv/pump.KX3")));
        QTRY_COMPARE(received.count(), 1);
    }
    // A folder of that name that others can enter, or a link, was prepared by someone else:
    // no guard at all then, and no file name leaves this start.
    QVERIFY(QDir(ownFolder).removeRecursively());
    QVERIFY(QDir().mkdir(ownFolder));
    QVERIFY(::chmod(QFile::encodeName(ownFolder).constData(), 0777) == 0);
    // An empty name means no single-instance guard: handOver and listen both return false.
    QCOMPARE(SingleInstance::defaultName(), QString());
    SingleInstance guardless(SingleInstance::defaultName());
    QVERIFY(!guardless.handOver(QStringLiteral("/srv/pump.KX3")));
    QVERIFY(!guardless.listen());
    QVERIFY(QDir(ownFolder).removeRecursively());
    // The fallback is now a symbolic link to the runtime folder, which is refused in the same way.
    QVERIFY(QFile::link(runtime.path(), ownFolder));
    QCOMPARE(SingleInstance::defaultName(), QString());
}

void TestShell::nothingHandedToAnotherUsersListener()
{
    // Only root can chown a file to another user and switch the user id of the child process.
    if (::geteuid() != 0)
        QSKIP("needs root to listen as another user");
    constexpr int kNobody = 65534;
    QTemporaryDir dir;

    // The socket file belongs to someone else.
    const QString byFile = dir.filePath(QStringLiteral("owned.socket"));
    QLocalServer server;
    QVERIFY(server.listen(byFile));
    // After the chown the socket file belongs to kNobody, so handOver must refuse it.
    QVERIFY(::chown(QFile::encodeName(byFile).constData(), kNobody, kNobody) == 0);
    SingleInstance start(byFile);
    QVERIFY(!start.handOver(QStringLiteral("/srv/secret pump.KX3")));

    // The socket file is ours, but the program listening on it runs as someone else.
    const QString byPeer = dir.filePath(QStringLiteral("peer.socket"));
    QProcess other;
    // The child binds the socket while still root, so the file is ours, then switches to kNobody
    // before listening. It prints ready, waits up to 5 seconds for a connection and prints got:
    // followed by whatever it received.
    other.start(
        QStringLiteral("/usr/bin/python3"),
        {QStringLiteral("-c"),
         QStringLiteral("import os,socket,sys\n"
                        "s=socket.socket(socket.AF_UNIX); s.bind(sys.argv[1]); os.setuid(%1); s.listen(1)\n"
                        "print('ready', flush=True); s.settimeout(5); c,_=s.accept(); c.settimeout(2)\n"
                        "try:\n data=c.recv(4096)\nexcept Exception:\n data=b''\n"
                        "print('got:'+data.decode(), flush=True)\n")
             .arg(kNobody),
         byPeer});
    QVERIFY(other.waitForReadyRead(10000));
    QCOMPARE(other.readLine().trimmed(), QByteArray("ready"));
    SingleInstance peerStart(byPeer);
    QVERIFY(!peerStart.handOver(QStringLiteral("/srv/secret pump.KX3")));
    QVERIFY(other.waitForFinished(10000));
    // got: with nothing after it means a connection was accepted but no byte of the file name
    // arrived; had no connection come, accept would time out and the line would never be printed.
    QCOMPARE(other.readAll().trimmed(), QByteArray("got:"));
}

QTEST_MAIN(TestShell)
#include "tst_shell.moc"
