/*
 * Runs the scan command, which opens a drive session and either recognises the single drive at the
 * configured station or, with --network N, scans stations 1..N and lists each station that
 * answered with its model. Results go to out as tab-separated lines or, with the JSON option, as
 * one JSON document, and errors go to err. A bad --network value exits 2, a failed open returns
 * the session's status, and a failed or empty network scan exits 1. A single drive that is not
 * recognised exits kExitFailed.
 */
#include "cli/DriveSession.h"
#include "cli/JsonOutput.h"
#include "cli/LinkReport.h"
#include "cli/TransferCommands.h"

#include <QCommandLineParser>

namespace kx {

int runScanCommand(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Recognises the drive at the station (firmware and drive type), "
                       "or with --network N the drives at stations 1..N."));
    parser.addOption(
        {QStringLiteral("network"), QStringLiteral("Scan stations 1..N (1-31)."), QStringLiteral("N")});
    addJsonOption(parser);
    int exitCode = 0;
    if (!parseDriveCommand(parser, QStringLiteral("scan"), 0, arguments, out, err, exitCode))
        return exitCode;
    DriveSession session(err, false);
    if (parser.isSet(QStringLiteral("network"))) {
        bool ok = false;
        const int n = parser.value(QStringLiteral("network")).toInt(&ok);
        // The upper bound is NodeTable::kStations, while the message and the option help both say
        // 31, so these texts follow that constant by hand.
        if (!ok || n < 1 || n > NodeTable::kStations) {
            err << "ERROR: --network must be 1..31\n";
            return 2;
        }
        // Stored in the session preferences before session.open is called, so the value is in
        // place when the link is opened.
        session.preferences.NodesToScan = n;
    }
    if (const int status = session.open(parser, err))
        return status;
    LinkReport report(parser, session.link, err);

    if (parser.isSet(QStringLiteral("network"))) {
        // An incomplete network scan exits 1 before anything is printed.
        if (session.network.ScanNetwork() != NetworkScan::Outcome::Completed)
            return 1;
        const QList<int> present = session.nodes.presentAddresses();
        if (jsonWanted(parser)) {
            QJsonArray nodes;
            for (int address : present)
                nodes.append(QJsonObject{{QStringLiteral("station"), address},
                                         {QStringLiteral("model"), session.nodes.node(address).rating}});
            printJson(out, {{QStringLiteral("nodes"), nodes}});
        } else {
            for (int address : present)
                out << NodeTable::nodeText(address, session.nodes.node(address).rating) << '\n';
        }
        // The check comes after printing, so an empty network still puts an empty JSON array, or
        // no text at all, on out before the error and exit 1.
        if (present.isEmpty()) {
            err << "ERROR: no drive answered\n";
            return 1;
        }
        return 0;
    }
    if (!session.recognition.ScanDrive(ScanMode::Silent)) {
        // A negative type code after the failed recognition counts as no drive answering and gets
        // the link failure report; any other failure exits kExitFailed with nothing printed here.
        if (session.recognition.scanResult().DriveTypeCode < 0)
            printLinkFailure(err, QStringLiteral("no drive answered"), session.link,
                             session.settings.stationAddress);
        return kExitFailed;
    }
    const ScanResult& scan = session.recognition.scanResult();
    if (jsonWanted(parser)) {
        printJson(out, {{QStringLiteral("station"), session.settings.stationAddress},
                        {QStringLiteral("firmware"),
                         QJsonObject{{QStringLiteral("flash"), scan.FlashNumber},
                                     {QStringLiteral("name"), session.recognition.firmwareLabel()}}},
                        {QStringLiteral("type"),
                         QJsonObject{{QStringLiteral("code"), scan.DriveTypeCode},
                                     {QStringLiteral("model"), session.recognition.driveTypeLabel()}}}});
        return 0;
    }
    // Text form has three tab-separated lines: station, then firmware with flash number and label,
    // then type with code and label.
    out << "station\t" << session.settings.stationAddress << '\n';
    out << "firmware\t" << scan.FlashNumber << '\t' << session.recognition.firmwareLabel() << '\n';
    out << "type\t" << scan.DriveTypeCode << '\t' << session.recognition.driveTypeLabel() << '\n';
    return 0;
}

} // namespace kx
