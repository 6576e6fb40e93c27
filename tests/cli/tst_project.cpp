/*
 * Runs the project command's check and write subcommands in-process and checks what they print,
 * their exit status and the files they leave. The run helper returns the stderr lines followed by
 * the stdout lines, while outputOf returns stdout alone. Status 0 means success, 1 a refusal or
 * file error reported as a WARNING or CONFIRMATION line, and 2 bad arguments. The full-disk case
 * relies on test::SmallDisk and is skipped when that disk cannot be mounted. The device case uses
 * POSIX mkfifo.
 */
#include "DiskFaults.h"
#include "cli/PrintingPrompt.h"
#include "cli/ProjectCommand.h"

#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace kx;

class TestProjectCommand : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void checkPrintsMessagesThenValues();
    void checkAnswerCancel();
    void checkRefusal();
    void writeThenCheck_data();
    void writeThenCheck();
    void lineBreaksShownAsBackslashR();
    void writeOnFullDiskKeepsOldFile();
    void checkRefusesDevicesAtOnce();
};

// status is written unconditionally, so callers must pass a valid pointer.
static QStringList run(const QStringList& args, int* status)
{
    QString outText;
    QString errText;
    QTextStream out(&outText);
    QTextStream err(&errText);
    *status = runProjectCommand(args, out, err);
    out.flush();
    err.flush();
    // Messages (stderr) come before the values (stdout) in time; tests read them in that order.
    return errText.split(QLatin1Char('\n'), Qt::SkipEmptyParts) +
           outText.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// stderr is discarded here; stdout is returned whole and unsplit, newlines included.
static QString outputOf(const QStringList& args)
{
    QString outText;
    QString errText;
    QTextStream out(&outText);
    QTextStream err(&errText);
    runProjectCommand(args, out, err);
    out.flush();
    return outText;
}

static QString fixture(const char* name)
{
    return QStringLiteral(KX_FIXTURES "/") + QLatin1String(name);
}

void TestProjectCommand::checkPrintsMessagesThenValues()
{
    int status = -1;
    const QStringList lines = run({"check", fixture("out-of-range.KX3")}, &status);
    QCOMPARE(status, 0);
    QCOMPARE(lines.first(),
             QStringLiteral("WARNING: Parameter An-01 out of range!, value will be set to minimum value!"));
    QCOMPARE(lines.at(1), QStringLiteral("An-01=0.00 Hz"));
    QCOMPARE(lines.at(2), QStringLiteral("An-02=3.00 Hz"));
    QVERIFY(lines.contains(QStringLiteral("Cn-34=4 04-10.0 KHz")));
    QVERIFY(lines.contains(QStringLiteral("Bn-06=0.0 %")));
    // stdout carries the values only: a script parses it without filtering messages out.
    const QString values = outputOf({"check", fixture("out-of-range.KX3")});
    QVERIFY(values.startsWith(QLatin1String("An-01=0.00 Hz\n")));
    QVERIFY(!values.contains(QLatin1String("WARNING")));
}

void TestProjectCommand::checkAnswerCancel()
{
    int status = -1;
    const QStringList lines =
        run({"check", fixture("blank-before-equals.KX3"), "--answer", "cancel"}, &status);
    QCOMPARE(status, 1);
    QCOMPARE(lines, QStringList{"CONFIRMATION: Error in line : 6!"});

    // With OK the checking pass and the apply pass each report the line, as the program does.
    const QStringList okLines = run({"check", fixture("blank-before-equals.KX3")}, &status);
    QCOMPARE(status, 0);
    QCOMPARE(okLines.mid(0, 3), (QStringList{"CONFIRMATION: Error in line : 6!",
                                             "CONFIRMATION: Error in line : 6!", "An-01=5.00 Hz"}));
}

void TestProjectCommand::checkRefusal()
{
    int status = -1;
    QCOMPARE(run({"check", fixture("unsupported-drive.KX3")}, &status),
             QStringList{"WARNING: DRIVE TYPE NOT SUPPORTED by PROGRAM!"});
    QCOMPARE(status, 1);
    // A missing file argument is a usage error (2), and so is an answer the command does not
    // recognise.
    run({"check"}, &status);
    QCOMPARE(status, 2);
    run({"check", fixture("good.KX3"), "--answer", "maybe"}, &status);
    QCOMPARE(status, 2);
}

void TestProjectCommand::writeThenCheck_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("expected");
    QTest::newRow("defaults") << QStringList{} << "Cn-09=3.4 A";
    QTest::newRow("400 V, firmware 4, 50 Hz")
        << QStringList{"--type", "21", "--firmware", "4", "--50hz"} << "Cn-01=440.0 V";
}

