/*
 * Exercises the project-file layer from the byte codec up to the user-facing file commands. The
 * codec, the writer's line formatting and file layout, and the reader's section parsing are
 * checked first, each in isolation. Open, save and history are then driven through FileCommands.
 * Each test builds fresh objects, usually a Rig that wires memory, a scripted prompt, a log with a
 * fixed clock, preferences, document state and a settings-backed history the way the commands
 * expect. It then compares the prompt's message list, file bytes, memory values and document
 * flags. ScriptedPrompt hands out queued answers and file names in the order the code asks, so
 * each test queues them in exactly that order.
 */
#include "DiskFaults.h"
#include "files/DocumentState.h"
#include "files/FileCommands.h"
#include "files/FileHistory.h"
#include "files/FilePreferences.h"
#include "files/ProjectFileReader.h"
#include "files/ProjectFileWriter.h"
#include "files/Windows1252Codec.h"
#include "model/ProgramMemory.h"
#include "model/ValueConventions.h"
#include "services/EventLog.h"
#include "services/ScriptedPrompt.h"
#include "services/SettingsStore.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <sys/stat.h>

using namespace kx;

namespace {

// Prefixes the name with the fixture folder given at build time as KX_FIXTURES. The file is not
// checked, so tests can also build paths to files that do not exist, such as no-such-file.KX3.
QString fixture(const QString& name)
{
    return QStringLiteral(KX_FIXTURES "/") + name;
}

// "KIND: text" for every message shown so far.
QStringList shownLines(const ScriptedPrompt& prompt)
{
    // One entry per shown message, in the order shown, so a whole prompt history can be compared
    // with one QCOMPARE against a QStringList.
    QStringList lines;
    for (const ScriptedPrompt::Shown& s : prompt.shown())
        lines << promptKindName(s.kind) + QStringLiteral(": ") + s.text;
    return lines;
}

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file reads as an empty array, so a content comparison fails instead
    // of the helper aborting.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // On failure QVERIFY returns only from this helper; the calling test keeps running and reports
    // the failure recorded here.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

ParameterRecord& record(ProgramMemory& memory, const char* code)
{
    // The lookup takes the code text, for example "An-01". The returned reference points into
    // memory.table, so edits through it change the memory's own record.
    ParameterRecord* r = memory.table.findCode(QString::fromLatin1(code));
    Q_ASSERT(r);
    return *r;
}

// The pieces the main window hands to the file commands, in one place.
struct Rig
{
    // Members are built in declaration order: dir must exist before store takes a path inside it,
    // and store before history, which is built on *store. Destruction runs in reverse, so history
    // goes before the store it uses.
    QTemporaryDir dir;
    ProgramMemory memory;
    ScriptedPrompt prompt;
    EventLog log;
    FilePreferences preferences;
    DocumentState document;
    // The settings file lives in the temporary folder, so each Rig starts with an empty history
    // that nothing from another test can reach.
    std::unique_ptr<SettingsStore> store{new SettingsStore(dir.filePath(QStringLiteral("kx.ini")))};
    FileHistory history{*store};
    FileCommands::Hooks hooks;
    // Each hook below appends its name here, so a test can check both which windows the commands
    // opened and in what order.
    QStringList calls; // hooks in the order they ran

    Rig()
    {
        // A fixed clock and fixed separators make every log line the same on each run and in any
        // locale, so tests compare whole log lines.
        log.setClock([] { return QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)); });
        log.setSeparators(QLatin1Char('/'), QLatin1Char(':'));
        // Only these three hooks get recorders here; tests that need isBusy,
        // activateDefinitionFile or editProjectInformation set them on rig.hooks themselves.
        hooks.openOverview = [this] { calls << QStringLiteral("overview"); };
        hooks.showProjectInformation = [this](const ProjectInformation&) {
            calls << QStringLiteral("information");
        };
        hooks.offerBackupDownload = [this] { calls << QStringLiteral("download"); };
    }
    FileCommands commands()
    {
        // Hands the commands the Rig's own objects, so effects land in rig.memory, rig.document
        // and rig.history. Tests that change rig.hooks call commands() again after the change.
        return FileCommands(memory, prompt, log, preferences, document, &history, hooks);
    }
    QString path(const QString& name) const { return dir.filePath(name); }
};

} // namespace

// QtTest runs the private slots in declaration order. Each slot ending in _data supplies the rows
// for the slot of the same name without the suffix, which then runs once per row.
class TestFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void codec_data();
    void codec();
    void codecRoundTripsEveryByte();

    void parameterLines_data();
    void parameterLines();
    void valueFieldAtEveryScale();
    void fileLayout();
    void advancedParametersNeedAdvancedAccess();
    void unknownListValueKeepsPreviousFile();
    void disabledOptionIsWrittenAfterWarning();
    void failedWriteKeepsPreviousFile();
    void missingFolderIsFileError();

    void readerCases_data();
    void readerCases();
    void readerTakesHeaderAndInformation();
    void readerLimitsInformation();
    void applyPutsValuesInStagingOnly();
    void unreadableFileIsFileError();
    void readerRefusesWhatIsNoProjectFile_data();
    void readerRefusesWhatIsNoProjectFile();

    void roundTrip_data();
    void roundTrip();

    void openTakesOverTheFile();
    void openSwitchesStandardSoftware_data();
    void openSwitchesStandardSoftware();
    void openRefusals_data();
    void openRefusals();
    void cancelledApplyLeavesMemoryAsItWas();
    void definitionFileSeam();
    void openBackupLeavesDocument();
    void reopenHistory();

    void saveAsExtensionRules_data();
    void saveAsExtensionRules();
    void saveAsReplaceRule();
    void saveUsesCurrentFile();
    void failedSaveKeepsFileAndFlags_data();
    void failedSaveKeepsFileAndFlags();
    void projectInformationOnlyWhenAccepted();

    void historyButtons();
};

void TestFiles::codec_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    // Each row pairs file bytes with the text they must decode to; codec() checks both directions.
    QTest::newRow("ascii") << QByteArray("An-01=60.00;") << QStringLiteral("An-01=60.00;");
    QTest::newRow("latin-1 range") << QByteArray("\xe9\xfc\xb0") << QStringLiteral("\u00e9\u00fc\u00b0");
    QTest::newRow("euro and quotes") << QByteArray("\x80\x93\x94") << QStringLiteral("\u20ac\u201c\u201d");
    // A byte with no assigned character still maps one to one, to the code point of the same
    // value, so nothing is lost on the way back.
    QTest::newRow("unassigned byte") << QByteArray("\x81") << QStringLiteral("\u0081");
}

void TestFiles::codec()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    // Decoding and then encoding are checked on the same row, so every row is a round trip in both
    // directions.
    QCOMPARE(Windows1252Codec::decode(bytes), text);
    QCOMPARE(Windows1252Codec::encode(text), bytes);
}

void TestFiles::codecRoundTripsEveryByte()
{
    // All 256 byte values in a row, unassigned ones included.
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    // The round trip must give back every byte, so decode never merges two bytes into one
    // character.
    QCOMPARE(Windows1252Codec::encode(Windows1252Codec::decode(all)), all);
    QCOMPARE(Windows1252Codec::encode(QStringLiteral("\u03a9x")), QByteArray("?x"));
}

void TestFiles::parameterLines_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<float>("value");
    QTest::addColumn<int>("firmware");
    QTest::addColumn<QString>("line");
    // The expected line is the code, '=', a value field padded to 15 columns ("60.00;" plus 9
    // blanks), then the unit padded to 7 columns ("Hz" plus 5 blanks) and the title. The decimal
    // places follow the scale: 2 at scale 100, 1 at 10, 0 at 1.
    QTest::newRow("scale 100") << "An-01" << 60.0f << 0 << "An-01=60.00;         Hz     Frequency Command 1";
    QTest::newRow("negative, scale 10")
        << "Bn-06" << -100.0f << 0 << "Bn-06=-100.0;        %      Voltage Analog Input Bias (VIN)";
    QTest::newRow("scale 1") << "Bn-41" << 1440.0f << 3 << "Bn-41=1440;          Hz     Pulse Input Scale";
    // Scale 1000 keeps three decimals, so 5.7324 is written as 5.732.
    QTest::newRow("scale 1000") << "Cn-12" << 5.7324f << 0
                                << "Cn-12=5.732;         Ohm    Line-to-Line Resistance of Motor";
    // A list parameter writes its option number without decimals, then its padded title and " - "
    // followed by the option text.
    QTest::newRow("list, title padded")
        << "Cn-34" << 2.0f << 0 << "Cn-34=2;                    Carrier Frequency Setting      - 02-5.0 KHz";
    // The option text is cut to its first 40 characters, which ends this one at "during ac".
    QTest::newRow("list, option cut to 40") << "Sn-40" << 2.0f << 4
                                            << "Sn-40=2;                    PG-Speed Control Function      - "
                                               "02-With speed control (no int. during ac";
}

