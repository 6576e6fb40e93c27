/*
 * Runs the definition command ("check") and the params command on definition fixture files, and
 * compares what they print and the status they return. A shared helper captures standard output as
 * non-empty lines and standard error as raw text. Each test builds its own streams, so no state
 * carries between tests. The tests read status 0 as loaded, 1 as refused or cancelled, and 2 as a
 * malformed command line.
 */
#include "cli/DefinitionCommand.h"
#include "cli/ParamsCommand.h"

#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace kx;

class TestDefinitionCommand : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void checkValidFile();
    void checkRefusedFile();
    void checkAnswers();
    void paramsWithDefinition();
    void refusesWhatIsNoDefinition();
};

using Runner = int (*)(const QStringList&, QTextStream&, QTextStream&);

// Both streams are flushed before the strings are read, because QTextStream buffers its writes.
// Output is split with empty parts skipped, so a trailing newline adds no empty element. The error
// text keeps its trailing newline for exact comparison.
static QStringList run(Runner runner, const QStringList& args, int* status, QString* error = nullptr)
{
    QString outText;
    QString errText;
    QTextStream out(&outText);
    QTextStream err(&errText);
    *status = runner(args, out, err);
    out.flush();
    err.flush();
    if (error)
        *error = errText;
    return outText.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

static QString fixture(const char* name)
{
    // KX_DEFINITIONS must expand to a string literal, since it is joined to "/" at compile time.
    return QStringLiteral(KX_DEFINITIONS "/") + QLatin1String(name);
}

void TestDefinitionCommand::checkValidFile()
{
    int status = -1;
    QCOMPARE(run(runDefinitionCommand, {"check", fixture("1024.KXF")}, &status),
             (QStringList{"flash=1024", "name=Pump", "titles=PUMP DRIVE|TEST LINE 2", "parameters=3",
                          "options=1", "monitor=1", "defaults=1"}));
    QCOMPARE(status, 0);
}

void TestDefinitionCommand::checkRefusedFile()
{
    int status = -1;
    QCOMPARE(run(runDefinitionCommand, {"check", fixture("min-equals-max.KXF")}, &status),
             QStringList{"ERROR: min-equals-max.KXF Range check Error in line : 6, flash file not loaded!"});
    QCOMPARE(status, 1);
    // A missing file argument and an unknown subcommand both give status 2, unlike the 1 of a
    // refused file.
    run(runDefinitionCommand, {"check"}, &status);
    QCOMPARE(status, 2);
    run(runDefinitionCommand, {"verify", fixture("1024.KXF")}, &status);
    QCOMPARE(status, 2);
}

void TestDefinitionCommand::checkAnswers()
{
    int status = -1;
    const QStringList cancelled =
        run(runDefinitionCommand, {"check", fixture("default-malformed.KXF"), "--answer", "cancel"}, &status);
    QCOMPARE(cancelled, QStringList{"CONFIRMATION: default-malformed.KXF Error in line : 7!"});
    QCOMPARE(status, 1);
    const QStringList accepted =
        run(runDefinitionCommand, {"check", fixture("default-malformed.KXF")}, &status);
    QCOMPARE(status, 0);
    QCOMPARE(accepted.first(), QStringLiteral("CONFIRMATION: default-malformed.KXF Error in line : 7!"));
    QCOMPARE(accepted.last(), QStringLiteral("defaults=1"));
}

void TestDefinitionCommand::paramsWithDefinition()
{
    int status = -1;
    const QStringList lines =
        run(runParamsCommand, {"--definition", fixture("1024.KXF"), "--type", "21"}, &status);
    QCOMPARE(status, 0);
    QCOMPARE(lines.size(), 196);
    QCOMPARE(lines.at(64),
             QStringLiteral("Cn-02\t513\tMaximum Pump Frequency\tHz\t50.0\t120.0\t10\t70.0\tP\t1"));
    QCOMPARE(lines.at(96),
             QStringLiteral("Cn-34\t545\tPump Carrier Frequency\t\t1\t2\t1\t02-8.0 KHz\tLPV\t1\t"
                            "01-4.0 KHz\t02-8.0 KHz"));

    QString error;
    run(runParamsCommand, {"--definition", fixture("list-empty.KXF")}, &status, &error);
    QCOMPARE(status, 1);
    QCOMPARE(error, QStringLiteral("ERROR: list-empty.KXF LIST CONTAINS NO ITEMS : LIST C1-34!\n"));
}

QTEST_GUILESS_MAIN(TestDefinitionCommand)
void TestDefinitionCommand::refusesWhatIsNoDefinition()
{
    // Read whole, /dev/zero grew memory until killed and a pipe blocked for ever.
    QTemporaryDir dir;
    // A named pipe that nothing writes to. The error message names a file by its last path
    // component, so /dev/zero is reported as zero and this pipe as x.KXF.
    const QString fifo = dir.filePath(QStringLiteral("x.KXF"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    int status = -1;
    QCOMPARE(run(runDefinitionCommand, {"check", "/dev/zero"}, &status),
             QStringList{"ERROR: zero FILE ERROR!"});
    QCOMPARE(status, 1);
    QCOMPARE(run(runDefinitionCommand, {"check", fifo}, &status), QStringList{"ERROR: x.KXF FILE ERROR!"});
    QCOMPARE(status, 1);
    QString error;
    QVERIFY(run(runParamsCommand, {"--definition", fifo, "--type", "21"}, &status, &error).isEmpty());
    QCOMPARE(error, QStringLiteral("ERROR: x.KXF FILE ERROR!\n"));
    QCOMPARE(status, 1);
}

#include "tst_definition.moc"
