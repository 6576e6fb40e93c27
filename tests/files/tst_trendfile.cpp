/*
 * Tests how trend recordings are checked, read and saved. Each case builds a recording's text in
 * memory with Recording, writes it to a fresh file in the shared temporary directory, and passes
 * the path to TrendFileReader. ScanTrendFile checks the sections and their order, fills a
 * ScannedTrendFile header and counts the data lines. LoadTrendFile needs that header, so a scan
 * always comes first, and it then hands rows and progress to callbacks. ScriptedPrompt records
 * every message shown, and the tests compare those messages as "KIND: text" lines. The save cases
 * copy a temporary recording with TrendRecordingSaver::saveAs and check the file name, the replace
 * question, the timestamp and what is left after a failure.
 */
#include "files/TrendFileReader.h"
#include "files/TrendRecordingSaver.h"
#include "services/ScriptedPrompt.h"

#include <QTemporaryDir>
#include <QtTest>

#include <sys/mount.h>
#include <sys/stat.h>

using namespace kx;

// Trend recordings as the recorder writes them, and the ways a file can be wrong.
class TestTrendFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void scan_data();
    void scan();
    void scanAppliesHeader();
    void refusesWhatIsNoRecording();
    void fullRecordingIsTheLimit();
    void loadGivesRowsWithTimes();
    void loadWithoutMillisecondsSpreadsLines();
    void loadAbortsOnRequest();
    void save_data();
    void save();
    void saveOnFullDiskKeepsBothFiles();

private:
    // Each call writes a new file named rec1.KXO, rec2.KXO and so on, so rows written earlier in
    // the run are never overwritten. A failed or short write stops the whole run with qFatal
    // rather than letting a test read a partial file.
    QString writeFile(const QByteArray& text);
    // Shared by every test function of this object and deleted with it.
    QTemporaryDir m_dir;
    // Pre-incremented in writeFile, so the first file is numbered 1.
    int m_files = 0;
};

namespace {

// Formats with two decimals, right-justified to eight characters: 59.5 becomes "   59.50". A
// longer value is not truncated, so 123456.78 stays nine characters, and the "value too wide" row
// depends on that.
QByteArray value8(double v)
{
    return QByteArray::number(v, 'f', 2).rightJustified(8, ' ');
}

// A data line as the recorder writes it; ms < 0 gives the older layout without milliseconds.
QByteArray dataLine(const std::array<double, 6>& v, int h, int m, int s, int ms)
{
    // Each channel field is "S" plus its digit, "=", eight characters and ";", which makes 12
    // characters, or 72 for all six. The time field adds 16 characters with milliseconds and 12
    // without, giving 88- and 84-character lines.
    QByteArray line;
    for (int i = 0; i < 6; ++i)
        line += "S" + QByteArray::number(i + 1) + "=" + value8(v[std::size_t(i)]) + ";";
    // The milliseconds are clamped to zero because QTime rejects a negative value; the older
    // layout then omits them from the text anyway.
    line +=
        "TM=" + QTime(h, m, s, qMax(0, ms)).toString(ms < 0 ? "hh:mm:ss" : "hh:mm:ss:zzz").toLatin1() + ";";
    return line;
}

// With its defaults it is a recording that scans cleanly with three data lines. Each test changes
// one field or flag to break a single rule.
struct Recording
{
    QByteArray driveType = "4001";
    QByteArray flash = "3";
    QByteArray signalLine = "S1= 2;S2= 0;S3= 3;S4= 0;S5= 0;S6= 0;";
    QByteArray minima = "M1=0.00;M2=0.00;M3=-5.00;M4=0.00;M5=0.00;M6=0.00;";
    QByteArray maxima = "A1=60.00;A2=100.00;A3=50.00;A4=100.00;A5=100.00;A6=100.00;";
    QByteArray units = "U1=Hz;U2=;U3=rpm;U4=;U5=;U6=;";
    QByteArray active = "C1=1;C2=0;C3=0;C4=0;C5=0;C6=0;";
    QList<QByteArray> data{dataLine({60, 0, 3.5, 0, 0, 0}, 12, 0, 0, 0),
                           dataLine({59.5, 0, -3.5, 0, 0, 0}, 12, 0, 0, 250),
                           dataLine({59, 0, 0, 0, 0, 0}, 12, 0, 0, 500)};
    // When set, the data section is written before the signal section instead of at the end.
    bool dataBeforeSignals = false;
    // The three with* flags leave out the drive type, flash number and signal sections, to
    // exercise the reader's order and missing-section errors.
    bool withDriveType = true;
    bool withFlash = true;
    bool withSignals = true;