void TestFiles::valueFieldAtEveryScale()
{
    // The file writes a value as pages and listings show it.
    ProgramMemory memory;
    // A copy, not a reference, so changing Scale below leaves the table's record alone.
    ParameterRecord r = record(memory, "Cn-57");
    // Scales 5 and 500 are not powers of ten; valueField must still agree with numberText for
    // them.
    for (const float scale : {1.0f, 10.0f, 100.0f, 1000.0f, 10000.0f, 5.0f, 500.0f}) {
        r.Scale = scale;
        // The field must be exactly what numberText shows plus ';', left-justified to 15 columns,
        // so the file and the pages show the same digits.
        QCOMPARE(ProjectFileWriter::valueField(r, 1.23456f),
                 (numberText(1.23456f, scale) + QLatin1Char(';')).leftJustified(15));
    }
    r.Scale = 1000.0f;
    // At scale 1000 the value 1.23456 rounds to three decimals: "1.235;".
    QCOMPARE(ProjectFileWriter::valueField(r, 1.23456f).trimmed(), QStringLiteral("1.235;"));
}

void TestFiles::parameterLines()
{
    QFETCH(QString, code);
    QFETCH(float, value);
    QFETCH(int, firmware);
    QFETCH(QString, line);
    ProgramMemory memory;
    // The firmware index comes from the row, with drive type 1; changeSelection must accept the
    // pair before values are set.
    QVERIFY(memory.changeSelection(firmware, 1));
    ScriptedPrompt prompt;
    memory.setValue(record(memory, code.toLatin1().constData()), value);
    ProjectFileWriter writer(memory, prompt);
    // Without project information only the header and parameter lines are composed. An empty
    // result would mean the writer aborted.
    const auto lines = writer.composeLines(nullptr);
    QVERIFY(lines);
    // Anchoring at the start with "code=" picks the parameter's own line, so a title or option
    // text that contains the code cannot match.
    const QStringList matching =
        lines->filter(QRegularExpression(QLatin1Char('^') + code + QLatin1Char('=')));
    QCOMPARE(matching.size(), 1);
    QCOMPARE(matching.first(), line);
    // Values inside their range and option lists raise no message at all.
    QVERIFY(prompt.shown().isEmpty());
}

void TestFiles::fileLayout()
{
    Rig rig;
    // Firmware 2 with drive type 22; the header below expects this selection to be written as
    // drive type 4002 and flash number 2.
    QVERIFY(rig.memory.changeSelection(2, 22));
    ProjectInformation information;
    information.ProjectName = QStringLiteral("Pump \u00e9tage 4");
    information.UserName = QStringLiteral("Ann");
    information.InfoLines = QStringList{QStringLiteral("one"), QString(), QStringLiteral("three")};
    ProjectFileWriter writer(rig.memory, rig.prompt);
    // setDate fixes the written date. The expected bytes format it with the system locale's short
    // format, so the test passes in any locale.
    writer.setDate(QDate(2026, 1, 2));
    const QString path = rig.path(QStringLiteral("layout.KX3"));
    QVERIFY(writer.WriteProjectFile(path, &information));

    const QByteArray bytes = readBytes(path);
    // Sections appear in a fixed order: file info, drive type, flash number, parameters. Each
    // header is followed by an empty line and the first parameter line comes right after the
    // parameters header.
    const QByteArray head = "[FILE INFO]\r\n\r\nFILE TYPE  : Norvik KX300 FILE 2.10.00\r\nDATE       : " +
                            QLocale::system().toString(QDate(2026, 1, 2), QLocale::ShortFormat).toLatin1() +
                            "\r\nMODE       : Basic Parameter Set\r\n\r\n[DRIVE TYPE]\r\n\r\n4002\r\n\r\n"
                            "[FLASH NO.]\r\n\r\n2\r\n\r\n[PARAMETERS KX300]\r\n\r\nAn-01=0.00;";
    QVERIFY2(bytes.startsWith(head), bytes.left(300).constData());
    // The information sections close the file. An empty information line stays an empty CR LF
    // line, so line positions are kept.
    QVERIFY(bytes.endsWith("\r\n\r\n[PROJECT NAME]\r\nPump \xe9tage 4\r\n[USER NAME]\r\nAnn\r\n\r\n[INFO]\r\n"
                           "one\r\n\r\nthree\r\n"));
    // CR LF line ends can only ever give "\r\n\r\n", which does not contain "\n\n"; a single bare
    // LF line end next to another line end would produce it.
    QVERIFY(!bytes.contains("\n\n")); // every line ends in CR LF
    // One parameter line per active parameter, in table order.
    int active = 0;
    // Counts the parameters the memory reports active under this selection, to compare with the
    // number of parameter lines in the file.
    for (int i = 0; i < rig.memory.table.count(); ++i)
        active += rig.memory.isActive(rig.memory.table.at(i)) ? 1 : 0;
    const QStringList lines = ProjectFileReader::splitLines(Windows1252Codec::decode(bytes));
    // Matches lines of the groups A, B, C and S followed by two digits and '='; the count must
    // equal the active count, so inactive parameters are never written.
    QCOMPARE(lines.filter(QRegularExpression(QStringLiteral("^[ABCS]n-\\d\\d="))).size(), active);
}

void TestFiles::advancedParametersNeedAdvancedAccess()
{
    ProgramMemory memory;
    ScriptedPrompt prompt;
    // Raising the access level of Bn-06 to 1 hides it from a basic-mode file.
    record(memory, "Bn-06").AccessLevel = 1;
    ProjectFileWriter writer(memory, prompt);
    QVERIFY(writer.composeLines(nullptr)->filter(QStringLiteral("Bn-06=")).isEmpty());
    QVERIFY(writer.composeLines(nullptr)->contains(QStringLiteral("MODE       : Basic Parameter Set")));
    // In advanced mode the same parameter is written and the MODE line in the header changes with
    // it.
    writer.setAdvancedAccess(true);
    QCOMPARE(writer.composeLines(nullptr)->filter(QStringLiteral("Bn-06=")).size(), 1);
    QVERIFY(writer.composeLines(nullptr)->contains(QStringLiteral("MODE       : Advanced Parameter Set")));
}

void TestFiles::unknownListValueKeepsPreviousFile()
{
    Rig rig;
    const QString path = rig.path(QStringLiteral("keep.KX3"));
    writeBytes(path, "previous contents\r\n");
    ParameterRecord& carrier = record(rig.memory, "Cn-34");
    // 9 is not among Cn-34's option numbers, so the writer cannot find a text for it and aborts.
    rig.memory.setValue(carrier, 9.0f);
    int beeps = 0;
    ProjectFileWriter writer(rig.memory, rig.prompt);
    // The beep is counted through the callback, so the test can check that the abort beeps once.
    writer.setBeep([&beeps] { ++beeps; });
    QVERIFY(!writer.WriteProjectFile(path, nullptr));
    // The message names the parameter by its ListNo.
    QCOMPARE(shownLines(rig.prompt),
             QStringList{QStringLiteral("WARNING: PARAMETER SETTING NOT FOUND LIST NO ") +
                         QString::number(carrier.ListNo) + QStringLiteral(" OPERTATION ABORTED!")});
    QCOMPARE(beeps, 1);
    // An aborted write leaves the previous contents byte for byte.
    QCOMPARE(readBytes(path), QByteArray("previous contents\r\n"));
    // No temporary file left behind either.
    QCOMPARE(QDir(rig.dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"keep.KX3"});
}

