/*
 * Tests the monitor command's check subcommand on .KXM files written during the test, and its
 * refusal of bad usage. write() builds a minimal file from one signal line and one meter line,
 * numbering each file so no test overwrites another. run() calls the command with in-memory
 * streams and hands back the stderr lines ahead of the stdout lines, with the exit status passed
 * out through the pointer.
 */
#include "cli/MonitorCommand.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace kx;

class TestMonitorCommand : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void checkValidFile();
    void checkRefusedFile();
    void usage();

private:
    QString write(const QByteArray& signalLine, const QByteArray& meterLine);
    QStringList run(const QStringList& args, int* status);
    QTemporaryDir m_dir;
    int m_files = 0;
};

QString TestMonitorCommand::write(const QByteArray& signalLine, const QByteArray& meterLine)
{
    const QString path = m_dir.filePath(QStringLiteral("M%1.KXM").arg(++m_files));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("[FILE INFO]\r\n\r\n[DRIVE TYPE]\r\n\r\n2001\r\n\r\n[FLASH NO.]\r\n\r\n0\r\n\r\n"
            "[MONITOR SIGNALS KX300]\r\n\r\n" +
            signalLine + "\r\n\r\n[METER TYPE SETUP]\r\n\r\n" + meterLine + "\r\n");
    return path;
}

QStringList TestMonitorCommand::run(const QStringList& args, int* status)
{
    QString outText, errText;
    QTextStream out(&outText), err(&errText);
    *status = runMonitorCommand(args, out, err);
    out.flush();
    err.flush();
    // Messages on stderr first, the loaded setup on stdout after them.
    return errText.split(QLatin1Char('\n'), Qt::SkipEmptyParts) +
           outText.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void TestMonitorCommand::checkValidFile()
{
    int status = -1;
    QCOMPARE(run({"check", write("S1= 1;S2= 2;S3= 3;S4=10;", "M1= 0;M2= 1;M3= 3;M4= 4;")}, &status),
             (QStringList{"signals=1,2,3,10", "meters=0,1,3,4"}));
    QCOMPARE(status, 0);
}

void TestMonitorCommand::checkRefusedFile()
{
    int status = -1;
    const QString bad = write("S1= 1;S2= 2;S3= 3;S4=99;", "M1= 0;M2= 1;M3= 3;M4= 4;");
    QCOMPARE(run({"check", bad}, &status), QStringList{"CONFIRMATION: Error in line : 13 !"});
    QCOMPARE(status, 1);
    // An explicit cancel answer gives the same message and status 1.
    QCOMPARE(run({"check", bad, "--answer", "cancel"}, &status),
             QStringList{"CONFIRMATION: Error in line : 13 !"});
    QCOMPARE(status, 1);
}

void TestMonitorCommand::usage()
{
    int status = -1;
    // An unknown subcommand and an unknown --answer value both end with status 2.
    run({"verify", "x.KXM"}, &status);
    QCOMPARE(status, 2);
    run({"check", "x.KXM", "--answer", "maybe"}, &status);
    QCOMPARE(status, 2);
}

QTEST_GUILESS_MAIN(TestMonitorCommand)
#include "tst_monitor.moc"
