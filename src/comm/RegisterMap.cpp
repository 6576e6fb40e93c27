/*
 * Holds one static table of the drive registers outside the parameters' own, each entry a closed
 * range first..last with its direction and meaning. driveRegisterTable hands out the array and its
 * length. findDriveRegister scans the table in order and returns the first range that contains the
 * number.
 */
#include "comm/RegisterMap.h"

#include <iterator>

namespace kx {

namespace {
using A = RegisterAccess;
// Entries are in register order with no overlaps, so the scan finds at most one match; the texts
// restate what the DriveRegister constants mean.
const DriveRegisterEntry kTable[] = {
    {0, 0, A::ReadWrite,
     "command word: bit 0 run, bit 1 reverse, 8 resets a fault, 512 program mode, 256 drive mode"},
    {1, 1, A::Write, "frequency reference, 0..30000 for 0..maximum output frequency"},
    {32, 32, A::Read, "status word: bit 0 running, 2 reverse, 3 ready, 4 drive mode, 6 alarm, 7 fault"},
    {33, 34, A::Read, "fault words, one bit per fault"},
    {35, 35, A::Read, "alarm word"},
    {36, 47, A::Read, "monitored values and terminal words; frequencies count 30000 for the maximum"},
    {257, 257, A::Read, "drive type code (Sn-01)"},
    {258, 258, A::Read, "V/F curve selection (Sn-02); 15 allows Cn-02..Cn-08 to be written"},
    {260, 261, A::ReadWrite, "run source and frequency source (Sn-04, Sn-05)"},
    {289, 289, A::Read, "presence probe: any answer proves a drive is there"},
    {295, 295, A::ReadWrite, "communication fault stop selection (Sn-39)"},
    {320, 320, A::Read, "PID function (Sn-64)"},
    {324, 325, A::Read, "firmware probes (Sn-68, Sn-69)"},
    {513, 514, A::Read, "maximum output frequency and voltage (Cn-02, Cn-03) x 10"},
    {520, 520, A::Read, "motor rated current (Cn-09) x 10"},
    {1296, 1298, A::Write, "PID gain, integral and differential time (Bn-17..Bn-19)"},
    {1323, 1323, A::Read, "firmware probe (Bn-44)"},
    {2304, 2304, A::Write, "written with 0 after every completed parameter write sequence"},
};
} // namespace

const DriveRegisterEntry* driveRegisterTable(int* count)
{
    // count may be null when only the pointer is wanted; the table has static storage, so the
    // pointer stays valid.
    if (count)
        *count = int(std::size(kTable));
    return kTable;
}

const DriveRegisterEntry* findDriveRegister(quint16 registerNumber)
{
    for (const DriveRegisterEntry& e : kTable) {
        // Both ends are inclusive: 1297 falls in 1296..1298 though no constant names it, while 259
        // matches no entry and gives nullptr.
        if (registerNumber >= e.first && registerNumber <= e.last)
            return &e;
    }
    return nullptr;
}

} // namespace kx
