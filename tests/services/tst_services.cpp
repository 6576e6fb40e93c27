/*
 * Tests the program's service helpers against real files and folders, with a scripted prompt
 * standing in for the user. The services covered are INI-backed settings, the event log's line
 * format, whole-file saving that leaves the old file intact on failure, choosing a save path with
 * its extension and replace checks, and size-bounded file reading. Several cases create disk
 * faults on purpose: a per-process file size limit, a small mounted disk, or a folder that refuses
 * new files. Tests skip rather than fail where the host cannot create that fault.
 */
#include "DiskFaults.h"
#include "services/BoundedFile.h"
#include "services/EventLog.h"
#include "services/SafeSave.h"
#include "services/SaveFileChoice.h"
#include "services/ScriptedPrompt.h"
#include "services/SettingsStore.h"

#include <QProcess>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <unistd.h>

using namespace kx;

class TestServices : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void settingsRoundTrip();
    void settingsTextConventions_data();
    void settingsTextConventions();
    void scriptedPromptAnswers();
    void eventLogFormat();
    void eventLogClearAndReplace();
    void safeSaveReplacesWholeFile();
    void safeSaveKeepsOldFileOnFailure_data();
    void safeSaveKeepsOldFileOnFailure();
    void safeSaveOnFullDisk();
    void safeSaveWhereNoFileCanBeMade();
    void saveFileChoice_data();
    void saveFileChoice();
    void saveFileChoiceCancelled();
    void boundedFileRefusals_data();
    void boundedFileRefusals();
};

void TestServices::settingsRoundTrip()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kx.ini"));
    {
        // The inner scope ends the store before the file is read raw, so the values checked below
        // are on disk and not only in memory.
        SettingsStore store(path);
        // The file is new, so the read must return the given default, true.
        QCOMPARE(
            store.readBool(SettingsStore::setupKey(), QStringLiteral("PRG"), QStringLiteral("L11"), true),
            true);
        store.writeBool(SettingsStore::setupKey(), QStringLiteral("PRG"), QStringLiteral("L11"), false);
        // The backslash in the key becomes one more slash-separated group in the INI path:
        // "COM\SETTINGS" with section COM and name BAUD is stored under
        // ".../COM/SETTINGS/COM/BAUD".
        store.writeInt(SettingsStore::keyUnder(QStringLiteral("COM\\SETTINGS")), QStringLiteral("COM"),
                       QStringLiteral("BAUD"), 9600);
        store.sync();
    }
    // Stored as text under key path, section and name.
    QSettings raw(path, QSettings::IniFormat);
    // A false boolean is stored as the text "0", not as the word false.
    QCOMPARE(raw.value(QStringLiteral("SOFTWARE/Norvik/2006/KX300/SETUP/PRG/L11")).toString(),
             QStringLiteral("0"));
    QCOMPARE(raw.value(QStringLiteral("SOFTWARE/Norvik/2006/KX300/COM/SETTINGS/COM/BAUD")).toString(),
             QStringLiteral("9600"));

    // A fresh store on the same file reads back what the first wrote, so nothing depends on the
    // first store's cache.
    SettingsStore again(path);
    QCOMPARE(again.readBool(SettingsStore::setupKey(), QStringLiteral("PRG"), QStringLiteral("L11"), true),
             false);
    QCOMPARE(again.readInt(SettingsStore::keyUnder(QStringLiteral("COM\\SETTINGS")), QStringLiteral("COM"),
                           QStringLiteral("BAUD"), 0),
             9600);
}

void TestServices::settingsTextConventions_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("asBool");
    QTest::addColumn<int>("asInt");
    // Each row stores raw text and gives what readBool (default true) and readInt (default 42)
    // must return for it. A boolean is yes only when the text begins with "1": "10" and "1x" are
    // yes, while "yes", " 7 " and "" are no. An integer needs the whole text to be a number apart
    // from padding: " 7 " gives 7, while "1x", "yes" and "" fall back to 42.
    QTest::newRow("one") << "1" << true << 1;
    QTest::newRow("zero") << "0" << false << 0;
    QTest::newRow("text that is no number") << "yes" << false << 42;
    QTest::newRow("blank-padded number") << " 7 " << false << 7;
    QTest::newRow("begins with 1 is yes") << "10" << true << 10;
    QTest::newRow("1 and more text is yes") << "1x" << true << 42;
    QTest::newRow("empty text is no") << "" << false << 42;
}

