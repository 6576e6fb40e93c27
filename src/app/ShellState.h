#pragma once

#include "app/ProjectInformation.h"

#include <QString>

namespace kx {

// The main window's program-wide state.
struct ShellState
{
    QString startupFile;     // command-line arguments joined with blanks
    QString projectFileName; // empty after New
    bool memoryModified = false;
    bool TransferBusy = false; // a transfer runs: commands that start a dialog or transfer do nothing
    int welcomeChoice = 0;     // 0 none, 1 online, 2 new, 3 open, 4 quick setup, 5 visual, 6 backup
    int colourDepth = 24;      // bits per pixel; 15 or fewer is a low-colour screen
    ProjectInformation project;
    QString reportInformation; // printed under a parameter report
    bool printReportInformation = true;

    bool lowColour() const { return colourDepth <= 15; }
};

} // namespace kx
