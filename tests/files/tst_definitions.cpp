/*
 * Tests the reading of drive definition files (.KXF) and their use. Covered are each reader
 * message, the case rule for section headers, the start-up folder scan that fills the firmware
 * list, the refusal of pipes, devices, folders and oversized files, activating and dropping a
 * definition on a ProgramMemory, and opening a project made for a definition firmware. Prompt
 * messages are compared as "KIND: text" lines. describe() turns a whole memory into lines, which
 * proves that a failed read or a scan leaves it unchanged. The usual order is scan, then
 * changeSelection, then ActivateDefinitionFile.
 */
#include "files/DefinitionFileReader.h"
#include "files/DefinitionFiles.h"
#include "files/DocumentState.h"
#include "files/FileCommands.h"
#include "files/FilePreferences.h"
#include "model/ProgramMemory.h"
#include "services/EventLog.h"
#include "services/ScriptedPrompt.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace kx;

namespace {

QString fixture(const QString& name)
{
    // KX_DEFINITIONS is the fixture folder given at build time.
    return QStringLiteral(KX_DEFINITIONS "/") + name;
}

// One line per message the prompt showed, as its kind name, ": " and its text. This gives messages
// such as "ERROR: 1024.KXF ...".
QStringList shownLines(const ScriptedPrompt& prompt)
{
    QStringList lines;
    for (const ScriptedPrompt::Shown& s : prompt.shown())
        lines << promptKindName(s.kind) + QStringLiteral(": ") + s.text;
    return lines;
}

// A missing code ends the test run with qFatal instead of handing back null.
ParameterRecord& record(ProgramMemory& memory, const char* code)
{
    ParameterRecord* r = memory.table.findCode(QLatin1String(code));
    if (!r)
        qFatal("no record %s", code);
    return *r;
}

// Every field of a record, so two program memories can be compared whole.
QString describe(const ParameterRecord& r)
{
    // Fields are joined with ';' and list fields with '|', so any changed field changes the line.
    QStringList parts{QString::number(r.ListNo),
                      QString(QLatin1Char(r.Group)),
                      QString(QLatin1Char(r.GroupSuffix)),
                      QString::number(r.Number),
                      QString::number(r.Register),
                      r.OptionTexts.join(QLatin1Char('|')),
                      r.Title,
                      r.Unit};
    for (float v : r.Values)
        parts << QString::number(double(v));
    for (const ModeFlags& m : r.OptionModes)
        parts << QStringLiteral("%1%2%3%4").arg(m[0]).arg(m[1]).arg(m[2]).arg(m[3]);
    parts << QString::number(double(r.Staging)) << QString::number(double(r.Default))
          << QString::number(double(r.Min)) << QString::number(double(r.Max))
          << QString::number(double(r.Scale))
          << QStringLiteral("%1%2%3%4")
                 .arg(r.ModeEnabled[0])
                 .arg(r.ModeEnabled[1])
                 .arg(r.ModeEnabled[2])
                 .arg(r.ModeEnabled[3])
          << QString::number(r.EditType) << QString::fromStdString(r.Firmware.to_string())
          << QStringLiteral("%1%2%3%4%5%6")
                 .arg(r.RunChangeable)
                 .arg(r.ClassSpecific)
                 .arg(r.RatingSpecific)
                 .arg(r.MonitorOnly)
                 .arg(r.AccessLevel)
                 .arg(r.ProgramModeOnly);
    return parts.join(QLatin1Char(';'));
}

// Only what is listed here is compared: every table record, every trend signal, then the reference
// unit and step and the case titles.
QStringList describe(const ProgramMemory& memory)
{
    QStringList lines;
    for (int i = 0; i < memory.table.count(); ++i)
        lines << describe(memory.table.at(i));
    for (int i = 0; i < memory.trendSignals.count(); ++i)
        lines << describe(memory.trendSignals.at(i));
    lines << memory.reference.Unit << QString::number(memory.reference.Step)
          << memory.caseTitles.join(QLatin1Char('|'));
    return lines;
}

// A folder holding copies of the named fixtures.
struct DefinitionFolder
{
    // The temporary folder and its copies are removed when the struct is destroyed. Copies keep
    // the fixture names, so messages name the same files.
    QTemporaryDir dir;
    explicit DefinitionFolder(const QStringList& names)
    {
        for (const QString& name : names)
            QFile::copy(fixture(name), dir.filePath(name));
    }
    QString path() const { return dir.path(); }
};

} // namespace