void TestServices::settingsTextConventions()
{
    QFETCH(QString, stored);
    QTemporaryDir dir;
    SettingsStore store(dir.filePath(QStringLiteral("kx.ini")));
    const QString key = SettingsStore::setupKey();
    // The text is written as a plain string so that the typed readers below see exactly the row's
    // raw text.
    store.writeString(key, QStringLiteral("PRG"), QStringLiteral("X"), stored);
    QTEST(store.readBool(key, QStringLiteral("PRG"), QStringLiteral("X"), true), "asBool");
    QTEST(store.readInt(key, QStringLiteral("PRG"), QStringLiteral("X"), 42), "asInt");
}

void TestServices::scriptedPromptAnswers()
{
    ScriptedPrompt prompt;
    // One answer is queued, so only the first message is answered from the queue.
    prompt.queueAnswer(PromptAnswer::Yes);
    QCOMPARE(prompt.message(PromptKind::Confirmation, QStringLiteral("Sure?"), PromptButtons::YesNo),
             PromptAnswer::Yes);
    // Queue empty: the cautious answer.
    QCOMPARE(prompt.message(PromptKind::Warning, QStringLiteral("Again?"), PromptButtons::YesNo),
             PromptAnswer::No);
    // With the queue empty, the cautious answer depends on the buttons: No for YesNo, Cancel for
    // OkCancel.
    QCOMPARE(prompt.message(PromptKind::Warning, QStringLiteral("Go on?"), PromptButtons::OkCancel),
             PromptAnswer::Cancel);
    prompt.error(QStringLiteral("Broken"));
    // Each text is recorded in order, including the error, which takes no answer.
    QCOMPARE(prompt.texts(), (QStringList{"Sure?", "Again?", "Go on?", "Broken"}));
    QCOMPARE(prompt.shown().last().kind, PromptKind::Error);
    QCOMPARE(promptKindName(prompt.shown().first().kind), QStringLiteral("CONFIRMATION"));

    prompt.queueFileName(QStringLiteral("/tmp/a.KX3"));
    // The request fields are title, filter, default name and folder, as the save-choice test
    // spells them out.
    QCOMPARE(prompt.saveFileName({QStringLiteral("Save"), QString(), QString(), QString()}),
             QStringLiteral("/tmp/a.KX3"));
    // No file name is queued for this request, so an empty string comes back, which callers treat
    // as a cancelled dialog.
    QCOMPARE(prompt.openFileName({}), QString());
    QCOMPARE(prompt.fileRequests().first().title, QStringLiteral("Save"));
}

void TestServices::eventLogFormat()
{
    EventLog log;
    // A fixed clock and explicit separators make the timestamp predictable on any machine and
    // locale.
    log.setClock([] { return QDateTime(QDate(2025, 3, 14), QTime(9, 5, 31)); });
    log.setSeparators(QLatin1Char('/'), QLatin1Char(':'));
    QSignalSpy added(&log, &EventLog::entryAdded);
    log.AddLogEntry(QStringLiteral("Open File: C:\\projects\\pump.KX3"));
    // The format is month, day, four-digit year, then hours, minutes and seconds with leading
    // zeros, then " > " and the text; backslashes in the text are kept as they are.
    QCOMPARE(log.lines(), QStringList{"03/14/2025 09:05:31 > Open File: C:\\projects\\pump.KX3"});
    QCOMPARE(added.count(), 1);

    log.setSeparators(QLatin1Char('.'), QLatin1Char('.'));
    // Both separators apply to every later entry: with '.' for both, 1 December at 23:00:09
    // becomes "12.01.2026 23.00.09 > x".
    QCOMPARE(log.formatEntry(QDateTime(QDate(2026, 12, 1), QTime(23, 0, 9)), QStringLiteral("x")),
             QStringLiteral("12.01.2026 23.00.09 > x"));
}

void TestServices::eventLogClearAndReplace()
{
    EventLog log;
    log.setClock([] { return QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5)); });
    log.setSeparators(QLatin1Char('/'), QLatin1Char(':'));
    // Clear does not leave the log empty: it writes one timestamped welcome line, whose text
    // itself begins with "> ".
    log.Clear();
    QCOMPARE(log.lines(), QStringList{"01/02/2025 03:04:05 > > Welcome to the KX300 Link Software"});
    log.AddLogEntry(QStringLiteral("a"));
    // setLines replaces everything, including the entry just added, as when a saved log is loaded.
    log.setLines({QStringLiteral("saved line")});
    QCOMPARE(log.lines(), QStringList{"saved line"});
}

