#pragma once

#include <functional>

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
    // Prints an image of the window after the printer dialog; false when printing failed.
    std::function<bool(QWidget* window)> printWindowImage;
    // Resolves the placeholders a definition file may have left in the table.
    std::function<void()> resolvePlaceholders;
};

} // namespace kx
