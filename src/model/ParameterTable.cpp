/*
 * Holds program memory as heap records stored in list-number order, with linear lookups by list
 * number, code text or register. Snapshot, restore and commit copy one method's value slot to and
 * from each record's Staging. Building is two steps: beginBuild resets the cursor, then add
 * validates each row in table order and creates or overwrites the record at the cursor.
 */
#include "model/ParameterTable.h"

#include "model/FatalError.h"
#include "model/ValueConventions.h"

namespace kx {

ParameterRecord* ParameterTable::byListNo(int listNo)
{
    // List numbers are 1-based, so list number 1 is element 0; zero, negative numbers and numbers
    // past the end give nullptr.
    return listNo >= 1 && listNo <= count() ? m_records[std::size_t(listNo - 1)].get() : nullptr;
}

const ParameterRecord* ParameterTable::byListNo(int listNo) const
{
    return listNo >= 1 && listNo <= count() ? m_records[std::size_t(listNo - 1)].get() : nullptr;
}

QString ParameterTable::ParameterCode(int listNo) const
{
    const ParameterRecord* r = byListNo(listNo);
    // A record disabled under all four methods gets no code, the same as a missing one.
    if (!r || !r->enabledUnderAnyMethod())
        return QString();
    return parameterCodeText(r->Group, r->GroupSuffix, r->Number);
}

std::vector<ParameterRecord*> ParameterTable::findByCode(char group, int number)
{
    std::vector<ParameterRecord*> found;
    for (auto& r : m_records) {
        if (r->Group == group && r->Number == number)
            found.push_back(r.get());
    }
    return found;
}

ParameterRecord* ParameterTable::findCode(const QString& code)
{
    // "Xn-NN": letter, suffix, dash, number.
    if (code.size() < 4 || code.at(2) != QLatin1Char('-'))
        return nullptr;
    bool ok = false;
    // All text after the dash must parse as an integer: "Cn-09" gives 9, while "Cn-9a" fails.
    const int number = code.mid(3).toInt(&ok);
    if (!ok)
        return nullptr;
    const auto found = findByCode(code.at(0).toLatin1(), number);
    // Several records may share a group and number; the first one in table order wins.
    return found.empty() ? nullptr : found.front();
}

ParameterRecord* ParameterTable::findRegister(int registerNumber)
{
    for (auto& r : m_records) {
        if (r->Register == registerNumber)
            return r.get();
    }
    return nullptr;
}

void ParameterTable::SnapshotValues(int controlMethod)
{
    // The index is not range-checked, so controlMethod must be 0 to 3.
    for (auto& r : m_records)
        r->Staging = r->Values[std::size_t(controlMethod)];
}

void ParameterTable::RestoreValues(int controlMethod)
{
    for (auto& r : m_records)
        r->Values[std::size_t(controlMethod)] = r->Staging;
}

void ParameterTable::CommitStaging(int controlMethod)
{
    for (auto& r : m_records) {
        // Records disabled under the method keep their slot, and their Staging value is dropped.
        if (r->ModeEnabled[std::size_t(controlMethod)])
            r->Values[std::size_t(controlMethod)] = r->Staging;
    }
}

void ParameterTable::beginBuild(bool first, int controlMethod)
{
    m_firstBuild = first;
    m_controlMethod = controlMethod;
    m_cursor = 0;
}

static bool rowDefaultInRange(const RecordSpec& row, float value)
{
    // The default and both bounds are compared after conversion with scaledCounts at the row's
    // scale, not as raw floats.
    const qint64 counts = scaledCounts(value, row.Scale);
    return counts >= scaledCounts(row.Min, row.Scale) && counts <= scaledCounts(row.Max, row.Scale);
}

void ParameterTable::add(const RecordSpec& row)
{
    const int listNo = m_cursor + 1;
    if (listNo > kMaxRecords)
        fatalError(QStringLiteral("Maximum number of parameters exceeded!"));

    const QString title = row.Title.left(kMaxTitle);
    // The list number text is cut to three characters for the message.
    const QString number = QString::number(listNo).left(3);
    auto fail = [&](const char* text) { fatalError(title + QLatin1String(text) + number); };
    if (row.Min >= row.Max)
        fail(": PARAMETER LIST ERROR MIN>=MAX LIST NO. :");
    if (row.Scale == 0.0f)
        fail(": RANGE STEP LIST ERROR LIST NO. :");
    if (row.Scale < 0.0f)
        fail(": RANGE STEP LIST ERROR LIST < 0 NO. :");
    static const char* const kDefaultChecks[kControlMethods] = {
        ": DEFAULT VALUE VF not in Range LIST NO :", ": DEFAULT VALUE PG not in Range LIST NO :",
        ": DEFAULT VALUE FL not in Range LIST NO :", ": DEFAULT VALUE FLPG not in Range LIST NO :"};
    for (int m = 0; m < kControlMethods; ++m) {
        if (!rowDefaultInRange(row, row.Defaults[std::size_t(m)]))
            fail(kDefaultChecks[m]);
    }
    if (row.EditType > kEditUnsigned)
        fail(": EDIT TYPE is not 0/1 LIST NO :");

    // The first build appends each record; a later build overwrites the existing objects at the
    // same positions, so pointers to them stay valid.
    const bool create = m_cursor >= count();
    if (create)
        m_records.push_back(std::make_unique<ParameterRecord>());
    ParameterRecord& r = *m_records[std::size_t(m_cursor)];
    r.ListNo = quint16(listNo);
    r.Group = row.Group;
    r.GroupSuffix = row.GroupSuffix;
    r.Number = quint16(row.Number);
    r.Register = quint16(row.Register);
    r.Title = title;
    r.Unit = row.Unit.left(kMaxUnit);
    r.Values = row.Defaults;
    // Default follows the method given to beginBuild; for example, method 2 (FL) takes
    // Defaults[2].
    r.Default = row.Defaults[std::size_t(m_controlMethod)];
    r.Min = row.Min;
    r.Max = row.Max;
    r.Scale = row.Scale;
    r.ModeEnabled = row.ModeEnabled;
    r.EditType = quint8(row.EditType);
    r.Firmware = row.Firmware;
    r.RunChangeable = row.RunChangeable;
    r.ClassSpecific = row.ClassSpecific;
    r.RatingSpecific = row.RatingSpecific;
    r.MonitorOnly = row.MonitorOnly;
    r.AccessLevel = row.AccessLevel;
    r.ProgramModeOnly = row.ProgramModeOnly;
    // The first build leaves the transfer slot alone; later builds put the new default there.
    if (!m_firstBuild)
        r.Staging = r.Default;
    // Moving the cursor gives the next row the next list number.
    ++m_cursor;
}

} // namespace kx