namespace {

// Returns a marker on failure so that a missing file cannot compare equal to empty expected
// contents.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void writePlain(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

void TestServices::safeSaveReplacesWholeFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.KX3"));
    // The old file is far longer than the new body, so any leftover tail would show in the
    // comparison.
    writePlain(path, QByteArray(5000, 'o'));
    QString error;
    QVERIFY(SafeSave::write(path, QByteArray("new\r\n"), &error));
    QCOMPARE(contents(path), QByteArray("new\r\n"));
    QVERIFY(error.isEmpty());
    // Only the target may remain in the folder: no temporary file may be left behind after a save.
    QCOMPARE(test::strayFiles(dir.path(), {QStringLiteral("p.KX3")}), QStringList());
}

void TestServices::safeSaveKeepsOldFileOnFailure_data()
{
    // How a body can fail: the writer gives up half-way; the device refuses bytes beyond a limit
    // while the body still fits the write buffer (seen only at the flush) or does not (seen at
    // once).
    QTest::addColumn<int>("body");
    QTest::addColumn<int>("sizeLimit"); // bytes, 0 = none
    QTest::addColumn<bool>("writerGivesUp");
    // Sizes trace as follows: with 3000 bytes the writer puts 1500 bytes and then returns false;
    // with a 1000-byte limit both 3000 and 100000 bytes run past the limit.
    QTest::newRow("writer gives up part-way") << 3000 << 0 << true;
    QTest::newRow("device full, small body") << 3000 << 1000 << false;
    QTest::newRow("device full, body beyond the buffer") << 100000 << 1000 << false;
}

void TestServices::safeSaveKeepsOldFileOnFailure()
{
    QFETCH(int, body);
    QFETCH(int, sizeLimit);
    QFETCH(bool, writerGivesUp);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.KX3"));
    const QByteArray old("previous contents\r\n");
    writePlain(path, old);
    const QByteArray bytes(body, 'n');
    QString error;
    bool ok = true;
    {
        // The limit lives only inside this block, so the reads and folder listing below run
        // without it.
        std::unique_ptr<test::FileSizeLimit> limit;
        if (sizeLimit > 0)
            limit = std::make_unique<test::FileSizeLimit>(rlim_t(sizeLimit));
        ok = SafeSave::write(
            path,
            [&](QIODevice& out) {
                out.write(bytes.left(body / 2));
                if (writerGivesUp)
                    return false;
                out.write(bytes.mid(body / 2));
                // This writer reports success even after the device has refused bytes, so the save
                // has to detect the failure itself.
                return true; // a careless writer: the device's error must be found all the same
            },
            &error);
    }
    QVERIFY(!ok);
    QVERIFY(!error.isEmpty());
    // The old contents must survive whatever way the body failed.
    QCOMPARE(contents(path), old);
    QCOMPARE(test::strayFiles(dir.path(), {QStringLiteral("p.KX3")}), QStringList());
}

void TestServices::safeSaveOnFullDisk()
{
    test::SmallDisk disk;
    // Mounting a small disk can need rights or tools the host lacks, so the case is skipped with
    // the reason given.
    if (!disk.mounted())
        QSKIP(disk.reason().constData());
    const QString path = disk.path(QStringLiteral("p.KX3"));
    const QByteArray old(9000, 'o');
    writePlain(path, old);
    // A body smaller than the write buffer: nothing reaches the disk before the final flush.
    QString error;
    // The new body has the same size as the old one already on the disk; the save must fail and
    // keep the old 9000 bytes.
    QVERIFY(!SafeSave::write(path, QByteArray(9000, 'n'), &error));
    QCOMPARE(contents(path), old);
    // After the disk is filled, even a four-byte body must fail without touching the old file.
    disk.fill();
    QVERIFY(!SafeSave::write(path, QByteArray("tiny"), &error));
    QCOMPARE(contents(path), old);
    // The filler file made by fill() is expected; anything else would be a temporary file left
    // behind.
    QCOMPARE(test::strayFiles(disk.folder(), {QStringLiteral("p.KX3"), QStringLiteral("filler")}),
             QStringList());
}

