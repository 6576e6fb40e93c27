/*
 * Checks the monitor readout, status and PID graph reports both as content and as rendered pages.
 * The content test inspects the FourBoxContent that monitorReadoutReport builds. The page tests
 * pass content through FourBoxReport or PidGraphReport, write a PDF with ReportWriters and read
 * its text back with pdftotext, so a text clipped or cut off on the page fails to match. The PID
 * graph test also turns the page into an image with pageStrip and measures where the trace's
 * pixels fall.
 */
#include "monitor/MonitorReport.h"
#include "monitor/PidGraphReport.h"
#include "monitor/StatusReadout.h"
#include "monitor/StatusReport.h"
#include "report/ReportWriters.h"

#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace kx;

namespace {

// pdftotext, a reader we did not write; ./kx installs it, so a missing one fails.
QString pdfText(const ReportPages& pages)
{
    QString error;
    const QByteArray pdf = ReportWriters::pdf(pages, &error);
    // Any failure returns an empty string, so every later contains() check fails and names the
    // text it wanted; the writer's error is only logged.
    if (pdf.isEmpty()) {
        qWarning() << error;
        return {};
    }
    // The temporary directory and the PDF in it are removed when this function returns, after the
    // text has been read.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.pdf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size())
        return {};
    file.close();
    // Setting KX_KEEP_REPORTS to a directory keeps a copy of each PDF there, named after the page
    // title, for inspection by hand.
    if (!qEnvironmentVariableIsEmpty("KX_KEEP_REPORTS"))
        QFile::copy(path, qEnvironmentVariable("KX_KEEP_REPORTS") + QLatin1Char('/') + pages.title() +
                              QStringLiteral(".pdf"));
    QProcess reader;
    // -layout keeps the page's line arrangement in the text, and - sends the text to standard
    // output instead of a file.
    reader.start(QStringLiteral("/usr/bin/pdftotext"),
                 {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // A reader that runs past 60 s or exits non-zero counts as giving no text.
    if (!reader.waitForFinished(60000) || reader.exitCode() != 0)
        return {};
    return QString::fromUtf8(reader.readAllStandardOutput());
}

} // namespace

class TestMonitorReports : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readoutBoxesPerMonitor();
    void readoutPageShowsEveryTextWhole();
    void statusPageShowsTheLongestTextsWhole();
    void pidGraphPageCarriesTheChart();
};

void TestMonitorReports::readoutBoxesPerMonitor()
{
    const QDateTime read(QDate(2026, 3, 4), QTime(10, 20, 30));
    // Monitors 1 and 3 were read; monitor 2 is unused and monitor 4 is selected but unread, and
    // both of those have an empty value and an invalid time.
    const std::array<MonitorReadout, 4> monitors{
        MonitorReadout{QStringLiteral("Output Frequency"), QStringLiteral("Node 01"),
                       QStringLiteral("30.00 Hz"), read},
        MonitorReadout{QStringLiteral("NOT USED"), QStringLiteral("Node 01"), QString(), QDateTime()},
        MonitorReadout{QStringLiteral("Output Current"), QStringLiteral("Node 03"), QStringLiteral("4.2 A"),
                       read},
        MonitorReadout{QStringLiteral("DC Bus Voltage"), QStringLiteral("Node 03"), QString(), QDateTime()}};
    // The report date is passed apart from the read times and is printed without a time, month
    // before day.
    const FourBoxContent c = monitorReadoutReport(monitors, {QStringLiteral("Line 2 commissioning")},
                                                  QDateTime(QDate(2026, 3, 5), QTime(8, 0)));
    QCOMPARE(c.title, QStringLiteral("Monitor Readout Report"));
    // Box titles number the monitors from 1.
    QCOMPARE(c.boxTitles[2], QStringLiteral("Monitor 3"));
    QCOMPARE(c.boxLines[0],
             (QStringList{QStringLiteral("Signal: Output Frequency"), QStringLiteral("Network node: Node 01"),
                          QStringLiteral("Value: 30.00 Hz"), QStringLiteral("Date: 03/04/2026 10:20:30")}));
    // Nothing read: no value and no date.
    QCOMPARE(c.boxLines[1].mid(2), (QStringList{QStringLiteral("Value: -"), QStringLiteral("Date: -")}));
    QCOMPARE(c.boxLines[3].mid(2), (QStringList{QStringLiteral("Value: -"), QStringLiteral("Date: -")}));
    // The network line lists each node once, in monitor order, though each node appears on two
    // monitors.
    QCOMPARE(c.network, QStringLiteral("Node 01, Node 03"));
    QCOMPARE(c.paperInfo, QStringList{QStringLiteral("Line 2 commissioning")});
    QCOMPARE(c.date, QStringLiteral("03/05/2026"));
}

void TestMonitorReports::readoutPageShowsEveryTextWhole()
{
    const QDateTime read(QDate(2026, 3, 4), QTime(10, 20, 30));
    std::array<MonitorReadout, 4> monitors;
    // All four boxes carry the same texts, and the check for Monitor 4 confirms that the last box
    // is drawn as well.
    for (MonitorReadout& m : monitors)
        m = {QStringLiteral("Frequency Reference"), QStringLiteral("No Network"), QStringLiteral("59.99 Hz"),
             read};
    const QString text = pdfText(FourBoxReport(monitorReadoutReport(monitors, {}, read)));
    for (const char* expected :
         {"Monitor Readout Report", "Monitor 4", "Signal: Frequency Reference", "Network node: No Network",
          "Value: 59.99 Hz", "Date: 03/04/2026 10:20:30", "Network:"})
        QVERIFY2(text.contains(QLatin1String(expected)), expected);
}

void TestMonitorReports::statusPageShowsTheLongestTextsWhole()
{
    // Only the status, fault and alarm words are set; every other step reads 0, which the page
    // shows as zero values such as the DC bus and AO2 lines.
    std::array<quint16, kStatusSteps> raw{};
    const auto& regs = statusReadoutRegisters();
    // Steps are matched by register, so the values land wherever those registers fall in the
    // readout order.
    for (int i = 0; i < kStatusSteps; ++i) {
        if (regs[std::size_t(i)] == 34)
            raw[std::size_t(i)] = 4; // the longest fault text
        if (regs[std::size_t(i)] == 35)
            raw[std::size_t(i)] = 16; // the longest alarm text
        if (regs[std::size_t(i)] == 32)
            raw[std::size_t(i)] = 0x89; // ready, running forward, fault
    }
    // true marks the words as read; with false the report prints dashes instead of values.
    const FourBoxContent c =
        statusReport(describeStatus(raw), true, {QStringLiteral("Checked after the storm")},
                     QStringLiteral("Node 07"), QDateTime(QDate(2026, 3, 4), QTime(10, 20, 30)));
    const QString text = pdfText(FourBoxReport(c));
    for (const char* expected :
         {"Status and Fault Diagnostics Report", "- READY", "- RUNNING FORWARD", "- FAULT",
          "Active fault: BrOH Braking Resistor Over Heat Fault",
          "Active alarm: EF Two Line Terminal 1,2 External Alarm (EF)", "DC bus voltage: 0 V.",
          "Analog output AO2: 0.0 %, 0.0 V", "[S8] OFF", "[R1B] ON", "Checked after the storm", "Node 07"})
        QVERIFY2(text.contains(QLatin1String(expected)), expected);
}

void TestMonitorReports::pidGraphPageCarriesTheChart()
{
    // A chart picture with one bold trace in a colour nothing else on the page uses.
    QImage chart(900, 540, QImage::Format_RGB32);
    // The trace runs corner to corner in the picture, across the full 900 px width and 460 px of
    // its height.
    chart.fill(Qt::white);
    {
        QPainter p(&chart);
        // Magenta (200, 0, 200) passes the scan below, while pure red and pure blue each fail one
        // of its tests, so the bounds cover only the trace.
        p.setPen(QPen(QColor(200, 0, 200), 12));
        p.drawLine(0, 500, 900, 40);
    }
    PidGraphContent content;
    content.channels = {QStringLiteral("Frequency reference"), QStringLiteral("Output frequency")};
    content.colours = {Qt::red, Qt::blue};
    content.timeSpan = QStringLiteral("Time Span: 5 sec");
    content.picture = chart;
    content.date = QStringLiteral("03/04/2026");
    content.time = QStringLiteral("10:20");
    const PidGraphReport report(content);

    const QString text = pdfText(report);
    for (const char* expected : {"PID Graph", "Signals:", "Frequency reference", "Output frequency",
                                 "Time Span: 5 sec", "Date: 03/04/2026", "Time: 10:20"})
        QVERIFY2(text.contains(QLatin1String(expected)), expected);

    // The page shows the picture large (across most of the band) and the swatches in the trace colours.
    const QImage page = ReportWriters::pageStrip(report).convertToFormat(QImage::Format_RGB32);
    // The bounds start inverted, so if no trace pixel is found the width and height come out
    // negative and both checks fail.
    int left = page.width(), right = 0, top = page.height(), bottom = 0;
    bool red = false, blue = false;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            // Thresholds rather than an exact match, so the trace is still found if its colour is
            // shifted slightly on the page.
            if (c.red() > 150 && c.blue() > 150 && c.green() < 60) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
            // The swatches are found by exact colour, so they must appear in pure red and pure
            // blue.
            red = red || c == QColor(Qt::red);
            blue = blue || c == QColor(Qt::blue);
        }
    // Scaled onto the page, the trace must span more than 90% of the band width and more than 300
    // px in height.
    QVERIFY2(right - left > ReportPages::kBandWidth * 0.9, qPrintable(QString::number(right - left)));
    QVERIFY2(bottom - top > 300, qPrintable(QString::number(bottom - top)));
    QVERIFY(red && blue);
}

QTEST_MAIN(TestMonitorReports)
#include "tst_monitorreports.moc"
