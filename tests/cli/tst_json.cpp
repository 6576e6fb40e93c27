/*
 * Checks that each command's --json output parses back into one JSON object with the same facts as
 * its text output, and that the exit status stays the same. The offline commands (params, diff,
 * search, definition check) run through runCli, and project() writes the .KX3 files that diff and
 * search read. scanReadCompare uses runOnLine to reach a DriveBus holding stations 1 and 3 behind
 * a PtyServer. It then changes one register on the simulated drive directly, so that compare has
 * exactly one difference to report. The pty is started only in that test, and only that test is
 * skipped when no pseudo-terminal can be opened.
 */
#include "cli/CliRun.h"
#include "cli/DefinitionCommand.h"
#include "cli/ParamsCommand.h"
#include "cli/ProjectCommand.h"
#include "cli/ReportCommands.h"
#include "cli/TransferCommands.h"

#include "comm/RegisterMap.h"
#include "model/ProgramMemory.h"
#include "sim/DriveBus.h"
#include "sim/PtyServer.h"
#include "sim/SimulatedDrive.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using namespace kx;

namespace {

// stdout as one JSON document; a parse error fails the calling test.
QJsonObject document(const CliResult& r)
{
    QJsonParseError error;
    const QJsonDocument d = QJsonDocument::fromJson(r.out.toUtf8(), &error);
    // A failed parse or a top level that is not an object only prints a warning here. The empty
    // object returned then fails every value check in the caller, and that is what turns a bad
    // document into a failing test.
    if (error.error != QJsonParseError::NoError || !d.isObject())
        qWarning("not one JSON document: %s\n%s", qPrintable(error.errorString()), qPrintable(r.out));
    return d.object();
}

} // namespace

// --json of every command that has it: stdout parses back as one document that says what the
// text output says, and the exit status stays the command's.
class TestJsonOutput : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void params();
    void diff();
    void search();
    void definitionCheck();
    void scanReadCompare();

private:
    QString project(const QString& name, const QStringList& options);
    QTemporaryDir m_dir;
    DriveBus m_bus;
    // Built from m_bus, so m_bus must stay declared above it and be constructed first.
    PtyServer m_pty{m_bus};
};

void TestJsonOutput::initTestCase()
{
    m_bus.setLine({9600, 0, 8, 2});
    m_bus.setLatencyMs(0);
    // Station 1 gets (21, 4) and station 3 gets (5, 3); scanReadCompare expects station 3 to
    // report type code 5 and flash 3, and a read of station 1 to report type 21.
    QVERIFY(m_bus.addStation(1, 21, 4));
    QVERIFY(m_bus.addStation(3, 5, 3));
}

QString TestJsonOutput::project(const QString& name, const QStringList& options)
{
    const QString path = m_dir.filePath(name);
    const CliResult r = runCli(runProjectCommand, QStringList{QStringLiteral("write"), path} + options);
    // An empty path marks a failed project write; diff checks for it before use.
    return r.status == 0 ? path : QString();
}

void TestJsonOutput::params()
{
    const CliResult text = runCli(runParamsCommand, {QStringLiteral("--type"), QStringLiteral("21")});
    const CliResult json =
        runCli(runParamsCommand, {QStringLiteral("--type"), QStringLiteral("21"), QStringLiteral("--json")});
    QCOMPARE(json.status, 0);
    const QJsonObject d = document(json);
    QCOMPARE(d.value(QStringLiteral("type")).toInt(), 21);
    const QJsonArray parameters = d.value(QStringLiteral("parameters")).toArray();
    const QStringList lines = text.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Each non-empty text line matches one JSON entry in the same order, so index i pairs them.
    QCOMPARE(parameters.size(), lines.size());
    // Row by row the same facts as the tab-separated listing.
    for (int i = 0; i < lines.size(); ++i) {
        const QStringList f = lines[i].split(QLatin1Char('\t'));
        const QJsonObject p = parameters[i].toObject();
        // Text fields used: 0 code, 1 register, 4 min, 5 max, 7 default, 9 active flag ("1" or
        // not); fields 2, 3, 6 and 8 are not compared.
        QCOMPARE(p.value(QStringLiteral("code")).toString(), f[0]);
        QCOMPARE(p.value(QStringLiteral("register")).toInt(), f[1].toInt());
        QCOMPARE(p.value(QStringLiteral("min")).toDouble(), f[4].toDouble());
        QCOMPARE(p.value(QStringLiteral("max")).toDouble(), f[5].toDouble());
        QCOMPARE(p.value(QStringLiteral("default")).toString(), f[7]);
        QCOMPARE(p.value(QStringLiteral("active")).toBool(), f[9] == QLatin1String("1"));
        // Every field from index 10 on is one option, so a parameter with no options has exactly
        // ten fields and an empty options array.
        QCOMPARE(p.value(QStringLiteral("options")).toArray().size(), f.size() - 10);
    }
}