    // Assembles the sections in the order the recorder writes them. Most headings are followed by
    // a blank line and then one content line; the data heading is followed directly by its lines.
    QByteArray text() const
    {
        QList<QByteArray> l{"[FILE INFO]", "", "FILE TYPE  : Norvik KX300 FILE 2.10.00",
                            "DATE       : 12/13/2026", ""};
        for (int i = 1; i <= 6; ++i)
            l << "Signal " + QByteArray::number(i) + " : NOT USED";
        if (withDriveType)
            l << ""
              << "[DRIVE TYPE]"
              << "" << driveType << "";
        if (withFlash)
            l << "[FLASH NO.]"
              << "" << flash << ""
              << "";
        QList<QByteArray> signalSection{"[TREND RECORDER SIGNALS KX300]", "", signalLine, ""};
        QList<QByteArray> dataSection{"[TREND RECORDER DATA]"};
        dataSection += data;
        if (dataBeforeSignals)
            l += dataSection;
        if (withSignals)
            l += signalSection;
        l << "[TREND RECORDER MIN VALUES]"
          << "" << minima << ""
          << "[TREND RECORDER MAX VALUES]"
          << "" << maxima << ""
          << "[TREND RECORDER UNITS]"
          << "" << units << ""
          << "[TREND RECORDER SCALE ACTIVE]"
          << "" << active << "";
        if (!dataBeforeSignals)
            l += dataSection;
        // The trailing CRLF ends the last data line too. The line-number checks count '\n'
        // characters and rely on it.
        return l.join("\r\n") + "\r\n";
    }
};

// Joins each prompt the ScriptedPrompt showed as its kind name, ": " and its text, in the order
// shown, so a whole message sequence can be compared at once.
QStringList shown(const ScriptedPrompt& prompt)
{
    QStringList lines;
    for (const auto& s : prompt.shown())
        lines << promptKindName(s.kind) + QStringLiteral(": ") + s.text;
    return lines;
}

} // namespace

