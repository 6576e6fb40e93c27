/*
 * Checks the conventions that kxlink-cli commands share: exit status, stdout and stderr of the
 * built binary run as a child process, plus the link-option and word parsers called in-process.
 * Each data-driven slot reads its rows from the matching _data table. The cli helper starts the
 * binary named by KX_CLI_BINARY with a chosen environment, so one test can point XDG_DATA_HOME at
 * a temporary home holding a definition file and its project.
 */
#include "cli/DefinitionCommand.h"
#include "cli/LinkOptions.h"
#include "cli/PrintingPrompt.h"
#include "comm/SerialSettings.h"
#include "comm/SystemSerialPort.h"
#include "files/ProjectFileWriter.h"
#include "model/ProgramMemory.h"
#include "services/ScriptedPrompt.h"

#include <QCommandLineParser>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace kx;

// The conventions every kxlink-cli command keeps, seen from outside as a script sees them: the
// process's exit status, stdout and stderr.
class TestConventions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void unknownCommand_data();
    void unknownCommand();
    void helpShowsTheExitStatusTable();
    void definitionFirmwareOpensInEveryCommand_data();
    void definitionFirmwareOpensInEveryCommand();
    void lineOptionsAtTheirEdges_data();
    void lineOptionsAtTheirEdges();
    void registerWordsAtTheirEdges_data();
    void registerWordsAtTheirEdges();

private:
    // status stays -1 when the child times out or crashes, so a comparison against any real exit
    // code fails.
    struct Run
    {
        int status = -1;
        QString out;
        QString err;
    };
    Run cli(const QStringList& arguments,
            const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());
};

TestConventions::Run TestConventions::cli(const QStringList& arguments,
                                          const QProcessEnvironment& environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(KX_CLI_BINARY), arguments);
    Run r;
    // Waits up to two minutes; on a timeout r is returned with status -1 and empty output.
    if (!process.waitForFinished(120000))
        return r;
    // A crash gives -1 instead of whatever exit code the process left.
    r.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    r.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(process.readAllStandardError());
    return r;
}

// Rows cover swapped, missing and trailing letters, upper case, and a word with no near command,
// which gets no suggestion.
void TestConventions::unknownCommand_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("said");
    QTest::newRow("letters swapped") << "bakcup"
                                     << "ERROR: unknown command bakcup; did you mean backup?\n";
    QTest::newRow("letter left out") << "sarch"
                                     << "ERROR: unknown command sarch; did you mean search?\n";
    QTest::newRow("begun only") << "defin"
                                << "ERROR: unknown command defin; did you mean definition?\n";
    QTest::newRow("upper case") << "DIFF"
                                << "ERROR: unknown command DIFF; did you mean diff?\n";
    QTest::newRow("nothing like it") << "frobnicate"
                                     << "ERROR: unknown command frobnicate\n";
}

void TestConventions::unknownCommand()
{
    QFETCH(QString, typed);
    QFETCH(QString, said);
    // A port is supplied, so the refusal can only come from the command name.
    const Run r = cli({typed, QStringLiteral("--port"), QStringLiteral("/dev/null")});
    // 2 is the "bad options" status of the help table.
    QCOMPARE(r.status, 2);
    // Every such error ends with the pointer to --help, and nothing goes to stdout.
    QCOMPARE(r.err, said + QStringLiteral("Run kxlink-cli --help for the list of commands.\n"));
    QVERIFY(r.out.isEmpty());
}

void TestConventions::helpShowsTheExitStatusTable()
{
    // Both the top-level help and one command's help must show the whole table.
    for (const QStringList& arguments : {QStringList{QStringLiteral("--help")},
                                         QStringList{QStringLiteral("compare"), QStringLiteral("--help")}}) {
        const Run r = cli(arguments);
        QCOMPARE(r.status, 0);
        // Rows 0 and 4 are matched with their newline; the others are matched as prefixes.
        for (const char* row : {"  0  done\n", "  1  failed", "  2  bad options", "  3  done with warnings",
                                "  4  done, and differences found (compare, diff)\n"})
            QVERIFY2(r.out.contains(QLatin1String(row)), qPrintable(r.out));
    }
}

void TestConventions::definitionFirmwareOpensInEveryCommand_data()
{
    QTest::addColumn<QStringList>("arguments"); // PROJECT stands for the project's path
    QTest::addColumn<QString>("stdoutHas");
    QTest::newRow("project check") << QStringList{"project", "check", "PROJECT"} << "An-01=";
    QTest::newRow("export") << QStringList{"export", "PROJECT", "--format", "txt", "--out", "OUT"}
                            << "report.txt";
    QTest::newRow("search") << QStringList{"search", "PROJECT", "frequency"} << "Frequency";
    // Comparing a project with itself reports zero differences.
    QTest::newRow("diff") << QStringList{"diff", "PROJECT", "PROJECT"} << "differences\t0";
}

