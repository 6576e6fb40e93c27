#include "cli/TrendCommand.h"

#include "cli/DriveSession.h"
#include "model/DriveCatalogue.h"
#include "services/SafeSave.h"
#include "trend/PollOwner.h"
#include "trend/TrendAcquisition.h"
#include "trend/TrendFileWriter.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

namespace kx {

namespace {

// "2,3,4": up to six numbers within limits; false on anything else.
bool parseList(const QString& text, int low, int high, QList<int>& values)
{
    values.clear();
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int v = part.trimmed().toInt(&ok);
        if (!ok || v < low || v > high)
            return false;
        values << v;
    }
    return !values.isEmpty() && values.size() <= kTrendChannels;
}

int runRecord(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Samples up to six drive signals as the trend recorder does and writes every n-th complete "
        "cycle to a trend file."));
    parser.addOption({QStringLiteral("signals"),
                      QStringLiteral("Signal list indexes of channels 1..6 (0-21)."),
                      QStringLiteral("I,..")});
    parser.addOption({QStringLiteral("nodes"),
                      QStringLiteral("Station of each channel (1-31); makes the link a network."),
                      QStringLiteral("N,..")});
    parser.addOption(
        {QStringLiteral("trigger"), QStringLiteral("Trigger channel 1-6."), QStringLiteral("CH")});
    parser.addOption(
        {QStringLiteral("level"), QStringLiteral("Trigger level in real units."), QStringLiteral("X")});
    parser.addOption({QStringLiteral("fall"), QStringLiteral("Trigger while at or below the level.")});
    parser.addOption({QStringLiteral("single-shot"), QStringLiteral("Run freely once the trigger held.")});
    parser.addOption({QStringLiteral("rate"), QStringLiteral("Complete cycles per recorded line (1-65535)."),
                      QStringLiteral("N")});
    parser.addOption({QStringLiteral("seconds"), QStringLiteral("How long to sample."), QStringLiteral("S")});
    parser.addOption(
        {QStringLiteral("out"), QStringLiteral("Trend file to write."), QStringLiteral("FILE.KXO")});
    int exitCode = 0;
    if (!parseDriveCommand(parser, QStringLiteral("trend record"), 0, arguments, out, err, exitCode))
        return exitCode;

    QList<int> signalList;
    QList<int> nodes;
    bool ok = true;
    const double seconds = parser.value(QStringLiteral("seconds")).toDouble(&ok);
    const QString target = parser.value(QStringLiteral("out"));
    auto fail = [&err](const char* text) {
        err << "ERROR: " << text << '\n';
        return 2;
    };
    if (!parseList(parser.value(QStringLiteral("signals")), 0, 21, signalList))
        return fail("--signals needs up to six list indexes 0..21");
    if (!ok || seconds <= 0)
        return fail("--seconds must be a positive number");
    if (target.isEmpty())
        return fail("--out FILE.KXO is required");
    if (parser.isSet(QStringLiteral("nodes")) &&
        (!parseList(parser.value(QStringLiteral("nodes")), 1, 31, nodes) ||
         nodes.size() != signalList.size()))
        return fail("--nodes needs one station 1..31 per signal");
    int trigger = 0;
    if (parser.isSet(QStringLiteral("trigger"))) {
        trigger = parser.value(QStringLiteral("trigger")).toInt(&ok);
        if (!ok || trigger < 1 || trigger > kTrendChannels)
            return fail("--trigger must be a channel 1..6");
    }
    const double level =
        parser.isSet(QStringLiteral("level")) ? parser.value(QStringLiteral("level")).toDouble(&ok) : 0.0;
    if (!ok)
        return fail("--level must be a number");
    int rate = 1;
    if (parser.isSet(QStringLiteral("rate"))) {
        rate = parser.value(QStringLiteral("rate")).toInt(&ok);
        if (!ok || rate < 1 || rate > 65535)
            return fail("--rate must be 1..65535");
    }

    DriveSession session(out, false);
    if (const int status = session.open(parser, err))
        return status;
    if (!nodes.isEmpty()) {
        // The stations are named, so no scan is needed to know the network.
        session.settings.connectionType = 2;
        session.settings.stationAddress = nodes.first();
        session.link.setNetworkScanned(true);
    }
    if (!session.recognition.ScanDrive(ScanMode::Silent)) {
        err << "ERROR: no drive answered at station " << session.settings.stationAddress << '\n';
        return 1;
    }

    PollOwner owner;
    TrendFileWriter writer(session.prompt);
    TrendAcquisition acquisition(session.link, session.memory, session.prompt, session.log, owner);
    acquisition.setWriter(&writer);
    TrendFileHeader header;
    header.date = QDate::currentDate();
    header.driveType = DriveCatalogue::modelCode(session.recognition.scanResult().DriveTypeCode);
    header.flashNumber = session.recognition.scanResult().FlashNumber;
    for (int k = 1; k <= kTrendChannels; ++k) {
        const std::size_t i = std::size_t(k - 1);
        const int index = k <= signalList.size() ? signalList[k - 1] : 0;
        acquisition.channel(k).signal = index;
        acquisition.channel(k).node = k <= nodes.size() ? nodes[k - 1] : session.settings.stationAddress;
        header.signalIndexes[i] = index;
        header.signalNames[i] = session.memory.trendSignals.at(index).Title;
        header.minimumTexts[i] = QStringLiteral("0.00");
        header.maximumTexts[i] = QStringLiteral("100.00");
    }
    acquisition.trigger().channel = trigger;
    acquisition.trigger().level = level;
    acquisition.trigger().fall = parser.isSet(QStringLiteral("fall"));
    acquisition.trigger().singleShot = parser.isSet(QStringLiteral("single-shot"));
    acquisition.sampleRate().setCustom(qint16(quint16(rate)));
    acquisition.sampleRate().setIndex(SampleRate::kCustomIndex);

    // Recorded beside nothing of the user's; the target is written in one piece at the end.
    QTemporaryDir work;
    const QString recording = work.filePath(QStringLiteral("KX300OSC.TMP"));
    if (!work.isValid() || !writer.WriteTrendHeader(recording, header))
        return 1;
    acquisition.setRecorderOn(true);
    if (!acquisition.start())
        return 1;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < qint64(seconds * 1000.0) && !acquisition.stopRequested()) {
        acquisition.runPass();
        QCoreApplication::processEvents();
    }
    writer.close();
    if (!acquisition.recorderOn())
        return 1; // the file error has been shown
    QFile file(recording);
    QString error;
    if (!file.open(QIODevice::ReadOnly) || !SafeSave::write(target, file.readAll(), &error)) {
        err << "ERROR: " << target << ": " << (error.isEmpty() ? file.errorString() : error) << '\n';
        return 1;
    }
    out << "lines=" << writer.lineCount() << '\n';
    out << "cycles=" << acquisition.completedCycles() << '\n';
    return 0;
}

} // namespace

int runTrendCommand(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    const QString sub = arguments.value(0);
    if (sub == QLatin1String("record"))
        return runRecord(arguments.mid(1), out, err);
    err << "ERROR: unknown trend command " << sub << "\nusage: kxlink-cli trend record --help\n";
    return 2;
}

} // namespace kx