QString TestTrendFile::writeFile(const QByteArray& text)
{
    const QString path = m_dir.filePath(QStringLiteral("rec%1.KXO").arg(++m_files));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void TestTrendFile::scan_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("messages");
    // The expected header.lines; scan() checks it only for rows that succeed.
    QTest::addColumn<int>("lines");

    Recording good;
    QTest::newRow("as written") << good.text() << true << QStringList() << 3;
    Recording old;
    // The older layout without milliseconds, with two lines one second apart.
    old.data = {dataLine({1, 0, 0, 0, 0, 0}, 8, 0, 0, -1), dataLine({2, 0, 0, 0, 0, 0}, 8, 0, 1, -1)};
    QTest::newRow("older 84-character lines") << old.text() << true << QStringList() << 2;
    Recording t2075;
    t2075.driveType = "2075";
    QTest::newRow("drive type 2075") << t2075.text() << true << QStringList() << 3;
    Recording t2076;
    t2076.driveType = "2076";
    QTest::newRow("drive type 2076") << t2076.text() << false
                                     << QStringList{"ERROR: DRIVE TYPE line Error, file transfer aborted!"}
                                     << 0;
    Recording longFlash;
    // Seven digits are refused, and the next row shows that six are accepted.
    longFlash.flash = "1234567";
    QTest::newRow("flash number of 7 digits")
        << longFlash.text() << false << QStringList{"ERROR: FLASH NO. line Error, file transfer aborted!"}
        << 0;
    Recording sixDigits;
    sixDigits.flash = "123456";
    QTest::newRow("flash number of 6 digits") << sixDigits.text() << true << QStringList() << 3;
    Recording dataFirst;
    dataFirst.dataBeforeSignals = true;
    QTest::newRow("data before signals")
        << dataFirst.text() << false << QStringList{"ERROR:  Signal Information must be before osc.data!"}
        << 0;
    Recording noType;
    noType.withDriveType = false;
    QTest::newRow("signals before drive type")
        << noType.text() << false
        << QStringList{"ERROR: Drive Type Information must be set before parameter section!, file transfer "
                       "aborted!"}
        << 0;
    Recording noFlashNoType;
    noFlashNoType.withDriveType = false;
    noFlashNoType.withFlash = false;
    // With both sections missing, two messages appear, the flash number first.
    QTest::newRow("signals before both") << noFlashNoType.text() << false
                                         << QStringList{"ERROR: Flash number Information must be set before "
                                                        "parameter section!, file transfer aborted!",
                                                        "ERROR: Drive Type Information must be set before "
                                                        "parameter section!, file transfer aborted!"}
                                         << 0;
    Recording wide = good;
    // Only channel 1 of the second data line changes; its nine-character value breaks the fixed
    // width.
    wide.data[1] = dataLine({123456.78, 0, 0, 0, 0, 0}, 12, 0, 1, 0);
    // Gives the 1-based file line of the second data line: the number of '\n' characters before
    // it, plus one. The text before it is the same in wide and good, so good's text can be
    // measured.
    const int wideLine = int(good.text().left(good.text().indexOf(good.data[1])).count('\n')) + 1;
    QTest::newRow("value too wide")
        << wide.text() << false
        << QStringList{QStringLiteral("CONFIRMATION: Error Trend Recorder data , line : %1!").arg(wideLine)}
        << 0;
    Recording badSignals;
    // The last field name does not start with "S", so the signal line is malformed.
    badSignals.signalLine = "S1= 2;S2= 0;S3= 3;S4= 0;S5= 0;X6= 0;";
    QTest::newRow("signal line")
        << badSignals.text() << false
        << QStringList{QStringLiteral("CONFIRMATION: Error Trend Recorder signal data , line : %1!")
                           .arg(int(badSignals.text().left(badSignals.text().indexOf("S1= 2")).count('\n')) +
                                1)}
        << 0;
    Recording fiveMinima;
    fiveMinima.minima = "M1=0.00;M2=0.00;M3=0.00;M4=0.00;M5=0.00;";
    QTest::newRow("five minima")
        << fiveMinima.text() << false
        << QStringList{QStringLiteral("CONFIRMATION: Error Trend Recorder Minimum Scaling Value line : %1!")
                           .arg(int(fiveMinima.text().left(fiveMinima.text().indexOf("M1=")).count('\n')) +
                                1)}
        << 0;
    Recording letterMax;
    letterMax.maxima = "A1=60.00;A2=abc;A3=50.00;A4=100.00;A5=100.00;A6=100.00;";
    QTest::newRow("maximum not a number")
        << letterMax.text() << false
        << QStringList{QStringLiteral("CONFIRMATION: Error Trend Recorder Maximum Scaling Value line : %1!")
                           .arg(int(letterMax.text().left(letterMax.text().indexOf("A1=")).count('\n')) + 1)}
        << 0;
    // Each of these bare files lacks a required section, and the message names the first one
    // missing.
    QTest::newRow("no signals, no flash") << QByteArray("[DRIVE TYPE]\r\n4001\r\n") << false
                                          << QStringList{"ERROR: Firmware Version missing!"} << 0;
    QTest::newRow("flash, no drive type") << QByteArray("[FLASH NO.]\r\n3\r\n") << false
                                          << QStringList{"ERROR: Drive Type Information Missing!"} << 0;
    QTest::newRow("no signal line") << QByteArray("[DRIVE TYPE]\r\n4001\r\n[FLASH NO.]\r\n3\r\n") << false
                                    << QStringList{"ERROR: Signal information missing!"} << 0;
    // A recording with LF line ends is accepted just like one with CRLF line ends.
    QTest::newRow("LF line ends") << good.text().replace("\r\n", "\n") << true << QStringList() << 3;

    // Values no drive reading can be, and indexes the signal list does not have.
    const int firstDataLine = int(good.text().left(good.text().indexOf(good.data[0])).count('\n')) + 1;
    const QString dataError = QStringLiteral("CONFIRMATION: Error Trend Recorder data , line : %1!");
    // Dropping the first 12 characters removes exactly the "S1=" field, so only channel 1 is
    // replaced below. Each replacement is padded to eight characters, so only its value is wrong.
    const QByteArray tail = good.data[0].mid(12);
    for (const QByteArray& value : {QByteArray("     nan"), QByteArray("    -inf"), QByteArray("     inf")}) {
        Recording notFinite = good;
        notFinite.data[0] = "S1=" + value + ";" + tail;
        QTest::newRow(("value " + value.trimmed()).constData())
            << notFinite.text() << false << QStringList{dataError.arg(firstDataLine)} << 0;
    }
    const int signalLine = int(good.text().left(good.text().indexOf("S1= 2")).count('\n')) + 1;
    const QString signalError = QStringLiteral("CONFIRMATION: Error Trend Recorder signal data , line : %1!");
    // Indexes 22, 61 and -1 are refused, while 0 and 21 (below) are accepted.
    for (const QByteArray& index : {QByteArray("22"), QByteArray("61"), QByteArray("-1")}) {
        Recording outside = good;
        outside.signalLine = "S1= 2;S2= 0;S3= 3;S4= 0;S5= 0;S6=" + index + ";";
        QTest::newRow(("signal index " + index).constData())
            << outside.text() << false << QStringList{signalError.arg(signalLine)} << 0;
    }
    Recording lastIndex = good;
    lastIndex.signalLine = "S1=21;S2= 0;S3= 3;S4= 0;S5= 0;S6= 0;";
    QTest::newRow("signal index 21") << lastIndex.text() << true << QStringList() << 3;
    Recording nanMinimum = good;
    // A minimum that is not a number fails the scan, just as a non-finite data value does.
    nanMinimum.minima = "M1=nan;M2=0.00;M3=-5.00;M4=0.00;M5=0.00;M6=0.00;";
    QTest::newRow("minimum nan")
        << nanMinimum.text() << false
        << QStringList{QStringLiteral("CONFIRMATION: Error Trend Recorder Minimum Scaling Value line : %1!")
                           .arg(int(nanMinimum.text().left(nanMinimum.text().indexOf("M1=")).count('\n')) +
                                1)}
        << 0;
}