// A list parameter with an option that the current control method does not allow (the
// built-in lists allow every option under V/F, so one is switched off here).
static std::pair<ParameterRecord*, int> disabledOption(ProgramMemory& memory)
{
    // OptionModes is indexed first by option index, then by control method; clearing one flag
    // turns that option off under the memory's current control method only.
    ParameterRecord& carrier = record(memory, "Cn-34");
    const int option = 1; // "02-5.0 KHz"
    carrier.OptionModes[std::size_t(option)][std::size_t(memory.selection.ControlMethod)] = false;
    // Returns the option's index in OptionTexts, not its option number; callers turn it into a
    // value with optionNumber.
    return {&carrier, option};
}

void TestFiles::disabledOptionIsWrittenAfterWarning()
{
    ProgramMemory memory;
    const auto [found, option] = disabledOption(memory);
    QVERIFY(found);
    // The value stored is the number parsed from the option text, not its index.
    memory.setValue(*found, float(optionNumber(found->OptionTexts.at(option))));
    ScriptedPrompt prompt;
    int beeps = 0;
    ProjectFileWriter writer(memory, prompt);
    writer.setBeep([&beeps] { ++beeps; });
    // A disabled option only warns: composeLines still returns the lines.
    const auto lines = writer.composeLines(nullptr);
    QVERIFY(lines);
    // The warning names the group letter followed by "n NO. " and the ListNo, and is shown once
    // together with one beep.
    QCOMPARE(shownLines(prompt), QStringList{QStringLiteral("WARNING: PARAMETER SETTING DISABLED : ") +
                                             QLatin1Char(found->Group) + QStringLiteral("n NO. ") +
                                             QString::number(found->ListNo)});
    QCOMPARE(beeps, 1);
    const QString code = parameterCodeText(found->Group, 'n', found->Number);
    // The written line still carries the disabled option's text, cut to 40 characters like any
    // other option.
    QVERIFY(lines->filter(code + QLatin1Char('=')).first().endsWith(found->OptionTexts.at(option).left(40)));
}

void TestFiles::failedWriteKeepsPreviousFile()
{
    // The folder vanishes while the file is being written: the previous file comes through
    // untouched (moved along with its folder) and the user is told.
    Rig rig;
    const QString folder = rig.path(QStringLiteral("out"));
    const QString moved = rig.path(QStringLiteral("moved"));
    QVERIFY(QDir().mkpath(folder));
    writeBytes(folder + QStringLiteral("/p.KX3"), "previous contents\r\n");
    const auto [found, option] = disabledOption(rig.memory);
    QVERIFY(found);
    // A disabled option makes the writer beep half-way without stopping: the moment to pull the
    // folder away.
    rig.memory.setValue(*found, float(optionNumber(found->OptionTexts.at(option))));
    ProjectFileWriter writer(rig.memory, rig.prompt);
    // The beep comes while the file is being written, so moving the folder here takes the target
    // folder away in mid-write.
    writer.setBeep([&] { QVERIFY(QDir().rename(folder, moved)); });
    // The write must fail because its folder is gone, and the last message is the writer's file
    // error.
    QVERIFY(!writer.WriteProjectFile(folder + QStringLiteral("/p.KX3"), nullptr));
    QCOMPARE(shownLines(rig.prompt).last(), QStringLiteral("WARNING: FILE ERROR!"));
    // The old file came along with its folder, unchanged.
    QCOMPARE(readBytes(moved + QStringLiteral("/p.KX3")), QByteArray("previous contents\r\n"));
    // Nothing is created again under the old folder path.
    QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/p.KX3")));
}

void TestFiles::missingFolderIsFileError()
{
    Rig rig;
    ProjectFileWriter writer(rig.memory, rig.prompt);
    // The parent folder does not exist. The writer alone shows the bare file error, while
    // FileCommands add the path and the system's reason below it.
    QVERIFY(!writer.WriteProjectFile(rig.path(QStringLiteral("gone/p.KX3")), nullptr));
    QCOMPARE(shownLines(rig.prompt), QStringList{QStringLiteral("WARNING: FILE ERROR!")});
}

void TestFiles::readerCases_data()
{
    using Answers = QList<PromptAnswer>;
    QTest::addColumn<QString>("file");
    // apply is the second argument of ReadProjectFile: false runs a checking pass only, true also
    // stores the values.
    QTest::addColumn<bool>("apply");
    QTest::addColumn<Answers>("answers");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("messages");
    const Answers none;
    // Builds an answer list from a brace list; it only shares its name with the "ok" column.
    const auto ok = [](std::initializer_list<PromptAnswer> a) { return Answers(a); };

    QTest::newRow("good file, code with blank before ';' ignored")
        << "good.KX3" << true << none << true << QStringList{};
    QTest::newRow("lower-case headers, LF, flash 0001")
        << "lowercase.KX3" << true << none << true << QStringList{};
    // A parameter line before the flash-number section stops the read with one error.
    QTest::newRow("parameters before flash number")
        << "params-before-flash.KX3" << false << none << false
        << QStringList{
               "ERROR: Firmware Version Information must be set before parameter section!, file transfer "
               "aborted!"};
    // With neither header before the parameters, both errors are shown, the firmware one first.
    QTest::newRow("parameters first")
        << "params-first.KX3" << false << none << false
        << QStringList{
               "ERROR: Firmware Version Information must be set before parameter section!, file transfer "
               "aborted!",
               "ERROR: Drive Type Information must be set before parameter section!, file transfer aborted!"};
    // Blanks inside the flash number are removed before its length is checked, so six characters
    // pass.
    QTest::newRow("flash number of six characters, blanks removed")
        << "flash-six-digits.KX3" << true << none << true << QStringList{};
    // Seven characters are refused with a line error.
    QTest::newRow("flash number of seven characters")
        << "flash-seven-digits.KX3" << false << none << false
        << QStringList{"ERROR: Firmware Version NO. line Error, file transfer aborted!"};
    // A malformed line asks a confirmation that gives its line number. OK goes on and the read
    // succeeds; Cancel stops it and the read returns false.
    QTest::newRow("blank before '=', OK goes on")
        << "blank-before-equals.KX3" << true << ok({PromptAnswer::Ok}) << true
        << QStringList{"CONFIRMATION: Error in line : 6!"};
    QTest::newRow("blank before '=', Cancel stops")
        << "blank-before-equals.KX3" << false << ok({PromptAnswer::Cancel}) << false
        << QStringList{"CONFIRMATION: Error in line : 6!"};
    // A value that is no number also asks; after OK the read succeeds even in the checking pass.
    QTest::newRow("value that is no number") << "not-a-number.KX3" << false << ok({PromptAnswer::Ok}) << true
                                             << QStringList{"CONFIRMATION: Error in line : 6!"};
    // The checking pass does not warn about ranges; only the apply pass does, and then sets the
    // minimum.
    QTest::newRow("out of range, checking pass is silent")
        << "out-of-range.KX3" << false << none << true << QStringList{};
    QTest::newRow("out of range, OK")
        << "out-of-range.KX3" << true << ok({PromptAnswer::Ok}) << true
        << QStringList{"WARNING: Parameter An-01 out of range!, value will be set to "
                       "minimum value!"};
    QTest::newRow("out of range, Cancel")
        << "out-of-range.KX3" << true << ok({PromptAnswer::Cancel}) << false
        << QStringList{"WARNING: Parameter An-01 out of range!, value will be set "
                       "to minimum value!"};
    // An unknown code is an error that still offers OK or Cancel, and the answer decides the
    // result.
    QTest::newRow("unknown code") << "unknown-code.KX3" << true << ok({PromptAnswer::Ok}) << true
                                  << QStringList{"ERROR: Parameter Bn-99 does not match!"};
    QTest::newRow("unknown code, Cancel") << "unknown-code.KX3" << true << ok({PromptAnswer::Cancel}) << false
                                          << QStringList{"ERROR: Parameter Bn-99 does not match!"};
    QTest::newRow("no drive type") << "no-drive-type.KX3" << false << none << false
                                   << QStringList{"ERROR: DRIVE TYPE INFORMATION MISSING!"};
    // These header errors take no answer and end the read with false.
    QTest::newRow("no flash number") << "no-flash.KX3" << false << none << false
                                     << QStringList{"ERROR:  Firmware Version MISSING!"};
    QTest::newRow("unknown model code")
        << "bad-drive-type.KX3" << false << none << false
        << QStringList{"ERROR: DRIVE TYPE line Error, file transfer aborted!"};
    QTest::newRow("unknown control mode")
        << "bad-control-mode.KX3" << false << none << false
        << QStringList{"ERROR: CONTROL MODE line Error, file transfer aborted!"};
}