// A folder that takes no new file, while the target in it could still be written: the save must
// fail rather than write the target in place (a failure half-way would leave it cut).
void TestServices::safeSaveWhereNoFileCanBeMade()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("locked"));
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/p.KX3");
    writePlain(path, QByteArray("old\r\n"));
    // As root, permission bits do not stop the creation of files; the immutable flag does.
    const bool root = ::geteuid() == 0;
    if (root) {
        if (QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), folder}) != 0)
            QSKIP("the file system takes no immutable flag");
    } else {
        // Read and execute without write: the folder can be listed and its files opened, but no
        // file can be created in it.
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    }
    // Write access must come back before the temporary folder is removed, whichever way the test
    // ends, including a skip or a failure.
    const auto unlock = qScopeGuard([&] {
        if (root)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), folder});
        else
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    });
    // A probe confirms that creating a file really fails here; on some hosts it still succeeds,
    // and the case is skipped.
    QFile probe(folder + QStringLiteral("/probe"));
    if (probe.open(QIODevice::WriteOnly))
        QSKIP("the folder still takes new files here");
    QString error;
    QVERIFY(!SafeSave::write(path, QByteArray("new\r\n"), &error));
    QVERIFY(!error.isEmpty());
    // The target itself stayed writable, yet it must keep its old contents.
    QCOMPARE(contents(path), QByteArray("old\r\n"));
}

void TestServices::saveFileChoice_data()
{
    QTest::addColumn<QString>("chosen");    // relative to a fresh folder that holds "old.KX3"
    QTest::addColumn<bool>("upperOrLower"); // else the spelling must be exact
    QTest::addColumn<int>("answer");        // to the replace question, when asked
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("warned");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<int>("outcome");
    const int chosen = int(SaveChoice::Outcome::Chosen);
    const int declined = int(SaveChoice::Outcome::Declined);
    const int yes = int(PromptAnswer::Yes);
    const int no = int(PromptAnswer::No);
    // Only the last dot of the file name starts an extension; a wrong one is replaced after a
    // warning: "p.v2.bak" becomes "p.v2.KX3", and "p." counts as another extension. A dot in a
    // folder name does not count. When the settled name already exists, the user is asked about
    // replacing it, even when it only came about by changing the extension, as "old.txt" becomes
    // "old.KX3".
    QTest::newRow("right extension") << "p.KX3" << false << no << "p.KX3" << false << false << chosen;
    QTest::newRow("no extension") << "p" << false << no << "p.KX3" << false << false << chosen;
    QTest::newRow("other extension") << "p.txt" << false << no << "p.KX3" << true << false << chosen;
    QTest::newRow("exact: lower case is another")
        << "p.kx3" << false << no << "p.KX3" << true << false << chosen;
    QTest::newRow("either case: lower passes")
        << "p.kx3" << true << no << "p.KX3" << false << false << chosen;
    QTest::newRow("either case: mixed is another")
        << "p.Kx3" << true << no << "p.KX3" << true << false << chosen;
    QTest::newRow("two dots: only the last goes")
        << "p.v2.bak" << false << no << "p.v2.KX3" << true << false << chosen;
    QTest::newRow("trailing dot is another") << "p." << false << no << "p.KX3" << true << false << chosen;
    QTest::newRow("dot in the folder only")
        << "d.x/p" << false << no << "d.x/p.KX3" << false << false << chosen;
    QTest::newRow("exists, Yes") << "old.KX3" << false << yes << "old.KX3" << false << true << chosen;
    QTest::newRow("exists, No") << "old.KX3" << false << no << "old.KX3" << false << true << declined;
    QTest::newRow("becomes an existing name")
        << "old.txt" << false << yes << "old.KX3" << true << true << chosen;
}