// Runs one scan_data row. A successful scan must show no message at all, and a failed one must
// show exactly the listed messages.
void TestTrendFile::scan()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, ok);
    QFETCH(QStringList, messages);
    QFETCH(int, lines);
    ScriptedPrompt prompt;
    TrendFileReader reader(prompt);
    ScannedTrendFile header;
    QCOMPARE(reader.ScanTrendFile(writeFile(text), header), ok);
    QCOMPARE(shown(prompt), messages);
    if (ok)
        QCOMPARE(header.lines, lines);
}

void TestTrendFile::scanAppliesHeader()
{
    ScriptedPrompt prompt;
    TrendFileReader reader(prompt);
    ScannedTrendFile header;
    Recording r;
    r.units = "U1=Hertz;U2=;U3=rpm;U4=;U5=;U6=;";
    QVERIFY(reader.ScanTrendFile(writeFile(r.text()), header));
    QCOMPARE(header.flashNumber, 3);
    // The drive type text "4001" becomes the catalogue code 21.
    QCOMPARE(header.driveTypeCode, 21);
    QCOMPARE(header.signalIndexes, (std::array<int, 6>{2, 0, 3, 0, 0, 0}));
    QVERIFY(header.scalingComplete);
    QCOMPARE(header.minima[2], -5.0);
    QCOMPARE(header.maxima[0], 60.0);
    // Units are cut to three characters, so "Hertz" becomes "Her".
    QCOMPARE(header.units[0], QStringLiteral("Her"));
    QCOMPARE(header.units[2], QStringLiteral("rpm"));
    QVERIFY(header.scaleActiveComplete);
    QCOMPARE(header.scaleActive, (std::array<bool, 6>{true, false, false, false, false, false}));
    // Set because the data lines carry milliseconds.
    QVERIFY(header.milliseconds);

    // A minimum above its maximum: the file's scaling is not taken at all.
    Recording crossed;
    crossed.minima = "M1=10.00;M2=0.00;M3=0.00;M4=0.00;M5=0.00;M6=0.00;";
    crossed.maxima = "A1=5.00;A2=100.00;A3=50.00;A4=100.00;A5=100.00;A6=100.00;";
    // The same header is reused after a scan that set scalingComplete, so the flag must be cleared
    // by this scan. The scan itself still succeeds.
    QVERIFY(reader.ScanTrendFile(writeFile(crossed.text()), header));
    QVERIFY(!header.scalingComplete);
}

