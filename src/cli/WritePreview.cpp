/*
 * Predicts what a write-all of the loaded program memory would change, without writing anything.
 * It scans the drive silently and refuses when the drive's firmware differs from the file's. It
 * then reads the run status and reads every parameter into the records' Staging values. Finally it
 * walks the parameter table with the write's own filters and lists each parameter whose register
 * encoding would change. printPlannedChanges prints that list as tab-separated lines with a count
 * at the end.
 */
#include "cli/WritePreview.h"

#include "cli/DriveSession.h"
#include "cli/LinkReport.h"
#include "comm/RegisterMap.h"
#include "model/ValueConventions.h"

#include <QTextStream>

#include <cmath>

namespace kx {

namespace {

bool isVfPatternRow(const ParameterRecord& r)
{
    // Cn-02..Cn-08, the rows a write only sends when the file's Sn-02 selects the extended V/f
    // curve.
    return r.Group == 'C' && r.Number >= 2 && r.Number <= 8;
}

} // namespace

bool previewWrite(DriveSession& session, QList<PlannedChange>& changes, QTextStream& err)
{
    changes.clear();
    ProgramMemory& memory = session.memory;
    const int station = session.settings.stationAddress;
    if (!session.recognition.ScanDrive(ScanMode::Silent)) {
        // A negative type code means no drive answered at all; only that case gets a link failure
        // message here.
        if (session.recognition.scanResult().DriveTypeCode < 0)
            printLinkFailure(err, QStringLiteral("no drive answered"), session.link, station);
        return false;
    }
    const ScanResult scan = session.recognition.scanResult();
    // A firmware mismatch would make the real write stop to ask a question, so the preview refuses
    // instead of guessing the answer.
    if (session.recognition.effectiveScannedFlash() != memory.selection.FlashNumber) {
        err << "ERROR: the drive's firmware (flash " << scan.FlashNumber << ") is not the file's (flash "
            << memory.selection.FlashNumber << "); write would ask about it\n";
        return false;
    }
    // As write all does after "Transmit KVA independent parameters only?" is answered Yes.
    const int fileType = memory.selection.DriveTypeCode;
    const bool otherType = scan.DriveTypeCode != fileType;
    // Worked example: drive type 5 with file type 8 skips the class- and rating-specific rows
    // (both below 12). Drive 5 with file 25 skips only the class-specific rows, because the two
    // fall in different ranges.
    const bool bothLow = scan.DriveTypeCode < 12 && fileType < 12;
    const bool bothHigh =
        scan.DriveTypeCode >= 21 && scan.DriveTypeCode <= 34 && fileType >= 21 && fileType <= 34;
    const bool skipRating = otherType && (bothLow || bothHigh);
    if (otherType)
        err << "NOTE: the drive's type (" << scan.DriveTypeCode << ") is not the file's (" << fileType
            << "): a write sends only the parameters that do not depend on the drive's size\n";
    bool running = false;
    if (!session.link.IsDriveRunning(running)) {
        printLinkFailure(err, QStringLiteral("the drive's status could not be read"), session.link, station);
        return false;
    }
    const int cm = memory.selection.ControlMethod;
    // Messages about empty values are muted for the read and switched back on afterwards. After
    // ReadAll, r.Staging holds the drive's value, which is shown as the drive column.
    session.engine.setTransferAbort(false);
    session.engine.setShowEmptyMessages(false);
    const bool read = session.engine.ReadAll(cm);
    session.engine.setShowEmptyMessages(true);
    if (!read) {
        printLinkFailure(err, QStringLiteral("reading the drive failed"), session.link, station);
        return false;
    }
    // Write all sends the Cn group after Sn, so register 258 then holds the file's Sn-02.
    bool vfWritten = false;
    // If several active Sn-02 records exist, the last one decides; vfWritten is true only when its
    // value rounds to kVfCurveExtended.
    for (const ParameterRecord* sn02 : memory.table.findByCode('S', 2))
        if (memory.isActive(*sn02))
            vfWritten = std::lround(memory.value(*sn02)) == kVfCurveExtended;
    for (int i = 0; i < memory.table.count(); ++i) {
        const ParameterRecord& r = memory.table.at(i);
        // Inactive rows are skipped, and so are rows above access level 0 unless advanced access
        // is on.
        if (!memory.isActive(r) || (r.AccessLevel > 0 && !session.preferences.AdvancedAccess))
            continue;
        if ((otherType && r.ClassSpecific) || (skipRating && r.RatingSpecific))
            continue;
        // While the motor runs, only run-changeable rows count. When it is stopped, the V/f rows
        // count only if the file's Sn-02 will set the extended curve.
        if ((running && !r.RunChangeable) || (!running && isVfPatternRow(r) && !vfWritten))
            continue;
        const float file = memory.value(r);
        // Values are compared as register words, not floats, so a file value that differs from the
        // drive's only below the register's resolution is no change.
        if (valueToRegister(r, file) == valueToRegister(r, r.Staging))
            continue;
        changes << PlannedChange{TransferEngine::codeOf(r), r.Title, displayText(r, r.Staging),
                                 displayText(r, file)};
    }
    return true;
}

void printPlannedChanges(const QList<PlannedChange>& changes, QTextStream& out)
{
    for (const PlannedChange& c : changes)
        out << c.code << '\t' << c.driveText << '\t' << c.fileText << '\n';
    // The summary line is always printed, as "differences\t0" when the list is empty.
    out << "differences\t" << changes.size() << '\n';
}

} // namespace kx