class TestDefinitions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readerChecks_data();
    void readerChecks();
    void sectionHeadersFollowTheCaseRule_data();
    void sectionHeadersFollowTheCaseRule();
    void malformedLineAnsweredOk();
    void validFileSays();
    void shippedExampleChecksOut();
    void startupScan();
    void refusesWhatIsNoDefinition();
    void startupScanSkipsWhatIsNoDefinition();
    void scanLeavesActiveFirmwareAlone();
    void activationAndDeactivation();
    void refusedActivationLeavesMemory();
    void brokenFileDropsEarlierActivation();
    void projectOfDefinitionFirmwareOpens();
};

// Each row is a fixture file and the exact messages the reader must show for it.
void TestDefinitions::readerChecks_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("messages");
    // The lambda puts the kind in front of each message, "CONFIRMATION: " where c() made it and
    // "ERROR: " otherwise. It then puts the file name where "\x01" stands. For example, e(" FLASH
    // NO. line Error...") in row "flash-seven-digits" becomes "ERROR: flash-seven-digits.KXF FLASH
    // NO. line Error...".
    auto row = [](const char* file, QStringList messages) {
        const QString name = QLatin1String(file) + QStringLiteral(".KXF");
        for (QString& m : messages)
            m = (m.startsWith(QLatin1String("CONFIRMATION: ")) ? QStringLiteral("CONFIRMATION: ")
                                                               : QStringLiteral("ERROR: ")) +
                name + m.mid(m.indexOf(QLatin1Char('\x01')) + 1);
        QTest::newRow(file) << name << messages;
    };
    // "\x01" marks where the file name goes.
    const char* n = "\x01";
    auto e = [n](const char* text) { return QString::fromLatin1(n) + QLatin1String(text); };
    auto c = [n](const char* text) {
        return QStringLiteral("CONFIRMATION: ") + QLatin1String(n) + QLatin1String(text);
    };
    // Texts are matched word for word with the reader's own spelling and punctuation.
    row("flash-seven-digits", {e(" FLASH NO. line Error, flash file not loaded!")});
    row("parameters-before-flash",
        {e(" Firmware Version Information must be set before parameter section!, flash file not loaded!")});
    row("parameters-before-name",
        {e(" FLASH NAME Information must be set before parameter section!, flash file not loaded!")});
    row("too-many-fields", {e(" To many variables in Parameter line 6 Error, flash file not loaded!")});
    row("too-few-fields", {e(" To few variables in Parameter line 6 Error, flash file not loaded!")});
    row("malformed-register", {e(" Variables Parameter line 6 Error, flash file not loaded!")});
    row("register-outside-map", {e(" Variables Parameter line 6 Error, flash file not loaded!")});
    row("min-above-max", {e(" Range check Error in line : 6, flash file not loaded!")});
    row("min-equals-max", {e(" Range check Error in line : 6, flash file not loaded!")});
    row("wrong-scale", {e(" Default value not in range in Line : 6, flash file not loaded!")});
    row("scale-keyword", {e(" Default value not in range in Line : 6, flash file not loaded!")});
    row("value-out-of-range", {e(" Default value not in range in Line : 6, flash file not loaded!")});
    row("number-for-list", {e(" Parameter is a Drop Down List in line : 6, flash file not loaded!")});
    row("list-for-number", {e(" Parameter is not a Drop Down List in line : 6, flash file not loaded!")});
    row("unknown-type", {e(" Unknown Type specified in Line : 6, flash file not loaded!")});
    row("unknown-line", {e(" Unknown Parameter line : 6, flash file not loaded!")});
    row("unknown-parameter", {e(" UNKNOWN PARAMETER : LIST D1-02 flash file not loaded!")});
    row("list-header", {e(" LIST HEADER DOES NOT MATCH : LIST C1-34 flash file not loaded!")});
    // List item errors end with "!" and lack the "flash file not loaded" suffix of the other
    // messages.
    row("list-item", {e(" LIST ITEM ERROR : LIST C1-34!")});
    row("list-identification", {e(" LIST ITEM IDENTIFICATION ERROR : LIST C1-34!")});
    row("list-order", {e(" LIST ERROR, NOT IN ASCENDING ORDER! : LIST C1-34!")});
    row("list-number-twice", {e(" LIST ERROR, NOT IN ASCENDING ORDER! : LIST C1-34!")});
    row("list-range", {e(" LIST ERROR, LIST ITEM NOT IN SPECIFIED RANGE! : LIST C1-34!")});
    row("list-too-long", {e(" MAX. NUMBER OF ITEMS EXCEEDED : LIST C1-34!")});
    row("list-default", {e(" DEFAULT VALUE NOT IN LIST : LIST C1-34!")});
    row("list-empty", {e(" LIST CONTAINS NO ITEMS : LIST C1-34!")});
    row("list-unfinished", {e(" Unexpected end of flash file! flash file not loaded!")});
    row("unknown-monitor", {e(" UNKNOWN MONITOR PARAMETER : LIST U1-40 flash file not loaded!")});
    row("default-out-of-range", {e(" Default value not in range in Line : 7, flash file not loaded!")});
    // A malformed default line is asked about rather than reported as an error.
    row("default-malformed", {c(" Error in line : 7!")});
    row("name-missing", {e(" FLASH NAME INFORMATION MISSING! flash file not loaded!")});
    row("flash-missing", {e(" Firmware Version MISSING! flash file not loaded!")});
    row("serial-max-below-min", {e(" Serial max < Serial min! flash file not loaded!")});
    row("serial-step-zero", {e(" Serial ref. step = 0! flash file not loaded!")});
    row("serial-step-wrong", {e(" Serial ref. step wrong 1,10,100,1000,10000! flash file not loaded!")});
    // The unit item is an upper-case E only.
    row("serial-unit-lower-case", {c(" Error in line : 6!")});
}