void TestFiles::readerCases()
{
    QFETCH(QString, file);
    QFETCH(bool, apply);
    QFETCH(QList<PromptAnswer>, answers);
    QFETCH(bool, ok);
    QFETCH(QStringList, messages);
    ProgramMemory memory;
    ScriptedPrompt prompt;
    // Answers are queued before the read and used up in the order the reader asks.
    for (PromptAnswer a : answers)
        prompt.queueAnswer(a);
    ProjectFileReader reader(memory, prompt);
    QCOMPARE(reader.ReadProjectFile(fixture(file), apply), ok);
    QCOMPARE(shownLines(prompt), messages);
    for (const ScriptedPrompt::Shown& s : prompt.shown()) {
        // Confirmations and every message whose text starts with "Parameter " offer OK and Cancel;
        // all other messages only OK. The unknown-code error and the out-of-range warning both
        // fall under the second rule.
        const bool question =
            s.kind == PromptKind::Confirmation || s.text.startsWith(QLatin1String("Parameter "));
        QCOMPARE(s.buttons, question ? PromptButtons::OkCancel : PromptButtons::Ok);
    }
}

void TestFiles::readerTakesHeaderAndInformation()
{
    ProgramMemory memory;
    ScriptedPrompt prompt;
    ProjectFileReader reader(memory, prompt);
    QVERIFY(reader.ReadProjectFile(fixture(QStringLiteral("good.KX3")), false));
    const ProjectFileHeader& h = reader.header();
    // good.KX3 holds drive type 21 and flash number 3.
    QCOMPARE(h.DriveTypeCode, 21);
    QCOMPARE(h.FlashNumber, 3);
    // The name is kept as typed, leading blanks included, and decoded with the code page.
    QCOMPARE(h.Information.ProjectName, QStringLiteral("  Line 4 \u00e9tage")); // as typed, in code page 1252
    QCOMPARE(h.Information.UserName, QStringLiteral("J. M\u00fcller"));
    QCOMPARE(h.Information.InfoLines, (QStringList{"first line", "", "third line"}));

    // The same reader is used again; each read replaces the header, so a project name from
    // good.KX3 does not carry over to a file without that section.
    QVERIFY(reader.ReadProjectFile(fixture(QStringLiteral("lowercase.KX3")), false));
    QCOMPARE(reader.header().FlashNumber, 1);
    QCOMPARE(reader.header().DriveTypeCode, 1);
    QVERIFY(reader.header().Information.ProjectName.isEmpty()); // no [PROJECT NAME] section
}

void TestFiles::readerLimitsInformation()
{
    // The flash number " 1 2 " has blanks inside and around it. The project name section holds a
    // 70-character line, an empty line and "second name".
    QStringList lines{"[DRIVE TYPE]",   "2001", "[FLASH NO.]", " 1 2 ", "[PROJECT NAME]",
                      QString(70, 'p'), "",     "second name", "[INFO]"};
    // 25 information lines of 97 or 98 characters; only the first 20 are kept, each cut to 80
    // characters.
    for (int i = 1; i <= 25; ++i)
        lines << QStringLiteral("line %1 ").arg(i) + QString(90, 'x');
    ProgramMemory memory;
    ScriptedPrompt prompt;
    ProjectFileReader reader(memory, prompt);
    QVERIFY(reader.readLines(lines, false));
    QCOMPARE(reader.header().FlashNumber, 12); // blanks removed
    // With several lines in the project name section, the name is "second name", the last of them.
    QCOMPARE(reader.header().Information.ProjectName, QStringLiteral("second name"));
    QCOMPARE(reader.header().Information.InfoLines.size(), 20);
    QCOMPARE(reader.header().Information.InfoLines.last(),
             (QStringLiteral("line 20 ") + QString(90, 'x')).left(80));

    // readLines takes lines that are already split, so limits can be tested without files.
    QVERIFY(reader.readLines(
        {"[DRIVE TYPE]", "2001", "[FLASH NO.]", "12x", "[PROJECT NAME]", QString(70, 'p')}, false));
    // "12x" is not a whole number and reads as 0, without failing the read.
    QCOMPARE(reader.header().FlashNumber, 0); // not a number reads as 0
    // A single 70-character name line is cut to 60 characters.
    QCOMPARE(reader.header().Information.ProjectName, QString(60, 'p'));

    // 20 information lines in all, over every "[INFO]" section.
    QStringList twice{"[DRIVE TYPE]", "2001", "[FLASH NO.]", "1"};
    for (int section = 0; section < 2; ++section) {
        twice << "[INFO]";
        for (int i = 1; i <= 15; ++i)
            twice << QStringLiteral("s%1 line %2").arg(section).arg(i);
    }
    QVERIFY(reader.readLines(twice, false));
    QCOMPARE(reader.header().Information.InfoLines.size(), 20);
    QCOMPARE(reader.header().Information.InfoLines.last(), QStringLiteral("s1 line 5"));
}

void TestFiles::applyPutsValuesInStagingOnly()
{
    ProgramMemory memory;
    QVERIFY(memory.changeSelection(3, 21));
    ScriptedPrompt prompt;
    // A marker of 777 in every Staging field shows afterwards which fields the apply pass wrote.
    for (int i = 0; i < memory.table.count(); ++i)
        memory.table.at(i).Staging = 777.0f;
    ProjectFileReader reader(memory, prompt);
    QVERIFY(reader.ReadProjectFile(fixture(QStringLiteral("good.KX3")), true));
    QVERIFY(prompt.shown().isEmpty());
    QCOMPARE(record(memory, "An-01").Staging, 12.5f);
    QCOMPARE(record(memory, "Bn-06").Staging, -100.0f);
    QCOMPARE(record(memory, "Cn-34").Staging, 2.0f);
    // An-02 has no line in good.KX3, so its Staging keeps the marker.
    QCOMPARE(record(memory, "An-02").Staging, 777.0f);     // no line: untouched
    // The committed value stays at its default; applying only fills Staging.
    QCOMPARE(memory.value(record(memory, "An-01")), 0.0f); // nothing committed

    // A second memory with An-01's minimum raised to 0.5; the OK queued here answers the
    // out-of-range warning.
    ProgramMemory other;
    ProjectFileReader outOfRange(other, prompt);
    prompt.queueAnswer(PromptAnswer::Ok);
    record(other, "An-01").Min = 0.5f;
    QVERIFY(outOfRange.ReadProjectFile(fixture(QStringLiteral("out-of-range.KX3")), true));
    // The out-of-range value is replaced by the raised minimum, 0.5, and the read goes on to store
    // An-02.
    QCOMPARE(record(other, "An-01").Staging, 0.5f); // the minimum
    QCOMPARE(record(other, "An-02").Staging, 3.0f);
}

void TestFiles::unreadableFileIsFileError()
{
    ProgramMemory memory;
    ScriptedPrompt prompt;
    ProjectFileReader reader(memory, prompt);
    // A path that does not exist gives the reader's bare file error and false.
    QVERIFY(!reader.ReadProjectFile(fixture(QStringLiteral("no-such-file.KX3")), false));
    QCOMPARE(shownLines(prompt), QStringList{QStringLiteral("WARNING: FILE ERROR!")});
}

void TestFiles::readerRefusesWhatIsNoProjectFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("ok");
    // "/dev/zero" is used as the path itself; it never reaches end of file.
    QTest::newRow("device that never ends") << "/dev/zero" << false;
    QTest::newRow("pipe without a writer") << "fifo" << false;
    QTest::newRow("folder") << "folder" << false;
    // The size limit is kMaxFileSize: one byte more is refused, a file of exactly that size is
    // read.
    QTest::newRow("one byte over 1 MiB") << "over" << false;
    QTest::newRow("exactly 1 MiB") << "limit" << true;
}

