#pragma once

#include "app/BusyFlag.h"
#include "files/DocumentState.h"

#include <QString>

namespace kx {

// The main window's program-wide state; the document part (current file, modified flag,
// project information) is what the file commands keep.
struct ShellState : DocumentState
{
    QString startupFile; // command-line arguments joined with blanks
    // A transfer runs: commands that start a dialog or transfer do nothing. Bound to the link's.
    BusyFlag TransferBusy;
    int welcomeChoice = 0;     // 0 none, 1 online, 2 new, 3 open, 4 quick setup, 5 visual, 6 backup
    int colourDepth = 24;      // bits per pixel; 15 or fewer is a low-colour screen
    QString reportInformation; // printed under a parameter report
    bool printReportInformation = true;

    bool lowColour() const { return colourDepth <= 15; }
};

} // namespace kx
