#pragma once

#include "files/ProjectInformation.h"

#include <QString>

namespace kx {

// What the main window knows about the parameter set as a document.
struct DocumentState
{
    QString CurrentProjectFile;  // empty after New; set by Open and Save as
    bool MemoryModified = false; // set by edits, cleared by New, Open and Save
    ProjectInformation Information;
};

} // namespace kx