void TestFiles::readerRefusesWhatIsNoProjectFile()
{
    QFETCH(QString, kind);
    QFETCH(bool, ok);
    Rig rig;
    QString path = kind;
    if (kind == QLatin1String("fifo")) {
        path = rig.path(QStringLiteral("p.KX3"));
        // A FIFO with no writer. OpenPath is expected to return false with a single message rather
        // than read from it.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == QLatin1String("folder")) {
        path = rig.path(QStringLiteral("d.KX3"));
        // A folder with the project extension in its name.
        QVERIFY(QDir().mkpath(path));
    } else if (kind == QLatin1String("over") || kind == QLatin1String("limit")) {
        // A good file padded with ignored lines up to the size.
        QByteArray bytes = readBytes(fixture(QStringLiteral("good.KX3")));
        const qint64 size = ProjectFileReader::kMaxFileSize + (kind == QLatin1String("over") ? 1 : 0);
        // Each filler line is 78 blanks plus CR LF, 80 bytes. Whole fillers are added while the
        // total stays at or under the size, then single blanks make up the rest, so bytes plus
        // padding equals the size exactly.
        const QByteArray filler = QByteArray(78, ' ') + "\r\n";
        QByteArray padding;
        while (bytes.size() + padding.size() + filler.size() <= size)
            padding += filler;
        padding += QByteArray(size - bytes.size() - padding.size(), ' ');
        path = rig.path(QStringLiteral("p.KX3"));
        // The header "[FILE INFO]\r\n" is 13 bytes and replaces the first 13 bytes of padding, so
        // the file keeps the exact size and still starts like a project file.
        writeBytes(path, "[FILE INFO]\r\n" + padding.mid(13) + bytes);
        QCOMPARE(QFileInfo(path).size(), size);
    }
    // A marker in An-01's committed value shows whether the open changed memory: 33 stays on
    // refusal, 12.5 comes from good.KX3 on success.
    record(rig.memory, "An-01").Values[0] = 33.0f;
    FileCommands commands = rig.commands();
    QCOMPARE(commands.OpenPath(path, OpenKind::Project), ok);
    if (ok) {
        QCOMPARE(rig.memory.value(record(rig.memory, "An-01")), 12.5f);
        return;
    }
    // The Part's text, then the file and why it is no project file.
    const QStringList shown = shownLines(rig.prompt);
    QCOMPARE(shown.size(), 1);
    // FileCommands show the file error, a newline, the path, ": " and the reason; the reason is
    // left open here.
    QVERIFY2(shown.first().startsWith(QStringLiteral("WARNING: FILE ERROR!\n") + path + QStringLiteral(": ")),
             qPrintable(shown.first()));
    QCOMPARE(rig.memory.value(record(rig.memory, "An-01")), 33.0f);
    // A refused open never takes over the file name.
    QVERIFY(rig.document.CurrentProjectFile.isEmpty());
}

void TestFiles::roundTrip_data()
{
    QTest::addColumn<int>("firmware");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("hz50");
    // Two rows per built-in firmware index: drive type 1 without Hz50, and drive type 27 with
    // Hz50.
    for (int fw = 0; fw <= FirmwareList::kLastBuiltIn; ++fw) {
        QTest::addRow("firmware %d, type 1", fw) << fw << 1 << false;
        QTest::addRow("firmware %d, type 27 at 50 Hz", fw) << fw << 27 << true;
    }
}

void TestFiles::roundTrip()
{
    QFETCH(int, firmware);
    QFETCH(int, type);
    QFETCH(bool, hz50);
    Rig rig;
    rig.memory.selection.Hz50 = hz50;
    QVERIFY(rig.memory.changeSelection(firmware, type));
    // Away from the defaults: numbers to their maximum or minimum, lists to some other option.
    for (int i = 0; i < rig.memory.table.count(); ++i) {
        ParameterRecord& r = rig.memory.table.at(i);
        if (!rig.memory.isActive(r))
            continue;
        if (r.isList())
            rig.memory.setValue(r, float(optionNumber(r.OptionTexts.at(i % r.OptionCount()))));
        else
            rig.memory.setValue(r, i % 2 ? r.Max : r.Min);
    }
    const QString path = rig.path(QStringLiteral("round.KX3"));
    // Any question not queued is answered OK, so warnings about options disabled under this
    // selection let the write go on.
    rig.prompt.setFallbackAnswer(PromptAnswer::Ok); // disabled options are written after their warning
    ProjectFileWriter writer(rig.memory, rig.prompt);
    QVERIFY(writer.WriteProjectFile(path, nullptr));

    Rig back;
    // The reading side gets the same Hz50 setting as the writing side before the open.
    back.memory.selection.Hz50 = hz50;
    FileCommands commands = back.commands();
    QVERIFY(commands.OpenPath(path, OpenKind::Project));
    // Reading back a file this program wrote must raise no message at all.
    QVERIFY2(back.prompt.shown().isEmpty(), qPrintable(shownLines(back.prompt).join('\n')));
    QCOMPARE(back.memory.selection.FirmwareIndex, firmware);
    QCOMPARE(back.memory.selection.DriveTypeCode, type);
    int compared = 0;
    for (int i = 0; i < rig.memory.table.count(); ++i) {
        const ParameterRecord& a = rig.memory.table.at(i);
        const ParameterRecord& b = back.memory.table.at(i);
        // The file must restore a selection under which the same parameters are active.
        QCOMPARE(back.memory.isActive(b), rig.memory.isActive(a));
        if (!rig.memory.isActive(a))
            continue;
        // Values are compared as counts at the parameter's scale, so a float that lost digits
        // beyond the scale in the text still counts as equal.
        QVERIFY2(scaledCounts(back.memory.value(b), b.Scale) == scaledCounts(rig.memory.value(a), a.Scale),
                 qPrintable(rig.memory.table.ParameterCode(a.ListNo)));
        ++compared;
    }
    // More than 100 parameters compared, so a selection with almost nothing active cannot pass
    // unnoticed.
    QVERIFY(compared > 100);
}

void TestFiles::openTakesOverTheFile()
{
    Rig rig;
    rig.document.MemoryModified = true;
    rig.document.CurrentProjectFile = QStringLiteral("/elsewhere/old.KX3");
    const QString path = fixture(QStringLiteral("good.KX3"));
    // The file name the scripted open dialog will return.
    rig.prompt.queueFileName(path);
    FileCommands commands = rig.commands();
    QVERIFY(commands.Open());

    const FileDialogRequest request = rig.prompt.fileRequests().first();
    QCOMPARE(request.title, QStringLiteral("Open KX300 File"));
    QCOMPARE(request.filter, QStringLiteral("KX300 Program Files (*.KX3)"));
    QVERIFY(rig.prompt.shown().isEmpty());
    // The selection comes from the file's header: flash number 3 at firmware index 3, drive type
    // 21.
    QCOMPARE(rig.memory.selection.FirmwareIndex, 3);
    QCOMPARE(rig.memory.selection.FlashNumber, 3);
    QCOMPARE(rig.memory.selection.DriveTypeCode, 21);
    QCOMPARE(rig.memory.value(record(rig.memory, "An-01")), 12.5f);
    QCOMPARE(rig.memory.value(record(rig.memory, "Bn-06")), -100.0f);
    QCOMPARE(rig.memory.value(record(rig.memory, "Cn-34")), 2.0f);
    // An-02 has no line in the file, so it holds the new selection's default instead of any
    // earlier value.
    QCOMPARE(rig.memory.value(record(rig.memory, "An-02")), 0.0f); // default of the new selection
    QCOMPARE(rig.document.CurrentProjectFile, path);
    // A successful open clears the modified flag, makes the file current and takes its project
    // information.
    QVERIFY(!rig.document.MemoryModified);
    QCOMPARE(rig.document.Information.UserName, QStringLiteral("J. M\u00fcller"));
    QCOMPARE(rig.memory.caption, QStringLiteral("KX300 Link Software: good.KX3"));
    // The log line carries the path with native separators.
    QCOMPARE(rig.log.lines().last(),
             QStringLiteral("03/04/2026 05:06:07 > Open File: ") + QDir::toNativeSeparators(path));
    QCOMPARE(rig.history.entry(1), path);
    // The project information hook runs before the overview hook.
    QCOMPARE(rig.calls, (QStringList{"information", "overview"}));

    // Without the preferences neither window opens; an empty dialog does nothing.
    Rig quiet;
    // With both overview preferences off, neither hook runs after the open.
    quiet.preferences.OverviewAfterDriveRead = false;
    quiet.preferences.OverviewAfterFileLoad = false;
    quiet.prompt.queueFileName(path);
    FileCommands quietCommands = quiet.commands();
    QVERIFY(quietCommands.Open());
    QVERIFY(quiet.calls.isEmpty());
    // No file name is queued, so the dialog returns nothing and Open returns false without a
    // second log line.
    QVERIFY(!quietCommands.Open());
    QCOMPARE(quiet.log.lines().filter(QStringLiteral("Open File")).size(), 1);
}