// Every fixture must be refused, show exactly its messages, and leave the memory as it was before
// reading.
void TestDefinitions::readerChecks()
{
    QFETCH(QString, file);
    QFETCH(QStringList, messages);
    ProgramMemory memory;
    const QStringList before = describe(memory);
    ScriptedPrompt prompt; // the malformed-line question gets the cautious Cancel
    DefinitionFileReader reader(memory, prompt);
    QVERIFY(!reader.read(fixture(file)));
    QCOMPARE(shownLines(prompt), messages);
    QCOMPARE(describe(memory), before);
}

void TestDefinitions::sectionHeadersFollowTheCaseRule_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("flashName"); // when the file is valid
    const QStringList start{QStringLiteral("[FLASH NO.]"), QStringLiteral("1024"),
                            QStringLiteral("[FLASH NAME]"), QStringLiteral("Pump")};
    // A C1-34 parameter line that the list header must follow, as the lower-case row below shows.
    const QString listLine = QStringLiteral("C1-34,Pump Carrier Frequency,,545,2,2,2,2,1,2,1,V,V,V,V,1,,0;");
    // Outside the three sections a header is upper-cased first.
    QTest::newRow("lower-case header after the flash number")
        << QStringList{QStringLiteral("[FLASH NO.]"), QStringLiteral("1024"), QStringLiteral("[flash name]"),
                       QStringLiteral("Pump")}
        << QStringList() << QStringLiteral("Pump");
    // Inside them it is a line of the section, with that section's meaning or message.
    QTest::newRow("in the name section: the name") << start + QStringList{QStringLiteral("[case title]")}
                                                   << QStringList() << QStringLiteral("[case title]");
    QTest::newRow("in the parameter section: a parameter line")
        << start + QStringList{QStringLiteral("[FLASH PARAMETERS]"), QStringLiteral("[flash monitor]")}
        << QStringList{QStringLiteral("ERROR: T.KXF Unknown Parameter line : 6, flash file not loaded!")}
        << QString();
    QTest::newRow("in the monitor section: a monitor line")
        << start + QStringList{QStringLiteral("[FLASH MONITOR]"), QStringLiteral("[default parameters]")}
        << QStringList{QStringLiteral("ERROR: T.KXF Unknown Parameter line : 6, flash file not loaded!")}
        << QString();
    QTest::newRow("list start written in lower case")
        << start + QStringList{QStringLiteral("[FLASH PARAMETERS]"), listLine, QStringLiteral("[list start]")}
        << QStringList{QStringLiteral(
               "ERROR: T.KXF LIST HEADER DOES NOT MATCH : LIST C1-34 flash file not loaded!")}
        << QString();
    // Written in upper case, a header ends those sections too.
    QTest::newRow("upper-case header ends the parameter section")
        << start + QStringList{QStringLiteral("[FLASH PARAMETERS]"), QStringLiteral("[DEFAULT PARAMETERS]"),
                               QStringLiteral("c1-18,90,90,90,90;")}
        << QStringList() << QStringLiteral("Pump");
}

