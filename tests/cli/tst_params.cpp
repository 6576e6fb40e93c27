/*
 * Checks the parameter listing that runParamsCommand prints for several drive selections, each
 * given as command-line options. The run helper captures stdout and stderr into strings and
 * returns stdout split into lines. It can also hand back the exit status and the stderr text.
 * listing checks single lines by index, and wholeListing compares every line with a fixture file.
 * refusesUnknownSelection expects a bad selection to print nothing on stdout, exit with 2 and
 * begin stderr with "ERROR: ".
 */
#include "cli/ParamsCommand.h"

#include <QtTest>

using namespace kx;

class TestParams : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void listing_data();
    void listing();
    void wholeListing_data();
    void wholeListing();
    void refusesUnknownSelection_data();
    void refusesUnknownSelection();
};

// Both streams are flushed before their strings are read, because QTextStream buffers and the
// captured text could otherwise be incomplete. Empty lines are dropped, so "a\nb\n" gives {"a",
// "b"} and indexes count only non-empty lines.
static QStringList run(const QStringList& args, int* status = nullptr, QString* error = nullptr)
{
    QString outText;
    QString errText;
    QTextStream out(&outText);
    QTextStream err(&errText);
    const int rc = runParamsCommand(args, out, err);
    out.flush();
    err.flush();
    if (status)
        *status = rc;
    if (error)
        *error = errText;
    return outText.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void TestParams::listing_data()
{
    QTest::addColumn<QStringList>("args");
    // Zero-based index into the non-empty stdout lines; the fields on each line are separated by
    // tabs.
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("expected");
    QTest::newRow("defaults, An-01") << QStringList{} << 0
                                     << "An-01\t1024\tFrequency Command 1\tHz\t0.00\t400.00\t100\t0.00\tR\t1";
    QTest::newRow("400 V at 50 Hz, Cn-01") << QStringList{"--type", "21", "--50hz"} << 63
                                           << "Cn-01\t512\tInput Voltage\tV\t300.0\t510.0\t10\t440.0\tPVK\t1";
    QTest::newRow("Cn-09 of type 1") << QStringList{} << 71
                                     << "Cn-09\t520\tMotor Rated Current\tA\t0.0\t6.8\t10\t3.4\tPVK\t1";
    // With no options this row still appears in the listing, but its last field is 0 where the
    // other rows have 1.
    QTest::newRow("firmware 0 hides Bn-41")
        << QStringList{} << 57 << "Bn-41\t1320\tPulse Input Scale\tHz\t1000\t32000\t1\t1440\tR\t0";
    QTest::newRow("list with options")
        << QStringList{"--firmware", "3"} << 130
        << "Sn-05\t261\tFrequency Source Selection\t\t0\t3\t1\t00-Operator\tLP\t1\t"
           "00-Operator\t01-Control terminal\t02-RS-485 Communication\t03-Pulse Input";
    QTest::newRow("Sn-68 at firmware 4")
        << QStringList{"--firmware", "4"} << 193
        << "Sn-68\t324\tControl Selection\t\t0\t15\t1\t00-0000\tLP\t1\t00-0000\t"
           "01-0001\t02-0010\t03-0011\t04-0100\t05-0101\t06-0110\t07-0111\t"
           "08-1000\t09-1001\t10-1010\t11-1011\t12-1100\t13-1101\t14-1110\t15-1111";
    // Ends with a tab, so listing compares only this prefix and leaves the option texts after it
    // unchecked.
    QTest::newRow("V/F curve at 50 Hz") << QStringList{"--50hz"} << 127
                                        << "Sn-02\t258\tV/F Curve Selection\t\t0\t15\t1\t"
                                           "09-50Hz High Starting Torque 2\tLP\t1\t";
}

void TestParams::listing()
{
    QFETCH(QStringList, args);
    QFETCH(int, line);
    QFETCH(QString, expected);
    int status = -1;
    const QStringList lines = run(args, &status);
    QCOMPARE(status, 0);
    // The count is checked for every row before at() is called, so a listing of the wrong length
    // fails here and not at an index.
    QCOMPARE(lines.size(), 196);
    // A trailing tab marks a prefix match: the "V/F curve at 50 Hz" row passes whenever the line
    // begins with its text up to the tab after the 1. On failure the actual line is printed as the
    // message.
    if (expected.endsWith(QLatin1Char('\t')))
        QVERIFY2(lines.at(line).startsWith(expected), qPrintable(lines.at(line)));
    else
        QCOMPARE(lines.at(line), expected);
}

void TestParams::wholeListing_data()
{
    // Every field of every line, flags and option texts included, for a few drive selections.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("expected");
    QTest::newRow("200 V type 1, firmware 0, 60 Hz") << QStringList{} << "params-type1-fw0.txt";
    QTest::newRow("400 V type 21 at 50 Hz")
        << QStringList{"--type", "21", "--50hz"} << "params-type21-50hz.txt";
    QTest::newRow("400 V type 34, firmware 4")
        << QStringList{"--type", "34", "--firmware", "4"} << "params-type34-fw4.txt";
    QTest::newRow("200 V type 5, firmware 2")
        << QStringList{"--type", "5", "--firmware", "2"} << "params-type5-fw2.txt";
}

void TestParams::wholeListing()
{
    QFETCH(QStringList, args);
    QFETCH(QString, expected);
    // KX_FIXTURES is a compile-time string literal, joined with "/" to form the fixture's path.
    QFile file(QStringLiteral(KX_FIXTURES "/") + expected);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList want = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    int status = -1;
    const QStringList lines = run(args, &status);
    QCOMPARE(status, 0);
    // Sizes are compared first so the loop never reads past either list; the loop then reports the
    // first line that differs.
    QCOMPARE(lines.size(), want.size());
    for (int i = 0; i < lines.size(); ++i)
        QCOMPARE(lines.at(i), want.at(i));
}

void TestParams::refusesUnknownSelection_data()
{
    QTest::addColumn<QStringList>("args");
    // Each row is a selection the command must refuse: a type it does not offer, a type that is
    // not a number, a firmware index beyond its list, and an argument that is no option.
    QTest::newRow("type 12 is not offered") << QStringList{"--type", "12"};
    QTest::newRow("type is not a number") << QStringList{"--type", "x"};
    QTest::newRow("firmware past the list") << QStringList{"--firmware", "5"};
    QTest::newRow("stray argument") << QStringList{"extra"};
}

void TestParams::refusesUnknownSelection()
{
    QFETCH(QStringList, args);
    int status = 0;
    QString error;
    // A refused selection may put nothing on stdout, and its status must be 2 rather than 0.
    QVERIFY(run(args, &status, &error).isEmpty());
    QCOMPARE(status, 2);
    QVERIFY(error.startsWith(QLatin1String("ERROR: ")));
}

QTEST_GUILESS_MAIN(TestParams)
#include "tst_params.moc"
