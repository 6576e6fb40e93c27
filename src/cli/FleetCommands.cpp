/*
 * Backs up or writes many drives over one or more serial lines. runFleetBackup and runFleetWrite
 * check their options, then runLines runs one task per --port, each on its own thread when there
 * is more than one. Each task is visitStations, which opens a DriveSession on that port, probes
 * every listed station and lets the command's visit lambda fill a StationOutcome. Each thread owns
 * its session and writes only its own LineOutcome, while the parser, station list and
 * ProgressBoard are shared. report then prints every line's log, rows and notes and turns them
 * into one exit status.
 */
#include "cli/FleetCommands.h"
#include "cli/JsonOutput.h"

#include "cli/DriveSession.h"
#include "cli/LinkOptions.h"
#include "cli/LinkReport.h"
#include "cli/ProjectOpening.h"
#include "cli/TerminalProgress.h"
#include "comm/PortDeviceMap.h"
#include "comm/RegisterMap.h"
#include "model/DriveCatalogue.h"
#include "services/SettingsStore.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <functional>
#include <memory>
#include <vector>

namespace kx {

namespace {

// One row of the table: model and firmware stay "-" and ok stays false until a visit sets them.
struct StationOutcome
{
    int station = 0;
    QString port;
    QString model = QStringLiteral("-");
    QString firmware = QStringLiteral("-");
    // Active parameters read for a backup, or parameters written for a write.
    int parameters = 0;
    QString result;
    bool ok = false;
    bool absent = false; // listed, but no drive answered there: a warning, not a failure
    QStringList notes;   // left out as the rules allow: warnings
};

// What one line did: its stations' outcomes and everything its session printed.
struct LineOutcome
{
    QString port;
    QString folder; // where this line's backups are
    // Collected in memory per line so the threads' output does not mix; report replays it on
    // stderr.
    QString log;
    // When set, the line has no station rows.
    QString error; // the line could not be opened
    QList<StationOutcome> stations;
};

// The session of one line: the line options of the command with this line's port.
bool openLine(DriveSession& session, const QCommandLineParser& parser, const QString& port, QTextStream& err)
{
    // Applies the command's options first, then overrides the port. A name the device map turns
    // into a number n above zero selects port index n-1 through the stored map. Any other name is
    // used as a device name with index 0.
    bool echo = false;
    if (!applyLinkOptions(parser, session.settings, session.port, echo, err))
        return false;
    const int portNumber = PortDeviceMap::portNumberOfName(port);
    if (portNumber > 0) {
        SettingsStore store;
        session.port.deviceMap().load(store);
        session.port.setDeviceOverride(QString());
        session.settings.portIndex = portNumber - 1;
    } else {
        session.port.setDeviceOverride(port);
        session.settings.portIndex = 0;
    }
    session.link.setEchoMode(echo);
    if (!session.link.ApplySerialSettings()) {
        // No "ERROR:" prefix here, because report adds it together with the port's name.
        err << "Unable to open the selected Communication port! (" << session.port.openErrorDetail() << ')';
        return false;
    }
    return true;
}

int activeParameters(const ProgramMemory& memory)
{
    int n = 0;
    for (int i = 0; i < memory.table.count(); ++i)
        n += memory.isActive(memory.table.at(i)) ? 1 : 0;
    return n;
}

// Station 5 with model M gives station-005-M.KXB. runFleetWrite finds the file again with the
// station-005-*.KXB pattern, so the two must stay in step.
QString backupPath(const QString& dir, int station, const QString& model)
{
    return QDir(dir).filePath(
        QStringLiteral("station-%1-%2.KXB").arg(station, 3, 10, QLatin1Char('0')).arg(model));
}

// Runs `work` once per line, each on a thread of its own: the protocol allows one exchange at a time
// on a line, not across lines.
QList<LineOutcome> runLines(const QStringList& ports, const QString& dir,
                            const std::function<void(LineOutcome&, int line)>& work)
{
    // Sized once and never grown, so the pointers handed to the threads stay valid.
    std::vector<LineOutcome> outcomes(std::size_t(ports.size()));
    for (int i = 0; i < ports.size(); ++i) {
        outcomes[std::size_t(i)].port = ports.at(i);
        // Lines number their drives from 1 each: one folder per line keeps their backups apart.
        outcomes[std::size_t(i)].folder =
            ports.size() == 1 ? dir : QDir(dir).filePath(QStringLiteral("line-%1").arg(i + 1));
    }
    // A single line runs on the calling thread, with no thread created.
    if (ports.size() == 1) {
        work(outcomes.front(), 0);
        return QList<LineOutcome>(outcomes.begin(), outcomes.end());
    }
    std::vector<std::unique_ptr<QThread>> threads;
    for (int i = 0; i < ports.size(); ++i) {
        LineOutcome* outcome = &outcomes[std::size_t(i)];
        // work is captured by reference, which holds because every thread is waited for before the
        // function returns.
        threads.emplace_back(QThread::create([outcome, &work, i] { work(*outcome, i); }));
        threads.back()->start();
    }
    for (auto& t : threads)
        t->wait();
    return QList<LineOutcome>(outcomes.begin(), outcomes.end());
}

// The table on stdout, the sessions' messages and the notes on stderr. Failed (1) when a line or a
// station failed, else warnings (3) when a station was absent or left something out, else done.
int report(const QList<LineOutcome>& lines, const char* what, bool json, QTextStream& out, QTextStream& err)
{
    // Every line's log and every line error come first on stderr, before any row is printed.
    bool failed = false;
    bool warned = false;
    int drives = 0;
    for (const LineOutcome& line : lines) {
        err << line.log;
        if (!line.error.isEmpty()) {
            err << "ERROR: " << line.port << ": " << line.error << '\n';
            failed = true;
        }
    }
    if (!json)
        out << "station\tport\tmodel\tfirmware\tparameters\tresult\n";
    QJsonArray rows;
    for (const LineOutcome& line : lines) {
        for (const StationOutcome& s : line.stations) {
            if (json)
                rows.append(QJsonObject{{QStringLiteral("station"), s.station},
                                        {QStringLiteral("port"), s.port},
                                        {QStringLiteral("model"), s.model},
                                        {QStringLiteral("firmware"), s.firmware},
                                        {QStringLiteral("parameters"), s.parameters},
                                        {QStringLiteral("result"), s.result},
                                        {QStringLiteral("notes"), QJsonArray::fromStringList(s.notes)}});
            else
                out << QStringLiteral("%1").arg(s.station, 3, 10, QLatin1Char('0')) << '\t' << s.port << '\t'
                    << s.model << '\t' << s.firmware << '\t' << s.parameters << '\t' << s.result << '\n';
            for (const QString& note : s.notes)
                err << "NOTE: station " << s.station << " on " << s.port << ": " << note << '\n';
            // An absent station is not a failure, but it makes a warning, as does any note. With
            // two absent stations and one that backed up with notes, the status is warnings.
            failed = failed || (!s.ok && !s.absent);
            warned = warned || s.absent || !s.notes.isEmpty();
            drives += s.absent ? 0 : 1;
        }
    }
    if (json)
        printJson(out, {{QStringLiteral("stations"), rows}, {QLatin1String(what), drives}});
    else
        out << what << '\t' << drives << '\n';
    // No answering drive anywhere is a failure, even when every listed station was only absent,
    // which alone would just warn.
    if (drives == 0) {
        err << "ERROR: no drive answered on any line\n";
        return kExitFailed;
    }
    return failed ? kExitFailed : warned ? kExitWarnings : kExitOk;
}

// A listed station where no drive answers: a row of its own, so the table says what was not found.
StationOutcome absentStation(int station, const QString& port)
{
    // ok stays false; absent keeps that from counting as a failure in report.
    StationOutcome s;
    s.station = station;
    s.port = port;
    s.absent = true;
    s.result = QStringLiteral("absent");
    return s;
}

// One line's visit: opens it, then for each listed station that answers the quick look, a row made
// by `visit`; the others are rows of absent stations. `prepare` sets the session up once the line is
// open.
void visitStations(LineOutcome& line, int index, ProgressBoard& board, const QCommandLineParser& parser,
                   bool yes, const QList<int>& stations, const std::function<void(DriveSession&)>& prepare,
                   const std::function<void(DriveSession&, StationOutcome&)>& visit)
{
    // The session writes to line.log and the open error goes to errorText, so only the trimmed
    // reason ends up in line.error.
    QTextStream log(&line.log);
    QString errorText;
    QTextStream lineErr(&errorText);
    DriveSession session(log, yes);
    session.progress.setBoard(&board, index);
    if (!openLine(session, parser, line.port, lineErr)) {
        lineErr.flush();
        line.error = errorText.trimmed();
        // No rows are added for a line that did not open.
        return;
    }
    // prepare runs only once the line is open, before any station is probed.
    if (prepare)
        prepare(session);
    LinkReport lineReport(parser, session.link, log);
    for (int station : stations) {
        session.progress.setStation(station);
        session.progress.say(QStringLiteral("looking for station %1").arg(station));
        // Two quick tries tell an empty address from a drive, as the network scan does.
        quint16 type = 0;
        // A station that does not answer the drive type read gets an absent row and no visit.
        if (!session.link.ReadRegisterQuick(station, DriveRegister::DriveType, type)) {
            line.stations << absentStation(station, line.port);
            continue;
        }
        StationOutcome s;
        s.station = station;
        s.port = line.port;
        visit(session, s);
        line.stations << s;
    }
    // Flushed so line.log is complete before the thread ends and report reads it.
    session.progress.HideTransferWindow();
    log.flush();
}

} // namespace

// Reads comma-separated stations and ranges; "1,3,5-7,3" gives 1,3,5,6,7, with duplicates dropped
// and first-seen order kept. A part with a non-number, more than one dash, an end outside 1..31 or
// a reversed range makes the whole list false. So does a list with no station, such as "" or ",".
bool parseStationList(const QString& text, QList<int>& stations)
{
    stations.clear();
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList ends = part.trimmed().split(QLatin1Char('-'));
        bool ok1 = false;
        bool ok2 = false;
        const int first = ends.value(0).toInt(&ok1);
        const int last = ends.size() == 2 ? ends.value(1).toInt(&ok2) : first;
        // "-3" splits into an empty first end and fails here.
        if (!ok1 || (ends.size() == 2 && !ok2) || ends.size() > 2 || first < 1 || last > 31 || first > last)
            return false;
        for (int s = first; s <= last; ++s)
            if (!stations.contains(s))
                stations << s;
    }
    return !stations.isEmpty();
}