void TestJsonOutput::diff()
{
    const QString a = project(QStringLiteral("a.KX3"), {QStringLiteral("--type"), QStringLiteral("21")});
    const QString b = project(QStringLiteral("b.KX3"), {QStringLiteral("--type"), QStringLiteral("23")});
    QVERIFY(!a.isEmpty() && !b.isEmpty());
    const CliResult text = runCli(runDiffCommand, {a, b});
    const CliResult json = runCli(runDiffCommand, {a, b, QStringLiteral("--json")});
    // Projects of types 21 and 23 differ, so diff ends with status 4, and the text run must end
    // the same way.
    QCOMPARE(json.status, 4);
    QCOMPARE(json.status, text.status);
    const QJsonArray rows = document(json).value(QStringLiteral("differences")).toArray();
    const QStringList lines = text.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The last text line is a total such as "differences\t3", and it must match the number of JSON
    // rows.
    QCOMPARE(lines.last(), QStringLiteral("differences\t%1").arg(rows.size()));
    QVERIFY(!rows.isEmpty());
    const QStringList first = lines.first().split(QLatin1Char('\t'));
    QCOMPARE(rows[0].toObject().value(QStringLiteral("code")).toString(), first[0]);
    // Text fields 2 and 3 hold the values from a and b; field 1 is not compared.
    QCOMPARE(rows[0].toObject().value(QStringLiteral("a")).toString(), first[2]);
    QCOMPARE(rows[0].toObject().value(QStringLiteral("b")).toString(), first[3]);

    const CliResult same = runCli(runDiffCommand, {a, a, QStringLiteral("--json")});
    QCOMPARE(same.status, 0);
    // A file compared with itself gives status 0 and an empty differences array.
    QVERIFY(document(same).value(QStringLiteral("differences")).toArray().isEmpty());
}