// A project of a firmware that a definition file describes opens wherever a command opens files:
// the definition folders are scanned first, as at the program's start.
void TestConventions::definitionFirmwareOpensInEveryCommand()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, stdoutHas);
    QTemporaryDir home;
    const QString folder = home.filePath(QStringLiteral("KX Link/definitions"));
    QVERIFY(QDir().mkpath(folder));
    // Puts the definition file into the definitions folder under the temporary data home.
    QVERIFY(QFile::copy(QStringLiteral(KX_DEFINITIONS "/1024.KXF"), folder + QStringLiteral("/1024.KXF")));
    const QString project = home.filePath(QStringLiteral("pump.KX3"));
    {
        ProgramMemory memory;
        ScriptedPrompt prompt;
        // The project is built with the firmware that the copied definition describes.
        QVERIFY(selectDefinitionFile(memory, prompt, folder + QStringLiteral("/1024.KXF"), 21));
        QVERIFY(ProjectFileWriter(memory, prompt).WriteProjectFile(project, nullptr));
    }
    // Each placeholder is replaced inside every argument, giving the real project and report
    // paths.
    arguments.replaceInStrings(QStringLiteral("PROJECT"), project);
    arguments.replaceInStrings(QStringLiteral("OUT"), home.filePath(QStringLiteral("report.txt")));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // XDG_DATA_HOME makes the child find the temporary definitions folder; offscreen lets it run
    // without a display.
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const Run r = cli(arguments, environment);
    QVERIFY2(r.status == 0, qPrintable(r.err));
    // stderr must not report the project's firmware as NOT SUPPORTED.
    QVERIFY2(!r.err.contains(QLatin1String("NOT SUPPORTED")), qPrintable(r.err));
    QVERIFY2(r.out.contains(stdoutHas), qPrintable(r.out));
}

// The macro needs only the class declaration, so the slot definitions below still belong to this
// test.
QTEST_GUILESS_MAIN(TestConventions)

void TestConventions::lineOptionsAtTheirEdges_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("station");
    QTest::addColumn<int>("portIndex"); // Com1 is index 0
    // Stations 1 to 31 are accepted; 0, the broadcast, and 32 are refused.
    QTest::newRow("first station") << QStringList{"--port", "/dev/null", "--station", "1"} << true << 1 << 0;
    QTest::newRow("last station") << QStringList{"--port", "/dev/null", "--station", "31"} << true << 31 << 0;
    QTest::newRow("broadcast") << QStringList{"--port", "/dev/null", "--station", "0"} << false << 0 << 0;
    QTest::newRow("station 32") << QStringList{"--port", "/dev/null", "--station", "32"} << false << 0 << 0;
    QTest::newRow("Com1") << QStringList{"--port", "Com1"} << true << 1 << 0;
    QTest::newRow("Com2") << QStringList{"--port", "Com2"} << true << 1 << 1;
    // A lower-case name is accepted too, and Com8 maps to index 7.
    QTest::newRow("com8") << QStringList{"--port", "com8"} << true << 1 << 7;
    // Without --port the options are refused; rows that are refused leave their station and index
    // unchecked.
    QTest::newRow("no port") << QStringList{"--station", "1"} << false << 0 << 0;
}

void TestConventions::lineOptionsAtTheirEdges()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, accepted);
    QFETCH(int, station);
    QFETCH(int, portIndex);
    QCommandLineParser parser;
    addLinkOptions(parser);
    // The program name is put first, as parse treats the first entry as the program.
    QVERIFY(parser.parse(QStringList{QStringLiteral("kxlink-cli")} + arguments));
    SerialSettings settings;
    SystemSerialPort port;
    bool echo = false;
    QString error;
    QTextStream err(&error);
    // echo and the port object are filled too but not checked here.
    QCOMPARE(applyLinkOptions(parser, settings, port, echo, err), accepted);
    err.flush();
    QCOMPARE(error.isEmpty(), accepted); // a refusal always says why
    if (accepted) {
        QCOMPARE(settings.stationAddress, station);
        QCOMPARE(settings.portIndex, portIndex);
    }
}

void TestConventions::registerWordsAtTheirEdges_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("word");
    // A word is 16 bits: 0 to 65535, in decimal or as 0x hex; beyond that, negatives and words are
    // refused.
    QTest::newRow("zero") << "0" << true << 0;
    QTest::newRow("largest") << "65535" << true << 65535;
    QTest::newRow("largest in hex") << "0xFFFF" << true << 65535;
    QTest::newRow("one over") << "65536" << false << 0;
    QTest::newRow("one over in hex") << "0x10000" << false << 0;
    QTest::newRow("negative") << "-1" << false << 0;
    QTest::newRow("word") << "max" << false << 0;
}

void TestConventions::registerWordsAtTheirEdges()
{
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QFETCH(int, word);
    // Starts at a value that no row expects, so a write on refusal would show.
    quint16 parsed = 4242;
    QCOMPARE(parseWord(text, parsed), accepted);
    QCOMPARE(int(parsed), accepted ? word : 4242); // a refused text leaves the word alone
}

#include "tst_conventions.moc"
