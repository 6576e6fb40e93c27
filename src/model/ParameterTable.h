#pragma once

#include "model/ParameterRecord.h"

#include <memory>
#include <vector>

namespace kx {

// Everything the record builder takes for one record; the list number is the record's position.
struct RecordSpec
{
    char Group = 'A';
    char GroupSuffix = 'n';
    int Number = 0;
    int Register = 0;
    QString Title;
    QString Unit;
    std::array<float, kControlMethods> Defaults{}; // VF, PG, FL, FLPG
    float Min = 0.0f;
    float Max = 0.0f;
    float Scale = 1.0f;
    ModeFlags ModeEnabled = kAllModes;
    int EditType = kEditNumber;
    FirmwareSet Firmware;
    bool RunChangeable = false;
    bool ClassSpecific = false;
    bool RatingSpecific = false;
    bool MonitorOnly = false;
    int AccessLevel = 0;
    bool ProgramModeOnly = false;
};

// Program memory: one record per drive parameter in a fixed order. Records are created by the
// first build and overwritten in place by later ones, so references to them stay valid.
class ParameterTable
{
public:
    static constexpr int kMaxRecords = 300;

    int count() const { return int(m_records.size()); }
    ParameterRecord& at(int index) { return *m_records[std::size_t(index)]; }
    const ParameterRecord& at(int index) const { return *m_records[std::size_t(index)]; }
    // nullptr when listNo is outside 1..count().
    ParameterRecord* byListNo(int listNo);
    const ParameterRecord* byListNo(int listNo) const;

    // "Cn-09" for a record; empty when the record exists under no control method (or not at all).
    QString ParameterCode(int listNo) const;

    // Linear scans, as every caller expects: group and number (the suffix is not compared).
    std::vector<ParameterRecord*> findByCode(char group, int number);
    // First record for a code text such as "Cn-09" (any suffix letter); nullptr when none.
    ParameterRecord* findCode(const QString& code);
    ParameterRecord* findRegister(int registerNumber);

    void SnapshotValues(int controlMethod);
    void RestoreValues(int controlMethod);
    // Takes Staging into Values only where the parameter exists under the method.
    void CommitStaging(int controlMethod);

    // The record builder with its checks; a failed check ends the program through fatalError.
    // BuildParameterTable drives it; tests feed it broken records directly.
    void beginBuild(bool first, int controlMethod);
    void add(const RecordSpec& row);
    bool isFirstBuild() const { return m_firstBuild; }

private:
    std::vector<std::unique_ptr<ParameterRecord>> m_records;
    bool m_firstBuild = true;
    int m_controlMethod = 0;
    int m_cursor = 0;
};

} // namespace kx