void TestFiles::openSwitchesStandardSoftware_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("l1");
    QTest::addColumn<bool>("l9");
    // l1 and l9 are the expected StandardSoftware and TransparentSoftware preferences after the
    // open; position is the expected firmware index.
    QTest::addColumn<int>("position");
    QTest::newRow("flash 0 by dialog") << "out-of-range.KX3" << int(OpenKind::Project) << true << false << 0;
    QTest::newRow("flash 1 by dialog") << "flash-one.KX3" << int(OpenKind::Project) << false << false << 1;
    // The same flash-1 file sets both preferences when opened from the history or the command
    // line, but neither when picked in the dialog.
    QTest::newRow("flash 1 from history") << "flash-one.KX3" << int(OpenKind::History) << true << true << 1;
    QTest::newRow("flash 1 from command line")
        << "flash-one.KX3" << int(OpenKind::CommandLine) << true << true << 1;
    QTest::newRow("flash 3") << "good.KX3" << int(OpenKind::CommandLine) << false << false << 3;
}

void TestFiles::openSwitchesStandardSoftware()
{
    QFETCH(QString, file);
    QFETCH(int, kind);
    QFETCH(bool, l1);
    QFETCH(bool, l9);
    QFETCH(int, position);
    Rig rig;
    rig.prompt.setFallbackAnswer(PromptAnswer::Ok);
    FileCommands commands = rig.commands();
    QVERIFY(commands.OpenPath(fixture(file), OpenKind(kind)));
    QCOMPARE(rig.preferences.StandardSoftware, l1);
    QCOMPARE(rig.preferences.TransparentSoftware, l9);
    QCOMPARE(rig.memory.selection.FirmwareIndex, position);
}

void TestFiles::openRefusals_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("flash number not in the list")
        << "unsupported-flash.KX3" << int(OpenKind::Project)
        << QStringList{"WARNING: Firmware Version NOT SUPPORTED by PROGRAM!"};
    QTest::newRow("drive type not in the list")
        << "unsupported-drive.KX3" << int(OpenKind::Project)
        << QStringList{"WARNING: DRIVE TYPE NOT SUPPORTED by PROGRAM!"};
    QTest::newRow("checking pass fails")
        << "no-flash.KX3" << int(OpenKind::Project) << QStringList{"ERROR:  Firmware Version MISSING!"};
    QTest::newRow("command-line file missing")
        << "no-such-file.KX3" << int(OpenKind::CommandLine)
        << QStringList{"INFORMATION: The file you are trying to load does not exist!"};
    QTest::newRow("dialog file missing") << "no-such-file.KX3" << int(OpenKind::Project)
                                         << QStringList{QStringLiteral("WARNING: FILE ERROR!\n") +
                                                        fixture(QStringLiteral("no-such-file.KX3")) +
                                                        QStringLiteral(": No such file or directory")};
}

void TestFiles::openRefusals()
{
    QFETCH(QString, file);
    QFETCH(int, kind);
    QFETCH(QStringList, messages);
    Rig rig;
    rig.document.CurrentProjectFile = QStringLiteral("/keep/me.KX3");
    rig.document.MemoryModified = true;
    // An-01's value, the current file and the modified flag are set in advance, so any change by
    // the refused open shows.
    rig.memory.setValue(record(rig.memory, "An-01"), 33.0f);
    FileCommands commands = rig.commands();
    QVERIFY(!commands.OpenPath(fixture(file), OpenKind(kind)));
    QCOMPARE(shownLines(rig.prompt), messages);
    QCOMPARE(rig.document.CurrentProjectFile, QStringLiteral("/keep/me.KX3"));
    QVERIFY(rig.document.MemoryModified);
    QCOMPARE(rig.memory.value(record(rig.memory, "An-01")), 33.0f);
    QVERIFY(rig.history.entry(1).isEmpty());
    QVERIFY(rig.log.lines().filter(QStringLiteral("Open File")).isEmpty());
}

void TestFiles::cancelledApplyLeavesMemoryAsItWas()
{
    // The checking pass is silent; the apply pass warns about An-01 and the user cancels.
    Rig rig;
    QVERIFY(rig.memory.changeSelection(3, 21));
    rig.memory.setValue(record(rig.memory, "An-02"), 44.0f);
    rig.document.CurrentProjectFile = QStringLiteral("/keep/me.KX3");
    rig.document.MemoryModified = true;
    // This Cancel answers the out-of-range warning of the apply pass.
    rig.prompt.queueAnswer(PromptAnswer::Cancel);
    FileCommands commands = rig.commands();
    QVERIFY(!commands.OpenPath(fixture(QStringLiteral("out-of-range.KX3")), OpenKind::Project));
    QCOMPARE(shownLines(rig.prompt),
             QStringList{"WARNING: Parameter An-01 out of range!, value will be set to minimum value!"});
    // The selection made before the open stays, although the file names its own.
    QCOMPARE(rig.memory.selection.FirmwareIndex, 3);
    QCOMPARE(rig.memory.selection.DriveTypeCode, 21);
    // Since the apply pass fills Staging only, cancelling leaves the committed value 44 in place.
    QCOMPARE(rig.memory.value(record(rig.memory, "An-02")), 44.0f); // not the file's 3.00
    QCOMPARE(rig.document.CurrentProjectFile, QStringLiteral("/keep/me.KX3"));
    QVERIFY(rig.document.MemoryModified);
    // No window hooks run after a cancelled open.
    QVERIFY(rig.calls.isEmpty());
}

void TestFiles::definitionFileSeam()
{
    // A firmware entry beyond the built-in ones comes from a definition file; the open hands its
    // position to the hook and gives up, memory untouched, when the hook fails or is missing.
    Rig rig;
    // Adds an entry with flash number 300; the file below names that flash number.
    QVERIFY(rig.memory.firmwareList.add(QStringLiteral("special"), 300));
    const QString path = rig.path(QStringLiteral("special.KX3"));
    writeBytes(path, "[DRIVE TYPE]\r\n2001\r\n[FLASH NO.]\r\n0300\r\n[PARAMETERS KX300]\r\nAn-01=5.00;\r\n");
    rig.memory.setValue(record(rig.memory, "An-01"), 33.0f);
    QList<int> asked;
    // The hook records the list position it is handed; 5 is expected below.
    rig.hooks.activateDefinitionFile = [&asked, &rig](int position) {
        asked << position;
        // A half-done activation: its own option lists installed, then a failure.
        rig.memory.optionSource = [](int reg, int fw) {
            const auto builtIn = builtInOptions(reg, fw);
            // Registers with built-in options get a single "00-Special" list, all others keep the
            // empty result, so the half-done activation visibly changes option lists.
            return builtIn ? std::optional<QStringList>(QStringList{QStringLiteral("00-Special")}) : builtIn;
        };
        return false;
    };
    FileCommands failing = rig.commands();
    QVERIFY(!failing.OpenPath(path, OpenKind::Project));
    QCOMPARE(asked, QList<int>{5});
    // A failed activation shows this warning and the open returns false.
    QCOMPARE(shownLines(rig.prompt), QStringList{"WARNING: NOT POSSIBLE TO ACTIVATE SELECTED FLASH FILE!"});
    QCOMPARE(rig.memory.selection.FirmwareIndex, 0);
    QCOMPARE(rig.memory.value(record(rig.memory, "An-01")), 33.0f);
    // Cn-34 has its six options again, so the option lists installed by the failed hook did not
    // stay.
    QCOMPARE(record(rig.memory, "Cn-34").OptionCount(), 6); // built-in lists are back

    // A hook that succeeds lets the open take position 5 and flash number 300.
    rig.hooks.activateDefinitionFile = [](int) { return true; };
    FileCommands working = rig.commands();
    QVERIFY(working.OpenPath(path, OpenKind::Project));
    QCOMPARE(rig.memory.selection.FirmwareIndex, 5);
    QCOMPARE(rig.memory.selection.FlashNumber, 300);
}

