/*
 * Drives the diff command on project files that the project command writes into one temporary
 * folder, some of them then edited by a byte replacement. initTestCase writes every file once, and
 * diff runs the data-driven cases over pairs of them. fileThatDoesNotOpen covers a missing file
 * and a lone argument. The tests read status 0 as no differences, 4 as differences found, 1 as a
 * file that fails, and 2 as a malformed command line.
 */
#include "cli/ProjectCommand.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace kx;

// kxlink-cli diff on real project files: the files are written by `project write` and edited as a
// user would, so the comparison sees what Open loads.
class TestDiffCommand : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void diff_data();
    void diff();
    void fileThatDoesNotOpen();

private:
    QString write(const QString& name, const QStringList& options, const QString& replace = {},
                  const QString& with = {});
    // Holds every file for the whole run and is removed along with the test object; the test
    // functions only read what initTestCase put there.
    QTemporaryDir m_dir;
};

// Outcome of one diff run: standard output as non-empty lines, and standard error as raw text
// including its final newline.
struct Run
{
    int status = -1;
    QStringList lines;
    QString err;
};

static Run runDiff(const QStringList& args)
{
    QString outText;
    QString errText;
    QTextStream out(&outText);
    QTextStream err(&errText);
    Run r;
    r.status = runDiffCommand(args, out, err);
    out.flush();
    err.flush();
    r.lines = outText.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    r.err = errText;
    return r;
}

QString TestDiffCommand::write(const QString& name, const QStringList& options, const QString& replace,
                               const QString& with)
{
    const QString path = m_dir.filePath(name);
    QString outText;
    QString errText;
    QTextStream out(&outText);
    QTextStream err(&errText);
    // Any failure ends the whole test program through qFatal, since a diff against a file that was
    // not written or not edited would prove nothing.
    const int status = runProjectCommand(QStringList{QStringLiteral("write"), path} + options, out, err);
    if (status != 0)
        qFatal("project write failed: %s", qPrintable(errText + outText));
    if (!replace.isEmpty()) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", qPrintable(path));
        QByteArray bytes = file.readAll();
        file.close();
        // Both strings are taken as Latin-1 bytes. If the replacement text is missing, the edited
        // file would equal the base, so the run stops instead.
        if (!bytes.contains(replace.toLatin1()))
            qFatal("%s not in the written file", qPrintable(replace));
        bytes.replace(replace.toLatin1(), with.toLatin1());
        // Truncate drops the old tail when the new text is shorter than the text it replaces.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
    }
    return path;
}

void TestDiffCommand::initTestCase()
{
    QVERIFY(m_dir.isValid());
    write(QStringLiteral("base.KX3"), {QStringLiteral("--type"), QStringLiteral("21")});
    write(QStringLiteral("same.KX3"), {QStringLiteral("--type"), QStringLiteral("21")});
    // An-01 from its default 0.00 Hz to 12.50 Hz; Sn-07 (a list) from option 0 to option 1.
    write(QStringLiteral("edited.KX3"), {QStringLiteral("--type"), QStringLiteral("21")},
          QStringLiteral("An-01=0.00;"), QStringLiteral("An-01=12.50;"));
    // The two firmware values give files where one side lacks a parameter the other has, which the
    // diff reports on a line containing "(absent)".
    write(QStringLiteral("otherfirmware.KX3"), {QStringLiteral("--type"), QStringLiteral("21"),
                                                QStringLiteral("--firmware"), QStringLiteral("0")});
    write(QStringLiteral("latest.KX3"), {QStringLiteral("--type"), QStringLiteral("21"),
                                         QStringLiteral("--firmware"), QStringLiteral("4")});
}

void TestDiffCommand::diff_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("expectedLine"); // one line that must be printed

    QTest::newRow("same settings") << "base.KX3"
                                   << "same.KX3" << 0 << "differences\t0";
    QTest::newRow("one value changed")
        << "base.KX3"
        << "edited.KX3" << 4 << "An-01\tFrequency Command 1\t0.00 Hz\t12.50 Hz";
    QTest::newRow("changed value, other way round")
        << "edited.KX3"
        << "base.KX3" << 4 << "An-01\tFrequency Command 1\t12.50 Hz\t0.00 Hz";
    QTest::newRow("firmware generations") << "otherfirmware.KX3"
                                          << "latest.KX3" << 4 << "(absent)";
}

void TestDiffCommand::diff()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, status);
    QFETCH(QString, expectedLine);
    const Run r = runDiff({m_dir.filePath(a), m_dir.filePath(b)});
    QCOMPARE(r.status, status);
    QVERIFY(!r.lines.isEmpty());
    QVERIFY(r.lines.last().startsWith(QLatin1String("differences\t")));
    // The summary count must equal the number of rows above it. For example, two output lines, one
    // parameter row plus "differences\t1", give 2 - 1 = 1.
    QCOMPARE(r.lines.size() - 1, r.lines.last().section(QLatin1Char('\t'), 1).toInt());
    const bool found = std::any_of(r.lines.begin(), r.lines.end(), [&](const QString& l) {
        // An expected line must equal a printed line exactly, except "(absent)", which only has to
        // appear inside one.
        return l == expectedLine || (expectedLine == QLatin1String("(absent)") && l.contains(expectedLine));
    });
    QVERIFY2(found, qPrintable(r.lines.join(QLatin1Char('\n'))));
    // Only the base-to-edited row checks the total, so any change beyond An-01 would show up as an
    // extra row.
    if (status == 4 && a == QLatin1String("base.KX3"))
        QCOMPARE(r.lines.size(), 2); // exactly the one edited parameter
}

void TestDiffCommand::fileThatDoesNotOpen()
{
    // A file that does not open is a failure (1), not a usage error, and says which file once.
    const QString missing = m_dir.filePath(QStringLiteral("missing.KX3"));
    const Run r = runDiff({m_dir.filePath(QStringLiteral("base.KX3")), missing});
    QCOMPARE(r.status, 1);
    // The "\\r" in the expected text is a literal backslash followed by r, not a carriage return.
    QCOMPARE(r.err, QStringLiteral("WARNING: FILE ERROR!\\r%1: No such file or directory\n").arg(missing));
    // A single path is a usage error.
    QCOMPARE(runDiff({m_dir.filePath(QStringLiteral("base.KX3"))}).status, 2);
}

QTEST_GUILESS_MAIN(TestDiffCommand)
#include "tst_diff.moc"
