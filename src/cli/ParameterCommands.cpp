/*
 * Implements get and set, which read and write drive parameters addressed by codes such as Bn-01.
 * Both parse the line options, open a DriveSession, attach a LinkReport and recognise the drive,
 * so program memory matches the drive's firmware and type before any code is looked up. get
 * resolves every code before reading any, then prints the readings. set checks every request, then
 * the drive's running state and program mode, and writes nothing if anything is refused. It then
 * writes the requests one at a time and reads each back for printing.
 */
#include "cli/ParameterCommands.h"

#include "cli/CommandLine.h"
#include "cli/DriveSession.h"
#include "cli/JsonOutput.h"
#include "cli/LinkOptions.h"
#include "cli/LinkReport.h"
#include "cli/ParameterSettings.h"

#include "comm/RegisterMap.h"
#include "model/ValueConventions.h"

#include <QCommandLineParser>

#include <algorithm>

namespace kx {

namespace {

// One parameter as read from the drive.
struct Reading
{
    // Points into the session's program memory, so a Reading is only valid while that session
    // lives.
    const ParameterRecord* record = nullptr;
    float value = 0.0f;
    bool known = true; // false: a list value that none of the parameter's options carries
};

bool parseParameterCommand(QCommandLineParser& parser, const QString& name, const QStringList& arguments,
                           QTextStream& out, QTextStream& err, int& exitCode)
{
    addLinkOptions(parser);
    addJsonOption(parser);
    parser.setApplicationDescription(parser.applicationDescription() + exitStatusText());
    if (!parseCommandLine(parser, name, arguments, out, err, exitCode))
        return false;
    // Both commands need at least one positional argument. The message shows the form each
    // expects, and the exit status is 2.
    if (parser.positionalArguments().isEmpty()) {
        err << "ERROR: " << name
            << (name == QLatin1String("get") ? " needs one or more CODE arguments (Bn-01)\n"
                                             : " needs one or more CODE=VALUE arguments\n");
        exitCode = kExitBadOptions;
        return false;
    }
    return true;
}

// Recognises the drive and makes its firmware and type program memory's selection, so codes,
// ranges and options are the drive's own; false after the reason on err.
bool recogniseDrive(DriveSession& session, QTextStream& err)
{
    // A negative DriveTypeCode means nothing answered, so only then is a link failure printed.
    // Other scan failures return false with no line printed here.
    if (!session.recognition.ScanDrive(ScanMode::Silent)) {
        if (session.recognition.scanResult().DriveTypeCode < 0)
            printLinkFailure(err, QStringLiteral("no drive answered"), session.link,
                             session.settings.stationAddress);
        return false;
    }
    // When the scanned drive differs from the current selection, takeOverScannedDrive makes it the
    // selection. If that fails, the caller stops with status 1.
    return session.recognition.scanMatchesSelection() || session.recognition.takeOverScannedDrive();
}

// Reads the parameter's register and takes it into program memory through the engine's rules.
bool readParameter(DriveSession& session, ParameterRecord& r, Reading& reading, QTextStream& err)
{
    const int station = session.settings.stationAddress;
    quint16 word = 0;
    bool ignored = false;
    // A reply marked ignorable counts as a failure here too, since it leaves no value to show.
    if (!session.link.ReadRegisterIgnorable(station, r.Register, word, ignored) || ignored) {
        printLinkFailure(err, QStringLiteral("reading %1 failed").arg(TransferEngine::codeOf(r)),
                         session.link, station);
        return false;
    }
    const int cm = session.memory.selection.ControlMethod;
    // The engine fills Staging from the raw word. Copying it into the current control method's
    // slot keeps program memory equal to the drive.
    session.engine.registerToStaging(r, word, cm);
    r.Values[std::size_t(cm)] = r.Staging;
    reading.record = &r;
    reading.value = registerToValue(r, word);
    // Non-list values are always known. A list value is known only when one of the options carries
    // it.
    reading.known = !r.isList() || findOption(r, reading.value) >= 0;
    return true;
}

QJsonObject readingObject(const Reading& reading)
{
    const ParameterRecord& r = *reading.record;
    QJsonObject o{{QStringLiteral("code"), TransferEngine::codeOf(r)},
                  {QStringLiteral("title"), r.Title},
                  {QStringLiteral("register"), int(r.Register)}};
    if (r.isList()) {
        // List values are rounded to whole option numbers. The text is JSON null when no option
        // carries the value.
        o.insert(QStringLiteral("option"), int(std::lround(reading.value)));
        o.insert(QStringLiteral("text"), reading.known ? displayText(r, reading.value) : QJsonValue());
    } else {
        // The number as the drive's scale gives it, so 0.1 stays 0.1 and not 0.100000001.
        o.insert(QStringLiteral("value"), numberText(reading.value, r.Scale).toDouble());
        o.insert(QStringLiteral("unit"), r.Unit);
        o.insert(QStringLiteral("text"), ParameterSettings::valueText(r, reading.value));
    }
    return o;
}

// "code<TAB>value<TAB>text<TAB>title" per parameter (value: the number, or a list's option number),
// or the JSON document.
void printReadings(const QList<Reading>& readings, int station, bool json, QTextStream& out)
{
    if (json) {
        QJsonArray parameters;
        for (const Reading& reading : readings)
            parameters.append(readingObject(reading));
        // The JSON shape is {"station": N, "parameters": [...]}, one object per reading in the
        // order read.
        printJson(out, {{QStringLiteral("station"), station}, {QStringLiteral("parameters"), parameters}});
        return;
    }
    for (const Reading& reading : readings) {
        const ParameterRecord& r = *reading.record;
        const QString value =
            r.isList() ? QString::number(std::lround(reading.value)) : numberText(reading.value, r.Scale);
        const QString text = reading.known ? ParameterSettings::valueText(r, reading.value)
                                           : QStringLiteral("(no such option)");
        out << TransferEngine::codeOf(r) << '\t' << value << '\t' << text << '\t' << r.Title << '\n';
    }
}

// NOTE lines for list values no option carries; kExitWarnings when there was one.
int noteUnknownOptions(const QList<Reading>& readings, QTextStream& err)
{
    int status = kExitOk;
    for (const Reading& reading : readings) {
        if (reading.known)
            continue;
        err << "NOTE: " << TransferEngine::codeOf(*reading.record) << " holds " << std::lround(reading.value)
            << ", which none of its options carries\n";
        status = kExitWarnings;
    }
    return status;
}

} // namespace

int runGetCommand(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Reads parameters by code from the drive and prints each as code, value (a list's "
                       "option number), text "
                       "(value and unit, or the option text) and title, tab-separated."));
    int exitCode = 0;
    if (!parseParameterCommand(parser, QStringLiteral("get"), arguments, out, err, exitCode))
        return exitCode;
    // Every code is normalised before the port is opened, so a malformed one ends with status 2
    // and no line traffic.
    QStringList codes;
    for (const QString& argument : parser.positionalArguments()) {
        const QString code = ParameterSettings::normalizedCode(argument);
        if (code.isEmpty()) {
            err << "ERROR: " << argument << " is no parameter code (such as Bn-01)\n";
            return kExitBadOptions;
        }
        codes << code;
    }
    DriveSession session(err, false);
    // A nonzero status from open becomes the command's exit status unchanged.
    if (const int status = session.open(parser, err))
        return status;
    // Created after open so the trace covers every exchange. The statistics are printed on every
    // return below, when the report goes out of scope.
    LinkReport report(parser, session.link, err);
    if (!recogniseDrive(session, err))
        return kExitFailed;
    QList<ParameterRecord*> records;
    // All codes are resolved before any read, so an unknown or inactive code ends the command with
    // nothing read or printed.
    for (const QString& code : codes) {
        ParameterRecord* r = ParameterSettings::recordFor(session.memory, code);
        if (!r || !session.memory.isActive(*r)) {
            err << "ERROR: " << code << ": " << (r ? "not active on this drive" : "no such parameter")
                << '\n';
            return kExitFailed;
        }
        records << r;
    }
    QList<Reading> readings;
    for (ParameterRecord* r : records) {
        Reading reading;
        if (!readParameter(session, *r, reading, err))
            return kExitFailed;
        readings << reading;
    }
    printReadings(readings, session.settings.stationAddress, jsonWanted(parser), out);
    // The readings are printed first. The status is 3 only when a list value matched no option.
    return noteUnknownOptions(readings, err);
}