void TestFiles::openBackupLeavesDocument()
{
    Rig rig;
    rig.document.CurrentProjectFile = QStringLiteral("/keep/me.KX3");
    rig.document.MemoryModified = true;
    rig.preferences.OverviewAfterFileLoad = false; // a backup follows L7 only
    rig.prompt.queueFileName(fixture(QStringLiteral("good.KX3")));
    FileCommands commands = rig.commands();
    // A backup loads its values like a project file but leaves the current file, the modified flag
    // and the history alone.
    QVERIFY(commands.OpenBackup());
    QCOMPARE(rig.prompt.fileRequests().first().title, QStringLiteral("Open KX300 Backup File"));
    QCOMPARE(rig.prompt.fileRequests().first().filter, QStringLiteral("KX300 Recovery Backup Files (*.KXB)"));
    QCOMPARE(rig.memory.value(record(rig.memory, "An-01")), 12.5f);
    QCOMPARE(rig.document.CurrentProjectFile, QStringLiteral("/keep/me.KX3"));
    QVERIFY(rig.document.MemoryModified);
    QVERIFY(rig.history.entry(1).isEmpty());
    // After a backup the backup-download hook runs last, after information and overview.
    QCOMPARE(rig.calls, (QStringList{"information", "overview", "download"}));

    // Busy: no dialog at all.
    Rig busy;
    // While the hook reports busy, both opens return false before any file dialog is shown.
    busy.hooks.isBusy = [] { return true; };
    FileCommands busyCommands = busy.commands();
    QVERIFY(!busyCommands.OpenBackup());
    QVERIFY(!busyCommands.Open());
    QVERIFY(busy.prompt.fileRequests().isEmpty());
}

void TestFiles::reopenHistory()
{
    Rig rig;
    const QString path = rig.path(QStringLiteral("h.KX3"));
    QVERIFY(QFile::copy(fixture(QStringLiteral("lowercase.KX3")), path));
    // The newest add becomes entry 1, so after these two adds gone.KX3 is entry 1 and h.KX3 entry
    // 2.
    rig.history.add(path);
    rig.history.add(rig.path(QStringLiteral("gone.KX3")));
    FileCommands commands = rig.commands();

    // Entry 1 no longer exists on disk, so it is refused with an error.
    QVERIFY(!commands.ReopenHistory(1));
    QCOMPARE(shownLines(rig.prompt), QStringList{"ERROR: File does not exist!"});
    QVERIFY(commands.ReopenHistory(2));
    QCOMPARE(rig.document.CurrentProjectFile, path);
    // A reopened file moves to entry 1.
    QCOMPARE(rig.history.entry(1), path); // added again
    // lowercase.KX3 holds 7.5 for An-02.
    QCOMPARE(rig.memory.value(record(rig.memory, "An-02")), 7.5f);
}

void TestFiles::saveAsExtensionRules_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("warned");
    // A matching extension is kept; none is appended silently; a different one, lower case
    // included, is replaced after a warning.
    QTest::newRow("right extension") << "p.KX3"
                                     << "p.KX3" << false;
    QTest::newRow("no extension") << "p"
                                  << "p.KX3" << false;
    QTest::newRow("lower-case extension") << "p.kx3"
                                          << "p.KX3" << true;
    QTest::newRow("other extension") << "p.txt"
                                     << "p.KX3" << true;
    // Only the last extension is replaced: "p.v2.bak" becomes "p.v2.KX3".
    QTest::newRow("two dots") << "p.v2.bak"
                              << "p.v2.KX3" << true;
    // A dot in a folder name does not count as an extension.
    QTest::newRow("dot in the folder only") << "d.x/p"
                                            << "d.x/p.KX3" << false;
}

void TestFiles::saveAsExtensionRules()
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    QFETCH(bool, warned);
    Rig rig;
    // The folder "d.x" must exist for the write into it to succeed.
    QVERIFY(QDir(rig.dir.path()).mkdir(QStringLiteral("d.x")));
    rig.prompt.queueFileName(rig.path(chosen));
    // Answers the question about project information, which comes after any extension warning.
    rig.prompt.queueAnswer(PromptAnswer::No); // project information question
    FileCommands commands = rig.commands();
    QVERIFY(commands.SaveAs());

    QStringList expected;
    if (warned)
        expected << "WARNING: The Extension specified does not match the program's file extension, the "
                    "program will "
                    "automatically update the specified extension to the correct extension.";
    expected
        << "CONFIRMATION: Would you like to change or view the project information before saving this file?";
    QCOMPARE(shownLines(rig.prompt), expected);
    QVERIFY(QFileInfo(rig.path(written)).isFile());
    QCOMPARE(rig.document.CurrentProjectFile, rig.path(written));
    QCOMPARE(rig.history.entry(1), rig.path(written));
    QCOMPARE(rig.log.lines().last(),
             "03/04/2026 05:06:07 > Save File: " + QDir::toNativeSeparators(rig.path(written)));
    const FileDialogRequest request = rig.prompt.fileRequests().first();
    QCOMPARE(request.title, QStringLiteral("Save KX300 File"));
    QCOMPARE(request.filter, QStringLiteral("KX300 Program Files (*.KX3)"));
    // With no project name the dialog suggests this fixed name; saveAsReplaceRule shows the
    // project name taking its place.
    QCOMPARE(request.suggestedName, QStringLiteral("KXPROJECT.KX3"));
}

void TestFiles::failedSaveKeepsFileAndFlags_data()
{
    // A project file is smaller than the write buffer: on a full disk nothing fails until the end.
    QTest::addColumn<bool>("saveAs");
    // One row per command for each way to fail.
    QTest::addColumn<bool>("fullDisk"); // a small tmpfs; else a file size limit of this process
    QTest::newRow("Save as, full disk") << true << true;
    QTest::newRow("Save, full disk") << false << true;
    QTest::newRow("Save as, device gives up") << true << false;
    QTest::newRow("Save, device gives up") << false << false;
}

void TestFiles::failedSaveKeepsFileAndFlags()
{
    QFETCH(bool, saveAs);
    QFETCH(bool, fullDisk);
    // SmallDisk gives a small file system that fills up; where it cannot be mounted the row is
    // skipped with its reason.
    std::unique_ptr<test::SmallDisk> disk;
    if (fullDisk) {
        disk = std::make_unique<test::SmallDisk>();
        if (!disk->mounted())
            QSKIP(disk->reason().constData());
    }
    Rig rig;
    const QString path = fullDisk ? disk->path(QStringLiteral("p.KX3")) : rig.path(QStringLiteral("p.KX3"));
    // 9002 bytes of old contents, written before any size limit is set, so the failure can only
    // come from the new write.
    const QByteArray old = QByteArray(9000, 'o') + "\r\n";
    writeBytes(path, old);
    rig.document.CurrentProjectFile = saveAs ? QStringLiteral("/elsewhere/current.KX3") : path;
    rig.document.MemoryModified = true;
    rig.memory.setValue(record(rig.memory, "An-01"), 12.5f);
    if (saveAs) {
        rig.prompt.queueFileName(path);
        // The file already exists, so Save As asks to replace it before the project information
        // question.
        rig.prompt.queueAnswer(PromptAnswer::Yes); // replace it
    }
    rig.prompt.queueAnswer(PromptAnswer::No); // no project information
    // A snapshot of the log, to check that the failed save adds no line.
    const QStringList logBefore = rig.log.lines();
    FileCommands commands = rig.commands();
    bool saved = true;
    {
        // The limit lives only in this block, so the setup writes before and the reads after are
        // not affected; the new file would pass 4096 bytes.
        std::unique_ptr<test::FileSizeLimit> limit;
        if (!fullDisk)
            limit = std::make_unique<test::FileSizeLimit>(4096);
        saved = saveAs ? commands.SaveAs() : commands.Save();
    }
    QVERIFY(!saved);
    // The Part's text, then the file and the system's reason.
    QCOMPARE(shownLines(rig.prompt).last(),
             QStringLiteral("WARNING: FILE ERROR!\n%1: %2")
                 .arg(path, fullDisk ? QStringLiteral("No space left on device")
                                     : QStringLiteral("File too large")));
    // The old contents survive byte for byte.
    QCOMPARE(readBytes(path), old);
    QVERIFY(rig.document.MemoryModified);
    // Save As keeps the earlier current file; Save keeps its own path.
    QCOMPARE(rig.document.CurrentProjectFile, saveAs ? QStringLiteral("/elsewhere/current.KX3") : path);
    QCOMPARE(rig.log.lines(), logBefore); // neither "Save File:" nor "File Saved:"
    const QString folder = QFileInfo(path).path();
    // Only the project file and the settings file may be in the folder, so no temporary file is
    // left behind.
    QCOMPARE(test::strayFiles(folder, {QStringLiteral("p.KX3"), QStringLiteral("kx.ini")}), QStringList());
}