// A device that never ends, a named pipe with no writer, a directory and a missing path must each
// fail with the one generic warning, and none may be read as a recording.
void TestTrendFile::refusesWhatIsNoRecording()
{
    const QString fifo = m_dir.filePath(QStringLiteral("pipe.KXO"));
    // Creates the named pipe inside the temporary directory, with the recording extension.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& path :
         {QStringLiteral("/dev/zero"), fifo, m_dir.path(), m_dir.filePath("missing.KXO")}) {
        ScriptedPrompt prompt;
        TrendFileReader reader(prompt);
        ScannedTrendFile header;
        QVERIFY2(!reader.ScanTrendFile(path, header), qPrintable(path));
        QCOMPARE(shown(prompt), QStringList{"WARNING: TREND RECORDER DATA FILE ERROR!"});
    }
}

void TestTrendFile::fullRecordingIsTheLimit()
{
    Recording full;
    full.data.clear();
    // kMaxLines lines. Minutes, seconds and milliseconds are taken modulo their ranges, so every
    // time stays valid.
    for (int i = 0; i < TrendFileReader::kMaxLines; ++i)
        full.data << dataLine({double(i % 60), 0, 0, 0, 0, 0}, 10, (i / 60) % 60, i % 60, i % 1000);
    ScriptedPrompt prompt;
    TrendFileReader reader(prompt);
    ScannedTrendFile header;
    QVERIFY(reader.ScanTrendFile(writeFile(full.text()), header));
    // The limit itself is accepted.
    QCOMPARE(header.lines, 50000);

    // One line more than the recorder ever writes: the 50,001st is a data error.
    Recording over = full;
    over.data << full.data.last();
    const QByteArray text = over.text();
    // The text ends with CRLF right after the extra line, so the newline count equals that line's
    // number.
    const int lastLine = int(text.count('\n')); // the file ends with the 50,001st data line
    // The first scan showed nothing, so the prompt holds only this failure's message.
    QVERIFY(!reader.ScanTrendFile(writeFile(text), header));
    QCOMPARE(
        shown(prompt),
        QStringList{QStringLiteral("CONFIRMATION: Error Trend Recorder data , line : %1!").arg(lastLine)});
}

void TestTrendFile::loadGivesRowsWithTimes()
{
    ScriptedPrompt prompt;
    TrendFileReader reader(prompt);
    ScannedTrendFile header;
    const QString path = writeFile(Recording().text());
    QVERIFY(reader.ScanTrendFile(path, header));
    QList<int> lines;
    QList<QDateTime> times;
    QList<double> firstChannel;
    QList<int> percents;
    QVERIFY(reader.LoadTrendFile(
        path, header, 2, 3,
        [&](int line, const QDateTime& at, const TrendDataLine& row) {
            lines << line;
            times << at;
            firstChannel << row.values[0];
            return true;
        },
        [&](int percent) {
            percents << percent;
            return true;
        }));
    QCOMPARE(lines, (QList<int>{2, 3}));
    QCOMPARE(firstChannel, (QList<double>{59.5, 59.0}));
    // The time of day comes from the line's stamp.
    QCOMPARE(times.at(0).time(), QTime(12, 0, 0, 250));
    // The file stores no date, so the date is taken from the file's modification time.
    QCOMPARE(times.at(0).date(), QFileInfo(path).lastModified().date());
    QCOMPARE(percents.last(), 100);
}

void TestTrendFile::loadWithoutMillisecondsSpreadsLines()
{
    Recording old;
    old.data = {dataLine({1, 0, 0, 0, 0, 0}, 8, 0, 0, -1), dataLine({2, 0, 0, 0, 0, 0}, 8, 0, 5, -1),
                dataLine({3, 0, 0, 0, 0, 0}, 9, 30, 0, -1)};
    ScriptedPrompt prompt;
    TrendFileReader reader(prompt);
    ScannedTrendFile header;
    const QString path = writeFile(old.text());
    QVERIFY(reader.ScanTrendFile(path, header));
    // The data lines have no milliseconds, so the flag is clear and the load spaces lines evenly
    // instead of reading their stamps.
    QVERIFY(!header.milliseconds);
    QList<QTime> times;
    // The progress callback is left out here.
    QVERIFY(reader.LoadTrendFile(path, header, 1, 3, [&](int, const QDateTime& at, const TrendDataLine&) {
        times << at.time();
        return true;
    }));
    // Whatever the stamps say, lines are one millionth of a day apart from the first line's time.
    QCOMPARE(times, (QList<QTime>{QTime(8, 0, 0, 0), QTime(8, 0, 0, 86), QTime(8, 0, 0, 173)}));
}

