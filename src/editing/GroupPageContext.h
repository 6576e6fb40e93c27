#pragma once

#include <functional>

class QPixmap;

class QString;
class QWidget;

namespace kx {

class GroupTransmitter;
class ProgramMemory;
class PromptService;

// What a group page reads from and reports to the rest of the program.
struct GroupPageContext
{
    GroupPageContext(ProgramMemory& m, PromptService& p) : memory(m), prompt(p) {}

    ProgramMemory& memory;
    PromptService& prompt;
    GroupTransmitter* transmitter = nullptr; // none: the page cannot transmit
    bool advancedEditing = false;            // "Edit/View advanced parameters"
    bool confirmProgramChanges = false;      // "Parameter change confirmation. (PROGRAM)"
    bool startupFinished = true;
    std::function<void()> markMemoryModified;
    std::function<void(const QString& topic)> openHelp;
    // Shows the printer dialog and, once it is confirmed, prints the picture `picture` takes then;
    // false when printing failed (a cancelled dialog is no failure).
    std::function<bool(const std::function<QPixmap()>& picture)> printWindowImage;
    // Resolves the placeholders a definition file may have left in the table.
    std::function<void()> resolvePlaceholders;
};

} // namespace kx