void TestDefinitions::sectionHeadersFollowTheCaseRule()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, messages);
    QFETCH(QString, flashName);
    ProgramMemory memory;
    ScriptedPrompt prompt;
    DefinitionFileReader reader(memory, prompt);
    // readLines takes the file name used in messages. It must succeed exactly when no message is
    // expected.
    QCOMPARE(reader.readLines(lines, QStringLiteral("T.KXF")), messages.isEmpty());
    QCOMPARE(shownLines(prompt), messages);
    if (messages.isEmpty())
        QCOMPARE(reader.definition().FlashName, flashName);
}

void TestDefinitions::malformedLineAnsweredOk()
{
    // OK skips the line and reading goes on: the next default line is taken.
    ProgramMemory memory;
    ScriptedPrompt prompt;
    prompt.queueAnswer(PromptAnswer::Ok);
    DefinitionFileReader reader(memory, prompt);
    QVERIFY(reader.read(fixture(QStringLiteral("default-malformed.KXF"))));
    QCOMPARE(prompt.shown().size(), 1);
    QCOMPARE(prompt.shown().first().buttons, PromptButtons::OkCancel);
    QCOMPARE(reader.definition().defaults.size(), std::size_t(1));
    // Only the default line after the skipped one, number 19, is kept.
    QCOMPARE(reader.definition().defaults.front().Number, 19);
}

void TestDefinitions::validFileSays()
{
    ProgramMemory memory;
    ScriptedPrompt prompt;
    DefinitionFileReader reader(memory, prompt);
    // 1024.KXF is the full valid fixture. The counts below are what it holds.
    QVERIFY(reader.read(fixture(QStringLiteral("1024.KXF"))));
    QVERIFY(prompt.shown().isEmpty());
    const DriveDefinition& d = reader.definition();
    QCOMPARE(d.FlashNumber, 1024);
    QCOMPARE(d.FlashName, QStringLiteral("Pump"));
    QCOMPARE(d.Titles, (QStringList{"PUMP DRIVE", "TEST LINE 2"}));
    QCOMPARE(d.parameters.size(), std::size_t(3));
    QCOMPARE(d.optionListCount(), 1);
    QCOMPARE(d.monitors.size(), std::size_t(1));
    QCOMPARE(d.defaults.size(), std::size_t(1));
    QCOMPARE(d.reference.Register, 2);
    QCOMPARE(d.reference.SecondRegister, 3);
    QCOMPARE(d.reference.Maximum, 1800);
    QCOMPARE(d.reference.Step, 10);
    QCOMPARE(d.reference.Unit, QStringLiteral("RPM"));
    // Both flags must be set, since the fixture gives the reference itself.
    QVERIFY(d.reference.givenByFile);
    QVERIFY(d.reference.autoInitMode);
}

void TestDefinitions::shippedExampleChecksOut()
{
    ProgramMemory memory;
    ScriptedPrompt prompt;
    DefinitionFileReader reader(memory, prompt);
    // KX_EXAMPLE_DEFINITION is the example file given at build time. It must read without any
    // message.
    QVERIFY(reader.read(QStringLiteral(KX_EXAMPLE_DEFINITION)));
    QVERIFY(prompt.shown().isEmpty());
    QCOMPARE(reader.definition().FlashName, QStringLiteral("EXAMPLE ONLY"));
}