void TestJsonOutput::search()
{
    const QString a = project(QStringLiteral("s.KX3"), {QStringLiteral("--type"), QStringLiteral("21")});
    const CliResult text = runCli(runSearchCommand, {a, QStringLiteral("acceleration")});
    const CliResult json =
        runCli(runSearchCommand, {a, QStringLiteral("acceleration"), QStringLiteral("--json")});
    QCOMPARE(json.status, 0);
    QJsonArray expected;
    // Each text line becomes one string element, in order; the JSON "lines" array must equal it
    // exactly.
    for (const QString& line : text.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        expected.append(line);
    // Without this check, two empty arrays would pass the comparison without proving anything.
    QVERIFY(!expected.isEmpty());
    QCOMPARE(document(json).value(QStringLiteral("lines")).toArray(), expected);
    // Nothing found is still one document.
    const CliResult none = runCli(runSearchCommand, {a, QStringLiteral("zzzz"), QStringLiteral("--json")});
    QCOMPARE(none.status, 0);
    QVERIFY(document(none).value(QStringLiteral("lines")).toArray().isEmpty());
}

void TestJsonOutput::definitionCheck()
{
    const QString file = QStringLiteral(KX_DEFINITIONS "/1024.KXF");
    const CliResult text = runCli(runDefinitionCommand, {QStringLiteral("check"), file});
    const CliResult json =
        runCli(runDefinitionCommand, {QStringLiteral("check"), file, QStringLiteral("--json")});
    QCOMPARE(json.status, 0);
    const QJsonObject d = document(json);
    // The JSON numbers are written back as "flash=N\n" and "parameters=N\n" and looked up in the
    // text output.
    QVERIFY(text.out.contains(QStringLiteral("flash=%1\n").arg(d.value(QStringLiteral("flash")).toInt())));
    QVERIFY(text.out.contains(
        QStringLiteral("parameters=%1\n").arg(d.value(QStringLiteral("parameters")).toInt())));
    // A missing key reads as 0, so requiring a positive count keeps that case from passing.
    QVERIFY(d.value(QStringLiteral("parameters")).toInt() > 0);
    // A refused file: the messages on stderr, nothing on stdout that a parser would choke on.
    const CliResult refused = runCli(
        runDefinitionCommand, {QStringLiteral("check"), QStringLiteral(KX_DEFINITIONS "/min-above-max.KXF"),
                               QStringLiteral("--json")});
    QCOMPARE(refused.status, 1);
    // Even with --json, a refused file leaves stdout empty, and its messages go to stderr.
    QVERIFY(refused.out.isEmpty());
    QVERIFY(refused.err.contains(QLatin1String("ERROR: ")) ||
            refused.err.contains(QLatin1String("WARNING: ")));
}

void TestJsonOutput::scanReadCompare()
{
    if (!m_pty.start())
        QSKIP(qPrintable(QStringLiteral("no pseudo-terminal: ") + m_pty.errorText()));
    CliResult r = runOnLine(runScanCommand,
                            {QStringLiteral("--station"), QStringLiteral("3"), QStringLiteral("--json")},
                            m_pty.devicePath());
    QCOMPARE(r.status, 0);
    QJsonObject d = document(r);
    QCOMPARE(d.value(QStringLiteral("station")).toInt(), 3);
    // A single-station scan nests firmware and type as objects, each with its own number.
    QCOMPARE(d.value(QStringLiteral("firmware")).toObject().value(QStringLiteral("flash")).toInt(), 3);
    QCOMPARE(d.value(QStringLiteral("type")).toObject().value(QStringLiteral("code")).toInt(), 5);

    r = runOnLine(runScanCommand,
                  {QStringLiteral("--network"), QStringLiteral("3"), QStringLiteral("--json")},
                  m_pty.devicePath());
    QCOMPARE(r.status, 0);
    const QJsonArray nodes = document(r).value(QStringLiteral("nodes")).toArray();
    // Both configured stations, 1 and 3, come back in ascending order, and station 2 has no node.
    QCOMPARE(nodes.size(), 2);
    QCOMPARE(nodes[0].toObject().value(QStringLiteral("station")).toInt(), 1);
    QCOMPARE(nodes[1].toObject().value(QStringLiteral("station")).toInt(), 3);

    const QString file = m_dir.filePath(QStringLiteral("drive.KX3"));
    r = runOnLine(runReadCommand, {QStringLiteral("--out"), file, QStringLiteral("--json")},
                  m_pty.devicePath());
    QCOMPARE(r.status, 0);
    d = document(r);
    QCOMPARE(d.value(QStringLiteral("wrote")).toString(), file);
    // No --station was given, and the document reports type 21, which is station 1's type.
    QCOMPARE(d.value(QStringLiteral("type")).toInt(), 21);

    // One parameter changed on the drive: compare names it in the document and keeps exit status 4.
    ProgramMemory reference;
    // Selected with the same pair as station 1, this is used only to find Bn-01's register.
    QVERIFY(reference.changeSelection(4, 21));
    SimulatedDrive& drive = *m_bus.station(1);
    const quint16 bn01 = reference.table.findCode(QStringLiteral("Bn-01"))->Register;
    quint16 original = 0;
    drive.readRegister(bn01, original);
    // The drive is put into program mode through its command register before the parameter write;
    // each write must reply 0.
    QCOMPARE(drive.writeRegister(DriveRegister::Command, CommandWord::ProgramMode), quint8(0));
    QCOMPARE(drive.writeRegister(bn01, quint16(original + 5)), quint8(0));
    r = runOnLine(runCompareCommand, {file, QStringLiteral("--json")}, m_pty.devicePath());
    QCOMPARE(r.status, 4);
    const QJsonArray rows = document(r).value(QStringLiteral("differences")).toArray();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].toObject().value(QStringLiteral("code")).toString(), QStringLiteral("Bn-01"));
    // The drive column is a string holding the scaled value. Bn-01 keeps one decimal, so a raw
    // word of 100 raised to 105 reads back as 10.5.
    QCOMPARE(rows[0].toObject().value(QStringLiteral("drive")).toString().toDouble(), (original + 5) / 10.0);
}

QTEST_GUILESS_MAIN(TestJsonOutput)
#include "tst_json.moc"