int runSetCommand(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Writes parameters by code (values in real units, list "
                                                    "values as option number or text) after the group "
                                                    "page's checks, reads each back and prints it as get "
                                                    "does. When any value is refused nothing is written."));
    parser.addOption({QStringLiteral("advanced"),
                      QStringLiteral("Allow advanced parameters (\"Edit/View advanced parameters\").")});
    int exitCode = 0;
    if (!parseParameterCommand(parser, QStringLiteral("set"), arguments, out, err, exitCode))
        return exitCode;
    // Only the CODE=VALUE form is checked here. Whether the code and the value are acceptable is
    // parseRequest's decision, after the drive is known.
    for (const QString& argument : parser.positionalArguments()) {
        if (!argument.contains(QLatin1Char('=')) ||
            ParameterSettings::normalizedCode(argument.section(QLatin1Char('='), 0, 0)).isEmpty()) {
            err << "ERROR: " << argument << " is not CODE=VALUE (such as Bn-01=10.0)\n";
            return kExitBadOptions;
        }
    }
    DriveSession session(err, false);
    session.preferences.AdvancedAccess = parser.isSet(QStringLiteral("advanced"));
    // Verification is switched on for every set. A failed write below is then told apart by
    // whether writeReport lists verify differences.
    session.preferences.VerifyDownload = true;
    if (const int status = session.open(parser, err))
        return status;
    LinkReport report(parser, session.link, err);
    if (!recogniseDrive(session, err))
        return kExitFailed;
    const int station = session.settings.stationAddress;
    ProgramMemory& memory = session.memory;

    QList<ParameterSettings::Request> requests;
    for (const QString& argument : parser.positionalArguments())
        requests << ParameterSettings::parseRequest(memory, argument, session.preferences.AdvancedAccess);
    // When a V/F pattern row is requested, the drive's current Sn-02 is read so the lock is judged
    // on the curve the drive will have; an Sn-02 in the same set overrides it.
    if (ParameterSettings::touchesVfPattern(requests)) {
        ParameterRecord* sn02 = ParameterSettings::recordFor(memory, QStringLiteral("Sn-02"));
        Reading curve;
        if (!sn02 || !readParameter(session, *sn02, curve, err))
            return kExitFailed;
        ParameterSettings::applyVfRule(memory, requests, curve.value);
    }
    // What the drive's state allows, asked only when every value passed: running, program mode.
    const auto refusedAny = [&requests] {
        return std::any_of(requests.begin(), requests.end(),
                           [](const ParameterSettings::Request& q) { return !q.refusal.isEmpty(); });
    };
    // The drive's state is queried only when every value passed, so a bad argument costs no
    // further exchanges.
    if (!refusedAny()) {
        bool running = false;
        if (!session.link.IsDriveRunning(running)) {
            printLinkFailure(err, QStringLiteral("the drive's status could not be read"), session.link,
                             station);
            return kExitFailed;
        }
        bool programMode = true;
        const bool needsProgramMode = std::any_of(requests.begin(), requests.end(),
                                                  [](const auto& q) { return q.record->ProgramModeOnly; });
        // The mode is asked only when some request is ProgramModeOnly. SetDriveMode(1) is sent
        // before IsProgramMode reads the mode back.
        if (needsProgramMode && (!session.link.SetDriveMode(1) || !session.link.IsProgramMode(programMode))) {
            printLinkFailure(err, QStringLiteral("the drive's mode could not be read"), session.link,
                             station);
            return kExitFailed;
        }
        // For the same request, the running refusal takes precedence over the program-mode one.
        for (ParameterSettings::Request& q : requests) {
            if (running && !q.record->RunChangeable)
                q.refusal = QStringLiteral("cannot be changed while the motor runs");
            else if (q.record->ProgramModeOnly && !programMode)
                q.refusal = QStringLiteral("can only be changed when the drive is in PROGRAM MODE");
        }
    }
    // Every refusal is listed before stopping, and the drive has not been written to at this
    // point.
    if (refusedAny()) {
        for (const ParameterSettings::Request& q : requests)
            if (!q.refusal.isEmpty())
                err << "ERROR: " << q.argument << ": " << q.refusal << '\n';
        err << "ERROR: nothing was written to the drive at station " << station << '\n';
        return kExitFailed;
    }

    // Sn-02 before the V/F pattern it unlocks.
    std::stable_sort(requests.begin(), requests.end(), [](const auto& a, const auto& b) {
        // The comparator moves Sn-02 ahead of everything else and keeps the rest in the order
        // typed, e.g. "Cn-02=… Sn-02=15" is written as Sn-02, then Cn-02.
        const auto curve = [](const ParameterSettings::Request& q) {
            return q.record->Group == 'S' && q.record->Number == 2;
        };
        return curve(a) && !curve(b);
    });
    const int cm = memory.selection.ControlMethod;
    QStringList written;
    for (const ParameterSettings::Request& q : requests) {
        // The value goes into the record's slot for the current control method. WriteOneParameter
        // then writes the record found by its ListNo.
        q.record->Values[std::size_t(cm)] = q.value;
        // The abort flag is cleared before each write.
        session.engine.setTransferAbort(false);
        if (!session.engine.WriteOneParameter(q.record->ListNo, cm)) {
            const TransferEngine::WriteReport& w = session.engine.writeReport();
            // Verify differences mean the write went through but the read-back disagreed.
            // Otherwise the link itself failed.
            if (!w.verifyDifferences.isEmpty()) {
                err << "ERROR: the drive does not hold what was written: "
                    << w.verifyDifferences.join(QStringLiteral("; ")) << '\n';
            } else {
                printLinkFailure(err, QStringLiteral("writing %1 failed").arg(q.code), session.link, station);
            }
            // Earlier writes stay on the drive, so the codes already written are listed.
            err << "ERROR: written before the failure: "
                << (written.isEmpty() ? QStringLiteral("nothing") : written.join(QStringLiteral(", ")))
                << '\n';
            return kExitFailed;
        }
        written << q.code;
    }
    QList<Reading> readings;
    // Each value is read back only after all writes, and printed in the written order, as get
    // would print it.
    for (const ParameterSettings::Request& q : requests) {
        Reading reading;
        if (!readParameter(session, *q.record, reading, err))
            return kExitFailed;
        readings << reading;
    }
    printReadings(readings, station, jsonWanted(parser), out);
    return kExitOk;
}

} // namespace kx