void TestDefinitions::startupScan()
{
    ProgramMemory memory;
    ScriptedPrompt prompt;
    const QString folder = fixture(QStringLiteral("scan"));
    // A missing folder is no error; the same file in a later folder is not added twice.
    QCOMPARE(ScanDefinitionFiles(memory, prompt, {folder, QStringLiteral("/nonexistent/kx"), folder}), 2);
    // Seven entries: the five built-in ones (indexes 0 to 4) and the two added files.
    QCOMPARE(memory.firmwareList.count(), 7);
    // The flash number is shown divided by 100 with two decimals, then the name: 300 gives "3.00"
    // and 1024 gives "10.24".
    QCOMPARE(memory.firmwareList.text(5),
             QStringLiteral("3.00 Three Hundred")); // 0200 is the maker's, 0301 says 302
    QCOMPARE(memory.firmwareList.flashNumber(5), 300);
    QCOMPARE(memory.firmwareList.text(6), QStringLiteral("10.24 PUMP")); // names compared in upper case
    // The path keeps the file's lower-case extension as it is in the folder.
    QCOMPARE(memory.firmwareList.definitionFile(6), folder + QStringLiteral("/1024.kxf"));
    // The broken file is reported each time it is examined.
    QCOMPARE(
        shownLines(prompt),
        QStringList(2, QStringLiteral("ERROR: 0400.KXF Firmware Version MISSING! flash file not loaded!")));
}

namespace {
// A pipe, a device, a folder and a sparse file one byte larger than any definition: none of them
// may be read (a pipe would block, the device and the large file would exhaust memory).
QStringList notDefinitions(const QTemporaryDir& dir)
{
    const QString fifo = dir.filePath(QStringLiteral("0500.KXF"));
    const QString large = dir.filePath(QStringLiteral("0600.KXF"));
    const QString device = dir.filePath(QStringLiteral("0700.KXF"));
    const QString folder = dir.filePath(QStringLiteral("0800.KXF"));
    // The FIFO, the /dev/zero link and the folder each carry a definition-style name, so only
    // their kind sets them apart. Any failure ends the run.
    if (::mkfifo(QFile::encodeName(fifo).constData(), 0600) != 0 ||
        !QFile::link(QStringLiteral("/dev/zero"), device) || !QDir().mkdir(folder))
        qFatal("cannot make the fixtures");
    QFile file(large);
    // The file starts like a definition, and resize grows it to one byte past kMaxFileSize without
    // writing that data.
    if (!file.open(QIODevice::WriteOnly) || !file.write("[FLASH NO.]\r\n600\r\n") ||
        !file.resize(DefinitionFileReader::kMaxFileSize + 1))
        qFatal("cannot make %s", qPrintable(large));
    return {fifo, large, device, folder};
}
} // namespace

void TestDefinitions::refusesWhatIsNoDefinition()
{
    QTemporaryDir dir;
    // Each path gets a fresh memory and prompt, so every one must give exactly one FILE ERROR with
    // its own name.
    for (const QString& path : notDefinitions(dir)) {
        ProgramMemory memory;
        ScriptedPrompt prompt;
        DefinitionFileReader reader(memory, prompt);
        QVERIFY2(!reader.read(path), qPrintable(path));
        QCOMPARE(shownLines(prompt), QStringList{QStringLiteral("ERROR: ") + QFileInfo(path).fileName() +
                                                 QStringLiteral(" FILE ERROR!")});
    }
}

void TestDefinitions::startupScanSkipsWhatIsNoDefinition()
{
    QTemporaryDir dir;
    notDefinitions(dir);
    // One valid file beside the four others shows that the scan goes on past them.
    QVERIFY(QFile::copy(fixture(QStringLiteral("scan/0300.KXF")), dir.filePath(QStringLiteral("0300.KXF"))));
    ProgramMemory memory;
    ScriptedPrompt prompt;
    QCOMPARE(ScanDefinitionFiles(memory, prompt, {dir.path()}), 1);
    QCOMPARE(memory.firmwareList.text(memory.firmwareList.count() - 1), QStringLiteral("3.00 Three Hundred"));
    // Unlike a direct read, the scan passes over these paths without any message.
    QVERIFY(prompt.shown().isEmpty());
}