void TestServices::saveFileChoice()
{
    QFETCH(QString, chosen);
    QFETCH(bool, upperOrLower);
    QFETCH(int, answer);
    QFETCH(QString, path);
    QFETCH(bool, warned);
    QFETCH(bool, asked);
    QTemporaryDir dir;
    // A folder with a dot in its name lets the "dot in the folder only" row resolve to a real
    // path.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("d.x")));
    QFile old(dir.filePath(QStringLiteral("old.KX3")));
    // A three-byte existing file serves the "exists" rows, and its size is checked at the end.
    QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
    old.close();
    const SaveFileRule rule{QStringLiteral(".KX3"),
                            upperOrLower ? ExtensionSpelling::UpperOrLower : ExtensionSpelling::Exact,
                            QStringLiteral("Wrong extension.")};
    ScriptedPrompt prompt;
    // Answers are queued in the order they are asked: the file name, then OK to the warning if one
    // comes, then the reply to the replace question. When no question is asked, that reply is
    // simply never used.
    prompt.queueFileName(dir.filePath(chosen));
    if (warned)
        prompt.queueAnswer(PromptAnswer::Ok);
    prompt.queueAnswer(PromptAnswer(answer));
    const FileDialogRequest request{QStringLiteral("Save KX300 File"), QStringLiteral("(*.KX3)"),
                                    QStringLiteral("KXPROJECT.KX3"), QString()};
    const SaveChoice choice = chooseSaveFile(prompt, request, rule);
    QCOMPARE(prompt.fileRequests().first().title, request.title);
    QCOMPARE(choice.path, dir.filePath(path));
    QTEST(int(choice.outcome), "outcome");
    QStringList expected;
    if (warned)
        expected << QStringLiteral("WARNING OK: Wrong extension.");
    if (asked)
        expected << QStringLiteral("WARNING YESNO: ") + dir.filePath(path) +
                        QStringLiteral(" already exists!\nDo you want to replace it?");
    QStringList shown;
    for (const ScriptedPrompt::Shown& s : prompt.shown())
        shown << promptKindName(s.kind) + (s.buttons == PromptButtons::YesNo ? " YESNO: " : " OK: ") + s.text;
    QCOMPARE(shown, expected);
    // Settling never touches the file: the caller writes it.
    QCOMPARE(QFileInfo(dir.filePath(QStringLiteral("old.KX3"))).size(), 3);
}

void TestServices::saveFileChoiceCancelled()
{
    ScriptedPrompt prompt;
    // An empty file name stands for a cancelled dialog.
    prompt.queueFileName(QString());
    const SaveChoice choice =
        chooseSaveFile(prompt, {}, {QStringLiteral(".INF"), ExtensionSpelling::Exact, QStringLiteral("x")});
    QCOMPARE(choice.outcome, SaveChoice::Outcome::Cancelled);
    QVERIFY(!choice.chosen());
    // Cancelling shows no prompt, since there is no name to warn or ask about.
    QVERIFY(prompt.shown().isEmpty());
}

void TestServices::boundedFileRefusals_data()
{
    // The limit passed below is 10 bytes, so "small" sits exactly on it and is accepted, while
    // "large" is one byte over. A refusal names the description and the size, a folder is not a
    // regular file, and a missing file gives the system's error text. An empty reason means
    // accepted.
    QTest::addColumn<QString>("name"); // in a folder holding "folder/", "small" (10 bytes) and "large" (11)
    QTest::addColumn<QString>("why");
    QTest::newRow("a file at the limit") << "small"
                                         << "";
    QTest::newRow("a folder") << "folder"
                              << "not a regular file";
    QTest::newRow("one byte too large") << "large"
                                        << "larger than any test file (11 bytes)";
    QTest::newRow("a missing file") << "missing"
                                    << "No such file or directory";
}

void TestServices::boundedFileRefusals()
{
    QFETCH(QString, name);
    QFETCH(QString, why);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    for (const auto& [file, bytes] :
         {std::pair{"small", QByteArray(10, 'a')}, std::pair{"large", QByteArray(11, 'b')}}) {
        QFile f(dir.filePath(QLatin1String(file)));
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
    }
    const QString path = dir.filePath(name);
    QCOMPARE(BoundedFile::refusal(path, 10, QStringLiteral("test file")), why);
    QByteArray bytes("kept");
    // The initial text proves that a successful read sets the reason to empty and does not merely
    // leave it alone.
    QString told = QStringLiteral("not told");
    QCOMPARE(BoundedFile::read(path, 10, QStringLiteral("test file"), bytes, &told), why.isEmpty());
    QCOMPARE(told, why);
    // A refusal leaves what the caller held alone.
    QCOMPARE(bytes, why.isEmpty() ? QByteArray(10, 'a') : QByteArray("kept"));
    QFile file(path);
    // On refusal the file is left closed; on acceptance it is open for reading.
    QCOMPARE(BoundedFile::open(file, 10, QStringLiteral("test file")), why.isEmpty());
    QCOMPARE(file.isOpen(), why.isEmpty());
}

QTEST_GUILESS_MAIN(TestServices)
#include "tst_services.moc"
