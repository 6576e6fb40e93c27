#pragma once

namespace kx {

// What the last drive scan found; every scan overwrites it.
struct ScanResult
{
    int FlashNumber = -1;      // -1 until a scan succeeds
    int DriveTypeCode = -1;    // -1 no answer, 0 not in the drive model list
    int ControlMethod = 0;     // the drive does not report one
    int FirmwarePosition = -1; // in the firmware list
    int DriveTypeIndex = -1;   // in the drive model list
};

} // namespace kx