void TestProjectCommand::writeThenCheck()
{
    QFETCH(QStringList, options);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("d.KX3"));
    int status = -1;
    // A successful write prints nothing on either stream.
    QVERIFY(run(QStringList{"write", path} + options, &status).isEmpty());
    QCOMPARE(status, 0);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The written file must not contain the literal placeholder "[PROJECT NAME]".
    QVERIFY(!bytes.contains("[PROJECT NAME]"));
    const QStringList lines = run({"check", path}, &status);
    QCOMPARE(status, 0);
    QVERIFY2(lines.contains(expected), qPrintable(lines.join('\n')));
    QVERIFY(!lines.first().contains(QLatin1Char(':'))); // no messages before the values

    // An unoffered type is rejected as a usage error (2), while a path in a missing folder is a
    // file error (1).
    run({"write", path, "--type", "12"}, &status);
    QCOMPARE(status, 2);
    run({"write", dir.filePath(QStringLiteral("gone/d.KX3"))}, &status);
    QCOMPARE(status, 1);
}

void TestProjectCommand::lineBreaksShownAsBackslashR()
{
    // A line break inside a prompt's text is printed as the two characters backslash and r, so
    // each prompt stays on one output line.
    QCOMPARE(PrintingPrompt::lineFor(PromptKind::Warning,
                                     QStringLiteral("a.KX3 already exists!\nDo you want to replace it?")),
             QStringLiteral("WARNING: a.KX3 already exists!\\rDo you want to replace it?"));
}

void TestProjectCommand::writeOnFullDiskKeepsOldFile()
{
    test::SmallDisk disk;
    if (!disk.mounted())
        QSKIP(disk.reason().constData());
    const QString path = disk.path(QStringLiteral("d.KX3"));
    // Holds 9000 bytes of 'o' plus CRLF; the later write must fail on the full disk and leave
    // exactly these bytes.
    const QByteArray old = QByteArray(9000, 'o') + "\r\n";
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(old);
    }
    int status = -1;
    QCOMPARE(run({"write", path}, &status),
             QStringList{QStringLiteral("WARNING: FILE ERROR!\\r%1: No space left on device").arg(path)});
    QCOMPARE(status, 1);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), old);
    // Only d.KX3 may remain in the disk folder, so a failed write must leave no temporary file
    // behind.
    QCOMPARE(test::strayFiles(disk.folder(), {QStringLiteral("d.KX3")}), QStringList());
}

void TestProjectCommand::checkRefusesDevicesAtOnce()
{
    // Neither may be read: /dev/zero never ends, and opening a pipe waits for a writer.
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("pipe.KX3"));
    // Creates a named pipe with owner-only read and write permission; the comparison with 0 fails
    // the test if mkfifo fails.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Both paths must be refused because of their file type, with status 1 and the "not a regular
    // file" reason.
    for (const QString& path : {QStringLiteral("/dev/zero"), fifo}) {
        int status = -1;
        QCOMPARE(run({"check", path}, &status),
                 QStringList{QStringLiteral("WARNING: FILE ERROR!\\r%1: not a regular file").arg(path)});
        QCOMPARE(status, 1);
    }
}

QTEST_GUILESS_MAIN(TestProjectCommand)
#include "tst_project.moc"