void TestDefinitions::scanLeavesActiveFirmwareAlone()
{
    // Examining files must not hand their reference unit to a built-in Hz firmware.
    ProgramMemory memory;
    // Built-in firmware 4, whose reference unit is Hz.
    QVERIFY(memory.changeSelection(4, 1));
    const QStringList before = describe(memory);
    ScriptedPrompt prompt;
    DefinitionFolder folder({QStringLiteral("1024.KXF")});
    QCOMPARE(ScanDefinitionFiles(memory, prompt, {folder.path()}), 1);
    QCOMPARE(memory.reference.Unit, QStringLiteral("Hz"));
    QCOMPARE(describe(memory), before);
}

void TestDefinitions::activationAndDeactivation()
{
    ProgramMemory builtIn;
    // A memory on built-in firmware 4 with drive type 21, used as the snapshot that deactivation
    // must restore.
    QVERIFY(builtIn.changeSelection(4, 21));

    ProgramMemory memory;
    ScriptedPrompt prompt;
    DefinitionFolder folder({QStringLiteral("1024.KXF")});
    QCOMPARE(ScanDefinitionFiles(memory, prompt, {folder.path()}), 1);
    // Entry 5 is the scanned file, since the built-in entries take indexes 0 to 4.
    QVERIFY(memory.changeSelection(5, 21));
    QVERIFY(ActivateDefinitionFile(memory, prompt, 5));
    QVERIFY(prompt.shown().isEmpty());

    // The expected titles, limits, option lists, values and reference all come from 1024.KXF.
    auto check = [&memory] {
        const ParameterRecord& frequency = record(memory, "Cn-02");
        QCOMPARE(frequency.Title, QStringLiteral("Maximum Pump Frequency"));
        QCOMPARE(frequency.Max, 120.0f);
        QCOMPARE(memory.value(frequency), 70.0f);
        QVERIFY(memory.isActive(frequency)); // active for the very entry that defines it
        const ParameterRecord& carrier = record(memory, "Cn-34");
        QCOMPARE(carrier.OptionTexts, (QStringList{"01-4.0 KHz", "02-8.0 KHz"}));
        QCOMPARE(carrier.OptionModes.at(1), (ModeFlags{true, true, false, false}));
        QCOMPARE(memory.value(carrier), 2.0f);
        QCOMPARE(memory.value(record(memory, "Cn-18")), 90.0f);
        QCOMPARE(record(memory, "Cn-39").Min, 300.0f); // the 400 V class floor the keyword stands for
        QCOMPARE(memory.trendSignals.at(2).Title, QStringLiteral("Pump Speed"));
        QCOMPARE(memory.reference.Unit, QStringLiteral("RPM"));
        QCOMPARE(memory.reference.Step, 10);
        QCOMPARE(memory.caseTitles.first(), QStringLiteral("PUMP DRIVE"));
    };
    check();
    // New keeps the firmware and so the definition.
    memory.setValue(record(memory, "Cn-02"), 55.0f);
    memory.ResetProgramMemory(false);
    check();

    // Another firmware chosen: the built-in tables come back exactly, also through a reset that
    // keeps the option lists (the drive selection's fallback does that).
    QVERIFY(memory.changeSelection(4, 21));
    QCOMPARE(describe(memory), describe(builtIn));
    // Choosing a built-in firmware also drops the read definition.
    QVERIFY(!memory.definition);
    QVERIFY(memory.changeSelection(5, 21));
    QVERIFY(ActivateDefinitionFile(memory, prompt, 5));
    // The selection is set by hand to built-in firmware 4 before the reset, which takes the
    // fallback path that keeps the option lists.
    memory.selection.FirmwareIndex = 4;
    memory.selection.FlashNumber = 4;
    memory.ResetProgramMemory(false);
    QCOMPARE(describe(memory), describe(builtIn));
}

