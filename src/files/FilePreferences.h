#pragma once

namespace kx {

// The in-memory preferences the file commands read. Opening a file may switch the first two
// for the rest of the run; the program setup stores them when it is next shown.
struct FilePreferences
{
    bool StandardSoftware = false;      // "Standard software" (L1)
    bool TransparentSoftware = false;   // "Transparent Software ++" (L9)
    bool OverviewAfterDriveRead = true; // L7: also shows the project information after a load
    bool OverviewAfterFileLoad = true;  // L13
    bool AdvancedAccess = false;        // L15: parameters with an access level above 0
};

} // namespace kx