void TestTrendFile::loadAbortsOnRequest()
{
    Recording many;
    many.data.clear();
    for (int i = 0; i < 500; ++i)
        many.data << dataLine({double(i % 60), 0, 0, 0, 0, 0}, 10, i / 60, i % 60, 0);
    ScriptedPrompt prompt;
    TrendFileReader reader(prompt);
    ScannedTrendFile header;
    const QString path = writeFile(many.text());
    QVERIFY(reader.ScanTrendFile(path, header));
    QCOMPARE(header.lines, 500);
    int rows = 0;
    // The load window's Abort arrives while the bar moves.
    QVERIFY(!reader.LoadTrendFile(
        path, header, 1, 500, [&](int, const QDateTime&, const TrendDataLine&) { return ++rows > 0; },
        [&](int percent) {
            if (percent >= 20)
                reader.requestAbort();
            return true;
        }));
    // The abort must stop the load within about ten rows of that point, and the load then returns
    // false.
    QVERIFY(rows >= 99 && rows < 110);
}

void TestTrendFile::save_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("targetExists");
    // 0 queues no answer, for rows where no question is expected.
    QTest::addColumn<int>("answer"); // to the replace question
    QTest::addColumn<int>("result");
    // The file name expected in the directory; empty means the target must be left as it was.
    QTest::addColumn<QString>("written");
    // A "%1" in a message is replaced with the target path in save().
    QTest::addColumn<QStringList>("messages");
    const QString extension =
        QStringLiteral("WARNING: The Extension specified does not match the trend recorder's file extension, "
                       "the program will "
                       "automatically update the specified extension to the correct extension.");
    QTest::newRow("new name") << "run1" << false << 0 << int(TrendRecordingSaver::Result::Saved) << "run1.KXO"
                              << QStringList();
    QTest::newRow("other extension") << "run1.txt" << false << 0 << int(TrendRecordingSaver::Result::Saved)
                                     << "run1.KXO" << QStringList{extension};
    // Even the right extension in lower case is replaced and warned about, so the match is
    // case-sensitive.
    QTest::newRow("lower-case extension")
        << "run1.kxo" << false << 0 << int(TrendRecordingSaver::Result::Saved) << "run1.KXO"
        << QStringList{extension};
    QTest::newRow("replace, yes") << "run1.KXO" << true << int(PromptAnswer::Yes)
                                  << int(TrendRecordingSaver::Result::Saved) << "run1.KXO"
                                  << QStringList{"WARNING: %1 already exists!\nDo you want to replace it?"};
    QTest::newRow("replace, no") << "run1.KXO" << true << int(PromptAnswer::No)
                                 << int(TrendRecordingSaver::Result::Declined) << ""
                                 << QStringList{"WARNING: %1 already exists!\nDo you want to replace it?"};
}