void TestDefinitions::refusedActivationLeavesMemory()
{
    // A file broken after the start-up scan is refused at activation; memory stays as the reset left it.
    ProgramMemory memory;
    ScriptedPrompt prompt;
    DefinitionFolder folder({QStringLiteral("1024.KXF")});
    QCOMPARE(ScanDefinitionFiles(memory, prompt, {folder.path()}), 1);
    // The file is replaced under its own name, so the scanned entry now points at broken content.
    QFile::remove(folder.dir.filePath(QStringLiteral("1024.KXF")));
    QVERIFY(QFile::copy(fixture(QStringLiteral("value-out-of-range.KXF")),
                        folder.dir.filePath(QStringLiteral("1024.KXF"))));
    QVERIFY(memory.changeSelection(5, 1));
    // The snapshot is taken after changeSelection, since activation may change nothing past this
    // reset.
    const QStringList reset = describe(memory);
    QVERIFY(!ActivateDefinitionFile(memory, prompt, 5));
    QCOMPARE(shownLines(prompt),
             QStringList{"ERROR: 1024.KXF Default value not in range in Line : 6, flash file not loaded!"});
    QCOMPARE(describe(memory), reset);
    QVERIFY(!ActivateDefinitionFile(memory, prompt, 2)); // built-in entries have no file
}

void TestDefinitions::brokenFileDropsEarlierActivation()
{
    // Active once, then broken on disk: the next activation fails and the old reading goes too.
    ProgramMemory builtIn;
    QVERIFY(builtIn.changeSelection(4, 1));
    ProgramMemory memory;
    ScriptedPrompt prompt;
    DefinitionFolder folder({QStringLiteral("1024.KXF")});
    QCOMPARE(ScanDefinitionFiles(memory, prompt, {folder.path()}), 1);
    QVERIFY(memory.changeSelection(5, 1));
    QVERIFY(ActivateDefinitionFile(memory, prompt, 5));
    // Removing the file after a successful activation makes the next activation fail.
    QFile::remove(folder.dir.filePath(QStringLiteral("1024.KXF")));
    // Reselecting entry 5 comes before the failed activation, as in the other activation tests.
    QVERIFY(memory.changeSelection(5, 1));
    QVERIFY(!ActivateDefinitionFile(memory, prompt, 5));
    QVERIFY(!memory.definition);
    // With the definition gone, the unit and tables are those of the built-in firmware again.
    QCOMPARE(memory.reference.Unit, QStringLiteral("Hz"));
    QCOMPARE(record(memory, "Cn-02").Title, record(builtIn, "Cn-02").Title);
    QCOMPARE(record(memory, "Cn-34").OptionTexts, record(builtIn, "Cn-34").OptionTexts);
}

void TestDefinitions::projectOfDefinitionFirmwareOpens()
{
    ProgramMemory memory;
    ScriptedPrompt prompt;
    DefinitionFolder folder({QStringLiteral("1024.KXF")});
    QCOMPARE(ScanDefinitionFiles(memory, prompt, {folder.path()}), 1);
    const QString project = folder.dir.filePath(QStringLiteral("pump.KX3"));
    QFile file(project);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The project names flash 1024 and sets three values. The text after "Cn-34=1;" must not stop
    // the line from being read.
    file.write("[DRIVE TYPE]\r\n4001\r\n[FLASH NO.]\r\n1024\r\n[PARAMETERS KX300]\r\n"
               "Cn-02=80.0;\r\nCn-34=1;              Carrier\r\nCn-03=300.0;\r\n");
    file.close();

    EventLog log;
    FilePreferences preferences;
    // The overview after loading is turned off, so the open shows nothing beyond its own prompts.
    preferences.OverviewAfterFileLoad = false;
    DocumentState document;
    FileCommands commands(memory, prompt, log, preferences, document, nullptr);
    QVERIFY(commands.OpenPath(project, OpenKind::Project));
    QVERIFY(prompt.shown().isEmpty());
    // Opening the project switches the selection to the scanned definition entry and its drive
    // type.
    QCOMPARE(memory.selection.FirmwareIndex, 5);
    QCOMPARE(memory.selection.FlashNumber, 1024);
    QCOMPARE(memory.selection.DriveTypeCode, 21);
    QCOMPARE(record(memory, "Cn-02").Title, QStringLiteral("Maximum Pump Frequency"));
    QCOMPARE(memory.value(record(memory, "Cn-02")), 80.0f);
    QCOMPARE(memory.value(record(memory, "Cn-34")), 1.0f);
    QCOMPARE(memory.value(record(memory, "Cn-03")), 300.0f);
    QCOMPARE(memory.value(record(memory, "Cn-18")), 90.0f); // no line: the definition's default
}

// No widgets are used, so the GUI-less main is enough.
QTEST_GUILESS_MAIN(TestDefinitions)
#include "tst_definitions.moc"