namespace {

// --network's stations; false, with the message on err, when they are not a station list.
bool readNetworkStations(const QCommandLineParser& parser, QList<int>& stations, QTextStream& err)
{
    if (parseStationList(parser.value(QStringLiteral("network")), stations))
        return true;
    err << "ERROR: --network takes stations 1..31 such as 1-31 or 1,3,5-7\n";
    return false;
}

} // namespace

int runFleetBackup(const QCommandLineParser& parser, QTextStream& out, QTextStream& err)
{
    QList<int> stations;
    if (!readNetworkStations(parser, stations, err))
        return kExitBadOptions;
    const QString dir = parser.value(QStringLiteral("out-dir"));
    if (dir.isEmpty()) {
        err << "ERROR: backup --network needs --out-dir DIR\n";
        return kExitBadOptions;
    }
    // The folders checked below must match the ones runLines builds: DIR itself for a single line,
    // otherwise line-1, line-2 and so on.
    const QStringList ports = parser.values(QStringLiteral("port"));
    // Every folder takes a file before any drive is read, not after the last one.
    for (int i = 0; i < ports.size(); ++i)
        if (!checkWritableFolder(
                ports.size() == 1 ? dir : QDir(dir).filePath(QStringLiteral("line-%1").arg(i + 1)), err))
            return kExitFailed;
    const bool yes = parser.isSet(QStringLiteral("yes"));
    ProgressBoard board(int(ports.size()));
    const QList<LineOutcome> lines = runLines(ports, dir, [&](LineOutcome& line, int index) {
        visitStations(line, index, board, parser, yes, stations, {},
                      [&](DriveSession& session, StationOutcome& s) {
                          // The session's station address follows the visited station before the
                          // scan, so the scan and the backup talk to that station.
                          session.settings.stationAddress = s.station;
                          if (!session.recognition.ScanDrive(ScanMode::Silent)) {
                              s.result = QStringLiteral("failed: not recognised");
                              return;
                          }
                          // After TakeScannedDrive, the memory's selection gives the model and
                          // firmware used in the file name and the row.
                          session.recognition.TakeScannedDrive();
                          s.model = DriveCatalogue::modelCode(session.memory.selection.DriveTypeCode);
                          s.firmware = QString::number(session.memory.selection.FlashNumber);
                          const QString path = backupPath(line.folder, s.station, s.model);
                          // Without --yes, an existing backup fails this station instead of being
                          // replaced; other stations go on.
                          if (!yes && QFileInfo::exists(path)) {
                              s.result = QStringLiteral("failed: the file exists (--yes replaces it)");
                              return;
                          }
                          const bool written = session.commands.BackupDrive(path);
                          const DriveCommands::BackupReport& backup = session.commands.backupReport();
                          // The parameter count is given whenever the drive was read, even if the
                          // file could not be written.
                          s.parameters = backup.read ? activeParameters(session.memory) : 0;
                          if (written) {
                              s.ok = true;
                              s.result = QStringLiteral("ok");
                              // Notes are taken only on success; a failed station reports its
                              // reason instead.
                              s.notes = session.notes();
                          } else if (backup.read) {
                              s.result = QStringLiteral("failed: read, not written (") + backup.writeError +
                                         QLatin1Char(')');
                          } else {
                              s.result = QStringLiteral("failed: not read");
                          }
                      });
    });
    return report(lines, "drives", jsonWanted(parser), out, err);
}