void TestFiles::saveAsReplaceRule()
{
    Rig rig;
    const QString path = rig.path(QStringLiteral("p.KX3"));
    writeBytes(path, "previous\r\n");
    rig.document.MemoryModified = true;
    rig.document.Information.ProjectName = QStringLiteral("Line 4");

    // No: nothing written, still remembered in the history.
    rig.prompt.queueFileName(path);
    // No to the replace question: nothing is written and SaveAs returns false, yet the chosen path
    // is already in the history.
    rig.prompt.queueAnswer(PromptAnswer::No);
    FileCommands commands = rig.commands();
    QVERIFY(!commands.SaveAs());
    QCOMPARE(shownLines(rig.prompt),
             QStringList{"WARNING: " + path + " already exists!\nDo you want to replace it?"});
    QCOMPARE(rig.prompt.shown().first().buttons, PromptButtons::YesNo);
    // The dialog suggests the project name.
    QCOMPARE(rig.prompt.fileRequests().first().suggestedName, QStringLiteral("Line 4"));
    QCOMPARE(readBytes(path), QByteArray("previous\r\n"));
    QVERIFY(rig.document.MemoryModified);
    QCOMPARE(rig.history.entry(1), path);

    // Yes: replaced.
    rig.prompt.clear();
    rig.prompt.queueFileName(path);
    rig.prompt.queueAnswer(PromptAnswer::Yes);
    // The replace Yes comes first, then the No to the project information question.
    rig.prompt.queueAnswer(PromptAnswer::No);
    QVERIFY(commands.SaveAs());
    QVERIFY(readBytes(path).startsWith("[FILE INFO]\r\n"));
    QVERIFY(!rig.document.MemoryModified);

    // A failed write keeps the flag and the current name.
    rig.document.MemoryModified = true;
    // With no current name, a failed Save As must not set one.
    rig.document.CurrentProjectFile.clear();
    rig.prompt.clear();
    rig.prompt.queueFileName(rig.path(QStringLiteral("gone/q.KX3")));
    rig.prompt.queueAnswer(PromptAnswer::No);
    QVERIFY(!commands.SaveAs());
    // The message ends with the path of the failed file after the file error.
    QVERIFY(shownLines(rig.prompt)
                .last()
                .startsWith(QStringLiteral("WARNING: FILE ERROR!\n") +
                            rig.path(QStringLiteral("gone/q.KX3")) + QStringLiteral(": ")));
    QVERIFY(rig.document.MemoryModified);
    QVERIFY(rig.document.CurrentProjectFile.isEmpty());
}

void TestFiles::saveUsesCurrentFile()
{
    Rig rig;
    const QString path = rig.path(QStringLiteral("cur.KX3"));
    writeBytes(path, "old\r\n");
    rig.document.CurrentProjectFile = path;
    rig.document.MemoryModified = true;
    rig.prompt.queueAnswer(PromptAnswer::No);
    FileCommands commands = rig.commands();
    QVERIFY(commands.Save());
    // With a current file, Save writes without any dialog.
    QVERIFY(rig.prompt.fileRequests().isEmpty());
    QVERIFY(!rig.document.MemoryModified);
    QVERIFY(readBytes(path).startsWith("[FILE INFO]"));
    // Save logs "File Saved:", while Save As logs "Save File:".
    QCOMPARE(rig.log.lines().last(), "03/04/2026 05:06:07 > File Saved: " + QDir::toNativeSeparators(path));

    // The current file is gone: Save becomes Save as, suggesting the old name.
    QVERIFY(QFile::remove(path));
    rig.prompt.clear();
    FileCommands again = rig.commands();
    // No file name is queued, so the dialog counts as cancelled.
    QVERIFY(!again.Save()); // dialog cancelled
    QCOMPARE(rig.prompt.fileRequests().size(), 1);
    QCOMPARE(rig.prompt.fileRequests().first().suggestedName, path);
}

void TestFiles::projectInformationOnlyWhenAccepted()
{
    Rig rig;
    rig.document.Information.ProjectName = QStringLiteral("Old");
    // The hook edits the information and accepts.
    rig.hooks.editProjectInformation = [](ProjectInformation& information) {
        information.ProjectName = QStringLiteral("New name");
        information.InfoLines = QStringList{QStringLiteral("note")};
        return true;
    };
    const QString path = rig.path(QStringLiteral("info.KX3"));
    FileCommands commands = rig.commands();

    // No to the project information question: no information sections are written.
    rig.prompt.queueAnswer(PromptAnswer::No);
    QVERIFY(commands.WriteProjectFile(path));
    QVERIFY(!readBytes(path).contains("[PROJECT NAME]"));

    rig.prompt.queueAnswer(PromptAnswer::Yes);
    QVERIFY(commands.WriteProjectFile(path));
    // The accepted edit is written; the empty user name leaves an empty line before the blank line
    // that precedes the information.
    QVERIFY(readBytes(path).endsWith(
        "\r\n\r\n[PROJECT NAME]\r\nNew name\r\n[USER NAME]\r\n\r\n\r\n[INFO]\r\nnote\r\n"));
    // The edit is also kept in the document.
    QCOMPARE(rig.document.Information.ProjectName, QStringLiteral("New name"));

    // A cancelled edit leaves the information sections out although the question was answered Yes.
    rig.hooks.editProjectInformation = [](ProjectInformation&) { return false; }; // cancelled
    FileCommands cancelling = rig.commands();
    rig.prompt.queueAnswer(PromptAnswer::Yes);
    QVERIFY(cancelling.WriteProjectFile(path));
    QVERIFY(!readBytes(path).contains("[PROJECT NAME]"));
}

void TestFiles::historyButtons()
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.KX3"));
    const QString b = dir.filePath(QStringLiteral("b.KX3"));
    writeBytes(a, "x");
    writeBytes(b, "x");
    {
        SettingsStore store(dir.filePath(QStringLiteral("kx.ini")));
        FileHistory history(store);
        history.add(dir.filePath(QStringLiteral("gone.KX3")));
        history.add(a);
        history.add(b);
        // Four adds give H1 a, H2 b, H3 a, H4 gone.
        history.add(a); // H1 a, H2 b, H3 a, H4 gone
        const QStringList expected{a, b, QString(), QString()};
        // rebuild gives one label per entry: the repeat of a is blanked and gone.KX3, which does
        // not exist, shows empty.
        QCOMPARE(history.rebuild(), expected);
        QCOMPARE(history.entry(3), QString()); // the repeat is blanked, positions kept
        // sync writes the entries to disk before the store is destroyed at the end of this block.
        store.sync();
    }
    SettingsStore store(dir.filePath(QStringLiteral("kx.ini")));
    // The stored entry H4 still holds gone.KX3; rebuild hides it but does not delete it.
    QCOMPARE(
        store.readString(SettingsStore::setupKey(), QStringLiteral("FHIS"), QStringLiteral("H4"), QString()),
        dir.filePath(QStringLiteral("gone.KX3")));
    FileHistory loaded(store);
    // load reads the entries the first store wrote.
    loaded.load();
    QCOMPARE(loaded.entry(1), a);
    loaded.add(QLatin1Char('*') + b);
    // An entry starting with '*' stays hidden as the newest entry.
    QCOMPARE(loaded.rebuild()[0], QString()); // entries beginning with '*' stay hidden
}

// Runs the tests with a core application only, so no window system is needed.
QTEST_GUILESS_MAIN(TestFiles)
#include "tst_files.moc"