void TestTrendFile::save()
{
    QFETCH(QString, chosen);
    QFETCH(bool, targetExists);
    QFETCH(int, answer);
    QFETCH(int, result);
    QFETCH(QString, written);
    QFETCH(QStringList, messages);
    QTemporaryDir dir;
    const QByteArray recording = Recording().text();
    // The recorder's temporary file, which saveAs copies and must leave unchanged.
    const QString temporary = dir.filePath(QStringLiteral("KX300OSC.TMP"));
    QFile t(temporary);
    QVERIFY(t.open(QIODevice::WriteOnly) && t.write(recording) == recording.size());
    t.close();
    const QDateTime stamp(QDate(2026, 3, 1), QTime(8, 30));
    // setFileTime needs an open file, so it is reopened after the write. The saved copy must carry
    // this stamp.
    QVERIFY(t.open(QIODevice::ReadWrite) && t.setFileTime(stamp, QFileDevice::FileModificationTime));
    t.close();
    const QString target = dir.filePath(QStringLiteral("run1.KXO"));
    if (targetExists) {
        QFile old(target);
        // Marker content, so a declined replace can be told apart from one that went ahead.
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
    }
    ScriptedPrompt prompt;
    if (answer)
        prompt.queueAnswer(PromptAnswer(answer));
    TrendRecordingSaver saver(prompt);
    // chosen is a bare name, so it is joined to the test directory.
    QCOMPARE(int(saver.saveAs(temporary, dir.filePath(chosen))), result);
    QStringList expected;
    for (const QString& m : messages)
        expected << (m.contains(QLatin1String("%1")) ? m.arg(target) : m);
    QCOMPARE(shown(prompt), expected);
    QFile kept(temporary);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), recording); // the last recording is still there
    QFile out(target);
    // Nothing written: the target exists only if it existed before, and then it still holds the
    // marker.
    if (written.isEmpty()) {
        QCOMPARE(targetExists, out.exists());
        if (out.exists()) {
            QVERIFY(out.open(QIODevice::ReadOnly));
            QCOMPARE(out.readAll(), QByteArray("old"));
        }
    } else {
        // The corrected name must resolve to run1.KXO in the same directory.
        QCOMPARE(dir.filePath(written), target);
        QVERIFY(out.open(QIODevice::ReadOnly));
        QCOMPARE(out.readAll(), recording);
        QCOMPARE(QFileInfo(target).lastModified(), stamp);
    }
}

void TestTrendFile::saveOnFullDiskKeepsBothFiles()
{
    // A 16 KiB file system holding an earlier recording; the new one (about 40 KiB) cannot fit.
    QTemporaryDir dir;
    const QString mountPoint = dir.filePath(QStringLiteral("small"));
    QVERIFY(QDir().mkpath(mountPoint));
    // Mounting needs privileges, so the test is skipped rather than failed where it cannot mount.
    if (::mount("tmpfs", QFile::encodeName(mountPoint).constData(), "tmpfs", 0, "size=16k") != 0)
        QSKIP("mounting a small tmpfs is not allowed here");
    // Its destructor unmounts on every exit from the test, including a failed QVERIFY that returns
    // early. It is declared only after a successful mount.
    struct Unmount
    {
        QByteArray path;
        ~Unmount() { ::umount(path.constData()); }
    } unmount{QFile::encodeName(mountPoint)};

    Recording big;
    // 450 lines on top of the three defaults, each 90 bytes with CRLF, come to over 40,000 bytes.
    for (int i = 0; i < 450; ++i)
        big.data << dataLine({double(i % 60), 0, 0, 0, 0, 0}, 9, i / 60, i % 60, 0);
    const QByteArray recording = big.text();
    // More than twice the 16 KiB mount, so the copy is sure to run out of space.
    QVERIFY(recording.size() > 32 * 1024);
    const QString temporary = dir.filePath(QStringLiteral("KX300OSC.TMP"));
    QFile t(temporary);
    QVERIFY(t.open(QIODevice::WriteOnly) && t.write(recording) == recording.size());
    t.close();
    const QString target = mountPoint + QStringLiteral("/run1.KXO");
    const QByteArray earlier = Recording().text();
    QFile old(target);
    QVERIFY(old.open(QIODevice::WriteOnly) && old.write(earlier) == earlier.size());
    old.close();

    ScriptedPrompt prompt;
    // Yes to the replace question, so the saver really tries to overwrite.
    prompt.queueAnswer(PromptAnswer::Yes);
    TrendRecordingSaver saver(prompt);
    QCOMPARE(saver.saveAs(temporary, target), TrendRecordingSaver::Result::Failed);
    // The replace question comes first, so only the last message is checked.
    QCOMPARE(shown(prompt).last(), QStringLiteral("WARNING: Error saving Trend Recorder file!"));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), earlier);
    QFile kept(temporary);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), recording);
    // Nothing half-written is left behind next to it.
    QCOMPARE(QDir(mountPoint).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("run1.KXO")});
}

// Runs without a GUI. The .moc include is needed because the Q_OBJECT class is declared in this
// .cpp file.
QTEST_GUILESS_MAIN(TestTrendFile)
#include "tst_trendfile.moc"