int runFleetWrite(const QCommandLineParser& parser, QTextStream& out, QTextStream& err)
{
    QList<int> stations;
    if (!readNetworkStations(parser, stations, err))
        return kExitBadOptions;
    const QString dir = parser.value(QStringLiteral("dir"));
    if (dir.isEmpty() || !QDir(dir).exists()) {
        err << "ERROR: write --network needs --dir DIR, the folder of the backups\n";
        return kExitBadOptions;
    }
    if (!parser.isSet(QStringLiteral("yes"))) {
        err << "ERROR: writing a whole network changes every drive in it: confirm with --yes\n";
        return kExitBadOptions;
    }
    const bool verify = !parser.isSet(QStringLiteral("no-verify"));
    const QStringList ports = parser.values(QStringLiteral("port"));
    ProgressBoard board(int(ports.size()));
    const QList<LineOutcome> lines = runLines(ports, dir, [&](LineOutcome& line, int index) {
        // VerifyDownload follows --no-verify on each line's session, set once that line is open.
        const auto prepare = [verify](DriveSession& session) { session.preferences.VerifyDownload = verify; };
        // yes is always true here, since --yes was required above, so every session answers
        // questions as --yes does.
        visitStations(
            line, index, board, parser, true, stations, prepare,
            [&](DriveSession& session, StationOutcome& s) {
                // Exactly one file must match the station's pattern in the line's folder. None or
                // several fail the station before anything is written.
                const QStringList files =
                    QDir(line.folder)
                        .entryList(
                            {QStringLiteral("station-%1-*.KXB").arg(s.station, 3, 10, QLatin1Char('0'))},
                            QDir::Files, QDir::Name);
                if (files.size() != 1) {
                    s.result = files.isEmpty() ? QStringLiteral("failed: no backup file")
                                               : QStringLiteral("failed: more than one backup file");
                    return;
                }
                // The station address is set before loading. loadProject fills program memory,
                // whose selection then names the model and firmware.
                session.settings.stationAddress = s.station;
                if (!session.loadProject(QDir(line.folder).filePath(files.first()))) {
                    s.result = QStringLiteral("failed: backup file not loaded");
                    return;
                }
                s.model = DriveCatalogue::modelCode(session.memory.selection.DriveTypeCode);
                s.firmware = QString::number(session.memory.selection.FlashNumber);
                if (session.commands.WriteAllCommand()) {
                    s.ok = true;
                    s.parameters = session.engine.writeReport().written;
                    s.result = verify ? QStringLiteral("ok, verified") : QStringLiteral("ok");
                    // Settling runs before the notes are read, so a left-out parameter whose
                    // register already holds the file's value is not reported.
                    session.settleSkippedWrites();
                    s.notes = session.notes();
                } else {
                    const TransferEngine::WriteReport& written = session.engine.writeReport();
                    s.parameters = written.written;
                    // Read-back differences are named first. Without any, the result gives how
                    // many parameters were written, since the drive then holds a mix of new and
                    // old values.
                    s.result = !written.verifyDifferences.isEmpty()
                                   ? QStringLiteral("failed: %1 difference(s) on read-back")
                                         .arg(written.verifyDifferences.size())
                                   : QStringLiteral("failed: %1 written, the drive holds a mix")
                                         .arg(written.written);
                }
            });
    });
    return report(lines, "drives", jsonWanted(parser), out, err);
}

} // namespace kx
